/*
 * Checks the learning statistics helpers on hand-built LearningDay records. It covers letter
 * grades from weighted answers, day grades that need all nine tasks, level-based progress and
 * efficiency, the month series, the 42-cell calendar and the panel texts. Two local helpers build
 * the records: one with a date, level counts and answers in the first task, the other with every
 * task completed.
 */
#include "learning/learningglossary.h"
#include "learning/statistics.h"

#include <QtTest>

using namespace verbo;

namespace {

// Only task 0 gets answers; the date is converted to the learn-day value the helpers compare.
LearningDay day(const QDate &date, std::array<qint32, 6> levels = {}, int asked = 0, int correct = 0)
{
    LearningDay d;
    d.date = dateToLearnDay(date);
    d.levelCount = levels;
    d.task[0].asked = asked;
    d.task[0].correct = correct;
    return d;
}

// All nine tasks completed with the given correct answers out of `asked` per exercise.
LearningDay fullDay(int asked, const std::array<int, 9> &correct)
{
    LearningDay d;
    // 600 points counts a task as completed; dayGradeNeedsAllNineTasks shows that 599 does not.
    for (int k = 0; k < 9; ++k)
        d.task[size_t(k)] = {600, asked, correct[size_t(k)]};
    return d;
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row fits grade codes whose tens digit gives the letter (1 for A up to 5 for F) and
    // whose units digit adds '+' for 1 or '-' for 2. 98% is the lowest A, 97.9% an A-, 90% a B-,
    // 66% the lowest D-, and anything below is an F.
    void grades_data()
    {
        QTest::addColumn<int>("correct"); // weighted correct out of a weighted 1000 asked
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("text");
        QTest::newRow("100%") << 1000 << 11 << "A+";
        QTest::newRow("99.9%") << 999 << 10 << "A";
        QTest::newRow("98%") << 980 << 10 << "A";
        QTest::newRow("97.9%") << 979 << 12 << "A-";
        QTest::newRow("90%") << 900 << 22 << "B-";
        QTest::newRow("89.9%") << 899 << 31 << "C+";
        QTest::newRow("70%") << 700 << 40 << "D";
        QTest::newRow("66%") << 660 << 42 << "D-";
        QTest::newRow("65.9%") << 659 << 50 << "F";
        QTest::newRow("0%") << 0 << 50 << "F";
    }
    void grades()
    {
        QFETCH(int, correct);
        QFETCH(int, grade);
        QFETCH(QString, text);
        QCOMPARE(gradeOf(correct, 1000), grade);
        QCOMPARE(gradeText(grade), text);
    }

    void dayGradeNeedsAllNineTasks()
    {
        LearningDay perfect = fullDay(10, {10, 10, 10, 10, 10, 10, 10, 10, 10});
        QCOMPARE(tasksCompleted(perfect), 9);
        QCOMPARE(dayGrade(perfect), kGradePerfect);
        QCOMPARE(weightedEfficiency(perfect), 100.0);
        // One wrong answer in exercise 1 (weight 10) out of 660 weighted: 98.5% -> A.
        LearningDay nearly = fullDay(10, {9, 10, 10, 10, 10, 10, 10, 10, 10});
        QCOMPARE(dayGrade(nearly), 10);
        // Dropping one task to 599 points leaves eight completed, and the day gets no grade: 0,
        // with empty text.
        nearly.task[4].points = 599;
        QCOMPARE(tasksCompleted(nearly), 8);
        QCOMPARE(dayGrade(nearly), 0);
        QCOMPARE(gradeText(0), QString());
    }

    void dayValues()
    {
        LearningDay d;
        // Both level examples in this file fit progress as the level sum over five times the
        // expression count. Ten at level 0 and ten at level 5 give 50 over 100, which is 0.5.
        d.levelCount = {10, 0, 0, 0, 0, 10};
        QCOMPARE(learningProgress(d), 0.5);
        // Only the ten at level 5 count as upper here; in monthSeries, levels 3 to 5 sum to 23.
        QCOMPARE(upperCount(d), 10);
        // With nothing asked, efficiency is 0.5; three correct of four asked in task 3 gives 0.75.
        QCOMPARE(dayEfficiency(d), 0.5);
        d.task[3] = {0, 4, 3};
        QCOMPARE(dayEfficiency(d), 0.75);
        QCOMPARE(learningProgress(LearningDay()), 0.0);
        // Which level counts fall into each of the three slices depends on the second argument.
        QCOMPARE(pieValues(d, 0), (std::array<int, 3>{10, 0, 10}));
        d.levelCount = {1, 2, 3, 4, 5, 6};
        QCOMPARE(pieValues(d, 1), (std::array<int, 3>{2, 7, 11}));
        QCOMPARE(pieValues(d, 2), (std::array<int, 3>{15, 6, 0}));
    }

    void monthSeriesCarriesValues()
    {
        std::vector<LearningDay> days;
        // Records are unsorted. The latest one before the month, February 20th, seeds its first
        // days, and the older February 10th is ignored.
        days.push_back(day(QDate(2026, 2, 20), {0, 0, 0, 4, 0, 0}, 3, 3)); // before the month
        days.push_back(day(QDate(2026, 2, 10), {100, 0, 0, 0, 0, 0}, 3, 3)); // older, ignored
        // March 2nd has a record, but nothing was asked and it has no levels. The level values
        // from February 20th carry through, while efficiency falls back to 0.5 instead of carrying
        // February's 3 of 3.
        days.push_back(day(QDate(2026, 3, 2), {0, 0, 0, 0, 0, 0}, 0, 0)); // nothing asked
        days.push_back(day(QDate(2026, 3, 3), {0, 0, 0, 5, 5, 13}, 4, 1));
        const MonthSeries s = monthSeries(days, 2026, 3, 5);
        QCOMPARE(s.progress.size(), size_t(5));
        // Days 1 and 2 carry February 20th: progress 3/5, upper 4.
        QCOMPARE(s.progress[0], 0.6);
        QCOMPARE(s.upper[1], 4.0);
        QCOMPARE(s.efficiency[1], 0.5);
        QCOMPARE(s.upper[2], 23.0);
        QCOMPARE(s.efficiency[2], 0.25);
        QCOMPARE(s.upper[4], 23.0);
        QCOMPARE(s.efficiency[4], 0.5);
        // The largest raw upper value, 23, becomes a scale maximum of 30; an empty month gets 10.
        QCOMPARE(s.rawMaximum, 23);
        QCOMPARE(s.maximum, 30);
    }

    void emptyMonthIsFlat()
    {
        // No records at all: every day has progress 0 and the neutral efficiency 0.5.
        const MonthSeries s = monthSeries({}, 2026, 4, 30);
        QCOMPARE(s.maximum, 10);
        QCOMPARE(s.rawMaximum, 0);
        for (size_t i = 0; i < 30; ++i) {
            QCOMPARE(s.progress[i], 0.0);
            QCOMPARE(s.efficiency[i], 0.5);
        }
    }

    void calendarStartsOnTheFirstDayOfTheWeek_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QDate>("firstCell");
        // June 2026 starts on a Monday, March 2026 on a Sunday.
        QTest::newRow("Monday month, Monday weeks") << QDate(2026, 6, 1) << 1 << QDate(2026, 6, 1);
        QTest::newRow("Sunday month, Monday weeks") << QDate(2026, 3, 1) << 1 << QDate(2026, 2, 23);
        QTest::newRow("Sunday month, Sunday weeks") << QDate(2026, 3, 1) << 0 << QDate(2026, 3, 1);
        // A first-day value outside the week counts as Sunday: June 1st is a Monday, so the grid
        // starts on May 31st.
        QTest::newRow("out of range counts as Sunday") << QDate(2026, 6, 1) << 9 << QDate(2026, 5, 31);
    }
    void calendarStartsOnTheFirstDayOfTheWeek()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstDay);
        QFETCH(QDate, firstCell);
        const auto dates = calendarDates(month.year(), month.month(), firstDay);
        QCOMPARE(dates[0], firstCell);
        // The 42 cells are consecutive days.
        QCOMPARE(dates[41], firstCell.addDays(41));
    }

    void calendarCells()
    {
        std::vector<LearningDay> days;
        LearningDay eight = fullDay(10, {10, 10, 10, 10, 10, 10, 10, 10, 10});
        // Zero points in the last task leaves eight tasks completed, so June 3rd gets no grade.
        eight.task[8].points = 0;
        eight.date = dateToLearnDay(QDate(2026, 6, 3));
        LearningDay nine = fullDay(10, {10, 10, 10, 10, 10, 10, 10, 10, 10});
        nine.date = dateToLearnDay(QDate(2026, 6, 4));
        days = {eight, nine};
        // Weeks start on Monday and June 2026 begins on one, so cell 0 is June 1st, cell 2 June
        // 3rd and cell 3 the given today, June 4th; cell 41 falls in July.
        const auto cells = verbo::calendarCells(days, 2026, 6, 1, QDate(2026, 6, 4));
        QCOMPARE(cells[2].tasks, 8);
        QCOMPARE(cells[2].grade, 0);
        QCOMPARE(cells[3].grade, kGradePerfect);
        QVERIFY(cells[3].today);
        QVERIFY(cells[0].inMonth);
        QVERIFY(!cells[41].inMonth);
    }

    void panelTexts()
    {
        LearningDay d;
        QCOMPARE(learningIntervalText(d), QString("-"));
        // Activity times are fractions of a day: 9:05 is 545 of the day's 1440 minutes.
        d.firstActivity = 45000 + (9 * 60 + 5) / 1440.0;
        d.lastActivity = 45000 + (22 * 60 + 40) / 1440.0;
        QCOMPARE(learningIntervalText(d), QString("09:05 - 22:40"));
        // Times are in milliseconds: 3723400 ms is 3723.4 s, shown as 01:02:03.
        QCOMPARE(learningTimeText(3723400), QString("01:02:03"));
        QCOMPARE(learningTimeText(1500), QString("00:00:02")); // 1.5 s rounds to even
        QCOMPARE(learningTimeText(360000000), QString("00:00:00")); // 100 hours: last two digits
        // The change is the first level minus the second; a drop is drawn in a dark red.
        QCOMPARE(levelChange(5, 2).text, QString("(+3)"));
        QCOMPARE(levelChange(2, 5).text, QString("(-3)"));
        QCOMPARE(levelChange(2, 5).colour, QColor(0x50, 0, 0));
        QCOMPARE(levelChange(2, 2).text, QString("(0)"));
        // Efficiency maps 0..1 onto -100%..+100% around 0.5: 0.75 shows +50.00%.
        QCOMPARE(efficiencyLegendValue(0.75), QString("+50.00%"));
        QCOMPARE(efficiencyLegendValue(0.5), QString("0.00%"));
        QCOMPARE(efficiencyLegendValue(0.0), QString("-100.00%"));
        QCOMPARE(progressLegendValue(0.425), QString("42.50%"));
    }

    void previousDayRecord()
    {
        // Records are out of date order; the result is an index into this vector.
        std::vector<LearningDay> days{day(QDate(2026, 1, 5)), day(QDate(2026, 1, 9)), day(QDate(2026, 1, 7))};
        // At midday on January 9th, that day's own record is skipped and January 7th, at index 2,
        // is the latest earlier one. Nothing precedes January 5th, so the result is -1.
        QCOMPARE(verbo::previousDayRecord(days, dateToLearnDay(QDate(2026, 1, 9)) + 0.5), 2);
        QCOMPARE(verbo::previousDayRecord(days, dateToLearnDay(QDate(2026, 1, 5))), -1);
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
