/*
 * Keeps the learning items and day records consistent: it turns scores into levels, applies answer
 * deltas, finds or creates the record for a day, and aligns the items with the learning glossary.
 * Lookups by id go through a mutable hash that is rebuilt lazily. The hash is rebuilt when it was
 * invalidated, when the item count changed since the last rebuild, or when a hit points to an item
 * with another id. syncLearnItems reorders and replaces the items, so it invalidates the hash.
 * ensureToday recounts the overall levels into the day's record on every call.
 */
#include "learning/learningstate.h"

#include <algorithm>
#include <cmath>

namespace verbo {

int exerciseLevel(const LearningItem &item, int k)
{
    // An exercise index outside 0..8 gives level 0 instead of reading past the array.
    if (k < 0 || k >= kExerciseCount)
        return 0;
    const qint32 s = item.score[std::size_t(k)];
    if (s == kUnseenScore)
        return 0;
    // The bands are below 6, 14, 22 and 30, then 30 and above: a score of 13 is level 2, and every
    // negative seen score is level 1.
    if (s < 6)
        return 1;
    if (s < 14)
        return 2;
    if (s < 22)
        return 3;
    if (s < 30)
        return 4;
    return 5;
}

int overallLevel(const LearningItem &item)
{
    int unseen = 0;
    qint64 sum = 0;
    for (qint32 s : item.score) {
        if (s == kUnseenScore)
            ++unseen;
        else
            sum += s;
    }
    // More than four unseen exercises give level 0, and one to four unseen give level 1, whatever
    // the sum of the seen scores.
    if (unseen > 4)
        return 0;
    if (unseen >= 1)
        return 1;
    // With all nine exercises seen, the thresholds are nine times those of exerciseLevel (9 x 6 =
    // 54, 9 x 14 = 126, 9 x 22 = 198, 9 x 30 = 270), so all scores at 14 sum to 126 and give level
    // 3.
    if (sum < 54)
        return 1;
    if (sum < 126)
        return 2;
    if (sum < 198)
        return 3;
    if (sum < 270)
        return 4;
    return 5;
}

void LearningState::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(qsizetype(learnItems.size()));
    // QHash::insert replaces: walk backwards so that the first item with an id wins.
    for (std::size_t i = learnItems.size(); i-- > 0;)
        m_index.insert(learnItems[i].id, int(i));
    // The size is remembered so that findLearnItem notices appended items without an explicit
    // invalidation.
    m_indexedSize = learnItems.size();
    m_indexValid = true;
}

int LearningState::findLearnItem(qint32 id) const
{
    if (!m_indexValid || m_indexedSize != learnItems.size())
        rebuildIndex();
    auto it = m_index.constFind(id);
    if (it == m_index.cend())
        return -1;
    const int i = it.value();
    // A hit is trusted only while it is in range and still holds the requested id.
    if (std::size_t(i) < learnItems.size() && learnItems[std::size_t(i)].id == id)
        return i;
    // The items were changed in place behind our back: index again.
    rebuildIndex();
    it = m_index.constFind(id);
    return it == m_index.cend() ? -1 : it.value();
}

void LearningState::applyScore(qint32 id, int k, int delta)
{
    if (k < 0 || k >= kExerciseCount)
        return;
    const int i = findLearnItem(id);
    if (i < 0)
        return;
    qint32 &score = learnItems[std::size_t(i)].score[std::size_t(k)];
    // An unseen score starts from 0: its first answer with delta 3 gives 3. The sum uses 64 bits,
    // so a large delta cannot overflow before clamping.
    qint64 s = score == kUnseenScore ? 0 : score;
    s += delta;
    // Results are kept within -10..35: a score of 34 with delta 5 becomes 35.
    score = qint32(std::clamp<qint64>(s, kMinScore, kMaxScore));
}

void LearningState::applyScoreByTranslation(const std::vector<GlossaryEntry> &learnGlossary, const QString &text, int k,
                                            int delta)
{
    // Every glossary entry with that translation is scored, so a translation shared by several
    // expressions moves all of them.
    const QString wanted = text.toLower().trimmed();
    for (const GlossaryEntry &g : learnGlossary)
        if (g.translation.toLower().trimmed() == wanted)
            applyScore(g.id, k, delta);
}

int LearningState::findDay(DateTime date) const
{
    // Only the whole day counts, so any moment on a day finds that day's record; the search is
    // linear and returns the first match.
    const DateTime day = std::floor(date);
    for (std::size_t i = 0; i < learnDays.size(); ++i)
        if (learnDays[i].date == day)
            return int(i);
    return -1;
}

int LearningState::ensureToday(DateTime now)
{
    int i = findDay(now);
    if (i < 0) {
        LearningDay day;
        day.date = std::floor(now);
        // A new day is appended at the end, so learnDays stays in creation order rather than being
        // sorted.
        learnDays.push_back(day);
        i = int(learnDays.size()) - 1;
    }
    // Levels are recounted even for an existing record, so today's counts follow the latest
    // scores.
    recountLevels(learnDays[std::size_t(i)]);
    return i;
}

void LearningState::recountLevels(LearningDay &day) const
{
    day.levelCount.fill(0);
    for (const LearningItem &item : learnItems)
        ++day.levelCount[std::size_t(overallLevel(item))];
}

void LearningState::syncLearnItems(std::vector<GlossaryEntry> &learnGlossary)
{
    auto byId = [](const auto &a, const auto &b) { return a.id < b.id; };
    // Both lists must be sorted by id for the single forward merge below; the caller's glossary
    // vector is reordered as a side effect.
    std::stable_sort(learnGlossary.begin(), learnGlossary.end(), byId);
    std::stable_sort(learnItems.begin(), learnItems.end(), byId);

    auto usable = [](const GlossaryEntry &g) {
        return !g.expression.trimmed().isEmpty() && !g.translation.trimmed().isEmpty();
    };

    std::vector<LearningItem> kept;
    kept.reserve(learnGlossary.size());
    std::vector<char> matched(learnGlossary.size(), 0);
    std::size_t j = 0; // both lists are sorted, so the cursor only moves forward
    for (const LearningItem &item : learnItems) {
        // Items whose id is absent from the glossary are skipped and thereby dropped.
        while (j < learnGlossary.size() && learnGlossary[j].id < item.id)
            ++j;
        if (j < learnGlossary.size() && learnGlossary[j].id == item.id) {
            // An item whose expression is no longer usable is dropped as well, together with its
            // scores.
            if (usable(learnGlossary[j])) {
                kept.push_back(item);
                matched[j] = 1;
            }
            ++j; // a second item with the same id finds no match
        }
    }
    qint32 previousId = 0;
    bool havePrevious = false;
    for (std::size_t j = 0; j < learnGlossary.size(); ++j) {
        const GlossaryEntry &e = learnGlossary[j];
        // Only the first of several glossary entries with the same id can receive a new item.
        const bool duplicate = havePrevious && e.id == previousId;
        previousId = e.id;
        havePrevious = true;
        // Entries that already have an item, repeated ids and unusable entries get no new item;
        // each remaining entry gets one with all scores unseen.
        if (matched[j] || duplicate || !usable(e))
            continue;
        LearningItem item;
        item.id = e.id;
        kept.push_back(item);
    }
    learnItems = std::move(kept);
    // The items were replaced and reordered, so stored indices no longer apply.
    m_indexValid = false;
}

LevelLookup levelLookupFor(const LearningState &state)
{
    // The lambda holds a reference to state, so state must outlive every copy of the lookup.
    return [&state](qint32 id) {
        const int found = state.findLearnItem(id);
        return found >= 0 ? overallLevel(state.learnItems[size_t(found)]) : 0;
    };
}

} // namespace verbo
