/*
 * Checks the lesson builder against fixed inputs: tournament sizes, which glossary entries are
 * usable, the time filter, exercise recommendations, question picking and the lesson-size message.
 * Each test builds a numbered glossary and a learning state from the shared fakes. It sets
 * per-exercise scores so that the weaker expressions are known in advance, and passes a seeded
 * ScriptedRandom. Some tests loop over seeds so a property is checked for many draws rather than
 * one.
 */
#include "core/datafile.h"
#include "core/localisation.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"
#include "learning/lesson.h"

#include "learningfakes.h"

#include <QtTest>

#include <set>

using namespace verbo;
using namespace verbo::testing;

class TestLesson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The expected size is the candidate count divided by 20, rounded half to even, raised to five
    // but never above the candidate count: 300/20 gives 15, 110/20 is 5.5 and rounds to 6, 3
    // candidates stay 3 and none gives 0.
    void tournamentSize_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("size");
        QTest::newRow("300") << 300 << 15;
        QTest::newRow("50: 2.5 rounds to 2, raised to 5") << 50 << 5;
        QTest::newRow("90: 4.5 rounds to 4, raised to 5") << 90 << 5;
        QTest::newRow("110: 5.5 rounds to 6") << 110 << 6;
        QTest::newRow("fewer than five") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("100000") << 100000 << 5000;
    }
    void tournamentSize()
    {
        QFETCH(int, candidates);
        QFETCH(int, size);
        QCOMPARE(verbo::tournamentSize(candidates), size);
    }

    // An entry is dropped when its expression or its translation holds only whitespace. " c " is
    // kept because it has text between the spaces, and survivors keep glossary order, so ids 1 and
    // 4 remain.
    void learningGlossaryKeepsUsableExpressions()
    {
        std::vector<GlossaryEntry> g{expr(1, "a", "x"), expr(2, "  ", "y"), expr(3, "b", " \t"), expr(4, " c ", "z")};
        const auto kept = learningGlossaryFrom(g);
        QCOMPARE(kept.size(), size_t(2));
        QCOMPARE(kept[0].id, 1);
        QCOMPARE(kept[1].id, 4);
    }

    void learningGlossaryFromTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("0.vrs");
        // loaded starts non-empty, so each call below is seen to replace its contents rather than
        // append to them.
        std::vector<GlossaryEntry> loaded{expr(9, "x", "y")};
        QVERIFY(loadLearningGlossary(path, loaded, true)); // missing: created empty
        QVERIFY(loaded.empty());
        QVERIFY(QFileInfo::exists(path));
        FileHeader header;
        // The second entry has an empty translation, so only "Katze" comes back as usable.
        QVERIFY(saveGlossaryFile(path, header, {expr(1, "Katze", "cat"), expr(2, "Hund", "")}));
        QVERIFY(loadLearningGlossary(path, loaded, true));
        QCOMPARE(loaded.size(), size_t(1));
        QCOMPARE(loaded[0].expression, QString("Katze"));
        // Overwriting the file with plain text makes the load fail, and the failed load still
        // leaves the vector empty rather than holding the previous result.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a data file at all");
        damaged.close();
        QVERIFY(!loadLearningGlossary(path, loaded, true));
        QVERIFY(loaded.empty());
    }

    void exactlyFiveQualifyingMakeTheLesson()
    {
        // Distinct scores: every tournament holds all five and elects the same weakest one.
        auto g = numbered(5);
        auto state = stateFor(g);
        for (int id = 1; id <= 5; ++id)
            for (int k = 0; k < kExerciseCount; ++k)
                setScore(state, id, k, id);
        ScriptedRandom random(7);
        // With exactly five qualifying, all five are taken and five of the exercise flags are set.
        const Lesson lesson = newLesson(g, state, 0, 45000, random);
        QCOMPARE(lesson.rows.size(), size_t(5));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(lesson.rows[size_t(i)].id, i + 1); // weakest first
        int recommended = 0;
        for (bool r : lesson.recommended)
            recommended += r;
        QCOMPARE(recommended, 5);
    }

    // Scores 1..n by id: an expression wins a tournament of five only when it is drawn with
    // four others scoring higher, so only ids 1..n-4 can ever be chosen. A tournament that
    // elects an expression already chosen is drawn again, however often that happens; only
    // when no unchosen expression can win (fewer than nine) is the weakest unchosen one of a
    // tournament taken.
    void discardedTournamentsAreDrawnAgain_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("highestId"); // of the expressions a lesson may hold
        QTest::addColumn<bool>("exactly"); // the lesson is all of 1..highestId
        QTest::newRow("9: the five that can win") << 9 << 5 << true;
        QTest::newRow("10") << 10 << 6 << false;
        QTest::newRow("11") << 11 << 7 << false;
        // Six expressions: only ids 1 and 2 can win; once both are chosen the weakest unchosen of
        // each tournament fills the lesson, so any id up to 6 may appear.
        QTest::newRow("6: none can win after two, the lesson still ends") << 6 << 6 << false;
    }
    void discardedTournamentsAreDrawnAgain()
    {
        QFETCH(int, count);
        QFETCH(int, highestId);
        QFETCH(bool, exactly);
        auto g = numbered(count);
        auto state = stateFor(g);
        for (int id = 1; id <= count; ++id)
            for (int k = 0; k < kExerciseCount; ++k)
                setScore(state, id, k, id);
        // Twenty seeds: the bounds must hold for every draw, not just one.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            ScriptedRandom random(seed);
            const Lesson lesson = newLesson(g, state, 0, 45000, random);
            std::set<qint32> ids;
            for (const auto &row : lesson.rows)
                ids.insert(row.id);
            // The largest id in the lesson must be one that can win a tournament; the message
            // names the seed so the failing draw can be found again.
            QVERIFY2(*ids.rbegin() <= highestId,
                     qPrintable(QStringLiteral("seed %1: id %2").arg(seed).arg(*ids.rbegin())));
            // At least five distinct ids, even when fewer than five can win.
            QVERIFY(ids.size() >= 5);
            // For nine candidates the five winnable ids must all be present.
            if (exactly)
                QCOMPARE(int(ids.size()), highestId);
        }
    }

    // A damaged file may list an id twice: it is one candidate, and the lesson holds it once.
    void anIdListedTwiceIsOneCandidate()
    {
        auto g = numbered(9);
        auto state = stateFor(g);
        for (int id = 1; id <= 9; ++id)
            for (int k = 0; k < kExerciseCount; ++k)
                setScore(state, id, k, id);
        // If copies counted separately, forty extra entries of id 1 would weigh it heavily; the
        // expected set is the same as for nine distinct expressions.
        for (int i = 0; i < 40; ++i)
            g.push_back(g[0]); // the weakest, forty more times
        ScriptedRandom random(4);
        const Lesson lesson = newLesson(g, state, 0, 45000, random);
        std::set<qint32> ids;
        for (const auto &row : lesson.rows)
            ids.insert(row.id);
        QCOMPARE(ids, (std::set<qint32>{1, 2, 3, 4, 5}));
        QCOMPARE(lesson.rows.size(), size_t(5));
    }

    void unseenCountsAsTenInTheTournament()
    {
        auto g = numbered(5);
        auto state = stateFor(g);
        // Five candidates give a tournament of five, so every tournament holds all of them and the
        // order follows the scores: 9, unseen 10, the two at 11, then 12 last.
        for (int k = 0; k < kExerciseCount; ++k) {
            setScore(state, 1, k, 11);
            setScore(state, 2, k, 11);
            setScore(state, 3, k, 9);
            setScore(state, 5, k, 12); // 4 stays unseen: 10
        }
        ScriptedRandom random(3);
        const Lesson lesson = newLesson(g, state, 0, 45000, random);
        // Rows 1 and 2 tie at 11, so their order is not checked.
        QCOMPARE(lesson.rows.at(0).id, 3);
        QCOMPARE(lesson.rows.at(1).id, 4);
        QCOMPARE(lesson.rows.at(4).id, 5);
    }

    void lessonRowsAreUniqueAndAtMost45()
    {
        auto g = numbered(300);
        auto state = stateFor(g);
        ScriptedRandom random(11);
        // A derived text with a line break is set on purpose; every lesson row must still come out
        // with derived empty.
        g[0].derived = "went\r\ngone";
        // One random source across five lessons, so each round draws differently.
        for (int round = 0; round < 5; ++round) {
            const Lesson lesson = newLesson(g, state, 0, 45000, random);
            // 300 candidates give tournaments of 15; each lesson must hold 5 to 45 rows.
            QVERIFY(lesson.rows.size() >= 5 && lesson.rows.size() <= 45);
            std::set<qint32> ids;
            for (const auto &row : lesson.rows) {
                ids.insert(row.id);
                QVERIFY(row.derived.isEmpty());
            }
            QCOMPARE(ids.size(), lesson.rows.size());
        }
    }

    void weakExpressionsArePreferred()
    {
        // 50 weak expressions among 1000: a tournament of 50 nearly always holds one of them.
        auto g = numbered(1000);
        auto state = stateFor(g);
        // Ids divisible by 20 score -10 and all others 20: 50 weak among 1000.
        for (int id = 1; id <= 1000; ++id)
            for (int k = 0; k < kExerciseCount; ++k)
                setScore(state, id, k, id % 20 == 0 ? -10 : 20);
        ScriptedRandom random(5);
        int weak = 0, total = 0;
        for (int round = 0; round < 10; ++round) {
            for (const auto &row : newLesson(g, state, 0, 45000, random).rows) {
                weak += row.id % 20 == 0;
                ++total;
            }
        }
        // At least 80 percent of all rows over ten lessons must be weak, checked in integers as
        // weak*10 >= total*8.
        QVERIFY2(weak * 10 >= total * 8, qPrintable(QStringLiteral("%1 of %2 weak").arg(weak).arg(total)));
    }

    // The cut-off is the start of the day `days` whole days before today, inclusive. With now
    // 45000.75 and one day it is 44999.0, so 44998.999 fails; with seven days it is 44993.0. Zero
    // days lets everything through.
    void timeFilterTakesWholeDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("created");
        QTest::addColumn<bool>("passes");
        QTest::newRow("all times") << 0 << 1.0 << true;
        QTest::newRow("24h: start of yesterday") << 1 << 44999.0 << true;
        QTest::newRow("24h: just before yesterday") << 1 << 44998.999 << false;
        QTest::newRow("7 days") << 7 << 44993.0 << true;
        QTest::newRow("7 days, one day older") << 7 << 44992.5 << false;
        QTest::newRow("90 days") << 90 << 44910.0 << true;
    }
    void timeFilterTakesWholeDays()
    {
        QFETCH(int, days);
        QFETCH(double, created);
        QFETCH(bool, passes);
        QCOMPARE(passesTimeFilter(created, days, 45000.75), passes);
    }

    void lessonHonoursTheTimeFilter()
    {
        // Ids 1..6 are created at 44999.2, within the last day before 45000.5; the rest long
        // before.
        auto g = numbered(40);
        for (auto &e : g)
            e.created = e.id <= 6 ? 44999.2 : 44000;
        auto state = stateFor(g);
        ScriptedRandom random(2);
        const Lesson lesson = newLesson(g, state, timeFilterDays(TimeFilter::Last24Hours), 45000.5, random);
        // Exactly the six recent ones pass: enough for a lesson, so all of them are taken.
        QCOMPARE(lesson.rows.size(), size_t(6));
        for (const auto &row : lesson.rows)
            QVERIFY(row.id <= 6);
        // With now 46000.5 and one day no entry passes, so the lesson is empty and no exercise is
        // recommended.
        const Lesson none = newLesson(g, state, 1, 46000.5, random);
        QVERIFY(none.rows.empty());
        for (bool r : none.recommended)
            QVERIFY(!r);
    }

    void recommendsTheFiveWeakestExercises()
    {
        auto g = numbered(8);
        auto state = stateFor(g);
        // Exercises 0, 2, 5 and 8 get a high score for every expression; the other exercises stay
        // unseen and so are the weak ones.
        for (int id = 1; id <= 8; ++id)
            for (int k : {0, 2, 5, 8})
                setScore(state, id, k, 30); // level 5
        ScriptedRandom random(9);
        const auto rec = recommendExercises(g, state, random);
        for (int k = 0; k < kExerciseCount; ++k)
            QCOMPARE(rec[size_t(k)], !(k == 0 || k == 2 || k == 5 || k == 8));
        // With only four expressions nothing is recommended.
        std::vector<GlossaryEntry> four(g.begin(), g.begin() + 4);
        for (bool r : recommendExercises(four, state, random))
            QVERIFY(!r);
    }

    void lessonSizeAndItsMessage()
    {
        // Four expressions are too few for a lesson and five are enough.
        QVERIFY(!checkLessonSize(4, 0));
        QVERIFY(checkLessonSize(5, 8));
        QCOMPARE(replaceFirstNumber("At least %d expressions and translations needed to start learning.", 5),
                 QString("At least 5 expressions and translations needed to start learning."));
        // The placeholder is matched without regard to case and only its first occurrence is
        // replaced, so "%D" takes the number and "%d" stays; text with no placeholder comes back
        // unchanged.
        QCOMPARE(replaceFirstNumber("%D then %d", 5), QString("5 then %d"));
        QCOMPARE(replaceFirstNumber("none", 5), QString("none"));
    }

    void pickQuestionsOfFiveAsksAll()
    {
        auto g = numbered(5);
        auto state = stateFor(g);
        ScriptedRandom random(4);
        // Five expressions: all five are asked, whatever the exercise.
        const auto q = pickQuestions(g, state, 3, random);
        QCOMPARE(std::set<qint32>(q.begin(), q.end()), (std::set<qint32>{1, 2, 3, 4, 5}));
        std::vector<GlossaryEntry> four(g.begin(), g.begin() + 4);
        QVERIFY(pickQuestions(four, state, 3, random).empty());
        // Six rows but only four distinct ids: counted by id this is too few, so nothing is asked.
        std::vector<GlossaryEntry> repeated{g[0], g[0], g[1], g[1], g[2], g[3]};
        QVERIFY(pickQuestions(repeated, state, 3, random).empty());
    }

    void pickQuestionsTakesThreeFromTheWeakest()
    {
        // n = 10: a = 4; ids 1..4 are the weakest for exercise 2 (unseen counts as 5, between 4 and 6).
        auto g = numbered(10);
        auto state = stateFor(g);
        for (int id = 1; id <= 10; ++id)
            setScore(state, id, 2, id <= 3 ? id : (id == 4 ? kUnseenScore : 6 + id));
        ScriptedRandom random(12);
        std::map<qint32, int> seen;
        for (int round = 0; round < 400; ++round) {
            const auto q = pickQuestions(g, state, 2, random);
            // Each of 400 rounds asks five distinct expressions, at least three of them among ids
            // 1..4.
            QCOMPARE(q.size(), size_t(5));
            QCOMPARE(std::set<qint32>(q.begin(), q.end()).size(), size_t(5));
            int weak = 0;
            for (qint32 id : q) {
                weak += id <= 4;
                ++seen[id];
            }
            QVERIFY(weak >= 3);
        }
        // Every weak expression is asked far more often than any other.
        for (int id = 5; id <= 10; ++id)
            QVERIFY(seen[id] < seen[1] / 2 && seen[id] < seen[4] / 2);
    }
};

QTEST_GUILESS_MAIN(TestLesson)
#include "tst_lesson.moc"
