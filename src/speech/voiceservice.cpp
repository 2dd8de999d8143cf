/*
 * Gets voice files for catalogued texts from the voice server. requestVoicesForExpression passes
 * each of a record's texts to ensureVoice, which catalogues unknown texts and, when download is
 * set, calls requestVoice at most once a minute per text. requestVoice posts a form. It marks the
 * text sent on "OK", or downloads each comma-separated file name through downloadFile and records
 * the names with setFiles. The timer path polls the oldest waiting text and sends the first unsent
 * one. m_abort is shared by all of these paths and is reset at the start of each expression and
 * each download.
 */
#include "speech/voiceservice.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "speech/voicefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace verbo {

namespace {

// A code that is not two characters becomes "**"; native DE and target EN give "DEEN".
QByteArray languageField(const QString &code) { return code.size() == 2 ? code.toUtf8() : QByteArray("**"); }

// 1234 ms becomes "1.23".
QString seconds(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 2); }

} // namespace

VoiceService::VoiceService(VoiceCatalog &catalog, IVoiceServer &server, std::function<VoiceSettings()> settings,
                           VoiceHost host)
    : m_catalog(catalog), m_server(server), m_settings(std::move(settings)), m_host(std::move(host))
{
}

bool VoiceService::supported(const VoiceSettings &s) const
{
    return s.mode == VoiceModeFiles && isOnlineVoiceLanguage(s.targetLanguage);
}

void VoiceService::status(const QString &text) const
{
    if (m_host.statusText)
        m_host.statusText(text);
}

void VoiceService::tray(int code) const
{
    if (m_host.trayCommand)
        m_host.trayCommand(1, code);
}

void VoiceService::abort()
{
    m_abort = true;
    m_server.abort();
}

QString VoiceService::downloadPath(const QByteArray &name)
{
    // Splits the name into two folder levels: a name beginning "abcd" is fetched from /vcs/ab/cd/
    // followed by the rest of the name.
    return QStringLiteral("/vcs/") + QLatin1String(name.mid(0, 2)) + QLatin1Char('/') + QLatin1String(name.mid(2, 2)) +
           QLatin1Char('/') + QLatin1String(name.mid(4));
}

IVoiceServer::Form VoiceService::requestForm(const QString &text) const
{
    const VoiceSettings s = m_settings();
    return {{"u", s.installationNumber.toUtf8()},
            {"langcode", s.targetLanguage.toUtf8()},
            {"phrase", text.toUtf8()},
            {"ver", QByteArray::number(s.buildNumber)},
            {"lng", languageField(s.nativeLanguage) + languageField(s.targetLanguage)}};
}

void VoiceService::ensureVoice(const QString &rawText, bool download, VoiceCatalogEntry &entry, QByteArray &response)
{
    entry = VoiceCatalogEntry{};
    // Date -2 marks a text that was not considered because it is blank or voice files are not in
    // use for this language.
    entry.date = -2.0;
    const QString text = rawText.trimmed();
    if (text.isEmpty() || !supported(m_settings()))
        return;
    const VoiceCatalogEntry found = m_catalog.lookup(text);
    if (!found.files.isEmpty()) {
        entry = found;
        return;
    }
    // Date -1 means no entry, so the text is catalogued as unsent. Dates are in days, so the
    // threshold below, 1/1440, is one minute, and both -1 and 0 exceed it.
    if (found.date == -1.0) {
        m_catalog.add(text);
        status(QStringLiteral("++") + text);
    }
    // A text is asked for at most once a minute; a new entry always qualifies.
    if (download && nowDateTime() - found.date > 1.0 / 1440.0)
        requestVoice(text, false, response);
    // Read again so the caller sees what the request changed, such as files that are now set.
    entry = m_catalog.lookup(text);
}

void VoiceService::requestVoice(const QString &rawText, bool abortIfBusy, QByteArray &response)
{
    response.clear();
    const QString text = rawText.trimmed();
    const VoiceSettings s = m_settings();
    if (text.isEmpty() || !supported(s))
        return;
    const IVoiceServer::Form form = requestForm(text);
    tray(1);
    QElapsedTimer clock;
    clock.start();
    status(QStringLiteral("->") + text);
    if (m_host.requestStarting)
        m_host.requestStarting();
    response = m_server.postForm(s.serverUrl + QLatin1String(kRequestPath), form, m_timeoutMs);
    status(QStringLiteral("->") + text + QLatin1Char(' ') + QLatin1Char('(') + seconds(clock.elapsed()) +
           QLatin1Char(')'));
    tray(3);
    const qint64 answered = clock.elapsed();
    // An empty answer counts as unreachable only when no abort was requested.
    m_unreachable = response.isEmpty() && !m_abort;
    if (m_unreachable)
        ++m_unanswered;

    // "OK" only marks the text sent, which leaves it waiting for files.
    if (response == "OK") {
        m_catalog.markSent(text);
        return;
    }
    if (response.isEmpty() || response.startsWith("error:"))
        return;

    // Any other answer is a comma-separated list of file names. The whole answer is stored with
    // setFiles only if every name is valid and downloaded, so a partial set is never recorded.
    const QList<QByteArray> names = response.split(',');
    tray(2);
    bool all = true;
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray &name = names.at(i);
        // Only a plain 32-character name may become a file name and a download address.
        if (!isVoiceFileName(name)) {
            all = false;
            break;
        }
        status(QStringLiteral("*<-") + text);
        const QString caption = QStringLiteral("*<-") + text + QStringLiteral(" {") +
                                localText(QStringLiteral("[Common Speaker Menu]menuSpeaker_VoiceFile0") +
                                          QString::number(i + 1) + QStringLiteral("_Caption")) +
                                QLatin1Char('}');
        if (!downloadFile(s.serverUrl + downloadPath(name),
                          m_catalog.voiceDir() + QLatin1Char('/') + QLatin1String(name), abortIfBusy,
                          kVoiceFileMaxBytes, caption)) {
            all = false;
            break;
        }
    }
    tray(3);
    if (all) {
        m_catalog.setFiles(text, response);
        status(QStringLiteral("*<-") + text + QStringLiteral(" (") + seconds(clock.elapsed() - answered) +
               QLatin1Char(')'));
    }
}

bool VoiceService::downloadFile(const QString &url, const QString &path, bool abortIfBusy, qint64 maxBytes,
                                const QString &caption)
{
    // Clears an earlier abort so each download starts fresh; after this, m_abort is set by the
    // loop below or by abort().
    m_abort = false;
    QString error;
    std::unique_ptr<IVoiceDownload> download = m_server.open(url, &error);
    if (!download)
        return false; // an address that cannot be opened is a failed download
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the target and renamed when complete, so an aborted or failed
    // download never leaves a partial voice file behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (m_host.showError)
            m_host.showError(file.errorString());
        return false;
    }
    // Reads block by block until read returns 0; a negative read or a short write fails the
    // download.
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 total = 0;
    bool failed = false;
    while (!m_abort) {
        const qint64 n = download->read(block.data(), kBlockSize);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n > 0 && file.write(block.constData(), n) != n) {
            if (m_host.showError)
                m_host.showError(file.errorString());
            failed = true;
            break;
        }
        total += n;
        status(caption + QStringLiteral(" [") + QString::number(total) + QLatin1Char(']'));
        // With abortIfBusy, the download gives way when the host's windowsBusy returns true. It is
        // also abandoned once it passes maxBytes, which is 1000000 bytes as requestVoice passes
        // it.
        if (abortIfBusy && m_host.windowsBusy && m_host.windowsBusy())
            m_abort = true;
        if (maxBytes > 0 && total > maxBytes)
            m_abort = true;
        if (m_host.processEvents)
            m_host.processEvents();
        // A read of 0 still passes through the status and event steps once before the loop ends.
        if (n == 0)
            break;
    }
    if (failed || m_abort) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (m_host.showError)
            m_host.showError(file.errorString());
        return false;
    }
    return true;
}

bool VoiceService::requestVoicesForExpression(const GlossaryEntry &record, bool download)
{
    m_abort = false;
    bool result = download;
    if (!supported(m_settings()))
        return result;
    for (const QString &text : voiceTexts(record.expression, record.sentences)) {
        VoiceCatalogEntry entry;
        QByteArray response;
        const bool asked = result;
        ensureVoice(text, result, entry, response);
        // asked holds the flag this text was handled with; when no request was made, response
        // stays empty.
        if (asked && response == "error:3")
            result = false; // the server refuses more: the rest is only catalogued
        if (m_abort)
            break;
    }
    return result;
}

bool VoiceService::voiceTimerDue(qint64 tick) const
{
    // Due only on positive multiples of 6000: 12000 is due, while 6001 and 0 are not.
    if (tick <= 0 || tick % 6000 != 0)
        return false;
    const VoiceSettings s = m_settings();
    return s.autoDownload && isOnlineVoiceLanguage(s.targetLanguage);
}

void VoiceService::voiceTimerTick()
{
    if (m_host.windowsBusy && m_host.windowsBusy())
        return;
    bool polled = false;
    QByteArray answer;
    if (m_catalog.countWaiting() > 0) {
        requestVoice(m_catalog.oldestWaiting(), true, answer);
        polled = true;
    }
    // The first unsent text is sent only when nothing was polled or the poll answered "OK", so a
    // failed poll holds back new requests for this tick.
    if (m_catalog.countNotSent() > 0 && (!polled || answer == "OK")) {
        QByteArray unused;
        requestVoice(m_catalog.firstNotSent(), true, unused);
    }
}

} // namespace verbo
