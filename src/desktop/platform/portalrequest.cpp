/*
 * Wraps one portal call whose result arrives later as a Response signal on a request object.
 * call() creates a PortalRequest parented to context, subscribes to the path the portal will use,
 * and then sends the method call. The call's reply either confirms that path, names another path
 * to watch, or reports an error. finish() runs done at most once, whether Response or the failed
 * call triggers it, then unsubscribes and schedules the object's deletion; if context is destroyed
 * first, the request goes with it and done never runs.
 */
#include "desktop/platform/portalrequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace verbo {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Tokens are numbered once per process, so two requests in flight never share a request path on
// the same connection.
quint32 nextSerial()
{
    static quint32 serial = 0;
    return ++serial;
}

} // namespace

PortalRequest::PortalRequest(const QDBusConnection &bus, QObject *context, Done done)
    : QObject(context), m_bus(bus), m_done(std::move(done))
{
}

void PortalRequest::call(const QDBusConnection &bus, const QString &interface, const QString &method,
                         const QVariantList &arguments, QVariantMap options, QObject *context, Done done)
{
    auto *request = new PortalRequest(bus, context, std::move(done));
    const QString token = QStringLiteral("verbosaurian_request%1").arg(nextSerial());
    // Sending the token in the options map is what makes the portal name the request object after
    // it.
    options.insert(QStringLiteral("handle_token"), token);
    // the portal's documented request path: the caller's unique name without its colon and
    // with dots as underscores, then the token; watched before the call, so no answer is lost
    QString sender = bus.baseService();
    // For example, a unique name of :1.42 gives 1_42, so the watched path ends in /request/1_42/
    // followed by the token.
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    request->watch(QString::fromLatin1(kPath) + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath), interface, method);
    // The options map always goes last, after the caller's own arguments.
    QVariantList all = arguments;
    all.append(options);
    message.setArguments(all);
    // The watcher is a child of the request, so it is deleted along with the request.
    auto *watcher = new QDBusPendingCallWatcher(request->m_bus.asyncCall(message), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qWarning("the desktop portal refused a request: %s", qPrintable(reply.error().message()));
            // A failed call becomes response 2 with no results, so callers handle a refusal like
            // any other failure.
            request->finish(2, {});
            return;
        }
        // an older portal may answer on a request object of its own naming
        if (reply.value().path() != request->m_path)
            request->watch(reply.value().path());
    });
}

// Only one path is watched at a time; the old subscription is dropped before the new one is made.
void PortalRequest::watch(const QString &path)
{
    if (!m_path.isEmpty())
        m_bus.disconnect(QString::fromLatin1(kService), m_path, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    m_path = path;
    m_bus.connect(QString::fromLatin1(kService), m_path, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::onResponse(uint response, const QVariantMap &results) { finish(response, results); }

void PortalRequest::finish(uint response, const QVariantMap &results)
{
    // A second Response, or one that races the failed call, is ignored.
    if (m_finished)
        return;
    m_finished = true;
    m_bus.disconnect(QString::fromLatin1(kService), m_path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    if (m_done)
        m_done(response, results);
    // Deletion is deferred, because finish() runs inside a slot or watcher callback of this
    // object.
    deleteLater();
}

} // namespace verbo
