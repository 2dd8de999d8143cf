#include "widgets/ui/appstyle.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace verbo {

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
    if (menuPointSize > 0 && std::isfinite(menuPointSize)) {
        percents.tab = int(std::lround(8.0 / menuPointSize * 130));
        percents.menu = int(std::lround(8.0 / menuPointSize * 107));
    }
    return percents;
}

namespace {

QFont scaled(QFont font, int percent)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * percent / 100.0))));
    return font;
}

} // namespace

FontPercents applyFontPercents()
{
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

} // namespace verbo
