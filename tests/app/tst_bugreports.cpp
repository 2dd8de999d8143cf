/*
 * These tests check how reported exceptions are handled. With no tool window open, reportException
 * shows a plain error popup. With one open, it opens a modal report window. The tests work that
 * window through a polling timer, because its modal loop blocks the calling test. Sending hands
 * the report to xdg-email, which is replaced by a script that records its arguments. A crash file
 * left by the last run is shown once at start and then deleted. An exit handler records exit codes
 * instead of ending the test process.
 */
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/platform/crashreport.h"
#include "desktop/ui/bugreportwindow.h"
#include "support/applicationfixture.h"
#include "widgets/toolwindowhooks.h"
#include "widgets/ui/popupdialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// Only its existence matters: an open tool window takes the application out of idle mode, which
// sends reports to the report window.
class FakeWindow : public QWidget, public ToolWindowHooks {
public:
    explicit FakeWindow(int) {}
    void selectPage(int) override {}
    void refreshFromTray() override {}
};

// Returns the first visible report window among the top-level widgets, or nullptr; hidden ones are
// skipped so a window that has just closed is not found again.
BugReportWindow *reportWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<BugReportWindow *>(w); r && r->isVisible())
            return r;
    return nullptr;
}

// Runs check on the report window once it shows (the window is modal: it runs inside it).
void whenReportShows(std::function<void(BugReportWindow *)> check)
{
    // The timer has no parent and polls every 20 ms until the window shows.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (BugReportWindow *w = reportWindow()) {
            // Stopping before check runs keeps the timer from firing again while the check clicks
            // buttons; deleteLater waits for the event loop, so the timer is still valid during
            // the check.
            timer->deleteLater();
            timer->stop();
            check(w);
        }
    });
    timer->start();
}

} // namespace

class TestBugReports : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    QTemporaryDir m_bin;
    QList<int> m_exits;

    // Opens a glossary so the application is not idle when an exception is reported.
    Application &startWithGlossary()
    {
        Application &data = m_app.start();
        m_app.setGeneralOptions();
        data.windows().registerWindow(ToolWindowKind::Glossary, [](int page) { return new FakeWindow(page); });
        data.openGlossaryWindow(0);
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SessionWindow::setExitHandler([this](int code) { m_exits.append(code); });
        // A mail client hand-over that only writes down its arguments, one per line end NUL.
        QFile script(m_bin.filePath(QStringLiteral("xdg-email")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The arguments are written NUL-separated to a temporary file, which is then renamed, so
        // the test never reads a file that is only partly written.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.tmp\"\n"
                     "mv \"$0.args.tmp\" \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Prepending the folder makes this script the xdg-email that the program finds first.
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));
    }
    void init()
    {
        m_exits.clear();
        PopupTestHook::clear();
    }
    void cleanup()
    {
        m_app.stop();
        QDir(appDataFolder()).removeRecursively();
        PopupTestHook::clear();
    }

    void outsideTheWorkspaceAnErrorIsShown()
    {
        Application &data = m_app.start();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        data.reportException(nullptr, QStringLiteral("boom"));
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history().first().kind, PopupKind::Error);
        // The exception text follows the error message after a blank line.
        QVERIFY(PopupTestHook::history().first().text.endsWith(QStringLiteral("\n\nboom")));
        QVERIFY(!reportWindow());
    }

    void reportIsSentThroughTheMailClient()
    {
        Application &data = startWithGlossary();
        QObject grid;
        grid.setObjectName(QStringLiteral("gridGloss"));
        QString shown;
        whenReportShows([&](BugReportWindow *w) {
            QCOMPARE(w->objectName(), QStringLiteral("wndZefBugs"));
            QCOMPARE(w->msgText->text(), localText(QStringLiteral("[Common Bug Report]labelErrorOccured_Caption")));
            shown = w->textRich->toPlainText();
            w->textRich->appendPlainText(QStringLiteral("I clicked Save."));
            w->buttonSend->click();
        });
        // Each line break, CRLF or LF alike, becomes one pipe in the report, so "a\r\nb\nc" reads
        // "a|b|c".
        data.reportException(&grid, QStringLiteral("a\r\nb\nc"));
        QVERIFY(shown.contains(QStringLiteral("\nwindow : wndZefGlossary\ncomponent : gridGloss\nclass : QObject\n"
                                              "messageEx : a|b|c\n")));
        QVERIFY(m_exits.isEmpty());

        const QString argsFile = m_bin.filePath(QStringLiteral("xdg-email.args"));
        // The long timeout allows for starting the external script.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), 10000);
        QFile f(argsFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> args = f.readAll().split('\0');
        // The trailing NUL leaves an empty last element, which is dropped before the six arguments
        // are counted.
        args.removeLast();
        QCOMPARE(args.size(), 6);
        QCOMPARE(args.at(0), QByteArray("--utf8"));
        QCOMPARE(args.at(1), QByteArray("--subject"));
        QCOMPARE(QString::fromUtf8(args.at(2)), QStringLiteral("Bug report - Verbosaurian ") + data.versionText);
        QCOMPARE(args.at(3), QByteArray("--body"));
        const QByteArray body = args.at(4);
        QVERIFY(body.contains("messageEx : a|b|c\r\n"));
        QVERIFY(body.contains("I clicked Save.\r\nUnicode safe base64 log b64(log):\r\n"));
        QVERIFY(body.endsWith("\r\n\r\n-- end of log"));
        QCOMPARE(args.at(5), QByteArray("support@verbosaurian.net"));
        // the program goes on
        QVERIFY(data.windows().exists(ToolWindowKind::Glossary));
    }

    void cancelContinuesAndTerminateEnds()
    {
        Application &data = startWithGlossary();
        // A second open window does not change how Cancel and Terminate behave.
        data.openPreferences(0); // another window is open too
        whenReportShows([](BugReportWindow *w) { w->buttonCancel->click(); });
        data.reportException(nullptr, QStringLiteral("boom"));
        QVERIFY(m_exits.isEmpty());
        QVERIFY(!reportWindow());

        whenReportShows([](BugReportWindow *w) { w->buttonTerminate->click(); });
        data.reportException(nullptr, QStringLiteral("boom"));
        // Terminate ends through the exit handler with code 0.
        QCOMPARE(m_exits, QList<int>{0});
    }

    void crashOfTheLastRunIsOfferedOnce()
    {
        QDir().mkpath(appDataFolder());
        const QString path = QDir(appDataFolder()).filePath(QLatin1String(kCrashReportFile));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The crash file is written before the start so the start finds it.
            f.write("Bug report 2026-12-14 05:00:00\r\n-\r\ntype : fatal signal 11 (SIGSEGV)\r\n");
        }
        QString shown;
        QString heading;
        whenReportShows([&](BugReportWindow *w) {
            shown = w->textRich->toPlainText();
            heading = w->msgText->text();
            w->buttonCancel->click();
        });
        m_app.start();
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY(shown.contains(QStringLiteral("type : fatal signal 11 (SIGSEGV)")));
        QCOMPARE(heading, localText(QStringLiteral("[Common Bug Report]labelCrashed_Caption")));
        // The file is deleted once shown, so the next start offers nothing.
        QVERIFY(!QFile::exists(path));
        m_app.stop();
        m_app.start();
        // The wait gives a second offer time to appear, if one were made.
        QTest::qWait(100);
        QVERIFY(!reportWindow());
    }
};

QTEST_MAIN(TestBugReports)
#include "tst_bugreports.moc"
