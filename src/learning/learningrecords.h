// The learning state: one item per glossary expression, one record per day of practice.
#pragma once

#include "core/records.h"

#include <array>
#include <vector>

namespace verbo {

constexpr int kExerciseCount = 9;
constexpr qint32 kUnseenScore = -99;
constexpr qint32 kMinScore = -10;
constexpr qint32 kMaxScore = 35;

// Exercise with user number n is stored at index n - 1.
struct LearningItem {
    qint32 id = 0;
    std::array<qint32, kExerciseCount> score{kUnseenScore, kUnseenScore, kUnseenScore, kUnseenScore, kUnseenScore,
                                             kUnseenScore, kUnseenScore, kUnseenScore, kUnseenScore};
};

struct LearningTask {
    qint32 points = 0;
    qint32 asked = 0;
    qint32 correct = 0;
};

struct LearningDay {
    DateTime date = 0;
    DateTime firstActivity = 0;
    DateTime lastActivity = 0;
    qint32 netTimeMs = 0;
    std::array<qint32, 6> levelCount{};
    std::array<LearningTask, kExerciseCount> task{};
};

} // namespace verbo
