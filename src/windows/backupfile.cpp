/*
 * Backs up and restores the learner's data: the glossary, the book and note catalogs with the page
 * and note files they list, and the learn file. CollectBackupEntries reads each existing file
 * under a path relative to the application folder. WriteBackupImage lays the entries out as a
 * little-endian stream of length-prefixed texts after a header, and ReadBackupImage parses that
 * stream with bounds checks on every read. RestoreBackup checks every entry's target with
 * BackupTargetPath before touching the disk. KeptFiles then saves the current files into a stamped
 * folder, the entries are written, and if any write fails the saved files are put back.
 */
#include "windows/backupfile.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstdio>
#include <cstring>

namespace verbo {

namespace {

// Written as a 3-byte text without the terminating nul; ReadBackupImage compares the first text
// with it.
const char kMagic[] = "vrb";
// Written as a one-byte text; the reader skips header texts until it meets one that is exactly
// this byte.
const char kEndOfHeader = '\x02';

// Bounded reading of the backup: every read says whether the bytes were there.
class BackupReader {
public:
    // Keeps only a reference, so the byte array must outlive the reader; reading starts at offset
    // 0.
    explicit BackupReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    // A failed read leaves the position where it was.
    bool readInt(qint32 *value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }

    // The 8 bytes are the double's bits, copied as they are, which mirrors how WriteBackupImage
    // stores the creation time.
    bool readDouble(double *value)
    {
        if (remaining() < 8)
            return false;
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
        // The 4 length bytes are already consumed here, so after a short text the reader is past
        // them.
        if (remaining() < length)
            return false;
        *text = m_bytes.mid(m_pos, length);
        m_pos += length;
        return true;
    }

    // The length comes from the caller; a negative length or one beyond the end fails without
    // moving.
    bool readBlock(qint32 length, QByteArray *block)
    {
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

// The counterpart of readInt: 4 bytes, least significant first.
void appendInt(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// No terminator is written; readText gets the size back from the 4-byte prefix.
void appendText(QByteArray &out, const QByteArray &text)
{
    appendInt(out, qint32(text.size()));
    out.append(text);
}

// Empty when the path lies outside appDir or is appDir itself. For example, with appDir "/a",
// "/a/x/y" gives "x/y", while "/b/y" gives "../b/y" and so gives empty.
QString relativeTo(const QString &appDir, const QString &path)
{
    const QString rel = QDir(appDir).relativeFilePath(path);
    if (rel.isEmpty() || rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel))
        return QString();
    return rel;
}

// The relative path as the backup stores it: folder and file joined by "\".
QString storedPath(const QString &appDir, const QString &path)
{
    QString rel = relativeTo(appDir, path);
    // For example, "folder/NAME" is stored as "folder\NAME"; BackupTargetPath turns it back.
    rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rel;
}

// Exactly 16 hex digits in either case, the form BackupHexName produces.
bool isHexName(const QString &name)
{
    if (name.size() != 16)
        return false;
    for (QChar c : name)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// An open failure and a read failure are both reported as "path: reason"; an empty file succeeds
// with no bytes.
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
bool addIfPresent(const TZefBackupPaths &paths, const QString &path, std::vector<TZefBackupEntry> *entries,
                  QString *error)
{
    // Missing paths and folders are skipped without an error.
    if (!QFileInfo(path).isFile())
        return true;
    const QString stored = storedPath(paths.appDir, path);
    // A file outside the application folder has no relative path and is left out silently.
    if (stored.isEmpty())
        return true;
    TZefBackupEntry entry;
    entry.path = stored;
    if (!readWholeFile(path, &entry.content, error))
        return false;
    entries->push_back(std::move(entry));
    return true;
}

// An empty setting yields no names instead of the listing of the current directory. Hidden and
// system files are included, subfolders are not.
QStringList filesIn(const QString &dir)
{
    if (dir.isEmpty())
        return {};
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool moveFile(const QString &from, const QString &to)
{
    // rename() replaces the target in one step on the same file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The learner's current files, kept beside the data while a restore writes over them.
class KeptFiles {
public:
    // Keeps a reference to paths, which must outlive this object.
    explicit KeptFiles(const TZefBackupPaths &paths) : m_paths(paths) {}

    bool keep(const QStringList &dataTargets, QString *error)
    {
        // Milliseconds in the stamp keep the folders of restores within the same second apart.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        m_folder = m_paths.appDir + QStringLiteral("/restore-kept-") + stamp;
        if (!QDir().mkpath(m_folder + QStringLiteral("/notes")) || !QDir().mkpath(m_folder + QStringLiteral("/pages"))) {
            *error = QStringLiteral("cannot create the folder %1").arg(m_folder);
            return false;
        }
        for (const QString &target : dataTargets) {
            const QString full = m_paths.appDir + QLatin1Char('/') + target;
            // A data file absent now is remembered, so putBack deletes the one the restore
            // creates.
            if (!QFileInfo(full).isFile()) {
                m_created.append(full);
                continue;
            }
            // Data targets hold no slash, so the file name alone is unique in the folder. The file
            // is copied, not moved, so the data stays in place while the restore runs.
            const QString copy = m_folder + QLatin1Char('/') + QFileInfo(full).fileName();
            if (!QFile::copy(full, copy)) {
                *error = QStringLiteral("cannot keep a copy of %1").arg(full);
                return false;
            }
            m_copies.append({full, copy});
        }
        // The page and note files move aside: this is what empties their folders.
        if (!moveAll(m_paths.noteDir, m_folder + QStringLiteral("/notes"), &m_movedNotes, error) ||
            !moveAll(m_paths.bookDir, m_folder + QStringLiteral("/pages"), &m_movedPages, error))
            return false;
        return true;
    }

    // Puts everything back as it was before the restore started.
    bool putBack()
    {
        // Each step runs even after an earlier one fails ("x && ok", not "ok && x"), so as much as
        // possible goes back.
        bool ok = true;
        // The restored page and note files are removed first, so the moved originals return into
        // empty folders.
        ok = clear(m_paths.noteDir) && ok;
        ok = clear(m_paths.bookDir) && ok;
        ok = moveBack(m_movedNotes, m_paths.noteDir, m_folder + QStringLiteral("/notes")) && ok;
        ok = moveBack(m_movedPages, m_paths.bookDir, m_folder + QStringLiteral("/pages")) && ok;
        // Each copy goes back over whatever the restore wrote to that data file.
        for (const auto &c : std::as_const(m_copies))
            ok = moveFile(c.second, c.first) && ok;
        for (const QString &created : std::as_const(m_created))
            QFile::remove(created);
        // The kept folder is deleted only when everything went back; otherwise it stays, and
        // folder() still names it for the error text.
        if (ok)
            discard();
        return ok;
    }

    // Can be called more than once; afterwards folder() is empty.
    void discard()
    {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        m_folder.clear();
    }

    QString folder() const { return m_folder; }

private:
    // Stops at the first failure; the names moved before it are already in *moved, so putBack can
    // return them.
    static bool moveAll(const QString &dir, const QString &to, QStringList *moved, QString *error)
    {
        for (const QString &name : filesIn(dir)) {
            if (!moveFile(dir + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
                *error = QStringLiteral("cannot move %1 aside").arg(dir + QLatin1Char('/') + name);
                return false;
            }
            moved->append(name);
        }
        return true;
    }

    // Removes what the restore wrote into a folder (every file now in it).
    static bool clear(const QString &dir)
    {
        bool ok = true;
        for (const QString &name : filesIn(dir))
            ok = QFile::remove(dir + QLatin1Char('/') + name) && ok;
        return ok;
    }

    static bool moveBack(const QStringList &names, const QString &dir, const QString &from)
    {
        // The folder is created again before the files return, in case it is missing.
        bool ok = QDir().mkpath(dir);
        for (const QString &name : names)
            ok = moveFile(from + QLatin1Char('/') + name, dir + QLatin1Char('/') + name) && ok;
        return ok;
    }

    const TZefBackupPaths &m_paths;
    QString m_folder;
    QStringList m_movedNotes;
    QStringList m_movedPages;
    QList<std::pair<QString, QString>> m_copies; // original, copy
    QStringList m_created;
};

} // namespace

TZefBackupPaths TZefBackupPaths::FromValues(const NamedValues &values)
{
    TZefBackupPaths p;
    p.appDir = values.GetValue(QLatin1String(names::AppDir));
    p.glossary = values.GetValue(QLatin1String(names::MyGlossary));
    p.bookCatalog = values.GetValue(QLatin1String(names::MyBookCatalog));
    p.bookDir = values.GetValue(QLatin1String(names::BookDir));
    p.noteCatalog = values.GetValue(QLatin1String(names::MyNoteCatalog));
    p.noteDir = values.GetValue(QLatin1String(names::NoteDir));
    p.learn = values.GetValue(QLatin1String(names::MyLearn));
    return p;
}

// Stops at the first file that cannot be made ready, leaving that call's error.
bool EnsureBackupDataFiles(const TZefBackupPaths &paths, QString *error)
{
    return EnsureGlossaryFile(paths.glossary, error) && EnsureBookCatalogFile(paths.bookCatalog, error) &&
           EnsureNoteCatalogFile(paths.noteCatalog, error) && EnsureLearnFile(paths.learn, error);
}

// Zero-padded uppercase hex, for example 26 gives "000000000000001A". A negative number wraps
// through quint64, so -1 gives "FFFFFFFFFFFFFFFF".
QString BackupHexName(qint64 number)
{
    return QStringLiteral("%1").arg(quint64(number), 16, 16, QLatin1Char('0')).toUpper();
}

// Entries come in this order: glossary, book catalog and its page files, note catalog and its note
// files, learn file.
bool CollectBackupEntries(const TZefBackupPaths &paths, std::vector<TZefBackupEntry> *entries, QString *error)
{
    entries->clear();
    if (!addIfPresent(paths, paths.glossary, entries, error))
        return false;

    if (QFileInfo(paths.bookCatalog).isFile()) {
        if (!addIfPresent(paths, paths.bookCatalog, entries, error))
            return false;
        TZefDatabaseInfo header;
        std::vector<TZefBookCat> pages;
        LoadBookCatalogFile(paths.bookCatalog, header, pages);
        for (const TZefBookCat &page : pages) {
            const qint64 id = page.id;
            // Page id N owns two files, 2N and 2N+1; for example, id 5 gives ...000A and ...000B.
            if (!addIfPresent(paths, paths.bookDir + QLatin1Char('/') + BackupHexName(id * 2), entries, error) ||
                !addIfPresent(paths, paths.bookDir + QLatin1Char('/') + BackupHexName(id * 2 + 1), entries, error))
                return false;
        }
    }

    if (QFileInfo(paths.noteCatalog).isFile()) {
        if (!addIfPresent(paths, paths.noteCatalog, entries, error))
            return false;
        TZefDatabaseInfo header;
        std::vector<TZefNoteCat> notes;
        LoadNoteCatalogFile(paths.noteCatalog, header, notes);
        for (const TZefNoteCat &note : notes)
            if (!addIfPresent(paths, paths.noteDir + QLatin1Char('/') + BackupHexName(note.id), entries, error))
                return false;
    }

    return addIfPresent(paths, paths.learn, entries, error);
}

QByteArray WriteBackupImage(const TZefBackupImage &image)
{
    // Only a size hint for reserve: 64 bytes for the header's lengths and mark, and 8 per entry
    // for its two 4-byte lengths.
    qsizetype total = 64 + image.version.size();
    for (const TZefBackupEntry &e : image.entries)
        total += 8 + e.path.size() + e.content.size();
    QByteArray out;
    out.reserve(total);
    appendText(out, QByteArray(kMagic));
    // The version is stored as Latin-1, so characters outside it do not survive.
    appendText(out, image.version.toLatin1());
    char date[8];
    quint64 bits = 0;
    // The double's bits, written little-endian, are what readDouble turns back into the same
    // value.
    std::memcpy(&bits, &image.created, sizeof bits);
    qToLittleEndian(bits, date);
    out.append(date, 8);
    appendText(out, QByteArray(1, kEndOfHeader));
    for (const TZefBackupEntry &e : image.entries) {
        // Each entry is a path text, a 4-byte content length, then the content bytes. No entry
        // count is stored.
        appendText(out, e.path.toLatin1());
        appendInt(out, qint32(e.content.size()));
        out.append(e.content);
    }
    return out;
}

// The image is reset first. A header fault gives NotABackup and an entry fault gives BrokenEntry,
// keeping the entries read before the fault.
BackupReadResult ReadBackupImage(const QByteArray &bytes, TZefBackupImage *image, QString *error)
{
    *image = TZefBackupImage{};
    BackupReader r(bytes);
    QByteArray text;
    // A file too short for the first text also fails here.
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
    image->version = QString::fromLatin1(text);
    image->created = created;
    // A writer may put further texts into the header before its end mark.
    do {
        // A header without the end mark runs to the end of the bytes and fails here.
        if (!r.readText(&text)) {
            if (error)
                *error = QStringLiteral("the header has no end");
            return BackupReadResult::NotABackup;
        }
    } while (text.size() != 1 || text.at(0) != kEndOfHeader);

    // Entries run to the end of the bytes; the reader stops when exactly no bytes remain.
    while (!r.atEnd()) {
        TZefBackupEntry entry;
        qint32 size = 0;
        if (!r.readText(&text) || !r.readInt(&size)) {
            if (error)
                *error = QStringLiteral("entry %1 is truncated").arg(image->entries.size() + 1);
            return BackupReadResult::BrokenEntry;
        }
        entry.path = QString::fromLatin1(text);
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

// Accepts only two shapes: the bare name of one of the four data files, or "folder/NAME", where
// folder is the book or note folder's relative name and NAME is 16 hex digits. For example, with
// bookDir appDir+"/pages", "pages\000000000000000a" gives "pages/000000000000000A"; "pages/sub/x"
// and "../x" give empty.
QString BackupTargetPath(const QString &entryPath, const TZefBackupPaths &paths)
{
    QString path = entryPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return QString();
    for (const QString &file : {paths.glossary, paths.bookCatalog, paths.noteCatalog, paths.learn}) {
        const QString rel = relativeTo(paths.appDir, file);
        // A data file outside appDir or inside a subfolder can never be a target.
        if (!rel.isEmpty() && !rel.contains(QLatin1Char('/')) && path == rel)
            return rel;
    }
    const int slash = path.indexOf(QLatin1Char('/'));
    // Exactly one slash, and not at the start.
    if (slash <= 0 || path.indexOf(QLatin1Char('/'), slash + 1) >= 0)
        return QString();
    const QString folder = path.left(slash);
    const QString name = path.mid(slash + 1);
    if (!isHexName(name))
        return QString();
    for (const QString &dir : {paths.bookDir, paths.noteDir}) {
        const QString rel = relativeTo(paths.appDir, dir);
        if (!rel.isEmpty() && !rel.contains(QLatin1Char('/')) && folder == rel)
            return rel + QLatin1Char('/') + name.toUpper();
    }
    return QString();
}

RestoreResult RestoreBackup(const QByteArray &bytes, const TZefBackupPaths &paths, QString *error)
{
    QString why;
    TZefBackupImage image;
    switch (ReadBackupImage(bytes, &image, &why)) {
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

    // Every entry must name a file a backup can hold before anything is touched.
    QStringList targets;
    // targets stays index-aligned with image.entries; dataTargets holds each top-level file once,
    // however often the backup names it.
    QStringList dataTargets;
    for (const TZefBackupEntry &e : image.entries) {
        const QString target = BackupTargetPath(e.path, paths);
        if (target.isEmpty()) {
            if (error)
                *error = QStringLiteral("the backup names a file it cannot hold: %1").arg(e.path.left(200));
            return RestoreResult::Failed;
        }
        targets.append(target);
        if (!target.contains(QLatin1Char('/')) && !dataTargets.contains(target))
            dataTargets.append(target);
    }

    KeptFiles kept(paths);
    // keep can fail halfway; putBack undoes whatever it already copied or moved.
    if (!kept.keep(dataTargets, &why)) {
        kept.putBack();
        if (error)
            *error = why;
        return RestoreResult::Failed;
    }
    // The folders may not exist yet when the learner had no pages or notes.
    QDir().mkpath(paths.noteDir);
    QDir().mkpath(paths.bookDir);
    // Entries are written in order, so when two entries share a target the later one wins.
    for (size_t i = 0; i < image.entries.size(); ++i) {
        const QString full = paths.appDir + QLatin1Char('/') + targets.at(qsizetype(i));
        if (!WriteFileAtomically(full, image.entries[i].content, &why)) {
            // When putBack also fails, the kept folder remains and its path is added to the error.
            const bool back = kept.putBack();
            if (error) {
                *error = why;
                if (!back)
                    *error += QStringLiteral("; your previous files are in %1").arg(kept.folder());
            }
            return RestoreResult::Failed;
        }
    }
    // Only after every write succeeded are the kept files deleted.
    kept.discard();
    return RestoreResult::Done;
}

} // namespace verbo
