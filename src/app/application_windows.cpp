// Opening the tool windows: the common pattern, the main window hub and the OSD menu.
#include "app/application.h"

#include "core/localisation.h"

#include <QWidget>

namespace verbo {

void TdmZefData::openAfterOptionsCheck(ToolWindow kind, int page)
{
    if (m_hub.exists(kind)) {
        m_hub.open(kind, page);
        return;
    }
    if (!generalOptionsSet()) {
        showPopupMessage(localText(QStringLiteral("[Common Messages]msgSetGeneralOptions")), 200, 1);
        // Continue only once the preferences have closed with the general options set.
        const bool opened = m_hub.open(ToolWindow::Preferences, 0, [this, kind, page] {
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

void TdmZefData::openGlossaryWindow(int mode)
{
    openAfterOptionsCheck(ToolWindow::Glossary, mode);
}

void TdmZefData::openPreferences(int page)
{
    m_hub.open(ToolWindow::Preferences, page);
}

void TdmZefData::openLearningCentre(int page)
{
    openAfterOptionsCheck(ToolWindow::LearningCentre, page);
}

void TdmZefData::openFlashcards()
{
    openAfterOptionsCheck(ToolWindow::Flashcards, 0);
}

void TdmZefData::openAbout()
{
    m_hub.open(ToolWindow::About, 0);
}

void TdmZefData::openHelp()
{
    if (!m_hub.exists(ToolWindow::Help) && !prepareHelp())
        return;
    m_hub.open(ToolWindow::Help, 0);
}

void TdmZefData::openMainWindow()
{
    if (m_hub.exists(ToolWindow::Main)) {
        m_hub.open(ToolWindow::Main, 0);
        return;
    }
    mainChoice = -1;
    m_hub.open(ToolWindow::Main, 0, [this] { afterMainWindow(); });
}

void TdmZefData::afterMainWindow()
{
    static const char *const choices[] = {"tp_glossary", "tp_centre", "tp_flashcards", "tp_options", "tp_help"};
    const int choice = mainChoice;
    if (choice < 0 || choice > 4) {
        showAlert(localText(QStringLiteral("[Tray Window]msgRunningInTray")), 30);
        return;
    }
    // The main window comes back once the chosen window (and any window it needed first,
    // such as the preferences for the general options) has closed again.
    m_returnToMain = true;
    runAction(QLatin1String(choices[choice]));
    returnToMainWhenDone();
}

void TdmZefData::returnToMainWhenDone()
{
    // Runs after the hub's own follow-ups of a closing window, which may open the next one.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_returnToMain || m_hub.exists(ToolWindow::Main))
            return;
        WindowSet open = m_hub.openWindows();
        open.set(ToolWindow::Osd, false);
        if (open == WindowSet{}) {
            m_returnToMain = false;
            openMainWindow();
        }
    }, Qt::QueuedConnection);
}

void TdmZefData::openOsdMenu()
{
    // Allowed in idle mode, and while only the help window is open.
    if (!isIdle()) {
        showAlert(localText(QStringLiteral("[Tray Window]msgAvailableInIdle")), 30);
        return;
    }
    if (QWidget *osd = m_hub.window(ToolWindow::Osd)) {
        osd->raise();
        return;
    }
    osdChoice = -1;
    m_hub.open(ToolWindow::Osd, 0, [this] {
        releaseWorkingSet();
        actOnOsdChoice(osdChoice);
    });
}

void TdmZefData::actOnOsdChoice(int choice)
{
    static const char *const actions[] = {"tp_glossary", "tp_newexpression", "tp_dict",     "tp_workbook",
                                          "tp_notes",    "tp_flashcards",    "tp_centre",   "tp_options",
                                          "tp_web",      "tp_newnote",       "tp_learning", "tp_news",
                                          "tp_backup",   "tp_achievements"};
    if (choice >= 0 && choice < int(std::size(actions)))
        runAction(QLatin1String(actions[choice]));
    else if (choice >= 14 && choice <= 17 && hooks.userCommand)
        hooks.userCommand(choice);
}

} // namespace verbo
