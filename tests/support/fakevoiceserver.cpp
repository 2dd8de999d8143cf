// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/fakevoiceserver.h"

#include <QCryptographicHash>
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

FakeVoiceServer::FakeVoiceServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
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

FakeVoiceServer::~FakeVoiceServer() = default;

bool FakeVoiceServer::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

QString FakeVoiceServer::url() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort());
}

QList<QByteArray> FakeVoiceServer::namesFor(const QString &phrase) const
{
    QList<QByteArray> names;
    for (int voice = 1; voice <= 2; ++voice)
        names.append(QCryptographicHash::hash(phrase.toUtf8() + char('0' + voice), QCryptographicHash::Md5).toHex());
    return names;
}

void FakeVoiceServer::setFileContent(const QByteArray &name, const QByteArray &bytes) { m_files.insert(name, bytes); }

void FakeVoiceServer::queueAnswer(const QString &phrase, const QByteArray &body) { m_scripted[phrase].append(body); }

QList<FakeVoiceServer::Request> FakeVoiceServer::voiceRequests() const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.method == "POST")
            out.append(r);
    return out;
}

QList<QByteArray> FakeVoiceServer::downloads() const
{
    QList<QByteArray> out;
    for (const Request &r : m_requests)
        if (r.method == "GET")
            out.append(r.path);
    return out;
}

void FakeVoiceServer::serve(QTcpSocket *socket)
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

    if (r.method == "POST" && r.path == "/bin/voicegen.php?postphrase") {
        answer(socket, 200, voiceAnswer(r), m_answerDelayMs);
    } else if (r.method == "GET" && r.path.startsWith("/vcs/")) {
        const QByteArray name = r.path.mid(5).replace("/", "");
        if (m_files.contains(name))
            answer(socket, 200, m_files.value(name));
        else if (name.size() == 32 && !m_defaultFile.isEmpty())
            answer(socket, 200, m_defaultFile);
        else
            answer(socket, 404, "not found");
    } else {
        answer(socket, 404, "not found");
    }
}

QByteArray FakeVoiceServer::voiceAnswer(const Request &r)
{
    const QString phrase = QString::fromUtf8(r.fields.value("phrase"));
    QList<QByteArray> &script = m_scripted[phrase];
    if (!script.isEmpty())
        return script.takeFirst();
    if (m_asked[phrase]++ == 0)
        return "OK";
    return namesFor(phrase).join(',');
}

void FakeVoiceServer::answer(QTcpSocket *socket, int status, const QByteArray &body, int delayMs)
{
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                             "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body;
    QPointer<QTcpSocket> guard(socket);
    const auto send = [guard, reply] {
        if (!guard)
            return;
        guard->write(reply);
        guard->disconnectFromHost();
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, send);
    else
        send();
}

} // namespace verbo::test
