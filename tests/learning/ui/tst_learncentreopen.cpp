// Opening the Learning Centre through the application: the tray's Achievements entry opens
// it on the achievements page, an open window turns to the page it is asked for, and the
// window is forgotten when it closes.
#include "learning/learningstate.h"
#include "learning/ui/learningcentrewindow.h"
#include "support/applicationfixture.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest>

using namespace verbo;

class TestLearnCentreOpen : public QObject {
    Q_OBJECT
    test::ApplicationFixture m_app;

private Q_SLOTS:
    void cleanup() { m_app.stop(); }

    void achievementsEntryOpensTheAchievementsPage()
    {
        Application &data = m_app.start();
        m_app.setGeneralOptions();
        QVERIFY(data.generalOptionsSet());
        QVERIFY(data.windows().isAvailable(ToolWindowKind::LearningCentre));
        QVERIFY(data.trayAction(QStringLiteral("tp_achievements"))->isEnabled());

        data.runAction(QStringLiteral("tp_achievements"));
        auto *w = qobject_cast<LearningCentreWindow *>(data.windows().window(ToolWindowKind::LearningCentre));
        QVERIFY(w);
        w->formActivate();
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageAchievements));
        // Every expression of the glossary file has its learning item.
        QCOMPARE(data.learnState().learnItems.size(), w->learningGlossary().size());
        // Today's record exists in memory from the opening.
        QCOMPARE(data.learnState().learnDays.size(), size_t(1));

        QVERIFY(w->close());
        QTRY_VERIFY(!data.windows().exists(ToolWindowKind::LearningCentre));
    }

    // An open Learning Centre turns to the page it is asked for (the tray's entries are
    // disabled while it is open, but the application's callers may still ask), and every
    // shown tab stops the tray icon's turning. Other windows keep their own rules: the
    // glossary turns to its tabs 0..9 again but ignores its opening codes 10 and 11.
    void anOpenWindowTurnsToTheRequestedPage()
    {
        Application &data = m_app.start();
        m_app.setGeneralOptions();

        data.runAction(QStringLiteral("tp_centre"));
        auto *w = qobject_cast<LearningCentreWindow *>(data.windows().window(ToolWindowKind::LearningCentre));
        QVERIFY(w);
        w->formActivate();
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageOverview));
        QVERIFY(!data.trayAction(QStringLiteral("tp_achievements"))->isEnabled());

        const QString stop = QStringLiteral("1,%1").arg(int(TrayStop));
        const auto stops = [&] { return data.trayAnimation().queued().count(stop); };
        const qsizetype before = stops();
        data.openLearningCentre(LearningCentreWindow::PageAchievements);
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageAchievements));
        QCOMPARE(stops(), before + 1);
        QVERIFY(!w->achievementsStale());
        data.openLearningCentre(LearningCentreWindow::PageOverview);
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageOverview));
        QCOMPARE(data.windows().window(ToolWindowKind::LearningCentre), w);

        QVERIFY(w->close());
        QTRY_VERIFY(!data.windows().exists(ToolWindowKind::LearningCentre));

        struct Glossary : QWidget, ToolWindowHooks {
            void selectPage(int page) override { pages.append(page); }
            QList<int> pages;
        };
        Glossary *glossary = nullptr;
        data.windows().registerWindow(ToolWindowKind::Glossary, [&glossary](int) { return glossary = new Glossary; });
        data.openGlossaryWindow(0);
        QVERIFY(glossary);
        for (int mode : {10, 11, 3})
            data.openGlossaryWindow(mode);
        QCOMPARE(glossary->pages, QList<int>{3});
        glossary->close();
        QTRY_VERIFY(!data.windows().exists(ToolWindowKind::Glossary));
    }
};

QTEST_MAIN(TestLearnCentreOpen)
#include "tst_learncentreopen.moc"
