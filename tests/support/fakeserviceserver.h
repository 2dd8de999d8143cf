// A web server of our own on 127.0.0.1 for the tests of the update check, the news page,
// the support form and the update download: every request is logged, and each is answered
// by the route whose path prefix matches it (404 otherwise). A route may answer late, never
// (a server that hangs), or with a status of its choice.
#pragma once

#include "support/testhttp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace verbo::test {

class FakeServiceServer : public QObject {
    Q_OBJECT
public:
    using Request = TestHttpRequest;
    struct Response {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        bool hang = false; // never answers
    };

    explicit FakeServiceServer(QObject *parent = nullptr);
    ~FakeServiceServer() override;

    bool listen();
    QString url() const; // "http://127.0.0.1:<port>"

    // The answer to every request whose path (with its query) starts with prefix; the
    // longest matching prefix wins.
    void setRoute(const QByteArray &prefix, const Response &response);
    void setRoute(const QByteArray &prefix, const QByteArray &body) { setRoute(prefix, Response{200, body}); }

    void clearRoutes() { m_routes.clear(); }

    const QList<Request> &requests() const { return m_requests; }
    // The requests whose path starts with prefix.
    QList<Request> requestsTo(const QByteArray &prefix) const;
    void clearLog() { m_requests.clear(); }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Response &response);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QMap<QByteArray, Response> m_routes;
};

} // namespace verbo::test
