// The program-wide style: the platform's own style with a few hints changed.
#pragma once

#include <QPalette>
#include <QProxyStyle>

#include <functional>

class QWidget;

namespace verbo {

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style the application would use anyway.
    AppStyle();

    // Drop-down lists open below their box and show a page of items with a scroll bar,
    // instead of a list as tall as the screen (a hundred languages would otherwise cover it).
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};

// Installs AppStyle on the running application.
void installAppStyle();

// Gives widget the palette that make returns, now and again whenever the desktop's palette
// changes (a switch between a light and a dark theme while the program runs).
void keepPalette(QWidget *widget, std::function<QPalette()> make);

// Font sizes of tab captions and menu items, in percent of their default sizes.
struct FontPercents {
    int tab = 130;
    int menu = 107;
};
// round(8 / S x 130) and round(8 / S x 107) for a menu font of S points: the captions keep
// the size they were designed at whatever the desktop's font size; 130 and 107 when S is
// not known (0 or less).
FontPercents fontPercentsFor(double menuPointSize);
// The percentages for the default menu font, applied: tab captions at the tab percentage of
// their default size, menu items in "Arial" at the menu percentage of theirs. The defaults
// are the fonts the application had at the first call, so a second call does not scale twice.
FontPercents applyFontPercents();

} // namespace verbo
