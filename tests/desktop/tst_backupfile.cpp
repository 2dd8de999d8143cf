/*
 * Tests the desktop backup code against real files in temporary data folders: collecting the
 * entries of a data folder, writing and reading the backup image, restoring it over a folder, and
 * putting a folder back after a restore that failed or was killed midway. Each test builds a
 * DataFolder, often fills it with a small learner, and compares snapshots of its files taken
 * before and after. Backup bytes are either made by writeBackupImage or put together by hand from
 * the text, integer, header and entry helpers, so that each broken case differs from a good one in
 * one place. The crash test forks so that the restore can die without ending the test process.
 */
#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"
#include "desktop/backupfile.h"
#include "desktop/restorekeeper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace verbo;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Makes the parent folders first, so page and note files can be written into subfolders that
    // do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // In this void helper QVERIFY records the failure and returns before anything is written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A data folder of its own under a temporary directory.
struct DataFolder {
    // Removed with everything under it when the DataFolder is destroyed, so each test starts from
    // an empty folder.
    QTemporaryDir tmp;
    NamedValues values;
    BackupPaths paths;

    explicit DataFolder(const QString &name = QStringLiteral("data"))
    {
        // Resolves the program's path values under this folder, creates the folders, then reads
        // the backup paths from those values; fromValues needs the resolved values, so the order
        // matters.
        resolvePaths(values, tmp.path() + QLatin1Char('/') + name);
        ensureFolders(values);
        paths = BackupPaths::fromValues(values);
    }
    // Takes forward slashes, while backup entries name the same files with backslashes, as in
    // "c/0000000000000002" against "c\\0000000000000002".
    QString file(const QString &rel) const { return paths.appDir + QLatin1Char('/') + rel; }

    // Every file under the data folder with its bytes, by relative path.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> all;
        QDir root(paths.appDir);
        // Only the top folder and the b and c subfolders are read, files only, so folders such as
        // a and any subfolder stay out; keys are relative with forward slashes, e.g.
        // "c/0000000000000002".
        for (const QString &sub : {QString(), QStringLiteral("b"), QStringLiteral("c")}) {
            QDir dir(sub.isEmpty() ? paths.appDir : paths.appDir + QLatin1Char('/') + sub);
            for (const QString &name : dir.entryList(QDir::Files))
                all.insert(root.relativeFilePath(dir.filePath(name)), readFile(dir.filePath(name)));
        }
        return all;
    }

    // A learner with two pages (page 3 lacks its reading page) and two notes.
    void fill()
    {
        // Page files are named by 16 hex digits of twice the page id for the editor page and one
        // more for the reading page: page 3 gives 6 (and would give 7), page 1 gives 2 and 3.
        // Notes use their id in hex, so note 26 is 1A. The FF page file is in no catalog and must
        // stay out of any backup.
        ensureBackupDataFiles(paths);
        FileHeader h = newHeader(kKindBookCatalog);
        std::vector<PageCatalogEntry> pages(2);
        pages[0].id = 3;
        pages[0].title = QStringLiteral("third");
        pages[1].id = 1;
        pages[1].title = QStringLiteral("first");
        QVERIFY(saveBookCatalogFile(paths.bookCatalog, h, pages));
        writeFile(file(QStringLiteral("c/0000000000000006")), "page 3 editor");
        writeFile(file(QStringLiteral("c/0000000000000002")), "page 1 editor");
        writeFile(file(QStringLiteral("c/0000000000000003")), "page 1 reading");
        writeFile(file(QStringLiteral("c/00000000000000FF")), "not in the catalog");
        FileHeader n = newHeader(kKindNoteCatalog);
        std::vector<NoteCatalogEntry> notes(2);
        notes[0].id = 26;
        notes[1].id = 2;
        QVERIFY(saveNoteCatalogFile(paths.noteCatalog, n, notes));
        writeFile(file(QStringLiteral("b/000000000000001A")), "note 26");
        writeFile(file(QStringLiteral("b/0000000000000002")), "note 2");
    }
};

// A 4-byte little-endian signed length followed by the bytes, e.g. text("vrb") is 03 00 00 00 and
// then the three letters.
QByteArray text(const QByteArray &t)
{
    QByteArray out(4, '\0');
    qToLittleEndian(qint32(t.size()), out.data());
    return out + t;
}

// A 4-byte little-endian signed integer, used for entry sizes and for deliberately broken lengths.
QByteArray integer(qint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// Magic, version, eight zero bytes for the date, then the short text that ends the header; the "no
// end of header" row shows that without that text the bytes are not a backup.
QByteArray header(const QByteArray &magic = "vrb")
{
    return text(magic) + text("1.2.1.0") + QByteArray(8, '\0') + text("\x02");
}

// Path as text, content size as integer, then the content itself.
QByteArray entry(const QByteArray &path, const QByteArray &content)
{
    return text(path) + integer(qint32(content.size())) + content;
}

// The bytes of a data file of kind that its header's lastId tells apart.
QByteArray dataFile(qint32 kind, qint32 mark)
{
    // The header's lastId is set to mark, so two files of one kind differ only there; a learn-days
    // file gets a learn-items header after its own, and the stream is packed as data files are
    // stored on disk.
    RecordStream s;
    FileHeader h = newHeader(kind, 45000);
    h.lastId = mark;
    writeHeader(s, h);
    if (kind == kKindLearnDays)
        writeHeader(s, newHeader(kKindLearnItems, 45000));
    QByteArray packed;
    packData(s.data(), &packed);
    return packed;
}

// Entry paths in order, so a comparison checks order as well as names.
QStringList paths(const std::vector<BackupEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << e.path;
    return out;
}

} // namespace

// brokenBackupsChangeNothing and crashedRestoreIsUndoneAtStart run once per row of their _data
// slots.
class TestBackupFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshInstallation();
    void fullDataSetInOrder();
    void restoreIntoEmptyFolder();
    void extraHeaderTextRestores();
    void emptyBackupEmptiesFolders();
    void brokenBackupsChangeNothing_data();
    void brokenBackupsChangeNothing();
    void failedWritePutsFilesBack();
    void crashedRestoreIsUndoneAtStart_data();
    void crashedRestoreIsUndoneAtStart();
    void hostileKeptFolderIsNotFollowed();
};

void TestBackupFile::freshInstallation()
{
    DataFolder d;
    // On a fresh folder the data files are made, and they collect in the order 0, 3, 2, 6, each
    // carrying the bytes now on disk.
    QVERIFY(ensureBackupDataFiles(d.paths));
    std::vector<BackupEntry> entries;
    QVERIFY(collectBackupEntries(d.paths, &entries));
    QCOMPARE(paths(entries), (QStringList{"0.vrs", "3.vrs", "2.vrs", "6.vrs"}));
    for (const auto &e : entries)
        QCOMPARE(e.content, readFile(d.file(e.path)));

    BackupImage image;
    image.version = QStringLiteral("1.2.1.0");
    image.created = 46000.5;
    image.entries = entries;
    const QByteArray bytes = writeBackupImage(image);
    // The header as laid down byte by byte.
    double created = 46000.5;
    quint64 bits;
    std::memcpy(&bits, &created, 8);
    QByteArray date(8, '\0');
    qToLittleEndian(bits, date.data());
    // The expected start runs through the header's end text into the first entry's path, so the
    // date's place and the first entry are both checked.
    const QByteArray start = text("vrb") + text("1.2.1.0") + date + text("\x02") + text("0.vrs");
    QVERIFY(bytes.startsWith(start));

    BackupImage back;
    // A round trip keeps the version, the date and the entry paths.
    QCOMPARE(readBackupImage(bytes, &back), BackupReadResult::Ok);
    QCOMPARE(back.version, image.version);
    QCOMPARE(back.created, image.created);
    QCOMPARE(paths(back.entries), paths(entries));
}

void TestBackupFile::fullDataSetInOrder()
{
    DataFolder d;
    d.fill();
    std::vector<BackupEntry> entries;
    QVERIFY(collectBackupEntries(d.paths, &entries));
    // Catalog order; page 3 has no reading page; files outside the catalogs stay out.
    QCOMPARE(paths(entries),
             (QStringList{"0.vrs", "3.vrs", "c\\0000000000000006", "c\\0000000000000002", "c\\0000000000000003",
                          "2.vrs", "b\\000000000000001A", "b\\0000000000000002", "6.vrs"}));
    // Entry 2 is page 3's editor page, file 6, which comes before page 1's files because page 3 is
    // first in the catalog.
    QCOMPARE(entries[2].content, QByteArray("page 3 editor"));

    // A missing data file is simply absent.
    QFile::remove(d.paths.learn);
    // With the learn file gone, collecting still succeeds and the last note now ends the list.
    QVERIFY(collectBackupEntries(d.paths, &entries));
    QCOMPARE(entries.back().path, QStringLiteral("b\\0000000000000002"));
}

void TestBackupFile::restoreIntoEmptyFolder()
{
    DataFolder from;
    from.fill();
    BackupImage image;
    QVERIFY(collectBackupEntries(from.paths, &image.entries));
    const QByteArray bytes = writeBackupImage(image);

    DataFolder to(QStringLiteral("other"));
    // The target starts with its own data files, a note 9 that the backup lacks, and a file under
    // a.
    ensureBackupDataFiles(to.paths);
    writeFile(to.file(QStringLiteral("b/0000000000000009")), "a note the backup does not have");
    writeFile(to.file(QStringLiteral("a/voice.mp3")), "voice");
    QString error;
    QCOMPARE(restoreBackup(bytes, to.paths, &error), RestoreResult::Done);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The FF page was never collected, so the restored folder must match the source without it;
    // note 9 is gone, so b and c files missing from the backup are removed, while a/voice.mp3
    // outside them is kept.
    QMap<QString, QByteArray> expected = from.snapshot();
    expected.remove(QStringLiteral("c/00000000000000FF"));
    QCOMPARE(to.snapshot(), expected);
    QCOMPARE(readFile(to.file(QStringLiteral("a/voice.mp3"))), QByteArray("voice"));
    // Nothing of the restore is left lying about.
    QCOMPARE(QDir(to.paths.appDir).entryList({"restore-kept-*"}, QDir::Dirs), QStringList());
}

void TestBackupFile::extraHeaderTextRestores()
{
    DataFolder d;
    ensureBackupDataFiles(d.paths);
    // Between the date and the end text sit a text and a negative integer that the reader does not
    // use; the restore still succeeds.
    const QByteArray bytes = text("vrb") + text("9.9") + QByteArray(8, '\0') + text("written by a later version") +
                             integer(-5) + text("\x02") + entry("b\\00000000000000ab", "note");
    QCOMPARE(restoreBackup(bytes, d.paths), RestoreResult::Done);
    // The lower-case hex of the entry's name is written as upper case on disk.
    QCOMPARE(readFile(d.file(QStringLiteral("b/00000000000000AB"))), QByteArray("note"));
}

void TestBackupFile::emptyBackupEmptiesFolders()
{
    DataFolder d;
    d.fill();
    const QByteArray glossary = readFile(d.paths.glossary);
    // A header with no entries removes every page and note file, while the glossary, absent from
    // the backup, keeps its bytes.
    QCOMPARE(restoreBackup(header(), d.paths), RestoreResult::Done);
    QCOMPARE(QDir(d.paths.bookDir).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(d.paths.noteDir).entryList(QDir::Files), QStringList());
    QCOMPARE(readFile(d.paths.glossary), glossary);
}

void TestBackupFile::brokenBackupsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const int notBackup = int(RestoreResult::NotABackup);
    const int failed = int(RestoreResult::Failed);
    // A valid glossary entry, so each broken row differs from a good backup only in the bytes
    // after it.
    const QByteArray good = entry("0.vrs", dataFile(kKindGlossary, 1));
    // Faults in the header give NotABackup; faults after it give Failed.
    QTest::newRow("empty file") << QByteArray() << notBackup;
    QTest::newRow("wrong magic") << header("vrx") + good << notBackup;
    // A magic length near the 32-bit limit with only three bytes behind it.
    QTest::newRow("huge magic length") << integer(0x7fffffff) + QByteArray("vrb") << notBackup;
    QTest::newRow("truncated date") << text("vrb") + text("1.0") + QByteArray(5, '\0') << notBackup;
    QTest::newRow("no end of header") << text("vrb") + text("1.0") + QByteArray(8, '\0') + text("x") << notBackup;
    QTest::newRow("truncated entry") << header() + good + text("2.vrs") + integer(10) + "abc" << failed;
    QTest::newRow("negative size") << header() + good + text("2.vrs") + integer(-1) << failed;
    // A size of 0x7ffffff0 with only three bytes behind it.
    QTest::newRow("huge size") << header() + good + text("2.vrs") + integer(0x7ffffff0) + "abc" << failed;
    // Two bytes where a path length needs four.
    QTest::newRow("half a length") << header() + good + QByteArray(2, '\x01') << failed;
    // Each path is refused: ones leaving the folders, forward slashes, a drive, the a folder, a
    // data file name the backup does not carry, a page name that is not 16 hex digits, a
    // subfolder, an empty name.
    for (const char *hostile : {"../0.vrs", "/etc/passwd", "c\\..\\0.vrs", "c\\..\\..\\0000000000000001",
                                "a\\0000000000000001", "4.vrs", "1.vrs", "c\\000000000000000G", "c\\00000000000001",
                                "c\\sub\\0000000000000001", "b\\", "\\0.vrs", "", "C:\\0.vrs"})
        QTest::newRow(hostile) << header() + good + entry(hostile, "x") << failed;
    // Data files are checked as the program reads them, and each may come once.
    QTest::newRow("same entry twice") << header() + good + entry("b\\0000000000000001", "n") + good << failed;
    // Names differing only in letter case name one file, since hex is written in upper case.
    QTest::newRow("same page in either case")
        << header() + entry("c\\00000000000000ab", "p") + entry("c\\00000000000000AB", "q") << failed;
    QTest::newRow("damaged glossary") << header() + entry("0.vrs", "not a data file") << failed;
    // A file must be of the kind its name expects: 0.vrs takes only a glossary.
    QTest::newRow("learning file in the glossary's place")
        << header() + entry("0.vrs", dataFile(kKindLearnDays, 1)) << failed;
    QTest::newRow("catalog of another kind") << header() + entry("2.vrs", dataFile(kKindBookCatalog, 1)) << failed;
    RecordStream zeros;
    FileHeader h = newHeader(kKindGlossary);
    h.count = 300000;
    writeHeader(zeros, h);
    QByteArray bomb;
    // The header claims 300000 records, followed by that many minimum-size records of zero bytes.
    packData(zeros.data() + QByteArray(qsizetype(h.count) * kGlossaryRecordMinSize, '\0'), &bomb);
    QTest::newRow("glossary of more records than it can hold") << header() + entry("0.vrs", bomb) << failed;
}

void TestBackupFile::brokenBackupsChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    DataFolder d;
    d.fill();
    const auto before = d.snapshot();
    QString error;
    QCOMPARE(int(restoreBackup(bytes, d.paths, &error)), result);
    // Every broken backup sets an error text, and the rows whose tag starts with "same " must call
    // it malformed.
    QVERIFY(!error.isEmpty());
    if (QByteArray(QTest::currentDataTag()).startsWith("same "))
        QVERIFY2(error.contains(QStringLiteral("malformed")), qPrintable(error));
    QCOMPARE(d.snapshot(), before);
    // Nothing besides the data folder is left in the temporary directory.
    QCOMPARE(QDir(d.tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"data"});
}

void TestBackupFile::failedWritePutsFilesBack()
{
    DataFolder d;
    d.fill();
    // A folder where a note file would go makes the write of that entry fail.
    QVERIFY(QDir().mkpath(d.file(QStringLiteral("b/0000000000000005"))));
    const auto before = d.snapshot();
    // The glossary and page 16 come before the failing note entry, so the comparison shows both
    // were undone; the snapshot lists files only, so the blocking folder is not compared.
    const QByteArray bytes = header() + entry("0.vrs", dataFile(kKindGlossary, 2)) +
                             entry("c\\0000000000000010", "page") + entry("b\\0000000000000005", "note");
    QString error;
    QCOMPARE(restoreBackup(bytes, d.paths, &error), RestoreResult::Failed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(d.snapshot(), before);
    // A failure handled within the restore leaves no kept folder.
    QCOMPARE(QDir(d.paths.appDir).entryList({"restore-kept-*"}, QDir::Dirs), QStringList());
}

void TestBackupFile::crashedRestoreIsUndoneAtStart_data()
{
    // step and index name the hook call at which the child dies; recovery is what the next start
    // must return.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("recovery");
    const int rolledBack = int(RestoreRecovery::RolledBack);
    // A kept folder with no journal yet has nothing to undo, so recovery returns Nothing, yet the
    // folder is still removed.
    QTest::newRow("folder made, no journal") << int(RestoreStep::FolderMade) << 0 << int(RestoreRecovery::Nothing);
    QTest::newRow("journal written") << int(RestoreStep::Journalled) << 0 << rolledBack;
    QTest::newRow("first data file copied") << int(RestoreStep::DataCopied) << 0 << rolledBack;
    // Index 2 is the third file moved aside.
    QTest::newRow("some files moved aside") << int(RestoreStep::FileMoved) << 2 << rolledBack;
    QTest::newRow("all moved, nothing written") << int(RestoreStep::Writing) << 0 << rolledBack;
    QTest::newRow("first entry written") << int(RestoreStep::EntryWritten) << 0 << rolledBack;
    // Entry 3 is c\\0000000000000002, replacing page 1's editor page that was moved aside; entry 7
    // is 6.vrs, the last one.
    QTest::newRow("a page over a kept name") << int(RestoreStep::EntryWritten) << 3 << rolledBack;
    QTest::newRow("last entry written") << int(RestoreStep::EntryWritten) << 7 << rolledBack;
    // Once completed, the new files stay and only the kept folder is removed.
    QTest::newRow("completed, folder left") << int(RestoreStep::Completed) << 0 << int(RestoreRecovery::Cleaned);
}

// The program dies at a point of the restore; its next start puts the learner's previous
// files back, or keeps a completed restore, and leaves no kept folder behind.
void TestBackupFile::crashedRestoreIsUndoneAtStart()
{
    QFETCH(int, step);
    QFETCH(int, index);
    QFETCH(int, recovery);
    DataFolder d;
    d.fill();
    // Rollback must then delete a file the restore created, not only bring moved files back.
    QVERIFY(QFile::remove(d.paths.learn)); // the restore creates this one
    // notes.txt is not a note name, so it must survive both a rollback and a completed restore.
    writeFile(d.file(QStringLiteral("b/notes.txt")), "not a note");
    const auto before = d.snapshot();
    // Mark 9 tells these data files apart from the filled folder's.
    const QByteArray newLearn = dataFile(kKindLearnDays, 9);
    const QByteArray bytes =
        header() + entry("0.vrs", dataFile(kKindGlossary, 9)) + entry("3.vrs", dataFile(kKindBookCatalog, 9)) +
        entry("c\\0000000000000010", "new page 8") + entry("c\\0000000000000002", "new page 1") +
        entry("2.vrs", dataFile(kKindNoteCatalog, 9)) + entry("b\\000000000000001A", "new note 26") +
        entry("b\\0000000000000004", "new note 4") + entry("6.vrs", newLearn);

    // The restore runs in a forked child so _exit can stop it at the chosen point with no cleanup
    // running; the parent then sees exactly what the child left on disk.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The hook is called with each step and its index; no error text is asked for.
        restoreBackup(bytes, d.paths, nullptr, [step, index](RestoreStep s, int i) {
            if (int(s) == step && i == index)
                _exit(7); // dies here, as a crash would
        });
        // If the chosen point is never reached, exit code 0 fails the status check below.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 7);
    // Whatever the step, the dead restore left exactly one kept folder.
    QCOMPARE(QDir(d.paths.appDir).entryList({"restore-kept-*"}, QDir::Dirs).size(), 1);

    QString error;
    QCOMPARE(int(recoverInterruptedRestores(d.paths, &error)), recovery);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(QDir(d.paths.appDir).entryList({"restore-kept-*"}, QDir::Dirs), QStringList());
    // For every earlier step the folder matches its state before, the missing learn file included;
    // after completion note 2 is gone, note 4 is new and notes.txt is untouched.
    if (step != int(RestoreStep::Completed)) {
        QCOMPARE(d.snapshot(), before);
    } else {
        QCOMPARE(readFile(d.paths.learn), newLearn);
        QCOMPARE(QDir(d.paths.noteDir).entryList(QDir::Files),
                 (QStringList{"0000000000000004", "000000000000001A", "notes.txt"}));
    }
    // A second start finds nothing more to do.
    QCOMPARE(recoverInterruptedRestores(d.paths), RestoreRecovery::Nothing);
}

// A kept folder made by someone else: names outside the data folder, unknown files and
// links are never acted on.
void TestBackupFile::hostileKeptFolderIsNotFollowed()
{
    DataFolder d;
    d.fill();
    // A file beside the data folder, outside it.
    const QString outside = d.tmp.filePath(QStringLiteral("outside.vrs"));
    writeFile(outside, "outside");
    const QString kept = d.file(QStringLiteral("restore-kept-20200101-000000-000"));
    QVERIFY(QDir().mkpath(kept + QStringLiteral("/notes")));
    // The kept 0.vrs is a link to the outside file, so putting it back must not follow it.
    QVERIFY(QFile::link(outside, kept + QStringLiteral("/0.vrs"))); // a link, not a copy
    writeFile(kept + QStringLiteral("/notes/evil"), "evil");
    // The journal names paths with "..", a note the data folder does not name and files never
    // kept; none may be copied, deleted or written.
    writeFile(kept + QStringLiteral("/journal"), "Verbosaurian restore journal 1\nstate writing\n"
                                                 "copy 0.vrs\ncopy ../outside.vrs\ncreated ../outside.vrs\n"
                                                 "note ../../outside.vrs\nnote evil\n"
                                                 "write-page ../0.vrs\nwrite-note ../../outside.vrs\n");
    // A link that looks like a kept folder leads outside the data folder.
    const QString elsewhere = d.tmp.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/journal"), "Verbosaurian restore journal 1\nstate done\n");
    // A link named like a kept folder leads outside, to a journal claiming the restore is done;
    // recovery must neither use nor delete what it points to.
    QVERIFY(QFile::link(elsewhere, d.file(QStringLiteral("restore-kept-link"))));
    const auto before = d.snapshot();

    // The result is not checked; only the files count: the data folder, the outside file and the
    // linked folder's journal all stay as they were.
    recoverInterruptedRestores(d.paths);
    QCOMPARE(d.snapshot(), before);
    QCOMPARE(readFile(outside), QByteArray("outside"));
    QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/journal")));
}

QTEST_GUILESS_MAIN(TestBackupFile)
#include "tst_backupfile.moc"
