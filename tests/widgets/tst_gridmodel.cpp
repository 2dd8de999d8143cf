/*
 * Tests the grid models that show records as table rows: the glossary, web search, two-text and
 * basic models created through GridModel, plus free helpers for row colors and column widths. Rows
 * are added with add or insert and addressed by row numbers the model hands out. They are ordered
 * with setSort or cycleSort, and a glossary entry's sentences appear as child rows beneath it. The
 * helper gridWord builds a glossary entry from an id, an expression, a creation time and optional
 * sentences. The helper rowIds lists the row ids in the order shown.
 */
#include "core/datetime.h"
#include "support/gridrows.h"
#include "widgets/glossarygridmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/recordgridmodels.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using namespace verbo;

using test::gridWord;
using test::rowIds;

class TestKtGridModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tester checks the model's invariants and signals after each change below and reports any
    // failure through QtTest.
    void modelStaysConsistentThroughEveryChange()
    {
        GlossaryGridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.add(gridWord(1, "zebra", 3, "one\r\ntwo\r\nthree"));
        m.add(gridWord(2, "apple", 1));
        m.add(gridWord(3, "mango", 2, "a\nb"));
        // open the child rows so that the tester walks them through every change
        QPersistentModelIndex zebraChild = m.index(1, 0, m.index(0, 0));
        QVERIFY(zebraChild.isValid());
        // Column 1 is the expression. Ascending order gives apple, mango, zebra, that is ids 2, 3,
        // 1.
        m.setSort(1, Qt::AscendingOrder);
        QCOMPARE(rowIds(m), (QList<int>{2, 3, 1}));
        QCOMPARE(zebraChild.parent().row(), 2); // the child followed its parent
        QCOMPARE(m.data(zebraChild).toString(), QString("two"));
        // While sorting is on, the inserted row lands at its sorted position: kiwi goes between
        // apple and mango.
        m.insert(0, gridWord(4, "kiwi", 4, "x"));
        QCOMPARE(rowIds(m), (QList<int>{2, 4, 3, 1}));
        QCOMPARE(zebraChild.parent().row(), 3);
        // The record at position 3 (zebra) is replaced through its row number, and its three
        // sentences shrink to one child row.
        GlossaryEntry changed = m.record(3);
        changed.sentences = "only one";
        QVERIFY(m.replace(changed.rowNumber, changed));
        QCOMPARE(m.rowCount(m.index(3, 0)), 1);
        // rowNumberAt converts the display position 0 into the row number that deleteRowNumber
        // expects.
        QVERIFY(m.deleteRowNumber(m.rowNumberAt(0)));
        m.setSort(5, Qt::DescendingOrder);
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }

    // Row numbers are handed out by the model in increasing order. They stay with a row through
    // replace, and they are distinct from display positions.
    void rowNumbersAddressRows()
    {
        BasicGridModel m;
        BasicRow b;
        b.id = 10;
        b.rowNumber = 77; // the grid gives its own number
        QCOMPARE(m.add(b), 0);
        b.id = 11;
        QCOMPARE(m.add(b), 1);
        b.id = 12;
        // Without sorting, insert places the new row right after the row numbered 0 and returns
        // the next free number, 2.
        QCOMPARE(m.insert(0, b), 2); // after the first row
        QCOMPARE(rowIds(m), (QList<int>{10, 12, 11}));
        // record() takes a display position: position 1 holds id 12, whose row number is 2.
        QCOMPARE(m.record(1).rowNumber, 2);
        b.id = 99;
        b.text1 = "new";
        QVERIFY(m.replace(2, b));
        QCOMPARE(m.record(1).id, 99);
        QCOMPARE(m.record(1).rowNumber, 2);
        QVERIFY(m.deleteRowNumber(0));
        QVERIFY(!m.deleteRowNumber(0)); // row numbers are never reused
        QCOMPARE(rowIds(m), (QList<int>{99, 11}));
        QCOMPARE(m.record(5).id, 0); // out of range: an empty record
        // After restart the numbering begins again at 0.
        m.restart();
        QCOMPARE(m.add(b), 0);
    }

    // Display text is kept to one line: CR, LF and CRLF each become a single space, and an empty
    // cell shows as one space.
    void columnTextsAndTheSingleSpaceRule()
    {
        GlossaryGridModel m;
        QCOMPARE(m.columnCount(), 8);
        GlossaryEntry g = gridWord(1, "house");
        g.comment = "line one\r\nline two\rthree\nfour";
        m.add(g);
        QCOMPARE(m.data(m.index(0, 3)).toString(), QString("line one line two three four"));
        QCOMPARE(m.data(m.index(0, 2)).toString(), QString(" ")); // empty translation
        QCOMPARE(m.data(m.index(0, 0)).toString(), QString(" "));
        // The glossary has columns 0 to 7, so setColumn refuses index 8.
        QVERIFY(!m.setColumn(8, GridColumn()));

        WebSearchGridModel web;
        QCOMPARE(web.columnCount(), 6);
        DictionaryRow w;
        w.id = 7;
        w.name = "Dict";
        w.sortKey = 10003;
        web.add(w);
        QCOMPARE(web.data(web.index(0, 1)).toString(), QString("7"));
        QCOMPARE(web.data(web.index(0, 5)).toString(), QString("10003"));
        QCOMPARE(TwoTextGridModel().columnCount(), 2);
        QCOMPARE(BasicGridModel().columnCount(), 4);
    }

    // Created and Modified in the formats set up at start: four-digit years, 24-hour times.
    void datesShowInTheStartUpFormats()
    {
        // Date formats are process-wide, so they are saved here and restored at the end, to keep
        // other tests unaffected.
        const FormatSettings saved = formatSettings();
        setupDateFormats(QLocale(QLocale::English, QLocale::UnitedStates));
        GlossaryGridModel m;
        // Column 5 shows the creation time and column 7 the modification time.
        GlossaryEntry g = gridWord(1, "house", toDateTime(QDateTime(QDate(2026, 3, 7), QTime(15, 4, 9))));
        g.modified = toDateTime(QDateTime(QDate(2026, 12, 24), QTime(9, 30)));
        m.add(g);
        QCOMPARE(m.data(m.index(0, 5)).toString(), QString("03/07/2026 15:04"));
        QCOMPARE(m.data(m.index(0, 7)).toString(), QString("12/24/2026 09:30"));
        // The model is not rebuilt after the format changes: the next data() call already uses the
        // German format.
        setupDateFormats(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(m.data(m.index(0, 5)).toString(), QString("07.03.2026 15:04"));
        setFormatSettings(saved);
    }

    // CRLF, LF and CR each end a sentence. A final break adds no empty child, an empty line
    // between sentences stays as an empty child, and text made only of blanks gives no children.
    void sentencesBecomeChildRows_data()
    {
        QTest::addColumn<QString>("sentences");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("three lines") << "One.\r\nTwo.\r\nThree." << QStringList{"One.", "Two.", "Three."};
        QTest::newRow("mixed breaks") << "a\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("final break") << "a\r\n" << QStringList{"a"};
        QTest::newRow("empty line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("blank") << " \r\n " << QStringList{};
        QTest::newRow("none") << "" << QStringList{};
    }
    // Child rows hold text in the main column only. positionOf gives the parent's position (0) and
    // subRowOf gives the child's own index.
    void sentencesBecomeChildRows()
    {
        QFETCH(QString, sentences);
        QFETCH(QStringList, children);
        GlossaryGridModel m;
        m.add(gridWord(1, "w", 0, sentences));
        const QModelIndex parent = m.index(0, 0);
        QCOMPARE(m.hasChildren(parent), !children.isEmpty());
        QCOMPARE(m.rowCount(parent), children.size());
        for (int i = 0; i < children.size(); ++i) {
            const QModelIndex child = m.index(i, 0, parent);
            QCOMPARE(m.data(child).toString(), children.at(i));
            QCOMPARE(m.data(m.index(i, 1, parent)).toString(), QString()); // nothing elsewhere
            QCOMPARE(GridModel::positionOf(child), 0);
            QCOMPARE(GridModel::subRowOf(child), i);
        }
    }

    // After setMainColumn(2), the sentence text moves to column 2 and column 0 of the child is
    // empty.
    void childTextFollowsTheMainColumn()
    {
        GlossaryGridModel m;
        m.add(gridWord(1, "w", 0, "first"));
        const QModelIndex parent = m.index(0, 0);
        m.setMainColumn(2);
        QCOMPARE(m.data(m.index(0, 2, parent)).toString(), QString("first"));
        QCOMPARE(m.data(m.index(0, 0, parent)).toString(), QString());
    }

    // kind is the GridModel::create kind used below (glossary, web search or basic). clicks are
    // the header columns clicked in turn, and expected is the resulting order of ids. Repeated
    // clicks on one column go ascending, then descending, then back to insertion order.
    void sorting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("expected");
        // glossary rows (id: expression, created, status, comment):
        // 1 "cherry" 10 $20 "b\nz"; 2 "apple" 30 $3E0 "b a"; 3 "Banana" 20 1 "a"; 4 "Äpfel" 5 $60 ""
        QTest::newRow("expression ascending, case and accents by the locale")
            << 0 << QList<int>{1} << QList<int>{4, 2, 3, 1};
        QTest::newRow("expression descending") << 0 << QList<int>{1, 1} << QList<int>{1, 3, 2, 4};
        QTest::newRow("three clicks: insertion order") << 0 << QList<int>{1, 1, 1} << QList<int>{1, 2, 3, 4};
        // For the creation time, "ascending" shows the newest first: 30, 20, 10, 5 gives ids 2, 3,
        // 1, 4.
        QTest::newRow("created ascending: newest first") << 0 << QList<int>{5} << QList<int>{2, 3, 1, 4};
        QTest::newRow("created descending: oldest first") << 0 << QList<int>{5, 5} << QList<int>{4, 1, 3, 2};
        // The status sorts by its number: 1, 0x20, 0x60, 0x3E0 gives ids 3, 1, 4, 2.
        QTest::newRow("status by value") << 0 << QList<int>{0} << QList<int>{3, 1, 4, 2};
        // The comment sorts by its one-line text: "", "a", "b a", "b z" gives ids 4, 3, 2, 1.
        QTest::newRow("comment by its single line") << 0 << QList<int>{3} << QList<int>{4, 3, 2, 1};
        QTest::newRow("another column starts ascending") << 0 << QList<int>{1, 5} << QList<int>{2, 3, 1, 4};
        // web search rows (id: name, sortKey): 100 "c" 20; 9 "b" 10001; 10 "a" 3
        QTest::newRow("numbers numerically") << 2 << QList<int>{1} << QList<int>{9, 10, 100};
        QTest::newRow("sort key") << 2 << QList<int>{5} << QList<int>{10, 100, 9};
        QTest::newRow("name") << 2 << QList<int>{2} << QList<int>{10, 9, 100};
        // basic rows (id: text1): 1 "b"; 2 "" ; 3 "B"; equal texts keep insertion order
        QTest::newRow("ties keep insertion order") << 3 << QList<int>{0} << QList<int>{2, 1, 3};
        QTest::newRow("ties keep insertion order descending") << 3 << QList<int>{0, 0} << QList<int>{1, 3, 2};
    }
    void sorting()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, expected);
        // create() returns a new model that the unique_ptr owns and frees.
        const std::unique_ptr<GridModel> model(GridModel::create(kind));
        GridModel &m = *model;
        // Each model kind is filled through its own typed add, hence the casts from the GridModel
        // reference.
        if (kind == KtGridGlossary) {
            const struct {
                int id;
                const char *expr;
                double created;
                int status;
                const char *comment;
            } rows[] = {{1, "cherry", 10, 0x20, "b\nz"},
                        {2, "apple", 30, 0x3E0, "b a"},
                        {3, "Banana", 20, 1, "a"},
                        {4, "\xC3\x84pfel", 5, 0x60, ""}};
            for (const auto &r : rows) {
                GlossaryEntry g = gridWord(r.id, QString::fromUtf8(r.expr), r.created);
                g.status = r.status;
                g.comment = QString::fromUtf8(r.comment);
                static_cast<GlossaryGridModel &>(m).add(g);
            }
        } else if (kind == KtGridWebSearch) {
            const struct {
                int id;
                const char *name;
                int key;
            } rows[] = {{100, "c", 20}, {9, "b", 10001}, {10, "a", 3}};
            for (const auto &r : rows) {
                DictionaryRow w;
                w.id = r.id;
                w.name = QString::fromUtf8(r.name);
                w.sortKey = r.key;
                static_cast<WebSearchGridModel &>(m).add(w);
            }
        } else {
            const struct {
                int id;
                const char *text;
            } rows[] = {{1, "b"}, {2, ""}, {3, "B"}};
            for (const auto &r : rows) {
                BasicRow b;
                b.id = r.id;
                b.text1 = QString::fromUtf8(r.text);
                static_cast<BasicGridModel &>(m).add(b);
            }
        }
        // Each value is one click on that column's header.
        for (int column : clicks)
            m.cycleSort(column);
        QCOMPARE(rowIds(m), expected);
    }

    // clear() forgets the sort column (-1), so rows added afterwards stay in the order they were
    // added.
    void clearForgetsTheSort()
    {
        GlossaryGridModel m;
        m.setSort(1, Qt::DescendingOrder);
        m.clear();
        QCOMPARE(m.sortColumn(), -1);
        m.add(gridWord(1, "b"));
        m.add(gridWord(2, "a"));
        QCOMPARE(rowIds(m), (QList<int>{1, 2})); // rows stay where they were added
        m.setSort(42, Qt::DescendingOrder); // an unknown column switches sorting off
        QCOMPARE(m.sortColumn(), -1);
    }

    // Each channel is mixed as (2 × base + tint) / 3, rounded to the nearest integer, and a tint
    // of 0 leaves the base unchanged. For white with 0x8080FF, red and green come to (510 + 128) /
    // 3 = 212.67, rounded to 213 (0xD5), and blue to 255.
    void rowTintMix_data()
    {
        QTest::addColumn<qint32>("base");
        QTest::addColumn<qint32>("tint");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("no tint") << qint32(0xF2E7E4) << 0 << qint32(0xF2E7E4);
        QTest::newRow("white and marked") << qint32(0xFFFFFF) << qint32(0x8080FF) << qint32(0xD5D5FF);
        // red (2*0xE4 + 0xFF)/3 = 237; green (2*0xE7 + 0x80)/3 = 196.67 -> 197; blue (2*0xF2 + 0x80)/3 = 204
        QTest::newRow("alternate and marked") << qint32(0xF2E7E4) << qint32(0x8080FF) << qint32(0xCCC5ED);
        // 2*0+1 = 1/3 = 0.33 -> 0 per channel
        QTest::newRow("rounds down below a half") << qint32(0) << qint32(0x010101) << qint32(0);
        // (2 × 0 + 2) / 3 = 0.67 rounds up to 1 in every channel.
        QTest::newRow("rounds up above a half") << qint32(0) << qint32(0x020202) << qint32(0x010101);
    }
    void rowTintMix()
    {
        QFETCH(qint32, base);
        QFETCH(qint32, tint);
        QFETCH(qint32, expected);
        QCOMPARE(mixRowColor(base, tint), expected);
        // These values hold red in the lowest byte and blue in the third byte.
        QCOMPARE(colorFromBgr(0x3D80DF), QColor(0xDF, 0x80, 0x3D)); // $00BBGGRR
        QCOMPARE(bgrFromColor(QColor(0xDF, 0x80, 0x3D)), 0x3D80DF);
    }

    void columnSizingRules()
    {
        // With the flag set, 2000 comes back as 500 and 73 unchanged. With it clear, the third
        // argument is returned.
        QCOMPARE(sizeToFitWidth(true, 2000, 150), 500);
        QCOMPARE(sizeToFitWidth(true, 73, 150), 73);
        QCOMPARE(sizeToFitWidth(false, 2000, 80), 80);
        // A width of zero or less falls back to 120.
        QCOMPARE(sizeToDefaultWidth(0), 120);
        QCOMPARE(sizeToDefaultWidth(-5), 120);
        QCOMPARE(sizeToDefaultWidth(40), 40);

        // fixed 80 + none (10) out of 600; the rest 510 shared 100:150:none(120)
        const std::vector<int> widths =
            fitColumnsToScreen({{false, 80}, {true, 100}, {true, 150}, {false, 0}, {true, 0}}, 600);
        // The fixed columns take 80 + 10 = 90. The remaining 510 is shared 100:150:120, with
        // truncation: 510 × 100 / 370 = 137 and 510 × 150 / 370 = 206. The last column gets the
        // rest, 510 − 137 − 206 = 167, rather than its share of 165.
        QCOMPARE(widths, (std::vector<int>{80, 137, 206, 10, 167}));
        int sum = 0;
        for (int w : widths)
            sum += w;
        QCOMPARE(sum, 600); // the last column takes what remains
        // An empty column list gives an empty result.
        QVERIFY(fitColumnsToScreen({}, 500).empty());
        // narrower than the fixed columns: nothing is negative
        for (int w : fitColumnsToScreen({{false, 300}, {true, 100}, {true, 100}}, 200))
            QVERIFY(w >= 0);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestKtGridModel)
#include "tst_gridmodel.moc"
