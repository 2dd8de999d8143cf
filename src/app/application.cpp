#include "app/application.h"

#include "app/damagereports.h"
#include "app/sessionwindow.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/workingset.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/alerttoast.h"
#include "widgets/ui/appstyle.h"
#include "widgets/ui/toolwindow.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QSystemTrayIcon>
#include <QWindow>

namespace verbo {

Application::Application(SessionWindow *hiddenForm, QObject *parent) : QObject(parent), m_hiddenForm(hiddenForm)
{
    setObjectName(QStringLiteral("dmZefData"));
    // The deferred opening of the glossary from a tray click.
    m_threadTimer.setObjectName(QStringLiteral("ThreadTimer"));
    m_threadTimer.setInterval(50);
    m_threadTimer.setSingleShot(true);
    connect(&m_threadTimer, &QTimer::timeout, this, [this] { openGlossaryWindow(m_threadTimerTag); });

    m_voiceTimer.setInterval(50);
    m_voiceTimer.setSingleShot(true);
    connect(&m_voiceTimer, &QTimer::timeout, this, [this] {
        if (hooks.voiceTimer)
            hooks.voiceTimer();
    });
    m_mainTimer.setObjectName(QStringLiteral("mainTimer"));
    m_mainTimer.setInterval(50);
    connect(&m_mainTimer, &QTimer::timeout, this, &Application::mainTimerTick);

    connect(&m_hub, &WindowRegistry::opening, this, [this] { queueTrayCommand(1, TrayTurnForwards); });
    connect(&m_hub, &WindowRegistry::shown, this, [this] { queueTrayCommand(1, TrayStop); });
    connect(&m_hub, &WindowRegistry::windowsChanged, this, [this] {
        updateTrayActions();
        releaseWorkingSet();
        returnToMainWhenDone();
        // after the return to the main window, which is queued the same way
        QMetaObject::invokeMethod(this, &Application::offerQuitWithoutTray, Qt::QueuedConnection);
    });
}

Application::~Application()
{
    m_mainTimer.stop();
    m_voiceTimer.stop();
    m_threadTimer.stop();
    if (m_trayIcon)
        m_trayIcon->hide();
}

void Application::create(const StartOptions &options)
{
    m_options = options;
    // Every file read from here on that turns out damaged is named to the learner.
    installDamageReporter(this);
    started = false;
    versionText = verbo::versionText();
    buildNumber = verbo::buildNumber(versionText);
    setupDateFormats();

    setupConfiguration();
    setupOnline();
    setupLearnerData();
    registerOsdHotkey();
    setupSpeech();
    loadLearningState();

    // Menu and tab font percentages from the point size of the menu font.
    const FontPercents fontPercents = applyFontPercents();
    tabFontPercent = fontPercents.tab;
    menuFontPercent = fontPercents.menu;

    m_mainTimer.start();
    registerDesktop();
    registerBuiltInWindows();
    loadTrayFrames();
    buildTrayMenu();
#if !VERBO_ONLINE
    // Built without the update check: the tray has no news and update entry.
    if (QAction *news = trayAction(QStringLiteral("tp_news")))
        news->setVisible(false);
#endif
    localiseTray();
    updateTrayActions();

    started = true;
    qApp->installEventFilter(this);
    nameButtonsByToolTips();
    queueTrayCommand(2, TrayTurnForwards);
    queueTrayCommand(50, TrayStop);

    // Without a tray host a minimised start would leave nothing on screen to reach the
    // program by: the main window opens instead.
    // (A start that wants no tray icon at all, such as a test's, keeps to the option.)
    m_trayWasReachable = trayReachable();
    if (options.osd)
        runAction(QStringLiteral("tp_osd"));
    else if (!options.minimized || trayMissing())
        runAction(QStringLiteral("tp_main"));
    else
        showAlert(localText(QStringLiteral("[Tray Window]msgRunningInTray")), 30);
    prepareCrashReport();
    offerCrashReport();
    if (trayMissing())
        QTimer::singleShot(400, this, &Application::explainMissingTray);
}

void Application::mainTimerTick()
{
    ++m_tickCount;
    if (releaseDueAt(m_tickCount))
        releaseWorkingSet();
    if (voiceTimerDueAt(m_tickCount, configBool(kCfgAutoDownloadVoices), configText(kCfgTargetLanguage)))
        m_voiceTimer.start();
    // The crash report's time and settings stay current.
    if (m_tickCount % 1200 == 0)
        prepareCrashReport();
    if (updateCheckDueAt(m_tickCount, configBool(kCfgReceiveNews), m_hub.openWindows()) && hooks.updateCheck)
        hooks.updateCheck();

    if (m_tickCount % 20 == 0)
        checkTrayHost();

    const TrayAnimation::Tick tick = m_tray.tick();
    if (tick.iconToLoad >= 0 && m_trayIcon) {
        const int frame = tick.iconToLoad - TrayAnimation::kFirstIcon;
        if (frame >= 0 && frame < m_trayFrames.size())
            m_trayIcon->setIcon(m_trayFrames.at(frame));
    }
    for (int code : tick.windowCommands) {
        const ToolWindowKind kind = code == TrayRefreshGlossary      ? ToolWindowKind::Glossary
                                    : code == TrayRefreshPreferences ? ToolWindowKind::Preferences
                                                                     : ToolWindowKind::LearningCentre;
        QWidget *w = m_hub.window(kind);
        if (w && w->isVisible())
            if (auto *hooksOf = dynamic_cast<ToolWindowHooks *>(w))
                hooksOf->refreshFromTray();
    }
}

void Application::queueTrayCommand(int delay, int code) { m_tray.queue(delay, code); }

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Quit) ||
            (key->key() == Qt::Key_Q && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)) {
            QMetaObject::invokeMethod(this, &Application::quitFromKeyboard, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::quitFromKeyboard()
{
    // the newest window first: a window opened from another closes before it
    for (int round = 0; round < 16; ++round) {
        QPointer<QWidget> top = m_hub.newestWindow();
        if (!top)
            break;
        if (!top->close())
            return; // the window refused (the Learning Centre during a lesson, unsaved work kept)
        // closed windows are freed later; a window that stays open after close() refused
        if (top && top->isVisible())
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    runAction(QStringLiteral("tp_exit"));
}

void Application::showAlert(const QString &text, int lifetime)
{
    Q_EMIT alertRequested(text, lifetime);
    verbo::showAlert(text, lifetime, m_hiddenForm);
}

void Application::releaseWorkingSet() { verbo::releaseWorkingSet(); }

void Application::forceForeground(QWidget *window) { WindowRegistry::bringToFront(window); }

bool Application::generalOptionsSet() const { return m_config.generalOptionsSet(); }

void Application::resetStatusText(QWidget *window) const
{
    if (auto *framed = qobject_cast<ToolWindow *>(window))
        framed->setStatusText(defaultStatusText(versionText));
}

} // namespace verbo
