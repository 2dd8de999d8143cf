// The memorize drill's rules without a window: the word list of a level, the card places
// and the stored layouts, dealing, the question clock, the clicks and the score.
#include "core/recordops.h"
#include "support/scriptedrandom.h"
#include "workspace/memorizedrill.h"

#include <QSet>
#include <QTest>

#include <vector>

using namespace verbo;
using verbo::testing::ScriptedRandom;

// Registers QList<QPoint> with the meta-type system, which QTest::addColumn needs before
// clicksAndTheClock_data can carry a list of (tick, card) pairs in one row.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Builds one glossary record whose learning level is packed into status by levelToStatus. The
// default level 0 is what wordList treats as a new word, and the level decides whether
// memorizeWordIndexes lists the record at a given drill level.
GlossaryEntry entry(qint32 id, const QString &expression, const QString &translation, int level = 0)
{
    GlossaryEntry e;
    e.id = id;
    e.expression = expression;
    e.translation = translation;
    e.status = levelToStatus(2, level); // voice bits 2: they never count
    return e;
}

// Returns n distinct word ids counting up from 101, so ids(5) is 101 to 105. An n of zero or less
// gives an empty list. Each position in the drill maps to its own id.
std::vector<qint32> ids(int n)
{
    std::vector<qint32> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(100 + i);
    return out;
}

// Records the bounds every draw is asked for.
class RecordingRandom : public RandomSource {
public:
    // Stores each (lo, hi) pair in call order before passing the draw on, so bounds[0] and
    // bounds[1] are the first two ranges placeCards asks for.
    int uniform(int lo, int hi) override
    {
        bounds.push_back({lo, hi});
        return m_inner.uniform(lo, hi);
    }
    std::vector<std::pair<int, int>> bounds;

private:
    // A fixed seed keeps the recorded draws the same from run to run.
    StdRandomSource m_inner{3};
};

// Checks every unordered pair once by starting j at i + 1. A card is never compared with itself,
// which would always count as overlapping.
bool validLayout(const CardLayout &layout)
{
    for (int i = 0; i < kMemorizeCards; ++i)
        for (int j = i + 1; j < kMemorizeCards; ++j)
            if (cardsOverlap(layout[size_t(i)], layout[size_t(j)]))
                return false;
    return true;
}

// Ticks the open question on to tick `to` (never past its end).
void tickTo(MemorizeDrill &drill, int to)
{
    // Stops as soon as the question closes, either by an answer or by the clock running out, so a
    // finished question is never ticked. A target at or below the current tick does nothing.
    while (drill.questionRunning() && drill.ticks() < to)
        drill.tick();
}

// Deals until the asked word is the one at position word (other questions are left open).
void dealAsking(MemorizeDrill &drill, RandomSource &random, int word)
{
    // Each deal opens a new question, so the loop keeps dealing until the chosen position is the
    // asked one. The guard ends a search that would otherwise never return.
    for (int guard = 0; guard < 10000; ++guard)
        if (drill.deal(random).askedWord == word)
            return;
    QFAIL("the word was never asked");
}

} // namespace

class TestMemorizeDrill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The records' levels decide each row. Level 2 lists the words stored at levels 0 and 2, and
    // level 0 keeps only the two new words. Ids 2 and 5 are absent from every row.
    void wordList_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<qint32>>("listed");
        QTest::newRow("level 5: every word with a translation") << 5 << QList<qint32>{1, 3, 4, 6};
        QTest::newRow("level 2") << 2 << QList<qint32>{1, 3, 6};
        QTest::newRow("level 0: only new words") << 0 << QList<qint32>{1, 6};
    }
    void wordList()
    {
        QFETCH(int, level);
        QFETCH(QList<qint32>, listed);
        // Id 6 keeps spaces around its translation and is still listed, and id 1 has the same text
        // on both sides. Only empty or blank translations are dropped.
        const std::vector<GlossaryEntry> records{
            entry(1, QStringLiteral("zebra"), QStringLiteral("zebra"), 0),
            entry(2, QStringLiteral("apple"), QString(), 0), // no translation: never listed
            entry(3, QStringLiteral("house"), QStringLiteral("ház"), 2),
            entry(4, QStringLiteral("tree"), QStringLiteral("fa"), 5),
            entry(5, QStringLiteral("blank"), QStringLiteral(" \t "), 1), // only white space
            entry(6, QStringLiteral("cat"), QStringLiteral(" macska "), 0),
        };
        QList<qint32> got;
        // memorizeWordIndexes gives positions into records, not ids, so each one is mapped back to
        // an id before the comparison.
        for (qsizetype i : memorizeWordIndexes(records, level))
            got << records[size_t(i)].id;
        QCOMPARE(got, listed); // in stored order
    }

    // Halfway quotients go to the even neighbour: 300/120 = 2.5 gives 2, 900/120 = 7.5 gives 8,
    // and 1/2 gives 0. Negative rows mirror the signs. Quotients that are not halfway round to the
    // nearest value, so -200/3 = -66.7 gives -67.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("2.5") << qint64(300) << qint64(120) << qint64(2);
        QTest::newRow("7.5") << qint64(900) << qint64(120) << qint64(8);
        QTest::newRow("-2.5") << qint64(-300) << qint64(120) << qint64(-2);
        QTest::newRow("-7.5") << qint64(-900) << qint64(120) << qint64(-8);
        QTest::newRow("33.3") << qint64(100) << qint64(3) << qint64(33);
        QTest::newRow("-66.7") << qint64(-200) << qint64(3) << qint64(-67);
        QTest::newRow("0.5") << qint64(1) << qint64(2) << qint64(0);
        QTest::newRow("100") << qint64(1500) << qint64(15) << qint64(100);
    }
    void roundsHalvesToEven()
    {
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        QFETCH(qint64, rounded);
        QCOMPARE(roundHalfEven(num, den), rounded);
    }

    // Every stored layout must be free of overlaps and stay inside left 5..410 and top 115..439.
    // Each layout must also differ from every other: the key joins the coordinates of all places,
    // so two layouts only collide when all their cards match. The four spot checks pin the order
    // of the table.
    void storedLayoutsFitTheDesignSize()
    {
        const auto &layouts = storedCardLayouts();
        QCOMPARE(int(layouts.size()), 100);
        QSet<QString> distinct;
        for (const CardLayout &layout : layouts) {
            QVERIFY(validLayout(layout));
            QString key;
            for (const CardPlace &p : layout) {
                QVERIFY(p.left >= 5 && p.left <= 410);
                QVERIFY(p.top >= 115 && p.top <= 439);
                key += QStringLiteral("%1,%2;").arg(p.left).arg(p.top);
            }
            distinct.insert(key);
        }
        QCOMPARE(distinct.size(), 100);
        QCOMPARE(layouts[0][0].left, 407);
        QCOMPARE(layouts[0][0].top, 283);
        QCOMPARE(layouts[99][1].left, 229);
        QCOMPARE(layouts[99][1].top, 431);
    }

    // Places are top-left corners, and these rows treat a card as covering 350 by 141. An offset
    // of (349, 140) shares area, while an offset of 350 across or 141 down only touches an edge
    // and does not count.
    void cardsOverlapOnlyWhenTheyShareArea()
    {
        QVERIFY(cardsOverlap({0, 0}, {349, 140}));
        QVERIFY(!cardsOverlap({0, 0}, {350, 0})); // touching edges
        QVERIFY(!cardsOverlap({0, 0}, {0, 141}));
        QVERIFY(!cardsOverlap({0, 0}, {-350, -141}));
    }

    void randomPlacesOnTheDesignSize()
    {
        StdRandomSource random(11);
        for (int round = 0; round < 20; ++round) {
            const CardPlacing placing = placeCards(QSize(894, 607), 110, random);
            QVERIFY(validLayout(placing.places));
            if (placing.stored)
                continue; // rare, and always valid
            // A random place must keep the whole card inside the tab. With a width of 894 the left
            // edge stays below 894 − 355 = 539, and with a height of 607 the top stays below 607 −
            // 146 = 461. A placing that fell back to a stored layout is skipped, as
            // storedLayoutsFitTheDesignSize covers those.
            for (const CardPlace &p : placing.places) {
                QVERIFY(p.left >= 5 && p.left < 894 - 355);
                QVERIFY(p.top >= 115 && p.top < 607 - 146);
            }
        }
    }

    // On a tab of 1400 by 900 a random placing is expected to succeed, well before the fallback to
    // a stored layout.
    void aRoomyTabIsPlacedInFewAttempts()
    {
        StdRandomSource random(5);
        const CardPlacing placing = placeCards(QSize(1400, 900), 110, random);
        QVERIFY(!placing.stored);
        QVERIFY(placing.attempts < 5000);
    }

    // No row gets a random placing. In the first row 300 − 355 = −55 puts the far left bound below
    // the near one of 5. The last row still has ordinary ranges, left 5..285 and top 115..294, yet
    // every random attempt fails there as well.
    void tooSmallTabsTakeAStoredLayout_data()
    {
        QTest::addColumn<QSize>("tab");
        QTest::newRow("too narrow") << QSize(300, 600);
        QTest::newRow("too low") << QSize(1200, 200);
        QTest::newRow("both") << QSize(100, 100);
        QTest::newRow("two cards high") << QSize(640, 440);
    }
    void tooSmallTabsTakeAStoredLayout()
    {
        QFETCH(QSize, tab);
        RecordingRandom random;
        const CardPlacing placing = placeCards(tab, 110, random);
        QVERIFY(placing.stored);
        // kRandomPlaceAttempts + 1 counts every failed random attempt plus the final pick from the
        // stored layouts.
        QCOMPARE(placing.attempts, kRandomPlaceAttempts + 1);
        QVERIFY(validLayout(placing.places));
        // the bounds are taken in either order: every draw stays between them
        const int leftA = 5, leftB = tab.width() - 355;
        const int topA = 115, topB = tab.height() - 146;
        // For "too narrow" the left bounds are 5 and −55, so the first draw is expected over (−55,
        // 4): the smaller bound comes first, and the larger one is reduced by one so it is
        // excluded. Equal bounds would give the one-value range (5, 5). The top bounds of the same
        // tab, 115 and 454, become (115, 453).
        const auto &first = random.bounds.front();
        QCOMPARE(first.first, std::min(leftA, leftB));
        QCOMPARE(first.second, std::max(leftA, leftB) - (leftA == leftB ? 0 : 1));
        const auto &second = random.bounds[1];
        QCOMPARE(second.first, std::min(topA, topB));
        QCOMPARE(second.second, std::max(topA, topB) - (topA == topB ? 0 : 1));
    }

    // Fewer than five ids are refused and leave the drill stopped. With five ids the highest total
    // is 15, which is five words at the +3 cap that later tests reach. No question is counted
    // before the first deal.
    void startNeedsFiveWords()
    {
        MemorizeDrill drill;
        QVERIFY(!drill.start(ids(4), true));
        QVERIFY(!drill.running());
        QVERIFY(drill.start(ids(5), true));
        QVERIFY(drill.running());
        QCOMPARE(drill.highestTotal(), 15);
        QCOMPARE(drill.questionNumber(), 0);
    }

    // With exactly five words every question shows all of them, and slotOrder is a permutation of
    // the five cards. The right card carries the asked word, and askedId maps that word through
    // wordIds. Over 200 deals each card is the right one at least once.
    void exactlyFiveWordsShowAllFiveEveryTime()
    {
        MemorizeDrill drill;
        drill.start(ids(5), true);
        StdRandomSource random(21);
        QSet<int> rightCards;
        for (int q = 0; q < 200; ++q) {
            const MemorizeQuestion &question = drill.deal(random);
            QSet<int> words(question.words.begin(), question.words.end());
            QCOMPARE(words, (QSet<int>{0, 1, 2, 3, 4}));
            QSet<int> slots(question.slotOrder.begin(), question.slotOrder.end());
            QCOMPARE(slots, (QSet<int>{0, 1, 2, 3, 4}));
            QCOMPARE(question.askedWord, question.words[size_t(question.rightCard())]);
            QCOMPARE(drill.askedId(), drill.wordIds()[size_t(question.askedWord)]);
            rightCards.insert(question.rightCard());
        }
        QCOMPARE(rightCards.size(), 5); // the right card is a random one
        QCOMPARE(drill.questionNumber(), 200);
    }

    // Fifteen right answers at tick 10, three per word, lift words 0 to 4 to the +3 cap while word
    // 5 stays at 0. The index here and in later tests fits total × 100 / (3 × words), so 15 × 100
    // / 18 = 83.3 gives 83. Every later deal must still include word 5.
    void fiveWordsAtThreeAreNeverDealtTogether()
    {
        MemorizeDrill drill;
        drill.start(ids(6), true);
        StdRandomSource random(8);
        // words 0..4 climb to +3 by right answers; word 5 stays at 0
        for (int word = 0; word < 5; ++word)
            for (int point = 0; point < 3; ++point) {
                dealAsking(drill, random, word);
                tickTo(drill, 10);
                QCOMPARE(drill.click(drill.question().rightCard()), CardClick::Right);
            }
        QCOMPARE(drill.scores(), (std::vector<int>{3, 3, 3, 3, 3, 0}));
        QCOMPARE(drill.total(), 15);
        QCOMPARE(drill.index(), 83);
        bool wordsAtThreeAsked = false;
        for (int q = 0; q < 300; ++q) {
            const MemorizeQuestion &question = drill.deal(random);
            QVERIFY(std::find(question.words.begin(), question.words.end(), 5) != question.words.end());
            wordsAtThreeAsked = wordsAtThreeAsked || question.askedWord != 5;
        }
        QVERIFY(wordsAtThreeAsked); // they still appear as questions
    }

    // Clicks of one question: (tick, card) with card 0 the right one and k the k-th wrong
    // card in the clock's order; the asked word's score afterwards.
    void clicksAndTheClock_data()
    {
        // Ticks count tenths of a second, so four seconds is tick 40. A right click at tick 10
        // earns +1, while at ticks 45 or 98 the word ends at 0. The clicks at ticks 4 and 5 put
        // the guard's edge between them. In "a card the clock took" cards 1 and 2 go at ticks 40
        // and 60, so both clicks at tick 65 land on removed cards. Four wrong clicks from 0 stop
        // at the −3 floor.
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("open");
        QTest::newRow("right before four seconds") << QList<QPoint>{{10, 0}} << 1 << false;
        QTest::newRow("right after four seconds") << QList<QPoint>{{45, 0}} << 0 << false;
        QTest::newRow("right at the last moment") << QList<QPoint>{{98, 0}} << 0 << false;
        QTest::newRow("one wrong") << QList<QPoint>{{10, 1}} << -1 << true;
        QTest::newRow("two wrong, then right") << QList<QPoint>{{10, 4}, {20, 3}, {30, 0}} << -1 << false;
        QTest::newRow("the same wrong card twice") << QList<QPoint>{{10, 2}, {12, 2}} << -1 << true;
        QTest::newRow("too early") << QList<QPoint>{{4, 0}} << 0 << true;
        QTest::newRow("just late enough") << QList<QPoint>{{5, 0}} << 1 << false;
        QTest::newRow("a card the clock took") << QList<QPoint>{{65, 1}, {65, 2}} << -1 << true;
        QTest::newRow("clamped at -3") << QList<QPoint>{{10, 1}, {11, 2}, {12, 3}, {13, 4}} << -3
                                       << true; // four wrong from 0
    }
    void clicksAndTheClock()
    {
        QFETCH(QList<QPoint>, clicks);
        QFETCH(int, score);
        QFETCH(bool, open);
        MemorizeDrill drill;
        drill.start(ids(7), true);
        StdRandomSource random(4);
        // q is a copy, so its slotOrder stays as dealt for the whole row.
        const MemorizeQuestion q = drill.deal(random);
        for (const QPoint &click : clicks) {
            tickTo(drill, click.x());
            // Card k of a row is slotOrder[k]. Card 0 is the right card, and cards 1 to 4 are the
            // wrong ones in the order the clock removes them, as theClockTakesTheWrongCardsAway
            // checks. Only clicks inside the guard are checked for Ignored.
            const CardClick result = drill.click(q.slotOrder[size_t(click.y())]);
            if (click.x() <= kClickGuardTicks)
                QCOMPARE(result, CardClick::Ignored);
        }
        // Only one question was dealt, so the total must equal the asked word's score.
        QCOMPARE(drill.scores()[size_t(q.askedWord)], score);
        QCOMPARE(drill.total(), score);
        QCOMPARE(drill.questionRunning(), open);
    }

    // Looping to 120 ticks shows that the clock ends by itself. At each tick segment × 10 + stage
    // equals the tick. The wrong cards go at ticks 40, 60, 80 and 99 in slotOrder order, one point
    // is lost at tick 40, and time runs out once. Afterwards the right card stays active, but a
    // click on it is ignored.
    void theClockTakesTheWrongCardsAway()
    {
        MemorizeDrill drill;
        drill.start(ids(5), false);
        StdRandomSource random(9);
        const MemorizeQuestion q = drill.deal(random);
        std::vector<int> removed;
        int lastSegment = -1, lastStage = -1, points = 0, timeUp = 0;
        for (int t = 1; t <= 120; ++t) {
            const ClockStep step = drill.tick();
            if (step.segment >= 0) {
                // one segment after the other, a stage every tick
                QCOMPARE(step.segment * 10 + step.stage, t);
                lastSegment = step.segment;
                lastStage = step.stage;
            }
            if (step.removedCard >= 0) {
                removed.push_back(step.removedCard);
                QVERIFY(!drill.cardActive(step.removedCard));
                static const int kRemovalTicks[] = {40, 60, 80, 99};
                QCOMPARE(drill.ticks(), kRemovalTicks[removed.size() - 1]);
            }
            points += step.pointLost;
            timeUp += step.timeUp;
        }
        QCOMPARE(removed, (std::vector<int>{q.slotOrder[1], q.slotOrder[2], q.slotOrder[3], q.slotOrder[4]}));
        QCOMPARE(points, 1); // -1 at four seconds
        QCOMPARE(drill.total(), -1);
        QCOMPARE(timeUp, 1);
        QCOMPARE(drill.ticks(), 99); // the clock stopped at 9.9 s
        QCOMPARE(lastSegment, 9);
        QCOMPARE(lastStage, 9);
        QVERIFY(!drill.questionRunning());
        QVERIFY(drill.cardActive(q.rightCard())); // only the right card is left
        QCOMPARE(drill.click(q.rightCard()), CardClick::Ignored); // and the question is over
    }

    // scoreAnswer acts on the asked word without any clicks. Five wrong answers stop at −3, and
    // nine right ones climb from −3 to the +3 cap. With ten words the index is ±3 × 100 / 30 =
    // ±10.
    void scoresStayWithinThreeAndTheIndexFollows()
    {
        MemorizeDrill drill;
        drill.start(ids(10), true);
        StdRandomSource random(2);
        dealAsking(drill, random, 0);
        for (int i = 0; i < 5; ++i)
            drill.scoreAnswer(false);
        QCOMPARE(drill.scores()[0], -3);
        QCOMPARE(drill.total(), -3);
        QCOMPARE(drill.index(), -10);
        for (int i = 0; i < 9; ++i)
            drill.scoreAnswer(true);
        QCOMPARE(drill.scores()[0], 3);
        QCOMPARE(drill.index(), 10);
    }

    // Every question is answered right at tick 5, the first tick the guard allows. At least 15
    // questions are needed because each right answer adds one point. The click that brings all
    // five words to +3 returns Completed and stops the drill, and a deal after that opens no
    // question.
    void allWordsAtThreeCompleteTheDrill()
    {
        MemorizeDrill drill;
        drill.start(ids(5), true);
        StdRandomSource random(17);
        CardClick last = CardClick::Ignored;
        int questions = 0;
        while (drill.running() && questions < 1000) {
            drill.deal(random);
            ++questions;
            tickTo(drill, 5);
            last = drill.click(drill.question().rightCard());
        }
        QCOMPARE(last, CardClick::Completed);
        QVERIFY(!drill.running());
        QCOMPARE(drill.total(), 15);
        QCOMPARE(drill.index(), 100);
        QVERIFY(questions >= 15);
        // nothing more is dealt
        drill.deal(random);
        QVERIFY(!drill.questionRunning());
    }

    // stop empties the word list and the scores even while a question is open. A later tick
    // reports segment −1, the value theClockTakesTheWrongCardsAway treats as no step.
    void stopDropsTheWords()
    {
        MemorizeDrill drill;
        drill.start(ids(6), true);
        ScriptedRandom random;
        drill.deal(random);
        drill.stop();
        QVERIFY(!drill.running());
        QVERIFY(!drill.questionRunning());
        QVERIFY(drill.wordIds().empty());
        QVERIFY(drill.scores().empty());
        QCOMPARE(drill.tick().segment, -1);
    }
};

// The drill needs no GUI, so a plain core application runs these tests. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMemorizeDrill)
#include "tst_memorizedrill.moc"
