/*
 * Sets style and font choices for the whole program. AppStyle wraps a new instance of the current
 * style and turns off the combo box popup hint. applyFontPercents scales the tab and menu fonts
 * inversely to the desktop's menu font size. keepPalette applies a palette now and re-applies it
 * through an event filter each time the application palette or theme changes.
 */
#include "widgets/ui/appstyle.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace verbo {

// The proxy builds a fresh style from the current style's name; with no style, the name is empty.
AppStyle::AppStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void installAppStyle() { QApplication::setStyle(new AppStyle); }

FontPercents fontPercentsFor(double menuPointSize)
{
    FontPercents percents;
    // Zero, negative, NaN and infinite sizes keep the defaults 130 and 107. For example, a 10 pt
    // menu gives round(104) = 104 and round(85.6) = 86.
    if (menuPointSize > 0 && std::isfinite(menuPointSize)) {
        percents.tab = int(std::lround(8.0 / menuPointSize * 130));
        percents.menu = int(std::lround(8.0 / menuPointSize * 107));
    }
    return percents;
}

namespace {

// Owned by the widget it watches, so it is deleted with it. The filter returns false, so the
// widget still receives every event.
class PaletteKeeper : public QObject {
public:
    PaletteKeeper(QWidget *widget, std::function<QPalette()> make) : QObject(widget), m_make(std::move(make))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange) {
            auto *widget = static_cast<QWidget *>(watched);
            const QPalette wanted = m_make();
            // The resolve mask is compared as well, so a palette with the same colours but
            // different explicitly set roles is still applied.
            if (widget->palette() != wanted || widget->palette().resolveMask() != wanted.resolveMask())
                widget->setPalette(wanted);
            // Widgets under a style sheet keep the palette they were polished with: they are
            // polished again under the window's palette.
            const auto children = widget->findChildren<QWidget *>();
            for (QWidget *child : children)
                if (!child->styleSheet().isEmpty())
                    child->setStyleSheet(child->styleSheet());
        }
        return false;
    }

private:
    std::function<QPalette()> m_make;
};

QFont scaled(QFont font, int percent)
{
    // The point size is scaled when one is set; otherwise the pixel size is scaled and kept at
    // least 1. For example, 13 px at 86 percent is 11.18, which rounds to 11.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * percent / 100.0))));
    return font;
}

} // namespace

FontPercents applyFontPercents()
{
    // These are captured once at the first call and hold the defaults on which later calls base
    // their scaling.
    static const QFont tabDefault = QApplication::font("QTabBar");
    static const QFont menuDefault = QApplication::font("QMenu");
    // The size the desktop asks for; a font given in pixels has only the size it matched.
    const double menuPoints =
        menuDefault.pointSizeF() > 0 ? menuDefault.pointSizeF() : QFontInfo(menuDefault).pointSizeF();
    const FontPercents percents = fontPercentsFor(menuPoints);
    QApplication::setFont(scaled(tabDefault, percents.tab), "QTabBar");
    QFont menu = scaled(menuDefault, percents.menu);
    menu.setFamilies({QStringLiteral("Arial")});
    QApplication::setFont(menu, "QMenu");
    return percents;
}

void keepPalette(QWidget *widget, std::function<QPalette()> make)
{
    if (!widget || !make)
        return;
    // The palette is applied at once; the keeper then keeps make for later changes.
    widget->setPalette(make());
    new PaletteKeeper(widget, std::move(make));
}

} // namespace verbo
