// The glossary in memory and the editing rules of the Glossary tab.
#include "core/datafile.h"
#include "core/glossary.h"
#include "core/glossarydocument.h"
#include "core/glossarysearch.h"
#include "core/recordops.h"
#include "learning/learningstate.h"
#include "workspace/glossaryeditor.h"
#include "workspace/glossarytext.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// Sets only the id and the expression; every other field keeps its defaults.
GlossaryEntry record(qint32 id, const QString &expression)
{
    GlossaryEntry r;
    r.id = id;
    r.expression = expression;
    return r;
}

// Appends records with ids 1, 2, … in list order and sets lastId to the last one, so three
// expressions give ids 1 to 3 and lastId 3.
Glossary glossaryOf(const QStringList &expressions)
{
    Glossary g;
    qint32 id = 0;
    for (const QString &e : expressions)
        g.appendRecord(record(++id, e));
    g.header.lastId = id;
    return g;
}

} // namespace

class TestGlossary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duplicateRule_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<int>("index");
        // Each row is checked against "cat", "House" and " Mouse " (ids 1 to 3, indexes 0 to 2).
        QTest::newRow("same text") << "House" << -1 << true << 1;
        // The argument is trimmed before comparison.
        QTest::newRow("trimmed argument") << "  House " << -1 << true << 1;
        // Comparison is case-sensitive, so other case counts as new.
        QTest::newRow("other case is new") << "house" << -1 << false << -1;
        // Excluding id 2 affects only isDuplicate; indexOfExpression still finds index 1.
        QTest::newRow("own id excluded") << "House" << 2 << false << 1;
        // Stored expressions are also compared trimmed.
        QTest::newRow("stored with spaces") << "Mouse" << -1 << true << 2;
        QTest::newRow("unknown") << "Tree" << -1 << false << -1;
        // An empty expression is never a duplicate and never found.
        QTest::newRow("empty") << "" << -1 << false << -1;
    }
    void duplicateRule()
    {
        QFETCH(QString, expression);
        QFETCH(int, id);
        QFETCH(bool, duplicate);
        QFETCH(int, index);
        Glossary g = glossaryOf({"cat", "House", " Mouse "});
        QCOMPARE(g.isDuplicate(expression, id), duplicate);
        QCOMPARE(int(g.indexOfExpression(expression)), index);
    }

    void indexFollowsEveryChange()
    {
        Glossary g = glossaryOf({"a", "b", "a"}); // a stored file may hold repeats
        // With repeats the index gives the first holder.
        QCOMPARE(g.indexOfExpression("a"), 0);
        QVERIFY(g.isDuplicate("a", 1)); // record 3 still has it
        GlossaryEntry renamed = g.at(0);
        renamed.expression = "z";
        QVERIFY(g.replaceRecord(renamed));
        // After record 1 is renamed, "a" is found at its remaining holder, index 2.
        QCOMPARE(g.indexOfExpression("a"), 2);
        QCOMPARE(g.indexOfExpression("z"), 0);
        // An unknown id returns false and adds nothing.
        QVERIFY(!g.replaceRecord(record(99, "nobody")));
        g.setMark(1, true, kMarkedRowColor);
        QCOMPARE(g.at(1).rowColor, kMarkedRowColor);
        // Only marked rows are removed, and the count of removed rows is returned.
        QCOMPARE(g.removeMarked(), 1);
        QCOMPARE(g.size(), 2);
        QCOMPARE(g.indexOfExpression("b"), -1);
        // Rows after a removed one shift down, and the index follows them.
        QCOMPARE(g.indexOfExpression("a"), 1);
        QCOMPARE(g.findById(3).expression, QString("a"));
        // An unknown id yields a default entry whose id is 0.
        QCOMPARE(g.findById(2).id, 0);
        g.appendRecord(record(4, "b"));
        QCOMPARE(g.indexOfExpression("b"), 2);
        // appendRecord updates both the expression index and the id index.
        QCOMPARE(g.indexOfId(4), 2);
    }

    void removeMarkedKeepsOrder()
    {
        Glossary g = glossaryOf({"a", "b", "c", "d", "e"});
        g.setMark(1, true, kMarkedRowColor);
        g.setMark(3, true, kMarkedRowColor);
        QCOMPARE(g.removeMarked(), 2);
        QStringList left;
        for (const GlossaryEntry &r : g.records())
            left << r.expression;
        QCOMPARE(left, QStringList({"a", "c", "e"}));
        g.setMark(0, true, kMarkedRowColor);
        // clearMarks resets every rowColor to 0, so nothing is removed afterwards.
        g.clearMarks();
        QCOMPARE(g.removeMarked(), 0);
        QCOMPARE(g.at(0).rowColor, 0);
    }

    void filterIsCaseInsensitiveSubstringOfExpression()
    {
        Glossary g = glossaryOf({"house", "Mouse", "tree", "HOUSEBOAT"});
        GlossaryEntry withTranslation = record(9, "cat");
        withTranslation.translation = "house cat";
        g.appendRecord(withTranslation);
        // Matching is a lower-cased substring test on the expression only, so record 4's
        // translation "house cat" does not bring it in.
        QCOMPARE(g.filterIndexes("OU"), (std::vector<qsizetype>{0, 1, 3}));
        // An empty filter lists every record.
        QCOMPARE(g.filterIndexes("").size(), size_t(5));
        QVERIFY(g.filterIndexes("xyz").empty());
    }

    // Typing, deleting and retyping in the search box: narrowing among the last matches
    // must list exactly what a fresh scan lists, in the list's order.
    void searchNarrowsLikeAFreshScan()
    {
        // Accented letters in both cases check case folding beyond ASCII.
        const Glossary g = glossaryOf({"house", "Mouse", "tree", "HOUSEBOAT", "ÉTEL", "étterem", "cat"});
        const std::vector<qsizetype> order{6, 4, 5, 3, 0, 1, 2}; // the list shows them in this order
        GlossarySearch search;
        // This one object keeps its state across the whole typed sequence, including deletions and
        // switches to unrelated text, while fresh is rebuilt for each filter.
        search.build(g.records(), order);
        const QStringList typed{"o", "ou", "ous", "ouse", "ous", "o", "", "é", "ét", "éte", "t", "x", "xy", "E"};
        for (const QString &filter : typed) {
            GlossarySearch fresh;
            fresh.build(g.records(), order);
            std::vector<qsizetype> expected;
            // The expected list is built by plain lower-cased containment, in display order.
            for (qsizetype index : order)
                if (g.at(index).expression.toLower().contains(filter.toLower()))
                    expected.push_back(index);
            QCOMPARE(search.match(filter), expected);
            QCOMPARE(fresh.match(filter), expected);
        }
        // Results follow display order: HOUSEBOAT (3) comes before house (0) and Mouse (1).
        QCOMPARE(search.match("OUS"), (std::vector<qsizetype>{3, 0, 1}));
        // listed returns positions in the display order, not record indexes: ÉTEL (4) and étterem
        // (5) stand at positions 1 and 2.
        QCOMPARE(search.listed("ÉT"), (std::vector<qsizetype>{1, 2}));
    }

    void lineRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Lines are trimmed, blank lines dropped, and each kept line ends with CR LF.
        QTest::newRow("empty line and spaces") << "a\n\n b "
                                               << "a\r\nb\r\n";
        // CR LF, a lone CR and a lone LF all end a line.
        QTest::newRow("CR LF and lone CR") << "a\r\nb\rc"
                                           << "a\r\nb\r\nc\r\n";
        // Only blank lines give an empty string, not a lone CR LF.
        QTest::newRow("only blanks") << " \r\n \n"
                                     << "";
        QTest::newRow("already normal") << "x\r\n"
                                        << "x\r\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lineRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normaliseLines(typed), stored);
    }

    void changeCaseCycles()
    {
        CaseCycle cycle;
        QString field = " new york ";
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            // The field is trimmed before its case changes.
            field = cycle.next(field);
            seen << field;
        }
        // Each call moves to the next of upper, title and lower case, then starts over with upper.
        QCOMPARE(seen, QStringList({"NEW YORK", "New York", "new york", "NEW YORK"}));
        // Typing another text starts again from it.
        QCOMPARE(cycle.next("Budapest"), QString("budapest"));
        // Each word's first letter goes up and the rest down; the double space stays.
        QCOMPARE(titleCase("élő VÍZ  a"), QString::fromUtf8("Élő Víz  A"));
        // ß is not the first letter, so it is left unchanged.
        QCOMPARE(titleCase("straße"), QString::fromUtf8("Straße"));
        // letters outside the Basic Multilingual Plane (Deseret) change case as well
        QCOMPARE(titleCase(QString::fromUtf8("\U00010428\U00010400 \U00010428")),
                 QString::fromUtf8("\U00010400\U00010428 \U00010400"));
        // a letter whose lower case is longer does not shift the rest
        QCOMPARE(titleCase(QString::fromUtf8("AB \u0130X")), QString::fromUtf8("Ab \u0130x"));
    }

    void sentenceHighlighting()
    {
        using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;
        // case-insensitive plain substrings, overlaps included, expression before derived forms
        QCOMPARE(highlightRanges("Aaa", " aa ", ""), (Ranges{{0, 2}, {1, 2}}));
        // "go" is at 2 with length 2 and the derived "went" at 9 with length 4; the blank derived
        // line is skipped and "gone" does not occur.
        QCOMPARE(highlightRanges("I go, he went.", "go", "went\r\n\r\n gone \r\n"), (Ranges{{2, 2}, {9, 4}}));
        // An expression of blanks gives no range.
        QCOMPARE(highlightRanges("nothing here", "  ", ""), Ranges{});
        // positions stay those of the text even where lower case would change its length
        QCOMPARE(highlightRanges(QString::fromUtf8("\u0130x ix"), "x", ""), (Ranges{{1, 1}, {4, 1}}));
    }

    void urlEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        // Unreserved characters pass unchanged.
        QTest::newRow("unreserved stay") << "Az-09._~" << QByteArray("Az-09._~");
        // A space becomes %20, not +, and reserved characters use upper-case hex.
        QTest::newRow("space and reserved") << "a b&c=d?#/+@" << QByteArray("a%20b%26c%3Dd%3F%23%2F%2B%40");
        // Non-ASCII text is encoded as its UTF-8 bytes: á as C3 A1, € as three bytes.
        QTest::newRow("UTF-8") << QString::fromUtf8("ház €") << QByteArray("h%C3%A1z%20%E2%82%AC");
        // A character stored as a surrogate pair encodes as its four UTF-8 bytes.
        QTest::newRow("outside the BMP") << QString::fromUtf8("\U0001F600") << QByteArray("%F0%9F%98%80");
    }
    void urlEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(urlEncode(text), encoded);
    }

    void twitterMessage()
    {
        // Each text follows its language code in parentheses, the two are joined by " = ", the
        // link comes last, and "&" is kept as is.
        const QString message =
            verbo::twitterMessage("EN", "rain & snow", "HU", QString::fromUtf8("eső és hó"), "https://x.example/s");
        QCOMPARE(message, QString::fromUtf8("@Verbosaurian (EN) rain & snow = (HU) eső és hó https://x.example/s"));
        // The share address appends "home/?status=" and the URL-encoded text to the given base.
        QCOMPARE(twitterShareUrl("https://twitter.com/", "a b&"),
                 QByteArray("https://twitter.com/home/?status=a%20b%26"));
    }

    void newRecordSavedTrimmedThenDuplicateRefused()
    {
        GlossaryDocument doc;
        doc.edit() = glossaryOf({"cat"});
        Glossary &g = doc.edit();
        GlossaryEditor editor(doc);
        // The buffer takes lastId + 1; glossaryOf gave lastId 1, so its id is 2.
        editor.beginNew(100);
        QCOMPARE(editor.mode, int(kModeNew));
        QCOMPARE(editor.buffer.id, 2);
        // The fields are expression, translation, derived, comment and sentences; the second
        // argument is a time.
        editor.takeFields({" House ", " ház ", "a\n\n b ", " c ", "s1\n"}, 101);
        QStringList voiced;
        // post trims the author and stamps created with its own time, 102; the status callback
        // gets the status and its result is stored, so 0 | 2 gives 2.
        QCOMPARE(editor.post(
                     " Anna ", 102, [&](const GlossaryEntry &r) { voiced << r.expression; },
                     [](qint32 status, const GlossaryEntry &) { return status | 2; }),
                 PostResult::Saved);
        // The voice callback runs once, for the saved record.
        QCOMPARE(voiced, QStringList({"House"}));
        QCOMPARE(editor.mode, int(kModeBrowse));
        const GlossaryEntry saved = g.findById(2);
        QCOMPARE(saved.expression, QString("House"));
        QCOMPARE(saved.translation, QString::fromUtf8("ház"));
        // The derived text and comment follow the line rules.
        QCOMPARE(saved.derived, QString("a\r\nb\r\n"));
        QCOMPARE(saved.comment, QString("c\r\n"));
        QCOMPARE(saved.author, QString("Anna"));
        QCOMPARE(saved.modifier, QString("Anna"));
        QCOMPARE(saved.created, 102.0);
        QCOMPARE(saved.status, 2);

        editor.beginNew(200);
        editor.takeFields({"House", "", "", "", ""}, 200);
        // An exact duplicate is refused, and the editor stays in New mode so the fields can be
        // corrected.
        QCOMPARE(editor.post("Anna", 201), PostResult::Duplicate);
        QCOMPARE(editor.mode, int(kModeNew));
        editor.takeFields({"house", "", "", "", ""}, 200);
        // The same word in other case is accepted, making three records.
        QCOMPARE(editor.post("Anna", 201), PostResult::Saved);
        QCOMPARE(g.size(), 3);
    }

    void emptyExpressionRefusedAndCancelLeavesArray()
    {
        GlossaryDocument doc;
        doc.edit() = glossaryOf({"cat"});
        Glossary &g = doc.edit();
        GlossaryEditor editor(doc);
        editor.beginNew(1);
        editor.takeFields({"   ", "t", "", "", ""}, 1);
        // An expression of spaces is refused as empty, and the editor stays in New mode.
        QCOMPARE(editor.post("A", 2), PostResult::Empty);
        QCOMPARE(editor.mode, int(kModeNew));
        // Cancelling a new record has no stored record to return.
        QCOMPARE(editor.cancel(), nullptr);
        QCOMPARE(editor.mode, int(kModeBrowse));
        QCOMPARE(g.size(), 1);
        QCOMPARE(g.header.lastId, 2); // the abandoned id stays counted
    }

    void editSavesUnchangedRecordAndCancelRestores()
    {
        GlossaryDocument doc;
        doc.edit() = glossaryOf({"cat", "dog"});
        Glossary &g = doc.edit();
        GlossaryEntry dog = g.at(1);
        dog.status = levelToStatus(0, 3);
        dog.author = "Orig";
        dog.created = 5;
        g.replaceRecord(dog);
        GlossaryEditor editor(doc);
        editor.loadBuffer(&g.at(1));
        editor.fillFields();
        editor.beginEdit();
        editor.takeFields({"dog", "kutya", "", "", ""}, 50);
        // The translation changes while the expression stays the same.
        QCOMPARE(editor.post("Bea", 51), PostResult::Saved); // not a duplicate of itself
        const GlossaryEntry edited = g.findById(2);
        QCOMPARE(edited.translation, QString("kutya"));
        // Editing keeps the author, created time and status; only the modifier changes.
        QCOMPARE(edited.author, QString("Orig"));
        QCOMPARE(edited.modifier, QString("Bea"));
        QCOMPARE(edited.created, 5.0);
        QCOMPARE(edited.status, levelToStatus(0, 3));

        editor.loadBuffer(&g.at(1));
        editor.beginEdit();
        editor.takeFields({"cat", "macska", "", "", ""}, 60);
        // Taking another record's expression makes the buffer a duplicate.
        QVERIFY(editor.bufferIsDuplicate());
        // Cancel drops the buffer and returns the stored record, which still holds "kutya" from
        // the last save.
        const GlossaryEntry *restored = editor.cancel();
        QVERIFY(restored);
        QCOMPARE(restored->translation, QString("kutya"));
        QCOMPARE(g.findById(2).expression, QString("dog"));
    }

    // Test mode points standard paths at test locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void loadRecomputesStatusFromLearningState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("0.vrs");
        FileHeader header = newHeader(kKindGlossary);
        std::vector<GlossaryEntry> stored = {record(3, "learnt"), record(5, "unseen")};
        stored[0].status = 0x7FFFFFFF; // whatever a file holds is ignored
        stored[1].status = 0x1F;
        QVERIFY(saveGlossaryFile(path, header, stored));

        LearningState learn;
        LearningItem item;
        item.id = 3;
        item.score.fill(20); // sum 180: level 3
        learn.learnItems.push_back(item);

        Glossary g;
        QString error;
        // levelLookupFor turns learning scores into levels: id 3 gets levelToStatus(0, 3), and id
        // 5, with no learning item, gets 0.
        QVERIFY(g.loadGlossary(path, levelLookupFor(learn), &error));
        QCOMPARE(g.size(), 2);
        QCOMPARE(g.at(0).status, levelToStatus(0, 3));
        QCOMPARE(g.at(1).status, 0);
        // Loading rebuilds the expression index.
        QCOMPARE(g.indexOfExpression("unseen"), 1);
        // Without a lookup every status is 0.
        QVERIFY(g.loadGlossary(path, nullptr, &error));
        QCOMPARE(g.at(0).status, 0);
    }

    void saveRaisesLastIdAndFailureKeepsData()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("0.vrs");
        Glossary g = glossaryOf({"a", "b"});
        // A fresh header replaces the lastId that glossaryOf set.
        g.header = newHeader(kKindGlossary);
        GlossaryEntry high = record(40, "c");
        g.appendRecord(high);
        QString error;
        // Saving raises lastId to the highest record id, 40, and sets count to 3.
        QVERIFY(g.saveGlossary(path, &error));
        QCOMPARE(g.header.lastId, 40);
        QCOMPARE(g.header.count, 3);
        Glossary reread;
        QVERIFY(reread.loadGlossary(path, nullptr, &error));
        QCOMPARE(reread.header.lastId, 40);
        QCOMPARE(reread.size(), 3);
        QCOMPARE(reread.at(2).expression, QString("c"));
        // An unwritable place: the file layer's error comes back, nothing in memory is lost.
        QFile blocker(dir.filePath("blocker"));
        // An ordinary file named "blocker" leaves no way to create a folder beneath it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        g.appendRecord(record(41, "d"));
        error.clear();
        QVERIFY(!g.saveGlossary(dir.filePath("blocker/0.vrs"), &error));
        QVERIFY(!error.isEmpty());
        // All records stay in memory; lastId stays 40 although record 41 is now held.
        QCOMPARE(g.size(), 4);
        QCOMPARE(g.header.lastId, 40); // taken over only by a written file
    }

    void damagedFileLoadsEmptyWithMessage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("0.vrs");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 500 bytes of 'x' hold no valid header.
        f.write(QByteArray(500, 'x'));
        f.close();
        Glossary g = glossaryOf({"keep"});
        QString error;
        // A failed load clears the previous contents ("keep" is gone), and the error names the
        // file.
        QVERIFY(!g.loadGlossary(path, nullptr, &error, true));
        QCOMPARE(g.size(), 0);
        QVERIFY(error.contains("0.vrs"));
    }

    // Characters that hide themselves are written out where a learner picks words to take.
    void invisibleCharactersAreShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("alpha") << QStringLiteral("alpha");
        QTest::newRow("accents and scripts")
            << QString::fromUtf8("ház ابجد 日本") << QString::fromUtf8("ház ابجد 日本");
        // A hidden character is written as [U+XXXX] in upper-case hex, while the visible letters,
        // accents and scripts above pass unchanged.
        QTest::newRow("zero-width space") << QStringLiteral("al\u200Bpha") << QStringLiteral("al[U+200B]pha");
        QTest::newRow("right-to-left override") << QStringLiteral("\u202Eahpla") << QStringLiteral("[U+202E]ahpla");
        QTest::newRow("isolate and mark") << QStringLiteral("a\u2066b\u200Fc") << QStringLiteral("a[U+2066]b[U+200F]c");
        QTest::newRow("soft hyphen and BOM")
            << QStringLiteral("\uFEFFal\u00ADpha") << QStringLiteral("[U+FEFF]al[U+00AD]pha");
        // Code points above FFFF are written with all their hex digits, here five.
        QTest::newRow("tag character") << QString::fromUcs4(U"a\U000E0041") << QStringLiteral("a[U+E0041]");
    }
    void invisibleCharactersAreShown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(showInvisibleCharacters(text), shown);
    }

    void overlongFieldsAreCapped()
    {
        GlossaryDocument doc;
        GlossaryEditor editor(doc);
        editor.beginNew(1);
        // A derived text 10 characters over the limit is held at exactly kMaxFieldLength once
        // takeFields stores it.
        editor.takeFields({"x", "", QString(kMaxFieldLength + 10, 'a'), "", ""}, 1);
        QCOMPARE(editor.buffer.derived.size(), kMaxFieldLength);
    }
};

QTEST_GUILESS_MAIN(TestGlossary)
#include "tst_glossary.moc"
