/*
 * Paints the month chart and its legend into pictures of kWidth x kHeight. plotArea, dayX and
 * valueY form the shared coordinate system. draw lays out the banded grid, then hands each series
 * to drawSeries, which maps its points through dayX and valueY and smooths them with curve.
 * drawLegend places the captions from legendLines and the two scales on the same eleven grid
 * lines. Progress and efficiency are shares from 0 to 1, multiplied by the chart maximum, while
 * the upper-level series is already a count on that scale.
 */
#include "learning/linechart.h"

#include "learning/paintutil.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace verbo {

using namespace paint;

namespace {

// The legend swatches use the same three colours, in the order efficiency, upper, progress.
const QColor kProgress = hex("0ca0db");
const QColor kUpper = hex("c0d632");
const QColor kEfficiency = hex("f9bb2d");

// The curve through the points as a cardinal spline (tension 0.5) in Bezier segments. At a
// turning point (or where one side is flat) the tangent is level, and no control point
// leaves the height band of its segment: the curve never shows a value that no day had,
// such as a bulge above 100% before a drop.
QPainterPath curve(const std::vector<QPointF> &pts)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts[0]);
    const size_t n = pts.size();
    std::vector<QPointF> tangent(n);
    for (size_t i = 0; i < n; ++i) {
        // An end point stands in for its missing neighbour, so an end tangent is half of the first
        // or last step.
        const QPointF before = pts[i == 0 ? 0 : i - 1];
        const QPointF after = pts[std::min(n - 1, i + 1)];
        tangent[i] = (after - before) / 2.0;
        // The product is zero or below when the neighbours lie on the same side or one is level:
        // heights 10, 30, 20 give 20 x -10 < 0, so the tangent at 30 is level.
        if (i > 0 && i + 1 < n && (pts[i].y() - before.y()) * (after.y() - pts[i].y()) <= 0)
            tangent[i].setY(0);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF p1 = pts[i];
        const QPointF p2 = pts[i + 1];
        const double low = std::min(p1.y(), p2.y()), high = std::max(p1.y(), p2.y());
        QPointF c1 = p1 + tangent[i] / 3.0;
        QPointF c2 = p2 - tangent[i + 1] / 3.0;
        c1.setY(std::clamp(c1.y(), low, high));
        c2.setY(std::clamp(c2.y(), low, high));
        path.cubicTo(c1, c2, p2);
    }
    return path;
}

void drawSeries(QPainter &p, const std::vector<double> &values, double scale, double maximum, const QColor &colour)
{
    if (values.empty())
        return;
    const QRect plot = LineChart::plotArea();
    std::vector<QPointF> pts;
    pts.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        pts.emplace_back(LineChart::dayX(int(i)), LineChart::valueY(values[i] * scale, maximum));
    const QPainterPath line = curve(pts);
    QPainterPath area = line;
    // The area closes one pixel below plot.bottom(), at top + kPlotHeight, so the fill meets the
    // base line with no gap.
    area.lineTo(pts.back().x(), plot.bottom() + 1);
    area.lineTo(pts.front().x(), plot.bottom() + 1);
    area.closeSubpath();
    QColor fill = colour;
    // The translucent fill lets a series drawn earlier show through.
    fill.setAlpha(96);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(area);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPointF &pt : pts)
        p.drawEllipse(pt, 2.5, 2.5);
}

} // namespace

QRect LineChart::plotArea()
{
    // With 870 x 200 and 840 x 160 the plot starts at x 15, y 20.
    return QRect((kWidth - kPlotWidth) / 2, (kHeight - kPlotHeight) / 2, kPlotWidth, kPlotHeight);
}

// 840 / 30 gives 28 pixels per day: day 0 at x 15, day 30 at 855, one past plot.right() (854, as a
// QRect's right is left + width - 1).
double LineChart::dayX(int i) { return plotArea().left() + double(i) * kPlotWidth / 30.0; }

double LineChart::valueY(double value, double maximum)
{
    const QRect plot = plotArea();
    // A maximum of zero or below puts every value on the base line instead of dividing by zero.
    // Value 50 of 200 gives share 0.25 and y = 20 + 160 - 40 = 140.
    const double share = maximum > 0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
    return plot.top() + kPlotHeight - share * kPlotHeight;
}

QImage LineChart::draw(const MonthSeries &series)
{
    QImage image = newImage(kWidth, kHeight);
    QPainter p(&image);
    const QRect plot = plotArea();
    // 160 / 10 gives 16-pixel bands in alternating greys.
    const int band = kPlotHeight / kBands;
    for (int i = 0; i < kBands; ++i)
        p.fillRect(QRect(plot.left(), plot.top() + i * band, kPlotWidth, band),
                   i % 2 ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xF8, 0xF8, 0xF8));
    QPen dash(QColor(0xC0, 0xC0, 0xC0), 1);
    dash.setDashPattern({5, 3}); // five pixels drawn every eight
    p.setPen(dash);
    // Eleven dashed lines; the last, at 20 + 160 = 180, is the base line.
    for (int i = 0; i <= kBands; ++i) {
        const int y = plot.top() + i * band;
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    // 31 vertical lines, one for each day position 0..30.
    for (int i = 0; i <= 30; ++i) {
        const int x = int(dayX(i));
        p.drawLine(x, plot.top(), x, plot.bottom());
    }

    p.setRenderHint(QPainter::Antialiasing);
    // the smooth curves may swing a little beyond their points: keep them inside the plot
    p.setClipRect(plot.adjusted(0, -2, 1, 1));
    // A maximum under 1 is raised to 1, so the scale is always positive.
    const double m = std::max(1, series.maximum);
    const size_t n = series.progress.size();
    // The series painted later lies in front. When the upper curve ends below the progress curve,
    // progress is painted first so the lower upper curve stays visible; otherwise, or when the
    // lengths differ, upper goes behind. Efficiency is always on top.
    const bool upperInFront = n > 0 && n == series.upper.size() && series.upper.back() < series.progress.back() * m;
    if (upperInFront) {
        drawSeries(p, series.progress, m, m, kProgress);
        drawSeries(p, series.upper, 1.0, m, kUpper);
    } else {
        drawSeries(p, series.upper, 1.0, m, kUpper);
        drawSeries(p, series.progress, m, m, kProgress);
    }
    drawSeries(p, series.efficiency, m, m, kEfficiency);
    p.setClipping(false);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font(8));
    // Labels 1..n sit under day positions 0..n-1, at most 31 of them.
    for (size_t i = 0; i < n && i < 31; ++i) {
        const QRect box(int(dayX(int(i))) - 12, plot.bottom() + 2, 24, kHeight - plot.bottom() - 2);
        haloText(p, box, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1), Qt::black, Qt::white);
    }
    return image;
}

std::array<QString, 3> LineChart::legendLines(const MonthSeries &series, const LineLegendTexts &texts)
{
    // With an empty series, efficiency shows 0.5, the 0% mark of the left scale, and the others
    // show 0.
    const double e = series.efficiency.empty() ? 0.5 : series.efficiency.back();
    const double u = series.upper.empty() ? 0 : series.upper.back();
    const double pr = series.progress.empty() ? 0 : series.progress.back();
    return {texts.efficiency + QStringLiteral(" (-100% - +100%)\n[") + efficiencyLegendValue(e) + u']',
            texts.upper + QStringLiteral(" (0 - ") + QString::number(series.rawMaximum) + QStringLiteral(")\n[") +
                QString::number(qint64(std::floor(u))) + u']',
            texts.progress + QStringLiteral(" (0% - 100%)\n[") + progressLegendValue(pr) + u']'};
}

QImage LineChart::drawLegend(const MonthSeries &series, const LineLegendTexts &texts)
{
    QImage image = newImage(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect plot = plotArea();
    const auto lines = legendLines(series, texts);
    const QColor colours[3] = {kEfficiency, kUpper, kProgress};
    p.setFont(font(8, true));
    for (int i = 0; i < 3; ++i) {
        // Rows at plot.top() + 10 + 48i: y 30, 78 and 126.
        const int y = plot.top() + 10 + i * 48;
        p.setPen(colours[i].darker(130));
        p.setBrush(colours[i]);
        // Half-pixel coordinates put the one-pixel antialiased border on whole pixels.
        p.drawRect(QRectF(200.5, y + 8.5, 16, 16));
        haloText(p, QRect(226, y, 420, 36), Qt::AlignLeft | Qt::AlignVCenter, lines[size_t(i)], Qt::black,
                 QColor(255, 255, 255, 180));
    }
    // The scales: expressions and efficiency on the left, progress on the right.
    p.setFont(font(7));
    const double m = std::max(1, series.maximum);
    const QString leader = QStringLiteral("........");
    // One label pair per grid line, at y = 20 + 16i.
    for (int i = 0; i <= 10; ++i) {
        const int y = plot.top() + i * kPlotHeight / 10;
        // The count is floored: m 45 at i 3 gives 45 - 13.5 = 31.5, shown as 31.
        const qint64 count = qint64(std::floor(m - m / 10.0 * i));
        // Efficiency falls 20% per line, from +100 to -100, with 0 on the middle line. Only
        // positive values get a plus; QString::number gives negatives their minus.
        const int percent = 100 - 20 * i;
        const QString left = QString::number(count) + u' ' + leader + u' ' +
                             (percent > 0 ? QStringLiteral("+") : QString()) + QString::number(percent) + u'%';
        haloText(p, QRect(plot.left(), y - 8, 170, 16), Qt::AlignLeft | Qt::AlignVCenter, left, Qt::black, Qt::white);
        // Progress falls 10% per line, from 100% to 0%.
        const QString right = leader + u' ' + QString::number(100 - 10 * i) + u'%';
        haloText(p, QRect(plot.right() - 170, y - 8, 170, 16), Qt::AlignRight | Qt::AlignVCenter, right, Qt::black,
                 Qt::white);
    }
    return image;
}

} // namespace verbo
