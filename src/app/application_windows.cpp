// Opening the tool windows: the common pattern, the main window registry and the OSD menu.
#include "app/application.h"

#include "core/localisation.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace verbo {

void Application::openAfterOptionsCheck(ToolWindowKind kind, int page)
{
    if (m_hub.exists(kind)) {
        m_hub.open(kind, page);
        return;
    }
    if (!generalOptionsSet()) {
        showPopupMessage(localText(QStringLiteral("[Common Messages]msgSetGeneralOptions")), 200, PopupKind::Error);
        // Continue only once the preferences have closed with the general options set.
        const bool opened = m_hub.open(ToolWindowKind::Preferences, 0, [this, kind, page] {
            if (generalOptionsSet())
                openAfterOptionsCheck(kind, page);
        });
        Q_UNUSED(opened);
        return;
    }
    if (hooks.updateReminder)
        hooks.updateReminder();
    m_hub.open(kind, page);
}

void Application::openGlossaryWindow(int mode) { openAfterOptionsCheck(ToolWindowKind::Glossary, mode); }

void Application::openPreferences(int page) { m_hub.open(ToolWindowKind::Preferences, page); }

void Application::openLearningCentre(int page) { openAfterOptionsCheck(ToolWindowKind::LearningCentre, page); }

void Application::openFlashcards() { openAfterOptionsCheck(ToolWindowKind::Flashcards, 0); }

void Application::openAbout() { m_hub.open(ToolWindowKind::About, 0); }

void Application::openHelp()
{
    if (!m_hub.exists(ToolWindowKind::Help) && !prepareHelp())
        return;
    m_hub.open(ToolWindowKind::Help, 0);
}

void Application::openMainWindow()
{
    if (m_hub.exists(ToolWindowKind::Main)) {
        m_hub.open(ToolWindowKind::Main, 0);
        return;
    }
    mainChoice = -1;
    m_hub.open(ToolWindowKind::Main, 0, [this] { afterMainWindow(); });
}

void Application::afterMainWindow()
{
    static const char *const choices[] = {"tp_glossary", "tp_centre", "tp_flashcards", "tp_options", "tp_help"};
    const int choice = mainChoice;
    if (choice < 0 || choice > 4) {
        // without a tray the learner is asked whether to quit instead (offerQuitWithoutTray)
        if (!trayMissing())
            showAlert(localText(QStringLiteral("[Tray Window]msgRunningInTray")), 30);
        return;
    }
    // The main window comes back once the chosen window (and any window it needed first,
    // such as the preferences for the general options) has closed again.
    m_returnToMain = true;
    {
        // A message shown on the way (general options missing) runs its own event loop:
        // the main window waits until the chosen window and its detours are over.
        const QScopedValueRollback<bool> choosing(m_carryingOutChoice, true);
        runAction(QLatin1String(choices[choice]));
    }
    returnToMainWhenDone();
}

void Application::returnToMainWhenDone()
{
    // Runs after the hub's own follow-ups of a closing window, which may open the next one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_returnToMain || m_carryingOutChoice || m_hub.followUpPending() || m_hub.exists(ToolWindowKind::Main))
                return;
            WindowSet open = m_hub.openWindows();
            open.set(ToolWindowKind::Osd, false);
            if (open == WindowSet{}) {
                m_returnToMain = false;
                openMainWindow();
            }
        },
        Qt::QueuedConnection);
}

void Application::openOsdMenu()
{
    // Allowed in idle mode, and while only the help window is open.
    if (!isIdle()) {
        showAlert(localText(QStringLiteral("[Tray Window]msgAvailableInIdle")), 30);
        return;
    }
    if (QWidget *osd = m_hub.window(ToolWindowKind::Osd)) {
        osd->raise();
        return;
    }
    osdChoice = -1;
    m_hub.open(ToolWindowKind::Osd, 0, [this] {
        releaseWorkingSet();
        actOnOsdChoice(osdChoice);
    });
}

void Application::actOnOsdChoice(int choice)
{
    static const char *const actions[] = {
        "tp_glossary", "tp_newexpression", "tp_dict",    "tp_workbook", "tp_notes", "tp_flashcards", "tp_centre",
        "tp_options",  "tp_web",           "tp_newnote", "tp_learning", "tp_news",  "tp_backup",     "tp_achievements"};
    if (choice >= 0 && choice < int(std::size(actions)))
        runAction(QLatin1String(actions[choice]));
    else if (choice >= 14 && choice <= 17 && hooks.userCommand)
        hooks.userCommand(choice);
}

} // namespace verbo
