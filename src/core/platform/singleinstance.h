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
    QString serverName() const { return m_name; }

Q_SIGNALS:
    // A later start asked for something ("activate" or "osd").
    void requestReceived(const QByteArray &request);

private:
    Outcome handOver(const QByteArray &request, int timeoutMs, bool *noServer);
    void acceptConnections();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace verbo
