// The small pictures of the Learning Centre: the grade of a day, the badge of an achievement
// and the task bar of an exercise.
#pragma once

#include "learning/achievements.h"

#include <QImage>
#include <QString>

namespace verbo {

constexpr int kGradeWidth = 56;
constexpr int kGradeHeight = 50;
constexpr int kBadgeSize = 147;
constexpr int kTaskBarWidth = 604;
constexpr int kTaskBarHeight = 23;

// Grade 10..50; a null image for 0 (no grade: the picture is hidden).
QImage drawGradePicture(int grade);

struct BadgeTexts {
    QString shortName; // cut to four characters
    QString dateText; // the level date in the short date format, empty for none
};
QImage drawBadge(int k, const Achievement &achievement, const BadgeTexts &texts);
// The level emblem (0 .. XII) shown on a badge.
QImage drawLevelEmblem(int level);

// The sign picture of a question (index 0..31, see signPictureIndex): one of eight shapes in
// one of four colours.
constexpr int kSignPictureSize = 48;
QImage drawSignPicture(int index);

// Fill of round(points / 600 x 600) pixels, at most 600; the text is drawn from 600 points on.
int taskBarFill(qint64 points);
QImage drawTaskBar(qint64 points, const QString &completedText);

} // namespace verbo
