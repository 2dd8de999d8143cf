// A popup for jobs run without a window: it counts the progress it is shown and answers
// Cancel when a test sets stop.
#pragma once

#include "core/popupjob.h"

#include <QCoreApplication>
#include <QTest>

namespace verbo::test {

class FakePopupJob : public PopupJobContext {
public:
    bool stop = false;
    int maximum = -1;
    int position = -1;
    bool stopRequested() const override { return stop; }
    void clearStopRequest() override { stop = false; }
    void setMessage(const QString &) override {}
    void setProgressMaximum(int m) override { maximum = m; }
    void setProgress(int p) override { position = p; }
    void setProgressCaption(const QString &) override {}
    void setAlpha(int) override {}
    void hideWindow() override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void wait(int ms) override { QTest::qWait(ms); }
    void *ownerWindow() override { return nullptr; }
};

} // namespace verbo::test
