/*
 * Draws the Workbook toolbar and player pictures with QPainter on a grid of about 24 by 24 units.
 * drawWorkbookPicture picks a drawing by exact name; for an unknown name it draws nothing and
 * returns false. The pen, brush and font stay as the last drawing left them. Small helpers supply
 * a pen with round caps and joins, a block of ruled text lines, and the magnifier shared by both
 * zoom pictures.
 */
#include "workspace/ui/workbookpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace verbo {

namespace {

const QColor kBlue(0x3d, 0x80, 0xdf);
const QColor kDark(0x40, 0x48, 0x58);
const QColor kGreen(0x3a, 0xa0, 0x4a);
const QColor kOrange(0xf0, 0x90, 0x20);

QPen pen(const QColor &c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws count lines gap apart, starting at top; the last one stops halfway, like the end of a
// paragraph. lines(p, 6, 14, 6, 3, 4) draws at y 6, 10 and 14, and the last runs only from 6 to
// 10.
void lines(QPainter &p, double left, double right, double top, int count, double gap)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * gap), QPointF(i == count - 1 ? (left + right) / 2 : right, top + i * gap));
}

// The horizontal bar is always drawn, and the vertical bar is added only for "+", so any other
// sign gives a minus.
void magnifier(QPainter &p, const QString &sign)
{
    p.setPen(pen(kDark, 2));
    p.setBrush(QColor(0xe8, 0xf0, 0xfc));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(pen(kDark, 3.2));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    p.setPen(pen(kBlue, 2));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (sign == QLatin1String("+"))
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

} // namespace

bool drawWorkbookPicture(QPainter &p, const QString &name)
{
    if (name == QLatin1String("lookup")) {
        // a page with marked words and a magnifier
        p.setPen(pen(kDark, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 14, 18));
        p.setPen(pen(QColor(0xa0, 0xa8, 0xb8), 1.4));
        lines(p, 6, 14, 6, 3, 4);
        p.setPen(pen(kBlue, 2));
        // This blue stroke lies over the middle ruled line (y 10) and stands for a marked word.
        p.drawLine(QPointF(6, 10), QPointF(11, 10));
        p.setPen(pen(kDark, 1.8));
        p.setBrush(QColor(0xff, 0xf0, 0xa0, 200));
        p.drawEllipse(QRectF(11, 11, 8, 8));
        p.setPen(pen(kDark, 2.8));
        p.drawLine(QPointF(18, 18), QPointF(22, 22));
    } else if (name == QLatin1String("highlight")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xff, 0x00));
        // The yellow band under the marker is drawn first, so the marker's outline is painted over
        // it.
        p.drawRect(QRectF(2, 16, 20, 6));
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kOrange);
        p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(20, 8), QPointF(11, 17), QPointF(5, 11)}));
        p.setBrush(QColor(0xff, 0xff, 0x40));
        p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(11, 17), QPointF(7, 19), QPointF(3, 15)}));
    } else if (name == QLatin1String("translation_editor")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xe6, 0xec, 0xf2));
        p.drawRect(QRectF(2, 3, 9, 18));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(13, 3, 9, 18));
        p.setPen(pen(QColor(0xa0, 0xa8, 0xb8), 1.2));
        lines(p, 4, 9, 7, 3, 4);
        lines(p, 15, 20, 7, 3, 4);
    } else if (name == QLatin1String("zoom_in") || name == QLatin1String("zoom_out")) {
        magnifier(p, name == QLatin1String("zoom_in") ? QStringLiteral("+") : QStringLiteral("-"));
    } else if (name == QLatin1String("podcast")) {
        // headphones
        p.setPen(pen(kDark, 2.2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half circle that
        // forms the headband.
        p.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2.5, 11, 5, 9), 2, 2);
        p.drawRoundedRect(QRectF(16.5, 11, 5, 9), 2, 2);
    } else if (name == QLatin1String("translate")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(10, 10, 12, 12), 2, 2);
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(10, 10, 12, 12), Qt::AlignCenter, QStringLiteral("\u00e1"));
    } else if (name == QLatin1String("play")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(20, 12), QPointF(7, 20)}));
    } else if (name == QLatin1String("pause")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kBlue);
        p.drawRect(QRectF(6, 5, 4, 14));
        p.drawRect(QRectF(14, 5, 4, 14));
    } else {
        // Unknown names leave the painter untouched and report false.
        return false;
    }
    return true;
}

} // namespace verbo
