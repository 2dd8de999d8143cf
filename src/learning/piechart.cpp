/*
 * Draws a three-slice pie as a tilted 3D picture, and its legend. slices turns three counts into
 * whole-degree slices from kStartAngle. draw paints each slice as a shadow, side walls and top
 * face around a centre pushed out along its middle angle, painting slices nearer the back first.
 * sliceCentre places the percentage labels, and drawLegend draws swatches in the same colours.
 * Angles are in degrees with y pointing down, so 90 is the front of the ellipse and 270 the back.
 */
#include "learning/piechart.h"

#include "learning/lesson.h"
#include "learning/paintutil.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace verbo {

using namespace paint;

namespace {

// The top face, the walls below it, and a drop shadow whose alpha of 0x80 lets the background show
// through.
struct SliceColours {
    QColor top, side, shadow;
};

const SliceColours &coloursOf(int i)
{
    static const SliceColours colours[3] = {
        {hex("e5b74c"), hex("cf954e"), hex("ba734f80")},
        {hex("bacc51"), hex("a1b448"), hex("889d3f80")},
        {hex("37a4cf"), hex("3288b7"), hex("2e6ca080")},
    };
    // i must be 0..2: sliceColour and drawLegend clamp before calling, and draw passes slice
    // indices.
    return colours[i];
}

constexpr double kDepth = 8.0; // height of the side faces
constexpr double kTopLift = 5.0; // the top face sits this much above the bitmap's centre

double rad(double degrees) { return degrees * M_PI / 180.0; }

QPointF onEllipse(const QPointF &centre, double degrees)
{
    // The two radii flatten the circle into the tilted ellipse. Because y grows downward, sin 90 =
    // 1 lands at the front.
    return {centre.x() + PieChart::kRadiusX * std::cos(rad(degrees)),
            centre.y() + PieChart::kRadiusY * std::sin(rad(degrees))};
}

QPointF pushedCentre(const PieChart::Slice &s)
{
    // Each slice is moved kPushOut pixels outward along its middle angle, which opens gaps between
    // the slices.
    const double mid = rad(s.start + s.sweep / 2);
    return {PieChart::kWidth / 2.0 + PieChart::kPushOut * std::cos(mid),
            PieChart::kHeight / 2.0 - kTopLift + PieChart::kPushOut * std::sin(mid)};
}

QPainterPath topFace(const QPointF &c, const PieChart::Slice &s)
{
    QPainterPath path(c);
    // Each chord covers at most 4 degrees, with at least 2 chords: a sweep of 90 gives 23 chords
    // of about 3.9 degrees.
    const int steps = std::max(2, int(std::ceil(s.sweep / 4)));
    for (int i = 0; i <= steps; ++i)
        path.lineTo(onEllipse(c, s.start + s.sweep * i / steps));
    path.closeSubpath();
    return path;
}

// The outer wall and the two cut walls of a slice.
QPainterPath sideFace(const QPointF &c, const PieChart::Slice &s)
{
    QPainterPath path;
    const int steps = std::max(2, int(std::ceil(s.sweep / 4)));
    QPolygonF outer;
    for (int i = 0; i <= steps; ++i)
        outer << onEllipse(c, s.start + s.sweep * i / steps);
    // The rim arc followed by the same arc kDepth lower, walked backwards, closes the outer wall
    // as one polygon that does not cross itself.
    QPolygonF wall = outer;
    for (int i = steps; i >= 0; --i)
        wall << outer[i] + QPointF(0, kDepth);
    path.addPolygon(wall);
    const QPointF down(0, kDepth);
    // The cut walls hang down from both radii; the top face painted afterwards covers all but
    // their visible part.
    for (const QPointF &edge : {outer.first(), outer.last()})
        path.addPolygon(QPolygonF{c, edge, edge + down, c + down, c});
    return path;
}

bool spans(const PieChart::Slice &s, double angle)
{
    // Slices start at kStartAngle and may run past 360, so testing angle + 360 as well finds 90
    // inside a slice from 300 to 460.
    for (double a : {angle, angle + 360.0})
        if (a >= s.start && a <= s.start + s.sweep)
            return true;
    return false;
}

} // namespace

std::array<PieChart::Slice, 3> PieChart::slices(const std::array<int, 3> &input)
{
    // Negative counts count as zero; qint64 keeps the sum of three ints from overflowing.
    std::array<qint64, 3> v{std::max(0, input[0]), std::max(0, input[1]), std::max(0, input[2])};
    qint64 total = v[0] + v[1] + v[2];
    // When every count is zero, the first slice gets the whole circle, so the picture is never
    // empty.
    if (total == 0) {
        v[0] = 1;
        total = 1;
    }
    std::array<Slice, 3> slices;
    double angle = kStartAngle;
    for (int i = 0; i < 3; ++i) {
        Slice &s = slices[size_t(i)];
        s.start = angle;
        const double share = double(v[size_t(i)]) / double(total);
        // Sweeps are rounded to whole degrees and the last slice takes the remainder, so together
        // they make exactly 360. Counts 1, 1, 1 give 120 each, but percents of 33 each: percents
        // are rounded separately and need not add up to 100.
        s.sweep = i == 2 ? kStartAngle + 360.0 - angle : double(roundHalfEven(share * 360.0));
        s.sweep = std::max(0.0, s.sweep);
        s.percent = int(roundHalfEven(share * 100.0));
        angle += s.sweep;
    }
    return slices;
}

QColor PieChart::sliceColour(int slice) { return coloursOf(std::clamp(slice, 0, 2)).top; }

QPointF PieChart::sliceCentre(const Slice &slice)
{
    const QPointF c = pushedCentre(slice);
    const double mid = slice.start + slice.sweep / 2;
    // Labels sit at 0.55 of the radii along the middle angle, measured from the pushed centre.
    return {c.x() + 0.55 * kRadiusX * std::cos(rad(mid)), c.y() + 0.55 * kRadiusY * std::sin(rad(mid))};
}

QImage PieChart::draw(const std::array<int, 3> &values)
{
    // The background's alpha of 00 makes it fully transparent.
    QImage image = newImage(kWidth, kHeight, hex("b1b1b100"));
    const auto parts = slices(values);

    // Far slices first: the one spanning 270 degrees (the back), the one spanning 90 (the front) last.
    std::array<int, 3> order{0, 1, 2};
    // Empty slices rank -2. A slice holding the back (270) but not the front ranks -1. One holding
    // the front (90) but not the back ranks 2. Others rank by the sine of their middle angle, -1
    // at the back to 1 at the front. stable_sort keeps index order on ties.
    auto rank = [&](int i) {
        const Slice &s = parts[size_t(i)];
        if (s.sweep <= 0)
            return -2.0;
        if (spans(s, 90) && !spans(s, 270))
            return 2.0;
        if (spans(s, 270) && !spans(s, 90))
            return -1.0;
        return std::sin(rad(s.start + s.sweep / 2));
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i : order) {
        const Slice &s = parts[size_t(i)];
        if (s.sweep <= 0)
            continue;
        const QPointF c = pushedCentre(s);
        const QPainterPath top = topFace(c, s);
        // Shadow, then walls, then top, so the top face hides the inner edges of the walls.
        p.setBrush(coloursOf(i).shadow);
        p.drawPath(top.translated(0, kShadowDrop));
        p.setBrush(coloursOf(i).side);
        p.drawPath(sideFace(c, s));
        p.setBrush(coloursOf(i).top);
        p.drawPath(top);
    }
    p.setFont(font(8, true));
    for (int i = 0; i < 3; ++i) {
        const Slice &s = parts[size_t(i)];
        // Empty slices and slices under 1% get no label.
        if (s.percent < 1 || s.sweep <= 0)
            continue;
        const QPointF at = sliceCentre(s);
        const QRect box(int(at.x()) - 20, int(at.y()) - 8, 40, 16);
        haloText(p, box, Qt::AlignCenter, QString::number(s.percent) + u'%', Qt::white, QColor(0, 0, 0, 110));
    }
    return image;
}

QImage PieChart::drawLegend(const std::array<QString, 3> &captions, const std::array<int, 3> &counts, int sliceCount,
                            const std::array<int, 3> &sliceOf)
{
    QImage image = newImage(kWidth, kHeight, hex("b1b1b100"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Clamping to 0..3 keeps the loop inside the three-element arrays. Rows of 36 pixels are
    // centred vertically.
    sliceCount = std::clamp(sliceCount, 0, 3);
    const int rowHeight = 36;
    const int top = (kHeight - sliceCount * rowHeight) / 2;
    p.setFont(font(8, true));
    for (int i = 0; i < sliceCount; ++i) {
        const int y = top + i * rowHeight;
        // sliceOf chooses each row's colour, so a row can take the colour of any slice.
        const SliceColours &colours = coloursOf(std::clamp(sliceOf[size_t(i)], 0, 2));
        p.setPen(colours.side);
        p.setBrush(colours.top);
        p.drawRect(QRectF(12.5, y + 8.5, 16, 16));
        // The caption goes on the first line, with its count in brackets below.
        const QString text = captions[size_t(i)] + u'\n' + u'[' + QString::number(counts[size_t(i)]) + u']';
        haloText(p, QRect(36, y, kWidth - 40, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text, Qt::black,
                 QColor(255, 255, 255, 160));
    }
    return image;
}

} // namespace verbo
