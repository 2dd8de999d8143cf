// A voice server of our own on 127.0.0.1 for tests: it takes voice requests (multipart POST
// to /bin/voicegen.php?postphrase) and serves voice files under /vcs/. By default the
// first request of a phrase is answered "OK" and every later one with the list of its
// file names; tests may script other answers per phrase.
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

class FakeVoiceServer : public QObject {
    Q_OBJECT
public:
    using Request = TestHttpRequest;

    explicit FakeVoiceServer(QObject *parent = nullptr);
    ~FakeVoiceServer() override;

    bool listen();
    QString url() const; // "http://127.0.0.1:<port>"

    // The file names the server lists for a phrase (two, derived from the phrase), and
    // the bytes it serves under them (a voice file built from spoken audio by default).
    QList<QByteArray> namesFor(const QString &phrase) const;
    void setFileContent(const QByteArray &name, const QByteArray &bytes);
    void setDefaultFileContent(const QByteArray &bytes) { m_defaultFile = bytes; }

    // Scripted answers for a phrase, used in order before the default behaviour.
    void queueAnswer(const QString &phrase, const QByteArray &body);
    // Answers of voice requests come after this delay (a hanging server: a long one).
    void setAnswerDelay(int ms) { m_answerDelayMs = ms; }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> voiceRequests() const;
    QList<QByteArray> downloads() const;
    void clearLog() { m_requests.clear(); }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &body, int delayMs = 0);
    QByteArray voiceAnswer(const Request &r);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QHash<QString, QList<QByteArray>> m_scripted;
    QHash<QString, int> m_asked;
    QHash<QByteArray, QByteArray> m_files;
    QByteArray m_defaultFile;
    int m_answerDelayMs = 0;
};

} // namespace verbo::test
