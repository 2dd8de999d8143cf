// The localised texts of the learning engine, read from the interface text table when shown.
#pragma once

#include "learning/achievements.h"
#include "learning/judge.h"
#include "learning/learningpictures.h"
#include "learning/linechart.h"

#include <QString>

namespace verbo {

class SearchGrid;

// "At least 5 expressions and translations needed to start learning."
QString minimumExpressionsMessage();
// The line above the search grid of exercises 1 and 2.
QString searchResultLabel(const SearchGrid &grid);
// The texts of the answer messages.
FeedbackTexts feedbackTexts();

// Legend captions of pie 0, 1 or 2 (only the first `*slices` are used).
std::array<QString, 3> pieCaptions(int pie, int *slices);
LineLegendTexts lineLegendTexts();
// Short name (four characters) and the date the level was reached, in the short date format.
BadgeTexts badgeTexts(int k, const Achievement &achievement);
// "June 2026".
QString calendarTitle(int year, int month);
// "Exercise completed" for the task bars.
QString exerciseCompletedText();

} // namespace verbo
