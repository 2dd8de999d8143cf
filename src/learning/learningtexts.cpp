/*
 * Builds the Learning Centre's user-visible texts from the localisation tables, looking each one
 * up by its "[section]key" name. Most functions only collect captions into the small structs the
 * screens and pictures use. A few also fill in values: a number into the minimum-expressions
 * message, an achievement's short name cut to four characters and its date, and a year and month
 * name into the calendar title.
 */
#include "learning/learningtexts.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/calendarpicture.h"
#include "learning/exercises.h"
#include "learning/lesson.h"

namespace verbo {

QString minimumExpressionsMessage()
{
    // The localised message gets kLessonSizePerExercise put into it through replaceFirstNumber.
    return replaceFirstNumber(localText(QStringLiteral("[Learning Centre Messages]msgMinimumExpressions")),
                              kLessonSizePerExercise);
}

QString searchResultLabel(const SearchGrid &grid)
{
    return grid.resultLabel(localText(QStringLiteral("[Learning Centre Window]labelMoreResults_Caption")),
                            localText(QStringLiteral("[Learning Centre Window]labelNoResults_Caption")));
}

FeedbackTexts feedbackTexts()
{
    FeedbackTexts t;
    t.correct = localText(QStringLiteral("[Learning Centre Messages]msgCorrectAnswer"));
    t.wrong = localText(QStringLiteral("[Learning Centre Messages]msgWrongAnswer"));
    t.skipped = localText(QStringLiteral("[Learning Centre Messages]msgSkippedAnswer"));
    t.correctAnswerIs = localText(QStringLiteral("[Learning Centre Messages]msgCorrectAnswerIs"));
    return t;
}

// slices is always written, so the caller must pass a valid pointer; the third caption is empty
// whenever only two slices are used.
std::array<QString, 3> pieCaptions(int pie, int *slices)
{
    auto text = [](const char *name) {
        return localText(QStringLiteral("[Learning Centre Window]") + QLatin1String(name));
    };
    switch (pie) {
    case 0:
        *slices = 2;
        return {text("legend_New_Caption"), text("legend_Seen_Caption"), QString()};
    case 1:
        *slices = 3;
        return {text("legend_LowLevel_Caption"), text("legend_MediumLevel_Caption"), text("legend_HighLevel_Caption")};
    // Any pie number other than 0 or 1 gives the rest/memorised pair.
    default:
        *slices = 2;
        return {text("legend_Rest_Caption"), text("legend_Memorized_Caption"), QString()};
    }
}

LineLegendTexts lineLegendTexts()
{
    LineLegendTexts t;
    t.efficiency = localText(QStringLiteral("[Learning Centre Window]legend_Efficiency_Caption"));
    t.upper = localText(QStringLiteral("[Learning Centre Window]legend_UpperLevel_Caption"));
    t.progress = localText(QStringLiteral("[Learning Centre Window]legend_LearningProgress_Caption"));
    return t;
}

BadgeTexts badgeTexts(int k, const Achievement &achievement)
{
    BadgeTexts t;
    t.shortName = localText(achievementShortNameKey(k)).left(4);
    // A level date of 0 means there is no date, which leaves dateText empty and the badge's date
    // strip blank.
    if (achievement.levelDate != 0)
        t.dateText = formatShortDate(achievement.levelDate);
    return t;
}

QString calendarTitle(int year, int month)
{
    // the language decides the order: "June 2026", "Junio de 2026", "2026. június"
    QString format = localText(QStringLiteral("[Calendar]monthTitle_Format"));
    // A format without %Y falls back to calendarMonthLine, so a missing or incomplete translation
    // still gives a title.
    if (!format.contains(QLatin1String("%Y")))
        return calendarMonthLine(monthName(month), year);
    const QString name = monthName(month);
    // The replacements change format in place in this order: with "%M %Y", June 2026 becomes "June
    // 2026", and %m gives the month name in lower case.
    return format.replace(QLatin1String("%Y"), QString::number(year))
        .replace(QLatin1String("%M"), name)
        .replace(QLatin1String("%m"), name.toLower());
}

// This is the text drawTaskBar shows once an exercise reaches 600 points.
QString exerciseCompletedText() { return localText(QStringLiteral("[Learning Centre Messages]msgExerciseCompleted")); }

} // namespace verbo
