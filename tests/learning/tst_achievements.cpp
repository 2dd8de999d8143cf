/*
 * Tests computeAchievements on lists of LearningDay records: the thresholds at which levels rise,
 * the date and snapshot stored when a level is reached, streaks, point and time measures, the
 * combined point score, badge progress percentages and display texts. Days are built with the
 * active helper, and achievements are read by their index in the returned items array. These are
 * plain function tests run without a GUI.
 */
#include "learning/achievements.h"
#include "learning/lesson.h"

#include <QtTest>

using namespace verbo;

namespace {

// active fills only task 0; asked defaults to 1 so the record counts as practised, and asked 0
// makes an idle record, as the streak rows use.
LearningDay active(DateTime date, int asked = 1, int correct = 0)
{
    LearningDay d;
    d.date = date;
    d.task[0].asked = asked;
    d.task[0].correct = correct;
    return d;
}

} // namespace

class TestAchievements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingPractised()
    {
        const AchievementSet a = computeAchievements({});
        QCOMPARE(a.points, qint64(0));
        for (const Achievement &item : a.items) {
            QCOMPARE(item.level, 0);
            QCOMPARE(item.value, qint64(0));
            QCOMPARE(item.levelDate, 0.0);
        }
    }

    // The rows bracket the thresholds: 379 asked stays at level 0 and 380 reaches I, while 50032
    // and 900000 both give XII, so levels stop at 12.
    void busyBeeThreshold_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("level");
        QTest::newRow("379") << 379 << 0;
        QTest::newRow("380") << 380 << 1;
        QTest::newRow("50032") << 50032 << 12;
        QTest::newRow("beyond the top") << 900000 << 12;
    }
    void busyBeeThreshold()
    {
        QFETCH(int, asked);
        QFETCH(int, level);
        const AchievementSet a = computeAchievements({active(45000, asked, 2)});
        QCOMPARE(a.items[0].level, level);
        // levelDate is the date of the record that reached the level, and stays 0 while the level
        // is 0.
        QCOMPARE(a.items[0].levelDate, level ? 45000.0 : 0.0);
        QCOMPARE(a.items[1].value, qint64(2));
    }

    void levelsRiseOnTheRecordThatReachesThem()
    {
        // 200 + 200 questions: level I is reached on the second day.
        const AchievementSet a = computeAchievements({active(45000, 200), active(45001, 200)});
        // With 200 questions on day 45000 and 200 more on 45001, the total of 400 passes 380 only
        // on the second record, so the snapshot keeps the state before it: value 200, level 0.
        QCOMPARE(a.items[0].level, 1);
        QCOMPARE(a.items[0].levelDate, 45001.0);
        QCOMPARE(a.items[0].snapshotValue, qint64(200));
        QCOMPARE(a.items[0].snapshotLevel, 0);
        const BadgeProgress p = badgeProgress(0, a.items[0]);
        QVERIFY(p.rose);
        QCOMPARE(p.snapshot, 0);
        QCOMPARE(p.current, 5); // 20 of 380 on the way to II
    }

    void streak_data()
    {
        QTest::addColumn<QList<int>>("dates"); // negative: a record without questions
        QTest::addColumn<int>("longest");
        QTest::newRow("three in a row") << QList<int>{1, 2, 3} << 3;
        // A record without questions breaks a run just as a missing date does: 1, 2, 4 to 7
        // restarts at 4 and gives a run of 4.
        QTest::newRow("broken by an idle record") << QList<int>{1, 2, -3, 4} << 2;
        QTest::newRow("a gap") << QList<int>{1, 2, 4, 5, 6, 7} << 4;
        QTest::newRow("single") << QList<int>{5} << 1;
    }
    void streak()
    {
        QFETCH(QList<int>, dates);
        QFETCH(int, longest);
        std::vector<LearningDay> days;
        for (int d : dates)
            days.push_back(active(45000 + std::abs(d), d > 0 ? 1 : 0));
        const AchievementSet a = computeAchievements(days);
        QCOMPARE(a.items[5].value, qint64(longest));
        QCOMPARE(a.items[5].level, longest >= 3 ? 1 : 0);
    }

    void taskPointsAndTimeMeasures()
    {
        LearningDay d = active(45000);
        d.task[4].points = 1999;
        d.task[0].points = 700;
        d.task[1].points = 400;
        d.netTimeMs = 2999;
        LearningDay e = active(45001);
        e.netTimeMs = 1999;
        const AchievementSet a = computeAchievements({d, e});
        QCOMPARE(a.items[8].value, qint64(1)); // 1999 / 1000
        QCOMPARE(a.items[6].value, qint64(1)); // (700 + 400) / 1000
        QCOMPARE(a.items[13].value, qint64(3)); // 3099 / 1000
        // Net time is cut to whole seconds per day, 2999 ms to 2 and 1999 ms to 1, giving 3; the
        // 4998 ms total would give 4.
        QCOMPARE(a.items[4].value, qint64(3)); // 2 + 1 seconds
    }

    void perfectAndCompleteDays()
    {
        LearningDay d = active(45000, 0);
        // Both days give every task the same three values; day e then lowers task 2's correct
        // count to 5.
        for (auto &t : d.task)
            t = {600, 10, 10};
        d.levelCount = {0, 0, 0, 5, 2, 1};
        LearningDay e = d;
        e.date = 45001;
        e.task[2].correct = 5;
        const AchievementSet a = computeAchievements({d, e});
        // Item 2 counts both days, while item 14 counts only day d, the one whose tasks are all
        // fully correct.
        QCOMPARE(a.items[2].value, qint64(2));
        QCOMPARE(a.items[14].value, qint64(1));
        QCOMPARE(a.items[14].level, 1);
        // 8 is one day's level counts, 5 + 2 + 1, not the 16 that summing both days would give.
        QCOMPARE(a.items[3].value, qint64(8));
        QCOMPARE(a.items[3].level, 1);
    }

    void points()
    {
        std::array<qint64, kAchievementCount> values{};
        QCOMPARE(achievementPoints(values), qint64(0));
        for (int k = 0; k < kAchievementCount; ++k)
            values[size_t(k)] = levelThreshold(k, 12);
        QCOMPARE(achievementPoints(values), kFullPoints);
        // One measure at twice its top: 1.1 (doubled 2.2) instead of 2 (doubled 4).
        values[0] *= 2;
        QCOMPARE(achievementPoints(values), roundHalfEven((29.0 + 0.2) / 29.0 * 100000));
        // (29 + 0.2) / 29 * 100000 is 100689.66, which rounds to 100690.
        QCOMPARE(achievementPoints(values), qint64(100690));
        // The net time counts once: half of its top gives 0.5 / 29.
        std::array<qint64, kAchievementCount> time{};
        time[4] = 90058;
        // 0.5 / 29 * 100000 is 1724.14, which rounds to 1724.
        QCOMPARE(achievementPoints(time), qint64(1724));
    }

    void badgeProgressAtTheTop()
    {
        Achievement a;
        a.value = 60000;
        a.level = 12;
        a.snapshotValue = 55000;
        a.snapshotLevel = 12;
        // At level 12 the badge is full, and a snapshot counts as 100 only if it was at level 12
        // too.
        QCOMPARE(badgeProgress(0, a).current, 100);
        QCOMPARE(badgeProgress(0, a).snapshot, 100);
        a.snapshotLevel = 11;
        QCOMPARE(badgeProgress(0, a).snapshot, 0);
        Achievement mid;
        mid.value = 570;
        mid.level = 1;
        mid.snapshotValue = 475;
        mid.snapshotLevel = 1;
        QCOMPARE(badgeProgress(0, mid).current, 50);
        QCOMPARE(badgeProgress(0, mid).snapshot, 25);
    }

    void texts()
    {
        QCOMPARE(romanNumeral(0), QString());
        QCOMPARE(romanNumeral(9), QString("IX"));
        QCOMPARE(romanNumeral(12), QString("XII"));
        QCOMPARE(groupedNumber(1234567), QString("1,234,567"));
        QCOMPARE(groupedNumber(999), QString("999"));
        QCOMPARE(groupedNumber(0), QString("0"));
        // Item 4 holds seconds and shows hours and minutes: 3 h 7 min 59 s gives 3:07, dropping
        // the seconds.
        QCOMPARE(achievementValueText(4, 3 * 3600 + 7 * 60 + 59), QString("3:07"));
        QCOMPARE(achievementValueText(0, 12345), QString("12,345"));
        Achievement a;
        a.value = 5000;
        a.snapshotValue = 3000;
        QCOMPARE(achievementGainText(0, a), QString("+2,000"));
        // The 2000-second gain is shown in whole minutes, 2000 / 60 = 33.3, hence +33; an equal
        // snapshot gives empty text.
        QCOMPARE(achievementGainText(4, a), QString("+33"));
        a.snapshotValue = 5000;
        QCOMPARE(achievementGainText(0, a), QString());
        QCOMPARE(achievementNameKey(7), QString("[Achievements]nameAchieve07"));
    }
};

QTEST_GUILESS_MAIN(TestAchievements)
#include "tst_achievements.moc"
