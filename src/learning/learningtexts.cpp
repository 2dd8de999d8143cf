#include "learning/learningtexts.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/calendarpicture.h"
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

std::array<QString, 3> PieCaptions(int pie, int *slices)
{
    auto text = [](const char *name) {
        return LocalText(QStringLiteral("[Learning Centre Window]") + QLatin1String(name));
    };
    switch (pie) {
    case 0:
        *slices = 2;
        return {text("legend_New_Caption"), text("legend_Seen_Caption"), QString()};
    case 1:
        *slices = 3;
        return {text("legend_LowLevel_Caption"), text("legend_MediumLevel_Caption"), text("legend_HighLevel_Caption")};
    default:
        *slices = 2;
        return {text("legend_Rest_Caption"), text("legend_Memorized_Caption"), QString()};
    }
}

TZefLineLegendTexts LineLegendTexts()
{
    TZefLineLegendTexts t;
    t.efficiency = LocalText(QStringLiteral("[Learning Centre Window]legend_Efficiency_Caption"));
    t.upper = LocalText(QStringLiteral("[Learning Centre Window]legend_UpperLevel_Caption"));
    t.progress = LocalText(QStringLiteral("[Learning Centre Window]legend_LearningProgress_Caption"));
    return t;
}

TZefBadgeTexts BadgeTexts(int k, const TZefAchievement &achievement)
{
    TZefBadgeTexts t;
    t.shortName = LocalText(AchievementShortNameKey(k)).left(4);
    if (achievement.levelDate != 0)
        t.dateText = FromDateTime(achievement.levelDate).toString(FormatSettings().shortDateFormat);
    return t;
}

QString CalendarTitle(int year, int month)
{
    return CalendarMonthLine(MonthName(month), year);
}

QString ExerciseCompletedText()
{
    return LocalText(QStringLiteral("[Learning Centre Messages]msgExerciseCompleted"));
}

} // namespace verbo
