// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/fakeserviceserver.h"

#include "support/testhttp.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace verbo::test {

FakeServiceServer::FakeServiceServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // Each accepted socket is served on every readyRead, and its partial-request buffer is dropped
    // when it disconnects.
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

// Port 0 lets the system choose a free port, which url() reads back.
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
    // Bytes build up per socket until takeTestHttpRequest finds a whole request; until then serve
    // returns and waits for more.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request r;
    if (!takeTestHttpRequest(buffer, &r))
        return;
    m_requests.append(r);

    // The longest matching prefix wins. With routes /a and /ab, the path /abc gets /ab, and a path
    // with no match gets 404.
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
    // A hang response sends nothing, so the request stays unanswered.
    if (!response.hang)
        sendTestHttpAnswer(this, socket, response.status, response.body, response.delayMs);
}

} // namespace verbo::test
