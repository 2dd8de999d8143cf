#include "learning/ui/refreshprogress.h"

#include <QTimer>

namespace verbo {

TZefRefreshProgress::TZefRefreshProgress(const QString &name, QWidget *page) : QProgressBar(page)
{
    setObjectName(name);
    setRange(0, 100);
    setTextVisible(false);
    hide();
}

void TZefRefreshProgress::step(int value)
{
    const QWidget *page = parentWidget();
    setGeometry(page->width() / 4, 2, page->width() / 2, 10);
    setValue(value);
    show();
    raise();
}

void TZefRefreshProgress::finish(int delayMs)
{
    if (delayMs <= 0)
        hide();
    else
        QTimer::singleShot(delayMs, this, &QWidget::hide);
}

} // namespace verbo
