/*
 * Connects Qt's HTTP server to a plain handler function. start listens through GuardedTcpServer,
 * which puts a connection cap, an idle timer and a per-request byte counter on each accepted
 * socket before passing it to QAbstractHttpServer. The HTTP server then parses requests and calls
 * handleRequest. handleRequest copies what the handler needs into an HttpRequest and writes the
 * returned HttpAnswer, either from memory or streamed from a file. It then appends one log line.
 */
#include "server/platform/httpfront.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace verbo::server {

namespace {

// Accepts connections for the HTTP server and guards each: too many at once are
// refused, one that sends more than a request's worth before an answer or falls silent
// is closed.
class GuardedTcpServer : public QTcpServer {
public:
    explicit GuardedTcpServer(QObject *parent) : QTcpServer(parent) {}

protected:
    // Accepted sockets are parented to this server, so any still open are deleted along with it.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Over the cap, the socket is closed at once and never counted, so no destroyed handler
        // decrements m_open for it.
        if (m_open >= HttpFront::kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_open;
        // m_open drops when the socket object is destroyed, normally through the deleteLater on
        // disconnect below, not at the moment the peer hangs up.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // The timer is parented to the socket so it goes away with it. A connection that neither
        // sends nor is answered within kIdleTimeoutMs is aborted.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(HttpFront::kIdleTimeoutMs);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start();
        // This heap counter is shared by the readyRead and bytesWritten handlers and is freed when
        // the socket is destroyed.
        auto *received = new qint64(0);
        connect(socket, &QObject::destroyed, [received] { delete received; });
        // Runs before the HTTP server reads: what is available now arrived since it last read.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, received] {
            idle->start();
            *received += socket->bytesAvailable();
            if (*received > HttpFront::kMaxRequestBytes)
                socket->abort();
        });
        // An answer ends a request: the next one starts counting afresh.
        connect(socket, &QTcpSocket::bytesWritten, socket, [idle, received](qint64) {
            *received = 0;
            idle->start();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is queued for the HTTP server, which connects its own handlers after the ones
        // above.
        addPendingConnection(socket);
    }

private:
    int m_open = 0;
};

// Headers are matched by name without regard to case. The first match wins, and an absent header
// gives an empty value.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &h : request.headers())
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

// Methods not listed here become OTHER, which the handler's GET and POST checks never match.
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTHER";
    }
}

// For the log: printable ASCII only, at most max characters.
QByteArray loggable(const QByteArray &text, int max)
{
    QByteArray out;
    for (char c : text.left(max))
        out += (c > 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > max)
        out += "...";
    return out;
}

} // namespace

HttpFront::HttpFront(Handler handler, std::FILE *log, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_log(log)
{
}

quint16 HttpFront::start(const QHostAddress &address, quint16 port, QString *error)
{
    // The TCP server is parented to this front. If listening fails, it is deleted here and 0
    // reports the error, since a successful listen never reports port 0.
    auto *tcp = new GuardedTcpServer(this);
    if (!tcp->listen(address, port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(tcp->errorString());
        delete tcp;
        return 0;
    }
    bind(tcp);
    // This is the bound port, which differs from port when port was 0.
    return tcp->serverPort();
}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer clock;
    clock.start();
    const QUrl url = request.url();
    HttpRequest r;
    r.method = methodName(request.method());
    // Both parts are taken fully encoded, so percent escapes are kept and routes compare against
    // the encoded path.
    r.path = url.path(QUrl::FullyEncoded).toLatin1();
    r.query = url.query(QUrl::FullyEncoded).toLatin1();
    r.contentType = header(request, "Content-Type");
    r.body = request.body();
    r.remote = request.remoteAddress().toString();
    // The handler runs synchronously, and its whole answer exists before anything is written.
    const HttpAnswer a = m_handler(r);
    qint64 size = a.body.size();
    if (!a.file.isEmpty()) {
        // Sent in pieces as the socket takes them; the responder owns the file.
        auto *file = new QFile(a.file);
        // For a file answer, the logged size is the file's size, or 0 when the file cannot be
        // opened.
        size = file->size();
        if (file->open(QIODevice::ReadOnly)) {
            makeResponder(request, socket).write(file, a.contentType, QHttpServerResponder::StatusCode(a.status));
        } else {
            delete file;
            size = 0;
            // If the file cannot be opened after the handler chose it, the answer is a 404 with no
            // body, whatever status the handler set.
            makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
        }
    } else {
        makeResponder(request, socket).write(a.body, a.contentType, QHttpServerResponder::StatusCode(a.status));
    }
    if (m_log) {
        // The log line holds the UTC time, remote address, method, path with query, status, size,
        // milliseconds spent and the handler's note, in that order.
        const QByteArray line =
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + ' ' + r.remote.toLatin1() + ' ' +
            r.method + ' ' + loggable(r.path + (r.query.isEmpty() ? QByteArray() : '?' + r.query), 160) + ' ' +
            QByteArray::number(a.status) + ' ' + QByteArray::number(size) + ' ' +
            QByteArray::number(double(clock.nsecsElapsed()) / 1e6, 'f', 2) + "ms " + a.note.toUtf8() + '\n';
        std::fputs(line.constData(), m_log);
        std::fflush(m_log);
    }
    // This always returns true, since the handler answers every request itself, including its own
    // 404s.
    return true;
}

// Answers with a plain-text 404 for requests the server does not handle itself.
void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket)
        .write(QByteArray("not found"), QByteArray("text/plain"), QHttpServerResponder::StatusCode::NotFound);
}

} // namespace verbo::server
