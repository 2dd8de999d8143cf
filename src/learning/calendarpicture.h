// The month calendar of the overview: 7 x 6 cells of 52 x 52 on a 376 x 324 picture.
#pragma once

#include "learning/statistics.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>

namespace verbo {

constexpr int kCalendarWidth = 376;
constexpr int kCalendarHeight = 324;
constexpr int kCalendarCell = 52;

// Where cell i (0..41, row by row) lies in the picture.
QRect calendarCellRect(int i);
QImage drawCalendar(const std::array<CalendarCell, 42> &cells);
// "March 2026" from the month name of the language.
QString calendarMonthLine(const QString &monthName, int year);

} // namespace verbo
