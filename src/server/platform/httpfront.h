// The HTTP side of the server, kept thin: connections (capped in number, size of a
// request and idle time), turning a request into an HttpRequest for the RequestHandler,
// writing its answer, and one log line per request.
#pragma once

#include "server/requesthandler.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

#include <cstdio>
#include <functional>

namespace verbo::server {

class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<HttpAnswer(const HttpRequest &)>;

    // log: where the request lines go (stderr by default; null for none).
    explicit HttpFront(Handler handler, std::FILE *log = stderr, QObject *parent = nullptr);

    // Listens on address:port (port 0: a free one); the port, or 0 with *error.
    quint16 start(const QHostAddress &address, quint16 port, QString *error);

    static constexpr int kMaxConnections = 1000;
    static constexpr qint64 kMaxRequestBytes = 1024 * 1024; // headers and body
    static constexpr int kIdleTimeoutMs = 30000;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    std::FILE *m_log;
};

} // namespace verbo::server
