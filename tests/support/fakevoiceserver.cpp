// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/fakevoiceserver.h"

#include "support/testhttp.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace verbo::test {

// Each newConnection may stand for several sockets, so the loop takes every pending one. A
// socket's bytes go to serve on readyRead. On disconnect its read buffer is dropped and the socket
// is deleted later, because it is still emitting the signal.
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

// Each name is the MD5 hex of the phrase's UTF-8 bytes followed by the digit '1' or '2'. So there
// are always two names of 32 characters each, which is the length serve checks before it falls
// back to the default file.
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

// Bytes pile up in the socket's buffer until takeTestHttpRequest finds a whole request. Only
// complete requests are logged and answered, and every answer closes the connection.
void FakeVoiceServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request r;
    if (!takeTestHttpRequest(buffer, &r))
        return;
    m_requests.append(r);

    // The path must match exactly, query included.
    if (r.method == "POST" && r.path == "/bin/voicegen.php?postphrase") {
        answer(socket, 200, voiceAnswer(r), m_answerDelayMs);
    } else if (r.method == "GET" && r.path.startsWith("/vcs/")) {
        // The name is the rest of the path with every slash removed: "/vcs/ab/cd" gives "abcd". A
        // name set with setFileContent wins. Otherwise a 32-character name gets the default file
        // when one is set, and anything else gets 404.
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

// Queued answers for the phrase are used up first, and they do not count as asks. After that, the
// first unscripted request for "house" gets "OK" and each later one gets its two names joined by a
// comma.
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

// The server is the timer's context, so a delayed answer is dropped if the server is gone first.
void FakeVoiceServer::answer(QTcpSocket *socket, int status, const QByteArray &body, int delayMs)
{
    sendTestHttpAnswer(this, socket, status, body, delayMs);
}

} // namespace verbo::test
