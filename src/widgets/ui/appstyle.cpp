#include "widgets/ui/appstyle.h"

#include <QApplication>

namespace verbo {

TZefAppStyle::TZefAppStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString())
{
}

int TZefAppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void installAppStyle()
{
    QApplication::setStyle(new TZefAppStyle);
}

} // namespace verbo
