/*
 * Shows a thin progress bar over a page while it redraws: step places and updates the bar, and
 * finish forces the pending layouts and hides it.
 */
#include "learning/ui/refreshprogress.h"

#include <QLayout>
#include <QTimer>

namespace verbo {

RefreshProgress::RefreshProgress(const QString &name, QWidget *page) : QProgressBar(page)
{
    setObjectName(name);
    setRange(0, 100);
    setTextVisible(false);
    hide();
}

void RefreshProgress::step(int value)
{
    // The geometry is recomputed on each step, so it follows the page's current size. On an 800 by
    // 600 page the bar sits at x 200, y 592, and is 400 wide and 6 high.
    const QWidget *page = parentWidget();
    // along the bottom edge, clear of the page's title lines
    setGeometry(page->width() / 4, page->height() - 8, page->width() / 2, 6);
    setValue(value);
    show();
    raise();
}

void RefreshProgress::finish(int delayMs)
{
    QWidget *page = parentWidget();
    if (page->layout())
        page->layout()->activate();
    for (QWidget *child : page->findChildren<QWidget *>())
        if (child->layout())
            child->layout()->activate();
    if (delayMs <= 0)
        hide();
    else
        QTimer::singleShot(delayMs, this, &QWidget::hide);
}

} // namespace verbo
