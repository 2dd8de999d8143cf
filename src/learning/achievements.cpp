/*
 * Turns the stored day records into the fifteen achievement measures and their levels, then
 * derives points, badge bars and display texts from them. computeAchievements walks the records
 * once, keeping running totals, and after each record rewrites all fifteen values and raises
 * levels against the tables chosen by achievementThresholds. The state after the second-to-last
 * record is kept as the snapshot, so a badge can show what the last record added.
 */
#include "learning/achievements.h"

#include "learning/lesson.h"
#include "learning/statistics.h"

#include <cmath>

namespace verbo {

namespace {

const Thresholds kQuestions{380, 760, 1155, 1756, 2669, 4057, 6166, 9373, 14247, 21655, 32916, 50032};
const Thresholds kDays{3, 5, 7, 11, 16, 24, 37, 56, 85, 130, 197, 300};
const Thresholds kUpper{8, 15, 23, 35, 53, 81, 123, 187, 285, 433, 658, 1001};
const Thresholds kSeconds{1368, 2736, 4159, 6321, 9608, 14605, 22199, 33743, 51289, 77959, 118497, 180116};
const Thresholds kPairPoints{27, 55, 83, 126, 192, 292, 444, 675, 1026, 1559, 2370, 3602};
const Thresholds kSinglePoints{14, 27, 42, 63, 96, 146, 222, 337, 513, 780, 1185, 1801};
const Thresholds kAllPoints{123, 246, 374, 569, 865, 1314, 1998, 3037, 4616, 7016, 10665, 16210};
const Thresholds kPerfect{1, 3, 5, 7, 11, 16, 25, 37, 57, 87, 132, 200};

} // namespace

// Some measures share a table: 0 and 1, 2 and 5, 6 and 7; k 8 to 12, and any k outside 0..14, fall
// to the single-exercise point table.
const Thresholds &achievementThresholds(int k)
{
    switch (k) {
    case 0:
    case 1:
        return kQuestions;
    case 2:
    case 5:
        return kDays;
    case 3:
        return kUpper;
    case 4:
        return kSeconds;
    case 6:
    case 7:
        return kPairPoints;
    case 13:
        return kAllPoints;
    case 14:
        return kPerfect;
    default:
        return kSinglePoints;
    }
}

qint64 levelThreshold(int k, int level)
{
    if (level <= 0)
        return 0;
    // Levels above the top are capped, so level 13 or more reads the last entry; level 1 reads
    // index 0.
    return achievementThresholds(k)[size_t(std::min(level, kAchievementLevels) - 1)];
}

AchievementSet computeAchievements(const std::vector<LearningDay> &days)
{
    AchievementSet out;
    qint64 asked = 0, correct = 0, fullDays = 0, upperMax = 0, seconds = 0, perfectDays = 0;
    qint64 streak = 0, longest = 0;
    DateTime lastActive = 0;
    std::array<qint64, kExerciseCount> points{};
    std::array<qint64, kAchievementCount> values{};

    for (size_t r = 0; r < days.size(); ++r) {
        const LearningDay &d = days[r];
        const qint64 dayAsked = askedTotal(d);
        asked += dayAsked;
        for (int k = 0; k < kExerciseCount; ++k) {
            correct += d.task[size_t(k)].correct;
            points[size_t(k)] += d.task[size_t(k)].points;
        }
        fullDays += tasksCompleted(d) == kExerciseCount;
        // Not a sum: the largest total, on any single record, of the level counts at indexes 3 to
        // 5.
        upperMax = std::max<qint64>(upperMax, qint64(d.levelCount[3]) + d.levelCount[4] + d.levelCount[5]);
        seconds += d.netTimeMs / 1000;
        perfectDays += dayGrade(d) == kGradePerfect;
        if (dayAsked > 0) {
            // The streak grows only when this active record's date is exactly one after the
            // previous active one; a gap or a record with no questions asked restarts it.
            streak = streak > 0 && d.date == lastActive + 1 ? streak + 1 : 1;
            lastActive = d.date;
            longest = std::max(longest, streak);
        } else {
            streak = 0;
        }
        qint64 allPoints = 0;
        for (qint64 p : points)
            allPoints += p;

        // Point measures are whole thousands, truncated; the array is rebuilt on every record, so
        // after the loop it holds the last record's totals, or all zeros for no records.
        values = {asked,
                  correct,
                  fullDays,
                  upperMax,
                  seconds,
                  longest,
                  (points[0] + points[1]) / 1000,
                  (points[2] + points[3]) / 1000,
                  points[4] / 1000,
                  points[5] / 1000,
                  points[6] / 1000,
                  points[7] / 1000,
                  points[8] / 1000,
                  allPoints / 1000,
                  perfectDays};
        for (int k = 0; k < kAchievementCount; ++k) {
            Achievement &a = out.items[size_t(k)];
            a.value = values[size_t(k)];
            // One record may lift a measure several levels at once; each is dated by this record.
            while (a.level < kAchievementLevels && a.value >= levelThreshold(k, a.level + 1)) {
                ++a.level;
                a.levelDate = d.date;
            }
        }
        // Taken after the second-to-last record, so it is the state before the last one; with
        // fewer than two records the snapshot stays at zero.
        if (days.size() >= 2 && r == days.size() - 2) {
            for (Achievement &a : out.items) {
                a.snapshotValue = a.value;
                a.snapshotLevel = a.level;
            }
        }
    }

    std::array<qint64, kAchievementCount> snapshot{};
    for (int k = 0; k < kAchievementCount; ++k)
        snapshot[size_t(k)] = out.items[size_t(k)].snapshotValue;
    out.points = achievementPoints(values);
    out.snapshotPoints = achievementPoints(snapshot);
    return out;
}

qint64 achievementPoints(const std::array<qint64, kAchievementCount> &values)
{
    double sum = 0;
    for (int k = 0; k < kAchievementCount; ++k) {
        // Example: a value at 1.5 times its top threshold gives h = 1.05. With every measure
        // exactly at its top, fourteen doubled shares plus the net-time share sum to 29, which
        // scales to kFullPoints.
        double h = double(values[size_t(k)]) / double(levelThreshold(k, kAchievementLevels));
        if (h > 1)
            h = (h - 1) / 10 + 1;
        if (k != kNetTimeAchievement)
            h *= 2;
        sum += h;
    }
    return roundHalfEven(sum / 29.0 * double(kFullPoints));
}

int levelProgress(int k, qint64 value, int level)
{
    if (level >= kAchievementLevels)
        return 100;
    const qint64 from = levelThreshold(k, level);
    const qint64 to = levelThreshold(k, level + 1);
    // Example for k = 14: level 2 spans 3 to 5, so value 4 gives 0.5 and 50 percent; results
    // outside the span are clamped to 0..100.
    const double share = double(value - from) / double(to - from);
    return int(std::clamp<qint64>(roundHalfEven(share * 100.0), 0, 100));
}

BadgeProgress badgeProgress(int k, const Achievement &a)
{
    BadgeProgress p;
    p.rose = a.level > a.snapshotLevel;
    p.current = levelProgress(k, a.value, a.level);
    // At the top level the snapshot bar is full only if the top was already reached at the
    // snapshot; below it, a rise empties the snapshot bar, since its progress belonged to a lower
    // level's span.
    if (a.level >= kAchievementLevels)
        p.snapshot = a.snapshotLevel >= kAchievementLevels ? 100 : 0;
    else
        p.snapshot = p.rose ? 0 : levelProgress(k, a.snapshotValue, a.snapshotLevel);
    return p;
}

QString romanNumeral(int level)
{
    static const char *const numerals[] = {"",    "I",    "II", "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX", "X",   "XI", "XII"};
    return level >= 0 && level <= kAchievementLevels ? QString::fromLatin1(numerals[level]) : QString();
}

QString groupedNumber(qint64 value, QChar separator)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Separators go in from the right every three digits: 1234567 gets one at 4, then at 1, giving
    // 1,234,567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return negative ? u'-' + digits : digits;
}

QString achievementValueText(int k, qint64 value, QChar separator)
{
    // Seconds shown as whole hours and zero-padded minutes: 3725 gives 1:02.
    if (k == kNetTimeAchievement)
        return groupedNumber(value / 3600, separator) + u':' +
               QStringLiteral("%1").arg(value / 60 % 60, 2, 10, QLatin1Char('0'));
    return groupedNumber(value, separator);
}

QString achievementGainText(int k, const Achievement &a, QChar separator)
{
    qint64 gain = a.value - a.snapshotValue;
    // Net time gains are whole minutes, so a gain under 60 seconds gives an empty text.
    if (k == kNetTimeAchievement)
        gain = (a.value - a.snapshotValue) / 60;
    if (a.value <= a.snapshotValue || gain <= 0)
        return QString();
    return u'+' + groupedNumber(gain, separator);
}

QString achievementNameKey(int k)
{
    return QStringLiteral("[Achievements]nameAchieve%1").arg(k, 2, 10, QLatin1Char('0'));
}

QString achievementShortNameKey(int k)
{
    return QStringLiteral("[Achievements]shortNameAchieve%1").arg(k, 2, 10, QLatin1Char('0'));
}

} // namespace verbo
