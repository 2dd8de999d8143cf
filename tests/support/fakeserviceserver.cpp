// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/fakeserviceserver.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace verbo::test {

namespace {

QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

FakeServiceServer::FakeServiceServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeServiceServer::~FakeServiceServer() = default;

bool FakeServiceServer::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

QString FakeServiceServer::url() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort());
}

void FakeServiceServer::setRoute(const QByteArray &prefix, const Response &response)
{
    m_routes.insert(prefix, response);
}

QList<FakeServiceServer::Request> FakeServiceServer::requestsTo(const QByteArray &prefix) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.path.startsWith(prefix))
            out.append(r);
    return out;
}

void FakeServiceServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const qsizetype length = headerValue(lines, "content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);

    Request r;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    r.method = requestLine.value(0);
    r.path = requestLine.value(1);
    r.userAgent = headerValue(lines, "user-agent");
    r.accept = headerValue(lines, "accept");
    const QByteArray type = headerValue(lines, "content-type");
    const qsizetype b = type.indexOf("boundary=");
    if (b >= 0) {
        QByteArray boundary = "--" + type.mid(b + 9);
        if (boundary.startsWith("--\"") && boundary.endsWith('"'))
            boundary = "--" + boundary.mid(3, boundary.size() - 4);
        qsizetype pos = 0;
        while ((pos = body.indexOf(boundary, pos)) >= 0) {
            pos += boundary.size();
            const qsizetype partHeadEnd = body.indexOf("\r\n\r\n", pos);
            const qsizetype next = body.indexOf(boundary, pos);
            if (partHeadEnd < 0 || next < 0 || partHeadEnd > next)
                break;
            const QByteArray head = body.mid(pos, partHeadEnd - pos);
            const qsizetype n = head.indexOf("name=\"");
            if (n >= 0) {
                const QByteArray name = head.mid(n + 6, head.indexOf('"', n + 6) - n - 6);
                r.fields.insert(name, body.mid(partHeadEnd + 4, next - partHeadEnd - 4 - 2)); // less CR LF
                r.fieldOrder.append(name);
            }
            pos = next;
        }
    }
    m_requests.append(r);

    QByteArray best;
    bool found = false;
    for (auto it = m_routes.constBegin(); it != m_routes.constEnd(); ++it)
        if (r.path.startsWith(it.key()) && (!found || it.key().size() > best.size())) {
            best = it.key();
            found = true;
        }
    answer(socket, found ? m_routes.value(best) : Response{404, "not found"});
}

void FakeServiceServer::answer(QTcpSocket *socket, const Response &response)
{
    if (response.hang)
        return;
    const QByteArray reply =
        "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error") +
        "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(response.body.size()) +
        "\r\nConnection: close\r\n\r\n" + response.body;
    QPointer<QTcpSocket> guard(socket);
    const auto send = [guard, reply] {
        if (!guard)
            return;
        guard->write(reply);
        guard->disconnectFromHost();
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}

} // namespace verbo::test
