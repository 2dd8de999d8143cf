// One running program per user and data folder. The first process listens on a local
// socket; a later start hands its request ("activate", "osd") to it and ends.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace verbo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Primary, // this process is the one that runs; it listens for later starts
        HandedOver, // another process runs and has taken the request
        NoAnswer, // another process runs but did not answer in time (it hangs)
        Failed, // the socket could not be set up; the program runs alone without it
    };

    // serverName: a socket path or a name; defaultName() gives the per-user one.
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket in the user's runtime folder, distinct per data folder.
    static QString defaultName();

    // Hands request to a running process, or becomes the running process.
    Outcome start(const QByteArray &request, int timeoutMs = 2500);
    // Only hands request to a running process (a start that cannot run itself, e.g. without
    // a display): HandedOver, NoAnswer, or Failed when nobody listens.
    Outcome notifyRunning(const QByteArray &request, int timeoutMs = 2500);
    QString serverName() const { return m_name; }
    // A request that carries the desktop's activation token of this start (Wayland's
    // XDG_ACTIVATION_TOKEN), so the running program may take the focus; a token that is
    // empty or not plain text is left out.
    static QByteArray withActivationToken(const QByteArray &command, const QByteArray &token);
    // Why the socket could not be listened on (after start gave Failed).
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // A later start asked for something ("activate" or "osd"), with its activation token
    // (empty when it had none).
    void requestReceived(const QByteArray &request, const QByteArray &activationToken);

private:
    Outcome handOver(const QByteArray &request, int timeoutMs, bool *noServer);
    void acceptConnections();

    QString m_name;
    QString m_error;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace verbo
