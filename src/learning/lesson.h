// Lessons: the working set of expressions drawn from the learning glossary with the weakest
// scores first, the exercises recommended for it, and the five questions of an exercise run.
#pragma once

#include "core/records.h"
#include "learning/learningrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace verbo {

class RandomSource;
class LearningState;

// Expressions per exercise type: the minimum lesson size and the questions of one run.
constexpr int kLessonSizePerExercise = 5;
constexpr int kQuestionsPerRun = 5;
constexpr int kMaxLessonRows = kExerciseCount * kLessonSizePerExercise;

struct Lesson {
    std::vector<GlossaryEntry> rows; // in order of first choice; derived cleared, level bits set
    std::array<bool, kExerciseCount> recommended{};
};

// Tournament size for n candidates: round(n x 0.05) with halves to even, at least 5, at most n.
int tournamentSize(int candidates);
// round(x) with halves to the even neighbour.
qint64 roundHalfEven(double x);

// Composes a lesson from the expressions of learnGlossary passing the time filter of
// filterDays at `now`. Learning items come from state (an expression without one counts as unseen).
Lesson newLesson(const std::vector<GlossaryEntry> &learnGlossary, const LearningState &state, int filterDays,
                 DateTime now, RandomSource &random);

// The up to five exercise types to recommend for these rows (none for fewer than five rows).
std::array<bool, kExerciseCount> recommendExercises(const std::vector<GlossaryEntry> &rows, const LearningState &state,
                                                    RandomSource &random);

// Image of exercise k's icon on the Lesson tab: 77 + 3k when recommended, 78 + 3k otherwise.
inline int lessonIconImage(int k, bool recommended) { return (recommended ? 77 : 78) + 3 * k; }

// Whether the lesson is big enough for exercise k.
bool checkLessonSize(int lessonRows, int k);

// The ids of the five questions of a run of exercise k, in asking order; empty when the
// lesson has fewer than five rows.
std::vector<qint32> pickQuestions(const std::vector<GlossaryEntry> &rows, const LearningState &state, int k,
                                  RandomSource &random);

} // namespace verbo
