/*
 * Tests the answer judge and the exercise run built on it. It covers how submitAnswer scores each
 * exercise index and fills today's task counters, points, levels and net time, how a missing day
 * and a failed save are handled, which feedback each sound mode gives, and a five-question
 * ExerciseRun with its clock. Fixture holds a six-entry glossary, a LearningState synced to it
 * with today's day opened at kNow, a seeded ScriptedRandom and a save callback that counts calls
 * and can be made to fail. Each slot makes a fresh Fixture, so every score starts unseen and every
 * counter at zero.
 */
#include "learning/exerciserun.h"
#include "learning/judge.h"
#include "learning/learningstate.h"

#include "learningfakes.h"

#include <QtTest>

#include <map>

using namespace verbo;
using namespace verbo::testing;

namespace {

// kDay is a day's start and kNow lies half a day later; submit books each answer at kDay + 0.3.
const DateTime kDay = 45000;
const DateTime kNow = 45000.5;

// A glossary where 1 and 2 share the translation "hello", 3 and 4 do not.
std::vector<GlossaryEntry> sample()
{
    return {expr(1, "Hallo", "hello"), expr(2, "Servus", " Hello"), expr(3, "Katze", "cat"),
            expr(4, "Hund", "dog"),    expr(5, "Maus", "mouse"),    expr(6, "Haus", "house")};
}

struct Fixture {
    std::vector<GlossaryEntry> glossary = sample();
    LearningState state;
    ScriptedRandom random{31};
    int saves = 0;
    bool saveFails = false;
    Fixture()
    {
        // syncLearnItems gets a copy, so glossary stays exactly as sample() built it.
        auto copy = glossary;
        state.syncLearnItems(copy);
        // Opens today's entry in learnDays, which Task() reads through back().
        state.ensureToday(kNow);
    }
    AnswerOutcome submit(const Question &q, const Answer &a, qint32 netTime = 0)
    {
        // The save callback counts every call; with saveFails set it reports "disk full" through
        // error and returns false.
        return submitAnswer(state, glossary, q, a, kDay + 0.3, kNow, netTime, random, [this](QString *error) {
            ++saves;
            if (saveFails)
                *error = QStringLiteral("disk full");
            return !saveFails;
        });
    }
    Question question(int k, qint32 asked, std::vector<ExerciseOption> options = {}, int phase = 0)
    {
        Question q;
        q.exercise = k;
        q.askedId = asked;
        // findGlossaryRecord gives the index of the asked id, so the id must exist in glossary.
        q.asked = glossary[size_t(findGlossaryRecord(glossary, asked))];
        q.options = std::move(options);
        q.maskPhase = phase;
        return q;
    }
    // Today's counters for exercise index k, usable only while learnDays is not empty.
    const LearningTask &Task(int k) const { return state.learnDays.back().task[size_t(k)]; }
};

// The second field carries a side, as in chose(3, 1) below; -1 when no side is given.
Answer chose(qint32 id, int extra = -1) { return {id, extra, QString()}; }
Answer typed(const QString &text) { return {kNothingChosen, -1, text}; }

} // namespace

class TestJudge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstCorrectAnswerOfExerciseOne()
    {
        Fixture f;
        // Id 3 asked and chosen in exercise index 0, taking 4200 ms: the first correct answer sets
        // the score to 5, books 60 to 120 points, adds the time to today's net time and saves
        // once.
        const auto out = f.submit(f.question(0, 3), chose(3), 4200);
        QCOMPARE(out.judgement.result, AnswerResult::Correct);
        QCOMPARE(scoreOf(f.state, 3, 0), 5);
        QCOMPARE(f.Task(0).asked, 1);
        QCOMPARE(f.Task(0).correct, 1);
        QVERIFY(f.Task(0).points >= 60 && f.Task(0).points <= 120);
        QCOMPARE(f.Task(0).points, out.points);
        QCOMPARE(f.state.learnDays.back().netTimeMs, 4200);
        QCOMPARE(f.state.learnDays.back().lastActivity, kNow);
        QCOMPARE(out.judgement.answerText, QString("  cat"));
        QVERIFY(out.judgement.spokenText.isEmpty());
        QCOMPARE(f.saves, 1);
        QVERIFY(out.saved);
    }

    // Score changes per exercise, verdict and texts: (exercise, asked, answer) -> scores afterwards.
    void scoring_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("scores"); // exercise k scores of ids 1..6 afterwards
        QTest::addColumn<QString>("spoken");
        // U marks a score never touched. Row names use the exercise number, one above k, and
        // chosen -1 means nothing chosen, -2 a skip.
        const int U = kUnseenScore;
        const int C = int(AnswerResult::Correct), W = int(AnswerResult::Wrong), S = int(AnswerResult::Skipped);
        // Asked 3 (cat) with 1 chosen: 1 and 2 share "hello" once space and case are ignored, so
        // both take -2 while the asked entry takes -5.
        QTest::newRow("1 wrong row: group of the chosen -2")
            << 0 << 3 << 1 << "" << W << QList<int>{-2, -2, -5, U, U, U} << "";
        QTest::newRow("1 nothing chosen: only the asked")
            << 0 << 3 << -1 << "" << W << QList<int>{U, U, -5, U, U, U} << "";
        // Another entry with the asked translation counts as correct here, and only the asked
        // entry gains.
        QTest::newRow("1 same translation is correct") << 0 << 1 << 2 << "" << C << QList<int>{5, U, U, U, U, U} << "";
        // In exercise 2 the group sharing the asked translation moves together: +5 on success, -5
        // on a miss, -1 on a skip.
        QTest::newRow("2 correct: group +5") << 1 << 2 << 1 << "" << C << QList<int>{5, 5, U, U, U, U} << "Hallo";
        QTest::newRow("2 wrong: group -5, chosen -2")
            << 1 << 1 << 4 << "" << W << QList<int>{-5, -5, U, -2, U, U} << "";
        QTest::newRow("2 skipped: group -1") << 1 << 1 << -2 << "" << S << QList<int>{-1, -1, U, U, U, U} << "";
        QTest::newRow("3 wrong: group of chosen -2") << 2 << 4 << 2 << "" << W << QList<int>{-2, -2, U, -5, U, U} << "";
        // Exercise 4 credits the chosen entry, not the asked one, when their translations match.
        QTest::newRow("4 other with same translation: chosen +5")
            << 3 << 1 << 2 << "" << C << QList<int>{U, 5, U, U, U, U} << "Servus";
        QTest::newRow("4 wrong: asked -5, chosen -2") << 3 << 1 << 3 << "" << W << QList<int>{-5, U, -2, U, U, U} << "";
        // Typed answers ignore case and move the score by 10 either way; "Katzen" needs a second n
        // that "Katze" lacks.
        QTest::newRow("5 correct +10") << 4 << 3 << -1 << "kAtZe" << C << QList<int>{U, U, 10, U, U, U} << "Katze";
        QTest::newRow("5 not in the pool") << 4 << 3 << -1 << "Katzen" << W << QList<int>{U, U, -10, U, U, U} << "";
        QTest::newRow("6 correct") << 5 << 4 << -1 << "HUND" << C << QList<int>{U, U, U, 10, U, U} << "";
        QTest::newRow("6 skipped -2") << 5 << 4 << -2 << "" << S << QList<int>{U, U, U, -2, U, U} << "";
        QTest::newRow("7 correct") << 6 << 5 << -1 << "maus" << C << QList<int>{U, U, U, U, 10, U} << "Maus";
        QTest::newRow("7 wrong") << 6 << 5 << -1 << "haus" << W << QList<int>{U, U, U, U, -10, U} << "";
    }
    void scoring()
    {
        QFETCH(int, k);
        QFETCH(int, asked);
        QFETCH(int, chosen);
        QFETCH(QString, input);
        QFETCH(int, result);
        QFETCH(QList<int>, scores);
        QFETCH(QString, spoken);
        Fixture f;
        Answer a{chosen, -1, input};
        std::vector<ExerciseOption> options;
        // For indices 2 and 3 the options hold the asked id, the chosen id or 6 when none was
        // chosen, then 5, 6 and 3, all on side 0 for index 2 and side 1 for index 3.
        if (k == 2 || k == 3) // the chosen one among the options
            options = {{asked, k == 3}, {chosen < 0 ? 6 : chosen, k == 3}, {5, k == 3}, {6, k == 3}, {3, k == 3}};
        const auto out = f.submit(f.question(k, asked, options), a);
        QCOMPARE(int(out.judgement.result), result);
        for (int id = 1; id <= 6; ++id)
            QCOMPARE(scoreOf(f.state, id, k), scores[id - 1]);
        QCOMPARE(out.judgement.spokenText, spoken);
        QCOMPARE(f.Task(k).asked, 1);
        QCOMPARE(f.Task(k).correct, result == int(AnswerResult::Correct) ? 1 : 0);
        if (result != int(AnswerResult::Correct))
            QCOMPARE(f.Task(k).points, 0);
        QVERIFY(out.judgement.answerText.startsWith("  "));
    }

    void unmatchedLabel()
    {
        // Asked 3 shown as expression (side 1); distractors 1, 4, 5 twice each.
        const std::vector<ExerciseOption> options{{1, 0}, {3, 1}, {4, 1}, {5, 0}, {1, 1}, {4, 0}, {5, 1}};
        {
            Fixture f;
            // Option 1 is {3, 1}, the one clicked, so clickedOption is 1. The text shows the
            // expression, then the translation in brackets after two carriage returns.
            const auto out = f.submit(f.question(7, 3, options), chose(3, 1));
            QCOMPARE(out.judgement.result, AnswerResult::Correct);
            QCOMPARE(out.judgement.answerText, QString("  Katze\r\r  (cat)"));
            QCOMPARE(out.judgement.spokenText, QString("Katze"));
            QCOMPARE(out.judgement.clickedOption, 1);
        }
        {
            Fixture f;
            const auto out = f.submit(f.question(7, 3, options), chose(4, 1));
            QCOMPARE(out.judgement.result, AnswerResult::Wrong);
            QCOMPARE(scoreOf(f.state, 3, 7), -5);
            QCOMPARE(scoreOf(f.state, 4, 7), -2);
        }
        {
            // Asked 1 ("hello") shown as translation; distractor 2 shares "hello", so clicking
            // 2's translation leaves six labels that pair up by translation: accepted.
            const std::vector<ExerciseOption> shared{{1, 0}, {2, 0}, {2, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}};
            Fixture f;
            const auto out = f.submit(f.question(7, 1, shared), chose(2, 0));
            QCOMPARE(out.judgement.result, AnswerResult::Correct);
            QCOMPARE(scoreOf(f.state, 2, 7), 5);
            QCOMPARE(out.judgement.answerText, QString("  hello\r\r  (Hallo)"));
            QVERIFY(out.judgement.spokenText.isEmpty());
            Fixture g;
            // Clicking 2's expression instead leaves the translations of 1 and 2 both unpaired, so
            // the answer is wrong.
            QCOMPARE(g.submit(g.question(7, 1, shared), chose(2, 1)).judgement.result, AnswerResult::Wrong);
        }
    }

    void relatedPair()
    {
        // Asked id 3 sits at index 1 as translation and at index 4 as expression; clicking either
        // names the other as partnerOption.
        const std::vector<ExerciseOption> options{{4, 1}, {3, 0}, {5, 0}, {6, 0}, {3, 1}, {1, 1}};
        Fixture f;
        const auto out = f.submit(f.question(8, 3, options), chose(3, 0));
        QCOMPARE(out.judgement.result, AnswerResult::Correct);
        QCOMPARE(out.judgement.partnerOption, 4);
        QCOMPARE(out.judgement.clickedOption, 1);
        // Here the translation follows without brackets, and the expression is spoken only when it
        // was the side clicked.
        QCOMPARE(out.judgement.answerText, QString("  Katze\r\r  cat"));
        QVERIFY(out.judgement.spokenText.isEmpty());
        QCOMPARE(scoreOf(f.state, 3, 8), 5);
        Fixture g;
        const auto byExpression = g.submit(g.question(8, 3, options), chose(3, 1));
        QCOMPARE(byExpression.judgement.partnerOption, 1);
        QCOMPARE(byExpression.judgement.spokenText, QString("Katze"));
        Fixture h;
        // A choice that is not the asked entry costs the asked entry 5 and the chosen one 2.
        QCOMPARE(h.submit(h.question(8, 3, options), chose(5, 0)).judgement.result, AnswerResult::Wrong);
        QCOMPARE(scoreOf(h.state, 3, 8), -5);
        QCOMPARE(scoreOf(h.state, 5, 8), -2);
    }

    void taskCompletesOnceAtSixHundred()
    {
        Fixture f;
        int completions = 0;
        // Ten correct typed answers to index 4: taskCompleted fires on the one answer whose points
        // carry the task from below 600 to 600 or more.
        for (int i = 0; i < 10; ++i) {
            const auto out = f.submit(f.question(4, 6), typed("Haus"));
            completions += out.taskCompleted;
            if (out.taskCompleted)
                QVERIFY(f.Task(4).points >= 600 && f.Task(4).points - out.points < 600);
        }
        QCOMPARE(completions, 1);
        QVERIFY(f.Task(4).points >= 1200);
        // The score ends at 35, so correct answers do not add a flat 10 each.
        QCOMPARE(scoreOf(f.state, 6, 4), 35);
        QCOMPARE(f.saves, 10);
    }

    void taskPointsAreUniform()
    {
        // Exercise 3 draws 60..120, exercise 7 draws 120..240: every value of each range appears
        // and the means sit in the middle.
        Fixture f;
        std::map<int, int> selecting, typing;
        double selectingSum = 0, typingSum = 0;
        const int answers = 3000;
        for (int i = 0; i < answers; ++i) {
            // The answers to indices 2 and 6 alternate on the same random source, 3000 of each. 61
            // and 121 distinct values mean every whole number from 60 to 120 and from 120 to 240
            // came up.
            const int a = f.submit(f.question(2, 5), chose(5)).points;
            const int b = f.submit(f.question(6, 5), typed("Maus")).points;
            ++selecting[a];
            ++typing[b];
            selectingSum += a;
            typingSum += b;
        }
        QCOMPARE(selecting.size(), size_t(61));
        QCOMPARE(selecting.begin()->first, 60);
        QCOMPARE(typing.size(), size_t(121));
        QCOMPARE(typing.rbegin()->first, 240);
        QVERIFY(std::abs(selectingSum / answers - 90.0) < 1.5);
        QVERIFY(std::abs(typingSum / answers - 180.0) < 3.0);
    }

    void levelsAreRecountedAfterEachAnswer()
    {
        Fixture f;
        // Entry 3 gets score 30 in indices 0 to 4 and then a correct answer in index 5. The
        // recount puts it at level 1 and the other five entries at level 0.
        for (int k = 0; k < 5; ++k)
            f.state.applyScore(3, k, 30);
        f.submit(f.question(5, 3), typed("Katze"));
        QCOMPARE(f.state.learnDays.back().levelCount[1], 1);
        QCOMPARE(f.state.learnDays.back().levelCount[0], 5);
    }

    void missingDayIsCreatedNotOverrun()
    {
        Fixture f;
        // With no day stored the answer is still booked: submit reports dayMissing and creates one
        // day dated kDay, the start of the answer's day.
        f.state.learnDays.clear();
        const auto out = f.submit(f.question(0, 3), chose(3));
        QVERIFY(out.dayMissing);
        QCOMPARE(f.state.learnDays.size(), size_t(1));
        QCOMPARE(f.state.learnDays[0].date, kDay);
        QCOMPARE(f.state.learnDays[0].task[0].asked, 1);
    }

    void failedSaveIsReported()
    {
        Fixture f;
        f.saveFails = true;
        const auto out = f.submit(f.question(0, 3), chose(3));
        QVERIFY(!out.saved);
        QCOMPARE(out.saveError, QString("disk full"));
    }

    void feedback_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("voiceExists");
        QTest::addColumn<int>("sound");
        QTest::addColumn<QString>("say");
        QTest::addColumn<PopupKind>("kind");
        const PopupKind Right = PopupKind::CorrectAnswer, Wrong = PopupKind::WrongAnswer,
                        Skip = PopupKind::SkippedAnswer;
        const int M = int(SoundMode::Mute), S = int(SoundMode::Sounds), V = int(SoundMode::Voices);
        const int C = int(AnswerResult::Correct), W = int(AnswerResult::Wrong), K = int(AnswerResult::Skipped);
        // Mute gives neither sound nor speech. Under Voices the text is spoken only for a correct
        // answer whose voice file exists, and otherwise the sound of the matching Sounds row
        // plays.
        QTest::newRow("mute correct") << M << C << true << 0 << "" << Right;
        QTest::newRow("mute wrong") << M << W << true << 0 << "" << Wrong;
        QTest::newRow("sounds correct") << S << C << true << 8100 << "" << Right;
        QTest::newRow("sounds skipped") << S << K << true << 8102 << "" << Skip;
        QTest::newRow("voices, voice file") << V << C << true << 0 << "Hallo" << Right;
        QTest::newRow("voices, no voice file") << V << C << false << 8100 << "" << Right;
        QTest::newRow("voices wrong") << V << W << true << 8101 << "" << Wrong;
    }
    void feedback()
    {
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(bool, voiceExists);
        QFETCH(int, sound);
        QFETCH(QString, say);
        QFETCH(PopupKind, kind);
        AnswerOutcome out;
        out.judgement.result = AnswerResult(result);
        out.judgement.spokenText = "Hallo";
        out.judgement.answerText = "  Hallo";
        const FeedbackTexts texts{"Correct!", "Wrong!", "Skipped...", "The correct answer is:"};
        const auto f = answerFeedback(
            out, 1, SoundMode(mode), [&](const QString &) { return voiceExists; }, texts);
        QCOMPARE(f.sound, sound);
        QCOMPARE(f.say, say);
        QCOMPARE(f.kind, kind);
        if (kind == PopupKind::WrongAnswer) {
            // The popup for a wrong answer joins both headings with a space and adds the answer
            // text after two carriage returns, in a 420 by 180 box.
            QCOMPARE(f.message, QString("Wrong! The correct answer is:\r\r  Hallo"));
            QCOMPARE(f.height, 180);
            QCOMPARE(f.width, 420);
        }
    }

    void completionSoundAndWait()
    {
        AnswerOutcome out;
        out.judgement.result = AnswerResult::Correct;
        out.taskCompleted = true;
        const FeedbackTexts texts;
        auto none = [](const QString &) { return false; };
        QVERIFY(!answerFeedback(out, 0, SoundMode::Mute, none, texts).completionSound);
        // Under Voices a completed task waits 2600 ms with 5 as second argument but not with 4;
        // under Sounds the completion sound plays without a wait, and Mute plays none.
        QCOMPARE(answerFeedback(out, 5, SoundMode::Voices, none, texts).completionWaitMs, 2600);
        QCOMPARE(answerFeedback(out, 4, SoundMode::Voices, none, texts).completionWaitMs, 0);
        QCOMPARE(answerFeedback(out, 2, SoundMode::Sounds, none, texts).completionWaitMs, 0);
        QVERIFY(answerFeedback(out, 2, SoundMode::Sounds, none, texts).completionSound);
    }

    void aRunAsksFiveQuestions()
    {
        Fixture f;
        f.state.learnDays.back().netTimeMs = 61000; // earlier practice today
        ExerciseRun run(f.state, f.glossary, f.random, [&f](QString *) { return ++f.saves > 0; });
        std::vector<GlossaryEntry> four(f.glossary.begin(), f.glossary.begin() + 4);
        // Four entries are too few to start index 0. The six-entry glossary starts index 1 and is
        // sorted by expression in place.
        QVERIFY(!run.start(0, four, kNow));
        QVERIFY(run.start(1, f.glossary, kNow));
        QCOMPARE(f.glossary.front().expression, QString("Hallo")); // sorted by expression
        // The clock starts from today's earlier 61000 ms of practice.
        QCOMPARE(run.clockText(), QString("01:01"));
        qint64 tick = 1000;
        for (int round = 0; round < 5; ++round) {
            const Question &q = run.showQuestion(tick);
            QCOMPARE(q.askedId, run.questions()[size_t(round)]);
            QCOMPARE(q.asked.id, q.askedId);
            // tick() reports a timeout only once more than 120000 ms have passed since
            // showQuestion.
            QVERIFY(!run.tick(tick + 60000));
            if (round == 2) {
                QVERIFY(run.tick(tick + 120001)); // the caller skips the question
                const auto out = run.submit(chose(kSkipped), kNow, tick + 120001);
                QCOMPARE(out.judgement.result, AnswerResult::Skipped);
                tick += 120001;
            } else {
                // The grid finds the asked expression and selects its first row, whose id is
                // submitted as the answer.
                run.search().search(f.glossary, q.asked.expression, true);
                const auto out = run.submit(chose(run.search().chosenId()), kNow, tick + 61000);
                QCOMPARE(out.judgement.result, AnswerResult::Correct);
                QCOMPARE(out.runFinished, round == 4);
                tick += 61000;
            }
        }
        QVERIFY(!run.running());
        QCOMPARE(run.results()[2], RoundResult::WrongOrSkipped);
        QCOMPARE(run.results()[4], RoundResult::Correct);
        QCOMPARE(f.Task(1).asked, 5);
        QCOMPARE(f.Task(1).correct, 4);
        // Net time adds the earlier 61000 ms, four answers of 61000 ms each and the 120001 ms of
        // the skipped round.
        QCOMPARE(f.state.learnDays.back().netTimeMs, 61000 + 4 * 61000 + 120001);
        QCOMPARE(f.saves, 5);
        QVERIFY(!run.submit(chose(1), kNow, tick).booked); // no run open
    }

    void clockText()
    {
        QCOMPARE(clockTextOf(0), QString("00:00"));
        // 59.5 s rounds up to a full minute. 6000000 ms is 100 minutes and is held at 99:59, which
        // 5999000 ms gives exactly.
        QCOMPARE(clockTextOf(59500), QString("01:00"));
        QCOMPARE(clockTextOf(6000000), QString("99:59"));
        QCOMPARE(clockTextOf(5999000), QString("99:59"));
    }
};

QTEST_GUILESS_MAIN(TestJudge)
#include "tst_judge.moc"
