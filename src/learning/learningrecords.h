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
struct TZefLearnItem {
    qint32 id = 0;
    std::array<qint32, kExerciseCount> score{kUnseenScore, kUnseenScore, kUnseenScore,
                                             kUnseenScore, kUnseenScore, kUnseenScore,
                                             kUnseenScore, kUnseenScore, kUnseenScore};
};

struct TZefLearnTask {
    qint32 points = 0;
    qint32 asked = 0;
    qint32 correct = 0;
};

struct TZefLearnDay {
    TDateTime date = 0;
    TDateTime firstActivity = 0;
    TDateTime lastActivity = 0;
    qint32 netTimeMs = 0;
    std::array<qint32, 6> levelCount{};
    std::array<TZefLearnTask, kExerciseCount> task{};
};

} // namespace verbo
