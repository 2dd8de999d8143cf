/*
 * Tests FlashcardDeck: filtering cards by creation age and by the starred list, the shuffle driven
 * by a scripted random source, wrap-around navigation, reading and writing of the starred text,
 * and the sides a card shows. Ages are measured from a fixed now() at 14:00, and datedCards
 * spreads five cards over 0 to 100 days back so each filter cuts a known subset. The calls follow
 * one order: setCards, then setStarredText where needed, then build, after which position stays -1
 * until the first move.
 */
#include "learningfakes.h"

#include "core/datetime.h"
#include "learning/flashcarddeck.h"

#include <QtTest>

#include <algorithm>

using namespace verbo;

namespace {

// a function: the epoch behind toDateTime is not ready during static initialisation
DateTime now() { return toDateTime(QDateTime(QDate(2026, 3, 15), QTime(14, 0))); }

// Five cards created 0, 1, 7, 8 and 100 days before now (at 14:00 of that day).
std::vector<GlossaryEntry> datedCards()
{
    std::vector<GlossaryEntry> cards;
    const int ages[] = {0, 1, 7, 8, 100};
    for (int i = 0; i < 5; ++i)
        cards.push_back(
            testing::expr(i + 1, QStringLiteral("e%1").arg(i + 1), QStringLiteral("t%1").arg(i + 1), now() - ages[i]));
    return cards;
}

std::vector<qint32> deckIds(const FlashcardDeck &deck)
{
    std::vector<qint32> ids;
    // Ids are gathered through order() and then sorted, so the comparison ignores the shuffle.
    for (int index : deck.order())
        ids.push_back(deck.cards()[size_t(index)].id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestFlashcardDeck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("onlyStarred");
        QTest::addColumn<std::vector<qint32>>("ids");
        QTest::newRow("all times") << 0 << false << std::vector<qint32>{1, 2, 3, 4, 5};
        // the threshold is the start of the day `days` days ago
        QTest::newRow("last 24 hours") << 1 << false << std::vector<qint32>{1, 2};
        // Card 3, seven days back at 14:00, is after the start of that day; card 4, eight days
        // back, is not.
        QTest::newRow("last 7 days") << 7 << false << std::vector<qint32>{1, 2, 3};
        QTest::newRow("last 90 days") << 90 << false << std::vector<qint32>{1, 2, 3, 4};
        QTest::newRow("only starred") << 0 << true << std::vector<qint32>{2, 5};
        QTest::newRow("starred of the last 7 days") << 7 << true << std::vector<qint32>{2};
        QTest::newRow("starred of the last 24 hours") << 1 << true << std::vector<qint32>{2};
    }

    void filters()
    {
        QFETCH(int, days);
        QFETCH(bool, onlyStarred);
        QFETCH(std::vector<qint32>, ids);
        FlashcardDeck deck;
        deck.setCards(datedCards());
        deck.setStarredText(QStringLiteral("5,2,"));
        testing::ScriptedRandom random;
        deck.build(days, onlyStarred, now(), random);
        QCOMPARE(deckIds(deck), ids);
        // A fresh build has no current card until the first move, which succeeds only when the
        // filter left at least one card.
        QCOMPARE(deck.position(), -1);
        QVERIFY(!deck.current());
        QCOMPARE(deck.move(true), !ids.empty());
    }

    void shuffleSwapsEachEntryWithADrawnOne()
    {
        FlashcardDeck deck;
        deck.setCards(testing::numbered(4));
        testing::ScriptedRandom random;
        random.queue({3, 0, 3, 1});
        deck.build(0, false, now(), random);
        // [0,1,2,3] -> swap(0,3) [3,1,2,0] -> swap(1,0) [1,3,2,0] -> swap(2,3) [1,3,0,2] -> swap(3,1) [1,2,0,3]
        QCOMPARE(deck.order(), (std::vector<int>{1, 2, 0, 3}));
        // One draw is taken per position, the last one included.
        QCOMPARE(random.calls, 4);
    }

    void movingWrapsAroundBothWays()
    {
        FlashcardDeck deck;
        deck.setCards(testing::numbered(3));
        testing::ScriptedRandom random;
        // Drawing 0, 1 and 2 swaps each position with itself, so the order stays 1, 2, 3 and the
        // moves below are predictable.
        random.queue({0, 1, 2});
        deck.build(0, false, now(), random);
        QVERIFY(deck.move(true));
        QCOMPARE(deck.current()->id, 1);
        QVERIFY(deck.move(false)); // previous from the first is the last
        QCOMPARE(deck.current()->id, 3);
        QVERIFY(deck.move(true)); // next from the last is the first
        QCOMPARE(deck.current()->id, 1);
        deck.move(true);
        deck.move(true);
        deck.move(true);
        QCOMPARE(deck.position(), 0);

        FlashcardDeck empty;
        QVERIFY(!empty.move(true));
        QVERIFY(!empty.move(false));
        QVERIFY(!empty.current());
    }

    void starredListRoundTrip()
    {
        FlashcardDeck deck;
        deck.setCards(testing::numbered(5));
        // junk, zero, negative, unknown and repeated ids are dropped; order is kept
        deck.setStarredText(QStringLiteral(" 4, x,0,-2, 99,,2 ,4,1.5,3"));
        QCOMPARE(deck.starred(), (std::vector<qint32>{4, 2, 3}));
        QCOMPARE(deck.starredText(), QStringLiteral("4,2,3,"));
        // toggleStar returns whether the id is starred afterwards: 2 is removed and 1 is appended
        // at the end.
        QVERIFY(!deck.toggleStar(2));
        QVERIFY(deck.toggleStar(1));
        QCOMPARE(deck.starredText(), QStringLiteral("4,3,1,"));
        FlashcardDeck reopened;
        reopened.setCards(testing::numbered(5));
        reopened.setStarredText(deck.starredText());
        QCOMPARE(reopened.starred(), deck.starred());
        reopened.setStarredText(QString());
        QVERIFY(reopened.starred().empty());
        // An empty list writes an empty text, without the trailing comma each id gets otherwise.
        QCOMPARE(reopened.starredText(), QString());
    }

    void sidesOfACard_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("sentences");
        QTest::addColumn<int>("sides");
        QTest::addColumn<int>("swappedFront");
        // The sides are the expression, the translation and one per non-blank sentence line: a, b
        // and c give 5, the empty line being dropped.
        QTest::newRow("three sentences") << "dog"
                                         << "Hund"
                                         << "a\r\nb\r\n\r\nc" << 5 << 1;
        // Twelve sentence lines yield only 10 sides, so no more than eight sentences are shown.
        QTest::newRow("twelve lines") << "dog"
                                      << "Hund"
                                      << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12" << 10 << 1;
        QTest::newRow("no translation") << "dog"
                                        << ""
                                        << "" << 1 << 0;
        QTest::newRow("blank lines only") << "dog"
                                          << "Hund"
                                          << "  \r\n\t" << 2 << 1;
    }

    void sidesOfACard()
    {
        QFETCH(QString, expression);
        QFETCH(QString, translation);
        QFETCH(QString, sentences);
        QFETCH(int, sides);
        QFETCH(int, swappedFront);
        GlossaryEntry card = testing::expr(1, expression, translation);
        card.sentences = sentences;
        const auto all = cardSides(card);
        QCOMPARE(int(all.size()), sides);
        QCOMPARE(all[0].text, expression);
        for (size_t i = 0; i < all.size(); ++i)
            QCOMPARE(all[i].speech, i < 2 && !translation.isEmpty() ? expression : all[i].text);
        // With sides swapped the translation, side 1, is in front unless there is none, in which
        // case side 0 stays in front.
        QCOMPARE(cardFrontSide(card, true), swappedFront);
        QCOMPARE(all[size_t(swappedFront)].text, cardFrontText(card, true));
        QCOMPARE(cardFrontText(card, false), expression);
        QCOMPARE(cardMeaningText(card, false), translation.isEmpty() ? expression : translation);
        QCOMPARE(cardMeaningText(card, true), expression);
    }
};

QTEST_GUILESS_MAIN(TestFlashcardDeck)
#include "tst_flashcarddeck.moc"
