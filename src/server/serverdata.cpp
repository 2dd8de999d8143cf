/*
 * Prepares the server's folder and turns stored support messages into terminal text.
 * prepareDataDir makes the folders named by a DataLayout and seeds update.xml and news.htm through
 * writeIfMissing, so files the operator has since edited are kept on every later start.
 * formatMessages passes each field a sender could write through printable before it reaches the
 * terminal.
 */
#include "server/serverdata.h"

#include "core/appinfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace verbo::server {

namespace {

// Returns true without writing when path exists, whatever it holds. QSaveFile writes to a
// temporary file and commit() replaces path in one step, so a failed write leaves no half-written
// file behind.
bool writeIfMissing(const QString &path, const QByteArray &content, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
    return false;
}

// With multiLine, newline and tab are kept; otherwise they too become U+FFFD, being below 0x20.
// Carriage returns are dropped in both modes. Example: "a\r\nb" gives "a", U+FFFD, "b" on one line
// and "a\nb" with multiLine. C1 controls and format characters such as bidirectional marks are
// replaced as well.
QString printable(const QString &text, bool multiLine)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (multiLine && (u == '\n' || u == '\t'))
            out.append(c);
        else if (u == '\r')
            continue;
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format)
            out.append(QChar(0xFFFD));
        else
            out.append(c);
    }
    return out;
}

} // namespace

bool prepareDataDir(const DataLayout &layout, QString *error)
{
    // The database holds the senders' addresses: a new folder is the owner's alone.
    if (!QFileInfo::exists(layout.dir)) {
        if (!QDir().mkpath(layout.dir)) {
            *error = QStringLiteral("cannot make the folder ") + layout.dir;
            return false;
        }
        // Only a folder made here is limited to its owner; a folder that already exists keeps its
        // permissions.
        QFile::setPermissions(layout.dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const QString &dir : {layout.dir, layout.voiceRoot(), layout.tempRoot(), layout.downloads()}) {
        if (!QDir().mkpath(dir)) {
            *error = QStringLiteral("cannot make the folder ") + dir;
            return false;
        }
    }
    // Fourteen digits of the current UTC time, written into the news element of a new update.xml.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QByteArray update = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<update>\n"
                              "  <!-- Publish a new version: set version, filesize and sha256 of the setup\n"
                              "       program, and one url element per download address. -->\n"
                              "  <application version=\"" +
                              versionText().toLatin1() +
                              "\" filesize=\"0\" sha256=\"\">\n"
                              "  </application>\n"
                              "  <news timestamp=\"" +
                              stamp.toLatin1() +
                              "\"/>\n"
                              "</update>\n";
    const QByteArray news = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>News</title></head>\n"
                            "<body><p>Welcome to Verbosaurian!</p></body></html>\n";
    // news.htm is not attempted once update.xml fails, so *error names the first failure.
    return writeIfMissing(layout.dir + QStringLiteral("/update.xml"), update, error) &&
           writeIfMissing(layout.dir + QStringLiteral("/news.htm"), news, error);
}

QString formatMessages(const QList<SupportMessage> &messages)
{
    if (messages.isEmpty())
        return QStringLiteral("No support messages.\n");
    QString out;
    for (const SupportMessage &m : messages) {
        out += QStringLiteral("#%1  %2  from %3 (%4)\nSubject: %5\n\n%6\n\n")
                   .arg(QString::number(m.id), m.received.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss 'UTC'")),
                        m.email.isEmpty() ? QStringLiteral("(no address)") : printable(m.email, false),
                        printable(m.remote, false), printable(m.subject, false), printable(m.message, true).trimmed());
    }
    return out;
}

} // namespace verbo::server
