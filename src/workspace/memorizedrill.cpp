/*
 * Runs the memorise drill. It picks the words a level lists and places five cards at random,
 * without overlap, on the tab; a MemorizeDrill state machine then deals questions, ages them tick
 * by tick and scores clicks. start fills the word ids and sets every score to zero. deal must come
 * before tick and click take effect, since both do nothing while no question runs. scoreAnswer is
 * the only place where scores, the total and the percentage index change, and it ends the drill
 * once the total reaches highestTotal().
 */
#include "workspace/memorizedrill.h"

#include "core/randomsource.h"
#include "core/recordops.h"

#include <algorithm>
#include <numeric>

namespace verbo {

namespace {

// What trimming leaves is not empty: some character is not white space.
bool hasText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

// A number from the half-open range between two bounds, whichever is the smaller.
int drawBetween(RandomSource &random, int a, int b)
{
    // The bounds may come in either order, so a tab too small for a card still yields a place
    // between them; equal bounds return lo without a draw.
    const int lo = std::min(a, b), hi = std::max(a, b);
    return hi > lo ? random.uniform(lo, hi - 1) : lo;
}

// The margin the cards keep from the tab's edges and from the separator line.
constexpr int kCardMargin = 5;

} // namespace

bool memorizeListed(const GlossaryEntry &record, int level)
{
    // A word is listed when its status level does not exceed level and its translation has some
    // non-space character.
    return levelFromStatus(record.status) <= level && hasText(record.translation);
}

std::vector<qsizetype> memorizeWordIndexes(const std::vector<GlossaryEntry> &records, int level)
{
    std::vector<qsizetype> out;
    for (size_t i = 0; i < records.size(); ++i)
        if (memorizeListed(records[i], level))
            out.push_back(qsizetype(i));
    return out;
}

bool cardsOverlap(const CardPlace &a, const CardPlace &b)
{
    // The comparisons are strict, so cards that only touch, one's right edge on the other's left,
    // do not overlap.
    return a.left < b.left + kCardWidth && b.left < a.left + kCardWidth && a.top < b.top + kCardHeight &&
           b.top < a.top + kCardHeight;
}

CardPlacing placeCards(QSize tab, int separatorTop, RandomSource &random)
{
    CardPlacing placing;
    // Lefts are drawn from kCardMargin up to leftEnd and tops from below the separator up to
    // topEnd, so each card keeps the margin from the edges.
    const int leftEnd = tab.width() - kCardWidth - kCardMargin;
    const int topStart = separatorTop + kCardMargin;
    const int topEnd = tab.height() - kCardHeight - kCardMargin;
    while (placing.attempts < kRandomPlaceAttempts) {
        ++placing.attempts;
        // A card that overlaps one placed before ends the attempt at once: the places an
        // attempt accepts are the same as when all five were drawn first.
        int placed = 0;
        for (; placed < kMemorizeCards; ++placed) {
            CardPlace &card = placing.places[size_t(placed)];
            card.left = drawBetween(random, kCardMargin, leftEnd);
            card.top = drawBetween(random, topStart, topEnd);
            bool free = true;
            for (int other = 0; other < placed && free; ++other)
                free = !cardsOverlap(card, placing.places[size_t(other)]);
            if (!free)
                break;
        }
        if (placed == kMemorizeCards)
            return placing;
    }
    // When every attempt fails, attempts ends one above kRandomPlaceAttempts, and stored records
    // that a stored layout was picked at random instead.
    ++placing.attempts;
    placing.stored = true;
    placing.places = storedCardLayouts()[size_t(random.uniform(0, kStoredCardLayouts - 1))];
    return placing;
}

// Divides and rounds to the nearest integer, with ties going to the even quotient; den must be
// positive. 250/100 gives 2, 350/100 gives 4 and -150/100 gives -2.
qint64 roundHalfEven(qint64 num, qint64 den)
{
    qint64 q = num / den, r = num % den; // truncated toward zero
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return q;
}

bool MemorizeDrill::start(std::vector<qint32> wordIds, bool askExpression)
{
    // Fewer than kMemorizeMinimumWords refuses the start and leaves the previous state untouched.
    if (wordIds.size() < size_t(kMemorizeMinimumWords))
        return false;
    m_ids = std::move(wordIds);
    // Every word starts at score 0, so the total and the index start at 0 as well.
    m_scores.assign(m_ids.size(), 0);
    m_askExpression = askExpression;
    m_running = true;
    m_questionRunning = false;
    m_ticks = 0;
    m_questionNumber = 0;
    m_total = 0;
    m_index = 0;
    m_active.fill(false);
    m_question = MemorizeQuestion();
    return true;
}

// Clears only the running flags, the cards and the word lists; the total, the index and the last
// question keep their values.
void MemorizeDrill::stop()
{
    m_running = false;
    m_questionRunning = false;
    m_active.fill(false);
    m_ids.clear();
    m_scores.clear();
}

qint32 MemorizeDrill::askedId() const
{
    const int w = m_question.askedWord;
    // 0 stands for no word: a position that is unset or outside the ids.
    return w >= 0 && w < wordCount() ? m_ids[size_t(w)] : 0;
}

qint32 MemorizeDrill::cardId(int card) const
{
    if (card < 0 || card >= kMemorizeCards)
        return 0;
    const int w = m_question.words[size_t(card)];
    return w >= 0 && w < wordCount() ? m_ids[size_t(w)] : 0;
}

const MemorizeQuestion &MemorizeDrill::deal(RandomSource &random)
{
    // The previous question ends and its cards go even when no new question can be dealt; in that
    // case the old question is returned unchanged.
    m_questionRunning = false;
    m_active.fill(false);
    const int n = wordCount();
    // Every word at +3 has ended the drill; five of them together are never dealt.
    if (!m_running || n < kMemorizeCards || m_total >= highestTotal())
        return m_question;

    MemorizeQuestion q;
    int sum = 0;
    // Draws five distinct word positions, redrawing any position already taken. The whole set is
    // drawn again while all five words sit at the top score, the only way their sum can reach five
    // times that score.
    do {
        for (int i = 0; i < kMemorizeCards; ++i) {
            int p = 0;
            do
                p = random.uniform(0, n - 1);
            while (std::find(q.words.begin(), q.words.begin() + i, p) != q.words.begin() + i);
            q.words[size_t(i)] = p;
        }
        sum = 0;
        for (int p : q.words)
            sum += m_scores[size_t(p)];
    } while (sum >= kMemorizeCards * kMemorizeMaxScore);

    std::iota(q.slotOrder.begin(), q.slotOrder.end(), 0);
    // A hundred swaps, each exchanging a slot in turn with a random one, shuffle the cards.
    // slotOrder[0] picks the card of the asked word, and the other slots give the order in which
    // cards are taken away.
    for (int r = 0; r < 100; ++r)
        std::swap(q.slotOrder[size_t(r % kMemorizeCards)], q.slotOrder[size_t(random.uniform(0, kMemorizeCards - 1))]);
    q.askedWord = q.words[size_t(q.slotOrder[0])];

    m_question = q;
    m_ticks = 0;
    m_active.fill(true);
    m_questionRunning = true;
    ++m_questionNumber;
    return m_question;
}

ClockStep MemorizeDrill::tick()
{
    ClockStep step;
    if (!m_questionRunning)
        return step;
    // Ticks count from the deal; segment and stage drive the clock only up to kLastQuestionTick.
    ++m_ticks;
    if (m_ticks <= kLastQuestionTick) {
        step.segment = m_ticks / kClockStages;
        step.stage = m_ticks % kClockStages;
    }
    auto takeAway = [&](int slot) {
        step.removedCard = m_question.slotOrder[size_t(slot)];
        m_active[size_t(step.removedCard)] = false;
    };
    // At tick 40 the card in the second slot goes and the asked word loses a point, even if a
    // wrong card was already clicked. The later cases only take cards away until time is up, and
    // the first slot's card is never removed.
    switch (m_ticks) {
    case 40:
        takeAway(1);
        step.pointLost = true;
        scoreAnswer(false);
        break;
    case 60:
        takeAway(2);
        break;
    case 80:
        takeAway(3);
        break;
    case kLastQuestionTick:
        takeAway(4);
        step.timeUp = true;
        m_questionRunning = false;
        break;
    default:
        break;
    }
    return step;
}

CardClick MemorizeDrill::click(int card)
{
    // A click does nothing when no question runs, during the first kClickGuardTicks ticks, or on a
    // card that is already gone.
    if (!m_questionRunning || m_ticks <= kClickGuardTicks || !cardActive(card))
        return CardClick::Ignored;
    m_active[size_t(card)] = false;
    // A wrong card is turned off and costs the asked word a point, but the question goes on.
    if (card != m_question.rightCard()) {
        scoreAnswer(false);
        return CardClick::Wrong;
    }
    m_questionRunning = false;
    return scoreAnswer(true) ? CardClick::Completed : CardClick::Right;
}

bool MemorizeDrill::scoreAnswer(bool right)
{
    const int w = m_question.askedWord;
    if (!m_running || w < 0 || w >= wordCount())
        return false;
    int &score = m_scores[size_t(w)];
    const int before = score;
    // Scores stay within ±kMemorizeMaxScore, and the total moves only by the change actually made,
    // so a right answer for a word already at the top adds nothing.
    score = std::clamp(score + (right ? 1 : -1), -kMemorizeMaxScore, kMemorizeMaxScore);
    m_total += score - before;
    // The index is the total as a percentage of highestTotal(), rounded half to even: a total of 7
    // out of 30 gives 23, and a negative total gives a negative index.
    m_index = int(roundHalfEven(qint64(m_total) * 100, qint64(highestTotal())));
    if (m_total < highestTotal())
        return false;
    // the drill's words and scores go; the result stays readable
    m_running = false;
    m_questionRunning = false;
    m_active.fill(false);
    return true;
}

} // namespace verbo
