// Voice files (decoding) and the voice catalog with the voice states of glossary records.
#include "core/datafile.h"
#include "core/datetime.h"
#include "speech/voicecatalog.h"
#include "speech/voicefile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// Every date the catalog stores comes from this clock through setNowProvider, so tests can set it
// between calls and compare sent dates exactly.
DateTime g_now = 45000.5;
DateTime fixedNow() { return g_now; }

// Wraps a hand-built record with packData, so decoding gets past the outer layer (whose errors
// start with "Zip: ") and any failure comes from the record reader ("Rec: ").
QByteArray packed(const RecordStream &record)
{
    QByteArray out;
    packData(record.data(), &out);
    return out;
}

// A 32-character name made of one repeated character. fileNames shows that isVoiceFileName accepts
// this length, so these names pass the catalog's file check.
QByteArray name(char c) { return QByteArray(32, c); }

} // namespace

class TestVoiceCatalog : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to the catalog through Options. Tests switch it mid-run to see entries of other
    // languages hidden and, on a later load, dropped.
    QString m_language = QStringLiteral("EN");

    // The catalog file and the voice folder both live in the per-test directory. The lambda
    // captures this, so the catalog reads m_language whenever it asks rather than once at
    // construction.
    VoiceCatalog::Options options()
    {
        return {m_dir->filePath(QStringLiteral("1.vrs")), m_dir->filePath(QStringLiteral("a")),
                [this] { return m_language; }};
    }
    // Creates an empty file in the voice folder, making the folder first; an empty file is enough
    // for the lookups here to count it as present.
    void touch(const QByteArray &file)
    {
        QDir().mkpath(m_dir->filePath(QStringLiteral("a")));
        QFile f(m_dir->filePath(QStringLiteral("a/") + QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    // From here on every catalog date comes from fixedNow.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setNowProvider(&fixedNow);
    }
    void init()
    {
        // A fresh directory per test means each catalog starts without a file. The language is
        // reset because some tests change it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_language = QStringLiteral("EN");
    }

    // ---- voice files ----

    void voiceFileRoundTrip()
    {
        // Only the seventh text slot is set, so the round trip also shows that slots keep their
        // index.
        VoiceInfo info;
        info.version = QStringLiteral("1.0");
        info.texts[6] = QStringLiteral("seventh");
        info.value2 = -7;
        info.audio = QByteArray(30000, '\x5A');
        const VoiceInfo back = decodeVoiceFile(encodeVoiceFile(info));
        QCOMPARE(back.error, QString());
        QCOMPARE(back.texts[6], QStringLiteral("seventh"));
        QCOMPARE(back.value2, -7);
        QCOMPARE(back.audio, info.audio);
    }

    void voiceFileErrors_data()
    {
        // Each row gives the bytes and a prefix that the error must start with; the rest of the
        // message may vary.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        VoiceInfo v11;
        v11.version = QStringLiteral("1.1");
        v11.audio = "mp3";
        QTest::newRow("version 1.1") << encodeVoiceFile(v11) << "Voice: Unsupported version";
        QTest::newRow("empty") << QByteArray() << "Zip: ";
        QTest::newRow("random bytes") << QByteArray(5000, '\x17') << "Zip: ";
        // The record is laid out by hand as these rows write it: a version, seven texts, two ints,
        // then the audio size and the audio bytes. Here the size claims 100000 bytes but only 3
        // follow.
        RecordStream truncated;
        truncated.writeWide(QStringLiteral("1.0"));
        for (int i = 0; i < 7; ++i)
            truncated.writeWide(QString());
        truncated.writeInt(0);
        truncated.writeInt(0);
        truncated.writeInt(100000);
        truncated.writeRaw("abc", 3);
        QTest::newRow("audio shorter than its size") << packed(truncated) << "Rec: ";
        // chop(7) removes the three audio bytes and the size written before them, so -1 takes the
        // size's place.
        RecordStream negative = truncated;
        negative.data().chop(7);
        negative.writeInt(-1);
        QTest::newRow("negative audio size") << packed(negative) << "Rec: ";
        // Ends after the first text, so the reader runs out of data while six texts and the ints
        // are still due.
        RecordStream cut;
        cut.writeWide(QStringLiteral("1.0"));
        cut.writeWide(QStringLiteral("only one text"));
        QTest::newRow("record ends early") << packed(cut) << "Rec: ";
    }
    void voiceFileErrors()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        const VoiceInfo info = decodeVoiceFile(file);
        // Any failed decode must leave the audio empty, and the full message is printed when the
        // prefix does not match.
        QVERIFY2(info.error.startsWith(error), qPrintable(info.error));
        QVERIFY(info.audio.isEmpty());
    }

    void oversizedTextLengthIsNotSkipped()
    {
        // A text length beyond 0x80000 reads as empty and the next field starts right after it.
        RecordStream s;
        s.writeWide(QStringLiteral("1.0"));
        s.writeInt(0x80001);
        for (int i = 0; i < 6; ++i)
            s.writeWide(QString());
        s.writeInt(11);
        s.writeInt(22);
        s.writeInt(3);
        s.writeRaw("mp3", 3);
        // Had the reader skipped 0x80001 characters, it would have run past the end and failed;
        // getting "mp3" back shows that the later fields stayed aligned.
        const VoiceInfo info = decodeVoiceFile(packed(s));
        QCOMPARE(info.error, QString());
        QCOMPARE(info.audio, QByteArray("mp3"));
    }

    // ---- the catalog ----

    void entriesMoveThroughTheirStates()
    {
        VoiceCatalog catalog(options());
        QVERIFY(catalog.add(QStringLiteral("dog")));
        // Adding a text that is already present returns false.
        QVERIFY(!catalog.add(QStringLiteral("dog")));
        QVERIFY(catalog.add(QStringLiteral("Dog"))); // case matters
        // A text that is not in the catalog looks up with date -1.
        QCOMPARE(catalog.lookup(QStringLiteral("cat")).date, -1.0);
        QCOMPARE(catalog.countNotSent(), 2);
        // firstNotSent follows the order of adding, so dog comes before Dog.
        QCOMPARE(catalog.firstNotSent(), QStringLiteral("dog"));

        // Dog is marked at the earlier time, so oldestWaiting picks it even though it was added
        // second.
        g_now = 45000.6;
        QVERIFY(catalog.markSent(QStringLiteral("Dog")));
        g_now = 45000.7;
        QVERIFY(catalog.markSent(QStringLiteral("dog")));
        QCOMPARE(catalog.countWaiting(), 2);
        QCOMPARE(catalog.oldestWaiting(), QStringLiteral("Dog"));
        // markSent on a text that is not in the catalog returns false.
        QVERIFY(!catalog.markSent(QStringLiteral("cat")));

        touch(name('a'));
        touch(name('b'));
        // setFiles takes comma-separated names. Both files exist, so lookup returns the list
        // unchanged.
        QVERIFY(catalog.setFiles(QStringLiteral("dog"), name('a') + ',' + name('b')));
        QCOMPARE(catalog.lookup(QStringLiteral("dog")).files, name('a') + ',' + name('b'));

        // Everything was saved: a new catalog reads the same.
        QVERIFY(catalog.flush());
        VoiceCatalog again(options());
        QCOMPARE(again.entries().size(), std::size_t(2));
        // dog keeps its sent date after setFiles but no longer counts as waiting, which leaves
        // only Dog waiting.
        QCOMPARE(again.lookup(QStringLiteral("dog")).date, 45000.7);
        QCOMPARE(again.countWaiting(), 1);
    }

    void otherLanguagesAreIgnoredThenDropped()
    {
        {
            VoiceCatalog catalog(options());
            catalog.add(QStringLiteral("dog"));
            // Under DE the EN entry neither looks up nor counts, and a DE text can be added.
            m_language = QStringLiteral("DE");
            QCOMPARE(catalog.lookup(QStringLiteral("dog")).date, -1.0);
            QCOMPARE(catalog.countNotSent(), 0);
            QVERIFY(catalog.add(QStringLiteral("Hund")));
            QCOMPARE(catalog.firstNotSent(), QStringLiteral("Hund"));
            m_language = QStringLiteral("HU");
            // Under HU the add is refused, so no entry is stored for it.
            QVERIFY(!catalog.add(QStringLiteral("kutya")));
        }
        m_language = QStringLiteral("DE");
        VoiceCatalog catalog(options());
        // Loaded under DE, the catalog lists one entry. Once it saves, a catalog loaded under EN
        // finds none, so the EN entry did not stay in the file.
        QCOMPARE(catalog.entries().size(), std::size_t(1));
        catalog.save();
        m_language = QStringLiteral("EN");
        VoiceCatalog english(options());
        QCOMPARE(english.entries().size(), std::size_t(0));
    }

    void lookupChecksTheFiles()
    {
        VoiceCatalog catalog(options());
        for (const char *t : {"three", "missing", "unsafe"})
            catalog.add(QString::fromLatin1(t));
        touch(name('a'));
        touch(name('b'));
        // three gets three names with one repeated, missing names a file that was never created,
        // and unsafe names a path that is not a voice file name.
        catalog.setFiles(QStringLiteral("three"), name('a') + ',' + name('b') + ',' + name('a'));
        catalog.setFiles(QStringLiteral("missing"), name('a') + ',' + name('c'));
        catalog.setFiles(QStringLiteral("unsafe"), name('a') + ",../../../../../../etc/passwd.............");

        // A wrong count resets the entry in memory only.
        QCOMPARE(catalog.lookup(QStringLiteral("three")).date, 0.0);
        QVERIFY(catalog.flush()); // the owner of a catalog lets its writes end before the file is read again
        // The reloaded file still holds three's files, so the reset caused by the wrong count was
        // not saved; front() is three because it was added first.
        QCOMPARE(VoiceCatalog(options()).entries().front().files.isEmpty(), false);
        // A missing (or unsafe) file resets it and saves.
        QCOMPARE(catalog.lookup(QStringLiteral("missing")).files, QByteArray());
        QCOMPARE(catalog.lookup(QStringLiteral("unsafe")).date, 0.0);
        QVERIFY(catalog.flush());
        // The reset of missing did reach the file: a new catalog reads date 0.
        QCOMPARE(VoiceCatalog(options()).lookup(QStringLiteral("missing")).date, 0.0);
        // three was reset to date 0 in memory, so it is again the first not sent.
        QCOMPARE(catalog.firstNotSent(), QStringLiteral("three"));
    }

    // A whole glossary checked under one folder snapshot saves the catalog once, at the
    // snapshot's end, however many entries lost their files.
    void snapshotSavesResetsOnce()
    {
        VoiceCatalog catalog(options());
        // Each letter gets its own file and an upper-case partner (c - 32 turns 'p' into 'P'), so
        // every entry starts with two existing files.
        for (char c : {'p', 'q', 'r'}) {
            catalog.add(QString(QLatin1Char(c)));
            touch(name(c));
            touch(name(char(c - 32)));
            catalog.setFiles(QString(QLatin1Char(c)), name(c) + ',' + name(char(c - 32)));
        }
        // Removing the first file of p and of r leaves only q complete.
        QFile::remove(m_dir->filePath(QStringLiteral("a/") + QLatin1String(name('p'))));
        QFile::remove(m_dir->filePath(QStringLiteral("a/") + QLatin1String(name('r'))));
        {
            VoiceCatalog::FolderSnapshot snapshot(catalog);
            qint32 status = 0;
            for (const char *text : {"p", "q", "r"}) {
                getVoiceState(status, QString::fromLatin1(text), QString(), VoiceModeFiles, catalog);
                // q keeps its files and reads Ready; p and r lose theirs and read NotSent.
                QCOMPARE(status & VoiceStateMask, *text == 'q' ? int(VoiceReady) : int(VoiceNotSent));
            }
            QVERIFY(catalog.flush());
            QCOMPARE(VoiceCatalog(options()).countNotSent(), 0); // not saved yet
        }
        // The single save at the snapshot's end holds both resets and leaves q's files untouched.
        QVERIFY(catalog.flush());
        VoiceCatalog reloaded(options());
        QCOMPARE(reloaded.countNotSent(), 2);
        QCOMPARE(reloaded.lookup(QStringLiteral("q")).files, name('q') + ',' + name('Q'));
    }

    // Changes are written by a worker: the file equals what the synchronous writer makes of
    // the same entries, and a failed write is reported, also without an explicit flush.
    void changesAreWrittenInTheBackground()
    {
        const QString file = options().catalogPath;
        {
            VoiceCatalog catalog(options());
            for (int i = 0; i < 200; ++i)
                QVERIFY(catalog.add(QStringLiteral("text %1").arg(i)));
            QVERIFY(catalog.markSent(QStringLiteral("text 7")));
            QVERIFY(catalog.flush());

            RecordStream written;
            QVERIFY(loadDataFile(file, written));
            FileHeader header = readHeader(written);
            header.count = 0; // set again by the writer
            const QString reference = m_dir->filePath(QStringLiteral("reference.vrs"));
            // The synchronous writer, given the same header and entries, must produce the same
            // bytes as the background writer.
            QVERIFY(saveVoiceCatalogFile(reference, header, catalog.entries()));
            RecordStream expected;
            QVERIFY(loadDataFile(reference, expected));
            QCOMPARE(written.data(), expected.data());

            // The file turns into a folder: the next write fails and the old state stays.
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
            QVERIFY(catalog.markSent(QStringLiteral("text 8")));
            // The failure reaches lastSaveError through the event loop, so QTRY_VERIFY keeps
            // processing events until the error is set.
            QTRY_VERIFY(!catalog.lastSaveError().isEmpty()); // delivered by the event loop
            // Changes are still accepted in memory while the file cannot be written; flush reports
            // the stored error and save fails as well.
            QVERIFY(catalog.add(QStringLiteral("more")));
            QString error;
            QVERIFY(!catalog.flush(&error));
            QCOMPARE(error, catalog.lastSaveError());
            QVERIFY(!catalog.save());

            QVERIFY(QDir(file).removeRecursively());
            // With the folder gone, a save succeeds and clears the stored error.
            QVERIFY(catalog.save(&error));
            QVERIFY(error.isEmpty() && catalog.lastSaveError().isEmpty());
            QVERIFY(catalog.add(QStringLiteral("last")));
        } // the last change is written when the catalog goes
        VoiceCatalog reloaded(options());
        // 202 is the 200 texts plus "more" and "last". The changes made during the failure were
        // kept in memory and written once saving worked again.
        QCOMPARE(reloaded.entries().size(), std::size_t(202));
        QCOMPARE(reloaded.entries().back().text, QStringLiteral("last"));
        QVERIFY(reloaded.lookup(QStringLiteral("text 8")).date > 0);
    }

    void voiceStates_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sentences");
        QTest::addColumn<int>("state");
        // Mode 0 gives no state even for a ready text, and mode 2 reports Ready even for a text
        // not in the catalog; the other rows use mode 1, which reads the catalog.
        QTest::newRow("mode 0") << 0 << "ready"
                                << "" << int(VoiceNone);
        QTest::newRow("mode 2") << 2 << "unknown"
                                << "" << int(VoiceReady);
        QTest::newRow("not catalogued") << 1 << "unknown"
                                        << "" << int(VoiceNone);
        QTest::newRow("ready") << 1 << "ready"
                               << "" << int(VoiceReady);
        // The state of each sentence line is added to the expression's state.
        QTest::newRow("ready, sentence waiting") << 1 << "ready"
                                                 << "waiting" << int(VoiceReady | VoiceWaiting);
        // Spaces and CR/LF are trimmed from the expression and from each sentence line, and the
        // blank lines add nothing.
        QTest::newRow("lines are trimmed") << 1 << " ready "
                                           << "\r\n  notsent \r\n\r\n"
                                           << int(VoiceReady | VoiceNotSent);
        QTest::newRow("bad date") << 1 << "bad"
                                  << "" << int(VoiceBadDate);
        QTest::newRow("blank record") << 1 << "  "
                                      << " \n " << 0;
    }
    void voiceStates()
    {
        QFETCH(int, mode);
        QFETCH(QString, expression);
        QFETCH(QString, sentences);
        QFETCH(int, state);
        // A catalog file made directly, with one entry of each state.
        touch(name('r'));
        touch(name('s'));
        FileHeader header = newHeader(kKindVoiceCatalog);
        // Date 0 reads as not sent, a positive date without files as waiting, a positive date with
        // existing files as ready, and a negative date as bad.
        const std::vector<VoiceCatalogEntry> entries = {
            {QStringLiteral("ready"), "EN", name('r') + ',' + name('s'), 2.0},
            {QStringLiteral("waiting"), "EN", "", 3.0},
            {QStringLiteral("notsent"), "EN", "", 0.0},
            {QStringLiteral("bad"), "EN", "", -4.0}};
        QVERIFY(saveVoiceCatalogFile(options().catalogPath, header, entries));
        VoiceCatalog catalog(options());
        // Bits outside VoiceStateMask are preset and all mask bits are set too: getVoiceState must
        // rewrite the mask bits and leave the others as they were.
        qint32 status = 0x3E0 | VoiceStateMask;
        getVoiceState(status, expression, sentences, mode, catalog);
        QCOMPARE(status & VoiceStateMask, state);
        QCOMPARE(status & 0x3E0, 0x3E0);
    }

    void fileNames()
    {
        // Only names of exactly 32 letters and digits pass; 31 characters, a slash or leading dots
        // are refused.
        QVERIFY(isVoiceFileName("0123456789abcdefABCDEFxyzXYZ0123"));
        QVERIFY(!isVoiceFileName("0123456789abcdefABCDEFxyzXYZ012"));
        QVERIFY(!isVoiceFileName("0123456789abcdefABCDEFxyzXYZ01/3"));
        QVERIFY(!isVoiceFileName("../3456789abcdefABCDEFxyzXYZ0123"));
        // The language code is matched case-sensitively: FR has two online voices, fr has none.
        QCOMPARE(onlineVoiceCount(QStringLiteral("FR")), 2);
        QCOMPARE(onlineVoiceCount(QStringLiteral("fr")), 0);
    }
};

QTEST_GUILESS_MAIN(TestVoiceCatalog)
#include "tst_voicecatalog.moc"
