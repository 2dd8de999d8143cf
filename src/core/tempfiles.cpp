/*
 * Names the temporary files of atomic writes, recognises such names, and deletes leftovers.
 * atomicTempTemplate and isAtomicTempName must agree on the form: a dot, the name, ".tmp-" and six
 * letters or digits. Removal relies on the name check alone to tell leftovers from real files.
 */
#include "core/tempfiles.h"

#include "core/folders.h"
#include "core/namedvalues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace verbo {

namespace {

const char kTempMark[] = ".tmp-";
constexpr int kRandomPart = 6; // mkstemp's XXXXXX

// Only ASCII letters and digits are accepted in the random part.
bool isRandomChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

QByteArray atomicTempTemplate(const QString &path)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(kTempMark) +
                             QStringLiteral("XXXXXX"));
}

bool isAtomicTempName(const QString &fileName)
{
    // sizeof counts the terminating zero, so markLength is 5.
    const qsizetype markLength = qsizetype(sizeof kTempMark) - 1;
    // "." + at least one character of the name + ".tmp-" + six random characters
    if (fileName.size() < 2 + markLength + kRandomPart || !fileName.startsWith(QLatin1Char('.')))
        return false;
    // Example: .a.tmp-Ab12Cd has 13 characters, the minimum. mark = 13 - 6 - 5 = 2, which is where
    // .tmp- starts.
    const qsizetype mark = fileName.size() - kRandomPart - markLength;
    if (QStringView(fileName).mid(mark, markLength) != QLatin1String(kTempMark))
        return false;
    for (qsizetype i = fileName.size() - kRandomPart; i < fileName.size(); ++i)
        if (!isRandomChar(fileName.at(i)))
            return false;
    return true;
}

int removeTempFiles(const QString &folder, qint64 minAgeSeconds)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    // Hidden is needed because the names begin with a dot. Links are filtered out here and checked
    // again below.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo &info : entries) {
        if (!info.isFile() || info.isSymLink() || !isAtomicTempName(info.fileName()))
            continue;
        // Age is taken from the last change in UTC. With minAgeSeconds 0, every matching file is
        // removed at once.
        if (minAgeSeconds > 0 && info.lastModified().toUTC().secsTo(now) < minAgeSeconds)
            continue;
        // A file that cannot be removed is skipped and not counted.
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

int removeStaleTempFiles(const NamedValues &values)
{
    constexpr qint64 kTransferAge = 10 * 60;
    int removed = 0;
    for (const char *name : {names::AppDir, names::VoiceDir, names::NoteDir, names::BookDir, names::HelpDir})
        removed += removeTempFiles(values.getValue(QLatin1String(name)));
    removed += removeTempFiles(values.getValue(QLatin1String(names::TransferDir)), kTransferAge);
    return removed;
}

} // namespace verbo
