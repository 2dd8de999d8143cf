#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/backgroundsaver.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/shellintegration.h"
#include "desktop/ui/mainwindow.h"
#include "support/applicationfixture.h"
#include "widgets/ui/appstyle.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <csignal>

using namespace verbo;

namespace {

QString configName(int no) { return QStringLiteral("!") + QChar(4) + QStringLiteral("4") + QString::number(no); }

// A stand-in for a tool window that a later part of the program builds.
class FakeWindow : public QWidget, public ToolWindowHooks {
public:
    explicit FakeWindow(int page) : pages{page} {}
    void selectPage(int page) override { pages.append(page); }
    void refreshFromTray() override { ++refreshes; }
    QList<int> pages;
    int refreshes = 0;
};

} // namespace

class TestDataModule : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_data;
    QList<int> m_exits;

    void start(bool minimized = true, QList<ToolWindowKind> plugged = {})
    {
        m_data.construct();
        for (ToolWindowKind kind : plugged)
            plug(kind);
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.minimized = minimized;
        m_data.start(options);
        // the fakes stand in for the program's own windows, which the start registers
        for (ToolWindowKind kind : plugged)
            plug(kind);
    }
    FakeWindow *plug(ToolWindowKind kind)
    {
        m_data->windows().registerWindow(kind, [](int page) { return new FakeWindow(page); });
        m_data->updateTrayActions();
        return nullptr;
    }
    FakeWindow *fake(ToolWindowKind kind) { return dynamic_cast<FakeWindow *>(m_data->windows().window(kind)); }
    void setGeneralOptions()
    {
        m_data->values().setValue(configName(kCfgUserName), QStringLiteral("Ann"));
        m_data->values().setValue(configName(kCfgNativeLanguage), QStringLiteral("HU"));
        m_data->values().setValue(configName(kCfgTargetLanguage), QStringLiteral("EN"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        SessionWindow::setExitHandler([this](int code) { m_exits.append(code); });
    }
    void cleanup() { m_data.stop(); }

    void startsInTheTrayWithTheAlert()
    {
        m_data.construct();
        QSignalSpy alerts(m_data.get(), &Application::alertRequested);
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.registerShell = true;
        setAutostartAsked(true);
        m_data.start(options);
        QVERIFY(m_data->started);
        QVERIFY(m_data->isIdle());
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), QStringLiteral("Hi, I'm still running in the tray!"));
        QCOMPARE(alerts.at(0).at(1).toInt(), 30);
        // The folders exist and the icon starts turning two ticks in, for fifty ticks.
        QVERIFY(QFileInfo(m_data->values().getValue(QLatin1String(names::TransferDir))).isDir());
        QCOMPARE(m_data->trayAnimation().queued(), (QStringList{QStringLiteral("2,2"), QStringLiteral("50,3")}));
    }

    // The program does not put itself into the desktop's autostart unasked: the first start
    // asks, once, with Yes as the default; the answer is the setting.
    void autostartIsAskedOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("atLogin");
        QTest::newRow("yes") << int(PopupAnswer::Yes) << true;
        QTest::newRow("no") << int(PopupAnswer::Cancel) << false;
    }
    void autostartIsAskedOnce()
    {
        QFETCH(int, answer);
        QFETCH(bool, atLogin);
        setAutostartAsked(false);
        const QString login = autostartEntryPath();
        QFile::remove(login);
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.registerShell = true;
        PopupTestHook::clear();
        PopupTestHook::queueAnswer(PopupAnswer(answer));
        m_data.start(options);
        // Nothing is written before the answer.
        QVERIFY(!QFileInfo::exists(login));
        QTRY_COMPARE(PopupTestHook::history().size(), 1);
        const PopupTestHook::Record asked = PopupTestHook::history().first();
        QCOMPARE(asked.kind, PopupKind::Question);
        QVERIFY2(asked.text.startsWith(QLatin1String("Shall Verbosaurian start when you log in")),
                 qPrintable(asked.text));
        QCOMPARE(m_data->configBool(kCfgRunAtLogin), atLogin);
        QCOMPARE(QFileInfo::exists(login), atLogin);
        QVERIFY(autostartAsked());

        // The answer is kept: a later start asks nothing and follows it.
        m_data.stop();
        PopupTestHook::clear();
        m_data.start(options);
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 0);
        QCOMPARE(m_data->configBool(kCfgRunAtLogin), atLogin);
        QCOMPARE(QFileInfo::exists(login), atLogin);
        m_data.stop();
        QFile::remove(login);
    }

    // A learner who switched it off before was never asked and is not asked now.
    void autostartSwitchedOffIsNotAsked()
    {
        setAutostartAsked(false);
        m_data.construct();
        Config off(m_data->values());
        resolvePaths(m_data->values());
        ensureFolders(m_data->values());
        off.setConfigDefaults();
        off.setConfigBool(kCfgRunAtLogin, false);
        QVERIFY(off.saveConfig());
        Application::StartOptions options = test::ApplicationFixture::quietStart();
        options.registerShell = true;
        PopupTestHook::clear();
        m_data.start(options);
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 0);
        QVERIFY(autostartAsked());
        QVERIFY(!QFileInfo::exists(autostartEntryPath()));
        const QString configFile = m_data->values().getValue(QLatin1String(names::MyConfig));
        m_data.stop();
        QVERIFY(QFile::remove(configFile));
    }

    void trayMenuCaptionsBoldAndEnabling()
    {
        start();
        QMenu *menu = m_data->trayMenu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("popupTray"));
        QStringList names;
        for (QAction *a : menu->actions())
            names.append(a->isSeparator() ? QString() : a->objectName());
        QCOMPARE(names, trayMenuLayout());
        QAction *about = m_data->trayAction(QStringLiteral("tp_about"));
        QCOMPARE(about->text(), QStringLiteral("  About"));
        QVERIFY(about->font().bold());
        QVERIFY(!m_data->trayAction(QStringLiteral("tp_newnote"))->font().bold());
        QCOMPARE(m_data->trayAction(QStringLiteral("tp_web"))->text().trimmed(),
                 QStringLiteral("https://www.verbosaurian.net"));
        // Windows that are not part of the program leave their entries off.
        m_data->windows().registerWindow(ToolWindowKind::Glossary, {});
        m_data->updateTrayActions();
        QVERIFY(!m_data->trayAction(QStringLiteral("tp_glossary"))->isEnabled());
        plug(ToolWindowKind::Glossary);
        QVERIFY(m_data->trayAction(QStringLiteral("tp_glossary"))->isEnabled());
        QVERIFY(m_data->trayAction(QStringLiteral("tp_exit"))->isEnabled());
        // While the main window is open, the glossary entries wait.
        m_data->runAction(QStringLiteral("tp_main"));
        QVERIFY(m_data->windows().exists(ToolWindowKind::Main));
        QVERIFY(!m_data->trayAction(QStringLiteral("tp_glossary"))->isEnabled());
        m_data->windows().window(ToolWindowKind::Main)->close();
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Main));
        QVERIFY(m_data->trayAction(QStringLiteral("tp_glossary"))->isEnabled());
    }

    // The start-up applies its font percentages: menu items in Arial, tab captions scaled.
    void fontPercentsReachMenusAndTabs()
    {
        start();
        // (widgets take the fonts of their class when they are polished, before they show)
        m_data->trayMenu()->ensurePolished();
        QCOMPARE(m_data->trayMenu()->font().family(), QStringLiteral("Arial"));
        QMenu other;
        other.ensurePolished();
        QCOMPARE(other.font().family(), QStringLiteral("Arial"));
        // the offscreen desktop gives every widget class the same default font
        const QFont general = QApplication::font();
        QCOMPARE(m_data->tabFontPercent, fontPercentsFor(general.pointSizeF()).tab);
        QCOMPARE(m_data->trayMenu()->font().pointSizeF(), general.pointSizeF() * m_data->menuFontPercent / 100.0);
        QTabWidget tabs;
        tabs.tabBar()->ensurePolished();
        QCOMPARE(tabs.tabBar()->font().pointSizeF(), general.pointSizeF() * m_data->tabFontPercent / 100.0);
    }

    void mainWindowHubReturnsAfterTheChosenWindow()
    {
        start(false, {ToolWindowKind::LearningCentre});
        setGeneralOptions();
        QSignalSpy alerts(m_data.get(), &Application::alertRequested);
        auto *main = qobject_cast<MainWindow *>(m_data->windows().window(ToolWindowKind::Main));
        QVERIFY(main);
        // Choose "Learning Centre" (row 1) on the cover.
        QWidget *cover = main->findChild<QWidget *>(QStringLiteral("shpCover"));
        QVERIFY(cover);
        QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(10, MainWindow::kRowHeight + 5));
        QTRY_VERIFY(fake(ToolWindowKind::LearningCentre));
        QCOMPARE(m_data->mainChoice, 1);
        QVERIFY(!m_data->windows().exists(ToolWindowKind::Main));
        QCOMPARE(fake(ToolWindowKind::LearningCentre)->pages, QList<int>{0});
        fake(ToolWindowKind::LearningCentre)->close();
        QTRY_VERIFY(m_data->windows().exists(ToolWindowKind::Main));
        QVERIFY(alerts.isEmpty());
        // Closing it without a choice leaves the program in the tray with the alert.
        m_data->windows().window(ToolWindowKind::Main)->close();
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), QStringLiteral("Hi, I'm still running in the tray!"));
        QVERIFY(m_data->isIdle());
    }

    void leftClickFollowsTheSetting()
    {
        start();
        setGeneralOptions();
        plug(ToolWindowKind::Glossary);
        m_data->values().setValue(configName(kCfgTrayLeftClick), QStringLiteral("3"));
        m_data->trayLeftClick();
        QVERIFY(!m_data->windows().exists(ToolWindowKind::Glossary)); // about 50 ms later
        QTRY_VERIFY(fake(ToolWindowKind::Glossary));
        QCOMPARE(fake(ToolWindowKind::Glossary)->pages, QList<int>{1});
        // A second click brings the open window forward; a tray entry turns its page.
        m_data->trayLeftClick();
        m_data->runAction(QStringLiteral("tp_notes"));
        QCOMPARE(fake(ToolWindowKind::Glossary)->pages, (QList<int>{1, 4}));
        fake(ToolWindowKind::Glossary)->close();
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Glossary));
        // 0 opens the main window.
        m_data->values().setValue(configName(kCfgTrayLeftClick), QStringLiteral("0"));
        m_data->trayLeftClick();
        QVERIFY(m_data->windows().exists(ToolWindowKind::Main));
    }

    void openingTurnsTheIconUntilShownAndTrayCommandsReachWindows()
    {
        start();
        setGeneralOptions();
        plug(ToolWindowKind::Glossary);
        for (int i = 0; i < 60; ++i)
            m_data->mainTimerTick();
        QCOMPARE(m_data->trayAnimation().direction(), 0);
        m_data->openGlossaryWindow(0);
        QVERIFY(fake(ToolWindowKind::Glossary));
        QVERIFY(m_data->trayAnimation().queued().contains(QStringLiteral("1,2")));
        QVERIFY(m_data->trayAnimation().queued().contains(QStringLiteral("1,3")));
        m_data->queueTrayCommand(1, TrayRefreshGlossary);
        m_data->mainTimerTick();
        QCOMPARE(fake(ToolWindowKind::Glossary)->refreshes, 1);
    }

    void osdOnlyInIdleMode()
    {
        start();
        setGeneralOptions();
        plug(ToolWindowKind::Glossary);
        plug(ToolWindowKind::Osd);
        QSignalSpy alerts(m_data.get(), &Application::alertRequested);
        m_data->openGlossaryWindow(0);
        m_data->openOsdMenu();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), QStringLiteral("The OSD menu is only available in idle mode."));
        QVERIFY(!m_data->windows().exists(ToolWindowKind::Osd));
        fake(ToolWindowKind::Glossary)->close();
        QTRY_VERIFY(m_data->isIdle());
        // The OSD's choice runs once it has closed: 4 opens the notes.
        m_data->openOsdMenu();
        QVERIFY(m_data->windows().exists(ToolWindowKind::Osd));
        m_data->osdChoice = 4;
        m_data->windows().window(ToolWindowKind::Osd)->close();
        QTRY_VERIFY(fake(ToolWindowKind::Glossary));
        QCOMPARE(fake(ToolWindowKind::Glossary)->pages, QList<int>{4});
    }

    void generalOptionsComeFirst()
    {
        start(true, {ToolWindowKind::Glossary, ToolWindowKind::Preferences});
        PopupTestHook::clear();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        m_data->openGlossaryWindow(3);
        const auto history = PopupTestHook::history();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.at(0).text,
                 QStringLiteral("Before you launch the program please set the General options in Preferences."));
        QCOMPARE(history.at(0).kind, PopupKind::Error);
        QCOMPARE(history.at(0).height, 200);
        QVERIFY(fake(ToolWindowKind::Preferences));
        QVERIFY(!m_data->windows().exists(ToolWindowKind::Glossary));
        // Closed without setting them: the glossary stays closed.
        fake(ToolWindowKind::Preferences)->close();
        QTRY_VERIFY(m_data->isIdle());
        QTest::qWait(20);
        QVERIFY(!m_data->windows().exists(ToolWindowKind::Glossary));
        // Set in the preferences: the glossary follows on the asked tab.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        m_data->openGlossaryWindow(3);
        setGeneralOptions();
        fake(ToolWindowKind::Preferences)->close();
        QTRY_VERIFY(fake(ToolWindowKind::Glossary));
        QCOMPARE(fake(ToolWindowKind::Glossary)->pages, QList<int>{3});
        PopupTestHook::clear();
    }

    void helpUnpacksAndOpensAtTheAskedChapter()
    {
        start();
        m_data->values().setValue(QStringLiteral("help_page_name"), QStringLiteral("#flashcards"));
        m_data->runAction(QStringLiteral("tp_help"));
        QWidget *help = m_data->windows().window(ToolWindowKind::Help);
        QVERIFY(help);
        QVERIFY(QFile::exists(m_data->values().getValue(QLatin1String(names::HelpDir)) +
                              QStringLiteral("/help_glossary.htm")));
        QVERIFY(!m_data->values().contains(QStringLiteral("help_page_name")));
        // Help leaves the glossary entries off but the OSD and about on.
        QVERIFY(m_data->isIdle());
        help->close();
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Help));
    }

    // Answers queue their saves; whoever reads the file next (a restore, a backup, the next
    // start) sees the newest state.
    void learningStateSavesInTheBackground()
    {
        start();
        LearningState &state = m_data->learnState();
        state.learnItems.push_back(LearningItem{});
        state.learnItems.back().id = 7;
        m_data->queueLearningStateSave();
        state.learnItems.back().id = 8;
        m_data->queueLearningStateSave();
        QVERIFY(m_data->flushSaves());
        LearningState loaded;
        QVERIFY(loaded.loadLearn(m_data->values().getValue(QLatin1String(names::MyLearn))));
        QCOMPARE(loaded.learnItems.size(), std::size_t(1));
        QCOMPARE(loaded.learnItems.front().id, 8);
        state.learnItems.clear();
        QVERIFY(m_data->loadLearningState());
        QCOMPARE(state.learnItems.size(), std::size_t(1));
    }

    // The event loop told to end (the desktop quitting the program) leaves nothing waiting
    // to be written behind.
    void quittingWritesWhatWaits()
    {
        start();
        m_data.hiddenForm()->attach(m_data.get());
        const QString file = m_data.home.filePath(QStringLiteral("slow.vrs"));
        BackgroundSaver slow;
        slow.save(file, [] {
            QThread::msleep(300);
            RecordStream s;
            writeHeader(s, newHeader(kKindNoteCatalog));
            return s;
        });
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        QVERIFY(QFileInfo::exists(file));
    }

    // SIGTERM (a logout without a session manager, a shutdown) leaves the same way as the
    // tray's Exit: what waits to be written is on disk before the process ends.
    void terminationSignalWritesWhatWaitsFirst()
    {
        start();
        m_data.hiddenForm()->attach(m_data.get());
        const QString file = m_data.home.filePath(QStringLiteral("slow.vrs"));
        BackgroundSaver slow;
        slow.save(file, [] {
            QThread::msleep(300);
            RecordStream s;
            writeHeader(s, newHeader(kKindNoteCatalog));
            return s;
        });
        bool writtenAtExit = false;
        SessionWindow::setExitHandler([&](int code) {
            writtenAtExit = QFileInfo::exists(file);
            m_exits.append(code);
        });
        m_exits.clear();
        QCOMPARE(::raise(SIGTERM), 0); // the test lives on: the signal only asks to end
        QTRY_COMPARE(m_exits, QList<int>{0});
        SessionWindow::setExitHandler([this](int code) { m_exits.append(code); });
        QVERIFY(writtenAtExit);
    }

    void exitEndsAtOnce()
    {
        start();
        m_exits.clear();
        m_data->runAction(QStringLiteral("tp_exit"));
        QCOMPARE(m_exits, QList<int>{0});
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_application.moc"
