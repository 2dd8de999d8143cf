/*
 * Paints the Learning Centre's small pictures in code with QPainter, each on a fresh antialiased
 * image from paint::newImage: the toolbar glyphs, numbered exercise tiles, the toolbar clock and
 * the five-dot round indicator. Each function returns its image as a QImage or wraps it in a
 * QIcon. The tab icon and the recommended lesson icon of an exercise take their fill from one
 * colour table indexed by exercise number, so the two match. Every other picture uses fixed hex
 * colours.
 */
#include "learning/ui/learningglyphs.h"

#include "learning/paintutil.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace verbo {

namespace {

// One colour per exercise, shared by the tab icons and the lesson icons.
QColor exerciseColour(int k)
{
    // There is one entry per exercise, and the same index picks the tab tile and the recommended
    // lesson tile, so both pictures of an exercise share a colour.
    static const char *const colours[kExerciseCount] = {"2f7fc1", "3a9a5b", "c8782a", "8a5bb8", "c0463f",
                                                        "2a9aa0", "b0902a", "5a6fc8", "c04f8a"};
    // The double modulo wraps any k, negatives included, into 0 to kExerciseCount - 1. For
    // example, with kExerciseCount 9, k = -1 gives (-1 % 9 + 9) % 9 = 8 instead of a negative
    // index.
    return paint::hex(colours[(k % kExerciseCount + kExerciseCount) % kExerciseCount]);
}

// The tile is a rounded square with a vertical gradient from a lighter to a darker shade of fill
// and an outline in a still darker shade. The number is centred over a faint shadow, and the
// corner radius is a fifth of the size.
QImage numberedTile(int size, int number, const QColor &fill, const QColor &text)
{
    QImage image = paint::newImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half a pixel so the 1-pixel outline falls on whole pixels instead
    // of being blurred across two.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill.darker(115));
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size / 5.0, size / 5.0);
    QFont f = paint::font(8, true);
    // The pixel size is 60% of the tile but never under 8. A 22-pixel tab tile gets int(13.2) = 13
    // and a 40-pixel lesson tile gets 24.
    f.setPixelSize(std::max(8, int(size * 0.6)));
    p.setFont(f);
    paint::shadowText(p, QRect(0, 0, size, size), Qt::AlignCenter, QString::number(number), text, QColor(0, 0, 0, 90));
    return image;
}

} // namespace

// Every shape is given in fractions of the size, so a glyph scales with the requested size. The
// default pen is the light ink with a width of s / 12, but at least 1.5 (1.83 at size 22). Shuffle
// keeps that pen, while the other glyphs set their own pen or none.
QIcon learnGlyph(LearningGlyph glyph, int size)
{
    QImage image = paint::newImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QColor ink = paint::hex("d6e4f0");
    p.setPen(QPen(ink, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case LearningGlyph::Start: {
        p.setBrush(paint::hex("3a9a5b"));
        p.setPen(QPen(paint::hex("24663b"), 1));
        QPolygonF tri({QPointF(s * 0.28, s * 0.18), QPointF(s * 0.82, s * 0.5), QPointF(s * 0.28, s * 0.82)});
        p.drawPolygon(tri);
        break;
    }
    case LearningGlyph::Skip: {
        p.setBrush(paint::hex("c8782a"));
        p.setPen(QPen(paint::hex("8a4f15"), 1));
        // Two triangles followed by a thin bar at the right make a skip-forward sign.
        p.drawPolygon(QPolygonF({QPointF(s * 0.14, s * 0.22), QPointF(s * 0.5, s * 0.5), QPointF(s * 0.14, s * 0.78)}));
        p.drawPolygon(
            QPolygonF({QPointF(s * 0.46, s * 0.22), QPointF(s * 0.82, s * 0.5), QPointF(s * 0.46, s * 0.78)}));
        p.drawRect(QRectF(s * 0.8, s * 0.22, s * 0.08, s * 0.56));
        break;
    }
    case LearningGlyph::Speaker: {
        p.setBrush(ink);
        p.setPen(QPen(ink, 1));
        p.drawPolygon(
            QPolygonF({QPointF(s * 0.12, s * 0.38), QPointF(s * 0.3, s * 0.38), QPointF(s * 0.52, s * 0.18),
                       QPointF(s * 0.52, s * 0.82), QPointF(s * 0.3, s * 0.62), QPointF(s * 0.12, s * 0.62)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, std::max(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree, so each arc starts at -50 degrees and
        // sweeps 100, opening to the right of the cone as two sound waves.
        p.drawArc(QRectF(s * 0.42, s * 0.32, s * 0.3, s * 0.36), -50 * 16, 100 * 16);
        p.drawArc(QRectF(s * 0.4, s * 0.18, s * 0.5, s * 0.64), -50 * 16, 100 * 16);
        break;
    }
    case LearningGlyph::Shuffle: {
        p.setBrush(Qt::NoBrush);
        QPainterPath a;
        a.moveTo(s * 0.12, s * 0.28);
        a.cubicTo(s * 0.45, s * 0.28, s * 0.5, s * 0.72, s * 0.8, s * 0.72);
        QPainterPath b;
        b.moveTo(s * 0.12, s * 0.72);
        b.cubicTo(s * 0.45, s * 0.72, s * 0.5, s * 0.28, s * 0.8, s * 0.28);
        p.drawPath(a);
        p.drawPath(b);
        p.setBrush(ink);
        p.drawPolygon(
            QPolygonF({QPointF(s * 0.74, s * 0.16), QPointF(s * 0.92, s * 0.28), QPointF(s * 0.74, s * 0.4)}));
        p.drawPolygon(
            QPolygonF({QPointF(s * 0.74, s * 0.6), QPointF(s * 0.92, s * 0.72), QPointF(s * 0.74, s * 0.84)}));
        break;
    }
    case LearningGlyph::Settings: {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        const QPointF c(s / 2, s / 2);
        QPainterPath gear;
        const int teeth = 8;
        // Points alternate between radius 0.42s and 0.3s at steps of pi/8. That gives 16 points,
        // and therefore 8 teeth, around the centre.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a = i * M_PI / teeth;
            const double r = (i % 2 == 0) ? s * 0.42 : s * 0.3;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(c, s * 0.13, s * 0.13);
        // Subtracting the circle from the gear path leaves a hole in the middle, so the background
        // shows through.
        p.drawPath(gear.subtracted(hole));
        break;
    }
    }
    // The painter is ended before the image is converted, so all drawing is finished in the
    // pixmap.
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

QIcon exerciseTabIcon(int k)
{
    // Tab tiles are 22 pixels and show k + 1, so exercise 0 is labelled 1.
    return QIcon(QPixmap::fromImage(numberedTile(22, k + 1, exerciseColour(k), Qt::white)));
}

QImage lessonExerciseIcon(int k, bool recommended)
{
    if (recommended)
        return numberedTile(40, k + 1, exerciseColour(k), Qt::white);
    // A non-recommended exercise gets the same 40-pixel numbered tile in fixed greys.
    return numberedTile(40, k + 1, paint::hex("d4d4d4"), paint::hex("8a8a8a"));
}

QImage drawClock(const QString &text)
{
    QImage image = paint::newImage(kClockWidth, kClockHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kClockHeight);
    g.setColorAt(0, paint::hex("3b4650"));
    g.setColorAt(1, paint::hex("1d242a"));
    p.setPen(QPen(paint::hex("111518"), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, kClockWidth - 1.0, kClockHeight - 1.0), 4, 4);
    QFont f = paint::font(10, true);
    // A monospace font keeps every digit the same width, so the text does not shift as the time
    // changes.
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    p.setFont(f);
    p.setPen(paint::hex("9fe3ff"));
    p.drawText(QRect(0, 0, kClockWidth, kClockHeight), Qt::AlignCenter, text);
    return image;
}

QImage drawRoundIndicator(const std::array<RoundResult, 5> &results)
{
    QImage image = paint::newImage(kRoundIndicatorWidth, kRoundIndicatorHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 16;
    // The gap is the width left after five 16-pixel dots, shared out evenly: (110 - 80) / 5 = 6.
    // With half a gap before the first dot, dot i starts at x = 3 + 22 * i.
    const int gap = (kRoundIndicatorWidth - 5 * d) / 5;
    for (int i = 0; i < 5; ++i) {
        QColor fill;
        switch (results[size_t(i)]) {
        case RoundResult::Open:
            fill = paint::hex("d8dde2");
            break;
        case RoundResult::WrongOrSkipped:
            fill = paint::hex("d04a3c");
            break;
        case RoundResult::Correct:
            fill = paint::hex("3fa65a");
            break;
        }
        const QRectF r(gap / 2.0 + i * (d + gap) + 0.5, (kRoundIndicatorHeight - d) / 2.0 + 0.5, d - 1.0, d - 1.0);
        // The gradient centre is moved up and left of the dot's centre, so each dot looks lit from
        // the top left.
        QRadialGradient g(r.center() - QPointF(d / 5.0, d / 5.0), d * 0.7);
        g.setColorAt(0, fill.lighter(140));
        g.setColorAt(1, fill);
        p.setPen(QPen(fill.darker(140), 1));
        p.setBrush(g);
        p.drawEllipse(r);
    }
    return image;
}

} // namespace verbo
