/*
 * Derives the Learning Centre's figures from LearningDay records: completed tasks, weighted
 * efficiency and its letter grade, level progress, and counts of the upper levels. monthSeries and
 * calendarCells map the records onto the days of a month, with dates floored to whole days. Where
 * several records fall on one day, the first in vector order wins. The texts of today's panel and
 * the pie values come from the same per-day counts. All functions are free, read only their
 * arguments and keep no state.
 */
#include "learning/statistics.h"

#include "learning/learningglossary.h"
#include "learning/lesson.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace verbo {

int tasksCompleted(const LearningDay &day)
{
    int n = 0;
    for (const LearningTask &t : day.task)
        n += t.points >= 600;
    return n;
}

int levelTotal(const LearningDay &day)
{
    // The sum is taken in 64 bits and then clamped to 0..INT_MAX, so large counts cannot overflow
    // the int result and a negative sum reads as 0.
    qint64 n = 0;
    for (qint32 c : day.levelCount)
        n += c;
    return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
}

qint64 askedTotal(const LearningDay &day)
{
    qint64 n = 0;
    for (const LearningTask &t : day.task)
        n += t.asked;
    return n;
}

namespace {
// Multiplies each exercise's correct and asked counts by its kEfficiencyWeights entry and sums
// them in 64 bits over the kExerciseCount exercises.
void weightedSums(const LearningDay &day, qint64 *correct, qint64 *asked)
{
    *correct = 0;
    *asked = 0;
    for (int k = 0; k < kExerciseCount; ++k) {
        *correct += qint64(kEfficiencyWeights[size_t(k)]) * day.task[size_t(k)].correct;
        *asked += qint64(kEfficiencyWeights[size_t(k)]) * day.task[size_t(k)].asked;
    }
}
} // namespace

double weightedEfficiency(const LearningDay &day)
{
    qint64 c, a;
    weightedSums(day, &c, &a);
    // For example, weighted sums of 90 correct and 100 asked give 90.0.
    return a > 0 ? 100.0 * double(c) / double(a) : 0.0;
}

int gradeOf(qint64 weightedCorrect, qint64 weightedAsked)
{
    // With nothing asked the grade is 50, the lowest step.
    if (weightedAsked <= 0)
        return 50;
    struct Step {
        int below;
        int grade;
    };
    // The first step whose bound exceeds the percentage gives the grade. The test
    // cross-multiplies, so it needs no division or rounding. For example, 75 of 100 fails 66, 70
    // and 74, then 7500 < 7800 gives 41, shown as "D+".
    static const Step steps[] = {{66, 50}, {70, 42}, {74, 40}, {78, 41}, {82, 32}, {86, 30},
                                 {90, 31}, {92, 22}, {94, 20}, {96, 21}, {98, 12}, {100, 10}};
    for (const Step &s : steps) {
        if (100 * weightedCorrect < qint64(s.below) * weightedAsked)
            return s.grade;
    }
    // Only an exact 100% gets past every step.
    return kGradePerfect;
}

int dayGrade(const LearningDay &day)
{
    // A day with any task under 600 points gets 0, which gradeText shows as empty.
    if (tasksCompleted(day) < kExerciseCount)
        return 0;
    qint64 c, a;
    weightedSums(day, &c, &a);
    return gradeOf(c, a);
}

QChar gradeLetter(int grade)
{
    // The tens digit picks the letter: 1 to 4 give A to D, and anything else gives F.
    switch (grade / 10) {
    case 1:
        return QLatin1Char('A');
    case 2:
        return QLatin1Char('B');
    case 3:
        return QLatin1Char('C');
    case 4:
        return QLatin1Char('D');
    default:
        return QLatin1Char('F');
    }
}

int gradeSign(int grade) { return grade % 10; }

QString gradeText(int grade)
{
    if (grade <= 0)
        return QString();
    QString text(gradeLetter(grade));
    if (gradeSign(grade) == 1)
        text += QLatin1Char('+');
    else if (gradeSign(grade) == 2)
        text += QLatin1Char('-');
    return text;
}

double learningProgress(const LearningDay &day)
{
    const int total = levelTotal(day);
    if (total <= 0)
        return 0.0;
    double weighted = 0;
    // Level 0 counts in the total but adds nothing to the weight. For example, 5 expressions at
    // level 0 and 5 at level 2 give 10 / 10 / 5 = 0.2.
    for (int level = 1; level <= 5; ++level)
        weighted += double(level) * day.levelCount[size_t(level)];
    return weighted / total / 5.0;
}

int upperCount(const LearningDay &day) { return day.levelCount[3] + day.levelCount[4] + day.levelCount[5]; }

double dayEfficiency(const LearningDay &day)
{
    qint64 correct = 0, asked = 0;
    for (const LearningTask &t : day.task) {
        correct += t.correct;
        asked += t.asked;
    }
    // Unlike weightedEfficiency, this ratio is unweighted. An empty day gives 0.5, which
    // efficiencyLegendValue shows as 0.00%.
    return asked > 0 ? double(correct) / double(asked) : 0.5;
}

MonthSeries monthSeries(const std::vector<LearningDay> &days, int year, int month, int lastDay)
{
    MonthSeries s;
    s.year = year;
    s.month = month;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return s;
    // Clamping lastDay keeps every ofDay index below the month's length.
    lastDay = std::clamp(lastDay, 0, first.daysInMonth());
    const DateTime firstDay = dateToLearnDay(first);
    const DateTime endDay = firstDay + first.daysInMonth();

    // The carried values come from the latest record before the month; the month's records by day.
    int before = -1;
    std::vector<int> ofDay(size_t(first.daysInMonth()), -1);
    int monthMax = 0;
    // One pass records the latest record before the month, the first record for each day of the
    // month, and the highest level total inside the month.
    for (size_t i = 0; i < days.size(); ++i) {
        const DateTime d = std::floor(days[i].date);
        if (d < firstDay) {
            if (before < 0 || d > std::floor(days[size_t(before)].date))
                before = int(i);
        } else if (d < endDay) {
            int &slot = ofDay[size_t(d - firstDay)];
            if (slot < 0)
                slot = int(i);
            monthMax = std::max(monthMax, levelTotal(days[i]));
        }
    }
    double carriedP = 0, carriedU = 0;
    int maximum = 0;
    // The earlier record seeds the carried values, so the lines start from where the previous
    // month ended.
    if (before >= 0) {
        const LearningDay &b = days[size_t(before)];
        maximum = levelTotal(b);
        carriedU = upperCount(b);
        carriedP = learningProgress(b);
    }
    maximum = std::max(maximum, monthMax);
    s.progress.reserve(size_t(lastDay));
    s.upper.reserve(size_t(lastDay));
    s.efficiency.reserve(size_t(lastDay));
    for (int i = 1; i <= lastDay; ++i) {
        const int r = ofDay[size_t(i - 1)];
        // A day without a record plots efficiency 0.5.
        double e = 0.5;
        if (r >= 0) {
            const LearningDay &d = days[size_t(r)];
            e = dayEfficiency(d);
            // Progress and the upper count change only on days when something was asked, and
            // progress also needs a non-zero level total. Otherwise the previous value is carried
            // forward.
            if (askedTotal(d) > 0) {
                if (levelTotal(d) > 0)
                    carriedP = learningProgress(d);
                carriedU = upperCount(d);
            }
        }
        s.progress.push_back(carriedP);
        s.upper.push_back(carriedU);
        s.efficiency.push_back(e);
    }
    s.rawMaximum = maximum;
    // The total is rounded up to tens in 64 bits: 37 gives 40, 40 stays 40, and 0 gives 10.
    s.maximum = maximum <= 0 ? 10 : int((qint64(maximum) + 9) / 10 * 10);
    return s;
}

std::array<QDate, 42> calendarDates(int year, int month, int firstDayOfWeek)
{
    std::array<QDate, 42> dates;
    QDate first(year, month, 1);
    // An invalid month falls back to January 2000, so the grid is still filled.
    if (!first.isValid())
        first = QDate(2000, 1, 1);
    if (firstDayOfWeek < 0 || firstDayOfWeek > 6)
        firstDayOfWeek = 0;
    // Qt numbers Monday 1 to Sunday 7. For example, if the month starts on a Wednesday (3) and the
    // week starts on Monday (1), the grid starts (3 - 1 + 7) % 7 = 2 days earlier. The grid holds
    // 42 days, six weeks.
    const int weekday = first.dayOfWeek() % 7; // 0 = Sunday
    const QDate start = first.addDays(-((weekday - firstDayOfWeek + 7) % 7));
    for (int i = 0; i < 42; ++i)
        dates[size_t(i)] = start.addDays(i);
    return dates;
}

std::array<CalendarCell, 42> calendarCells(const std::vector<LearningDay> &days, int year, int month,
                                           int firstDayOfWeek, const QDate &today)
{
    std::array<CalendarCell, 42> cells;
    const auto dates = calendarDates(year, month, firstDayOfWeek);
    const DateTime from = dateToLearnDay(dates[0]);
    std::array<int, 42> record;
    record.fill(-1);
    // The offset counts days from the grid's first date, and only the first record per cell is
    // kept.
    for (size_t i = 0; i < days.size(); ++i) {
        const double offset = std::floor(days[i].date) - from;
        if (offset >= 0 && offset < 42 && record[size_t(offset)] < 0)
            record[size_t(offset)] = int(i);
    }
    for (int i = 0; i < 42; ++i) {
        CalendarCell &c = cells[size_t(i)];
        c.date = dates[size_t(i)];
        c.inMonth = c.date.month() == month && c.date.year() == year;
        c.today = c.date == today;
        if (record[size_t(i)] >= 0) {
            const LearningDay &d = days[size_t(record[size_t(i)])];
            c.tasks = tasksCompleted(d);
            c.grade = dayGrade(d);
        }
    }
    return cells;
}

namespace {
QString twoDigits(qint64 v)
{
    // Keeps the last two digits of the absolute value, zero-padded.
    v = std::llabs(v) % 100;
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString hourMinute(DateTime t)
{
    const double frac = t - std::floor(t);
    // The day's fraction becomes minutes: 0.5 gives 720, shown as "12:00". The small epsilon keeps
    // values just under a whole minute from dropping a minute. The modulo turns a full 1440 into
    // 00:00.
    const qint64 minutes = qint64(std::floor(frac * 1440.0 + 1e-6)) % 1440;
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}
} // namespace

QString learningIntervalText(const LearningDay &day)
{
    // A firstActivity of 0 or any non-finite time gives "-".
    if (day.firstActivity == 0 || !std::isfinite(day.firstActivity) || !std::isfinite(day.lastActivity))
        return QStringLiteral("-");
    return hourMinute(day.firstActivity) + QStringLiteral(" - ") + hourMinute(day.lastActivity);
}

QString learningTimeText(qint32 netTimeMs)
{
    // Negative times count as 0, and seconds round half to even. For example, 3725400 ms gives
    // 3725 s, shown as "01:02:05".
    const qint64 seconds = roundHalfEven(double(std::max(0, netTimeMs)) / 1000.0);
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
}

int previousDayRecord(const std::vector<LearningDay> &days, DateTime day)
{
    const DateTime d = std::floor(day);
    int best = -1;
    for (size_t i = 0; i < days.size(); ++i) {
        // The raw date is compared against the floored day, so any record from an earlier calendar
        // day qualifies. On equal dates the first such record stays.
        if (days[i].date < d && (best < 0 || days[i].date > days[size_t(best)].date))
            best = int(i);
    }
    return best;
}

LevelChange levelChange(int now, int before)
{
    // The difference is taken in 64 bits so extreme counts cannot overflow.
    const qint64 diff = qint64(now) - before;
    if (diff > 0)
        return {QStringLiteral("(+%1)").arg(diff), QColor(0x00, 0x50, 0x00)};
    if (diff < 0)
        return {QStringLiteral("(%1)").arg(diff), QColor(0x50, 0x00, 0x00)};
    return {QStringLiteral("(0)"), QColor(0x50, 0x50, 0x50)};
}

std::array<int, 3> pieValues(const LearningDay &day, int pie)
{
    const auto &n = day.levelCount;
    switch (pie) {
    case 0:
        // Pie 0 splits level 0 from all other levels and leaves the middle slice empty. Pie 1
        // splits levels 1, 2-3 and 4-5. Any other value splits levels 0-4 from level 5.
        return {n[0], 0, n[1] + n[2] + n[3] + n[4] + n[5]};
    case 1:
        return {n[1], n[2] + n[3], n[4] + n[5]};
    default:
        return {n[0] + n[1] + n[2] + n[3] + n[4], n[5], 0};
    }
}

QString efficiencyLegendValue(double efficiency)
{
    // Maps 0..1 onto -100..+100 around 0.5, so 0.56 gives "+12.00%". A value that rounds to zero
    // prints "0.00%" with no sign, even when it is slightly negative or positive.
    const double v = (efficiency - 0.5) * 200.0;
    QString text = QString::number(v, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return (v > 0 && text != QLatin1String("0.00") ? QStringLiteral("+") : QString()) + text + u'%';
}

QString progressLegendValue(double progress) { return QString::number(progress * 100.0, 'f', 2) + u'%'; }

} // namespace verbo
