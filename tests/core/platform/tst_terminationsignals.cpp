// SIGTERM, SIGINT and SIGHUP reach the event loop as a request to end; a signal the
// process was told to ignore (nohup) stays ignored; the previous handling comes back.
#include "core/platform/terminationsignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using namespace verbo;

class TestTerminationSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalsBecomeRequests_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    // raise returns 0 because the watcher's handler is in place; the request arrives later through
    // the event loop, carrying the signal's number.
    void signalsBecomeRequests()
    {
        QFETCH(int, number);
        TerminationSignals watch;
        QVERIFY(watch.isWatching());
        QSignalSpy requested(&watch, &TerminationSignals::requested);
        QCOMPARE(::raise(number), 0); // the process lives on
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), number);
    }

    void oneWatcherPerProcess()
    {
        // Only the first watcher in the process takes the signals; a second one alive at the same
        // time is not watching.
        TerminationSignals first;
        TerminationSignals second;
        QVERIFY(first.isWatching());
        QVERIFY(!second.isWatching());
    }

    void ignoredSignalStaysIgnoredAndHandlingComesBack()
    {
        // The SIGTERM handling is saved to compare with, and SIGHUP is set to be ignored before
        // the watcher is made.
        struct sigaction before = {};
        ::sigaction(SIGTERM, nullptr, &before);
        ::signal(SIGHUP, SIG_IGN);
        {
            TerminationSignals watch;
            QSignalSpy requested(&watch, &TerminationSignals::requested);
            QCOMPARE(::raise(SIGHUP), 0);
            // Gives a request that must not come the time to arrive.
            QTest::qWait(50);
            QCOMPARE(requested.size(), 0);
            struct sigaction during = {};
            ::sigaction(SIGTERM, nullptr, &during);
            // While watching, SIGTERM goes to something other than what was saved.
            QVERIFY(during.sa_handler != before.sa_handler);
        }
        // After the watcher is destroyed, the saved SIGTERM handling is back and SIGHUP is still
        // ignored.
        struct sigaction after = {};
        ::sigaction(SIGTERM, nullptr, &after);
        QVERIFY(after.sa_handler == before.sa_handler);
        struct sigaction hup = {};
        ::sigaction(SIGHUP, nullptr, &hup);
        QVERIFY(hup.sa_handler == SIG_IGN);
        ::signal(SIGHUP, SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
