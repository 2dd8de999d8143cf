/*
 * Builds and restores the single-file backup of the learner's data. Saving runs
 * collectBackupEntries, which reads each existing data file and the page and note files its
 * catalogs list, then writeBackupImage, which serializes them into one byte array. Restoring
 * parses the bytes with readBackupImage through the bounds-checked BackupReader. It then maps
 * every entry to an allowed target with backupTargetPath and checks the data files, and only after
 * that lets RestoreKeeper set the current files aside before each entry is written atomically. Any
 * failure after the files were set aside asks RestoreKeeper to put them back.
 */
#include "desktop/backupfile.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"
#include "desktop/restorekeeper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <cstring>

namespace verbo {

namespace {

// Header mark: the first text of every backup must equal these three bytes, without the
// terminating zero.
const char kMagic[] = "vrb";
// The header ends at a text one byte long holding this character; readBackupImage skips every
// other text before it.
const char kEndOfHeader = '\x02';

// Bounded reading of the backup: every read says whether the bytes were there.
class BackupReader {
public:
    // Holds a reference, not a copy, so the byte array must outlive the reader; m_pos starts at 0
    // and only grows.
    explicit BackupReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    bool readInt(qint32 *value)
    {
        // With fewer than four bytes left the read fails without moving the position.
        if (remaining() < 4)
            return false;
        *value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }

    bool readDouble(double *value)
    {
        if (remaining() < 8)
            return false;
        // The eight bytes are read as an integer and copied bit for bit into the double, the
        // reverse of what writeBackupImage does with the creation time.
        const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
        std::memcpy(value, &bits, sizeof bits);
        m_pos += 8;
        return true;
    }

    // A length outside 0..kBackupMaxText reads as an empty text and its bytes stay unread.
    bool readText(QByteArray *text)
    {
        qint32 length = 0;
        if (!readInt(&length))
            return false;
        text->clear();
        if (length < 0 || length > kBackupMaxText)
            return true;
        // A length within the limit that runs past the end of the data fails; the length field has
        // already been consumed by then.
        if (remaining() < length)
            return false;
        *text = m_bytes.mid(m_pos, length);
        m_pos += length;
        return true;
    }

    bool readBlock(qint32 length, QByteArray *block)
    {
        // Unlike readText, a block has no upper limit other than the bytes left; a negative length
        // fails.
        if (length < 0 || remaining() < length)
            return false;
        *block = m_bytes.mid(m_pos, length);
        m_pos += length;
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// Writes value as four little-endian bytes, the form readInt expects.
void appendInt(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Prefixes text with its byte count as a four-byte length, the form readText expects.
void appendText(QByteArray &out, const QByteArray &text)
{
    appendInt(out, qint32(text.size()));
    out.append(text);
}

// The relative path as the backup stores it: folder and file joined by "\".
QString storedPath(const QString &appDir, const QString &path)
{
    // Empty when path lies outside appDir; addIfPresent then leaves the file out.
    QString rel = backupRelativePath(appDir, path);
    // Example: "c/00000000000000AB" is stored as "c\00000000000000AB"; backupTargetPath turns it
    // back.
    rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rel;
}

// Reads the file in full; on an open or read failure *error, when given, gets the path and Qt's
// error text.
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Adds path when it exists; false only when it exists and cannot be read.
bool addIfPresent(const BackupPaths &paths, const QString &path, std::vector<BackupEntry> *entries, QString *error)
{
    // A missing file, or a directory of that name, is skipped and counts as success.
    if (!QFileInfo(path).isFile())
        return true;
    const QString stored = storedPath(paths.appDir, path);
    // A file outside the data folder has no stored path and is also skipped without an error.
    if (stored.isEmpty())
        return true;
    BackupEntry entry;
    entry.path = stored;
    if (!readWholeFile(path, &entry.content, error))
        return false;
    entries->push_back(std::move(entry));
    return true;
}

} // namespace

QString backupRelativePath(const QString &appDir, const QString &path)
{
    // QDir gives the path relative to appDir; a result starting with ".." lies above it and an
    // absolute result could not be made relative, so both count as outside. Example: appDir "/d"
    // and path "/d/c/x" give "c/x", while "/e/x" gives "../e/x" and so an empty text.
    const QString rel = QDir(appDir).relativeFilePath(path);
    if (rel.isEmpty() || rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel))
        return QString();
    return rel;
}

bool isBackupHexName(const QString &name)
{
    // Exactly 16 characters, each a digit or a letter A to F in either case; backupHexName writes
    // such names.
    if (name.size() != 16)
        return false;
    for (QChar c : name)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

BackupPaths BackupPaths::fromValues(const NamedValues &values)
{
    // Copies the seven paths from the named values as they stand; none is checked or made absolute
    // here.
    BackupPaths p;
    p.appDir = values.getValue(QLatin1String(names::AppDir));
    p.glossary = values.getValue(QLatin1String(names::MyGlossary));
    p.bookCatalog = values.getValue(QLatin1String(names::MyBookCatalog));
    p.bookDir = values.getValue(QLatin1String(names::BookDir));
    p.noteCatalog = values.getValue(QLatin1String(names::MyNoteCatalog));
    p.noteDir = values.getValue(QLatin1String(names::NoteDir));
    p.learn = values.getValue(QLatin1String(names::MyLearn));
    return p;
}

bool ensureBackupDataFiles(const BackupPaths &paths, QString *error)
{
    // The && chain stops at the first file that cannot be written, so *error names that one and
    // the later files are not attempted.
    return ensureGlossaryFile(paths.glossary, error) && ensureBookCatalogFile(paths.bookCatalog, error) &&
           ensureNoteCatalogFile(paths.noteCatalog, error) && ensureLearnFile(paths.learn, error);
}

QString backupHexName(qint64 number)
{
    // Zero-padded to 16 hexadecimal digits and upper-cased, so 255 becomes 00000000000000FF; a
    // negative number is taken as its unsigned 64-bit pattern, so -1 gives FFFFFFFFFFFFFFFF.
    return QStringLiteral("%1").arg(quint64(number), 16, 16, QLatin1Char('0')).toUpper();
}

bool collectBackupEntries(const BackupPaths &paths, std::vector<BackupEntry> *entries, QString *error)
{
    // Cleared first, so on a false return entries holds only what was read before the failure.
    entries->clear();
    if (!addIfPresent(paths, paths.glossary, entries, error))
        return false;

    // The catalog's own entry comes first; it is then loaded only to learn which page files to
    // add.
    if (QFileInfo(paths.bookCatalog).isFile()) {
        if (!addIfPresent(paths, paths.bookCatalog, entries, error))
            return false;
        FileHeader header;
        std::vector<PageCatalogEntry> pages;
        loadBookCatalogFile(paths.bookCatalog, header, pages);
        for (const PageCatalogEntry &page : pages) {
            // Each page owns two files numbered id*2 and id*2+1; page 3 gives 0000000000000006 and
            // 0000000000000007.
            const qint64 id = page.id;
            if (!addIfPresent(paths, paths.bookDir + QLatin1Char('/') + backupHexName(id * 2), entries, error) ||
                !addIfPresent(paths, paths.bookDir + QLatin1Char('/') + backupHexName(id * 2 + 1), entries, error))
                return false;
        }
    }

    if (QFileInfo(paths.noteCatalog).isFile()) {
        if (!addIfPresent(paths, paths.noteCatalog, entries, error))
            return false;
        FileHeader header;
        std::vector<NoteCatalogEntry> notes;
        loadNoteCatalogFile(paths.noteCatalog, header, notes);
        for (const NoteCatalogEntry &note : notes)
            if (!addIfPresent(paths, paths.noteDir + QLatin1Char('/') + backupHexName(note.id), entries, error))
                return false;
    }

    // The learning file comes last; the order of entries is the order restoreBackup writes them
    // in.
    return addIfPresent(paths, paths.learn, entries, error);
}

QByteArray writeBackupImage(const BackupImage &image)
{
    // Reserve estimate: 64 bytes for the header's length fields, magic, date and end mark, plus
    // the version, and 8 bytes per entry for its two length fields.
    qsizetype total = 64 + image.version.size();
    for (const BackupEntry &e : image.entries)
        total += 8 + e.path.size() + e.content.size();
    QByteArray out;
    out.reserve(total);
    appendText(out, QByteArray(kMagic));
    appendText(out, image.version.toLatin1());
    char date[8];
    quint64 bits = 0;
    // The creation time's bits are written unchanged in little-endian order, matching readDouble.
    std::memcpy(&bits, &image.created, sizeof bits);
    qToLittleEndian(bits, date);
    out.append(date, 8);
    // Only the end mark follows the date; no further header texts are written, though readers skip
    // any they meet.
    appendText(out, QByteArray(1, kEndOfHeader));
    for (const BackupEntry &e : image.entries) {
        // Each entry is its path as a Latin-1 text, then the content size and the raw bytes.
        appendText(out, e.path.toLatin1());
        appendInt(out, qint32(e.content.size()));
        out.append(e.content);
    }
    return out;
}

bool readBackupHeader(const QByteArray &bytes, DateTime *created)
{
    // Only the first three fields are read, so a backup with damaged entries still yields its
    // creation time; the version text is read and dropped.
    BackupReader r(bytes);
    QByteArray text;
    double value = 0;
    if (!r.readText(&text) || text != kMagic || !r.readText(&text) || !r.readDouble(&value))
        return false;
    *created = value;
    return true;
}

BackupReadResult readBackupImage(const QByteArray &bytes, BackupImage *image, QString *error)
{
    *image = BackupImage{};
    // The image was reset just above, so a failed read never leaves data from an earlier call.
    BackupReader r(bytes);
    QByteArray text;
    // A wrong or missing magic is reported as NotABackup, which restoreBackup passes on as a
    // result that changed nothing.
    if (!r.readText(&text) || text != kMagic) {
        if (error)
            *error = QStringLiteral("not a backup file");
        return BackupReadResult::NotABackup;
    }
    double created = 0;
    if (!r.readText(&text) || !r.readDouble(&created)) {
        if (error)
            *error = QStringLiteral("the header is truncated");
        return BackupReadResult::NotABackup;
    }
    // Version and time are stored before the end mark is sought, so they remain even when the rest
    // of the header fails.
    image->version = QString::fromLatin1(text);
    image->created = created;
    // A writer may put further texts into the header before its end mark.
    do {
        if (!r.readText(&text)) {
            if (error)
                *error = QStringLiteral("the header has no end");
            return BackupReadResult::NotABackup;
        }
    } while (text.size() != 1 || text.at(0) != kEndOfHeader);

    // Entries run until the bytes are used up; a file ending right after the end mark holds no
    // entries and still reads Ok.
    while (!r.atEnd()) {
        BackupEntry entry;
        qint32 size = 0;
        if (!r.readText(&text) || !r.readInt(&size)) {
            if (error)
                *error = QStringLiteral("entry %1 is truncated").arg(image->entries.size() + 1);
            return BackupReadResult::BrokenEntry;
        }
        entry.path = QString::fromLatin1(text);
        // A negative size or one larger than the bytes left marks the entry broken; entries read
        // so far stay in *image.
        if (size < 0 || !r.readBlock(size, &entry.content)) {
            if (error)
                *error = QStringLiteral("entry %1 (%2) announces %3 bytes")
                             .arg(image->entries.size() + 1)
                             .arg(entry.path)
                             .arg(size);
            return BackupReadResult::BrokenEntry;
        }
        image->entries.push_back(std::move(entry));
    }
    return BackupReadResult::Ok;
}

QString backupTargetPath(const QString &entryPath, const BackupPaths &paths)
{
    QString path = entryPath;
    // Both "\" and "/" are accepted as separators before matching.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return QString();
    // A data file matches only when it lies directly in appDir, with no folder in its relative
    // path.
    for (const QString &file : {paths.glossary, paths.bookCatalog, paths.noteCatalog, paths.learn}) {
        const QString rel = backupRelativePath(paths.appDir, file);
        if (!rel.isEmpty() && !rel.contains(QLatin1Char('/')) && path == rel)
            return rel;
    }
    // Otherwise the path must be exactly folder/name: a leading slash (slash at 0), no slash or a
    // second slash all reject it.
    const int slash = path.indexOf(QLatin1Char('/'));
    if (slash <= 0 || path.indexOf(QLatin1Char('/'), slash + 1) >= 0)
        return QString();
    const QString folder = path.left(slash);
    const QString name = path.mid(slash + 1);
    if (!isBackupHexName(name))
        return QString();
    for (const QString &dir : {paths.bookDir, paths.noteDir}) {
        // The folder must be bookDir or noteDir as a direct subfolder of appDir; the name is
        // upper-cased, so "c\00000000000000ab" becomes "c/00000000000000AB" when bookDir is
        // appDir/c.
        const QString rel = backupRelativePath(paths.appDir, dir);
        if (!rel.isEmpty() && !rel.contains(QLatin1Char('/')) && folder == rel)
            return rel + QLatin1Char('/') + name.toUpper();
    }
    return QString();
}

RestoreResult restoreBackup(const QByteArray &bytes, const BackupPaths &paths, QString *error,
                            const RestoreStepHook &onStep)
{
    QString why;
    BackupImage image;
    // A damaged header means no backup, while a damaged entry means a backup that cannot be used;
    // both leave the files untouched.
    switch (readBackupImage(bytes, &image, &why)) {
    case BackupReadResult::NotABackup:
        if (error)
            *error = why;
        return RestoreResult::NotABackup;
    case BackupReadResult::BrokenEntry:
        if (error)
            *error = why;
        return RestoreResult::Failed;
    case BackupReadResult::Ok:
        break;
    }

    // Every entry must name a file a backup can hold, once, and every data file must read
    // as the program reads it, before anything is touched.
    const std::pair<QString, qint32> dataKinds[] = {
        {backupRelativePath(paths.appDir, paths.glossary), kKindGlossary},
        {backupRelativePath(paths.appDir, paths.bookCatalog), kKindBookCatalog},
        {backupRelativePath(paths.appDir, paths.noteCatalog), kKindNoteCatalog},
        {backupRelativePath(paths.appDir, paths.learn), kKindLearnDays},
    };
    QStringList targets;
    QSet<QString> seen;
    // Because targets are normalised, two entries that differ only in separator or hex case
    // resolve to one target and are refused as duplicates.
    for (const BackupEntry &e : image.entries) {
        const QString target = backupTargetPath(e.path, paths);
        if (target.isEmpty()) {
            if (error)
                *error = QStringLiteral("the backup names a file it cannot hold: %1").arg(e.path.left(200));
            return RestoreResult::Failed;
        }
        if (seen.contains(target)) {
            if (error)
                *error = QStringLiteral("the backup is malformed: it holds %1 more than once").arg(target);
            return RestoreResult::Failed;
        }
        seen.insert(target);
        targets.append(target);
        // A data file whose path lies outside appDir has an empty name here and matches no entry,
        // since targets are never empty.
        for (const auto &[name, kind] : dataKinds) {
            QString why;
            if (target == name && !checkDataFileBytes(e.content, kind, &why)) {
                if (error)
                    *error = QStringLiteral("the backup holds a damaged %1: %2").arg(target, why);
                return RestoreResult::Failed;
            }
        }
    }

    // RestoreKeeper sets the current files aside; keep and startWriting must both succeed before
    // any entry is written.
    RestoreKeeper kept(paths, onStep);
    if (!kept.keep(targets, &why) || !kept.startWriting(&why)) {
        QString back;
        // When putting the files back also fails, the message adds where the kept copies lie so
        // they can be recovered by hand.
        if (!kept.rollBack(&back))
            why += QStringLiteral("; %1; your previous files are in %2").arg(back, kept.folder());
        if (error)
            *error = why;
        return RestoreResult::Failed;
    }
    // Setting the files aside empties these folders, so they are made again before page and note
    // files go in.
    QDir().mkpath(paths.noteDir);
    QDir().mkpath(paths.bookDir);
    for (size_t i = 0; i < image.entries.size(); ++i) {
        // targets runs parallel to image.entries: index i holds the checked target of entry i.
        const QString full = paths.appDir + QLatin1Char('/') + targets.at(qsizetype(i));
        if (!writeFileAtomically(full, image.entries[i].content, &why)) {
            QString back;
            if (!kept.rollBack(&back))
                why += QStringLiteral("; %1; your previous files are in %2").arg(back, kept.folder());
            if (error)
                *error = why;
            return RestoreResult::Failed;
        }
        // onStep is told the index of each entry once its write has finished.
        if (onStep)
            onStep(RestoreStep::EntryWritten, int(i));
    }
    // complete runs only after every entry is written; each failure path above returns before it.
    kept.complete();
    return RestoreResult::Done;
}

} // namespace verbo
