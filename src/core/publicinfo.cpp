/*
 * Reads and rewrites single lines of a small text file. readLines loads at most 1 MiB, drops a
 * UTF-8 BOM, splits at LF and strips one trailing CR per line. writePublicInfo pads with empty
 * lines, turns line breaks into spaces and writes the whole file back atomically with CR LF ends.
 */
#include "core/publicinfo.h"

#include "core/datafile.h"
#include "core/datetime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace verbo {
namespace {

// The file holds a handful of short lines; a huge file is not ours and is not read whole.
constexpr qint64 kMaxPublicInfoSize = 1024 * 1024;

QList<QByteArray> readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A longer file is cut at the limit, so its last line read may be partial and later lines are
    // lost.
    QByteArray bytes = f.read(kMaxPublicInfoSize);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty())
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    // Example: "a\nb\n" splits into "a", "b", ""; the final empty piece comes from the closing
    // newline and is not a line.
    if (bytes.endsWith('\n'))
        lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

} // namespace

QString readPublicInfo(const QString &path, int line)
{
    if (line < 0 || line > kPublicInfoMaxLine)
        return QString();
    const QList<QByteArray> lines = readLines(path);
    return line < lines.size() ? QString::fromUtf8(lines.at(line)) : QString();
}

bool writePublicInfo(const QString &path, int line, const QString &text)
{
    if (line < 0 || line > kPublicInfoMaxLine)
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is created only when missing.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    QList<QByteArray> lines = readLines(path);
    while (lines.size() <= line)
        lines.append(QByteArray());
    QString single = text;
    // CR LF is replaced first, so it becomes one space rather than two.
    single.replace(QLatin1String("\r\n"), QLatin1String(" "));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines[line] = single.toUtf8();
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return writeFileAtomically(path, out);
}

void stampPublicInfoAtStartup(const QString &path, const QString &versionText, const QDateTime &now)
{
    // A line of only white space counts as empty, so it is stamped too.
    if (readPublicInfo(path, 5).trimmed().isEmpty())
        writePublicInfo(path, 5, timeStampText(now));
    writePublicInfo(path, 3, versionText);
}

} // namespace verbo
