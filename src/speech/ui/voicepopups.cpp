#include "speech/ui/voicepopups.h"

#include "core/localisation.h"
#include "speech/platform/speechengine.h"
#include "speech/voicejobs.h"
#include "widgets/ui/popupdialog.h"

#include <QPointer>

namespace verbo {

int ShowBatchVoiceDownload(QWidget *owner, TZefVoiceService &service, std::vector<TKtGlossary> records,
                           std::function<void(bool)> checked)
{
    PopupOptions options;
    options.job = MakeBatchVoiceJob(service, std::move(records), std::move(checked));
    return ShowPopup(owner, LocalText(QStringLiteral("[Common Messages]msgDownloadingVoices")), 0, 0,
                     popup::VoiceDownload, options);
}

int ShowSingleVoiceDownload(QWidget *owner, TZefVoiceService &service, const TKtGlossary &record, bool download)
{
    PopupOptions options;
    options.job = MakeSingleVoiceJob(service, record, download);
    options.alpha = 1;
    return ShowPopup(owner, LocalText(QStringLiteral("[Common Messages]msgDownloadingVoices")), 0, 0,
                     popup::SingleVoiceDownload, options);
}

void InstallVoiceTestSpeaker(TKtVoice &voice)
{
    QPointer<TKtVoice> guard(&voice);
    SetVoiceTestSpeaker([guard](const QString &name, const QString &text) {
        if (!guard)
            return;
        guard->SetVoice(name);
        guard->Speak(text);
    });
}

} // namespace verbo
