/*
 * Checks the learning pictures by drawing them in memory and reading single pixels at computed
 * spots: the 3D pie chart and its legend, the monthly line chart and its legend, the calendar,
 * grade letters, badges, sign pictures and the task bar. The at and near helpers compare a pixel
 * with an expected colour within a per-channel tolerance. QVERIFY_COLOUR wraps them so a failure
 * reports where the pixel was and what it held. onTop turns a slice's mid angle and a share of the
 * radius into a point on the pie's top face. Positions for the other pictures come from the
 * drawing code itself (plotArea, dayX, valueY, calendarCellRect), so the probes follow its layout.
 * dump saves pictures only when VERBO_DUMP_PICTURES names a folder.
 */
#include "learning/calendarpicture.h"
#include "learning/learningglossary.h"
#include "learning/learningpictures.h"
#include "learning/linechart.h"
#include "learning/piechart.h"

#include <QtTest>

#include <cmath>

using namespace verbo;

namespace {

// QColor::fromRgba keeps the alpha channel, which several checks rely on.
QColor at(const QImage &image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); }

// Every channel, alpha included, must lie within tolerance: with the default 6, an expected 0xe5
// accepts anything from 0xdf to 0xeb.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A macro rather than a function so QVERIFY2 returns from the calling test. On failure it prints
// the coordinates and the actual colour as #AARRGGBB.
#define QVERIFY_COLOUR(image, x, y, expected)                                                                          \
    QVERIFY2(near(at(image, x, y), expected),                                                                          \
             qPrintable(QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(at(image, x, y).name(QColor::HexArgb))))

// The centre (118,65) moves 5 px towards the slice's mid angle, then the point lies on an ellipse
// with radii 75 across and 30 down, scaled by fraction. Image y grows downwards, so 90 degrees
// points straight below the centre. Example: slice 0 of {1,1,1} spans 30..150, so its mid angle is
// 90; the centre becomes (118,70), and fraction 0.9 gives (118, 70+27) = (118,97).
QPoint onTop(const PieChart::Slice &s, double fraction)
{
    const double mid = (s.start + s.sweep / 2) * M_PI / 180.0;
    const QPointF c(118 + 5 * std::cos(mid), 65 + 5 * std::sin(mid));
    return QPoint(int(std::lround(c.x() + fraction * 75 * std::cos(mid))),
                  int(std::lround(c.y() + fraction * 30 * std::sin(mid))));
}

// VERBO_DUMP_PICTURES=<folder> keeps the pictures for a look by eye.
void dump(const QImage &image, const char *name)
{
    // An unset or empty variable means nothing is written.
    const QString dir = qEnvironmentVariable("VERBO_DUMP_PICTURES");
    if (!dir.isEmpty())
        image.save(dir + u'/' + QLatin1String(name) + QLatin1String(".png"));
}

} // namespace

class TestLearnPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pieSlices()
    {
        // Slices start at 30 degrees and sweep in proportion to their counts: {1,1,2} totals 4.
        // Slice 0 thus covers 360/4 = 90 degrees from 30, slice 1 starts at 120, and the last ends
        // at 30+360 = 390 with 2/4 = 50%.
        const auto s = PieChart::slices({1, 1, 2});
        QCOMPARE(s[0].start, 30.0);
        QCOMPARE(s[0].sweep, 90.0);
        QCOMPARE(s[1].start, 120.0);
        QCOMPARE(s[2].start + s[2].sweep, 390.0);
        QCOMPARE(s[2].percent, 50);
        // With every count zero the first slice takes the whole circle and 100%, and the others
        // sweep nothing.
        const auto empty = PieChart::slices({0, 0, 0});
        QCOMPARE(empty[0].sweep, 360.0);
        QCOMPARE(empty[0].percent, 100);
        QCOMPARE(empty[1].sweep, 0.0);
        // 1 out of 300 is about 0.33%, which comes out as percent 0.
        QCOMPARE(PieChart::slices({1, 0, 299})[0].percent, 0); // below 1%: no label
    }

    void piePicture()
    {
        const QImage image = PieChart::draw({1, 1, 1});
        dump(image, "pie");
        dump(PieChart::draw({12, 30, 200}), "pie2");
        // Pie and legend share this 236 x 140 canvas.
        QCOMPARE(image.size(), QSize(236, 140));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // background "b1b1b100"
        const auto s = PieChart::slices({1, 1, 1});
        // Slice 0 spans 30..150 degrees: the front. Its top face, then its side below it.
        const QPoint top0 = onTop(s[0], 0.9);
        QVERIFY_COLOUR(image, top0.x(), top0.y(), QColor(0xe5, 0xb7, 0x4c));
        QVERIFY_COLOUR(image, 118, 104, QColor(0xcf, 0x95, 0x4e));
        // The shadow lies just below the front side; its alpha must be 0x80 give or take 2.
        QVERIFY(std::abs(qAlpha(image.pixel(118, 109)) - 0x80) <= 2); // shadow, half transparent
        // Slice 2 spans 270..390, so its mid angle is 330, to the right and towards the back.
        // Slice 1 spans 150..270, so its mid angle is 210, to the left. Probing at 0.8 of the
        // radius keeps both points inside the top face.
        const QPoint top2 = onTop(s[2], 0.8);
        QVERIFY_COLOUR(image, top2.x(), top2.y(), QColor(0x37, 0xa4, 0xcf));
        const QPoint top1 = onTop(s[1], 0.8);
        QVERIFY_COLOUR(image, top1.x(), top1.y(), QColor(0xba, 0xcc, 0x51));
        // All zero: one whole slice of the first colour.
        const QImage zero = PieChart::draw({0, 0, 0});
        // Points 60 px left and right of the centre both fall inside the single full slice.
        QVERIFY_COLOUR(zero, 118 + 60, 65, QColor(0xe5, 0xb7, 0x4c));
        QVERIFY_COLOUR(zero, 118 - 60, 65, QColor(0xe5, 0xb7, 0x4c));
    }

    void pieLegend()
    {
        const QImage legend = PieChart::drawLegend({"Rest expressions", "Memorized expressions", ""}, {5, 1, 0}, 2);
        QCOMPARE(legend.size(), QSize(236, 140));
        // The first colour square at the left of the first row.
        QVERIFY_COLOUR(legend, 20, (140 - 72) / 2 + 16, QColor(0xe5, 0xb7, 0x4c));
    }

    void lineChart()
    {
        MonthSeries series;
        // Only maximum feeds the vertical scale here. lineLegend below shows rawMaximum appearing
        // in the legend range of the upper curve instead.
        series.maximum = 100;
        series.rawMaximum = 97;
        // Thirty equal days give flat curves. Progress and efficiency are fractions of maximum
        // (0.2 gives 20, 0.1 gives 10), while upper is already in the chart's units.
        for (int i = 0; i < 30; ++i) {
            series.progress.push_back(0.2);
            series.upper.push_back(60);
            series.efficiency.push_back(0.1);
        }
        const QImage image = LineChart::draw(series);
        dump(image, "line");
        QCOMPARE(image.size(), QSize(870, 200));
        const QRect plot = LineChart::plotArea();
        // The plot area runs from x 15 to 855, and day 30 sits on its right edge.
        QCOMPARE(plot, QRect(15, 20, 840, 160));
        QCOMPARE(LineChart::dayX(30), 855.0);
        // Top band above every curve: its own shade.
        QVERIFY_COLOUR(image, plot.left() + 2, plot.top() + 3, QColor(0xF8, 0xF8, 0xF8));
        // The day dots: upper at 60, progress at 20, efficiency at 10.
        const int x = int(LineChart::dayX(10));
        // Dot colours by curve: efficiency at 10 is orange-yellow, upper at 60 is green, progress
        // at 20 is blue.
        QVERIFY_COLOUR(image, x, int(LineChart::valueY(10, 100)), QColor(0xf9, 0xbb, 0x2d));
        QVERIFY_COLOUR(image, x, int(LineChart::valueY(60, 100)), QColor(0xc0, 0xd6, 0x32));
        QVERIFY_COLOUR(image, x, int(LineChart::valueY(20, 100)), QColor(0x0c, 0xa0, 0xdb));
        // Under the lowest curve three translucent areas tint the band.
        const QColor under = at(image, x + 14, plot.bottom() - 4);
        // 14 px right of day 10 and 4 px above the bottom, the pixel must be tinted (blue under
        // 0xD0) yet fully opaque. The fills are therefore blended over an opaque band.
        QVERIFY(under.blue() < 0xD0 && under.alpha() == 255);
        // Day numbers below the axis: dark pixels in the box of day 1.
        bool dark = false;
        // The loop scans every row below the axis across 13 columns centred on the plot's left
        // edge. A pixel darker than grey 80 with alpha above 200 counts as printed text; the
        // column index is clamped at 0.
        for (int y = plot.bottom() + 2; y < 200; ++y)
            for (int dx = -6; dx <= 6; ++dx)
                dark |= qGray(image.pixel(plot.left() + dx < 0 ? 0 : plot.left() + dx, y)) < 80 &&
                        qAlpha(image.pixel(plot.left() + dx < 0 ? 0 : plot.left() + dx, y)) > 200;
        QVERIFY(dark);
    }

    // A level stretch followed by a drop: the curve keeps to the level up to the last day
    // before the drop instead of bulging above it, as if that day had been higher.
    void lineChartDoesNotOvershootBeforeADrop()
    {
        MonthSeries level, dropping;
        level.maximum = dropping.maximum = 100;
        for (int i = 0; i < 12; ++i) {
            level.progress.push_back(0);
            level.efficiency.push_back(0);
            level.upper.push_back(60);
        }
        dropping = level;
        // The two series differ only in their final upper value, which falls from 60 to 0.
        dropping.upper.back() = 0;
        const QImage a = LineChart::draw(level), b = LineChart::draw(dropping);
        // Between the last two level days, just above the line.
        const int top = int(LineChart::valueY(60, 100));
        // Each pixel 2 to 8 px above the level line, between days 9 and 10, must be identical in
        // both pictures. Any bulge caused by the later drop would show up as a difference there.
        for (double x = LineChart::dayX(9); x <= LineChart::dayX(10); x += 1)
            for (int y = top - 8; y <= top - 2; ++y)
                QVERIFY2(a.pixel(int(x), y) == b.pixel(int(x), y),
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }

    void lineChartDrawsTheLowerOfProgressAndUpperInFront()
    {
        // Progress 0.5 x 100 = 50 and upper 50 end at the same point: the later one covers it.
        MonthSeries series;
        series.maximum = 100;
        series.progress = {0.5, 0.5};
        series.upper = {50, 49};
        series.efficiency = {0.1, 0.1};
        const QImage image = LineChart::draw(series);
        const int x = int(LineChart::dayX(1));
        // Upper ends at 49, below progress at 50, so upper is the lower curve; a probe at 49.5
        // must show its green.
        QVERIFY_COLOUR(image, x, int(LineChart::valueY(49.5, 100)), QColor(0xc0, 0xd6, 0x32));
        series.upper = {50, 51};
        const QImage other = LineChart::draw(series);
        // Now upper ends at 51, so progress is the lower curve; a probe at 50.5 must show its
        // blue.
        QVERIFY_COLOUR(other, x, int(LineChart::valueY(50.5, 100)), QColor(0x0c, 0xa0, 0xdb));
    }

    void lineLegend()
    {
        MonthSeries series;
        series.maximum = 30;
        series.rawMaximum = 23;
        series.progress = {0.425};
        series.upper = {7.9};
        series.efficiency = {0.75};
        const auto lines =
            LineChart::legendLines(series, {"Efficiency", "Upper learning level expressions", "Learning progress"});
        // Efficiency 0.75 shows as +50.00%, three quarters of the way along the -100%..+100%
        // range.
        QCOMPARE(lines[0], QString("Efficiency (-100% - +100%)\n[+50.00%]"));
        // The range uses rawMaximum 23 rather than maximum 30, and 7.9 shows as 7, with the
        // fraction dropped.
        QCOMPARE(lines[1], QString("Upper learning level expressions (0 - 23)\n[7]"));
        // Progress 0.425 shows as 42.50%, on a 0%..100% range.
        QCOMPARE(lines[2], QString("Learning progress (0% - 100%)\n[42.50%]"));
        const QImage legend = LineChart::drawLegend(series, {"Efficiency", "Upper", "Progress"});
        dump(legend, "linelegend");
        QCOMPARE(legend.size(), QSize(870, 200));
    }

    void calendar()
    {
        std::vector<LearningDay> days;
        LearningDay done;
        done.date = dateToLearnDay(QDate(2026, 6, 3));
        // Every task of June 3rd gets the same three values.
        for (auto &t : done.task)
            t = {600, 10, 10};
        days.push_back(done);
        // The grid starts on May 31st, so a cell's index is its day count from there: June 3rd is
        // cell 3 and June 10th is cell 10.
        const auto cells = calendarCells(days, 2026, 6, 0, QDate(2026, 6, 10));
        const QImage image = drawCalendar(cells);
        dump(image, "calendar");
        QCOMPARE(image.size(), QSize(376, 324));
        // First cell: May 31st, another month: no cell picture.
        QCOMPARE(cells[0].date, QDate(2026, 5, 31));
        const QRect other = calendarCellRect(0);
        QCOMPARE(other, QRect(6, 6, 52, 52));
        // A day outside the month leaves its cell fully transparent.
        QCOMPARE(qAlpha(image.pixel(other.left() + 4, other.top() + 30)), 0);
        // Today (June 10th, cell 10): the warm "today" picture; June 9th: the grey one.
        const QRect today = calendarCellRect(10);
        const QColor warm = at(image, today.left() + 5, today.top() + 30);
        QVERIFY(warm.red() > 0xE0 && warm.blue() < 0x80);
        const QRect plain = calendarCellRect(9);
        const QColor grey = at(image, plain.left() + 5, plain.top() + 30);
        // Grey means red and blue lie within 0x30 of each other, and alpha is full.
        QVERIFY(std::abs(grey.red() - grey.blue()) < 0x30 && grey.alpha() == 255);
        // June 3rd (cell 3): the marker at the lower right.
        const QRect marked = calendarCellRect(3);
        const QColor marker = at(image, marked.right() - 7, marked.bottom() - 7);
        // The marker counts as green when green exceeds red by more than 40.
        QVERIFY2(marker.green() > marker.red() + 40, qPrintable(marker.name()));
        QCOMPARE(calendarMonthLine("June", 2026), QString("June 2026"));
    }

    void gradePicture()
    {
        // Grade 0 gives a null image, which has no size at all.
        QVERIFY(drawGradePicture(0).isNull());
        const QImage aPlus = drawGradePicture(11);
        dump(aPlus, "gradeaplus");
        dump(drawGradePicture(42), "graded-");
        QCOMPARE(aPlus.size(), QSize(56, 50));
        const QImage a = drawGradePicture(10);
        const QImage aMinus = drawGradePicture(12);
        // The plus sits right of the letter, 2 pixels above the middle; the minus 6 below it.
        int plusRow = -1, minusRow = -1;
        // The loop scans columns 40..51 for the first row where each variant differs from the
        // plain letter. The minus must start more than 6 rows below the plus.
        for (int y = 0; y < 50; ++y) {
            for (int x = 40; x < 52; ++x) {
                if (aPlus.pixel(x, y) != a.pixel(x, y) && plusRow < 0)
                    plusRow = y;
                if (aMinus.pixel(x, y) != a.pixel(x, y) && minusRow < 0)
                    minusRow = y;
            }
        }
        QVERIFY(plusRow >= 0 && minusRow >= 0);
        QVERIFY(minusRow > plusRow + 6);
    }

    void badge()
    {
        Achievement half;
        half.value = 570; // halfway from I (380) to II (760)
        half.level = 1;
        half.snapshotValue = 380;
        half.snapshotLevel = 1;
        // The badge is 147 x 147. Row 120 holds a bar starting at x 21, and the two probes sit at
        // 30 px and 80 px along it.
        const QImage image = drawBadge(0, half, {"TBBX", "2026-06-10"});
        dump(image, "badge");
        Achievement risen = half;
        risen.level = 10;
        risen.value = 25000;
        dump(drawBadge(0, risen, {"TBB", "2026-06-10"}), "badge10");
        QCOMPARE(image.size(), QSize(147, 147));
        const QColor filled = at(image, 21 + 30, 120);
        const QColor empty = at(image, 21 + 80, 120);
        // At half progress the near probe is filled green and the far one is not.
        QVERIFY2(filled.green() > 0x60 && filled.green() > filled.red(), qPrintable(filled.name()));
        QVERIFY(empty.green() < 0x40);
        // A fresh badge: nothing filled.
        const QImage fresh = drawBadge(0, Achievement(), {"TBB", QString()});
        // A default Achievement leaves even the bar's start unfilled.
        QVERIFY(at(fresh, 21 + 2, 120).green() < 0x40);
    }

    void signPictures()
    {
        // Thirty-two different pictures, each with something drawn in its middle.
        QSet<QByteArray> seen;
        for (int i = 0; i < 32; ++i) {
            const QImage image = drawSignPicture(i);
            QCOMPARE(image.size(), QSize(48, 48));
            QCOMPARE(qAlpha(image.pixel(24, 30)), 255);
            // The raw pixel bytes serve as the set key, so 32 entries prove 32 distinct pictures.
            seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        }
        QCOMPARE(seen.size(), 32);
        // An index outside 0..31 still yields a picture of the normal size.
        QCOMPARE(drawSignPicture(99).size(), QSize(48, 48));
    }

    void taskBar()
    {
        // The fill is clamped to 0..600: 300 stays 300 and 5000 becomes 600.
        QCOMPARE(taskBarFill(0), 0);
        QCOMPARE(taskBarFill(300), 300);
        QCOMPARE(taskBarFill(5000), 600);
        const QImage bar = drawTaskBar(300, "Exercise completed");
        // The bar is 604 px wide, and the probes are offset 2 px from its left.
        QCOMPARE(bar.size(), QSize(604, 23));
        // At fill 300, x 292 lies inside the green part and x 322 beyond it, where green and red
        // are nearly equal.
        QVERIFY(at(bar, 2 + 290, 11).green() > at(bar, 2 + 290, 11).red() + 40);
        QVERIFY(std::abs(at(bar, 2 + 320, 11).green() - at(bar, 2 + 320, 11).red()) < 20);
        // Completed: the white text appears over the middle.
        const QImage done = drawTaskBar(600, "Exercise completed");
        dump(done, "taskbar");
        bool white = false;
        // The text is searched for on the middle row, between x 250 and 349.
        for (int x = 250; x < 350; ++x)
            white |= qRed(done.pixel(x, 11)) > 0xE0 && qGreen(done.pixel(x, 11)) > 0xE0;
        QVERIFY(white);
    }
};

QTEST_MAIN(TestLearnPictures)
#include "tst_learnpictures.moc"
