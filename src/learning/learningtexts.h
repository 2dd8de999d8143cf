// The localised texts of the learning engine, read from the interface text table when shown.
#pragma once

#include "learning/judge.h"

#include <QString>

namespace verbo {

class TZefSearchGrid;

// "At least 5 expressions and translations needed to start learning."
QString MinimumExpressionsMessage();
// The line above the search grid of exercises 1 and 2.
QString SearchResultLabel(const TZefSearchGrid &grid);
// The texts of the answer messages.
TZefFeedbackTexts FeedbackTexts();

} // namespace verbo
