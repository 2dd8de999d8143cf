// The data files of the learner: a record stream, compressed with zlib and enciphered
// with Blowfish, written atomically. Also the header that starts every record stream, the
// record layouts of the glossary, the catalogs and the configuration, and the operations
// that create a missing data file.
#pragma once

#include "core/datetime.h"
#include "core/records.h"
#include "core/recordstream.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace verbo {

// Kinds of data files (header field kind).
enum : qint32 {
    kKindGlossary = 0,
    kKindVoiceCatalog = 1,
    kKindNoteCatalog = 2,
    kKindBookCatalog = 3,
    kKindConfig = 4,
    kKindNoteExport = 22,
    kKindPageExport = 23,
    kKindLearnDays = 61,
    kKindLearnItems = 62,
};

// The configuration file holds one entry for each key of this range.
constexpr qint32 kFirstConfigKey = 100;
constexpr qint32 kLastConfigKey = 123;
constexpr qint32 kConfigCount = kLastConfigKey - kFirstConfigKey + 1;

extern const char kProductName[]; // "Verbosaurian"

// Files larger than this are not data files of ours.
constexpr qint64 kMaxDataFileSize = qint64(512) << 20;

// Format version written for a kind ("1.2" for the glossary, ...); "1.0" for unknown kinds.
QByteArray kindVersion(qint32 kind);
// The header of a new, empty file of that kind.
FileHeader newHeader(qint32 kind, DateTime created = nowDateTime());

// ---- the corrupted-file report -------------------------------------------------------

// Called with the file name (without its folder) whenever a data file cannot be read.
// The program connects it to its message popup; without a reporter nothing is shown.
using CorruptedFileReporter = std::function<void(const QString &fileName)>;
void setCorruptedFileReporter(CorruptedFileReporter reporter);
// The message from the localised template ("The data file is corrupted: %s"): the first
// "%s", found without regard to case, becomes the file name.
QString corruptedFileMessage(const QString &templateText, const QString &fileName);
// Reports path (unless quiet) and remembers it as damaged (see saveDataFile).
void reportCorruptedFile(const QString &path, bool quiet);

// ---- the container -------------------------------------------------------------------

// Compresses and enciphers bytes; empty password = dataPassword(). False when it fails.
bool packData(const QByteArray &plain, QByteArray *packed, const QByteArray &password = QByteArray());
// Deciphers and inflates; false (and *plain empty) for damaged data or a zlib bomb.
bool unpackData(const QByteArray &packed, QByteArray *plain, const QByteArray &password = QByteArray());
// The same, deciphering packed in place.
bool unpackData(QByteArray &&packed, QByteArray *plain, const QByteArray &password = QByteArray());

// Writes the whole stream to path as a data file, replacing the file atomically: the old
// file stays intact when anything fails, and the error text goes to *error. A file that
// failed to load as corrupted is first moved aside (see DamagedFileName). The stream is
// left as it was.
bool saveDataFile(const QString &path, const RecordStream &stream, const QByteArray &password = QByteArray(),
                  QString *error = nullptr);
// Reads the data file at path into stream (positioned at 0). A missing file leaves the
// stream untouched and returns true. A damaged file is reported (unless quiet), leaves the
// stream empty and returns false.
bool loadDataFile(const QString &path, RecordStream &stream, const QByteArray &password = QByteArray(),
                  bool quiet = false);

// Reads the data file at path and hands its record stream to read while the file is being
// deciphered and inflated: only a small window of the plain stream is held at any time.
// read returns false when the content is not what it expects (the file then counts as
// damaged). A missing file returns true without calling read. A damaged file is reported
// (unless quiet) and returns false: whatever read took from it must be dropped.
bool readDataFile(const QString &path, const std::function<bool(RecordStream &)> &read,
                  const QByteArray &password = QByteArray(), bool quiet = false);

// Replaces path with bytes through a synced temporary file in the same folder.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Whether path failed to load as corrupted since it was last read or written well.
bool isMarkedDamaged(const QString &path);
// Moves a damaged file aside as "<name>.damaged-yyyyMMdd-HHmmss" and returns the new path
// (empty when there was nothing to move or it could not be moved; then *error says why).
QString moveDamagedFileAside(const QString &path, QString *error = nullptr);

// ---- header and records --------------------------------------------------------------

void writeHeader(RecordStream &stream, const FileHeader &header);
FileHeader readHeader(RecordStream &stream);

void writeGlossaryRecord(RecordStream &stream, const GlossaryEntry &record);
GlossaryEntry readGlossaryRecord(RecordStream &stream);
void writeNoteCat(RecordStream &stream, const NoteCatalogEntry &record);
NoteCatalogEntry readNoteCat(RecordStream &stream);
void writeBookCat(RecordStream &stream, const PageCatalogEntry &record);
PageCatalogEntry readBookCat(RecordStream &stream);
void writeVoiceCat(RecordStream &stream, const VoiceCatalogEntry &record);
VoiceCatalogEntry readVoiceCat(RecordStream &stream);
void writeConfigCat(RecordStream &stream, const ConfigEntry &record);
ConfigEntry readConfigCat(RecordStream &stream);

// ---- what a file can hold -----------------------------------------------------------

// The most records a data file of kind that is fileSize bytes long is taken to hold; a
// file holding more counts as damaged, and no such file is written. Each record carries
// something of its own (an id, a date, a text), which deflate cannot store in less than
// about two bytes: our own files hold at most one record per 2.3 bytes (voice catalog,
// learning items, notes) or per 4 bytes (glossary). The budget leaves twice that room,
// plus 4096 records for small files.
qint64 recordBudget(qint32 kind, qint64 fileSize);

// Reads up to count records with read, stopping at the end of the stream, so a count
// that cannot fit never allocates for it. With a budget (how many records the file may
// still hold), reading stops once it is used up and one more record follows: *budget then
// becomes -1 and the file counts as damaged.
template <class T, class Reader>
std::vector<T> readRecords(RecordStream &stream, qint32 count, int minRecordSize, Reader read, qint64 *budget = nullptr)
{
    std::vector<T> records;
    if (count <= 0)
        return records;
    qsizetype fit = stream.expectedRemaining() / std::max(1, minRecordSize);
    if (budget)
        fit = qsizetype(std::min<qint64>(fit, std::max<qint64>(*budget, 0)));
    records.reserve(std::size_t(std::min<qsizetype>(count, fit)));
    for (qint32 i = 0; i < count && !stream.atEnd(); ++i) {
        if (budget && *budget <= 0) {
            *budget = -1;
            return records;
        }
        records.push_back(read(stream));
        if (budget)
            --*budget;
    }
    return records;
}

// Whether the record stream plain, stored as a data file of storedSize bytes, would be
// read back whole: within the inflate limit and the record budget of its kind, and with no
// text too long to read. False with *why (English) when it would not.
bool readsBack(const RecordStream &plain, qint64 storedSize, QString *why = nullptr);
// Checks the bytes of a data file of kind as the program reads them (deciphers, inflates
// within the limit, header of that kind, records within the budget); false with *why.
bool checkDataFileBytes(const QByteArray &stored, qint32 kind, QString *why = nullptr);

// ---- creating missing files ----------------------------------------------------------

// Creates path (and its missing folders) holding only an empty header of kind; does
// nothing when path exists. False with *error when the file cannot be written.
bool ensureDataFile(const QString &path, qint32 kind, QString *error = nullptr);
bool ensureGlossaryFile(const QString &path, QString *error = nullptr);
bool ensureVoiceCatalogFile(const QString &path, QString *error = nullptr);
bool ensureNoteCatalogFile(const QString &path, QString *error = nullptr);
bool ensureBookCatalogFile(const QString &path, QString *error = nullptr);
bool ensureConfigFile(const QString &path, QString *error = nullptr);
// The learning file: two empty headers, kinds 61 and 62.
bool ensureLearnFile(const QString &path, QString *error = nullptr);

// ---- whole files ---------------------------------------------------------------------
// Load: a missing file gives a new header and no records (true); a damaged file or one of
// another kind is reported (unless quiet) and gives the same (false). Save: sets the
// header's version, kind and count (the glossary also raises lastId to its highest id)
// and writes the file.

bool loadGlossaryFile(const QString &path, FileHeader &header, std::vector<GlossaryEntry> &records, bool quiet = false);
bool saveGlossaryFile(const QString &path, FileHeader &header, const std::vector<GlossaryEntry> &records,
                      QString *error = nullptr);
// The record stream saveGlossaryFile writes (header updated the same way): the snapshot to
// hand to a BackgroundSaver.
RecordStream glossaryStream(FileHeader &header, const std::vector<GlossaryEntry> &records);
bool loadNoteCatalogFile(const QString &path, FileHeader &header, std::vector<NoteCatalogEntry> &records,
                         bool quiet = false);
bool saveNoteCatalogFile(const QString &path, FileHeader &header, const std::vector<NoteCatalogEntry> &records,
                         QString *error = nullptr);
bool loadBookCatalogFile(const QString &path, FileHeader &header, std::vector<PageCatalogEntry> &records,
                         bool quiet = false);
bool saveBookCatalogFile(const QString &path, FileHeader &header, const std::vector<PageCatalogEntry> &records,
                         QString *error = nullptr);
bool loadVoiceCatalogFile(const QString &path, FileHeader &header, std::vector<VoiceCatalogEntry> &records,
                          bool quiet = false);
bool saveVoiceCatalogFile(const QString &path, FileHeader &header, const std::vector<VoiceCatalogEntry> &records,
                          QString *error = nullptr);
// The record stream saveVoiceCatalogFile writes (header updated the same way).
RecordStream voiceCatalogStream(FileHeader &header, const std::vector<VoiceCatalogEntry> &records);
bool loadConfigFile(const QString &path, FileHeader &header, std::vector<ConfigEntry> &records, bool quiet = false);
// Writes the entries as given (the caller passes the 24 keys 100..123 in order).
bool saveConfigFile(const QString &path, FileHeader &header, const std::vector<ConfigEntry> &records,
                    QString *error = nullptr);

// Minimum stored sizes of the records (all texts empty).
constexpr int kGlossaryRecordMinSize = 56;
constexpr int kNoteCatMinSize = 16;
constexpr int kBookCatMinSize = 24;
constexpr int kVoiceCatMinSize = 20;
constexpr int kConfigCatMinSize = 8;
// Stored sizes of the learning file's records (fixed).
constexpr int kLearnDayRecordSize = 160;
constexpr int kLearnItemRecordSize = 40;

} // namespace verbo
