// LineChart: the month chart of learning progress, upper-level expressions and efficiency
// on an 870 x 200 picture, and its legend.
#pragma once

#include "learning/statistics.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace verbo {

struct LineLegendTexts {
    QString efficiency; // "Efficiency"
    QString upper; // "Upper learning level expressions"
    QString progress; // "Learning progress"
};

class LineChart {
public:
    static constexpr int kWidth = 870;
    static constexpr int kHeight = 200;
    static constexpr int kPlotWidth = 840; // a multiple of 30
    static constexpr int kPlotHeight = 160; // a multiple of 10
    static constexpr int kBands = 10;

    static QRect plotArea(); // centred in the picture
    // x of day position i (0..30) and y of a value on the scale 0..maximum.
    static double dayX(int i);
    static double valueY(double value, double maximum);

    // The chart of the series; the days 1..n of the series are drawn.
    static QImage draw(const MonthSeries &series);
    // The legend: the three captions with today's values and the two scales.
    static QImage drawLegend(const MonthSeries &series, const LineLegendTexts &texts);
    // The three legend lines (caption, range, line break, value), in drawing order:
    // efficiency, upper level, learning progress.
    static std::array<QString, 3> legendLines(const MonthSeries &series, const LineLegendTexts &texts);
};

} // namespace verbo
