/*
 * Turns each HttpRequest into an HttpAnswer. handle routes on exact path and method to voice
 * requests, support messages, update and news files, voice files and downloads. Unknown paths get
 * 404 and a wrong method gets 405. Voice requests and support messages are checked field by field
 * and then looked up in, or written to, the ServerStore. Queuing a phrase calls the phraseQueued
 * callback. Every answer carries a note for the log alongside the body sent to the client.
 */
#include "server/requesthandler.h"

#include "server/multipart.h"
#include "server/voicegenerator.h"
#include "server/voicenames.h"
#include "speech/voicefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace verbo::server {

namespace {

// The note reaches only the log line, never the client.
HttpAnswer answer(int status, const QByteArray &body, const QString &note = QString())
{
    HttpAnswer a;
    a.status = status;
    a.body = body;
    a.note = note;
    return a;
}

// Voice protocol errors are sent in the body with status 200, as "error:" followed by the code's
// number, while the reason goes only to the note.
HttpAnswer voiceError(VoiceError code, const QString &why)
{
    return answer(200, "error:" + QByteArray::number(int(code)), QStringLiteral("error:%1 %2").arg(int(code)).arg(why));
}

// Strict UTF-8: nullopt for anything that is not.
std::optional<QString> utf8(const QByteArray &bytes)
{
    // The whole value is decoded in one stateless call, so a sequence cut off at the end is an
    // error rather than being held back.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Control characters other than the ones allowed (e.g. line breaks in a message).
bool hasControl(const QString &text, const QString &allowed = QString())
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // This covers C0 controls below 0x20, DEL and the C1 range 0x80 to 0x9F.
        if ((u < 0x20 || (u >= 0x7F && u <= 0x9F)) && !allowed.contains(c))
            return true;
    }
    return false;
}

bool isDecimal(const QByteArray &value, int maxDigits)
{
    // Only digits are allowed, between one and maxDigits of them, with no sign and no spaces.
    if (value.isEmpty() || value.size() > maxDigits)
        return false;
    for (char c : value)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The two language codes of `lng`: four printable characters ("**" stands for a code
// that is not two characters long).
bool isLanguagePair(const QByteArray &value)
{
    if (value.size() != 4)
        return false;
    for (char c : value)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return true;
}

} // namespace

bool isDownloadName(const QByteArray &name)
{
    // Only letters, digits, '.', '_' and '-' pass, so a name cannot contain '/' and always names
    // an entry directly inside download/. A leading '.' or '-' and any ".." are refused too.
    if (name.isEmpty() || name.size() > 100 || name[0] == '.' || name[0] == '-')
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return !name.contains("..");
}

RequestHandler::RequestHandler(ServerStore &store, const Speakers &speakers, Options options,
                               std::function<void()> phraseQueued)
    : m_store(store), m_speakers(speakers), m_options(std::move(options)), m_phraseQueued(std::move(phraseQueued))
{
}

HttpAnswer RequestHandler::handle(const HttpRequest &request)
{
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // Paths are compared exactly and the query is not looked at here. HEAD does not count as GET,
    // so it gets 405.
    if (request.path == "/bin/voicegen.php")
        return post ? voiceRequest(request) : answer(405, "method not allowed");
    if (request.path == "/bin/passport.php")
        return post ? supportMessage(request) : answer(405, "method not allowed");
    if (request.path == "/update/usercenter.php")
        return get ? updateRequest(request) : answer(405, "method not allowed");
    if (request.path.startsWith("/vcs/"))
        return get ? voiceFile(request) : answer(405, "method not allowed");
    if (request.path.startsWith("/download/"))
        return get ? download(request) : answer(405, "method not allowed");
    return answer(404, "not found");
}

HttpAnswer RequestHandler::voiceRequest(const HttpRequest &request)
{
    // Only the exact query postphrase is a voice request; the same path with any other query gets
    // 404.
    if (request.query != "postphrase")
        return answer(404, "not found");
    if (request.body.size() > kMaxRequestBody)
        return voiceError(ErrorMalformed, QStringLiteral("body too large"));
    // At most 8 parts are accepted. Five are required below, and any extra fields are ignored.
    const FormData form = parseFormData(request.contentType, request.body, 8);
    if (!form.ok())
        return voiceError(ErrorMalformed, form.error);
    for (const char *name : {"u", "langcode", "phrase", "ver", "lng"})
        if (!form.has(name))
            return voiceError(ErrorMalformed, QStringLiteral("no field ") + QLatin1String(name));
    // These three fields are checked and then only logged; none of them affects the voice
    // produced.
    if (!isDecimal(form.value("u"), 20) || !isDecimal(form.value("ver"), 10) || !isLanguagePair(form.value("lng")))
        return voiceError(ErrorMalformed, QStringLiteral("bad u, ver or lng"));
    const QByteArray langcode = form.value("langcode").trimmed();
    const std::optional<QString> phrase = utf8(form.value("phrase"));
    if (!phrase)
        return voiceError(ErrorMalformed, QStringLiteral("phrase is not UTF-8"));
    const QString language = QString::fromLatin1(langcode);
    // A code longer than 8 bytes is refused before Speakers is asked about it.
    if (langcode.size() > 8 || !m_speakers.knowsCode(language))
        return voiceError(ErrorLanguage, QStringLiteral("unknown language"));
    const QStringList voices = m_speakers.voices(language);
    if (voices.isEmpty())
        return voiceError(ErrorLanguage, QStringLiteral("no voice for ") + language);
    // The phrase is trimmed before every check and before lookup, so " hello " and "hello" are the
    // same phrase.
    const QString text = phrase->trimmed();
    if (text.isEmpty())
        return voiceError(ErrorPhrase, QStringLiteral("empty phrase"));
    if (text.size() > kMaxPhraseLength)
        return voiceError(ErrorPhrase, QStringLiteral("phrase of %1 characters").arg(text.size()));
    if (hasControl(text))
        return voiceError(ErrorPhrase, QStringLiteral("control characters in the phrase"));

    const QString tag = QStringLiteral("voice %1 u=%2 ver=%3 lng=%4")
                            .arg(language, QLatin1String(form.value("u")), QLatin1String(form.value("ver")),
                                 QLatin1String(form.value("lng")));
    // A phrase is identified by its language and trimmed text, so the same text in another
    // language is a separate phrase.
    std::optional<Phrase> known = m_store.findPhrase(language, text);
    if (known) {
        switch (known->state) {
        case PhraseState::Ready:
            // A ready phrase is answered with its voice file names joined by commas, once
            // voiceFilesComplete has checked them under voiceRoot.
            if (voiceFilesComplete(*known, m_options.voiceRoot))
                return answer(200, known->names.join(','), tag + QStringLiteral(" #%1 ready").arg(known->id));
            // Files removed by hand: made again under the same names.
            m_store.setState(known->id, PhraseState::Queued);
            break;
        case PhraseState::Queued:
        case PhraseState::Generating:
            // A phrase already waiting is left unchanged, and the client gets OK just as for a new
            // phrase.
            return answer(200, "OK", tag + QStringLiteral(" #%1 waiting").arg(known->id));
        case PhraseState::Failed:
            // A recent failure is reported instead of retried. With retryFailedAfterMs at 60000, a
            // phrase that failed 10 s ago gets ErrorFailed, while one that failed 2 min ago is
            // queued again.
            if (known->updated.msecsTo(QDateTime::currentDateTimeUtc()) < m_options.retryFailedAfterMs)
                return voiceError(ErrorFailed, tag + QStringLiteral(" #%1 failed").arg(known->id));
            m_store.setState(known->id, PhraseState::Queued);
            break;
        }
        if (m_phraseQueued)
            m_phraseQueued();
        return answer(200, "OK", tag + QStringLiteral(" #%1 queued again").arg(known->id));
    }
    // Only new phrases face the queue limit, and only phrases in the Queued state count toward it,
    // not ones being generated.
    if (m_store.countInState(PhraseState::Queued) >= m_options.maxQueued)
        return voiceError(ErrorBusy, tag + QStringLiteral(" queue full"));
    Phrase fresh;
    fresh.language = language;
    fresh.text = text;
    fresh.voices = voices;
    // One fresh file name per voice is fixed before the phrase is stored, and a later regeneration
    // reuses those same names.
    for (qsizetype i = 0; i < voices.size(); ++i)
        fresh.names.append(newVoiceFileName());
    if (!m_store.addPhrase(fresh))
        return voiceError(ErrorBusy, tag + QStringLiteral(" database write failed"));
    if (m_phraseQueued)
        m_phraseQueued();
    return answer(200, "OK", tag + QStringLiteral(" #%1 queued").arg(fresh.id));
}

HttpAnswer RequestHandler::voiceFile(const HttpRequest &request)
{
    const QByteArray name = voiceNameFromPath(request.path);
    if (name.isEmpty())
        return answer(404, "not found", QStringLiteral("bad voice file name"));
    QFile file(voiceFilePath(m_options.voiceRoot, name));
    if (!file.open(QIODevice::ReadOnly))
        return answer(404, "not found", QStringLiteral("no such voice file"));
    HttpAnswer a = answer(200, file.read(kVoiceFileMaxBytes + 1), QStringLiteral("voice file"));
    a.contentType = "application/octet-stream";
    return a;
}

HttpAnswer RequestHandler::download(const HttpRequest &request)
{
    // sizeof counts the terminating null, so subtracting 1 gives the prefix length 10:
    // "/download/setup.exe" gives "setup.exe".
    const QByteArray name = request.path.mid(int(sizeof("/download/")) - 1);
    if (!isDownloadName(name))
        return answer(404, "not found", QStringLiteral("bad download name"));
    const QString path = m_options.dataDir + QStringLiteral("/download/") + QString::fromLatin1(name);
    if (!QFileInfo(path).isFile())
        return answer(404, "not found", QStringLiteral("no such download"));
    HttpAnswer a = answer(200, QByteArray(), QStringLiteral("download"));
    a.contentType = "application/octet-stream";
    // Only the path is set and the body stays empty, because HttpFront streams the file itself.
    a.file = path;
    return a;
}

HttpAnswer RequestHandler::updateRequest(const HttpRequest &request)
{
    QByteArray what;
    QStringList values;
    // The first item names the request and is kept whole even if it contains '='. For
    // getupdate&uid=5&ver=3, that item is getupdate.
    const QList<QByteArray> items = request.query.split('&');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QByteArray item = items[i];
        const qsizetype eq = item.indexOf('=');
        if (i == 0) {
            what = item;
            continue;
        }
        if (eq < 0)
            return answer(400, "bad request", QStringLiteral("query item without a value"));
        const QByteArray key = item.left(eq);
        // Values are percent-decoded before they are checked, so lng=en%20de decodes to "en de"
        // and fails because of the space.
        const QByteArray value = QByteArray::fromPercentEncoding(item.mid(eq + 1));
        // Only the keys uid, u, ver and lng are accepted, and a repeated key is checked each time.
        // Any other key fails the request with 400.
        const bool ok = (key == "uid" && isDecimal(value, 20)) || (key == "u" && isDecimal(value, 20)) ||
                        (key == "ver" && isDecimal(value, 10)) || (key == "lng" && isLanguagePair(value));
        if (!ok)
            return answer(400, "bad request", QStringLiteral("bad query value"));
        // Only checked values are added, so the note holds nothing but digits and printable
        // characters.
        values.append(QString::fromLatin1(key + '=' + value));
    }
    const QString note = QString::fromLatin1(what) + QLatin1Char(' ') + values.join(QLatin1Char(' '));
    HttpAnswer a;
    if (what == "getupdate")
        a = servedFile(QStringLiteral("update.xml"), "text/xml; charset=utf-8");
    else if (what == "getnews")
        a = servedFile(QStringLiteral("news.htm"), "text/html; charset=utf-8");
    else
        return answer(404, "not found", QStringLiteral("unknown update request"));
    // servedFile's own note, such as a missing file, is appended in parentheses after the request
    // description.
    a.note = note + (a.note.isEmpty() ? QString() : QStringLiteral(" (") + a.note + QLatin1Char(')'));
    return a;
}

HttpAnswer RequestHandler::servedFile(const QString &name, const QByteArray &contentType) const
{
    QFile file(m_options.dataDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return answer(404, "not found", name + QStringLiteral(" is missing"));
    if (file.size() > kMaxServedFile)
        return answer(500, "server error", name + QStringLiteral(" is larger than 1 MiB"));
    HttpAnswer a = answer(200, file.read(kMaxServedFile));
    a.contentType = contentType;
    return a;
}

HttpAnswer RequestHandler::supportMessage(const HttpRequest &request)
{
    // The support form is posted without a query, and any query makes the path unknown.
    if (!request.query.isEmpty())
        return answer(404, "not found");
    if (request.body.size() > kMaxRequestBody)
        return answer(413, "error", QStringLiteral("support form too large"));
    const FormData form = parseFormData(request.contentType, request.body, 8);
    if (!form.ok())
        return answer(400, "error", QStringLiteral("support form: ") + form.error);
    // A missing cmd reads as empty and fails this check the same way a wrong one does.
    if (form.value("cmd") != "supportmail")
        return answer(400, "error", QStringLiteral("support form: unknown cmd"));
    for (const char *name : {"support_email", "support_subject", "support_msg"})
        if (!form.has(name))
            return answer(400, "error", QStringLiteral("support form: no field ") + QLatin1String(name));
    const auto email = utf8(form.value("support_email"));
    const auto subject = utf8(form.value("support_subject"));
    const auto message = utf8(form.value("support_msg"));
    if (!email || !subject || !message)
        return answer(400, "error", QStringLiteral("support form: not UTF-8"));
    SupportMessage m;
    m.email = email->trimmed();
    m.subject = subject->trimmed();
    // The message keeps its surrounding whitespace; only the email and subject are trimmed.
    m.message = *message;
    // Lengths are measured after trimming, in UTF-16 code units.
    if (m.email.size() > kMaxEmailLength || m.subject.size() > kMaxSubjectLength ||
        m.message.size() > kMaxMessageLength)
        return answer(400, "error", QStringLiteral("support form: a field is too long"));
    // Tabs and line breaks are allowed only in the message body.
    if (hasControl(m.email) || hasControl(m.subject) || hasControl(m.message, QStringLiteral("\r\n\t")))
        return answer(400, "error", QStringLiteral("support form: control characters"));
    // A message made only of whitespace passes the control-character check but is refused here as
    // empty.
    if (m.message.trimmed().isEmpty())
        return answer(400, "error", QStringLiteral("support form: empty message"));
    m.remote = request.remote;
    if (!m_store.addMessage(m))
        return answer(500, "error", QStringLiteral("support message not stored"));
    // Success is answered with the body "sent", and every support-form error uses the body "error"
    // with a 4xx or 5xx status.
    return answer(200, "sent", QStringLiteral("support message #%1").arg(m.id));
}

} // namespace verbo::server
