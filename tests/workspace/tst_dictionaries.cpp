// The online dictionaries' rules: reading definitions (and refusing broken ones with the
// line), the list offered for a direction, the favourite order, the actions handed to the
// page and the tidy-up of text collected from a page.
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "workspace/dictionarydefinitions.h"
#include "workspace/glossarytext.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

namespace {

// Document positions: 0 EN|EN, 1 HU|EN, 2 EN|HU, 3 matrix EN HU DE, 4 DE|DE, 5 HU|HU.
const char kSmall[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<verbosaurian_dictionary version="1.0">
  <dictionary id="10" name="Mono EN" langpair="EN|EN"><url>http://a/</url>
    <action tagname="input" attribute="name" attributevalue="q" event="fill"/>
  </dictionary>
  <dictionary id="11" name="HU-EN" langpair="HU|EN"><url>http://b/</url></dictionary>
  <dictionary id="12" name="EN-HU" langpair="EN|HU"><url>http://c/</url></dictionary>
  <dictionary id="13" name="Matrix" langmatrix="EN|HU|DE"><url>http://d/</url>
    <lang ISO="en">eng</lang><lang ISO="HU">hun</lang><lang ISO="de">ger</lang>
    <action tagname="INPUT" attribute="name" attributevalue="w" event="fill"/>
    <action tagname="select" attribute="name" attributevalue="from" event="fill" bylanglist="fromLang"/>
    <action tagname="select" attribute="name" attributevalue="to" event="Fill" bylanglist="toLang"/>
    <action tagname="select" attribute="name" attributevalue="mode" event="fill">1</action>
    <action tagname="input" attribute="type" attributevalue="submit" event="CLICK"/>
    <action tagname="input" attribute="name" attributevalue="w" event="submit"/>
  </dictionary>
  <dictionary id="14" name="Mono DE" langpair="DE|DE"><url>http://e/</url></dictionary>
  <dictionary id="15" name="Mono HU" langpair="HU|HU"><url>http://f/</url></dictionary>
</verbosaurian_dictionary>
)";

// Flattens rows to "name langPair" strings, e.g. Matrix with pair EN|HU gives "Matrix EN|HU", so a
// whole list compares as one QStringList.
QStringList names(const std::vector<DictionaryRow> &rows)
{
    QStringList out;
    for (const DictionaryRow &r : rows)
        out << r.name + QLatin1Char(' ') + r.langPair;
    return out;
}

// Parses kSmall and aborts the whole run with the parser's message if that fails, since every test
// using it depends on the parse.
DictionaryDefinitions small()
{
    DictionaryDefinitions d;
    QString error;
    if (!d.parse(kSmall, &error))
        qFatal("%s", qPrintable(error));
    return d;
}

} // namespace

class TestDictionaries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loading the EN language must succeed before any test; the refusal messages checked below
    // begin with the English word Line.
    void initTestCase() { QVERIFY(loadLanguage(QStringLiteral("EN"))); }

    void listForADirection_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("favourites");
        QTest::addColumn<bool>("testAll");
        QTest::addColumn<QStringList>("expected");
        // none is empty: no favourite order is stored.
        const QString none;
        // EN to HU offers the EN monolingual dictionary, the exact EN|HU pair and the matrix's
        // EN|HU, while HU-EN and the HU and DE monolingual ones are left out.
        QTest::newRow("EN to HU: monolingual EN, the pair, the matrix")
            << "EN"
            << "HU" << none << false << QStringList{"Mono EN EN|EN", "EN-HU EN|HU", "Matrix EN|HU"};
        // From HU, the monolingual dictionary offered is Mono HU, because only one of the source
        // language counts; EN|EN does not.
        QTest::newRow("HU to EN: EN|EN is not offered")
            << "HU"
            << "EN" << none << false << QStringList{"HU-EN HU|EN", "Mono HU HU|HU", "Matrix HU|EN"};
        // With equal languages only the EN monolingual dictionary fits, and the matrix offers no
        // same-language pair.
        QTest::newRow("same languages: no matrix rows") << "EN"
                                                        << "EN" << none << false << QStringList{"Mono EN EN|EN"};
        // FR appears in no definition, so the list is empty.
        QTest::newRow("a pair nobody serves") << "FR"
                                              << "EN" << none << false << QStringList{};
        // [13][12] puts Matrix and then EN-HU first, in that order, and the unplaced Mono EN
        // follows.
        QTest::newRow("favourites first, in their order, whatever the document position")
            << "EN"
            << "HU"
            << "[13][12]" << false << QStringList{"Matrix EN|HU", "EN-HU EN|HU", "Mono EN EN|EN"};
        // testAll disregards from and to: all five pair dictionaries and all six ordered pairs of
        // the three-language matrix, 5 + 6 = 11 rows, in the interleaved order given here.
        QTest::newRow("test-all: every pair dictionary and every matrix pair")
            << "EN"
            << "HU" << none << true << QStringList{"Mono EN EN|EN", "HU-EN HU|EN",  "EN-HU EN|HU",   "Matrix EN|HU",
                                                   "Mono DE DE|DE", "Matrix EN|DE", "Mono HU HU|HU", "Matrix HU|EN",
                                                   "Matrix HU|DE",  "Matrix DE|EN", "Matrix DE|HU"};
    }
    void listForADirection()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, favourites);
        QFETCH(bool, testAll);
        QFETCH(QStringList, expected);
        const DictionaryDefinitions d = small();
        // The flag callback maps EN to 1, HU to 2 and any other code to 3. The loop checks that
        // each row's flagFrom comes from the first language of its pair and that its url is the
        // one of the definition at nodeIndex.
        const auto rows = buildDictionaryList(d, from, to, favourites, testAll, [](const QString &code) {
            return code == QLatin1String("EN") ? 1 : code == QLatin1String("HU") ? 2 : 3;
        });
        QCOMPARE(names(rows), expected);
        for (const DictionaryRow &r : rows) {
            QCOMPARE(r.url, d.at(r.nodeIndex)->url);
            QCOMPARE(r.flagFrom, r.langPair.startsWith(QLatin1String("EN")) ? 1 : r.langPair.startsWith("HU") ? 2 : 3);
        }
    }

    // Moving down and back restores the order; the stored text names every listed row.
    void reorderingWritesTheFavouriteOrder()
    {
        const DictionaryDefinitions d = small();
        // Without favourites the EN to HU list is Mono EN, EN-HU, Matrix, and no flag callback is
        // given.
        auto rows = buildDictionaryList(d, QStringLiteral("EN"), QStringLiteral("HU"), QString(), false, {});
        // moveDictionaryRow returns the row's new index, or -1 when the move would leave the list.
        QCOMPARE(moveDictionaryRow(rows, 0, -1), -1); // the first row cannot go up
        QCOMPARE(moveDictionaryRow(rows, 2, +1), -1); // nor the last one down
        QCOMPARE(moveDictionaryRow(rows, 0, +1), 1);
        QCOMPARE(names(rows), (QStringList{"EN-HU EN|HU", "Mono EN EN|EN", "Matrix EN|HU"}));
        const QString order = favouriteOrderText(rows);
        // The order text lists each row's id in brackets in list order: rows 12, 10, 13 give
        // [12][10][13].
        QCOMPARE(order, QStringLiteral("[12][10][13]"));
        // the stored order gives the same list when built again
        QCOMPARE(names(buildDictionaryList(d, QStringLiteral("EN"), QStringLiteral("HU"), order, false, {})),
                 names(rows));
        // Moving row 1 up puts Mono EN back at index 0, and the order text follows.
        QCOMPARE(moveDictionaryRow(rows, 1, -1), 0);
        QCOMPARE(favouriteOrderText(rows), QStringLiteral("[10][12][13]"));
        // a partial favourite order: the rows the learner never placed move as well
        auto partial = buildDictionaryList(d, QStringLiteral("EN"), QStringLiteral("HU"), "[12]", false, {});
        QCOMPARE(names(partial).first(), QStringLiteral("EN-HU EN|HU"));
        // With only [12] stored, EN-HU leads, followed by Mono EN and Matrix; moving Mono EN from
        // 1 down to 2 writes all three ids, [12][13][10], so the unplaced rows get a stored place
        // too.
        QCOMPARE(moveDictionaryRow(partial, 1, +1), 2);
        QCOMPARE(favouriteOrderText(partial), QStringLiteral("[12][13][10]"));
    }

    void actionsHandedToThePage()
    {
        const DictionaryDefinitions d = small();
        // Position 3 in kSmall is the matrix with id 13.
        const Dictionary *matrix = d.at(3);
        QVERIFY(matrix);
        // For HU|EN and the search text ház, the actions come back in document order, tags and
        // attributes kept as written and events read without regard to case, e.g. Fill and CLICK.
        const auto actions = pageActions(*matrix, QStringLiteral("HU|EN"), QStringLiteral("ház"));
        // The w fill gets the search text, the two bylanglist selects get the lang-table values
        // for the from and to languages (hun, eng), the mode select its own text 1, and the click
        // and the submit get no value.
        const std::vector<PageAction> expected{
            {"INPUT", "name", "ház", ActionKind::Fill, "w"},
            {"select", "name", "hun", ActionKind::Fill, "from"}, // the lang table, ISO without regard to case
            {"select", "name", "eng", ActionKind::Fill, "to"},
            {"select", "name", "1", ActionKind::Fill, "mode"}, // a fixed value instead of the search text
            {"input", "type", "", ActionKind::Click, "submit"},
            {"input", "name", "", ActionKind::Submit, "w"},
        };
        QCOMPARE(actions.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(actions[i] == expected[i], qPrintable(QString::number(i)));
        // a pair missing from the lang table fills nothing rather than the search text
        const auto unknown = pageActions(*matrix, QStringLiteral("FR|EN"), QStringLiteral("x"));
        // FR has no lang entry, so the from select at index 1 gets an empty value.
        QCOMPARE(unknown[1].value, QString());
        // the values reach the script as JSON data, never as script text
        const QJsonArray args = applyActionArgs(actions[0]);
        // applyActionArgs packs an action into a JSON array: for this first fill, element 2
        // carries the search text and element 3 is 0.
        QCOMPARE(args.at(2).toString(), QStringLiteral("ház"));
        QCOMPARE(args.at(3).toInt(), 0);
    }

    void brokenDefinitionsAreRefusedWithTheLine_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        const QByteArray head = "<verbosaurian_dictionary>\n";
        QTest::newRow("not XML") << QByteArray("<verbosaurian_dictionary>\n<dictionary id=\"1\" <url>\n") << 2;
        QTest::newRow("plain text") << QByteArray("hello") << 1;
        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?>\n<glossary/>") << 2;
        QTest::newRow("duplicate id") << head + "<dictionary id=\"1\" langpair=\"EN|HU\"><url>u</url></dictionary>\n"
                                                "<dictionary id=\"1\" langpair=\"HU|EN\"><url>u</url></dictionary>\n"
                                                "</verbosaurian_dictionary>"
                                      << 3;
        QTest::newRow("id not a number")
            << head + "<dictionary id=\"x1\" langpair=\"EN|HU\"><url>u</url></dictionary></verbosaurian_dictionary>"
            << 2;
        QTest::newRow("unknown event") << head + "<dictionary id=\"1\" langpair=\"EN|HU\"><url>u</url>\n"
                                                 "<action tagname=\"a\" attribute=\"id\" event=\"hover\"/>\n"
                                                 "</dictionary></verbosaurian_dictionary>"
                                       << 3;
        QTest::newRow("both pair and matrix")
            << head + "<dictionary id=\"1\" langpair=\"EN|HU\" langmatrix=\"EN|HU\"><url>u</url></dictionary>"
                      "</verbosaurian_dictionary>"
            << 2;
        QTest::newRow("neither pair nor matrix")
            << head + "<dictionary id=\"1\"><url>u</url></dictionary></verbosaurian_dictionary>" << 2;
        // Only EN has a lang entry, though the matrix also lists HU.
        QTest::newRow("bylanglist without its lang")
            << head + "<dictionary id=\"1\" langmatrix=\"EN|HU\"><url>u</url><lang ISO=\"EN\">e</lang>"
                      "<action tagname=\"select\" attribute=\"id\" event=\"fill\" bylanglist=\"toLang\"/>"
                      "</dictionary></verbosaurian_dictionary>"
            << 2;
        QTest::newRow("no address")
            << head + "<dictionary id=\"1\" langpair=\"EN|HU\"></dictionary></verbosaurian_dictionary>" << 2;
    }
    void brokenDefinitionsAreRefusedWithTheLine()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        DictionaryDefinitions d;
        QString error;
        QVERIFY(!d.parse(xml, &error));
        QVERIFY(d.dictionaries().empty());
        QVERIFY2(error.startsWith(QStringLiteral("Line %1 ").arg(line)), qPrintable(error));
    }

    // The developer's own file is used when set; a broken one falls back to the built-in
    // list with the message.
    void developerFileOrBuiltIn()
    {
        QTemporaryDir dir;
        NamedValues values;
        DictionaryDefinitions d;
        QString warning;
        // Without a kTestDictionaryXml value the built-in document loads with no warning, holding
        // at least 80 definitions.
        d.loadForWorkspace(&values, &warning);
        QVERIFY(warning.isEmpty());
        const size_t builtIn = d.dictionaries().size();
        QVERIFY(builtIn >= 80);

        const QString good = dir.filePath(QStringLiteral("good.xml"));
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSmall);
        f.close();
        // A path under kTestDictionaryXml replaces the built-in list: kSmall gives its six
        // dictionaries.
        values.setValue(QString::fromLatin1(kTestDictionaryXml), good);
        d.loadForWorkspace(&values, &warning);
        QVERIFY(warning.isEmpty());
        QCOMPARE(d.dictionaries().size(), size_t(6));

        const QString bad = dir.filePath(QStringLiteral("bad.xml"));
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Bytes that are not XML give a warning starting with Line, and the built-in list is
        // loaded again at its earlier size.
        b.write("\x89PNG\r\n\x1a\n garbage");
        b.close();
        values.setValue(QString::fromLatin1(kTestDictionaryXml), bad);
        d.loadForWorkspace(&values, &warning);
        QVERIFY2(warning.startsWith(QStringLiteral("Line ")), qPrintable(warning));
        QCOMPARE(d.dictionaries().size(), builtIn);

        // The warning is cleared so that the check cannot pass on the earlier message; a missing
        // file is named in the warning and also falls back to the built-in list.
        warning.clear();
        values.setValue(QString::fromLatin1(kTestDictionaryXml), dir.filePath(QStringLiteral("missing.xml")));
        d.loadForWorkspace(&values, &warning);
        QVERIFY(warning.contains(QStringLiteral("missing.xml")));
        QCOMPARE(d.dictionaries().size(), builtIn);
    }

    // The carried document offers a dictionary for every lookup among the ten main languages.
    void builtInCoversTheMainLanguages()
    {
        DictionaryDefinitions d;
        QString error;
        QVERIFY2(d.loadBuiltIn(&error), qPrintable(error));
        // Counts matrix definitions that carry a lang table; at least two are required.
        int matrices = 0;
        for (const Dictionary &x : d.dictionaries())
            matrices += x.matrix && !x.langValues.isEmpty();
        QVERIFY(matrices >= 2);
        const QStringList main{"EN", "DE", "FR", "ES", "IT", "PT", "NL", "PL", "HU", "RU"};
        // All 10 × 10 ordered pairs, equal languages included, must get at least one row; for two
        // different languages a monolingual dictionary of the source language must also be among
        // them.
        for (const QString &from : main)
            for (const QString &to : main) {
                const auto rows = buildDictionaryList(d, from, to, QString(), false, {});
                QVERIFY2(!rows.empty(), qPrintable(from + QLatin1String("->") + to));
                if (from == to)
                    continue;
                // and a monolingual one of the source language besides
                const bool mono = std::any_of(rows.begin(), rows.end(), [&](const DictionaryRow &r) {
                    return r.langPair == QString(from + QLatin1Char('|') + from);
                });
                QVERIFY2(mono, qPrintable(from));
            }
    }

    void collectedText_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("first");
        // Line breaks become "; " separators.
        QTest::newRow("two lines") << "house\nhaus"
                                   << "house; haus"
                                   << "house";
        // CRLF and blank lines collapse into one separator, and each item is trimmed.
        QTest::newRow("CR LF and blank lines") << "house\r\n\r\n  haus \r\n"
                                               << "house; haus"
                                               << "house";
        // Tabs between table cells become separators too.
        QTest::newRow("table cells") << "dog\tHund\tchien"
                                     << "dog; Hund; chien"
                                     << "dog";
        // Spaces around an existing semicolon are dropped, leaving "; ".
        QTest::newRow("space before a break") << "big ;  large"
                                              << "big; large"
                                              << "big";
        // Runs of spaces shrink to one and the ends are trimmed; with no separator the first item
        // is the whole text.
        QTest::newRow("double spaces") << "  a  big   house "
                                       << "a big house"
                                       << "a big house";
        // Leading breaks produce no empty first item.
        QTest::newRow("a leading break") << "\n\nword"
                                         << "word"
                                         << "word";
        // Whitespace alone gives empty text and an empty first item.
        QTest::newRow("nothing") << " \n "
                                 << ""
                                 << "";
    }
    void collectedText()
    {
        QFETCH(QString, selection);
        QFETCH(QString, normalised);
        QFETCH(QString, first);
        // firstSelectionItem works on the normalised text and takes what comes before the first ";
        // ", e.g. "house; haus" gives house.
        const QString n = normaliseSelection(selection);
        QCOMPARE(n, normalised);
        QCOMPARE(firstSelectionItem(n), first);
    }

    void translationsAccumulate()
    {
        // appendTranslations joins with "; ": empty plus house gives house, then adding "haus;
        // home" gives "house; haus; home", and adding empty text changes nothing.
        QString t = appendTranslations(QString(), normaliseSelection(QStringLiteral("house")));
        QCOMPARE(t, QStringLiteral("house"));
        t = appendTranslations(t, normaliseSelection(QStringLiteral("haus\nhome")));
        QCOMPARE(t, QStringLiteral("house; haus; home"));
        QCOMPARE(appendTranslations(t, QString()), t);
        // a huge selection is capped at what a glossary field may hold
        const QString huge(kMaxFieldLength * 2, QLatin1Char('x'));
        // A selection of twice kMaxFieldLength characters must leave the result exactly
        // kMaxFieldLength long.
        QCOMPARE(appendTranslations(t, normaliseSelection(huge)).size(), kMaxFieldLength);
    }
};

QTEST_GUILESS_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
