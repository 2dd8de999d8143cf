#include "speech/ui/voicepopups.h"

#include "core/localisation.h"
#include "speech/platform/speechengine.h"
#include "speech/voicejobs.h"
#include "widgets/ui/popupdialog.h"

#include <QPointer>

namespace verbo {

PopupAnswer showBatchVoiceDownload(QWidget *owner, VoiceService &service, std::vector<GlossaryEntry> records,
                                   std::function<void(bool)> checked)
{
    PopupOptions options;
    options.job = makeBatchVoiceJob(service, std::move(records), std::move(checked));
    return showPopup(owner, localText(QStringLiteral("[Common Messages]msgDownloadingVoices")), 0, 0,
                     PopupKind::VoiceDownload, options);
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
    QPointer<SpeechEngine> guard(&voice);
    setVoiceTestSpeaker([guard](const QString &name, const QString &text) {
        if (!guard)
            return;
        guard->setVoice(name);
        guard->speak(text);
    });
}

} // namespace verbo
