// The memorize drill of the workspace: a timed multiple-choice game over the glossary. One
// question (an expression or a translation) and five cards; the learner picks the card that
// matches while the wrong ones are taken away one by one. Every word collects a score from
// -3 to +3; the drill is complete when all of them stand at +3. Nothing of a drill is
// stored.
//
//     MemorizeDrill drill;
//     drill.start(ids, true);                 // at least five words
//     const MemorizeQuestion &q = drill.deal(random);
//     ...                                     // every 100 ms while a question runs:
//     const ClockStep step = drill.tick();    // a segment, maybe a card taken away
//     const CardClick click = drill.click(card);
#pragma once

#include "core/records.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <vector>

namespace verbo {

class RandomSource;

constexpr int kMemorizeCards = 5;
constexpr int kMemorizeMinimumWords = kMemorizeCards;
constexpr int kMemorizeMaxScore = 3;
constexpr int kMemorizeLevels = 6; // learning levels 0..5
constexpr int kCardWidth = 350;
constexpr int kCardHeight = 141;
// Places drawn at random before one of the stored layouts is taken.
constexpr int kRandomPlaceAttempts = 99999;
constexpr int kStoredCardLayouts = 100;
// The clock: ten segments of ten stages, one tick every 100 ms.
constexpr int kClockSegments = 10;
constexpr int kClockStages = 10;
constexpr int kClockTickMs = 100;
constexpr int kLastQuestionTick = 99;
// Ticks after which a click counts (a press made as the question appears does not).
constexpr int kClickGuardTicks = 4;

// Whether a record is listed for a highest learning level: it has a translation (trimmed)
// and its level bar is at most level.
bool memorizeListed(const GlossaryEntry &record, int level);
// The records listed for a level, in stored order.
std::vector<qsizetype> memorizeWordIndexes(const std::vector<GlossaryEntry> &records, int level);

// The five cards' top-left corners.
struct CardPlace {
    int left = 0;
    int top = 0;
};
using CardLayout = std::array<CardPlace, kMemorizeCards>;
// A hundred layouts for the tab at its design size (894 x 607) in which no two cards overlap.
const std::array<CardLayout, kStoredCardLayouts> &storedCardLayouts();
// True when two cards at these places overlap (touching edges do not count).
bool cardsOverlap(const CardPlace &a, const CardPlace &b);

struct CardPlacing {
    CardLayout places{};
    int attempts = 0; // 1.. (kRandomPlaceAttempts + 1 when a stored layout was taken)
    bool stored = false;
};
// Places the five cards on a tab of this client size whose separator line is at
// separatorTop: lefts drawn from [5, width - 355), tops from [separatorTop + 5, height - 146)
// (a range whose bounds came out the wrong way round on a small tab is taken the other way
// round), until no two cards overlap; after kRandomPlaceAttempts failures one of the stored
// layouts, chosen at random.
CardPlacing placeCards(QSize tab, int separatorTop, RandomSource &random);

// round(num / den) with halves to the even neighbour; den > 0.
qint64 roundHalfEven(qint64 num, qint64 den);

// One question of a drill. Positions are indexes into the drill's words.
struct MemorizeQuestion {
    std::array<int, kMemorizeCards> words{}; // the word each card shows
    // slotOrder[0] is the card with the right answer; 1..4 the wrong cards in the order in
    // which the clock takes them away.
    std::array<int, kMemorizeCards> slotOrder{0, 1, 2, 3, 4};
    int askedWord = -1;
    int rightCard() const { return slotOrder[0]; }
};

// What one step of the question clock did.
struct ClockStep {
    int segment = -1; // the segment that changed, -1 none
    int stage = 0; // its new stage
    int removedCard = -1; // a wrong card taken away by the clock, -1 none
    bool pointLost = false; // the four seconds passed: the asked word lost a point
    bool timeUp = false; // only the right card is left; the question ended
};

// What a click on a card did.
enum class CardClick {
    Ignored, // no question open, too early, or the card was clicked already
    Right,
    Wrong,
    Completed, // right, and every word now stands at +3: the drill has stopped
};

class MemorizeDrill {
public:
    // Starts a drill over these words (their glossary ids); false with fewer than five.
    bool start(std::vector<qint32> wordIds, bool askExpression);
    void stop();

    bool running() const { return m_running; }
    bool questionRunning() const { return m_questionRunning; }
    bool askExpression() const { return m_askExpression; }
    int wordCount() const { return int(m_ids.size()); }
    const std::vector<qint32> &wordIds() const { return m_ids; }
    const std::vector<int> &scores() const { return m_scores; }
    int total() const { return m_total; }
    // The total as a percentage of the highest possible total, -100..100.
    int index() const { return m_index; }
    int highestTotal() const { return kMemorizeMaxScore * wordCount(); }
    int questionNumber() const { return m_questionNumber; }
    int ticks() const { return m_ticks; }
    bool cardActive(int card) const { return card >= 0 && card < kMemorizeCards && m_active[size_t(card)]; }
    const MemorizeQuestion &question() const { return m_question; }
    qint32 askedId() const;
    qint32 cardId(int card) const;

    // Deals the next question: five different words, never five at +3 together, and a
    // random right card. The question is open afterwards.
    const MemorizeQuestion &deal(RandomSource &random);
    // One tick (100 ms) of the open question's clock.
    ClockStep tick();
    // A click on a card of the open question.
    CardClick click(int card);
    // Moves the asked word's score one up or down (clamped to -3..+3); true when the drill
    // is complete (it has stopped then).
    bool scoreAnswer(bool right);

private:
    std::vector<qint32> m_ids;
    std::vector<int> m_scores;
    bool m_askExpression = true;
    bool m_running = false;
    bool m_questionRunning = false;
    int m_ticks = 0;
    int m_questionNumber = 0;
    int m_total = 0;
    int m_index = 0;
    std::array<bool, kMemorizeCards> m_active{};
    MemorizeQuestion m_question;
};

} // namespace verbo
