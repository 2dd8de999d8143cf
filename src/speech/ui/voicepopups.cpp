/*
 * Runs the voice jobs inside the popup dialog. Each download builds PopupOptions whose job comes
 * from voicejobs and passes them to showPopup; the batch download then reports requests the server
 * never answered. installVoiceTestSpeaker registers a callback that points the engine at a voice
 * name and speaks the text.
 */
#include "speech/ui/voicepopups.h"

#include "core/localisation.h"
#include "speech/platform/speechengine.h"
#include "speech/voicejobs.h"
#include "speech/voiceservice.h"
#include "widgets/ui/popupdialog.h"

#include <QPointer>

namespace verbo {

PopupAnswer showBatchVoiceDownload(QWidget *owner, VoiceService &service, std::vector<GlossaryEntry> records,
                                   std::function<void(bool)> checked)
{
    PopupOptions options;
    // Zeroed before the job runs, so the count read afterwards covers only this run.
    service.resetUnansweredRequests();
    options.job = makeBatchVoiceJob(service, std::move(records), std::move(checked));
    const PopupAnswer answer = showPopup(owner, localText(QStringLiteral("[Common Messages]msgDownloadingVoices")), 0,
                                         0, PopupKind::VoiceDownload, options);
    // A download that could not reach the server says so instead of ending silently.
    const int unanswered = service.unansweredRequests();
    // No failure message follows an abort; with 3 unanswered requests, the %d in the message
    // becomes 3.
    if (unanswered > 0 && !service.abortRequested())
        showPopup(owner,
                  localText(QStringLiteral("[Common Messages]msgVoiceDownloadFailed"))
                      .replace(QLatin1String("%d"), QString::number(unanswered)),
                  0, 0, PopupKind::Error);
    return answer;
}

PopupAnswer showSingleVoiceDownload(QWidget *owner, VoiceService &service, const GlossaryEntry &record, bool download)
{
    PopupOptions options;
    options.job = makeSingleVoiceJob(service, record, download);
    options.alpha = 1;
    return showPopup(owner, localText(QStringLiteral("[Common Messages]msgDownloadingVoices")), 0, 0,
                     PopupKind::SingleVoiceDownload, options);
}

void installVoiceTestSpeaker(SpeechEngine &voice)
{
    // The callback can outlive the engine: the QPointer becomes null once the engine is destroyed,
    // and the callback then does nothing.
    QPointer<SpeechEngine> guard(&voice);
    setVoiceTestSpeaker([guard](const QString &name, const QString &text) {
        if (!guard)
            return;
        guard->setVoice(name);
        guard->speak(text);
    });
}

} // namespace verbo
