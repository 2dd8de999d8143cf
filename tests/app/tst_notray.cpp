// A desktop without a tray host (stock GNOME): the program stays reachable. A minimised
// start shows the main window, the learner is told once how to get a tray, closing the last
// window offers to quit, and a tray host that goes away brings the main window back.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "support/applicationfixture.h"
#include "widgets/ui/popupdialog.h"

#include <QSignalSpy>
#include <QtTest>

using namespace verbo;

class TestNoTray : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    QList<int> m_exits;
    bool m_trayHost = false;

    Application &start(bool minimized)
    {
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.minimized = minimized;
        options.showTrayIcon = true; // wanted, but the desktop may have no host for it
        options.trayHost = [this] { return m_trayHost; };
        return m_app.start(options);
    }

    static QStringList popupTexts()
    {
        QStringList texts;
        for (const PopupTestHook::Record &r : PopupTestHook::history())
            texts.append(r.text);
        return texts;
    }

    static bool explained(const QStringList &texts)
    {
        for (const QString &t : texts)
            if (t.contains(QStringLiteral("AppIndicator")) && t.contains(QStringLiteral("verbosaurian --osd")))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SessionWindow::setExitHandler([this](int code) { m_exits.append(code); });
    }
    void init()
    {
        PopupTestHook::clear();
        m_exits.clear();
    }
    void cleanup()
    {
        m_app.stop();
        PopupTestHook::clear();
    }

    // "-minimize" is ignored without a tray host, and the explanation comes once per user.
    void minimisedStartShowsTheMainWindowAndExplainsOnce()
    {
        m_trayHost = false;
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // the explanation
        Application &data = start(true);
        QVERIFY(!data.trayReachable());
        QVERIFY(data.windows().exists(ToolWindowKind::Main));
        QTRY_VERIFY(explained(popupTexts()));
        QVERIFY(noTrayHintShown());

        m_app.stop();
        PopupTestHook::clear();
        Application &again = start(true);
        QVERIFY(again.windows().exists(ToolWindowKind::Main));
        QTest::qWait(600);
        QVERIFY2(!explained(popupTexts()), "explained a second time");
    }

    // "--osd" as the very first start, bound to a key on a desktop without a tray: the
    // menu opens, not the main window (which would leave the menu refused as not idle).
    void osdStartShowsOnlyTheMenu_data()
    {
        QTest::addColumn<bool>("trayHost");
        QTest::newRow("no tray") << false;
        QTest::newRow("tray") << true;
    }
    void osdStartShowsOnlyTheMenu()
    {
        QFETCH(bool, trayHost);
        m_trayHost = trayHost;
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // the explanation, when there is no tray
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.osd = true;
        options.showTrayIcon = true;
        options.trayHost = [this] { return m_trayHost; };
        Application &data = m_app.start(options);
        QVERIFY(data.windows().exists(ToolWindowKind::Osd));
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));
        QTest::qWait(600);
        PopupTestHook::clear();
    }

    // With a tray host the minimised start stays in the tray, as always.
    void withATrayHostTheMinimisedStartStaysHidden()
    {
        m_trayHost = true;
        Application &data = start(true);
        QVERIFY(data.trayReachable());
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));
        QTest::qWait(600);
        QVERIFY(PopupTestHook::history().isEmpty());
    }

    // Closing the last window asks whether to quit: Yes ends the program, No keeps it
    // running in the background with a word on how to come back.
    void closingTheLastWindowOffersToQuit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("quit") << int(PopupAnswer::Yes) << true;
        QTest::newRow("stay") << int(PopupAnswer::Cancel) << false;
    }
    void closingTheLastWindowOffersToQuit()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        setNoTrayHintShown();
        m_trayHost = false;
        Application &data = start(true);
        QSignalSpy alerts(&data, &Application::alertRequested);
        QWidget *main = data.windows().window(ToolWindowKind::Main);
        QVERIFY(main);
        PopupTestHook::queueAnswer(PopupAnswer(answer));
        main->close();
        QTRY_COMPARE(PopupTestHook::history().size(), 1);
        QVERIFY(PopupTestHook::history().at(0).text.contains(QStringLiteral("Quit Verbosaurian?")));
        QCOMPARE(PopupTestHook::history().at(0).kind, PopupKind::Question);
        QCOMPARE(m_exits, quits ? QList<int>{0} : QList<int>{});
        // never the tray's "still running in the tray"
        for (const QList<QVariant> &a : alerts)
            QVERIFY(!a.at(0).toString().contains(QStringLiteral("in the tray")));
        if (!quits)
            QVERIFY(!alerts.isEmpty());
        QTest::qWait(100);
        QCOMPARE(PopupTestHook::history().size(), 1); // asked once
    }

    // The tray host goes away while the program waits in it: the main window comes up.
    void trayHostGoingAwayBringsTheMainWindow()
    {
        setNoTrayHintShown();
        m_trayHost = true;
        Application &data = start(true);
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));
        for (int i = 0; i < 40; ++i)
            data.mainTimerTick();
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));
        m_trayHost = false;
        for (int i = 0; i < 40; ++i)
            data.mainTimerTick();
        QVERIFY(data.windows().exists(ToolWindowKind::Main));
        // and it coming back changes nothing on screen
        m_trayHost = true;
        for (int i = 0; i < 40; ++i)
            data.mainTimerTick();
        QVERIFY(data.windows().exists(ToolWindowKind::Main));
    }
};

QTEST_MAIN(TestNoTray)
#include "tst_notray.moc"
