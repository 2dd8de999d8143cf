// The notes without their window: the catalog and its note files, the .vrn file laid out
// byte by byte, the transfer folder's view of notes, the formatting commands, and the RTF
// of "Save As RTF" as an independent reader (unrtf) sees it.
#include "core/cipher.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/rtf.h"
#include "workspace/notecatalog.h"
#include "workspace/noteexchange.h"
#include "workspace/noteformat.h"
#include "workspace/transfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using namespace verbo;

namespace {

// Writes raw bytes, replacing any existing content because WriteOnly truncates the file. If the
// file cannot be opened, QVERIFY fails the test and leaves this helper early.
void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Reads a data file and unwraps its container with unpackData, giving the plain record stream. A
// file that cannot be opened yields an empty array.
QByteArray plainOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray plain;
    unpackData(f.readAll(), &plain);
    return plain;
}

// The plain text is "text of " plus the title, which transferFolderListsEachNoteOnce expects back
// as the listed translation. The returned error text is empty on success.
QString exportNote(const QString &path, const QString &title, DateTime created, const QByteArray &rtf)
{
    QString error;
    writeNoteFile(path, makeNoteFile(title, created, QStringLiteral("text of ") + title, rtf, 46000), &error);
    return error;
}

// Arial at 10 points is the baseline run. clearFormatting must later keep the 10-point size while
// swapping the font family.
QTextCharFormat plainFormat()
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    return f;
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, so nothing lands in the user's real
    // folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The first catalog lives in its own scope, so it is gone before a second one loads the same
    // file. Ids count up from lastId, and a deleted id is not handed out again. Deleting the
    // current note resets currentId to −1 and removes its note file. After the reload the newest
    // entry comes first.
    void catalogKeepsNewNotesOnTopAndNeverReusesIds()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("2.vrs")), dir = home.filePath(QStringLiteral("b"));
        {
            NoteCatalog catalog(path, dir);
            QVERIFY(catalog.load());
            QCOMPARE(catalog.count(), 0);
            QCOMPARE(catalog.currentId(), -1);
            QCOMPARE(catalog.addNote(QStringLiteral("first")).id, 1);
            QCOMPARE(catalog.addNote(QStringLiteral("second")).id, 2);
            QCOMPARE(catalog.currentId(), 2);
            catalog.writeNoteText(2, "{\\rtf1 two}");
            QVERIFY(catalog.deleteNote(2));
            QCOMPARE(catalog.currentId(), -1);
            QVERIFY(!QFileInfo::exists(catalog.noteFilePath(2)));
            QCOMPARE(catalog.addNote(QStringLiteral("third")).id, 3); // 2 is never given again
            catalog.setTitle(1, QStringLiteral("first, renamed"));
            catalog.save();
        }
        NoteCatalog again(path, dir);
        QVERIFY(again.load());
        QCOMPARE(again.count(), 2);
        QCOMPARE(again.entries()[0].title, QStringLiteral("third"));
        QCOMPARE(again.entries()[1].title, QStringLiteral("first, renamed"));
        QCOMPARE(again.header().lastId, 3);
        QCOMPARE(again.header().kind, 2);
        QCOMPARE(again.header().version, QByteArray("1.0"));
        // A note file name is the id as 16 upper-case hex digits, so 3 becomes fifteen zeros and a
        // 3, and 255 ends in FF.
        QCOMPARE(noteFileName(3), QStringLiteral("0000000000000003"));
        QCOMPARE(QFileInfo(again.noteFilePath(255)).fileName(), QStringLiteral("00000000000000FF"));
    }

    // toRow keeps the id, sets image to −1, and writes the creation time as decimal text in text1
    // and the title in text2. fromRow reads both back, so 45123.75 survives the round trip
    // exactly.
    void rowsCarryTheCreationTimeAsDecimalText()
    {
        NoteCatalogEntry entry{7, QStringLiteral("Title"), 45123.75};
        const BasicRow row = NoteCatalog::toRow(entry);
        QCOMPARE(row.id, 7);
        QCOMPARE(row.image, -1);
        QCOMPARE(row.text1, QStringLiteral("45123.75"));
        QCOMPARE(row.text2, QStringLiteral("Title"));
        QVERIFY(row.text3.isEmpty() && row.text4.isEmpty());
        const NoteCatalogEntry back = NoteCatalog::fromRow(row);
        QCOMPARE(back.id, 7);
        QCOMPARE(back.created, 45123.75);
        QCOMPARE(back.title, QStringLiteral("Title"));
    }

    // A note is stored as a data file that plainOf can unwrap. When the file holds bytes that are
    // not a data file, reading gives an empty note with no message. The next write and flush
    // replace the file, and exactly one copy with the .damaged- suffix is left beside it.
    void noteFilesAreDataFilesAndAnUnreadableOneIsKeptAside()
    {
        QTemporaryDir home;
        NoteCatalog catalog(home.filePath(QStringLiteral("2.vrs")), home.filePath(QStringLiteral("b")));
        const qint32 id = catalog.addNote(QStringLiteral("n")).id;
        catalog.writeNoteText(id, "{\\rtf1 kept}");
        QCOMPARE(catalog.readNoteText(id), QByteArray("{\\rtf1 kept}")); // waits for the write
        QCOMPARE(plainOf(catalog.noteFilePath(id)), QByteArray("{\\rtf1 kept}"));

        put(catalog.noteFilePath(id), "these bytes are no data file");
        QVERIFY(catalog.readNoteText(id).isEmpty()); // no message, an empty note
        catalog.writeNoteText(id, "{\\rtf1 new}");
        QVERIFY(catalog.flush());
        QCOMPARE(catalog.readNoteText(id), QByteArray("{\\rtf1 new}"));
        const QStringList aside =
            QDir(home.filePath(QStringLiteral("b"))).entryList({noteFileName(id) + QStringLiteral(".damaged-*")});
        QCOMPARE(aside.size(), 1);
    }

    void exportedNoteIsLaidOutByteByByte()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("n.vrn"));
        const QByteArray rtf = "{\\rtf1 Gr\\'fc\\'dfe}";
        const NoteFile note =
            makeNoteFile(QStringLiteral("Über"), 45123.5, QStringLiteral("  Line one\r\n\tLine  two  "), rtf, 46000.25);
        QVERIFY(writeNoteFile(path, note));

        // The stream is read field by field in the order writeNoteFile lays it out. First comes
        // the header: version "1.0", an empty string, a name string, the save time 46000.25,
        // count, kind and lastId. Then comes the entry: an empty string, id −1, title and creation
        // time. Last is the preview, where line ends, tabs and doubled spaces collapse to single
        // spaces and both ends are trimmed.
        RecordStream s(plainOf(path));
        QCOMPARE(s.readAnsi(), QByteArray("1.0"));
        QCOMPARE(s.readWide(), QString());
        QCOMPARE(s.readWide(), QStringLiteral("Verbosaurian"));
        QCOMPARE(s.readDateTime(), 46000.25);
        QCOMPARE(s.readInt(), 1); // count
        QCOMPARE(s.readInt(), 22); // kind
        QCOMPARE(s.readInt(), 0); // lastId
        QCOMPARE(s.readWide(), QString());
        QCOMPARE(s.readInt(), -1);
        QCOMPARE(s.readWide(), QStringLiteral("Über"));
        QCOMPARE(s.readDateTime(), 45123.5);
        QCOMPARE(s.readWide(), QStringLiteral("Line one Line two"));
        // the fingerprint, computed here with other means
        const QByteArray source =
            QStringLiteral("1.0|22|Über|45123.5|%1|%2")
                .arg(rtf.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(rtf, QCryptographicHash::Sha1).toHex()))
                .toUtf8();
        const QByteArray fingerprint = QCryptographicHash::hash(source.toBase64(), QCryptographicHash::Md5).toHex();
        // The RTF body follows the fingerprint as a blob, and nothing may come after it.
        QCOMPARE(s.readAnsi(), fingerprint);
        QCOMPARE(s.readBlob(), rtf);
        QVERIFY(s.atEnd());

        // readNoteFile must give back the same title, fingerprint and body that were laid out
        // above.
        NoteFile back;
        QCOMPARE(readNoteFile(path, &back), NoteFileStatus::Ok);
        QCOMPARE(back.entry.title, QStringLiteral("Über"));
        QCOMPARE(back.fingerprint, fingerprint);
        QCOMPARE(back.body, rtf);
    }

    void preview_data()
    {
        // Line ends and tabs become single spaces, runs of spaces collapse, and control characters
        // are trimmed at both ends. The cut comes before the trim: 999 x's plus "  yyy" is cut to
        // 1000 characters, the x's and one space, and trimming then removes that space.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("preview");
        QTest::newRow("line ends and tabs") << "a\r\nb\tc\nd"
                                            << "a b c d";
        QTest::newRow("runs of spaces") << "a        b"
                                        << "a b";
        QTest::newRow("trimmed, control characters too") << "\x01  \r\n  middle \t\x02"
                                                         << "middle";
        QTest::newRow("cut at 1000 before trimming") << QString(999, 'x') + "  yyy" << QString(999, 'x');
        QTest::newRow("empty") << ""
                               << "";
    }

    void preview()
    {
        QFETCH(QString, plain);
        QFETCH(QString, preview);
        QCOMPARE(exchangePreview(plain), preview);
    }

    void readingRefusesWhatIsNoNote_data()
    {
        QTest::addColumn<QByteArray>("plain"); // the stream before the container; empty: raw bytes
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        // The header of the given kind claims one entry. tail then writes whatever follows, so
        // each row decides how far a valid note goes.
        auto stream = [](qint32 kind, auto tail) {
            RecordStream s;
            FileHeader h = newHeader(kind, 1);
            h.count = 1;
            writeHeader(s, h);
            tail(s);
            return s.data();
        };
        // entry writes the id −1, the title and a creation time, which are the fields readNoteFile
        // expects before the preview.
        const auto entry = [](RecordStream &s) {
            s.writeInt(-1);
            s.writeWide(QStringLiteral("t"));
            s.writeDateTime(1);
        };
        // A header of the page-export kind is refused as WrongKind. Three hundred identical bytes
        // form no container at all, and an entry that stops after its id is Corrupted.
        QTest::newRow("a workbook page") << stream(kKindPageExport, entry) << QByteArray()
                                         << int(NoteFileStatus::WrongKind);
        QTest::newRow("random bytes") << QByteArray() << QByteArray(300, '\x5a') << int(NoteFileStatus::Corrupted);
        QTest::newRow("entry cut short") << stream(kKindNoteExport, [](RecordStream &s) { s.writeInt(-1); })
                                         << QByteArray() << int(NoteFileStatus::Corrupted);
        // A length of 524289, one more than the limit in the row name, is followed by that many
        // bytes where the fingerprint is read. The file is refused even though all the bytes are
        // present.
        QTest::newRow("fingerprint longer than 524288 bytes") << stream(kKindNoteExport, [&](RecordStream &s) {
            entry(s);
            s.writeWide(QStringLiteral("p"));
            s.writeInt(524289);
            s.writeRaw(QByteArray(524289, 'f').constData(), 524289);
            s.writeAnsi("{\\rtf1 x}");
        }) << QByteArray() << int(NoteFileStatus::Corrupted);
        // The body declares 1000 bytes but only six follow, so reading runs past the end and the
        // file counts as Corrupted.
        QTest::newRow("body past the end") << stream(kKindNoteExport, [&](RecordStream &s) {
            entry(s);
            s.writeWide(QStringLiteral("p"));
            s.writeAnsi("0123456789abcdef0123456789abcdef");
            s.writeInt(1000);
            s.writeRaw("{\\rtf1", 6);
        }) << QByteArray() << int(NoteFileStatus::Corrupted);
    }

    void readingRefusesWhatIsNoNote()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("x.vrn"));
        // An empty raw column means the stream goes through saveDataFile and its container.
        // Otherwise the raw bytes are written as they are.
        if (raw.isEmpty())
            QVERIFY(saveDataFile(path, RecordStream(plain)));
        else
            put(path, raw);
        NoteFile note;
        QCOMPARE(int(readNoteFile(path, &note)), status);
        // A file that does not exist reads as Empty rather than Corrupted.
        QCOMPARE(int(readNoteFile(home.filePath(QStringLiteral("missing.vrn")), &note)), int(NoteFileStatus::Empty));
    }

    void transferFolderListsEachNoteOnce()
    {
        QTemporaryDir home;
        const QString dir = home.filePath(QStringLiteral("Transfer"));
        QVERIFY(QDir().mkpath(dir));
        // b-copy.vrn has the same bytes as a.vrn, so four files yield only two items. The copy is
        // listed once, with the path of a.vrn kept in the comment. The broken file is only logged,
        // as its name, the message and a CRLF. All four files stay in the folder.
        QCOMPARE(exportNote(dir + "/a.vrn", QStringLiteral("Shared"), 45000.5, "{\\rtf1 s}"), QString());
        QVERIFY(QFile::copy(dir + "/a.vrn", dir + "/b-copy.vrn"));
        QCOMPARE(exportNote(dir + "/c.vrn", QStringLiteral("Other"), 45001, "{\\rtf1 o}"), QString());
        put(dir + "/d-broken.vrn", "broken");
        TransferList list;
        const DocumentScan scan =
            scanTransferFolderDocuments(dir, QStringLiteral("vrn"), probeNoteFile, QStringLiteral("Corrupted!"), list);
        QCOMPARE(scan.filesFound, 4);
        QCOMPARE(list.items.size(), size_t(2));
        QCOMPARE(list.items[0].expression, QStringLiteral("Shared"));
        QCOMPARE(list.items[0].translation, QStringLiteral("text of Shared"));
        QCOMPARE(list.items[0].comment, dir + "/a.vrn");
        QCOMPARE(list.items[1].expression, QStringLiteral("Other"));
        QCOMPARE(scan.errorLog, QStringLiteral("d-broken.vrn: Corrupted!\r\n"));
        QCOMPARE(transferFiles(dir, QStringLiteral("vrn")).size(), 4); // the learner chooses next

        // nothing to list: the files of the kind go at once
        TransferList none;
        const QString only = home.filePath(QStringLiteral("T2"));
        QVERIFY(QDir().mkpath(only));
        put(only + "/x.vrn", "broken");
        put(only + "/keep.vrw", "a page");
        scanTransferFolderDocuments(only, QStringLiteral("vrn"), probeNoteFile, QStringLiteral("!"), none);
        // Only the broken .vrn file is deleted. keep.vrw has another extension and stays.
        QCOMPARE(QDir(only).entryList(QDir::Files), QStringList{QStringLiteral("keep.vrw")});
    }

    // Indents move in 10-point steps. An increase stops at 100 and never pulls a larger value
    // down. A decrease leaves values under 10 alone, so 9 stays 9 instead of going to 0 or below.
    void indentSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<double>("result");
        QTest::newRow("increase from 0") << 0.0 << true << 10.0;
        QTest::newRow("increase from 90 reaches 100") << 90.0 << true << 100.0;
        QTest::newRow("increase stops at 100") << 100.0 << true << 100.0;
        QTest::newRow("increase stops above 100") << 105.0 << true << 105.0;
        QTest::newRow("decrease from 10") << 10.0 << false << 0.0;
        QTest::newRow("decrease does nothing below 10") << 9.0 << false << 9.0;
        QTest::newRow("decrease from 100") << 100.0 << false << 90.0;
    }

    void indentSteps()
    {
        QFETCH(double, start);
        QFETCH(bool, increase);
        QFETCH(double, result);
        // Two blocks are selected together, so both must change by one step.
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("one"));
        c.insertBlock();
        c.insertText(QStringLiteral("two"));
        QTextBlockFormat f;
        // The start value is given in points and stored in pixels through kPixelsPerPoint.
        f.setTextIndent(start * kPixelsPerPoint);
        c.select(QTextCursor::Document);
        c.setBlockFormat(f);
        increase ? increaseIndent(c) : decreaseIndent(c);
        // Each block's indent is turned back into points and rounded to hundredths, which absorbs
        // the error of the pixel conversion.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            QCOMPARE(std::round(b.blockFormat().textIndent() / kPixelsPerPoint * 100) / 100, result);
    }

    // Bullets give a disc list and a left margin of kBulletIndentPoints converted to pixels.
    // selectionFormat still reports the bullet and a centred alignment after a block format is
    // merged in.
    void bulletsAndClearing()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat bold = plainFormat();
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(0xcc, 0, 0));
        bold.setBackground(Qt::yellow);
        c.insertText(QStringLiteral("item"), bold);
        setBullets(c, true);
        QVERIFY(doc.begin().textList());
        QCOMPARE(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(doc.begin().blockFormat().leftMargin(), kBulletIndentPoints * kPixelsPerPoint);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTextIndent(20);
        c.mergeBlockFormat(centred);
        QCOMPARE(selectionFormat(c, bold).alignment, SelectionFormat::Centre);
        QVERIFY(selectionFormat(c, bold).bullet);

        // Clearing the whole document must drop the list, the margin, the indent and any alignment
        // other than left. Characters keep their 10-point size but take the given family, black
        // text, a weight below DemiBold and no background property at all.
        c.select(QTextCursor::Document);
        clearFormatting(c, QStringLiteral("Courier"));
        const QTextBlock block = doc.begin();
        QVERIFY(!block.textList());
        QCOMPARE(block.blockFormat().leftMargin(), 0.0);
        QCOMPARE(block.blockFormat().textIndent(), 0.0);
        QVERIFY(!(block.blockFormat().alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
        const QTextCharFormat cleared = block.begin().fragment().charFormat();
        QCOMPARE(cleared.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier")});
        QCOMPARE(cleared.fontPointSize(), 10.0);
        QCOMPARE(cleared.foreground().color(), QColor(Qt::black));
        QVERIFY(cleared.fontWeight() < QFont::DemiBold);
        QVERIFY(!cleared.hasProperty(QTextFormat::BackgroundBrush));

        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        c.setBlockFormat(justified);
        // selectionFormat reports a justified block as Left.
        QCOMPARE(selectionFormat(c, cleared).alignment, SelectionFormat::Left);
    }

    void paletteIsInItsFixedOrder()
    {
        // The palette holds kNotePaletteColumns × kNotePaletteRows entries, filled row by row with
        // ten to a row: index 9 ends the first row and index 10 starts the second. The other
        // checks pin entries further down.
        QCOMPARE(kNotePalette.size(), size_t(kNotePaletteColumns * kNotePaletteRows));
        QCOMPARE(kNotePalette[0], QRgb(0xffffff));
        QCOMPARE(kNotePalette[9], QRgb(0xffccff)); // end of the first row
        QCOMPARE(kNotePalette[10], QRgb(0xcccccc)); // start of the second
        QCOMPARE(kNotePalette[21], QRgb(0xff0000));
        QCOMPARE(kNotePalette[60], QRgb(0x000000));
        QCOMPARE(kNotePalette[69], QRgb(0x330033));
    }

    // unrtf, a reader that shares nothing with ours, sees the title, the date and the
    // note with its bold and italic runs.
    void savedRtfReadsInAnotherReader()
    {
        // A missing unrtf fails the test instead of skipping it.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        QVERIFY2(!unrtf.isEmpty(), "unrtf is missing: scripts/ensure-packages installs it");
        QTextDocument note;
        QTextCursor c(&note);
        QTextCharFormat bold = plainFormat(), italic = plainFormat();
        bold.setFontWeight(QFont::Bold);
        italic.setFontItalic(true);
        c.insertText(QStringLiteral("Milk "), bold);
        c.insertText(QStringLiteral("and honey"), italic);
        c.insertText(QStringLiteral(" for Zoë"), plainFormat());
        c.insertBlock();
        c.insertText(QStringLiteral("Bread"), plainFormat());
        setBullets(c, true);

        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("note.rtf"));
        // The exported RTF puts the title and the date string ahead of the note text.
        put(path, noteRtfExport(QStringLiteral("Shopping"), QStringLiteral("2024-01-02 10:00:00"), note));
        QProcess html;
        html.start(unrtf, {QStringLiteral("--html"), path});
        QVERIFY(html.waitForFinished(20000));
        QCOMPARE(html.exitCode(), 0);
        // In the HTML view the title must be bold and black, and the date must be grey. The runs
        // keep their bold and italic, and ë comes out as the &euml; entity.
        const QString out = QString::fromUtf8(html.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("<b><font color=\"#000000\">Shopping</font></b>")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("<font color=\"#808080\">2024-01-02 10:00:00</font>")));
        QVERIFY(out.contains(QStringLiteral("<b>Milk </b>")));
        QVERIFY(out.contains(QStringLiteral("<i>and honey</i>")));
        QVERIFY(out.contains(QStringLiteral(" for Zo")) && out.contains(QStringLiteral("&euml;")));
        QVERIFY(out.contains(QStringLiteral("Bread")));

        QProcess plain;
        plain.start(unrtf, {QStringLiteral("--text"), path});
        QVERIFY(plain.waitForFinished(20000));
        // Latin-1 decoding accepts any bytes unrtf writes, which is why the expected text stops at
        // "Zo" before the ë. Taking the section after the first dashed line skips what unrtf
        // prints before the document.
        const QString text = QString::fromLatin1(plain.readAllStandardOutput());
        const QString body = text.section(QStringLiteral("-----------------\n"), 1);
        // Text mode must show the title, the date and a blank line, followed by the first
        // paragraph's runs joined without markup.
        QVERIFY2(body.startsWith(QStringLiteral("Shopping\n2024-01-02 10:00:00\n\nMilk and honey for Zo")),
                 qPrintable(body));
    }
};

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
