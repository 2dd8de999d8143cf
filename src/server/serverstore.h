// The server's state in one SQLite database: every phrase it was asked to speak, with
// the state of its generation and the names of its files, and the support messages.
// Used from one thread (the one that opened it).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace verbo::server {

enum class PhraseState { Queued = 0, Generating = 1, Ready = 2, Failed = 3 };

struct Phrase {
    qint64 id = 0;
    QString language;
    QString text;
    QStringList voices; // espeak-ng voice arguments, one per file
    QList<QByteArray> names; // file names, fixed when the phrase is first asked for
    PhraseState state = PhraseState::Queued;
    int attempts = 0;
    QDateTime updated;
    QString error;
};

struct SupportMessage {
    qint64 id = 0;
    QDateTime received;
    QString remote;
    QString email;
    QString subject;
    QString message;
    QString client; // the client's own values, e.g. its user agent
};

class ServerStore {
public:
    explicit ServerStore(const QString &databasePath);
    ~ServerStore();
    ServerStore(const ServerStore &) = delete;
    ServerStore &operator=(const ServerStore &) = delete;

    // Opens (creating when new) the database; false with *error when it cannot.
    bool open(QString *error = nullptr);
    bool isOpen() const { return m_open; }

    std::optional<Phrase> findPhrase(const QString &language, const QString &text);
    // Stores a new phrase as queued; sets its id. False on a database failure.
    bool addPhrase(Phrase &phrase);
    qint64 countInState(PhraseState state);
    // The oldest queued phrase, now marked generating with one more attempt.
    std::optional<Phrase> takeNextQueued();
    bool setState(qint64 id, PhraseState state, const QString &error = QString());
    // After a stop in the middle of generation: phrases left generating whose files all
    // exist (filesComplete) become ready, the others queued again. Returns how many.
    int recoverInterrupted(const std::function<bool(const Phrase &)> &filesComplete);

    bool addMessage(SupportMessage &message);
    QList<SupportMessage> messages();

private:
    bool exec(const QString &sql, QString *error = nullptr);
    QString m_path;
    QString m_connection;
    std::unique_ptr<QSqlQuery> m_find; // prepared once: asked on every poll
    bool m_open = false;
};

} // namespace verbo::server
