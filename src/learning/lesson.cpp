#include "learning/lesson.h"

#include "core/randomsource.h"
#include "core/recordops.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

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

namespace {

// Whether some expression not chosen yet can still win a tournament of m. It wins when it is
// drawn first and the m - 1 others score the same or higher, so the weakest unchosen one needs
// m - 1 others at or above its score. When none can, a tournament only ever elects expressions
// already chosen, and drawing on would never end (a small glossary whose scores all differ).
bool unchosenCanWin(const std::vector<int> &scores, const std::vector<char> &chosen, int chosenCount, int m)
{
    const int d = int(scores.size());
    // Everything below the weakest unchosen one is chosen: at least d - chosenCount score as
    // high as it does, itself included.
    if (d - chosenCount >= m)
        return true;
    int weakest = 0;
    bool any = false;
    for (int s = 0; s < d; ++s) {
        if (!chosen[size_t(s)] && (!any || scores[size_t(s)] < weakest)) {
            weakest = scores[size_t(s)];
            any = true;
        }
    }
    if (!any)
        return false;
    int atOrAbove = 0;
    for (int score : scores)
        atOrAbove += score >= weakest;
    return atOrAbove >= m;
}

} // namespace

Lesson newLesson(const std::vector<GlossaryEntry> &learnGlossary, const LearningState &state, int filterDays,
                 DateTime now, RandomSource &random)
{
    Lesson lesson;

    // The qualifying expressions in glossary order, each id once: an id that a damaged file
    // lists twice is one candidate, drawn as often as any other.
    static const LearningItem unseen;
    std::vector<const LearningItem *> items; // of each candidate
    std::vector<qint32> ids;
    std::vector<int> records; // glossary index of each candidate's first record
    QHash<qint32, int> candidateOf;
    int qualifying = 0;
    for (size_t gi = 0; gi < learnGlossary.size(); ++gi) {
        const GlossaryEntry &g = learnGlossary[gi];
        if (!passesTimeFilter(g.created, filterDays, now))
            continue;
        ++qualifying;
        if (candidateOf.contains(g.id))
            continue;
        candidateOf.insert(g.id, int(ids.size()));
        ids.push_back(g.id);
        records.push_back(int(gi));
        const int li = state.findLearnItem(g.id);
        items.push_back(li >= 0 ? &state.learnItems[size_t(li)] : &unseen);
    }
    const int n = int(ids.size());

    std::vector<int> lessonCandidates; // in order of first choice
    if (n > 0) {
        const int m = std::min(tournamentSize(qualifying), n);
        const int h = std::min(n, kLessonSizePerExercise);
        std::vector<int> stamp(size_t(n), -1); // tournament that last drew each candidate
        std::vector<int> drawn;
        drawn.reserve(size_t(m));
        std::vector<int> scores(size_t(n), 0);
        std::vector<char> chosen(size_t(n), 0);
        std::vector<char> inLesson(size_t(n), 0);
        int tournament = 0;
        for (int k = 0; k < kExerciseCount; ++k) {
            for (int c = 0; c < n; ++c)
                scores[size_t(c)] = lessonScore(items[size_t(c)]->score[size_t(k)]);
            std::fill(chosen.begin(), chosen.end(), 0);
            int chosenCount = 0;
            bool open = unchosenCanWin(scores, chosen, chosenCount, m);
            while (chosenCount < h) {
                ++tournament;
                drawn.clear();
                int winner = -1;
                for (int i = 0; i < m; ++i) {
                    int p = random.uniform(0, n - 1);
                    while (stamp[size_t(p)] == tournament)
                        p = random.uniform(0, n - 1);
                    stamp[size_t(p)] = tournament;
                    drawn.push_back(p);
                    if (winner < 0 || scores[size_t(p)] < scores[size_t(winner)])
                        winner = p;
                }
                if (chosen[size_t(winner)]) {
                    if (open)
                        continue; // discarded: draw another tournament
                    // No unchosen expression can win any more: take the weakest unchosen one
                    // of this tournament (it holds one, since m >= h > chosenCount).
                    winner = -1;
                    for (int p : drawn) {
                        if (!chosen[size_t(p)] && (winner < 0 || scores[size_t(p)] < scores[size_t(winner)]))
                            winner = p;
                    }
                }
                chosen[size_t(winner)] = 1;
                ++chosenCount;
                if (!inLesson[size_t(winner)]) {
                    inLesson[size_t(winner)] = 1;
                    lessonCandidates.push_back(winner);
                }
                open = unchosenCanWin(scores, chosen, chosenCount, m);
            }
        }
    }

    lesson.rows.reserve(lessonCandidates.size());
    for (int c : lessonCandidates) {
        GlossaryEntry row = learnGlossary[size_t(records[size_t(c)])];
        row.derived.clear();
        const int li = state.findLearnItem(row.id);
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
