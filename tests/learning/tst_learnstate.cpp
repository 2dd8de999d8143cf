/*
 * Tests LearningState and its file format. It covers per-exercise and overall levels derived from
 * scores, clamped score updates, lookup of items by id, and matching by translation. It also
 * covers syncing the item list with a glossary, day records with level tallies, and saving and
 * loading the learning file. Three helpers keep the cases short: itemWith builds an item with
 * leading scores and an id, expression builds a glossary entry that is kept by default, and ids
 * lists item ids in order. Day values are day numbers whose fraction is the time of day.
 */
#include "core/cipher.h"
#include "core/datafile.h"
#include "learning/learningfile.h"
#include "learning/learningstate.h"

#include <QtTest>

using namespace verbo;

namespace {

// Scores fill the slots from index 0 in list order; the remaining slots keep LearningItem's
// default.
LearningItem itemWith(std::initializer_list<qint32> scores, qint32 id = 1)
{
    LearningItem item;
    item.id = id;
    std::size_t k = 0;
    for (qint32 s : scores)
        item.score[k++] = s;
    return item;
}

// The non-blank default text and translation make syncLearnItems keep the entry.
GlossaryEntry expression(qint32 id, const QString &text = QStringLiteral("word"),
                         const QString &translation = QStringLiteral("Wort"))
{
    GlossaryEntry g;
    g.id = id;
    g.expression = text;
    g.translation = translation;
    return g;
}

std::vector<qint32> ids(const std::vector<LearningItem> &items)
{
    std::vector<qint32> out;
    for (const auto &i : items)
        out.push_back(i.id);
    return out;
}

} // namespace

// Registering the type lets LearningItem be a QTest data column in overallLevel_data.
Q_DECLARE_METATYPE(verbo::LearningItem)

class TestLearnState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exerciseLevel_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("level");
        // Bands of 8 from 6: -10..5 gives 1, 6..13 gives 2, 14..21 gives 3, 22..29 gives 4 and
        // 30..35 gives 5. A score of -99 gives 0.
        const int table[][2] = {{-99, 0}, {-10, 1}, {5, 1},  {6, 2},  {13, 2}, {14, 3},
                                {21, 3},  {22, 4},  {29, 4}, {30, 5}, {35, 5}};
        for (auto [s, l] : table)
            QTest::addRow("%d", s) << s << l;
    }
    void exerciseLevel()
    {
        QFETCH(int, score);
        QFETCH(int, level);
        LearningItem item;
        item.score[4] = score;
        QCOMPARE(verbo::exerciseLevel(item, 4), level);
        // Indices 9 and -1 lie outside the exercises and give level 0.
        QCOMPARE(verbo::exerciseLevel(item, 9), 0);
        QCOMPARE(verbo::exerciseLevel(item, -1), 0);
    }

    void overallLevel_data()
    {
        QTest::addColumn<LearningItem>("item");
        QTest::addColumn<int>("level");
        // Five or more unseen exercises give 0, and any unseen exercise caps the level at 1. With
        // all nine answered, the score sum decides: 54 gives 2, 126 gives 3, 198 gives 4 and 270
        // gives 5, which are nine times the exercise thresholds 6, 14, 22 and 30. A negative sum
        // still gives 1.
        QTest::newRow("new") << LearningItem() << 0;
        QTest::newRow("one answer, eight unseen") << itemWith({5}) << 0;
        QTest::newRow("five unseen") << itemWith({35, 35, 35, 35}) << 0;
        QTest::newRow("four unseen") << itemWith({35, 35, 35, 35, 35}) << 1;
        QTest::newRow("one unseen") << itemWith({35, 35, 35, 35, 35, 35, 35, 35}) << 1;
        QTest::newRow("all 5: sum 45") << itemWith({5, 5, 5, 5, 5, 5, 5, 5, 5}) << 1;
        QTest::newRow("all 6: sum 54") << itemWith({6, 6, 6, 6, 6, 6, 6, 6, 6}) << 2;
        QTest::newRow("sum 125") << itemWith({13, 14, 14, 14, 14, 14, 14, 14, 14}) << 2;
        QTest::newRow("sum 126") << itemWith({14, 14, 14, 14, 14, 14, 14, 14, 14}) << 3;
        QTest::newRow("sum 198") << itemWith({22, 22, 22, 22, 22, 22, 22, 22, 22}) << 4;
        QTest::newRow("sum 269") << itemWith({29, 30, 30, 30, 30, 30, 30, 30, 30}) << 4;
        QTest::newRow("sum 270") << itemWith({30, 30, 30, 30, 30, 30, 30, 30, 30}) << 5;
        QTest::newRow("negative sum") << itemWith({-10, -10, -10, -10, -10, -10, -10, -10, -10}) << 1;
    }
    void overallLevel()
    {
        QFETCH(LearningItem, item);
        QFETCH(int, level);
        QCOMPARE(verbo::overallLevel(item), level);
    }

    void applyScore_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("result");
        // From -99 the first answer replaces the score instead of adding to it. After that,
        // results are clamped to -10..35, so 33+5 becomes 35 and -7-5 becomes -10.
        QTest::newRow("first right") << -99 << 5 << 5;
        QTest::newRow("first wrong") << -99 << -5 << -5;
        QTest::newRow("capped at 35") << 35 << 5 << 35;
        QTest::newRow("near top") << 33 << 5 << 35;
        QTest::newRow("floor at -10") << -10 << -5 << -10;
        QTest::newRow("near floor") << -7 << -5 << -10;
        QTest::newRow("ordinary") << 10 << -3 << 7;
    }
    void applyScore()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, result);
        LearningState state;
        state.learnItems = {itemWith({}, 4), itemWith({}, 9)};
        state.learnItems[1].score[2] = start;
        state.applyScore(9, 2, delta);
        QCOMPARE(state.learnItems[1].score[2], result);
        // Only the item with id 9 changes; its neighbour keeps the unseen score.
        QCOMPARE(state.learnItems[0].score[2], kUnseenScore);
    }

    void applyScoreIgnoresUnknownIdsAndExercises()
    {
        LearningState state;
        state.learnItems = {itemWith({}, 4)};
        const auto before = state.learnItems[0].score;
        // Calls with unknown id 5, exercise 9 or exercise -1 leave every score as it was.
        state.applyScore(5, 0, 5);
        state.applyScore(4, 9, 5);
        state.applyScore(4, -1, 5);
        QVERIFY(state.learnItems[0].score == before);
    }

    // Lookups must match the vector as it is at that moment, including direct pushes, swaps and
    // clears made without any resync.
    void findLearnItemFollowsChanges()
    {
        LearningState state;
        state.learnItems = {itemWith({}, 10), itemWith({}, 20), itemWith({}, 10)};
        QCOMPARE(state.findLearnItem(10), 0); // the first match wins
        QCOMPARE(state.findLearnItem(20), 1);
        QCOMPARE(state.findLearnItem(30), -1);
        state.learnItems.push_back(itemWith({}, 30)); // appended directly
        QCOMPARE(state.findLearnItem(30), 3);
        std::swap(state.learnItems[0], state.learnItems[1]); // reordered in place
        QCOMPARE(state.findLearnItem(20), 0);
        QCOMPARE(state.findLearnItem(10), 1);
        state.learnItems.clear();
        QCOMPARE(state.findLearnItem(10), -1);
    }

    void applyScoreByTranslation()
    {
        LearningState state;
        std::vector<GlossaryEntry> glossary = {expression(1, QStringLiteral("a"), QStringLiteral("  House ")),
                                               expression(2, QStringLiteral("b"), QStringLiteral("house")),
                                               expression(3, QStringLiteral("c"), QStringLiteral("houses"))};
        state.syncLearnItems(glossary);
        // Translations match ignoring case and surrounding spaces, so "  House " and "house" both
        // count, while "houses" does not.
        state.applyScoreByTranslation(glossary, QStringLiteral("HOUSE "), 0, 5);
        QCOMPARE(state.learnItems[0].score[0], 5);
        QCOMPARE(state.learnItems[1].score[0], 5);
        QCOMPARE(state.learnItems[2].score[0], kUnseenScore);
    }

    void days()
    {
        LearningState state;
        state.learnItems = {LearningItem(), itemWith({5, 5, 5, 5, 5, 5, 5, 5, 5}, 2),
                            itemWith({30, 30, 30, 30, 30, 30, 30, 30, 30}, 3)};
        // Both times fall on day 46000; only their fractions differ.
        const double morning = 46000.25, evening = 46000.9;
        QCOMPARE(state.findDay(morning), -1);
        QCOMPARE(state.ensureToday(morning), 0);
        QCOMPARE(state.learnDays[0].date, 46000.0);
        QCOMPARE(state.learnDays[0].firstActivity, 0.0);
        // levelCount tallies items by overall level 0..5: the new item at 0, the all-5 item at 1
        // and the all-30 item at 5.
        QVERIFY((state.learnDays[0].levelCount == std::array<qint32, 6>{1, 1, 0, 0, 0, 1}));
        // The same day again appends nothing but recounts.
        state.learnItems.push_back(LearningItem());
        QCOMPARE(state.ensureToday(evening), 0);
        QCOMPARE(state.learnDays.size(), std::size_t(1));
        QCOMPARE(state.learnDays[0].levelCount[0], 2);
        // A later day appends a record at index 1.
        QCOMPARE(state.ensureToday(46001.1), 1);
        // findDay compares whole days only, so 46001.99 still finds day 46001.
        QCOMPARE(state.findDay(46001.99), 1);
        QCOMPARE(state.findDay(46000.0), 0);
    }

    void syncLearnItems()
    {
        LearningState state;
        state.learnItems = {itemWith({7}, 30), itemWith({1}, 10), itemWith({2}, 20), itemWith({3}, 20),
                            itemWith({4}, 99)};
        std::vector<GlossaryEntry> glossary = {
            expression(40), // new
            expression(20), // kept (first item wins)
            expression(10, QStringLiteral("  "), QStringLiteral("x")), // lost its expression: dropped
            expression(5), // new
            expression(30, QStringLiteral("y"), QString()), // lost its translation: dropped
        };
        state.syncLearnItems(glossary);
        // Ids 10 and 30 go because of their blank texts, 99 goes because it is absent from the
        // glossary, and the second 20 goes as a duplicate. Kept ids come first, then the new ids 5
        // and 40.
        QCOMPARE(ids(state.learnItems), (std::vector<qint32>{20, 5, 40}));
        QCOMPARE(state.learnItems[0].score[0], 2); // kept with its scores
        QVERIFY(state.learnItems[1].score == LearningItem().score);
        QCOMPARE(glossary.front().id, 5); // the glossary is left sorted by id
        QCOMPARE(state.findLearnItem(40), 2);
        QCOMPARE(state.findLearnItem(99), -1);

        // A second run over the same glossary changes nothing.
        const auto before = ids(state.learnItems);
        state.syncLearnItems(glossary);
        // The second run keeps the same ids and count, now listed in ascending order.
        QCOMPARE(ids(state.learnItems), (std::vector<qint32>{5, 20, 40}));
        QCOMPARE(state.learnItems.size(), before.size());
    }

    void learnFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data/6.vrs"));
        LearningState state;
        // The file sits in a data subfolder that does not exist yet. A freshly created file loads
        // with no days and no items.
        QVERIFY(ensureLearnFile(file));
        QVERIFY(state.loadLearn(file));
        QVERIFY(state.learnDays.empty() && state.learnItems.empty());
        QCOMPARE(state.headerA.kind, 61);
        QCOMPARE(state.headerB.kind, 62);
        // The creation stamp is kept so the reload can be checked against it.
        const double created = state.headerA.created;

        LearningDay day;
        day.date = 46000;
        day.firstActivity = 46000.25;
        day.lastActivity = 46000.5;
        day.netTimeMs = 123456;
        day.levelCount = {1, 2, 3, 4, 5, 6};
        for (int k = 0; k < kExerciseCount; ++k)
            day.task[std::size_t(k)] = {100 + k, 200 + k, 300 + k};
        // Default-built records are saved too, so they must survive the round trip.
        state.learnDays = {day, LearningDay()};
        state.learnItems = {itemWith({5, -10, 35}, 7), LearningItem()};
        state.headerB.lastId = 77;
        QVERIFY(state.saveLearn(file));

        // The day record: 160 bytes, task[k] at 52 + 12k.
        RecordStream s;
        writeLearnDay(s, day);
        QCOMPARE(s.size(), 160);
        for (int k = 0; k < kExerciseCount; ++k) {
            // Each task is three 4-byte integers, which puts task k at 52 + 12k.
            s.seek(52 + 12 * k);
            QCOMPARE(s.readInt(), 100 + k);
            QCOMPARE(s.readInt(), 200 + k);
            QCOMPARE(s.readInt(), 300 + k);
        }
        RecordStream item;
        writeLearnItem(item, LearningItem());
        QCOMPARE(item.size(), 40);

        LearningState loaded;
        // This stale item must be replaced, not merged, by the load.
        loaded.learnItems = {itemWith({}, 1)};
        QVERIFY(loaded.loadLearn(file));
        // Both header counts are written from the saved lists: two days and two items.
        QCOMPARE(loaded.headerA.count, 2);
        QCOMPARE(loaded.headerB.count, 2);
        QCOMPARE(loaded.headerA.created, created);
        QCOMPARE(loaded.headerB.lastId, 77);
        QCOMPARE(loaded.learnDays.size(), std::size_t(2));
        QCOMPARE(loaded.learnDays[0].netTimeMs, 123456);
        QCOMPARE(loaded.learnDays[0].lastActivity, 46000.5);
        QVERIFY(loaded.learnDays[0].levelCount == day.levelCount);
        QCOMPARE(loaded.learnDays[0].task[8].correct, 308);
        QCOMPARE(loaded.learnItems.size(), std::size_t(2));
        QVERIFY(loaded.learnItems[0].score == state.learnItems[0].score);
        QCOMPARE(loaded.findLearnItem(7), 0);
        QCOMPARE(loaded.findLearnItem(1), -1);

        // A damaged file loads as an empty state.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a learning file");
        f.close();
        // Loading fails here, yet the state is reset to empty lists with fresh headers, as the
        // header kind shows.
        QVERIFY(!loaded.loadLearn(file, true));
        QVERIFY(loaded.learnDays.empty() && loaded.learnItems.empty());
        QCOMPARE(loaded.headerB.kind, 62);
        // A missing file too, without complaint.
        QVERIFY(loaded.loadLearn(dir.filePath(QStringLiteral("none.vrs"))));
    }
};

QTEST_GUILESS_MAIN(TestLearnState)
#include "tst_learnstate.moc"
