#include "learning/learningtexts.h"

#include "core/localisation.h"
#include "learning/exercises.h"
#include "learning/lesson.h"

namespace verbo {

QString MinimumExpressionsMessage()
{
    return ReplaceFirstNumber(LocalText(QStringLiteral("[Learning Centre Messages]msgMinimumExpressions")),
                              kLessonSizePerExercise);
}

QString SearchResultLabel(const TZefSearchGrid &grid)
{
    return grid.ResultLabel(LocalText(QStringLiteral("[Learning Centre Window]labelMoreResults_Caption")),
                            LocalText(QStringLiteral("[Learning Centre Window]labelNoResults_Caption")));
}

TZefFeedbackTexts FeedbackTexts()
{
    TZefFeedbackTexts t;
    t.correct = LocalText(QStringLiteral("[Learning Centre Messages]msgCorrectAnswer"));
    t.wrong = LocalText(QStringLiteral("[Learning Centre Messages]msgWrongAnswer"));
    t.skipped = LocalText(QStringLiteral("[Learning Centre Messages]msgSkippedAnswer"));
    t.correctAnswerIs = LocalText(QStringLiteral("[Learning Centre Messages]msgCorrectAnswerIs"));
    return t;
}

} // namespace verbo
