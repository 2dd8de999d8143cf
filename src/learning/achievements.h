// The fifteen achievements: measures over the day records, levels I to XII with the date they
// were reached, the snapshot before the last day of practice, points and badge progress.
#pragma once

#include "learning/learningrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace verbo {

constexpr int kAchievementCount = 15;
constexpr int kAchievementLevels = 12;
constexpr int kNetTimeAchievement = 4; // measured in seconds, shown as hours and minutes
constexpr qint64 kFullPoints = 100000; // every measure exactly at its top threshold

using Thresholds = std::array<qint64, kAchievementLevels>;
const Thresholds &achievementThresholds(int k);
// The value needed for level (0 needs nothing).
qint64 levelThreshold(int k, int level);

struct Achievement {
    qint64 value = 0;
    int level = 0;
    DateTime levelDate = 0; // the record at which the current level was reached; 0 for none
    qint64 snapshotValue = 0;
    int snapshotLevel = 0;
};

struct AchievementSet {
    std::array<Achievement, kAchievementCount> items{};
    qint64 points = 0;
    qint64 snapshotPoints = 0;
};

// Walks the day records in stored order.
AchievementSet computeAchievements(const std::vector<LearningDay> &days);
// Points of a set of values: the share of each top threshold (beyond it a tenth as much),
// doubled except for the net time, summed, scaled to 100000 / 29 and rounded halves to even.
qint64 achievementPoints(const std::array<qint64, kAchievementCount> &values);

// Progress towards the next level in percent (0..100) for the badge bar.
int levelProgress(int k, qint64 value, int level);
struct BadgeProgress {
    int current = 0; // p
    int snapshot = 0; // p0
    bool rose = false; // the level rose since the snapshot
};
BadgeProgress badgeProgress(int k, const Achievement &a);

QString romanNumeral(int level); // "I" .. "XII", "" for 0
// "#,###,##0" with the given group separator.
QString groupedNumber(qint64 value, QChar separator = QLatin1Char(','));
// The value as the badge shows it (net time as hours ":" minutes).
QString achievementValueText(int k, qint64 value, QChar separator = QLatin1Char(','));
// "+" and the gain since the snapshot (net time in whole minutes); empty when nothing was gained.
QString achievementGainText(int k, const Achievement &a, QChar separator = QLatin1Char(','));
// Localisation keys of the names.
QString achievementNameKey(int k); // "[Achievements]nameAchieve07"
QString achievementShortNameKey(int k); // "[Achievements]shortNameAchieve07"

} // namespace verbo
