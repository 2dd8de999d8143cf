/*
 * Reads and writes the program's data files: a record stream is deflated, then enciphered with a
 * password, and replaced on disk through a temporary file, fsync and rename. Loading either
 * unpacks the whole file (loadDataFile) or streams it through block-wise deciphering and inflating
 * into a reader callback (readDataFile). A file that cannot be opened, deciphered, inflated or
 * understood is reported, and its absolute path is kept in a mutex-guarded set of damaged paths.
 * Before each save, readsBack checks that the loaders would accept the packed result, and a file
 * still marked damaged is renamed aside first.
 */
#include "core/datafile.h"

#include "core/cipher.h"
#include "core/compression.h"
#include "core/recordfields.h"
#include "core/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verbo {

// Written into the product field of each new header, and into any header whose product field is
// empty when it is saved.
const char kProductName[] = "Verbosaurian";

namespace {

// A function-local static, so the reporter exists before first use. It stays empty until
// setCorruptedFileReporter installs one.
CorruptedFileReporter &reporter()
{
    static CorruptedFileReporter r;
    return r;
}

// Guards damagedPaths, which loads and saves on any thread read and change.
QMutex g_damagedMutex;
QSet<QString> &damagedPaths()
{
    static QSet<QString> paths;
    return paths;
}

// Keys on the absolute path, so a relative and an absolute spelling of one file share a single
// mark.
QString damagedKey(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

void setDamaged(const QString &path, bool damaged)
{
    QMutexLocker lock(&g_damagedMutex);
    if (damaged)
        damagedPaths().insert(damagedKey(path));
    else
        damagedPaths().remove(damagedKey(path));
}

// Builds "what path: reason", with the path in native separators and the reason from strerror of
// the saved errno.
QString systemError(const QString &what, const QString &path, int err)
{
    return what + QStringLiteral(" ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

// The format version written into each header of a kind. Kinds not listed here get "1.0".
QByteArray kindVersion(qint32 kind)
{
    switch (kind) {
    case kKindGlossary:
        return "1.2";
    case kKindBookCatalog:
        return "1.1";
    case kKindConfig:
        return "1.3";
    default:
        return "1.0";
    }
}

// Count and last id keep FileHeader's defaults; recordStream fills in the count when the records
// are written.
FileHeader newHeader(qint32 kind, DateTime created)
{
    FileHeader header;
    header.version = kindVersion(kind);
    header.product = QString::fromLatin1(kProductName);
    header.created = created;
    header.kind = kind;
    return header;
}

// ---- report --------------------------------------------------------------------------

void setCorruptedFileReporter(CorruptedFileReporter r) { reporter() = std::move(r); }

// Only the first "%s" is replaced, and "%S" also matches. For example, "Cannot read %s." with
// "a.dat" gives "Cannot read a.dat."; a template without the marker comes back unchanged.
QString corruptedFileMessage(const QString &templateText, const QString &fileName)
{
    QString message = templateText;
    const int at = message.indexOf(QLatin1String("%s"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        message.replace(at, 2, fileName);
    return message;
}

// The path is marked damaged even when quiet, so the next save still moves the unreadable file
// aside. Only the file name, not the folder, goes to the reporter.
void reportCorruptedFile(const QString &path, bool quiet)
{
    setDamaged(path, true);
    if (!quiet && reporter())
        reporter()(QFileInfo(path).fileName());
}

// ---- container -----------------------------------------------------------------------

bool packData(const QByteArray &plain, QByteArray *packed, const QByteArray &password)
{
    // Compression comes before enciphering. The cipher works in place on the compressed bytes,
    // which then become the result.
    QByteArray compressed;
    if (!deflateData(plain, &compressed)) {
        packed->clear();
        return false;
    }
    Cipher cipher(password);
    // On either failure *packed is left empty, so a caller never gets half-processed bytes.
    if (!cipher.encrypt(compressed.data(), std::size_t(compressed.size()))) {
        packed->clear();
        return false;
    }
    *packed = std::move(compressed);
    return true;
}

bool unpackData(const QByteArray &packed, QByteArray *plain, const QByteArray &password)
{
    // Copies the input, because deciphering works in place and must not alter the caller's bytes.
    return unpackData(QByteArray(packed), plain, password);
}

bool unpackData(QByteArray &&packed, QByteArray *plain, const QByteArray &password)
{
    plain->clear();
    QByteArray compressed = std::move(packed);
    Cipher cipher(password);
    // The inflated size is capped by the limit for this many stored bytes. Data that would expand
    // beyond it counts as unreadable.
    if (!cipher.decrypt(compressed.data(), std::size_t(compressed.size()))) // detaches when shared
        return false;
    return inflateData(compressed, plain, inflateLimitFor(compressed.size()));
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // mkstemp fills in the template's placeholder and opens a new file exclusively, so two writers
    // never share one temporary file.
    QByteArray temp = atomicTempTemplate(path);
    const int fd = ::mkstemp(temp.data());
    auto fail = [&](const QString &what, int err) {
        if (error)
            *error = systemError(what, path, err);
        return false;
    };
    if (fd < 0)
        return fail(QStringLiteral("Cannot write"), errno);
    struct stat st;
    // Carries over the permission bits of the file being replaced. A new file keeps mkstemp's
    // owner-only mode.
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char *p = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    int err = 0;
    // Loops until every byte is written: short writes advance the pointer, EINTR retries, and any
    // other error stops the loop.
    while (left && !err) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR)
                err = errno;
        } else {
            p += n;
            left -= std::size_t(n);
        }
    }
    // The contents reach the disk before the rename. Otherwise a crash could leave the new name
    // pointing at an empty or partial file.
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    // rename replaces the target name in one step, so readers see either the whole old file or the
    // whole new one.
    if (!err && ::rename(temp.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.constData());
        return fail(QStringLiteral("Cannot write"), err);
    }
    // Make the new name durable too.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    // A failure to open or sync the folder does not fail the save, since the file is already in
    // place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool isMarkedDamaged(const QString &path)
{
    QMutexLocker lock(&g_damagedMutex);
    return damagedPaths().contains(damagedKey(path));
}

// Returns the new path, or "" both when the file does not exist and when the rename fails. Callers
// tell the two apart by checking whether the file still exists.
QString moveDamagedFileAside(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    const QString base = info.absoluteFilePath() + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // When the timestamped name is taken (two moves within one second), "-2", "-3" and so on are
    // appended until a free name is found.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(info.absoluteFilePath()).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = systemError(QStringLiteral("Cannot move aside the damaged file"), path, errno);
        return QString();
    }
    return target;
}

bool saveDataFile(const QString &path, const RecordStream &stream, const QByteArray &password, QString *error)
{
    QString why;
    // What could not be read back would be lost with the next save: refuse it now, while
    // the old file is still whole.
    const auto refuse = [&] {
        if (error)
            *error = QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
        return false;
    };
    // readsBack is called here only to word the reason. It fails on the same fitsFormat test.
    if (!stream.fitsFormat()) {
        readsBack(stream, 0, &why);
        return refuse();
    }
    QByteArray packed;
    if (!packData(stream.data(), &packed, password)) {
        if (error)
            *error = QStringLiteral("Cannot compress the data of ") + QDir::toNativeSeparators(path);
        return false;
    }
    // Checks against the packed size, because that is the size the loaders will see: the inflate
    // limit and the record budget both grow with it.
    if (!readsBack(stream, packed.size(), &why))
        return refuse();
    if (isMarkedDamaged(path)) {
        // Keep what could not be read, so that it can still be rescued.
        QString moveError;
        // Saving stops only when the damaged file is still there. A file that has meanwhile
        // vanished needs nothing moved.
        if (moveDamagedFileAside(path, &moveError).isEmpty() && QFileInfo::exists(path)) {
            if (error)
                *error = moveError;
            return false;
        }
        // After the damaged copy is moved aside, the new write replaces nothing unreadable, so the
        // mark is cleared.
        setDamaged(path, false);
    }
    return writeFileAtomically(path, packed, error);
}

bool loadDataFile(const QString &path, RecordStream &stream, const QByteArray &password, bool quiet)
{
    QFile file(path);
    // A missing file counts as success and leaves the stream untouched; the clear below happens
    // only for existing files.
    if (!file.exists())
        return true;
    stream.clear();
    QByteArray packed;
    // Files above kMaxDataFileSize are treated as damaged without being read.
    bool ok = file.open(QIODevice::ReadOnly) && file.size() <= kMaxDataFileSize;
    if (ok) {
        packed = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    QByteArray plain;
    if (ok)
        ok = unpackData(std::move(packed), &plain, password);
    if (!ok) {
        reportCorruptedFile(path, quiet);
        return false;
    }
    // A successful load clears an earlier damaged mark, so a later save does not move this file
    // aside.
    setDamaged(path, false);
    stream = RecordStream(std::move(plain));
    return true;
}

bool readDataFile(const QString &path, const std::function<bool(RecordStream &)> &read, const QByteArray &password,
                  bool quiet)
{
    QFile file(path);
    if (!file.exists())
        return true;
    const auto damaged = [&] {
        reportCorruptedFile(path, quiet);
        return false;
    };
    // Unlike loadDataFile, an open or size failure here is reported as damage straight away.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDataFileSize)
        return damaged();
    Cipher cipher(password);
    if (!cipher.isValid())
        return damaged();
    const qint64 fileSize = file.size();
    qint64 done = 0;
    // Compressed bytes: read, and deciphered, in whole blocks; only the file's last piece
    // may end in a partial block.
    auto input = [&](char *buffer, qsizetype max) -> qsizetype {
        // Rounds the request down to a multiple of 8 and never past the file's end. For example,
        // with max 100 and 30 bytes left it reads 30; with 1000 left it reads 96.
        const qsizetype want = qsizetype(std::min<qint64>(max & ~qsizetype(7), fileSize - done));
        qsizetype got = 0;
        while (got < want) {
            const qint64 n = file.read(buffer + got, want - got);
            if (n <= 0)
                return -1; // the file shrank or cannot be read
            got += qsizetype(n);
        }
        done += got;
        if (got > 0 && !cipher.decrypt(buffer, std::size_t(got)))
            return -1;
        return got;
    };
    // The inflate limit for the file's size also applies to streaming, so a small file cannot
    // expand without bound.
    InflateStream inflater(input, inflateLimitFor(fileSize));
    RecordStream stream;
    // Real data files compress to about a third; the guess only sizes record lists.
    stream.setSource([&inflater](QByteArray &buffer, qsizetype want) { return inflater.read(buffer, want); },
                     qsizetype(std::min<qint64>(fileSize * 4, inflateLimitFor(fileSize))));
    // The reader must accept the records, and the inflater must then finish successfully; failing
    // either one marks the file damaged.
    const bool understood = read(stream);
    if (!understood || !inflater.finish())
        return damaged();
    setDamaged(path, false);
    return true;
}

// ---- what a file can hold -----------------------------------------------------------

qint64 recordBudget(qint32 kind, qint64 fileSize)
{
    // Each file may hold 4096 records more than its size alone allows, so tiny files with many
    // short records still load.
    constexpr qint64 kSmallFileRecords = 4096;
    const qint64 bytesPerRecord = kind == kKindGlossary ? 2 : 1;
    // Glossary records are allowed one per two stored bytes, others one per byte. A 10000-byte
    // glossary may hold 4096 + 5000 = 9096 records; a negative size counts as 0.
    return kSmallFileRecords + std::max<qint64>(fileSize, 0) / bytesPerRecord;
}

namespace {

// Counts the records the reader would take from stream (after the header h), up to the
// budget of a file of storedSize bytes; false when there are more.
bool recordsWithinBudget(RecordStream &s, const FileHeader &h, qint64 storedSize, QString *why)
{
    qint64 budget = recordBudget(h.kind, storedSize);
    qint64 present = 0;
    // A learn file has a second header for the item list right after the first. Its records are
    // estimated from the bytes left, not read one by one.
    if (h.kind == kKindLearnDays) {
        // Two lists of fixed-size records; a record cut short still counts as one.
        const FileHeader b = readHeader(s);
        if (b.kind != kKindLearnItems)
            return true;
        qint64 rest = s.size() - s.position();
        const auto take = [&rest](qint32 count, qint64 size) {
            // Counts at most as many records as the remaining bytes could start, rounding up. With
            // 100 bytes left, records of 30 bytes and a count of 10, this takes 4 and leaves 0
            // bytes.
            const qint64 n = count <= 0 ? 0 : std::min<qint64>(count, (rest + size - 1) / size);
            rest = std::max<qint64>(0, rest - n * size);
            return n;
        };
        present = take(h.count, kLearnDayRecordSize);
        present += take(b.count, kLearnItemRecordSize);
    } else {
        // When the declared count already fits, no records need to be parsed.
        if (h.count <= budget)
            return true;
        const auto count = [&](auto readOne) {
            // Stops after budget + 1 records at the latest, enough to prove the limit is passed
            // without reading a huge declared count in full.
            for (qint32 i = 0; i < h.count && !s.atEnd() && present <= budget; ++i, ++present)
                readOne(s);
        };
        switch (h.kind) {
        case kKindGlossary:
            count(readGlossaryRecord);
            break;
        case kKindVoiceCatalog:
            count(readVoiceCat);
            break;
        case kKindNoteCatalog:
            count(readNoteCat);
            break;
        case kKindBookCatalog:
            count(readBookCat);
            break;
        case kKindConfig:
            count(readConfigCat);
            break;
        default:
            // Kinds without a record reader here are not checked.
            return true;
        }
    }
    if (present <= budget)
        return true;
    if (why)
        *why = QStringLiteral("%1 records are more than a data file of %2 bytes can hold (at most %3)")
                   .arg(present)
                   .arg(storedSize)
                   .arg(budget);
    return false;
}

} // namespace

bool readsBack(const RecordStream &plain, qint64 storedSize, QString *why)
{
    if (!plain.fitsFormat()) {
        if (why)
            *why = QStringLiteral("the text at byte %1 is longer than the %2 bytes a data file can hold in one field")
                       .arg(plain.overlongTextAt())
                       .arg(kMaxTextBytes);
        return false;
    }
    // A loader would refuse to inflate more than this limit allows for the stored size, so such
    // data could not be read back.
    if (plain.size() > inflateLimitFor(storedSize)) {
        if (why)
            *why = QStringLiteral("%1 bytes compress to %2, more than a data file of that size may hold when read")
                       .arg(plain.size())
                       .arg(storedSize);
        return false;
    }
    // Reads from its own copy of the stream, so plain's position is left as it was.
    RecordStream s(plain.data());
    const FileHeader h = readHeader(s);
    // Headerless documents (note and page texts) hold no records.
    if (h.version.isEmpty())
        return true;
    return recordsWithinBudget(s, h, storedSize, why);
}

bool checkDataFileBytes(const QByteArray &stored, qint32 kind, QString *why)
{
    QByteArray plain;
    if (!unpackData(stored, &plain)) {
        if (why)
            *why = QStringLiteral("it cannot be deciphered and decompressed");
        return false;
    }
    RecordStream s(std::move(plain));
    const FileHeader h = readHeader(s);
    const bool learn = kind == kKindLearnDays;
    // Learn files are checked here without the version test; every other kind must carry a
    // version.
    if (h.kind != kind || (!learn && h.version.isEmpty())) {
        if (why)
            *why = QStringLiteral("it is not a data file of its kind");
        return false;
    }
    if (learn) {
        // Looks at the second header through a separate stream, so s stays just after the first
        // header, where recordsWithinBudget expects to read the second one itself.
        RecordStream second(s.data());
        second.seek(s.position());
        if (readHeader(second).kind != kKindLearnItems) {
            if (why)
                *why = QStringLiteral("it is not a data file of its kind");
            return false;
        }
    }
    return recordsWithinBudget(s, h, stored.size(), why);
}

// ---- header and records --------------------------------------------------------------

void writeHeader(RecordStream &s, const FileHeader &h)
{
    // The field order must match readHeader exactly. A change here makes existing files unreadable
    // unless readHeader changes with it.
    s.writeAnsi(h.version);
    s.writeWide(h.reserved1);
    s.writeWide(h.product);
    s.writeDateTime(h.created);
    s.writeInt(h.count);
    s.writeInt(h.kind);
    s.writeInt(h.lastId);
    s.writeWide(h.reserved2);
}

FileHeader readHeader(RecordStream &s)
{
    FileHeader h;
    h.version = s.readAnsi();
    h.reserved1 = s.readWide();
    h.product = s.readWide();
    h.created = s.readDateTime();
    h.count = s.readInt();
    h.kind = s.readInt();
    h.lastId = s.readInt();
    h.reserved2 = s.readWide();
    return h;
}

void writeGlossaryRecord(RecordStream &s, const GlossaryEntry &r)
{
    // The field order must match readGlossaryRecord and the reader in loadGlossaryFile.
    s.writeInt(r.id);
    s.writeInt(r.status);
    s.writeWide(r.expression);
    s.writeWide(r.derived);
    s.writeWide(r.sentences);
    s.writeWide(r.translation);
    s.writeWide(r.comment);
    s.writeWide(r.author);
    s.writeDateTime(r.created);
    s.writeWide(r.modifier);
    s.writeDateTime(r.modified);
    s.writeInt(r.flags);
}

GlossaryEntry readGlossaryRecord(RecordStream &s)
{
    GlossaryEntry r;
    r.id = s.readInt();
    r.status = s.readInt();
    r.expression = s.readWide();
    r.derived = s.readWide();
    r.sentences = s.readWide();
    r.translation = s.readWide();
    r.comment = s.readWide();
    r.author = s.readWide();
    r.created = s.readDateTime();
    r.modifier = s.readWide();
    r.modified = s.readDateTime();
    r.flags = s.readInt();
    return r;
}

// Note catalogue fields are written and read through the shared field helpers, so both directions
// follow one definition.
void writeNoteCat(RecordStream &s, const NoteCatalogEntry &r) { writeRecordFields(s, r); }

NoteCatalogEntry readNoteCat(RecordStream &s) { return readRecordFields<NoteCatalogEntry>(s); }

void writeBookCat(RecordStream &s, const PageCatalogEntry &r)
{
    s.writeInt(r.id);
    s.writeWide(r.title);
    s.writeWide(r.podcast);
    s.writeWide(r.podcastCaption);
    s.writeDateTime(r.created);
}

PageCatalogEntry readBookCat(RecordStream &s)
{
    PageCatalogEntry r;
    r.id = s.readInt();
    r.title = s.readWide();
    r.podcast = s.readWide();
    r.podcastCaption = s.readWide();
    r.created = s.readDateTime();
    return r;
}

void writeVoiceCat(RecordStream &s, const VoiceCatalogEntry &r)
{
    s.writeWide(r.text);
    s.writeAnsi(r.language);
    s.writeAnsi(r.files);
    s.writeDateTime(r.date);
}

VoiceCatalogEntry readVoiceCat(RecordStream &s)
{
    VoiceCatalogEntry r;
    r.text = s.readWide();
    r.language = s.readAnsi();
    r.files = s.readAnsi();
    r.date = s.readDateTime();
    return r;
}

void writeConfigCat(RecordStream &s, const ConfigEntry &r)
{
    // One configuration value: its number and its text.
    s.writeInt(r.key);
    s.writeWide(r.value);
}

ConfigEntry readConfigCat(RecordStream &s)
{
    ConfigEntry r;
    r.key = s.readInt();
    r.value = s.readWide();
    return r;
}

// ---- creating missing files ----------------------------------------------------------

namespace {

bool ensureWith(const QString &path, const std::vector<qint32> &kinds, QString *error)
{
    const QFileInfo info(path);
    // An existing file is left as it is, even if it is damaged or of another kind.
    if (info.exists())
        return true;
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(info.absolutePath());
        return false;
    }
    RecordStream stream;
    const DateTime now = nowDateTime();
    // Writes one empty header per kind; the learn file gets two in a row, which matches the
    // second-header check in checkDataFileBytes.
    for (qint32 kind : kinds)
        writeHeader(stream, newHeader(kind, now));
    // New files are saved with an empty password, like every typed save here.
    return saveDataFile(path, stream, QByteArray(), error);
}

} // namespace

bool ensureDataFile(const QString &path, qint32 kind, QString *error) { return ensureWith(path, {kind}, error); }
bool ensureGlossaryFile(const QString &path, QString *error) { return ensureDataFile(path, kKindGlossary, error); }
bool ensureVoiceCatalogFile(const QString &path, QString *error)
{
    return ensureDataFile(path, kKindVoiceCatalog, error);
}
bool ensureNoteCatalogFile(const QString &path, QString *error)
{
    return ensureDataFile(path, kKindNoteCatalog, error);
}
bool ensureBookCatalogFile(const QString &path, QString *error)
{
    return ensureDataFile(path, kKindBookCatalog, error);
}
bool ensureConfigFile(const QString &path, QString *error) { return ensureDataFile(path, kKindConfig, error); }
bool ensureLearnFile(const QString &path, QString *error)
{
    return ensureWith(path, {kKindLearnDays, kKindLearnItems}, error);
}

// ---- whole files ---------------------------------------------------------------------

namespace {

template <class T, class Reader>
bool loadRecordFile(const QString &path, qint32 kind, FileHeader &header, std::vector<T> &records, bool quiet,
                    int minSize, Reader read)
{
    // Header and records are reset first, so on any failure the caller gets a fresh header and no
    // records.
    records.clear();
    header = newHeader(kind);
    FileHeader found;
    std::vector<T> got;
    // The budget decreases as records are read; a negative value means the file claims more
    // records than its size allows.
    qint64 budget = recordBudget(kind, QFileInfo(path).size());
    const bool ok = readDataFile(
        path,
        [&](RecordStream &stream) {
            found = readHeader(stream);
            if (found.kind != kind || found.version.isEmpty())
                return false;
            got = readRecords<T>(stream, found.count, minSize, read, &budget);
            return budget >= 0;
        },
        QByteArray(), quiet);
    // A missing file returns true without running the reader, so found stays empty and the fresh
    // header is kept.
    if (!ok || found.version.isEmpty())
        return ok;
    header = found;
    records = std::move(got);
    return true;
}

template <class T, class Writer>
RecordStream recordStream(qint32 kind, FileHeader &header, const std::vector<T> &records, qsizetype sizeGuess,
                          Writer write)
{
    header.version = kindVersion(kind);
    header.kind = kind;
    // header is updated in place, so after a save the caller's header carries the written count,
    // kind and version.
    header.count = qint32(records.size());
    if (header.product.isEmpty())
        header.product = QString::fromLatin1(kProductName);
    RecordStream stream;
    stream.data().reserve(sizeGuess);
    writeHeader(stream, header);
    for (const T &r : records)
        write(stream, r);
    return stream;
}

template <class T, class Writer>
bool saveRecordFile(const QString &path, qint32 kind, FileHeader &header, const std::vector<T> &records, QString *error,
                    qsizetype sizeGuess, Writer write)
{
    return saveDataFile(path, recordStream(kind, header, records, sizeGuess, write), QByteArray(), error);
}

} // namespace

bool loadGlossaryFile(const QString &path, FileHeader &header, std::vector<GlossaryEntry> &records, bool quiet)
{
    // Authors and modifiers mostly repeat: share their texts instead of copying each.
    QString author, modifier;
    auto read = [&author, &modifier](RecordStream &s) {
        GlossaryEntry r;
        r.id = s.readInt();
        r.status = s.readInt();
        r.expression = s.readWide();
        r.derived = s.readWide();
        r.sentences = s.readWide();
        r.translation = s.readWide();
        r.comment = s.readWide();
        // Must keep the same field order as writeGlossaryRecord.
        r.author = author = s.readWideLike(author);
        r.created = s.readDateTime();
        r.modifier = modifier = s.readWideLike(modifier);
        r.modified = s.readDateTime();
        r.flags = s.readInt();
        return r;
    };
    return loadRecordFile(path, kKindGlossary, header, records, quiet, kGlossaryRecordMinSize, read);
}

RecordStream glossaryStream(FileHeader &header, const std::vector<GlossaryEntry> &records)
{
    // The reserve estimate counts 2 bytes per character. A record whose texts total 50 characters
    // adds kGlossaryRecordMinSize + 100.
    qsizetype bytes = 128;
    for (const GlossaryEntry &r : records) {
        // lastId is raised to the largest id present and never lowered.
        header.lastId = std::max(header.lastId, r.id);
        bytes += kGlossaryRecordMinSize +
                 2 * (r.expression.size() + r.derived.size() + r.sentences.size() + r.translation.size() +
                      r.comment.size() + r.author.size() + r.modifier.size());
    }
    return recordStream(kKindGlossary, header, records, bytes, writeGlossaryRecord);
}

bool saveGlossaryFile(const QString &path, FileHeader &header, const std::vector<GlossaryEntry> &records,
                      QString *error)
{
    return saveDataFile(path, glossaryStream(header, records), QByteArray(), error);
}

bool loadNoteCatalogFile(const QString &path, FileHeader &header, std::vector<NoteCatalogEntry> &records, bool quiet)
{
    return loadRecordFile(path, kKindNoteCatalog, header, records, quiet, kNoteCatMinSize, readNoteCat);
}

bool saveNoteCatalogFile(const QString &path, FileHeader &header, const std::vector<NoteCatalogEntry> &records,
                         QString *error)
{
    // A size guess of 0 reserves nothing in advance; the stream grows as records are written.
    return saveRecordFile(path, kKindNoteCatalog, header, records, error, 0, writeNoteCat);
}

bool loadBookCatalogFile(const QString &path, FileHeader &header, std::vector<PageCatalogEntry> &records, bool quiet)
{
    return loadRecordFile(path, kKindBookCatalog, header, records, quiet, kBookCatMinSize, readBookCat);
}

bool saveBookCatalogFile(const QString &path, FileHeader &header, const std::vector<PageCatalogEntry> &records,
                         QString *error)
{
    return saveRecordFile(path, kKindBookCatalog, header, records, error, 0, writeBookCat);
}

bool loadVoiceCatalogFile(const QString &path, FileHeader &header, std::vector<VoiceCatalogEntry> &records, bool quiet)
{
    return loadRecordFile(path, kKindVoiceCatalog, header, records, quiet, kVoiceCatMinSize, readVoiceCat);
}

RecordStream voiceCatalogStream(FileHeader &header, const std::vector<VoiceCatalogEntry> &records)
{
    qsizetype bytes = 128;
    for (const VoiceCatalogEntry &r : records)
        bytes += kVoiceCatMinSize + 2 * r.text.size() + r.language.size() + r.files.size();
    return recordStream(kKindVoiceCatalog, header, records, bytes, writeVoiceCat);
}

bool saveVoiceCatalogFile(const QString &path, FileHeader &header, const std::vector<VoiceCatalogEntry> &records,
                          QString *error)
{
    return saveDataFile(path, voiceCatalogStream(header, records), QByteArray(), error);
}

bool loadConfigFile(const QString &path, FileHeader &header, std::vector<ConfigEntry> &records, bool quiet)
{
    return loadRecordFile(path, kKindConfig, header, records, quiet, kConfigCatMinSize, readConfigCat);
}

bool saveConfigFile(const QString &path, FileHeader &header, const std::vector<ConfigEntry> &records, QString *error)
{
    return saveRecordFile(path, kKindConfig, header, records, error, 0, writeConfigCat);
}

} // namespace verbo
