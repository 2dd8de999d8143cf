// The backup file (.vrb): the learner's glossary, workbook, notes and learning state in one
// file, each data file carried byte for byte under its path relative to the data folder.
//
// layout (integers 32-bit little-endian; a text is its byte length followed by its bytes):
//   text "vrb", text version, 8-byte double creation time, further texts up to the text
//   holding the single character 0x02, then entries (text path, integer size, bytes)
//   until the end of the file.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace verbo {

enum class RestoreStep;

class NamedValues;

// The texts of the header are read with this limit; a longer length field reads as empty.
constexpr qint32 kBackupMaxText = 524288;
// The largest backup file the restore loads into memory.
constexpr qint64 kBackupMaxFileSize = qint64(1) << 30;

struct BackupEntry {
    QString path; // relative, with "\" between folder and file name
    QByteArray content;
};

struct BackupImage {
    QString version;
    DateTime created = 0;
    std::vector<BackupEntry> entries;
};

// The data files a backup carries, taken from the named values (AppDir, MyGlossary, ...).
struct BackupPaths {
    QString appDir;
    QString glossary;
    QString bookCatalog;
    QString bookDir;
    QString noteCatalog;
    QString noteDir;
    QString learn;

    static BackupPaths fromValues(const NamedValues &values);
};

// Creates the four data files that are missing (empty glossary, catalogs and learning
// file). False with *error when one cannot be written.
bool ensureBackupDataFiles(const BackupPaths &paths, QString *error = nullptr);

// The name of a workbook page or note file: 16 upper-case hexadecimal digits.
QString backupHexName(qint64 number);
// Whether name is such a name (16 hexadecimal digits of either case).
bool isBackupHexName(const QString &name);
// path relative to appDir ("0.vrs", "c/0000000000000002"), or an empty text when path
// does not lie inside appDir.
QString backupRelativePath(const QString &appDir, const QString &path);

// Collects the entries in backup order: glossary; workbook catalog and, for each page of
// it, the translation editor's and the reading page's file; note catalog and each note's
// file; learning file. Files that do not exist are left out. False with *error when an
// existing file cannot be read.
bool collectBackupEntries(const BackupPaths &paths, std::vector<BackupEntry> *entries, QString *error = nullptr);

// The whole backup file in memory.
QByteArray writeBackupImage(const BackupImage &image);

enum class BackupReadResult {
    Ok,
    NotABackup, // wrong magic or a header that cannot be read
    BrokenEntry, // an entry after the header is truncated or names a path a backup cannot hold
};

// Reads only the magic, the version and the creation time; false when bytes do not start
// like a backup.
bool readBackupHeader(const QByteArray &bytes, DateTime *created);
// Parses bytes completely; on failure *image holds what was read before the fault and
// *error says what was wrong (English, for the details of the message).
BackupReadResult readBackupImage(const QByteArray &bytes, BackupImage *image, QString *error = nullptr);

// The path inside the data folder that an entry may be restored to ("0.vrs", "c/0000..."),
// or an empty text when the entry's path names anything else (absolute paths, "..",
// other folders, other files).
QString backupTargetPath(const QString &entryPath, const BackupPaths &paths);

enum class RestoreResult {
    Done,
    NotABackup, // nothing was changed
    Failed, // nothing was changed, or the learner's files were put back
};

// Restores the backup in bytes into the data folder. The backup is read and checked
// completely before anything is touched. The current page and note files and the data
// files are then kept aside in a folder beside them (see desktop/restorekeeper.h), which
// empties the notes and workbook folders, and the entries are written. When a write
// fails, the kept files are put back; when the program ends in the middle, they are put
// back at its next start. *error says what went wrong (English). onStep: for tests.
RestoreResult restoreBackup(const QByteArray &bytes, const BackupPaths &paths, QString *error = nullptr,
                            const std::function<void(RestoreStep step, int index)> &onStep = {});

} // namespace verbo
