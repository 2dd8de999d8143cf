// A thin progress bar across the top of a page while the page redraws itself.
#pragma once

#include <QProgressBar>

namespace verbo {

class RefreshProgress : public QProgressBar {
    Q_OBJECT
public:
    RefreshProgress(const QString &name, QWidget *page);
    // Shows the bar at value (0..100) over the middle half of the page's bottom edge.
    void step(int value);
    // The redraw is over: lays the page's new texts out at once (not with the next round of
    // events) and hides the bar after delayMs (at once for 0).
    void finish(int delayMs);
};

} // namespace verbo
