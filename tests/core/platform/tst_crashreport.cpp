/*
 * Checks that once the crash report is armed, a fatal signal writes the last texts given to it
 * into the report file and still ends the process with that same signal.
 */
#include "core/platform/crashreport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace verbo;

class TestCrashReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fatalSignalLeavesTheReport_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("segmentation fault") << int(SIGSEGV);
        QTest::newRow("abort") << int(SIGABRT);
    }
    void fatalSignalLeavesTheReport()
    {
        QFETCH(int, sig);
        QTemporaryDir dir;
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // Only the forked child arms the report and crashes; _exit skips its destructors, so the
        // child's copy of the QTemporaryDir does not remove the folder the parent then reads.
        if (child == 0) {
            if (!armCrashReport(dir.path()))
                _exit(3);
            setCrashReportText(QStringLiteral("old head\r\n"), QStringLiteral("old tail\r\n"));
            setCrashReportText(QStringLiteral("Bug report\r\n-\r\n"), QStringLiteral("window : -\r\n\u00e9\r\n"));
            ::raise(sig);
            _exit(4); // not reached
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // the signal still ends the process as it would have
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), sig);
        QFile report(dir.filePath(QLatin1String(kCrashReportFile)));
        QVERIFY(report.open(QIODevice::ReadOnly));
        // Expected: the head, the signal's type line, CR LF, then the tail; the first pair of
        // texts was replaced by the second.
        QCOMPARE(QString::fromUtf8(report.readAll()), QStringLiteral("Bug report\r\n-\r\n") + crashTypeLine(sig) +
                                                          QStringLiteral("\r\nwindow : -\r\n\u00e9\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
