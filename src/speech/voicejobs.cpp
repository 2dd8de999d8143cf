/*
 * Builds PopupJobs whose run callbacks drive VoiceService through the popup's context and whose
 * abort callbacks stop the service's current transfer.
 */
#include "speech/voicejobs.h"

#include "speech/voiceservice.h"

namespace verbo {

PopupJob makeBatchVoiceJob(VoiceService &service, std::vector<GlossaryEntry> records, std::function<void(bool)> checked)
{
    PopupJob job;
    job.abort = [&service] { service.abort(); };
    job.run = [&service, records = std::move(records), checked = std::move(checked)](PopupJobContext &ctx) {
        const int total = int(records.size());
        const auto show = [&ctx, total](int done) {
            ctx.setProgress(done);
            // The total comes first: after 37 of 120 records the caption reads "120 / 37".
            ctx.setProgressCaption(QString::number(total) + QStringLiteral(" / ") + QString::number(done));
        };
        ctx.setProgressMaximum(total);
        if (checked)
            checked(true);
        bool flag = true;
        int done = 0;
        for (const GlossaryEntry &record : records) {
            show(done);
            ctx.processEvents();
            if (ctx.stopRequested())
                break;
            // The returned flag feeds the next record: once the server refuses further requests,
            // the later records are only catalogued.
            flag = service.requestVoicesForExpression(record, flag);
            ++done;
            if (service.abortRequested())
                break;
        }
        show(done);
        if (checked)
            checked(false);
        // The 500 ms wait happens only after a run that neither the service nor the popup stopped.
        if (!service.abortRequested() && !ctx.stopRequested())
            ctx.wait(500);
    };
    return job;
}

PopupJob makeSingleVoiceJob(VoiceService &service, GlossaryEntry record, bool download)
{
    PopupJob job;
    job.abort = [&service] { service.abort(); };
    job.run = [&service, record = std::move(record), download](PopupJobContext &ctx) {
        VoiceHost &host = service.host();
        const std::function<void()> previous = host.requestStarting;
        // Makes the popup fully opaque just before a request is posted, then still calls any hook
        // already set. The previous hook is restored right after the request, so nothing refers to
        // this context later.
        host.requestStarting = [&ctx, &previous] {
            ctx.setAlpha(255);
            ctx.processEvents();
            if (previous)
                previous();
        };
        service.requestVoicesForExpression(record, download);
        host.requestStarting = previous;
    };
    return job;
}

} // namespace verbo
