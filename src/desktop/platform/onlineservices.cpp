/*
 * Talks to the configured server for update checks, news, support messages and update packages.
 * get and collect form the asynchronous path: each request gets a fixed user agent, a timeout and
 * a redirect policy, its body is capped in size, and done runs only while its context object
 * lives. fetchUpdate shares one running check among all callers. It fetches the update document,
 * fetches news when due, and writes the stamped document atomically. sendSupportMessage posts a
 * form. downloadUpdatePackage instead runs to completion in its caller, waiting on the job context
 * while it streams the package into a temporary file.
 */
#include "desktop/platform/onlineservices.h"

#include "core/datafile.h"
#include "core/datetime.h"
#include "core/popupjob.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <limits>

namespace verbo {

namespace {

constexpr qint64 kMaxSupportAnswer = 64 * 1024;

QNetworkRequest serviceRequest(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Firefox/3.0.4"));
    request.setRawHeader("Accept", "text/html, */*");
    // The transfer timeout aborts a stalled reply; redirects are followed except those from https
    // to http.
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

bool httpOk(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without an HTTP status counts as success when there is no network error; a reply
    // with a status passes only with a 2xx code.
    return !code.isValid() || (code.toInt() >= 200 && code.toInt() < 300);
}

bool webAddress(const QUrl &url)
{
    // Only http and https addresses with a host are accepted, so file: or hostless addresses never
    // reach the network manager.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Collects the body of a reply up to a cap; a longer one is broken off and fails.
void collect(QNetworkReply *reply, qint64 maxBytes, QObject *context,
             std::function<void(bool ok, const QByteArray &body)> done)
{
    auto body = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    // Each read takes at most enough to bring the body one byte past the cap, so an overflow shows
    // as size > maxBytes. With maxBytes 65536 and 65000 held, at most 537 bytes are read, and
    // reaching 65537 aborts the reply.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, body, tooLong, maxBytes] {
        if (*tooLong)
            return;
        *body += reply->read(maxBytes + 1 - body->size());
        if (body->size() > maxBytes) {
            *tooLong = true;
            body->clear();
            reply->abort();
        }
    });
    QPointer<QObject> guard(context);
    // On finish any unread rest is taken; ok then needs no overflow and an HTTP success. The reply
    // is deleted later in every case, but done is skipped when the context is gone.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, tooLong, maxBytes, guard, done] {
        if (!*tooLong && reply->bytesAvailable() > 0)
            *body += reply->read(maxBytes + 1 - body->size());
        const bool ok = !*tooLong && body->size() <= maxBytes && httpOk(reply);
        reply->deleteLater();
        if (guard)
            done(ok, ok ? *body : QByteArray());
    });
}

} // namespace

OnlineServices::OnlineServices(OnlineSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{
}

OnlineServices::~OnlineServices() = default;

void OnlineServices::get(QNetworkAccessManager *network, const QString &url, qint64 maxBytes, int timeoutMs,
                         QObject *context, std::function<void(bool ok, const QByteArray &body)> done)
{
    const QUrl address(url);
    if (!network || !webAddress(address)) {
        QPointer<QObject> guard(context);
        // Even a missing network manager or an unusable address answers through a queued call, so
        // done never runs before get returns.
        QMetaObject::invokeMethod(
            context,
            [guard, done] {
                if (guard)
                    done(false, QByteArray());
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = network->get(serviceRequest(address, timeoutMs));
    collect(reply, maxBytes, context, std::move(done));
}

QString OnlineServices::requestUrl(const QString &command) const
{
    return m_settings.serverUrl() + serviceRequestPath(command, m_settings.query());
}

void OnlineServices::fetchUpdate(Done done)
{
    // Callers arriving while a check runs are only queued; the single request answers all of them
    // with the same result.
    m_updateWaiters.push_back(std::move(done));
    if (m_updateWaiters.size() > 1)
        return; // the running check answers this one too
    get(m_settings.network(), requestUrl(QStringLiteral("getupdate")), kMaxUpdateDocumentBytes,
        m_settings.requestTimeoutMs, this, [this](bool ok, const QByteArray &body) {
            if (!ok) {
                finishUpdate(false);
                return;
            }
            const FetchedUpdate fetched = inspectUpdateDocument(body);
            if (!fetched.ok) {
                finishUpdate(false);
                return;
            }
            // The download time is taken when the document arrives, before any news fetch.
            const QString downloaded = timeStampText(m_settings.now());
            auto store = [this, body, downloaded] {
                const QByteArray stamped = stampUpdateDocument(body, downloaded, m_settings.newsDownloaded());
                finishUpdate(!stamped.isEmpty() && writeFileAtomically(m_settings.updatePath, stamped));
            };
            // News is fetched only when newsDue says so; in both cases the document is stored
            // last.
            if (!newsDue(m_settings.newsDownloaded(), fetched.newsTimestamp, QFileInfo::exists(m_settings.newsPath))) {
                store();
                return;
            }
            // A successful news fetch records the news time before store runs, so the stamp
            // carries the new time. A failed one keeps the old time, and the document is still
            // stored.
            fetchNews([this, store](bool newsOk) {
                if (newsOk)
                    m_settings.setNewsDownloaded(timeStampText(m_settings.now()));
                store();
            });
        });
}

void OnlineServices::finishUpdate(bool ok)
{
    // The waiters are swapped out before they are called, so a callback that calls fetchUpdate
    // starts a new check instead of joining this one.
    std::vector<Done> waiters;
    waiters.swap(m_updateWaiters);
    for (Done &d : waiters)
        if (d)
            d(ok);
}

void OnlineServices::fetchNews(Done done)
{
    get(m_settings.network(), requestUrl(QStringLiteral("getnews")), kMaxNewsBytes, m_settings.requestTimeoutMs, this,
        [this, done](bool ok, const QByteArray &body) {
            // done gets false when the fetch fails or the news file cannot be written.
            done(ok && writeFileAtomically(m_settings.newsPath, newsFileBytes(body)));
        });
}

void OnlineServices::sendSupportMessage(const QString &email, const QString &subject, const QString &message, Done done)
{
    const QUrl address(m_settings.serverUrl() + QStringLiteral("/bin/passport.php"));
    QNetworkAccessManager *network = m_settings.network();
    if (!network || !webAddress(address)) {
        // As in get, an unusable address answers through a queued call, and only while this object
        // lives.
        QPointer<OnlineServices> guard(this);
        QMetaObject::invokeMethod(
            this,
            [guard, done] {
                if (guard)
                    done(false);
            },
            Qt::QueuedConnection);
        return;
    }
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const std::pair<QByteArray, QByteArray> fields[] = {{"cmd", "supportmail"},
                                                        {"support_email", email.toUtf8()},
                                                        {"support_subject", subject.toUtf8()},
                                                        {"support_msg", message.toUtf8()}};
    for (const auto &field : fields) {
        QHttpPart part;
        // Each field becomes one form-data part named by its key, with its text as UTF-8.
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray(QByteArray("form-data; name=\"") + field.first + '"'));
        part.setBody(field.second);
        multi->append(part);
    }
    QNetworkReply *reply = network->post(serviceRequest(address, m_settings.supportTimeoutMs), multi);
    // The multipart is parented to the reply, so it lives until the upload ends and is freed along
    // with the reply.
    multi->setParent(reply);
    collect(reply, kMaxSupportAnswer, this,
            [done](bool ok, const QByteArray &body) { done(ok && body == QByteArrayLiteral("sent")); });
}

UpdateDownloadResult downloadUpdatePackage(QNetworkAccessManager *network, const QString &url,
                                           const QString &targetPath, qint64 expectedSize, const QByteArray &sha256Hex,
                                           PopupJobContext &ctx, int timeoutMs)
{
    UpdateDownloadResult result;
    const QUrl address(url);
    if (!network || !webAddress(address)) {
        result.error = QStringLiteral("not a web address: ") + url;
        return result;
    }
    if (expectedSize <= 0) {
        result.error = QStringLiteral("the size of the update is not known");
        return result;
    }
    if (sha256Hex.size() != 64) {
        result.error = QStringLiteral("the update has no checksum");
        return result;
    }
    // The package goes to a temporary file; with the direct-write fallback off, nothing reaches
    // targetPath unless commit succeeds, so a stopped or failed download leaves the old file.
    QSaveFile file(targetPath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    ctx.clearStopRequest();
    // Progress is counted in bytes, clamped to int's range.
    ctx.setProgressMaximum(int(qMin<qint64>(expectedSize, std::numeric_limits<int>::max())));
    ctx.setProgress(0);

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = network->get(request);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    bool tooLong = false;
    bool writeFailed = false;
    // drain reads 10240-byte blocks into the hash and the file. Once the running total passes
    // expectedSize it aborts the reply before the extra block is hashed or written.
    auto drain = [&] {
        while (reply && reply->bytesAvailable() > 0 && !tooLong && !writeFailed) {
            const QByteArray block = reply->read(10240);
            if (block.isEmpty())
                break;
            total += block.size();
            if (total > expectedSize) {
                tooLong = true;
                reply->abort();
                break;
            }
            hash.addData(block);
            if (file.write(block) != block.size())
                writeFailed = true;
        }
    };
    // The loop polls every 20 milliseconds through ctx.wait until the reply ends, a stop is
    // requested, or drain fails; reply is a QPointer, so a deleted reply also ends it.
    while (reply && !reply->isFinished() && !ctx.stopRequested() && !tooLong && !writeFailed) {
        drain();
        ctx.setProgress(int(qMin<qint64>(total, std::numeric_limits<int>::max())));
        ctx.wait(20);
    }
    // Data that arrived together with the finish is drained once more.
    if (reply && reply->isFinished())
        drain();
    // A stop request that comes after a complete, successful reply is ignored, so the finished
    // download is still checked and kept.
    const bool stopped = ctx.stopRequested() && !(reply && reply->isFinished() && httpOk(reply));
    const bool networkOk = reply && reply->isFinished() && httpOk(reply);
    if (reply) {
        // Abort ends a transfer that is still running when the loop left early.
        reply->abort();
        reply->deleteLater();
    }
    ctx.setProgress(int(qMin<qint64>(total, std::numeric_limits<int>::max())));
    if (stopped) {
        file.cancelWriting();
        result.outcome = UpdateDownloadResult::Outcome::Stopped;
        return result;
    }
    if (writeFailed) {
        file.cancelWriting();
        result.error = file.errorString();
        return result;
    }
    // The checks run in this order: stop, write error, size, network, checksum, commit. A short
    // body from a successful reply fails here because total is below expectedSize.
    if (tooLong || (networkOk && total != expectedSize)) {
        file.cancelWriting();
        result.error =
            QStringLiteral("the download's size differs from the announced size (%1 bytes)").arg(expectedSize);
        return result;
    }
    if (!networkOk) {
        file.cancelWriting();
        result.error = QStringLiteral("the download failed");
        return result;
    }
    // toHex gives lowercase digits, so the announced checksum is lowered before the two are
    // compared.
    if (hash.result().toHex() != sha256Hex.toLower()) {
        file.cancelWriting();
        result.error = QStringLiteral("the download's checksum differs from the announced one");
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.outcome = UpdateDownloadResult::Outcome::Passed;
    return result;
}

} // namespace verbo
