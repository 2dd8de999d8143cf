// The Glossary tab's transfer jobs (import, export, multi delete, the sample glossaries),
// the voice download of the whole glossary, pronouncing and sharing on Twitter.
#include "workspace/ui/glossarypage.h"

#include "core/config.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/platform/voiceslots.h"
#include "speech/ui/voicepopups.h"
#include "speech/voiceservice.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"
#include "workspace/importtext.h"
#include "workspace/samples.h"
#include "workspace/transfer.h"
#include "workspace/ui/transferwindow.h"
#include "workspace/ui/vocabularyimportdialog.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>

#include <memory>

namespace verbo {

void GlossaryPage::runTransfer(int job, const QString &importPath, const std::function<void(TransferHost &)> &adjust)
{
    // No transfer starts while an entry is being edited.
    if (m_editor.editing())
        return;
    if (m_env.values)
        m_env.values->setValue(QStringLiteral("ExportFunc"), QString::number(job));
    // ExportFuncAutoSelect is a one-shot flag: gl_importsampleExecute sets it, and it is read and
    // removed here so only the next transfer sees it.
    bool autoSelect = false;
    if (m_env.values) {
        autoSelect = m_env.values->getValue(QStringLiteral("ExportFuncAutoSelect")) == QLatin1String("1");
        m_env.values->remove(QStringLiteral("ExportFuncAutoSelect"));
    }
    TransferHost host;
    host.glossary = m_doc;
    host.origin = this;
    host.user = {configValue(kCfgTargetLanguage), configValue(kCfgNativeLanguage), configValue(kCfgUserName)};
    host.transferDir = transferDir();
    host.exportFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Voice callbacks are given to the transfer only when a voice service exists and voiceMode()
    // is 1; the download callback also needs the auto-download setting "1".
    if (m_env.voiceService && voiceMode() == 1) {
        VoiceService *service = m_env.voiceService;
        host.requestVoices = [service](const GlossaryEntry &item) { service->requestVoicesForExpression(item, false); };
        if (configValue(kCfgAutoDownloadVoices) == QLatin1String("1"))
            host.downloadVoices = [this, service] {
                showBatchVoiceDownload(window(), *service, m_doc->records(),
                                       [this](bool on) { gl_refresh->setChecked(on); });
            };
    }
    // Callers can change the host before the window is built, e.g. importVocabularyFile hands over
    // already parsed items and a log.
    if (adjust)
        adjust(host);
    auto transfer = std::make_unique<TransferWindow>(job, importPath, autoSelect, std::move(host), window());
    // Export and multi delete always open their window; the other jobs run only when the transfer
    // window has something to show.
    const bool alwaysShown = job == kJobExport || job == kJobMultiDelete;
    if (alwaysShown || !transfer->isEmpty())
        transfer->run();
    // The window is destroyed before the edit state and counter refresh and before transferDone is
    // emitted.
    transfer.reset();
    updateEditState();
    updateCounter();
    Q_EMIT transferDone();
}

void GlossaryPage::gl_importfileExecute()
{
    const QString path =
        chooseOpenFile(window(), localText(QStringLiteral("[Glossary Toolbar]menuTransfer_Import_Caption")),
                       QStringLiteral("Verbosaurian XML (*.vrx)"), QStringLiteral("vrx"));
    if (!path.isEmpty())
        runTransfer(kJobImportFile, path);
}

void GlossaryPage::importVocabularyFile(VocabularyFormat format)
{
    if (m_editor.editing())
        return;
    // Kvtml and Anki have their own captions; any other format gets the CSV caption.
    const char *caption = format == VocabularyFormat::Kvtml  ? "[Glossary Toolbar]menuTransfer_ImportKvtml_Caption"
                          : format == VocabularyFormat::Anki ? "[Glossary Toolbar]menuTransfer_ImportAnki_Caption"
                                                             : "[Glossary Toolbar]menuTransfer_ImportCsv_Caption";
    // The ellipsis character U+2026 is stripped from the menu caption before it is used as the
    // dialog title.
    const QString path = chooseOpenFile(window(), localText(QString::fromLatin1(caption)).remove(QChar(0x2026)),
                                        vocabularyFileFilter(format), vocabularyFileSuffix(format));
    if (path.isEmpty())
        return;
    const auto lookup = [](const QString &key) { return localText(key); };
    QByteArray bytes;
    ImportMessage error;
    if (!readImportFile(path, &bytes, &error)) {
        showError(QFileInfo(path).fileName() + QStringLiteral(": ") + importMessageText(error, lookup));
        return;
    }
    VocabularyReadOptions options;
    options.targetCode = configValue(kCfgTargetLanguage);
    options.nativeCode = configValue(kCfgNativeLanguage);
    ImportResult result;
    {
        VocabularyImportDialog dialog(format, bytes, options, QFileInfo(path).fileName(), window());
        bytes.clear();
        // A damaged XML file cannot be mended by a choice in the window.
        if (format == VocabularyFormat::Kvtml && !dialog.table().error.isEmpty()) {
            showError(QFileInfo(path).fileName() + QStringLiteral(": ") +
                      importMessageText(dialog.table().error, lookup));
            return;
        }
        if (dialog.run() != PopupAnswer::Yes)
            return;
        result = dialog.result();
    }
    TransferList list;
    list.items = std::move(result.items);
    // Every imported item is stamped with the configured user name and the current time.
    stampImported(list.items, configValue(kCfgUserName), nowDateTime());
    QString log;
    // Each note from the read becomes one line of the transfer log.
    for (const ImportMessage &note : std::as_const(result.notes))
        log += transferErrorLine(path, importMessageText(note, lookup));
    // The lambda holds references to the local list and log; this works because runTransfer calls
    // adjust before it returns.
    runTransfer(kJobImportFile, path, [&list, &log](TransferHost &host) {
        host.preparedItems = std::move(list);
        host.preparedLog = log;
    });
}

void GlossaryPage::gl_importsampleExecute(int resource)
{
    if (m_editor.editing())
        return;
    QString error;
    const QString written = importSampleGlossary(configValue(kCfgTargetLanguage), configValue(kCfgNativeLanguage),
                                                 resource, transferDir(), &error);
    // An empty path means nothing was written; an error is shown only if one was reported.
    if (written.isEmpty()) {
        if (!error.isEmpty())
            showError(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + error);
        return;
    }
    // Sets the one-shot auto-select flag that runTransfer reads and removes.
    if (m_env.values)
        m_env.values->setValue(QStringLiteral("ExportFuncAutoSelect"), QStringLiteral("1"));
    runTransfer(kJobTransferFolder);
}

QString GlossaryPage::sampleKindText(bool sentence) const
{
    const bool translated =
        sampleKindFor(configValue(kCfgTargetLanguage), configValue(kCfgNativeLanguage)) == SampleKind::Translations;
    if (sentence)
        return localText(translated ? QStringLiteral("[Common Messages]msgSampleTranslated")
                                    : QStringLiteral("[Common Messages]msgSampleExplained"));
    return localText(translated ? QStringLiteral("[Glossary Toolbar]menuTransfer_SampleTranslated_Caption")
                                : QStringLiteral("[Glossary Toolbar]menuTransfer_SampleExplained_Caption"));
}

void GlossaryPage::serveSampleOffer()
{
    // The offer is shown once, only with the window visible, its top edge below y = 0, and no
    // entry being edited; the flag is cleared before the popup so a re-entrant call does nothing.
    if (!m_sampleOffer || !window()->isVisible() || window()->y() <= 0 || m_editor.editing())
        return;
    m_sampleOffer = false;
    showPopup(window(),
              localText(QStringLiteral("[Common Messages]msgImportSampleGlossary")) + QStringLiteral("\n\n") +
                  sampleKindText(true),
              0, 0, PopupKind::Information);
    // After the notice, the sample import action is triggered.
    gl_importsample->trigger();
}

void GlossaryPage::gl_refreshExecute()
{
    if (!m_env.voiceService || m_editor.editing())
        return;
    // The batch download toggles gl_refresh while it runs; afterwards the glossary is saved and
    // the list rebuilt so every row shows the new voice bits.
    showBatchVoiceDownload(window(), *m_env.voiceService, m_doc->records(),
                           [this](bool on) { gl_refresh->setChecked(on); });
    saveGlossary();
    forceRebuild();
}

void GlossaryPage::gl_sayExecute()
{
    // Speaks the focused cell's text, and only when it is not blank.
    if (m_env.voiceSlots && !m_cellText.trimmed().isEmpty())
        m_env.voiceSlots->speakExpression(m_cellText);
}

void GlossaryPage::gl_twitterExecute()
{
    const GlossaryEntry &b = m_editor.buffer;
    // Nothing is shared for an empty buffer, such as when no row is focused.
    if (b.expression.isEmpty())
        return;
    const QString message = twitterMessage(configValue(kCfgTargetLanguage), b.expression,
                                           configValue(kCfgNativeLanguage), b.translation, m_env.productLink);
    // The share address is parsed strictly; an openUrl hook from the environment is used when
    // given, otherwise the desktop opens it.
    const QUrl url = QUrl::fromEncoded(twitterShareUrl(m_env.twitterSite, message), QUrl::StrictMode);
    if (m_env.openUrl)
        m_env.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void GlossaryPage::setTransferPicture(bool waiting)
{
    // The import button's icon shows the waiting picture while waiting is true.
    gl_import->setIcon(workspaceIcon(waiting ? QStringLiteral("transfer_waiting") : QStringLiteral("transfer")));
}

} // namespace verbo
