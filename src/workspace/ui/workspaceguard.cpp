/*
 * Runs a user action and stops any exception it throws. For a std::exception, the action's label
 * and the exception's message form a detail line. That detail goes to the environment's bug report
 * callback under a fixed window name when one is set. Otherwise an error popup over the page's
 * window shows the localised failure text followed by the detail.
 */
#include "workspace/ui/workspaceguard.h"

#include "core/localisation.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QWidget>

#include <exception>

namespace verbo {

void runGuarded(QWidget *page, const WorkspaceEnvironment &env, const char *what, const std::function<void()> &job)
{
    // The failure text is looked up before the job runs, so both catch branches can use it.
    const QString failed = localText(QStringLiteral("[Common Messages]msgErrorOccured"));
    try {
        job();
    } catch (const std::exception &e) {
        // The label is read as Latin-1 and the message in the local 8-bit encoding: the label
        // "save" with the message "disk full" gives "save: disk full".
        const QString detail = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        if (env.bugReport)
            env.bugReport(QStringLiteral("wndZefGlossary"), detail);
        else
            showPopup(page->window(), failed + QStringLiteral("\n\n") + detail, 0, 0, PopupKind::Error);
    } catch (...) {
        // An exception of any other type carries no message, so the report gets only the label and
        // the popup only the failure text.
        if (env.bugReport)
            env.bugReport(QStringLiteral("wndZefGlossary"), QString::fromLatin1(what));
        else
            showPopup(page->window(), failed, 0, 0, PopupKind::Error);
    }
}

} // namespace verbo
