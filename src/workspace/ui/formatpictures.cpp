/*
 * Paints the pictures of the formatting buttons with QPainter in coordinates of about 24 units
 * square. drawFormatPicture picks a drawing by name through a chain of exact comparisons, and
 * drawTextColorPicture draws a letter above a bar filled with a given colour. All drawings share
 * three fixed colours, a round-capped pen and one letter routine. Each call leaves its font and
 * pen set on the painter, and some leave a brush, so a caller that reuses the painter inherits
 * that state.
 */
#include "workspace/ui/formatpictures.h"

#include <QPainter>
#include <QPainterPath>

namespace verbo {

namespace {

const QColor kDark(0x40, 0x48, 0x58);
const QColor kBlue(0x3d, 0x80, 0xdf);
const QColor kRed(0xd0, 0x3a, 0x3a);

// Round caps and joins keep the short strokes from looking cut off at their ends.
QPen pen(const QColor &c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws text centred in box. The defaults are a 16-pixel serif face and a 24-by-22 box. The style
// hint is set beside the family name so that Qt's font matching still picks a serif or sans face
// when the named family is not installed.
void letter(QPainter &p, const QString &text, bool bold, bool italic, bool serif = true, double size = 16,
            const QRectF &box = QRectF(0, 0, 24, 22))
{
    QFont f(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(size));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    p.setFont(f);
    p.setPen(kDark);
    p.drawText(box, Qt::AlignCenter, text);
}

// Draws four horizontal strokes, stroke i running from from[i] to to[i] at y = 5 + 4.5·i, so the
// rows lie at 5, 9.5, 14 and 18.5. The start and end tables shape the left, centred and right
// alignment pictures.
void lines(QPainter &p, const double (&from)[4], const double (&to)[4])
{
    p.setPen(pen(kDark, 1.8));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(from[i], 5 + i * 4.5), QPointF(to[i], 5 + i * 4.5));
}

// Fills a small triangle between x 3 and 8, centred on y 12.5, that points right when right is
// true. It then clears the brush so that later strokes are not filled.
void arrow(QPainter &p, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    if (right)
        p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(8, 12.5), QPointF(3, 16)}));
    else
        p.drawPolygon(QPolygonF({QPointF(8, 9), QPointF(3, 12.5), QPointF(8, 16)}));
    p.setBrush(Qt::NoBrush);
}

} // namespace

bool drawFormatPicture(QPainter &p, const QString &name)
{
    // Names are compared exactly and case-sensitively. An unknown name draws nothing and returns
    // false.
    if (name == QLatin1String("bold")) {
        letter(p, QStringLiteral("B"), true, false, false);
    } else if (name == QLatin1String("italic")) {
        letter(p, QStringLiteral("I"), false, true);
    } else if (name == QLatin1String("strike")) {
        letter(p, QStringLiteral("S"), false, false, false);
        p.setPen(pen(kRed, 1.6));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
    } else if (name == QLatin1String("underline")) {
        letter(p, QStringLiteral("U"), false, false, false, 15, QRectF(0, 0, 24, 19));
        p.setPen(pen(kDark, 1.6));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
    } else if (name == QLatin1String("align_left")) {
        // All starts sit at 4 and the ends vary, so the lines are ragged on the right.
        lines(p, {4, 4, 4, 4}, {20, 14, 18, 11});
    } else if (name == QLatin1String("align_center")) {
        lines(p, {4, 7, 5, 8}, {20, 17, 19, 16});
    } else if (name == QLatin1String("align_right")) {
        // All ends sit at 20 while the starts vary, so the lines are flush right.
        lines(p, {4, 10, 6, 13}, {20, 20, 20, 20});
    } else if (name == QLatin1String("bullets")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(5.5, 6 + i * 6), 2, 2);
        p.setPen(pen(kDark, 1.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10, 6 + i * 6), QPointF(20, 6 + i * 6));
    } else if (name == QLatin1String("indent_more") || name == QLatin1String("indent_less")) {
        p.setPen(pen(kDark, 1.8));
        p.drawLine(QPointF(4, 4), QPointF(20, 4));
        p.drawLine(QPointF(11, 10), QPointF(20, 10));
        p.drawLine(QPointF(11, 15), QPointF(20, 15));
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
        arrow(p, name == QLatin1String("indent_more"));
    } else if (name == QLatin1String("clear_format")) {
        // The letter box is moved up and to the left so that the red cross from (13,13) to (21,21)
        // sits clear of the letter at the lower right.
        letter(p, QStringLiteral("T"), true, false, true, 17, QRectF(-2, -1, 22, 22));
        p.setPen(pen(kRed, 2.2));
        p.drawLine(QPointF(13, 13), QPointF(21, 21));
        p.drawLine(QPointF(21, 13), QPointF(13, 21));
    } else {
        return false;
    }
    return true;
}

void drawTextColorPicture(QPainter &p, const QColor &color)
{
    letter(p, QStringLiteral("A"), true, false, false, 14, QRectF(0, 0, 24, 17));
    p.setPen(pen(kDark, 1));
    // The bar is filled with the given colour and outlined with the dark pen. That brush stays set
    // on the painter after the call.
    p.setBrush(color);
    p.drawRect(QRectF(4, 17.5, 16, 4.5));
}

} // namespace verbo
