// Vocabulary files of other programs: delimited text, KVTML 2 and Anki notes text, read
// into rows, mapped onto glossary fields and written again; hostile and damaged input.
#include "core/glossary.h"
#include "workspace/ankitext.h"
#include "workspace/delimitedtext.h"
#include "workspace/exchange.h"
#include "workspace/importtext.h"
#include "workspace/kvtml.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// "a|b\nc|d": the rows of a table, or "key@line" of its error.
QString shown(const VocabularyTable &table)
{
    // An error takes precedence over the rows. It shows as the key after ']' plus "@" plus the
    // line number, e.g. "msgUnclosedQuote@2"; otherwise fields are joined by '|' and rows by
    // newlines.
    if (!table.error.isEmpty())
        return table.error.key.section(QLatin1Char(']'), 1) + QLatin1Char('@') + QString::number(table.error.number);
    QStringList rows;
    for (const QStringList &row : table.rows)
        rows << row.join(QLatin1Char('|'));
    return rows.join(QLatin1Char('\n'));
}

QString errorOf(const ImportMessage &m)
{
    // Same "key@number" form as shown(), for a message on its own.
    return m.key.section(QLatin1Char(']'), 1) + QLatin1Char('@') + QString::number(m.number);
}

GlossaryEntry entry(qint32 id, const QString &expression, const QString &translation, const QString &comment = {},
                    const QString &derived = {}, const QString &sentences = {})
{
    GlossaryEntry r;
    r.id = id;
    r.expression = expression;
    r.translation = translation;
    r.comment = comment;
    r.derived = derived;
    r.sentences = sentences;
    return r;
}

QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

QByteArray kvtml(const QByteArray &identifiers, const QByteArray &entries, const QByteArray &extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
           "<kvtml version=\"2.0\">\n<information><title>Test</title></information>\n<identifiers>" +
           identifiers + "</identifiers>\n<entries>\n" + entries + "</entries>\n" + extra + "</kvtml>\n";
}

QByteArray identifier(int id, const char *name, const char *locale)
{
    return QByteArray("<identifier id=\"") + QByteArray::number(id) + "\"><name>" + name + "</name><locale>" + locale +
           "</locale></identifier>";
}

} // namespace

class TestVocabularyFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One reader for CSV, TSV and semicolon files: quoting, line ends, encodings and the
    // delimiter, chosen (a character) or detected (empty).
    void delimitedRows_data()
    {
        // The delimiter column is empty for detection. The encoding is a name parsed by
        // parseTextEncoding, and the expected text is in shown() form.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("rows");
        QTest::newRow("comma inside quotes") << QByteArray("house,\"home, dwelling\"\n") << ""
                                             << "auto"
                                             << "house|home, dwelling";
        QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",x\n") << ","
                                        << "auto"
                                        << "say \"hi\"|x";
        // A CRLF inside quotes stays in the field verbatim; only line ends outside quotes split
        // rows.
        QTest::newRow("line break inside quotes") << QByteArray("a,\"one\r\ntwo\"\nb,c") << ""
                                                  << "auto"
                                                  << "a|one\r\ntwo\nb|c";
        // CRLF, lone CR and LF all end a row, and the empty lines between them yield no rows.
        QTest::newRow("mixed line ends, empty lines") << QByteArray("a,b\r\n\r\nc,d\re,f\n\n") << ""
                                                      << "auto"
                                                      << "a|b\nc|d\ne|f";
        // Each line has one semicolon, while the comma appears only in the first, and the
        // semicolon is expected to be detected.
        QTest::newRow("semicolon beats commas in the text") << QByteArray("house;Haus, Heim\ncar;Auto\n") << ""
                                                            << "auto"
                                                            << "house|Haus, Heim\ncar|Auto";
        // Each line has two tabs and one comma, and the tab is expected to be detected.
        QTest::newRow("tab detected") << QByteArray("a\tb, c\td\n") << ""
                                      << "auto"
                                      << "a|b, c|d";
        // A quote inside an unquoted field is kept as an ordinary character.
        QTest::newRow("bare quote kept") << QByteArray("5\" screen,x\n") << ","
                                         << "auto"
                                         << "5\" screen|x";
        QTest::newRow("empty trailing field") << QByteArray("a,\n") << ","
                                              << "auto"
                                              << "a|";
        // The BOM is dropped and the two bytes after it are read as UTF-8 for á.
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF\xC3\xA1,b\n") << ""
                                   << "auto" << QString::fromUtf8("á|b");
        QTest::newRow("UTF-16 LE BOM") << utf16(QString::fromUtf8("ház\tházak\r\n"), true) << ""
                                       << "auto" << QString::fromUtf8("ház|házak");
        QTest::newRow("UTF-16 BE BOM") << utf16(QString::fromUtf8("ház;x\n"), false) << ""
                                       << "auto" << QString::fromUtf8("ház|x");
        // A high surrogate with no low one after it is refused with line number 0.
        QTest::newRow("UTF-16 lone surrogate") << utf16(QString(QChar(0xD800)) + QStringLiteral("a,b\n"), true) << ""
                                               << "auto"
                                               << "msgInvalidUtf16@0";
        QTest::newRow("Latin-1 declared") << QByteArray("caf\xE9,coffee\n") << ""
                                          << "latin-1" << QString::fromUtf8("café|coffee");
        QTest::newRow("invalid UTF-8 undeclared") << QByteArray("a,b\nc,d\ncaf\xE9,coffee\n") << ""
                                                  << "auto"
                                                  << "msgInvalidUtf8@3";
        QTest::newRow("NUL byte") << QByteArray("a,b\nc\0d,e\n", 10) << ""
                                  << "auto"
                                  << "msgControlCharacter@2";
        QTest::newRow("unclosed quote") << QByteArray("a,b\nc,\"open\nd,e\n") << ","
                                        << "auto"
                                        << "msgUnclosedQuote@2";
        QTest::newRow("text after closing quote") << QByteArray("a,b\n\"c\"x,d\n") << ","
                                                  << "auto"
                                                  << "msgTextAfterQuote@2";
        QTest::newRow("no delimiter at all") << QByteArray("house\ncar\n") << ""
                                             << "auto"
                                             << "msgNoDelimiterFound@0";
        QTest::newRow("not the chosen delimiter") << QByteArray("a\tb\nc\td\n") << ","
                                                  << "auto"
                                                  << "msgNoDelimiter@0";
        QTest::newRow("field too long") << QByteArray("a,b\nc,\"" + QByteArray(300000, 'y') + "\"\n") << ","
                                        << "auto"
                                        << "msgFieldTooLong@2";
    }
    void delimitedRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, delimiter);
        QFETCH(QString, encoding);
        QFETCH(QString, rows);
        TextEncoding e;
        // "auto" and "latin-1" must both be accepted encoding names.
        QVERIFY(parseTextEncoding(encoding, &e));
        // An empty delimiter string becomes a null QChar, which asks the reader to detect the
        // delimiter.
        QCOMPARE(shown(readDelimitedText(bytes, delimiter.isEmpty() ? QChar() : delimiter.front(), e)), rows);
    }

    // A header names the columns; without one the columns are taken in the order the
    // export writes them. Extra columns and rows without an expression are reported.
    void mappingOntoFields()
    {
        // The header names the columns in any order: Notes fills comments, Examples fills
        // sentences and Forms fills derived forms. Extra matches no field.
        const VocabularyTable named = readDelimitedText("Translation,Expression,Notes,Examples,Forms,Extra\n"
                                                        "Haus,\" house \",old,\"a\n\nb\",houses,x\n"
                                                        ",,,,,\n"
                                                        "Auto,car,,,,\n",
                                                        QChar(), TextEncoding::Auto);
        QVERIFY(named.firstRowIsHeader);
        // The flag follows whether the table's first row is a header: true here, false for the
        // headerless tables.
        const ImportResult r = tableToItems(named, named.mapping, true);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.items.size(), size_t(2));
        // The padded " house " arrives trimmed.
        QCOMPARE(r.items[0].expression, "house");
        QCOMPARE(r.items[0].translation, "Haus");
        // Multi-line fields end each line with CRLF: "old" becomes "old\r\n", and "a\n\nb" becomes
        // "a\r\nb\r\n", losing its empty line.
        QCOMPARE(r.items[0].comment, "old\r\n");
        QCOMPARE(r.items[0].sentences, "a\r\nb\r\n");
        QCOMPARE(r.items[0].derived, "houses\r\n");
        // One note names the ignored column, the other counts the skipped empty row ",,,,,".
        QCOMPARE(r.notes.size(), 2);
        QCOMPARE(r.notes[0].key, "[Vocabulary Messages]msgColumnsIgnored");
        QCOMPARE(r.notes[0].detail, "Extra");
        QCOMPARE(r.notes[1].key, "[Vocabulary Messages]msgRowsSkipped");

        const VocabularyTable plain =
            readDelimitedText("a\tb\tc\td\te\tf\n\tno expression\n", QChar(), TextEncoding::Auto);
        QVERIFY(!plain.firstRowIsHeader);
        const ColumnMapping order = {0, 1, 2, 3, 4};
        QCOMPARE(plain.mapping, order);
        const ImportResult p = tableToItems(plain, plain.mapping, false);
        QCOMPARE(p.items.size(), size_t(1));
        QCOMPARE(p.items[0].comment, "c\r\n");
        QCOMPARE(p.items[0].derived, "d\r\n");
        QCOMPARE(p.notes.size(), 2);
        // The unmapped sixth column is reported by position as "#6".
        QCOMPARE(p.notes[0].detail, "#6");
        QCOMPARE(p.notes[1].key, "[Vocabulary Messages]msgRowsSkipped");
        // Only the second line has no expression, so one row is skipped.
        QCOMPARE(p.notes[1].number, 1);

        // A line break in a one-line field becomes a space.
        const VocabularyTable broken = readDelimitedText("\"to\nhave\",haben\n", QChar(), TextEncoding::Auto);
        // The quoted "to\nhave" becomes "to have" in the one-line expression field.
        QCOMPARE(tableToItems(broken, broken.mapping, false).items[0].expression, "to have");
    }

    // What the writer makes of tricky fields reads back the same with every delimiter.
    void delimitedRoundTrip_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("comma") << ",";
        QTest::newRow("tab") << "\t";
        QTest::newRow("semicolon") << ";";
    }
    void delimitedRoundTrip()
    {
        QFETCH(QString, delimiter);
        // The fields hold every delimiter, quotes, a tab, CRLF lines and a leading '#', which a
        // reader could take for a comment.
        const std::vector<GlossaryEntry> records = {
            entry(1, "house, home", "Haus; \"Heim\"", "c1\r\nc2\r\n", "houses\r\n", "s\tone\r\n"),
            entry(2, "car", "", "", "", ""),
            entry(3, "#hash", "x", "", "", ""),
        };
        // Only ids 1 and 3 are written. Record 2 is left out, so two items come back.
        const QSet<qint32> ids = {1, 3};
        const QByteArray text = writeDelimitedText(records, delimiter.front(), &ids);
        // The written text is read back with detection, so the writer must produce a header that
        // is recognised for every delimiter.
        const VocabularyTable table = readDelimitedText(text, QChar(), TextEncoding::Auto);
        QVERIFY2(table.error.isEmpty(), qPrintable(shown(table)));
        QVERIFY(table.firstRowIsHeader);
        const ImportResult back = tableToItems(table, table.mapping, true);
        QCOMPARE(back.items.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            // Item 0 is compared with records[0] and item 1 with records[2], the two selected
            // records.
            const GlossaryEntry &a = records[i == 0 ? 0 : 2], &b = back.items[i];
            QCOMPARE(b.expression, a.expression);
            QCOMPARE(b.translation, a.translation);
            QCOMPARE(b.comment, a.comment);
            QCOMPARE(b.derived, a.derived);
            QCOMPARE(b.sentences, a.sentences);
        }
        // No notes means every written column was mapped and no row was skipped.
        QVERIFY(back.notes.isEmpty());
    }

    // An absurd line stops the reading early with its line number, from a file as well as
    // from bytes; the memory never holds more than the limit.
    void absurdLinesAreRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a,b\nc,d\n");
        // Resizing extends the file past the two short lines, so its third line runs on for 100
        // MB.
        QVERIFY(f.resize(100ll * 1024 * 1024)); // a 100 MB third line
        f.close();
        QByteArray bytes;
        ImportMessage error;
        QVERIFY(!readImportFile(path, &bytes, &error));
        QCOMPARE(errorOf(error), "msgLineTooLong@3");
        QVERIFY(bytes.isEmpty());
        QCOMPARE(errorOf(checkImportBytes("a\n" + QByteArray(kMaxImportLineBytes + 1, 'x'))), "msgLineTooLong@2");
        QVERIFY(!readImportFile(dir.filePath("missing.csv"), &bytes, &error));
        // A file that cannot be opened gets its own key and no line.
        QCOMPARE(error.key, "[Vocabulary Messages]msgCannotRead");
    }

    void kvtmlTwoLanguages()
    {
        // Entry 0 has both languages, with a comment and an escaped example. Entry 1 has only
        // Hungarian. The lesson tree holds L1 with L1a nested inside it.
        const QByteArray file =
            kvtml(identifier(0, "English", "en") + identifier(1, "Hungarian", "hu"),
                  "<entry id=\"0\"><translation id=\"0\"><text>house</text><comment>a building</comment>"
                  "<example>The house &amp; the garden.</example></translation>"
                  "<translation id=\"1\"><text>h\xC3\xA1z</text></translation></entry>\n"
                  "<entry id=\"1\"><translation id=\"1\"><text>csak magyar</text></translation></entry>\n",
                  "<lessons><container><name>L1</name><entry id=\"0\"/><container><name>L1a</name></container>"
                  "</container></lessons>");
        // Languages are given by code, and the "en" and "hu" locales of the identifiers must match
        // "EN" and "HU".
        const VocabularyTable t = readKvtml(file, "EN", "HU");
        QVERIFY2(t.error.isEmpty(), qPrintable(shown(t)));
        const ImportResult r = tableToItems(t, t.mapping, false);
        // Entry 1 has no English text, so for this learner it has no expression and is skipped
        // (the second note).
        QCOMPARE(r.items.size(), size_t(1));
        QCOMPARE(r.items[0].expression, "house");
        QCOMPARE(r.items[0].translation, QString::fromUtf8("ház"));
        QCOMPARE(r.items[0].comment, "a building\r\n");
        // The XML entity is decoded: &amp; becomes &.
        QCOMPARE(r.items[0].sentences, "The house & the garden.\r\n");
        QCOMPARE(r.notes.size(), 2);
        QCOMPARE(r.notes[0].key, "[Vocabulary Messages]msgLessonsIgnored");
        // The two lesson containers, L1 and the nested L1a, both count.
        QCOMPARE(r.notes[0].number, 2);
        QCOMPARE(r.notes[1].key, "[Vocabulary Messages]msgRowsSkipped");
        // The learner whose target is Hungarian gets the other direction.
        const VocabularyTable back = readKvtml(file, "HU", "EN");
        const ImportResult b = tableToItems(back, back.mapping, false);
        // In this direction entry 1 has an expression, and it is kept although its translation is
        // empty.
        QCOMPARE(b.items.size(), size_t(2));
        QCOMPARE(b.items[0].expression, QString::fromUtf8("ház"));
        QCOMPARE(b.items[0].translation, "house");
    }

    // With three languages the learner's two are picked by their locales; the third one's
    // texts are reported as left out.
    void kvtmlThreeLanguages()
    {
        const QByteArray file =
            kvtml(identifier(0, "German", "de") + identifier(1, "English", "en_GB") + identifier(2, "Spanish", "es"),
                  "<entry id=\"0\"><translation id=\"0\"><text>Haus</text></translation>"
                  "<translation id=\"1\"><text>house</text></translation>"
                  "<translation id=\"2\"><text>casa</text></translation></entry>");
        // "en_GB" is expected to match "EN". Spanish becomes the expression, and German is the
        // language left out.
        const VocabularyTable t = readKvtml(file, "ES", "EN");
        const ImportResult r = tableToItems(t, t.mapping, false);
        QCOMPARE(r.items.size(), size_t(1));
        QCOMPARE(r.items[0].expression, "casa");
        QCOMPARE(r.items[0].translation, "house");
        QCOMPARE(r.notes.size(), 1);
        // The note names the left-out language by its identifier name.
        QCOMPARE(r.notes[0].detail, "German");
    }

    void kvtmlRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("malformed") << QByteArray(
                                          "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n</kvtml>")
                                   << "msgXmlError@4";
        QTest::newRow("entity bomb") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"aaaa\">\n"
                                                   "<!ENTITY b \"&a;&a;&a;&a;\">]>\n<kvtml version=\"2.0\">&b;</kvtml>")
                                     << "msgXmlEntities@2";
        // An external SYSTEM entity gets the same refusal as any other entity.
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<kvtml version=\"2.0\"><entries>&x;</entries></kvtml>")
            << "msgXmlEntities@2";
        QTest::newRow("foreign root") << QByteArray("<verbosaurian_glossary/>") << "msgNotKvtml@0";
        // A kvtml root without the 2.0 version attribute is refused as not KVTML.
        QTest::newRow("KVTML 1") << QByteArray("<kvtml encoding=\"UTF-8\"><e><o>a</o><t>b</t></e></kvtml>")
                                 << "msgNotKvtml@0";
        // A document with no identifiers has no languages and is refused the same way.
        QTest::newRow("no languages") << kvtml("", "") << "msgNotKvtml@0";
        QTest::newRow("control character")
            << kvtml(identifier(0, "English", "en"), "<entry>\n<translation id=\"0\"><text>a&#27;b</text></translation>"
                                                     "</entry>")
            << "msgControlCharacter@7";
        QTest::newRow("not XML at all") << QByteArray("house,Haus\n") << "msgXmlError@2";
    }
    void kvtmlRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QCOMPARE(shown(readKvtml(bytes, "EN", "HU")), error);
    }

    // Ours -> KVTML -> ours keeps every field KVTML has; derived forms are not among them.
    void kvtmlRoundTrip()
    {
        const std::vector<GlossaryEntry> records = {
            entry(4, "house", QString::fromUtf8("ház"), "c <1> & \"2\"\r\nline\r\n", "houses\r\n", "s1\r\ns2\r\n"),
            entry(5, "car", "", "", "", ""),
        };
        const QByteArray file = writeKvtml(records, nullptr, {"EN", "English"}, {"HU", "Hungarian"}, "Mine");
        const VocabularyTable t = readKvtml(file, "EN", "HU");
        QVERIFY2(t.error.isEmpty(), qPrintable(shown(t)));
        QCOMPARE(t.columnNames.first(), "English");
        const ImportResult r = tableToItems(t, t.mapping, false);
        QCOMPARE(r.items.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            QCOMPARE(r.items[i].expression, records[i].expression);
            QCOMPARE(r.items[i].translation, records[i].translation);
            // The comment with <, & and quotes must come back unchanged, so the writer escapes it
            // and the reader undoes that.
            QCOMPARE(r.items[i].comment, records[i].comment);
            QCOMPARE(r.items[i].sentences, records[i].sentences);
            // Derived forms are written nowhere in KVTML, so they return empty.
            QVERIFY(r.items[i].derived.isEmpty());
        }
        // No notes also means the "car" entry, which has an empty translation, was kept rather
        // than skipped.
        QVERIFY(r.notes.isEmpty());
    }

    void ankiFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("items"); // expression|translation|comment per item
        QTest::addColumn<QString>("notes"); // detail of the columns left out
        // The header lines set tab separation, HTML, column names and the tags column. The sound
        // tag drops out of the expression, <br> and <div> blocks become line breaks (compared here
        // as spaces), and the Tags column is the one left out.
        QTest::newRow("headers and HTML")
            << QByteArray("#separator:tab\n#html:true\n#columns:Front\tBack\tTags\n#tags column:3\n"
                          "house [sound:house.mp3]\t<b>h\xC3\xA1z</b><br>&amp; kert\tnoun\n"
                          "\"a\tb\"\t<div>one</div><div>two</div>\t\n")
            << QString::fromUtf8("house|ház & kert|\n"
                                 "a\tb|one two|")
            << "Tags";
        QTest::newRow("no headers, plain text") << QByteArray("dog\tkutya\ncat\tmacska\n") << "dog|kutya|\ncat|macska|"
                                                << "";
        // With no headers at all, markup found in the text is still converted.
        QTest::newRow("no headers, HTML found") << QByteArray("dog\tkutya<br>eb\n") << "dog|kutya eb|"
                                                << "";
        // #html:false keeps the markup as text, and "Semicolon" is accepted as a separator name.
        QTest::newRow("html false keeps markup")
            << QByteArray("#separator:Semicolon\n#html:false\na;x<br>y\n") << "a|x<br>y|"
            << "";
        // Once the headers end, a note starting with "#" is data.
        QTest::newRow("a note starting with #") << QByteArray("#separator:tab\n#1 hit\tsong\n") << "#1 hit|song|"
                                                << "";
        // A comma separator by name, with #columns Back,Front,Notes: Front maps to the expression,
        // Back to the translation and Notes to the comment.
        QTest::newRow("comma by name, three columns")
            << QByteArray("#separator:comma\n#columns:Back,Front,Notes\n\"Haus, das\",house,old\n")
            << "house|Haus, das|old"
            << "";
    }
    void ankiFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, items);
        QFETCH(QString, notes);
        const VocabularyTable t = readAnkiText(bytes, TextEncoding::Auto);
        QVERIFY2(t.error.isEmpty(), qPrintable(shown(t)));
        const ImportResult r = tableToItems(t, t.mapping, false);
        QStringList got;
        for (const GlossaryEntry &e : r.items)
            got << e.expression + QLatin1Char('|') +
                       QString(e.translation).replace(QLatin1String("\r\n"), QLatin1String(" ")) + QLatin1Char('|') +
                       e.comment.trimmed();
        QCOMPARE(got.join(QLatin1Char('\n')), items);
        QStringList left;
        for (const ImportMessage &m : r.notes)
            left << m.detail;
        QCOMPARE(left.join(QLatin1Char(',')), notes);
    }

    void ankiHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Every spelling of <br> becomes a newline.
        QTest::newRow("line breaks") << "a<br>b<BR/>c<br />d"
                                     << "a\nb\nc\nd";
        // Named, decimal and hex references are decoded, and &nbsp; becomes a plain space.
        QTest::newRow("entities") << "&lt;tag&gt; &amp; &quot;q&quot; &#233;&#xE9;&nbsp;x"
                                  << QString::fromUtf8("<tag> & \"q\" éé x");
        // A <, & or > that does not form a tag or entity stays as it is.
        QTest::newRow("stray signs stay") << "a < b & c; 3>2"
                                          << "a < b & c; 3>2";
        // References to control characters are left undecoded, as text.
        QTest::newRow("control reference stays") << "a&#0;b&#27;c"
                                                 << "a&#0;b&#27;c";
        // Tags are removed and only their text remains.
        QTest::newRow("tags go") << "<span style=\"x\">red</span> <i>it</i>"
                                 << "red it";
    }
    void ankiHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(ankiHtmlToText(html), text);
    }

    void ankiRoundTrip()
    {
        // Record 1 holds HTML-like text, a tab and a literal "<br>". Record 2's expression looks
        // like an Anki header line and its translation holds a sound tag. All of these must
        // survive writing and reading.
        const std::vector<GlossaryEntry> records = {
            entry(1, "a < b & \"c\"", "x\ty", "one\r\ntwo\r\n", "d\r\n", "<br> typed\r\n"),
            entry(2, "#html:false", "[sound:x.mp3] typed", "", "", ""),
        };
        const QByteArray file = writeAnkiText(records);
        // The writer always starts with tab separation and HTML on, followed by the column list.
        QVERIFY(file.startsWith("#separator:tab\n#html:true\n#columns:"));
        const VocabularyTable t = readAnkiText(file, TextEncoding::Auto);
        const ImportResult r = tableToItems(t, t.mapping, false);
        QCOMPARE(r.items.size(), size_t(2));
        // The expression "#html:false" must come back as data and not be read as a header.
        QCOMPARE(r.items[1].expression, records[1].expression);
        QCOMPARE(r.items[1].translation, records[1].translation);
        QCOMPARE(r.items[0].expression, records[0].expression);
        QCOMPARE(r.items[0].translation, records[0].translation);
        QCOMPARE(r.items[0].comment, records[0].comment);
        QCOMPARE(r.items[0].derived, records[0].derived);
        QCOMPARE(r.items[0].sentences, records[0].sentences);
    }

    // An entry the file holds twice is listed once; one that differs in any field is not a
    // repetition (the glossary's merge rules decide about it).
    void repeatedEntriesAreListedOnce()
    {
        // "a,1" appears three times, once quoted. After unquoting all three are the same entry,
        // while "a,2" and "a,1,c" each differ in one field.
        const VocabularyTable t = readDelimitedText("a,1\na,1\na,2\n\"a\",\"1\"\na,1,c\n", QChar(), TextEncoding::Auto);
        const ImportResult r = tableToItems(t, t.mapping, false);
        QStringList got;
        for (const GlossaryEntry &e : r.items)
            got << e.expression + e.translation + e.comment.trimmed();
        // The first occurrence is kept where it stands, so order follows first appearance.
        QCOMPARE(got, QStringList({"a1", "a2", "a1c"}));
    }

    void messagesAreFilledIn()
    {
        const ImportMessage m{QStringLiteral("k"), 7, QStringLiteral("Tab")};
        // %D is replaced by the line number and %s by the detail, while %d is left alone.
        QCOMPARE(importMessageText(m, [](const QString &) { return QStringLiteral("Line %D: %s is %d"); }),
                 "Line 7: Tab is %d");
    }
};

// GUI-less main for this test class.
QTEST_GUILESS_MAIN(TestVocabularyFiles)
#include "tst_vocabularyfiles.moc"
