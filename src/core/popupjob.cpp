/*
 * Holds one job per popup kind in a static table. An empty job unregisters its kind, and an
 * unregistered kind yields an empty job.
 */
#include "core/popupjob.h"

#include <QHash>

namespace verbo {

namespace {
QHash<int, PopupJob> &jobRegistry()
{
    static QHash<int, PopupJob> jobs;
    return jobs;
}
} // namespace

void registerPopupJob(PopupKind kind, PopupJob job)
{
    if (job)
        jobRegistry().insert(int(kind), std::move(job));
    else
        jobRegistry().remove(int(kind));
}

PopupJob registeredPopupJob(PopupKind kind) { return jobRegistry().value(int(kind)); }

} // namespace verbo
