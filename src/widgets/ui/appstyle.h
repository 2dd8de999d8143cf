// The program-wide style: the platform's own style with a few hints changed.
#pragma once

#include <QProxyStyle>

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

} // namespace verbo
