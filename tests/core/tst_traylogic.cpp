#include "core/traylogic.h"

#include <QtTest>

using namespace verbo;
using W = ToolWindowKind;

class TestTrayLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queueRunsCommandsWhenTheirDelayEnds()
    {
        TrayAnimation tray;
        tray.queue(2, TrayTurnForwards);
        tray.queue(50, TrayStop);
        QCOMPARE(tray.tick().iconToLoad, 3500); // first tick shows frame 0, still standing
        QCOMPARE(tray.direction(), 0);
        tray.tick(); // second tick: the icon starts turning
        QCOMPARE(tray.direction(), 1);
        QCOMPARE(tray.queued(), QStringList{QStringLiteral("48,3")});
        for (int i = 0; i < 47; ++i)
            tray.tick();
        QCOMPARE(tray.direction(), 1);
        tray.tick();
        QCOMPARE(tray.direction(), 0);
        QVERIFY(tray.queued().isEmpty());
    }

    void delayOneRunsAtTheNextTickAndStopTakesTwo()
    {
        TrayAnimation tray;
        tray.queue(1, TrayTurnForwards);
        tray.tick();
        QCOMPARE(tray.direction(), 1);
        tray.queue(2, TrayStop);
        tray.tick();
        QCOMPARE(tray.direction(), 1);
        tray.tick();
        QCOMPARE(tray.direction(), 0);
    }

    void animationWrapsBothWaysAndLoadsOnlyChangedIcons()
    {
        TrayAnimation tray;
        tray.queue(0, TrayTurnBackwards);
        QCOMPARE(tray.tick().iconToLoad, 3500); // direction changes after this tick's step
        QCOMPARE(tray.frame(), 0);
        QCOMPARE(tray.tick().iconToLoad, -1); // frame 0 is already shown
        QCOMPARE(tray.frame(), 11);
        QCOMPARE(tray.tick().iconToLoad, 3511);
        QCOMPARE(tray.frame(), 10);
        tray.queue(0, TrayTurnForwards);
        for (int i = 0; i < 12; ++i)
            tray.tick();
        QVERIFY(tray.frame() >= 0 && tray.frame() < 12);
        QCOMPARE(tray.iconShown(), 3500 + (tray.frame() + 11) % 12);
    }

    void windowCommandsAreHandedOutInQueueOrder()
    {
        TrayAnimation tray;
        tray.queue(1, TrayRefreshLearningCentre);
        tray.queue(0, TrayRefreshGlossary);
        tray.queue(3, TrayRefreshPreferences);
        tray.queue(1, 99); // unknown codes are dropped
        QCOMPARE(tray.tick().windowCommands, (QList<int>{TrayRefreshLearningCentre, TrayRefreshGlossary}));
        QVERIFY(tray.tick().windowCommands.isEmpty());
        QCOMPARE(tray.tick().windowCommands, QList<int>{TrayRefreshPreferences});
        QVERIFY(tray.queued().isEmpty());
    }

    void enablingTable_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("blockers");
        const QList<int> all = {int(W::About),          int(W::Glossary), int(W::Preferences), int(W::Flashcards),
                                int(W::LearningCentre), int(W::Main),     int(W::Help)};
        QList<int> noGlossary = all;
        noGlossary.removeAll(int(W::Glossary));
        QList<int> noPrefs = all;
        noPrefs.removeAll(int(W::Preferences));
        for (const char *a : {"tp_newexpression", "tp_newnote", "tp_flashcards", "tp_centre", "tp_achievements"})
            QTest::newRow(a) << QString::fromLatin1(a) << all;
        for (const char *a : {"tp_glossary", "tp_dict", "tp_learning", "tp_workbook", "tp_notes"})
            QTest::newRow(a) << QString::fromLatin1(a) << noGlossary;
        for (const char *a : {"tp_options", "tp_news", "tp_backup", "tp_support"})
            QTest::newRow(a) << QString::fromLatin1(a) << noPrefs;
        QTest::newRow("tp_help") << QStringLiteral("tp_help") << QList<int>{int(W::About), int(W::Main)};
        for (const char *a : {"tp_about", "tp_web", "tp_exit", "tp_osd", "tp_main"})
            QTest::newRow(a) << QString::fromLatin1(a) << QList<int>{};
    }
    void enablingTable()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, blockers);
        QVERIFY(trayActionEnabled(action, WindowSet{}));
        for (int w = int(W::About); w <= int(W::Osd); ++w) {
            WindowSet open;
            open.set(W(w), true);
            QVERIFY2(trayActionEnabled(action, open) == !blockers.contains(w),
                     qPrintable(QStringLiteral("window %1").arg(w)));
        }
    }

    void menuLayoutHasEveryEntryOnceWithCaptions()
    {
        QStringList actions = trayMenuLayout();
        actions.removeAll(QString());
        QCOMPARE(actions.size(), 18);
        QCOMPARE(QSet<QString>(actions.begin(), actions.end()).size(), 18);
        QCOMPARE(actions.first(), QStringLiteral("tp_about"));
        QCOMPARE(actions.last(), QStringLiteral("tp_exit"));
        for (const QString &a : actions)
            QCOMPARE(trayCaptionKey(a).isEmpty(), a == QLatin1String("tp_web"));
        QCOMPARE(trayCaptionKey(QStringLiteral("tp_news")), QStringLiteral("[Tray Popup Menu]menuTray_Update_Caption"));
        int bold = 0;
        for (const QString &a : actions)
            bold += trayActionBold(a);
        QCOMPARE(bold, 6);
        QVERIFY(trayActionBold(QStringLiteral("tp_exit")) && !trayActionBold(QStringLiteral("tp_help")));
    }

    void leftClickRaisesTheFirstWindowInOrder()
    {
        LeftClick c = decideLeftClick(WindowSet{W::Help, W::Main, W::Flashcards}, QStringLiteral("0"));
        QCOMPARE(c.kind, LeftClick::Raise);
        QCOMPARE(c.window, W::Flashcards);
        c = decideLeftClick(WindowSet{W::Help}, QStringLiteral("0"));
        QCOMPARE(c.kind, LeftClick::Raise);
        QCOMPARE(c.window, W::Help);
        // The OSD menu is not among the raised windows and leaves idle mode untouched.
        c = decideLeftClick(WindowSet{W::Osd}, QStringLiteral("4"));
        QCOMPARE(c.kind, LeftClick::RunAction);
        QCOMPARE(c.action, QStringLiteral("tp_flashcards"));
    }

    void leftClickInIdleModeFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("tag");
        QTest::newRow("0") << "0" << int(LeftClick::RunAction) << "tp_main" << 0;
        QTest::newRow("1") << "1" << int(LeftClick::RunAction) << "tp_osd" << 0;
        QTest::newRow("2") << "2" << int(LeftClick::DeferredGlossary) << "" << 0;
        QTest::newRow("3") << " 3 " << int(LeftClick::DeferredGlossary) << "" << 1;
        QTest::newRow("4") << "4" << int(LeftClick::RunAction) << "tp_flashcards" << 0;
        QTest::newRow("5") << "5" << int(LeftClick::RunAction) << "tp_centre" << 0;
        QTest::newRow("6") << "6" << int(LeftClick::Nothing) << "" << 0;
        QTest::newRow("-1") << "-1" << int(LeftClick::Nothing) << "" << 0;
        QTest::newRow("garbage") << "x" << int(LeftClick::Nothing) << "" << 0;
    }
    void leftClickInIdleModeFollowsTheSetting()
    {
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(int, tag);
        const LeftClick c = decideLeftClick(WindowSet{}, value);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.action, action);
        QCOMPARE(c.tag, tag);
    }

    void timerWorkFallsDueOnItsTicks()
    {
        QVERIFY(!releaseDueAt(0) && !releaseDueAt(599) && releaseDueAt(600) && !releaseDueAt(1200));
        QVERIFY(releaseDueAt(50000) && releaseDueAt(100000));
        QVERIFY(voiceTimerDueAt(6000, true, QStringLiteral("ES")));
        QVERIFY(!voiceTimerDueAt(6000, true, QStringLiteral("HU")));
        QVERIFY(!voiceTimerDueAt(6000, false, QStringLiteral("EN")));
        QVERIFY(!voiceTimerDueAt(0, true, QStringLiteral("EN")));
        QVERIFY(updateCheckDueAt(2400, true, WindowSet{W::Main, W::Help}));
        QVERIFY(updateCheckDueAt(216000, true, WindowSet{}));
        QVERIFY(!updateCheckDueAt(4800, true, WindowSet{}));
        QVERIFY(!updateCheckDueAt(2400, false, WindowSet{}));
        QVERIFY(!updateCheckDueAt(2400, true, WindowSet{W::Glossary}));
    }

    void idleModeIgnoresHelpAndOsd()
    {
        QVERIFY(isIdle(WindowSet{W::Help, W::Osd}));
        for (W w : {W::About, W::Main, W::Glossary, W::Preferences, W::Flashcards, W::LearningCentre})
            QVERIFY(!isIdle(WindowSet{w}));
    }
};

QTEST_GUILESS_MAIN(TestTrayLogic)
#include "tst_traylogic.moc"
