#include "widgets/ui/appstyle.h"

#include <QApplication>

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

} // namespace verbo
