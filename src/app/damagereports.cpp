/*
 * Queues the names of data files reported as damaged and shows one error popup per name from the
 * event loop. The reporter and the show lambda share one list: the first name added schedules
 * show, which works through the list front to back; a name already waiting is dropped, and nothing
 * is queued once context is gone.
 */
#include "app/damagereports.h"

#include "core/datafile.h"
#include "core/localisation.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace verbo {

void installDamageReporter(QObject *context)
{
    auto pending = std::make_shared<QStringList>();
    auto show = [pending] {
        while (!pending->isEmpty()) {
            const QString fileName = pending->constFirst();
            showPopup(nullptr,
                      corruptedFileMessage(localText(QStringLiteral("[Common Bug Report]labelCorruptedFile_Caption")),
                                           fileName),
                      0, 0, PopupKind::Error);
            // The name leaves the list only after its popup returns, so a repeat report of the
            // file being shown is dropped, and names reported meanwhile are reached by this same
            // loop rather than by a second timer.
            pending->removeFirst();
        }
    };
    setCorruptedFileReporter([pending, show, guard = QPointer<QObject>(context)](const QString &fileName) {
        if (!guard || pending->contains(fileName))
            return;
        pending->append(fileName);
        if (pending->size() == 1)
            QTimer::singleShot(0, guard, show);
    });
}

} // namespace verbo
