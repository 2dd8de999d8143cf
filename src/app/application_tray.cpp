// The tray icon, its menu and what clicks on it do.
#include "app/application.h"

#include "app/sessionwindow.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/localisation.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QUrl>

namespace verbo {

// Rebuilds the list from scratch, so a second call replaces the frames; frame i comes from the
// resource numbered kFirstIcon + i, and buildTrayMenu shows the first one as the still icon.
void Application::loadTrayFrames()
{
    m_trayFrames.clear();
    for (int i = 0; i < TrayAnimation::kFrames; ++i)
        m_trayFrames.append(QIcon(QStringLiteral(":/images/tray/%1.png").arg(TrayAnimation::kFirstIcon + i)));
}

// Returns at once when the menu already exists, so the menu, the actions and the tray icon are
// built once.
void Application::buildTrayMenu()
{
    if (m_menu)
        return;
    m_menu = new QMenu(m_hiddenForm);
    m_menu->setObjectName(QStringLiteral("popupTray"));
    // tp_osd and tp_main get actions, so runAction's enabled check and updateTrayActions cover
    // them, but no menu entries; an empty name in the layout becomes a separator.
    const QStringList all = trayMenuLayout() + QStringList{QStringLiteral("tp_osd"), QStringLiteral("tp_main")};
    for (const QString &name : all) {
        if (name.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        auto *action = new QAction(this);
        action->setObjectName(name);
        const QString iconPath = QStringLiteral(":/images/icons/%1.png").arg(name);
        if (QFile::exists(iconPath))
            action->setIcon(QIcon(iconPath));
        if (trayActionBold(name)) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        connect(action, &QAction::triggered, this, [this, name] { runAction(name); });
        m_actions.insert(name, action);
        if (trayMenuLayout().contains(name))
            m_menu->addAction(action);
    }
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // The close is queued because the menu is still opening inside aboutToShow; it closes once
        // control is back in the event loop.
        if (!trayMenuAllowed())
            QMetaObject::invokeMethod(m_menu, &QMenu::close, Qt::QueuedConnection);
    });

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setToolTip(QStringLiteral("Verbosaurian"));
    if (!m_trayFrames.isEmpty())
        m_trayIcon->setIcon(m_trayFrames.first());
    m_trayIcon->setContextMenu(m_menu);
    // Only a plain click goes to trayLeftClick; the context menu takes the other button.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayLeftClick();
    });
    if (m_options.showTrayIcon)
        m_trayIcon->show();
}

// Called again on each language switch; tp_web shows the address itself, tp_news adds the download
// hint while newVersionAvailable is set, and names without a caption key keep their text.
void Application::localiseTray()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const QString &name = it.key();
        QString caption;
        if (name == QLatin1String("tp_web"))
            caption = vendorWebAddress();
        else if (name == QLatin1String("tp_news"))
            caption = localText(trayCaptionKey(name)) +
                      (newVersionAvailable
                           ? QStringLiteral(" - ") + localText(QStringLiteral("[Update]buttonDownloadUpdate_Hint"))
                           : QString());
        else if (!trayCaptionKey(name).isEmpty())
            caption = localText(trayCaptionKey(name));
        else
            continue;
        // Menu captions are shown with two leading spaces.
        it.value()->setText(QStringLiteral("  ") + caption);
    }
}

void Application::updateTrayActions()
{
    const WindowSet open = m_hub.openWindows();
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        ToolWindowKind kind;
        // An entry whose window is not part of the program yet stays off.
        const bool built = !trayActionWindow(it.key(), &kind) || m_hub.isAvailable(kind);
        it.value()->setEnabled(built && trayActionEnabled(it.key(), open));
    }
}

void Application::runAction(const QString &name)
{
    // A name without an action is not blocked; a disabled action stops the call, so the OSD and
    // main-window choices obey the same enabling as the menu.
    if (QAction *a = m_actions.value(name); a && !a->isEnabled())
        return;
    if (name == QLatin1String("tp_about"))
        openAbout();
    else if (name == QLatin1String("tp_main"))
        openMainWindow();
    else if (name == QLatin1String("tp_osd"))
        openOsdMenu();
    else if (name == QLatin1String("tp_newexpression"))
        openGlossaryWindow(10);
    else if (name == QLatin1String("tp_newnote"))
        openGlossaryWindow(11);
    else if (name == QLatin1String("tp_glossary"))
        openGlossaryWindow(0);
    else if (name == QLatin1String("tp_dict"))
        openGlossaryWindow(1);
    else if (name == QLatin1String("tp_learning"))
        openGlossaryWindow(2);
    else if (name == QLatin1String("tp_workbook"))
        openGlossaryWindow(3);
    else if (name == QLatin1String("tp_notes"))
        openGlossaryWindow(4);
    else if (name == QLatin1String("tp_flashcards"))
        openFlashcards();
    else if (name == QLatin1String("tp_centre"))
        openLearningCentre(0);
    else if (name == QLatin1String("tp_achievements"))
        openLearningCentre(11);
    else if (name == QLatin1String("tp_options"))
        openPreferences(0);
    else if (name == QLatin1String("tp_news"))
        openPreferences(1);
    else if (name == QLatin1String("tp_backup"))
        openPreferences(2);
    else if (name == QLatin1String("tp_support"))
        openPreferences(3);
    else if (name == QLatin1String("tp_web"))
        QDesktopServices::openUrl(QUrl(vendorWebAddress()));
    else if (name == QLatin1String("tp_help"))
        openHelp();
    else if (name == QLatin1String("tp_exit")) {
        hideTrayIcon();
        SessionWindow::exitNow(0);
    }
}

void Application::trayLeftClick()
{
    if (!started)
        return;
    // decideLeftClick weighs the open windows and the configured left-click setting; before
    // start-up ends a click does nothing.
    const LeftClick click = decideLeftClick(m_hub.openWindows(), configText(kCfgTrayLeftClick));
    switch (click.kind) {
    case LeftClick::Raise:
        forceForeground(m_hub.window(click.window));
        break;
    case LeftClick::RunAction:
        runAction(click.action);
        break;
    case LeftClick::DeferredGlossary:
        // The tag is kept for the thread timer's run, so the glossary opens on a later turn of the
        // event loop rather than inside the click.
        m_threadTimerTag = click.tag;
        m_threadTimer.start();
        break;
    case LeftClick::Nothing:
        break;
    }
}

bool Application::trayMenuAllowed()
{
    if (!started)
        return false;
    if (QWidget *osd = m_hub.window(ToolWindowKind::Osd)) {
        // -1 matches no branch of actOnOsdChoice, so closing the OSD here runs none of its
        // actions.
        osdChoice = -1;
        osd->close();
        QWidget *main = m_hub.window(ToolWindowKind::Main);
        // With the OSD gone and no main window, the menu is refused instead of opening over
        // nothing.
        if (!main)
            return false;
        forceForeground(main);
    }
    return true;
}

void Application::hideTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

bool Application::trayReachable() const
{
    if (!m_options.showTrayIcon || !m_trayIcon)
        return false;
    // trayHost, when set in the options, replaces Qt's own check of the system tray.
    return m_options.trayHost ? m_options.trayHost() : QSystemTrayIcon::isSystemTrayAvailable();
}

void Application::checkTrayHost()
{
    if (!started || !m_options.showTrayIcon)
        return;
    const bool reachable = trayReachable();
    // Only a change of reachability acts, so a steady state repeats nothing.
    if (reachable == m_trayWasReachable)
        return;
    m_trayWasReachable = reachable;
    if (reachable)
        return; // the icon docks into the new tray host by itself
    // The tray host has gone (a panel crashed or was removed): the program shows itself.
    if (isIdle())
        runAction(QStringLiteral("tp_main"));
    explainMissingTray();
}

void Application::explainMissingTray()
{
    // The flag is set before the popup, which waits for an answer, so a call arriving meanwhile
    // returns early and the hint appears once.
    if (!trayMissing() || noTrayHintShown())
        return;
    setNoTrayHintShown();
    showPopupMessage(localText(QStringLiteral("[Tray Window]msgNoTrayHost")), 320, PopupKind::Information);
}

void Application::offerQuitWithoutTray()
{
    if (!started || m_offeringQuit || !trayMissing())
        return;
    // No offer while a chosen window is being opened or the main window is due back: a window is
    // about to appear.
    if (m_returnToMain || m_carryingOutChoice || m_hub.followUpPending())
        return;
    WindowSet open = m_hub.openWindows();
    open.set(ToolWindowKind::Osd, false);
    // WindowSet{} is the empty set; with the OSD left out, the offer comes only when no other
    // window is open.
    if (!(open == WindowSet{}))
        return;
    // Guards against a second offer while this popup waits for its answer.
    m_offeringQuit = true;
    const PopupAnswer answer =
        showPopupMessage(localText(QStringLiteral("[Tray Window]msgQuitWithoutTray")), 0, PopupKind::Question);
    m_offeringQuit = false;
    if (answer == PopupAnswer::Yes) {
        hideTrayIcon();
        SessionWindow::exitNow(0);
        return;
    }
    showAlert(localText(QStringLiteral("[Tray Window]msgRunningInBackground")), 60);
}

} // namespace verbo
