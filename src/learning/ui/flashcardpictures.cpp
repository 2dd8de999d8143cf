/*
 * Paints the flashcard window's pictures in code: toolbar glyphs on a 24 by 24 image, a
 * ten-pointed star and a round side dot. Each public function creates a new image, paints it with
 * antialiasing and returns it, so every call yields a fresh picture and nothing is cached; the
 * glyph helpers share only the ink colour.
 */
#include "learning/ui/flashcardpictures.h"

#include "learning/paintutil.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace verbo::FlashcardPictures {

namespace {

// The one ink colour for all the toolbar glyphs, so the icons match.
const QColor kInk(0x3b, 0x4a, 0x5a);

QImage blank(int w, int h) { return paint::newImage(w, h); }

// Draws a chevron inside the 24-pixel box: right points to x 17, and left uses the mirrored points
// so it points to x 7.
void arrow(QPainter &p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(7, 4);
        path.lineTo(17, 12);
        path.lineTo(7, 20);
    } else {
        path.moveTo(17, 4);
        path.lineTo(7, 12);
        path.lineTo(17, 20);
    }
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Two S-curves cross from x 3 to x 19, and each ends under a filled arrowhead spanning x 18 to 23,
// one at y 7 and one at y 17.
void shuffle(QPainter &p)
{
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath a;
    a.moveTo(3, 7);
    a.cubicTo(10, 7, 12, 17, 19, 17);
    QPainterPath b;
    b.moveTo(3, 17);
    b.cubicTo(10, 17, 12, 7, 19, 7);
    p.drawPath(a);
    p.drawPath(b);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{QPointF(18, 3), QPointF(23, 7), QPointF(18, 11)});
    p.drawPolygon(QPolygonF{QPointF(18, 13), QPointF(23, 17), QPointF(18, 21)});
}

void gear(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const QPointF c(12 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a));
        teeth.addEllipse(c, 2.6, 2.6);
    }
    teeth.addEllipse(QPointF(12, 12), 7.5, 7.5);
    p.drawPath(teeth.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

} // namespace

QIcon toolbarIcon(Glyph glyph)
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Shuffle:
        shuffle(p);
        break;
    case Glyph::Previous:
        arrow(p, false);
        break;
    case Glyph::Next:
        arrow(p, true);
        break;
    case Glyph::Settings:
        gear(p);
        break;
    }
    // The painter is ended before the image becomes a pixmap, so all painting is finished.
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// Points alternate between radius 12.5 (even i) and 5.5 (odd i), 36 degrees apart, starting
// straight up. With kStarSize 28 the centre is at y 15, so the tips span y 2.5 to about 25.1.
QImage star(bool filled)
{
    QImage image = blank(kStarSize, kStarSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    const QPointF c(kStarSize / 2.0, kStarSize / 2.0 + 1);
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 5.5 : 12.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    // Filled uses a vertical yellow-to-orange gradient with a dark amber outline; empty uses a
    // translucent white body (alpha 200) with a grey outline.
    if (filled) {
        QLinearGradient g(0, 2, 0, kStarSize);
        g.setColorAt(0, QColor(0xff, 0xe0, 0x6a));
        g.setColorAt(1, QColor(0xf0, 0xa0, 0x10));
        p.setBrush(g);
        p.setPen(QPen(QColor(0xb8, 0x72, 0x00), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.drawPolygon(star);
    return image;
}

QImage dot(bool current)
{
    QImage image = blank(kDotSize, kDotSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6a, 0x78, 0x86), 1));
    p.setBrush(current ? QColor(0x37, 0xa4, 0xcf) : QColor(0xf2, 0xf4, 0xf6));
    // Inset by half a pixel so the 1-pixel pen lies on pixel centres and stays inside the kDotSize
    // box.
    p.drawEllipse(QRectF(0.5, 0.5, kDotSize - 1, kDotSize - 1));
    return image;
}

} // namespace verbo::FlashcardPictures
