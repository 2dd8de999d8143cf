// The small pictures of the Learning Centre's own controls: toolbar glyphs, the exercise
// tab icons, the lesson's exercise icons, the clock and the round indicator.
#pragma once

#include "learning/exerciserun.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <array>

namespace verbo {

enum class LearningGlyph { Start, Skip, Speaker, Shuffle, Settings };

// A toolbar glyph at the given size (22 for the exercise toolbars).
QIcon learnGlyph(LearningGlyph glyph, int size = 22);
// The picture of exercise k on its tab (a numbered tile).
QIcon exerciseTabIcon(int k);
// The lesson tab's icon of exercise k: coloured when recommended, grey otherwise.
QImage lessonExerciseIcon(int k, bool recommended);
// The clock of an exercise toolbar (59 x 23) showing "mm:ss".
constexpr int kClockWidth = 59;
constexpr int kClockHeight = 23;
QImage drawClock(const QString &text);
// Five dots, one per round: open, wrong or skipped, correct.
constexpr int kRoundIndicatorWidth = 110;
constexpr int kRoundIndicatorHeight = 22;
QImage drawRoundIndicator(const std::array<RoundResult, 5> &results);

} // namespace verbo
