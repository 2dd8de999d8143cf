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

void registerPopupJob(int kind, PopupJob job)
{
    if (job)
        jobRegistry().insert(kind, std::move(job));
    else
        jobRegistry().remove(kind);
}

PopupJob registeredPopupJob(int kind) { return jobRegistry().value(kind); }

} // namespace verbo
