/*
 * Makes one process the listener on a named local socket and lets later starts pass it a one-line
 * request. start takes a lock file, then tries handOver. It listens itself only when nobody
 * answers the socket and the lock was taken. handOver writes the request with a newline and waits
 * for a reply that begins with "ok\n". acceptConnections reads one line per peer, replies,
 * disconnects, and splits the line at its first space into command and token. It emits
 * requestReceived only for "activate" and "osd". validToken filters tokens on both sides, so a
 * token that fails travels as none.
 */
#include "core/platform/singleinstance.h"

#include "core/folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace verbo {

namespace {

// Caps each read in handOver and the one line taken from a peer; a peer buffering more than this
// without a newline is aborted.
constexpr qint64 kMaxRequest = 320;
constexpr qsizetype kMaxToken = 255;

// Accepts 1 to 255 characters: ASCII letters, digits and ._:/+=@-. Example: "a b" fails, because a
// space would break the command/token split on the listening side.
bool validToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxToken)
        return false;
    for (char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && !QByteArrayView("._:/+=@-").contains(c))
            return false;
    }
    return true;
}
// The listener writes exactly this, and handOver accepts only a reply that starts with it.
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent) : QObject(parent), m_name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() { return programSocketName(); }

SingleInstance::Outcome SingleInstance::handOver(const QByteArray &request, int timeoutMs, bool *noServer)
{
    *noServer = false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // Only "not found" and "refused" prove that nobody listens; any other failure, such as a
    // timeout, may hide a live but busy process, so it counts as NoAnswer.
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        // Nobody listens (no socket file, or one left behind by a crash).
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError) {
            *noServer = true;
            return Outcome::Failed;
        }
        return Outcome::NoAnswer;
    }
    socket.write(request + '\n');
    QDeadlineTimer deadline(timeoutMs);
    QByteArray answer;
    // Reads until a newline or the deadline. The wait gets at least 1 ms, so a remaining time of 0
    // never becomes a zero or negative argument.
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        answer += socket.read(kMaxRequest);
    }
    return answer.startsWith(kAnswer) ? Outcome::HandedOver : Outcome::NoAnswer;
}

QByteArray SingleInstance::withActivationToken(const QByteArray &command, const QByteArray &token)
{
    return validToken(token) ? command + ' ' + token : command;
}

SingleInstance::Outcome SingleInstance::notifyRunning(const QByteArray &request, int timeoutMs)
{
    bool noServer = false;
    // noServer is dropped here; Failed alone signals that nobody listens.
    return handOver(request, timeoutMs, &noServer);
}

SingleInstance::Outcome SingleInstance::start(const QByteArray &request, int timeoutMs)
{
    m_error.clear();
    // The lock keeps two processes that start at the same moment from both listening.
    QLockFile lock(m_name + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // The lock lives only until start returns, which covers the gap between finding no server and
    // listening. The handover is tried even when locking failed.
    const bool locked = lock.tryLock(timeoutMs);

    bool noServer = false;
    const Outcome handed = handOver(request, timeoutMs, &noServer);
    if (!noServer)
        return handed;
    // Nobody listens yet, but another start holds the lock and will listen, so this one must not
    // listen too.
    if (!locked)
        return Outcome::NoAnswer;

    m_server = std::make_unique<QLocalServer>();
    // Restricts the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket file left behind by a process that crashed: take its place.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            m_error = QStringLiteral("%1: %2").arg(m_name, m_server->errorString());
            m_server.reset();
            return Outcome::Failed;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return Outcome::Primary;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The socket deletes itself on disconnect, so the timer and readRequest check the guard
        // before touching it.
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that says nothing is dropped after a while.
        QTimer::singleShot(3000, socket, [guard] {
            if (guard)
                guard->abort();
        });
        auto readRequest = [this, guard] {
            if (!guard)
                return;
            // Without a full line, keep waiting, but abort once more than kMaxRequest bytes pile
            // up.
            if (!guard->canReadLine()) {
                if (guard->bytesAvailable() > kMaxRequest)
                    guard->abort();
                return;
            }
            const QByteArray line = guard->readLine(kMaxRequest).trimmed();
            // The reply goes out before the request is parsed and emitted, so the sender's wait
            // does not depend on the receivers of requestReceived.
            guard->write(kAnswer);
            guard->flush();
            guard->disconnectFromServer();
            // Example: "activate abc" gives command "activate" and token "abc". "osd" alone gives
            // an empty token, which fails validToken and stays empty.
            const qsizetype space = line.indexOf(' ');
            const QByteArray command = space < 0 ? line : line.left(space);
            QByteArray token = space < 0 ? QByteArray() : line.mid(space + 1);
            if (!validToken(token))
                token.clear();
            // Other commands still get "ok" but no signal.
            if (command == "activate" || command == "osd")
                Q_EMIT requestReceived(command, token);
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        // Bytes that came before readyRead was connected would raise no new readyRead, so they are
        // read at once.
        if (socket->bytesAvailable() > 0)
            readRequest();
    }
}

} // namespace verbo
