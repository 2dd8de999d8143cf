// Opening the Learning Centre through the data module: the tray's Achievements entry opens
// it on the achievements page, answers are saved to the learning file, and the window is
// forgotten when it closes.
#include "core/config.h"
#include "core/folders.h"
#include "core/ui/datamodule.h"
#include "core/ui/hiddenform.h"
#include "learning/exercises.h"
#include "learning/learnstate.h"
#include "learning/ui/learnwindow.h"
#include "windows/popupkind.h"
#include "windows/ui/popup.h"

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QtTest>

using namespace verbo;

class TestLearnCentreOpen : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    }

    void achievementsEntryOpensTheAchievementsPage()
    {
        TMyVerbosaurian hidden;
        TdmZefData data(&hidden);
        TdmZefData::StartOptions options;
        options.minimized = true;
        options.showTrayIcon = false;
        options.registerShell = false;
        data.create(options);
        data.config().SetConfigText(kCfgUserName, QStringLiteral("Ann"));
        data.config().SetConfigText(kCfgNativeLanguage, QStringLiteral("EN"));
        data.config().SetConfigText(kCfgTargetLanguage, QStringLiteral("HU"));
        QVERIFY(data.GeneralOptionsSet());
        QVERIFY(data.windows().isAvailable(ToolWindow::LearningCentre));
        QVERIFY(data.trayAction(QStringLiteral("tp_achievements"))->isEnabled());

        data.runAction(QStringLiteral("tp_achievements"));
        auto *w = qobject_cast<TwndZefLearn *>(data.windows().window(ToolWindow::LearningCentre));
        QVERIFY(w);
        w->FormActivate();
        QCOMPARE(w->ZefTab->currentIndex(), int(TwndZefLearn::PageAchievements));
        // Every expression of the glossary file has its learning item.
        QCOMPARE(data.learnState().learnItems.size(), w->LearningGlossary().size());
        // Today's record exists in memory from the opening.
        QCOMPARE(data.learnState().learnDays.size(), size_t(1));

        QVERIFY(w->close());
        QTRY_VERIFY(!data.windows().exists(ToolWindow::LearningCentre));
    }
};

QTEST_MAIN(TestLearnCentreOpen)
#include "tst_learncentreopen.moc"
