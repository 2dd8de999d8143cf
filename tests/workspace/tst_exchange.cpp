// The glossary exchange file: writing, reading with its results, hostile input and merging.
#include "core/glossary.h"
#include "core/recordops.h"
#include "workspace/exchange.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// Target code, native code and user name; every parse below is checked against the pair EN|HU, so
// a file's langpair is accepted or refused relative to this value.
const ExchangeUser kEnHu{QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("Anna")};

// Wraps the items in the XML declaration and a root element whose attributes the caller supplies,
// so a row can drop or spoil one attribute at a time; by default it holds one item with the
// expression "house".
QByteArray fileWith(const QByteArray &rootAttributes,
                    const QByteArray &items = "<item><expression>house</expression></item>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<verbosaurian_glossary version=\"1.0\" " + rootAttributes +
           ">" + items + "</verbosaurian_glossary>";
}

// Root attributes that parse cleanly against kEnHu, so rows built on this differ only in their
// items.
QByteArray validFile(const QByteArray &items)
{
    return fileWith("langpair=\"EN|HU\" timestamp=\"20240131235959\" author=\"Bea\"", items);
}

// Sets only the id and the two texts; every other field keeps GlossaryEntry's defaults.
GlossaryEntry record(qint32 id, const QString &expression, const QString &translation = {})
{
    GlossaryEntry r;
    r.id = id;
    r.expression = expression;
    r.translation = translation;
    return r;
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pair is target|native after both codes are trimmed; equal codes write "*" as the native
    // side, so EN and EN give "EN|*".
    void languagePairWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("pair");
        QTest::newRow("same codes") << "EN"
                                    << "EN"
                                    << "EN|*";
        QTest::newRow("different") << "EN"
                                   << "HU"
                                   << "EN|HU";
        QTest::newRow("trimmed") << " DE "
                                 << "EN "
                                 << "DE|EN";
    }
    void languagePairWritten()
    {
        QFETCH(QString, target);
        QFETCH(QString, native);
        QFETCH(QString, pair);
        QCOMPARE(languagePairText(target, native), pair);
    }

    void writesTheFormatExactly()
    {
        // Record 2 is kept out of the selection below, and the markup characters in records 1 and
        // 3 check escaping.
        std::vector<GlossaryEntry> glossary = {record(1, "a&b", "x<y"), record(2, "skip"), record(3, "c")};
        glossary[2].derived = "d1\r\nd2\r\n";
        DateTime stamp = 0;
        QVERIFY(parseExchangeTimeStamp("20240229134501", &stamp));
        // The set names 3 before 1, yet the output follows the glossary's order: the selection
        // decides which records go, not their order.
        const QSet<qint32> ids{3, 1};
        // The padding around the author is trimmed, and its quotes come out as &quot; in the
        // attribute.
        const ExchangeUser user{"EN", "HU", "  Anna \"A\"  "};
        const QByteArray text = glossaryFileText(glossary, &ids, user, stamp);
        // Each item writes all five child elements, empty ones as self-closing tags, and the
        // derived text keeps its CR LF bytes as stored.
        QCOMPARE(text,
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<verbosaurian_glossary version=\"1.0\" langpair=\"EN|HU\" timestamp=\"20240229134501\" "
                            "author=\"Anna &quot;A&quot;\">"
                            "<item><expression>a&amp;b</expression><translation>x&lt;y</translation>"
                            "<derived/><comment/><sentences/></item>"
                            "<item><expression>c</expression><translation/><derived>d1\r\nd2\r\n</derived>"
                            "<comment/><sentences/></item></verbosaurian_glossary>"));
        // No selected item still writes the pair, stamp and author.
        const QSet<qint32> none;
        // An empty, non-null selection writes no item at all.
        const QByteArray empty = glossaryFileText(glossary, &none, user, stamp);
        // With no items the root element closes itself right after the author attribute.
        QVERIFY(empty.endsWith("author=\"Anna &quot;A&quot;\"/>"));
    }

    void roundTripKeepsTexts()
    {
        GlossaryEntry r = record(7, "façade ünnep", "homlokzat");
        r.derived = "a\r\nb\r\n";
        r.comment = "note with <tags> & \"quotes\"\r\n";
        r.sentences = "One.\r\nTwo \x01 ctrl.\r\n";
        const ExchangeUser user{"EN", "HU", "Anna"};
        TransferList list;
        // A null selection writes every record, so one item is parsed back.
        QCOMPARE(list.parseGlossaryData(glossaryFileText({r}, nullptr, user, 45000.5), kEnHu), 1);
        const GlossaryEntry &got = list.items.front();
        QCOMPARE(got.expression, r.expression);
        QCOMPARE(got.derived, r.derived);
        QCOMPARE(got.comment, r.comment);
        QCOMPARE(got.sentences, QString("One.\r\nTwo  ctrl.\r\n")); // control character left out
        // The file's author becomes both author and modifier of each parsed item, and the file's
        // stamp 45000.5 becomes both its created and modified times.
        QCOMPARE(got.author, QString("Anna"));
        QCOMPARE(got.modifier, QString("Anna"));
        QCOMPARE(got.created, 45000.5);
        QCOMPARE(got.modified, 45000.5);
        // The file carries no ids, so a parsed item starts with id 0.
        QCOMPARE(got.id, 0);
    }

    void parseResults_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A positive result counts the items taken; -1 is a corrupted file, -2 a language pair
        // that does not fit, -3 a file with no usable item.
        QTest::addColumn<int>("result");
        const QByteArray house = "<item><expression>house</expression></item>";
        QTest::newRow("valid") << validFile(house) << 1;
        // The pair is compared without regard to case, and an empty author attribute still counts
        // as present.
        QTest::newRow("lower-case pair accepted")
            << fileWith("langpair=\"en|hu\" timestamp=\"20240101000000\" author=\"\"") << 1;
        // A native side of "*" is accepted against kEnHu's native code HU.
        QTest::newRow("star pair accepted")
            << fileWith("langpair=\"EN|*\" timestamp=\"20240101000000\" author=\"x\"") << 1;
        // The swapped pair is refused, so the order of target and native matters.
        QTest::newRow("other pair") << fileWith("langpair=\"HU|EN\" timestamp=\"20240101000000\" author=\"x\"") << -2;
        QTest::newRow("empty pair") << fileWith("langpair=\"\" timestamp=\"20240101000000\" author=\"x\"") << -2;
        // The root name is matched case-sensitively, so this file is corrupted (-1) rather than a
        // pair mismatch.
        QTest::newRow("root in other case")
            << QByteArray("<Verbosaurian_Glossary langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"x\">" +
                          house + "</Verbosaurian_Glossary>")
            << -1;
        // An absent author, langpair or timestamp attribute gives -1, while an empty langpair is
        // present and gives -2.
        QTest::newRow("no author") << fileWith("langpair=\"EN|HU\" timestamp=\"20240101000000\"") << -1;
        QTest::newRow("no langpair") << fileWith("timestamp=\"20240101000000\" author=\"x\"") << -1;
        // The stamp must be fourteen digits forming a real date and time: a 13th month, 30
        // February, hour 24, a letter or only ten digits all fail.
        QTest::newRow("empty timestamp") << fileWith("langpair=\"EN|HU\" timestamp=\"\" author=\"x\"") << -1;
        QTest::newRow("month 13") << fileWith("langpair=\"EN|HU\" timestamp=\"20241301000000\" author=\"x\"") << -1;
        QTest::newRow("30 February") << fileWith("langpair=\"EN|HU\" timestamp=\"20240230000000\" author=\"x\"") << -1;
        QTest::newRow("hour 24") << fileWith("langpair=\"EN|HU\" timestamp=\"20240101240000\" author=\"x\"") << -1;
        QTest::newRow("letters in stamp")
            << fileWith("langpair=\"EN|HU\" timestamp=\"2024010100000x\" author=\"x\"") << -1;
        QTest::newRow("short stamp") << fileWith("langpair=\"EN|HU\" timestamp=\"2024010100\" author=\"x\"") << -1;
        // The template has no time stamp, so it fails as corrupted rather than as empty.
        QTest::newRow("bare template (no time stamp)") << glossaryFileTemplate() << -1;
        // A sound header with no items gives -3.
        QTest::newRow("no items") << fileWith("langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"x\"", "") << -3;
        // An expression of spaces is empty after trimming, and an item without an expression
        // counts the same, so neither is taken and the result is -3.
        QTest::newRow("only empty expressions")
            << validFile("<item><expression>  </expression><translation>t</translation></item><item/>") << -3;
        QTest::newRow("not XML") << QByteArray("hello") << -1;
        QTest::newRow("empty file") << QByteArray() << -1;
        // Cut to 60 bytes the XML ends inside the root element and cannot be read.
        QTest::newRow("truncated") << validFile(house).left(60) << -1;
        // Item element names are lower-cased before comparison, unlike the root's name.
        QTest::newRow("item names compared in lower case") << validFile("<ITEM><expression>a</expression></ITEM>") << 1;
        // Unknown elements between items are skipped without changing the count.
        QTest::newRow("other elements ignored") << validFile("<note>x</note>" + house) << 1;
    }
    void parseResults()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        TransferList list;
        QCOMPARE(list.parseGlossaryData(data, kEnHu), result);
        // A failed parse adds nothing, so the list holds max(result, 0) items; -3 leaves 0.
        QCOMPARE(int(list.items.size()), std::max(result, 0));
    }

    void hostileFilesAreCorrupted_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Internal entities that expand into one another; the file is refused as corrupted instead
        // of being expanded.
        QTest::newRow("billion laughs") << QByteArray(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
            "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
            "<verbosaurian_glossary langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"x\">"
            "<item><expression>&lol2;</expression></item></verbosaurian_glossary>");
        // An entity that names a local file; the file is refused, so no outside content enters the
        // expression.
        QTest::newRow("external entity") << QByteArray(
            "<!DOCTYPE g [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
            "<verbosaurian_glossary langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"x\">"
            "<item><expression>&xxe;</expression></item></verbosaurian_glossary>");
        // 100000 nested elements inside one item.
        QByteArray deep = "<item><expression>x</expression>";
        for (int i = 0; i < 100000; ++i)
            deep += "<a>";
        for (int i = 0; i < 100000; ++i)
            deep += "</a>";
        QTest::newRow("deep nesting") << validFile(deep + "</item>");
        // A 5000-character author is refused, so attribute values have a length limit below 5000.
        QTest::newRow("huge attribute") << fileWith("langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"" +
                                                    QByteArray(5000, 'a') + "\"");
        QTest::newRow("huge attribute on an item")
            << validFile("<item x=\"" + QByteArray(5000, 'a') + "\"><expression>y</expression></item>");
        // A broken continuation byte, an overlong form and an encoded surrogate are each invalid
        // UTF-8 and refuse the file.
        QTest::newRow("invalid UTF-8") << validFile("<item><expression>h\xC3\x28use</expression></item>");
        QTest::newRow("overlong UTF-8") << validFile("<item><expression>\xC0\xAF</expression></item>");
        QTest::newRow("UTF-8 surrogate") << validFile("<item><expression>\xED\xA0\x80</expression></item>");
        // The explicit length keeps the NUL and the bytes after it, where a plain C string would
        // stop.
        QTest::newRow("NUL byte") << validFile(QByteArray("<item><expression>a\0b</expression></item>", 42));
        // A 300000-character comment exceeds what a field may hold; the whole file is refused
        // rather than the field cut.
        QTest::newRow("field too long for the glossary file")
            << validFile("<item><expression>x</expression><comment>" + QByteArray(300000, 'c') + "</comment></item>");
        // Character references are checked like the bytes of the file.
        const auto expression = [](const QByteArray &text) {
            return validFile("<item><expression>" + text + "</expression></item>");
        };
        // A reference to a control character is refused just like the raw byte would be.
        QTest::newRow("control character by reference") << expression("a&#1;b");
        QTest::newRow("terminal escape by reference") << expression("&#x1b;[31mred");
        QTest::newRow("NUL by reference") << expression("n&#0;ul");
        QTest::newRow("surrogate by reference") << expression("&#xD800;");
        QTest::newRow("U+FFFE by reference") << expression("&#xFFFE;");
        QTest::newRow("beyond Unicode by reference") << expression("&#x110000;");
        // A reference must carry digits of its base and nothing else; an empty or mixed reference
        // is corrupted.
        QTest::newRow("reference without digits") << expression("&#x;");
        QTest::newRow("reference with a letter") << expression("&#12a;");
        // The same checks apply to every field, not only the expression.
        QTest::newRow("control character in the translation")
            << validFile("<item><expression>a</expression><translation>&#27;</translation></item>");
        // The file is refused whole: its sound items before the fault are not taken either.
        QTest::newRow("sound item, then a faulty one")
            << validFile("<item><expression>good</expression></item><item><expression>&#1;</expression></item>");
        // An over-long field refuses the file even after a sound item.
        QTest::newRow("sound item, then one too long")
            << validFile("<item><expression>good</expression></item><item><expression>x</expression><comment>" +
                         QByteArray(300000, 'c') + "</comment></item>");
        // Attribute values go through the same character checks as element text.
        QTest::newRow("control character in the author")
            << fileWith("langpair=\"EN|HU\" timestamp=\"20240101000000\" author=\"&#7;\"");
    }

    void referencesAreDecoded()
    {
        TransferList list;
        // The predefined entities and both decimal and hex references are decoded; &#x1F600; gives
        // a character outside the Basic Multilingual Plane.
        const QByteArray items = "<item><expression>&lt;b&gt; &amp; &#233;&#x1F600; &quot;&apos;</expression>"
                                 "<translation><![CDATA[&#1; as written]]></translation>"
                                 "<comment>line&#13;&#10;&unknown;</comment></item>";
        QCOMPARE(list.parseGlossaryData(fileWith("langpair=\"EN|HU\" timestamp=\"20240101000000\" "
                                                 "author=\"B&#233;a &amp; Co\"",
                                                 items),
                                        kEnHu),
                 1);
        const GlossaryEntry &got = list.items.front();
        QCOMPARE(got.expression, QString::fromUtf8("<b> & é😀 \"'"));
        // CDATA content is taken literally: its reference is neither decoded nor checked.
        QCOMPARE(got.translation, QStringLiteral("&#1; as written"));
        // &#13;&#10; decodes to CR LF, the undeclared &unknown; stays as plain text instead of
        // failing, and the line rules end the field with CR LF.
        QCOMPARE(got.comment, QStringLiteral("line\r\n&unknown;\r\n"));
        // References inside the author attribute are decoded as well.
        QCOMPARE(got.author, QString::fromUtf8("Béa & Co"));
    }
    void hostileFilesAreCorrupted()
    {
        QFETCH(QByteArray, data);
        TransferList list;
        QCOMPARE(list.parseGlossaryData(data, kEnHu), int(kParseCorrupted));
        // A refused file leaves the list empty, including items that parsed before the refused
        // part.
        QVERIFY(list.items.empty());
    }

    void linesAreNormalisedAndDuplicatesDropped()
    {
        TransferList list;
        // This item is placed twice in one file below.
        const QByteArray item = "<item><expression> house </expression><translation> ház </translation>"
                                "<derived>a\r\n \r\nb</derived><sentences>  s1  \n\n</sentences></item>";
        // The repeat within one file is taken once.
        QCOMPARE(list.parseGlossaryData(validFile(item + item), kEnHu), 1);
        const GlossaryEntry &got = list.items.front();
        // The expression and translation are trimmed; the derived text loses its blank line and
        // ends with CR LF; the sentence line is trimmed and its LF becomes CR LF.
        QCOMPARE(got.expression, QString("house"));
        QCOMPARE(got.translation, QString::fromUtf8("ház"));
        QCOMPARE(got.derived, QString("a\r\nb\r\n"));
        QCOMPARE(got.sentences, QString("s1\r\n"));
        QCOMPARE(got.comment, QString());
        // The same file again: valid, nothing new, no message.
        QCOMPARE(list.parseGlossaryData(validFile(item), kEnHu), 0);
        // Another author does not make it another item.
        QCOMPARE(list.parseGlossaryData(fileWith("langpair=\"EN|HU\" timestamp=\"20200101000000\" author=\"Z\"", item),
                                        kEnHu),
                 0);
        // The keys hold one entry per distinct item, and later parses check against them, so items
        // already held give 0 with no new entry.
        QCOMPARE(int(list.items.size()), 1);
        QCOMPARE(list.keys.size(), 1);
    }

    void parseFromDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("g.vrx");
        std::vector<GlossaryEntry> glossary = {record(1, "one"), record(2, "two")};
        QString error;
        // A null selection writes both records to disk.
        QVERIFY(writeGlossaryFile(path, glossary, nullptr, kEnHu, 45000.0, &error));
        TransferList list;
        // Both records come back from the file just written.
        QCOMPARE(list.parseGlossaryFile(path, kEnHu), 2);
        // A missing path and a directory both parse as corrupted.
        QCOMPARE(list.parseGlossaryFile(dir.filePath("missing.vrx"), kEnHu), int(kParseCorrupted));
        QCOMPARE(list.parseGlossaryFile(dir.path(), kEnHu), int(kParseCorrupted));
        // The folder chain does not exist, so writing fails and fills the error text.
        QVERIFY(!writeGlossaryFile(dir.filePath("no/such/folder/g.vrx"), glossary, nullptr, kEnHu, 0, &error));
        QVERIFY(!error.isEmpty());
    }

    void timeStamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Values count days from 30 December 1899, with the time of day as a fraction: noon on 1
        // January 1900 is 2 days plus 0.5, giving 2.5.
        QTest::newRow("epoch") << "18991230000000" << 0.0;
        QTest::newRow("noon") << "19000101120000" << 2.5;
        // 29 February 2024 is 45351 days after that start.
        QTest::newRow("leap day") << "20240229000000" << 45351.0;
    }
    void timeStamps()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        DateTime parsed = -1;
        QVERIFY(parseExchangeTimeStamp(text, &parsed));
        QCOMPARE(parsed, value);
        QCOMPARE(exchangeTimeStamp(value), text);
        // 0.9999999 of a day is about 0.0086 s short of a full day, so rounding to the nearest
        // second gives the same text as value + 1.
        QCOMPARE(exchangeTimeStamp(value + 0.9999999), exchangeTimeStamp(value + 1)); // rounds to the second
    }

    void mergeKeepsIdentityOfExistingExpressions()
    {
        Glossary glossary;
        // The next new record therefore takes id 11.
        glossary.header.lastId = 10;
        GlossaryEntry house = record(4, "House", "ház");
        // Together the bits make 0x3E5.
        house.status = 0x3E0 | 0x05; // level bar and voice bits
        house.created = 100;
        house.author = "Original";
        house.comment = "old";
        house.flags = 0;
        glossary.appendRecord(house);

        // Same expression in the same case as the stored record, with an empty translation.
        GlossaryEntry incoming = record(0, "House", "");
        incoming.author = "Importer";
        incoming.modifier = "Importer";
        incoming.created = 200;
        incoming.modified = 200;
        incoming.flags = 1; // selected in the transfer window
        // Differs from "House" only in case.
        GlossaryEntry lower = record(0, "house", "kis ház");
        lower.created = 200;

        QStringList voiced;
        // The callback runs once per incoming item, in the order given.
        mergeItems(glossary, {incoming, lower}, [&](const GlossaryEntry &item) { voiced << item.expression; });
        QCOMPARE(voiced, QStringList({"House", "house"}));
        QCOMPARE(glossary.size(), 2);
        const GlossaryEntry &merged = glossary.at(0);
        // A matched record keeps its id, created time and author, and of its status keeps 0x3E0
        // but drops 0x05: 0x3E5 becomes 0x3E0.
        QCOMPARE(merged.id, 4);
        QCOMPARE(merged.status, 0x3E0);
        QCOMPARE(merged.created, 100.0);
        QCOMPARE(merged.author, QString("Original"));
        QCOMPARE(merged.translation, QString()); // empty values overwrite
        QCOMPARE(merged.comment, QString());
        // The modifier and modified time come from the incoming item, and the incoming selection
        // flag is not stored: flags end at 0.
        QCOMPARE(merged.modifier, QString("Importer"));
        QCOMPARE(merged.modified, 200.0);
        QCOMPARE(merged.flags, 0);
        const GlossaryEntry &added = glossary.at(1); // case-sensitive: a second record
        // The new record takes lastId + 1 = 11, raises lastId to it, starts with status 0 and
        // keeps its own created time.
        QCOMPARE(added.id, 11);
        QCOMPARE(added.status, 0);
        QCOMPARE(added.created, 200.0);
        QCOMPARE(glossary.header.lastId, 11);
        // The expression index already points at the added record.
        QCOMPARE(glossary.indexOfExpression("house"), 1);
    }

    void mergeOfRepeatedNewExpressionsKeepsOneRecord()
    {
        Glossary glossary;
        GlossaryEntry a = record(0, "word", "first");
        GlossaryEntry b = record(0, "word", "second");
        // Both items are new; the second overwrites the record the first created, so the glossary
        // ends with one record, id 1.
        mergeItems(glossary, {a, b});
        QCOMPARE(glossary.size(), 1);
        QCOMPARE(glossary.at(0).translation, QString("second"));
        QCOMPARE(glossary.at(0).id, 1);
    }

    void messageKeys()
    {
        // Each negative result maps to a message key.
        QCOMPARE(parseResultMessageKey(-1), QString("[Glossary Messages]msgCorruptedFile"));
        QCOMPARE(parseResultMessageKey(-2), QString("[Glossary Messages]msgInappropriateLanguagePair"));
        QCOMPARE(parseResultMessageKey(-3), QString("[Glossary Messages]msgEmptyImportFile"));
        // A count such as 3 needs no message, so its key is empty.
        QVERIFY(parseResultMessageKey(3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
