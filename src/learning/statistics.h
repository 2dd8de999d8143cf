// Statistics of the day records: tasks, efficiency, grades, progress, the month series of the
// line chart, the calendar's dates and the texts of today's panel.
#pragma once

#include "learning/learningrecords.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace verbo {

constexpr std::array<int, kExerciseCount> kEfficiencyWeights{10, 10, 5, 5, 7, 7, 7, 10, 5};
constexpr int kGradePerfect = 11; // "A+"

int tasksCompleted(const LearningDay &day); // exercises with at least 600 task points
int levelTotal(const LearningDay &day); // sum of levelCount
// 100 x weighted correct / weighted asked (0 when nothing was asked).
double weightedEfficiency(const LearningDay &day);
// The grade of a weighted efficiency of num / den (exact, no rounding): 50 "F" .. 11 "A+".
int gradeOf(qint64 weightedCorrect, qint64 weightedAsked);
// The day's grade: 0 unless all nine tasks are completed.
int dayGrade(const LearningDay &day);
// "A+", "C", "D-" ... ; empty for 0.
QString gradeText(int grade);
QChar gradeLetter(int grade); // 'A', 'B', 'C', 'D' or 'F'
int gradeSign(int grade); // 0 none, 1 plus, 2 minus
double learningProgress(const LearningDay &day); // 0..1
int upperCount(const LearningDay &day); // levels 3, 4 and 5
double dayEfficiency(const LearningDay &day); // 0..1, 0.5 when nothing was asked
qint64 askedTotal(const LearningDay &day);

// The month series of the line chart, days 1 to lastDay.
struct MonthSeries {
    int year = 0;
    int month = 0;
    std::vector<double> progress; // per day, 0..1
    std::vector<double> upper; // per day, expressions
    std::vector<double> efficiency; // per day, 0..1
    int rawMaximum = 0; // the highest level total, for the legend
    int maximum = 10; // the scale: rawMaximum rounded up to tens, at least 10
};
// lastDay is today's day of the month for the current month (for an earlier month its length).
MonthSeries monthSeries(const std::vector<LearningDay> &days, int year, int month, int lastDay);

// The 42 dates of the calendar of a month, from the first day of the week (0 = Sunday).
std::array<QDate, 42> calendarDates(int year, int month, int firstDayOfWeek);

struct CalendarCell {
    QDate date;
    bool inMonth = false;
    bool today = false;
    int tasks = 0; // tasks completed that day
    int grade = 0; // the day's grade
};
std::array<CalendarCell, 42> calendarCells(const std::vector<LearningDay> &days, int year, int month,
                                           int firstDayOfWeek, const QDate &today);

// Today's panel.
QString learningIntervalText(const LearningDay &day); // "09:05 - 10:40", or "-" before the first exercise
QString learningTimeText(qint32 netTimeMs); // "HH:MM:SS" of the rounded seconds
// The most recent record dated before `day`, or -1.
int previousDayRecord(const std::vector<LearningDay> &days, DateTime day);
struct LevelChange {
    QString text; // "(+3)", "(-2)" or "(0)"
    QColor colour; // dark green, dark red or grey
};
LevelChange levelChange(int now, int before);

// The three pie charts of the overview: values of slices 0, 1 and 2.
std::array<int, 3> pieValues(const LearningDay &day, int pie);

// Legend values of the line chart.
QString efficiencyLegendValue(double efficiency); // "+12.00%", "-50.00%", "0.00%"
QString progressLegendValue(double progress); // "42.50%"

} // namespace verbo
