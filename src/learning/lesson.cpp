#include "learning/lesson.h"

#include "core/recordops.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"
#include "learning/randomsource.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

// Discarded tournaments in a row after which the winner is taken among the drawn candidates
// not chosen yet. Without this bound a small glossary with distinct scores never ends: every
// tournament holds the same few expressions and keeps electing the one already chosen.
constexpr int kMaxDiscards = 64;

int lessonScore(qint32 s) { return s == kUnseenScore ? 10 : s; }
int questionScore(qint32 s) { return s == kUnseenScore ? 5 : s; }

LearningItem itemFor(const LearningState &state, qint32 id)
{
    const int i = state.findLearnItem(id);
    if (i >= 0)
        return state.learnItems[size_t(i)];
    LearningItem fresh;
    fresh.id = id;
    return fresh;
}

} // namespace

qint64 roundHalfEven(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return qint64(f) + 1;
    if (diff < 0.5)
        return qint64(f);
    return std::fmod(f, 2.0) == 0.0 ? qint64(f) : qint64(f) + 1;
}

int tournamentSize(int candidates)
{
    const int m0 = int(roundHalfEven(candidates * 0.05));
    return std::min(std::max(m0, kLessonSizePerExercise), candidates);
}

Lesson newLesson(const std::vector<GlossaryEntry> &learnGlossary, const LearningState &state, int filterDays,
                 DateTime now, RandomSource &random)
{
    Lesson lesson;

    // Candidates in glossary order. Positions sharing an id share one slot in the tournaments:
    // the index of the id's learning item, or a slot past the items for an id without one.
    static const LearningItem unseen;
    std::vector<const LearningItem *> candidates;
    std::vector<int> slot;
    std::vector<qint32> idOf;
    std::vector<int> glossaryIndex; // of each candidate
    idOf.reserve(learnGlossary.size());
    glossaryIndex.reserve(learnGlossary.size());
    candidates.reserve(learnGlossary.size());
    slot.reserve(learnGlossary.size());
    const int itemCount = int(state.learnItems.size());
    QHash<qint32, int> extraSlots; // ids without a learning item (normally none)
    for (size_t gi = 0; gi < learnGlossary.size(); ++gi) {
        const GlossaryEntry &g = learnGlossary[gi];
        if (!passesTimeFilter(g.created, filterDays, now))
            continue;
        idOf.push_back(g.id);
        glossaryIndex.push_back(int(gi));
        const int li = state.findLearnItem(g.id);
        if (li >= 0) {
            slot.push_back(li);
            candidates.push_back(&state.learnItems[size_t(li)]);
        } else {
            auto it = extraSlots.constFind(g.id);
            if (it == extraSlots.constEnd())
                it = extraSlots.insert(g.id, itemCount + int(extraSlots.size()));
            slot.push_back(it.value());
            candidates.push_back(&unseen);
        }
    }
    const int n = int(candidates.size());
    std::vector<int> stamp(size_t(itemCount) + size_t(extraSlots.size()), -1);
    std::vector<int> firstRecord(stamp.size(), -1); // glossary index of each slot's first candidate
    int distinct = 0;
    for (int p = 0; p < n; ++p) {
        const size_t s = size_t(slot[size_t(p)]);
        if (stamp[s] != 0) {
            stamp[s] = 0;
            firstRecord[s] = glossaryIndex[size_t(p)];
            ++distinct;
        }
    }
    std::vector<qint32> lessonIds;
    std::vector<int> lessonRecords; // glossary index of the first record of each lesson id
    if (n > 0) {
        const int m = std::min(tournamentSize(n), distinct);
        const int h = std::min(distinct, kLessonSizePerExercise);
        std::vector<int> drawn;
        drawn.reserve(size_t(m));
        int tournament = 0;
        for (int k = 0; k < kExerciseCount; ++k) {
            std::vector<qint32> chosen;
            int discards = 0;
            auto isChosen = [&chosen](qint32 id) {
                return std::find(chosen.begin(), chosen.end(), id) != chosen.end();
            };
            while (int(chosen.size()) < h) {
                ++tournament;
                drawn.clear();
                int winner = -1;
                for (int i = 0; i < m; ++i) {
                    int p = random.uniform(0, n - 1);
                    while (stamp[size_t(slot[size_t(p)])] == tournament)
                        p = random.uniform(0, n - 1);
                    stamp[size_t(slot[size_t(p)])] = tournament;
                    drawn.push_back(p);
                    if (winner < 0 || lessonScore(candidates[size_t(p)]->score[size_t(k)]) <
                                          lessonScore(candidates[size_t(winner)]->score[size_t(k)]))
                        winner = p;
                }
                if (isChosen(idOf[size_t(winner)])) {
                    if (++discards < kMaxDiscards)
                        continue;
                    winner = -1;
                    for (int p : drawn) {
                        if (isChosen(idOf[size_t(p)]))
                            continue;
                        if (winner < 0 || lessonScore(candidates[size_t(p)]->score[size_t(k)]) <
                                              lessonScore(candidates[size_t(winner)]->score[size_t(k)]))
                            winner = p;
                    }
                }
                discards = 0;
                const qint32 id = idOf[size_t(winner)];
                chosen.push_back(id);
                if (std::find(lessonIds.begin(), lessonIds.end(), id) == lessonIds.end()) {
                    lessonIds.push_back(id);
                    lessonRecords.push_back(firstRecord[size_t(slot[size_t(winner)])]);
                }
            }
        }
    }

    lesson.rows.reserve(lessonIds.size());
    for (size_t i = 0; i < lessonIds.size(); ++i) {
        const qint32 id = lessonIds[i];
        const int gi = lessonRecords[i];
        if (gi < 0)
            continue;
        GlossaryEntry row = learnGlossary[size_t(gi)];
        row.derived.clear();
        const int li = state.findLearnItem(id);
        row.status = levelToStatus(row.status, li >= 0 ? overallLevel(state.learnItems[size_t(li)]) : 0);
        lesson.rows.push_back(row);
    }
    lesson.recommended = recommendExercises(lesson.rows, state, random);
    return lesson;
}

std::array<bool, kExerciseCount> recommendExercises(const std::vector<GlossaryEntry> &rows, const LearningState &state,
                                                    RandomSource &random)
{
    std::array<bool, kExerciseCount> recommended{};
    std::array<int, kExerciseCount> value{};
    for (const GlossaryEntry &row : rows) {
        const int li = state.findLearnItem(row.id);
        if (li < 0)
            continue;
        for (int k = 0; k < kExerciseCount; ++k)
            value[size_t(k)] += exerciseLevel(state.learnItems[size_t(li)], k);
    }
    std::array<int, kExerciseCount> order{};
    for (int k = 0; k < kExerciseCount; ++k)
        order[size_t(k)] = k;
    for (int i = 0; i < kExerciseCount; ++i)
        std::swap(order[size_t(i)], order[size_t(random.uniform(0, kExerciseCount - 1))]);
    for (int i = 0; i < kExerciseCount - 1; ++i) {
        for (int j = i + 1; j < kExerciseCount; ++j) {
            if (value[size_t(order[size_t(j)])] < value[size_t(order[size_t(i)])])
                std::swap(order[size_t(i)], order[size_t(j)]);
        }
    }
    if (int(rows.size()) < kLessonSizePerExercise)
        return recommended;
    for (int i = 0; i < 5; ++i)
        recommended[size_t(order[size_t(i)])] = true;
    return recommended;
}

bool checkLessonSize(int lessonRows, int k)
{
    Q_UNUSED(k); // every exercise type needs the same five expressions
    return lessonRows >= kLessonSizePerExercise;
}

std::vector<qint32> pickQuestions(const std::vector<GlossaryEntry> &rows, const LearningState &state, int k,
                                  RandomSource &random)
{
    std::vector<qint32> questions;
    if (k < 0 || k >= kExerciseCount)
        return questions;
    // The lesson holds each expression once; a repeated row would make the draws below endless.
    std::vector<LearningItem> items;
    items.reserve(rows.size());
    QSet<qint32> seen;
    for (const GlossaryEntry &row : rows) {
        if (!seen.contains(row.id)) {
            seen.insert(row.id);
            items.push_back(itemFor(state, row.id));
        }
    }
    const int n = int(items.size());
    if (n < kQuestionsPerRun)
        return questions;
    for (int i = 0; i < n; ++i)
        std::swap(items[size_t(i)], items[size_t(random.uniform(0, n - 1))]);
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (questionScore(items[size_t(j)].score[size_t(k)]) < questionScore(items[size_t(i)].score[size_t(k)]))
                std::swap(items[size_t(i)], items[size_t(j)]);
        }
    }
    int a = int(std::lround(n * 0.4));
    if (a <= 2)
        a = 3;
    auto draw = [&](int from) {
        qint32 id;
        do
            id = items[size_t(random.uniform(0, from - 1))].id;
        while (std::find(questions.begin(), questions.end(), id) != questions.end());
        questions.push_back(id);
    };
    for (int i = 0; i < 3; ++i)
        draw(a);
    for (int i = 0; i < kQuestionsPerRun - 3; ++i)
        draw(n);
    for (int i = 0; i < kQuestionsPerRun; ++i)
        std::swap(questions[size_t(i)], questions[size_t(random.uniform(0, kQuestionsPerRun - 1))]);
    return questions;
}

} // namespace verbo
