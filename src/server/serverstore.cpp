/*
 * Keeps phrases and support messages in one SQLite database through a Qt SQL connection named per
 * store. Each query looks the connection up by m_connection, so nothing works until open() has
 * added it. A phrase goes from Queued to Generating in takeNextQueued, then to Ready or Failed
 * through setState. recoverInterrupted returns phrases left Generating by a stop. Most methods
 * report a database failure only as false, nullopt, zero or an empty list.
 */
#include "server/serverstore.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace verbo::server {

namespace {

// Shared by all stores, so each gets its own connection name: verbo-server-0, verbo-server-1, and
// so on. Qt keeps its connections in one registry by name.
QAtomicInteger<int> g_connections;

QDateTime fromMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Reads the columns in the order of kPhraseColumns. voices and names are stored comma-joined, e.g.
// "en-us,en-gb+f3" becomes two voices.
Phrase phraseFrom(const QSqlQuery &q)
{
    Phrase p;
    p.id = q.value(0).toLongLong();
    p.language = q.value(1).toString();
    p.text = q.value(2).toString();
    p.voices = q.value(3).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    p.names = q.value(4).toString().toLatin1().split(',');
    p.state = PhraseState(q.value(5).toInt());
    p.attempts = q.value(6).toInt();
    p.updated = fromMs(q.value(7).toLongLong());
    p.error = q.value(8).toString();
    return p;
}

// A null QString would be bound as NULL; the columns hold texts.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

constexpr char kPhraseColumns[] = "id, language, text, voices, names, state, attempts, updated, error";

} // namespace

ServerStore::ServerStore(const QString &databasePath)
    : m_path(databasePath), m_connection(QStringLiteral("verbo-server-%1").arg(g_connections.fetchAndAddRelaxed(1)))
{
}

ServerStore::~ServerStore()
{
    // The cached query is dropped first: while a query on the connection still exists,
    // removeDatabase warns and leaves the connection in use.
    m_find.reset();
    if (QSqlDatabase::contains(m_connection)) {
        // Passing false avoids opening the connection just to close it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ServerStore::exec(const QString &sql, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool ServerStore::open(QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // A connection that finds the database locked waits up to 5 seconds before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Every statement is idempotent, so opening an existing database changes nothing. UNIQUE
    // (language, text) stores each phrase once, and the (state, id) index serves the queue
    // queries.
    const char *schema[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS phrases (id INTEGER PRIMARY KEY, language TEXT NOT NULL, text TEXT NOT NULL, "
        "voices TEXT NOT NULL, names TEXT NOT NULL, state INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, "
        "created INTEGER NOT NULL, updated INTEGER NOT NULL, error TEXT NOT NULL DEFAULT '', "
        "UNIQUE (language, text))",
        "CREATE INDEX IF NOT EXISTS phrases_state ON phrases (state, id)",
        "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY, received INTEGER NOT NULL, "
        "remote TEXT NOT NULL, email TEXT NOT NULL, subject TEXT NOT NULL, message TEXT NOT NULL, "
        "client TEXT NOT NULL)",
    };
    for (const char *sql : schema)
        if (!exec(QLatin1String(sql), error))
            return false;
    // Set only after every schema statement has succeeded.
    m_open = true;
    return true;
}

std::optional<Phrase> ServerStore::findPhrase(const QString &language, const QString &text)
{
    if (!m_find) {
        m_find = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection));
        m_find->prepare(QStringLiteral("SELECT %1 FROM phrases WHERE language = ? AND text = ?")
                            .arg(QLatin1String(kPhraseColumns)));
    }
    QSqlQuery &q = *m_find;
    q.bindValue(0, language);
    q.bindValue(1, text);
    std::optional<Phrase> found;
    // No matching row and a failed query both give nullopt.
    if (q.exec() && q.next())
        found = phraseFrom(q);
    // Releases the result, so the reused query keeps no read open between polls.
    q.finish();
    return found;
}

bool ServerStore::addPhrase(Phrase &phrase)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("INSERT INTO phrases (language, text, voices, names, state, attempts, created, updated) "
                             "VALUES (?, ?, ?, ?, ?, 0, ?, ?)"));
    const qint64 now = nowMs();
    q.addBindValue(text(phrase.language));
    q.addBindValue(text(phrase.text));
    q.addBindValue(text(phrase.voices.join(QLatin1Char(','))));
    // Names are bytes kept as Latin-1 text, comma-joined like the voices.
    q.addBindValue(text(QString::fromLatin1(phrase.names.join(','))));
    q.addBindValue(int(PhraseState::Queued));
    q.addBindValue(now);
    q.addBindValue(now);
    // A second phrase with the same language and text breaks the UNIQUE constraint and ends here
    // with false.
    if (!q.exec())
        return false;
    // The caller's phrase gets its id, state and time only on success.
    phrase.id = q.lastInsertId().toLongLong();
    phrase.state = PhraseState::Queued;
    phrase.updated = fromMs(now);
    return true;
}

qint64 ServerStore::countInState(PhraseState state)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM phrases WHERE state = ?"));
    q.addBindValue(int(state));
    // A failed query counts as 0.
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

std::optional<Phrase> ServerStore::takeNextQueued()
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // Ordered by id, so queued phrases are handed out in id order.
    q.prepare(QStringLiteral("SELECT %1 FROM phrases WHERE state = ? ORDER BY id LIMIT 1")
                  .arg(QLatin1String(kPhraseColumns)));
    q.addBindValue(int(PhraseState::Queued));
    if (!q.exec() || !q.next())
        return std::nullopt;
    Phrase p = phraseFrom(q);
    // The read is finished before the update runs on the same connection.
    q.finish();
    QSqlQuery u(QSqlDatabase::database(m_connection));
    u.prepare(QStringLiteral("UPDATE phrases SET state = ?, attempts = attempts + 1, updated = ? WHERE id = ?"));
    u.addBindValue(int(PhraseState::Generating));
    u.addBindValue(nowMs());
    u.addBindValue(p.id);
    // If the update fails, the phrase stays queued in the database and nothing is handed out.
    if (!u.exec())
        return std::nullopt;
    p.state = PhraseState::Generating;
    // Mirrors attempts + 1 in the database: a phrase tried once before is returned with attempts
    // 2.
    ++p.attempts;
    return p;
}

bool ServerStore::setState(qint64 id, PhraseState state, const QString &error)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE phrases SET state = ?, error = ?, updated = ? WHERE id = ?"));
    q.addBindValue(int(state));
    q.addBindValue(text(error));
    q.addBindValue(nowMs());
    q.addBindValue(id);
    if (!q.exec())
        qWarning("phrase #%lld: %s", id, qPrintable(q.lastError().text()));
    // True only when exactly one row changed; an unknown id gives false.
    return q.numRowsAffected() == 1;
}

int ServerStore::recoverInterrupted(const std::function<bool(const Phrase &)> &filesComplete)
{
    // All generating rows are read first and the query closed with its scope, before setState
    // writes on the same connection.
    QList<Phrase> left;
    {
        QSqlQuery q(QSqlDatabase::database(m_connection));
        q.prepare(QStringLiteral("SELECT %1 FROM phrases WHERE state = ?").arg(QLatin1String(kPhraseColumns)));
        q.addBindValue(int(PhraseState::Generating));
        if (!q.exec())
            return 0;
        while (q.next())
            left.append(phraseFrom(q));
    }
    for (const Phrase &p : left)
        setState(p.id, filesComplete(p) ? PhraseState::Ready : PhraseState::Queued);
    return int(left.size());
}

bool ServerStore::addMessage(SupportMessage &message)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral(
        "INSERT INTO messages (received, remote, email, subject, message, client) VALUES (?, ?, ?, ?, ?, ?)"));
    // A message without a time is stamped now. The caller's copy gets that time and, on success,
    // its new id.
    if (!message.received.isValid())
        message.received = QDateTime::currentDateTimeUtc();
    q.addBindValue(message.received.toMSecsSinceEpoch());
    q.addBindValue(text(message.remote));
    q.addBindValue(text(message.email));
    q.addBindValue(text(message.subject));
    q.addBindValue(text(message.message));
    q.addBindValue(text(message.client));
    if (!q.exec()) {
        qWarning("support message: %s", qPrintable(q.lastError().text()));
        return false;
    }
    message.id = q.lastInsertId().toLongLong();
    return true;
}

QList<SupportMessage> ServerStore::messages()
{
    QList<SupportMessage> out;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!q.exec(
            QStringLiteral("SELECT id, received, remote, email, subject, message, client FROM messages ORDER BY id")))
        return out;
    while (q.next()) {
        SupportMessage m;
        m.id = q.value(0).toLongLong();
        m.received = fromMs(q.value(1).toLongLong());
        m.remote = q.value(2).toString();
        m.email = q.value(3).toString();
        m.subject = q.value(4).toString();
        m.message = q.value(5).toString();
        m.client = q.value(6).toString();
        out.append(m);
    }
    return out;
}

} // namespace verbo::server
