/*
 * Talks to the voice server over HTTP with Qt Network while blocking the caller: each call runs a
 * local event loop until the reply has data or finishes. postForm() sends multipart form fields
 * and returns at most kMaxAnswerBytes of a successful answer, or an empty array on any failure.
 * open() starts a GET and wraps the reply in an HttpDownload, whose read() waits for data chunk by
 * chunk. m_current remembers the latest reply so abort() can cancel it.
 */
#include "speech/platform/voicehttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace verbo {

namespace {

// The longest answer of a voice request that is read (a list of names is far shorter).
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

bool httpFailed(QNetworkReply *reply)
{
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return code.isValid() && (code.toInt() < 200 || code.toInt() >= 300);
}

class HttpDownload : public IVoiceDownload {
public:
    explicit HttpDownload(QNetworkReply *reply) : m_reply(reply) {}
    // An unfinished reply is aborted and deleted later, not at once, since it may still be
    // delivering a signal.
    ~HttpDownload() override
    {
        if (m_reply) {
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    // Waits in a nested event loop until bytes arrive or the reply finishes. The reply may be
    // deleted during the loop, so the QPointer is checked after each wait. A network error or a
    // non-2xx status returns -1 and keeps a readable error text.
    qint64 read(char *buffer, qint64 max) override
    {
        if (!m_reply)
            return -1;
        while (m_reply->bytesAvailable() == 0 && m_reply->isRunning()) {
            QEventLoop loop;
            QObject::connect(m_reply, &QIODevice::readyRead, &loop, &QEventLoop::quit);
            QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            if (!m_reply)
                return -1;
        }
        if (m_reply->error() != QNetworkReply::NoError || httpFailed(m_reply)) {
            m_error = m_reply->error() != QNetworkReply::NoError
                          ? m_reply->errorString()
                          : QStringLiteral("HTTP status ") +
                                m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString();
            return -1;
        }
        return m_reply->read(buffer, max);
    }
    QString errorText() const override { return m_error; }

private:
    QPointer<QNetworkReply> m_reply;
    QString m_error;
};

} // namespace

// Without a manager, one is created here and deleted in the destructor; a manager passed in is
// never deleted here.
VoiceHttp::VoiceHttp(QNetworkAccessManager *manager)
    : m_manager(manager ? manager : new QNetworkAccessManager), m_ownManager(manager == nullptr)
{
}

// Aborts the current reply before a manager owned here is deleted.
VoiceHttp::~VoiceHttp()
{
    abort();
    if (m_ownManager)
        delete m_manager;
}

void VoiceHttp::abort()
{
    if (m_current)
        m_current->abort();
}

// Each field becomes a form-data part, named by its first element, with its second element as the
// body. The multipart body is parented to the reply so it lives as long as the reply. A stalled
// transfer, a network error, a non-2xx status or an answer cut off for size all give an empty
// result.
QByteArray VoiceHttp::postForm(const QString &url, const Form &fields, int timeoutMs)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray(QByteArray("form-data; name=\"") + field.first + '"'));
        part.setBody(field.second);
        multi->append(part);
    }
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Firefox/3.0.4"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_manager->post(request, multi);
    multi->setParent(reply);
    m_current = reply;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An answer longer than any real one is broken off.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            reply->abort();
    });
    // finished is connected before the wait, so a finish during exec() is not missed. A reply that
    // is no longer running is not waited for.
    if (reply->isRunning())
        loop.exec();
    QByteArray body;
    if (reply->error() == QNetworkReply::NoError && !httpFailed(reply))
        body = reply->read(kMaxAnswerBytes);
    reply->deleteLater();
    return body;
}

// Only valid http and https addresses are accepted. Anything else returns null, with a message
// when error is non-null. The reply is not awaited here; the first read() waits. The user agent is
// the program's file name.
std::unique_ptr<IVoiceDownload> VoiceHttp::open(const QString &url, QString *error)
{
    const QUrl address(url);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        if (error)
            *error = QStringLiteral("not a web address: ") + url;
        return nullptr;
    }
    QNetworkRequest request{address};
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    request.setTransferTimeout(m_downloadTimeoutMs);
    QNetworkReply *reply = m_manager->get(request);
    m_current = reply;
    return std::make_unique<HttpDownload>(reply);
}

} // namespace verbo
