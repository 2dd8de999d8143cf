/*
 * Paints each named picture with QPainter on a 24 by 24 unit grid, scaled to the requested edge.
 * Pictures are cached per name and size. workspacePicture first looks in the cache. On a miss it
 * paints into an image from pixelPicture, lets draw add the shapes, and stores the resulting
 * pixmap. Names that draw does not handle go on to the format and workbook drawers; if neither
 * knows the name, a null pixmap is cached and returned. workspaceIcon wraps that pixmap, and all
 * pictures share the palette and helpers.
 */
#include "workspace/ui/workspaceicons.h"

#include "widgets/pixelpicture.h"
#include "workspace/ui/formatpictures.h"
#include "workspace/ui/workbookpictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

// Shared palette: dark is used for outlines and text, green for ticks and plus signs, red for
// crosses and the cancel arrow, and orange for edit and waiting marks.
const QColor kBlue(0x3d, 0x80, 0xdf);
const QColor kDark(0x40, 0x48, 0x58);
const QColor kGreen(0x3a, 0xa0, 0x4a);
const QColor kRed(0xd0, 0x3a, 0x3a);
const QColor kOrange(0xf0, 0x90, 0x20);

// Round caps and joins give every stroke rounded ends and corners at any scale.
QPen pen(const QColor &c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The sheet's top right corner is cut from (15,2) to (20,7), and the cut triangle is filled with
// fold, so each caller picks its shade.
void drawPaper(QPainter &p, const QColor &fold)
{
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(20, 7);
    page.lineTo(20, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    p.setPen(pen(kDark, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(fold);
    p.drawPolygon(QPolygonF({QPointF(15, 2), QPointF(15, 7), QPointF(20, 7)}));
}

void drawArrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(pen(c, 2.4));
    p.drawLine(from, to);
    // The reversed line starts at the tip and points back toward from. Turning it 35 degrees each
    // way and cutting it to 5 units gives two barbs that open back along the shaft.
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(5);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(5);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void drawSpeaker(QPainter &p)
{
    p.setPen(pen(kDark, 1.2));
    p.setBrush(kBlue);
    p.drawPolygon(
        QPolygonF({QPointF(3, 9), QPointF(7, 9), QPointF(12, 4), QPointF(12, 20), QPointF(7, 15), QPointF(3, 15)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlue, 1.6));
    // Qt arc angles are in sixteenths of a degree. Starting at -60 degrees and spanning 120 opens
    // each arc to the right of the cone; the second, larger rectangle makes the outer wave.
    p.drawArc(QRectF(10, 8, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(10, 5, 10, 14), -60 * 16, 120 * 16);
}

// The tick points are taken relative to box, so any box size works. For a 9 by 9 box at (3,3), the
// tick runs through (5,7.5), (6.78,10) and (10.5,5).
void drawCheckBox(QPainter &p, QRectF box, bool checked)
{
    p.setPen(pen(kDark, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 2, 2);
    if (checked) {
        p.setPen(pen(kGreen, 2));
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(2, box.height() / 2),
                                  box.topLeft() + QPointF(box.width() * 0.42, box.height() - 2),
                                  box.topRight() + QPointF(-1.5, 2)}));
    }
}

// Draws one of the five tab pictures; any other name draws nothing.
void drawTabPicture(QPainter &p, const QString &name)
{
    if (name == QLatin1String("tab_glossary")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 3, 15, 18), 2, 2);
        p.setPen(pen(Qt::white, 1.4));
        p.drawLine(QPointF(8, 8), QPointF(16, 8));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(8, 16), QPointF(13, 16));
    } else if (name == QLatin1String("tab_dictionary")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xe8, 0xf0, 0xfc));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
    } else if (name == QLatin1String("tab_memorize")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xff, 0xe0, 0x80));
        p.drawEllipse(QRectF(6, 2, 12, 13));
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(9, 15, 6, 5));
    } else if (name == QLatin1String("tab_workbook")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0x90, 0xc0, 0x60));
        p.drawRect(QRectF(4, 4, 8, 16));
        p.setBrush(QColor(0xb0, 0xd8, 0x80));
        p.drawRect(QRectF(12, 4, 8, 16));
    } else if (name == QLatin1String("tab_notes")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xff, 0xf4, 0xa0));
        p.drawRect(QRectF(4, 3, 16, 18));
        p.setPen(pen(kOrange, 1.4));
        // y takes the values 8, 12 and 16; the next value, 20, is past 17, so the note has three
        // lines.
        for (int y = 8; y <= 17; y += 4)
            p.drawLine(QPointF(7, y), QPointF(17, y));
    }
}

// Returns whether name is a known picture. Each named branch draws and falls through to return
// true. The last else leaves the answer to the format and workbook drawers.
bool draw(QPainter &p, const QString &name)
{
    if (name == QLatin1String("new")) {
        drawPaper(p, QColor(0xdd, 0xdd, 0xdd));
        p.setPen(pen(kGreen, 2.6));
        p.drawLine(QPointF(12.5, 9), QPointF(12.5, 18));
        p.drawLine(QPointF(8, 13.5), QPointF(17, 13.5));
    } else if (name == QLatin1String("edit")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kOrange);
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(21, 8), QPointF(9, 20), QPointF(4, 15)}));
        p.setBrush(QColor(0xf0, 0xd0, 0xa0));
        p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(9, 20), QPointF(3, 21)}));
    } else if (name == QLatin1String("delete")) {
        p.setPen(pen(kRed, 3));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (name == QLatin1String("save") || name == QLatin1String("yes")) {
        p.setPen(pen(kGreen, 3));
        p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(10, 18), QPointF(20, 6)}));
    } else if (name == QLatin1String("cancel")) {
        p.setPen(pen(kRed, 2.4));
        p.setBrush(Qt::NoBrush);
        // The negative span sweeps 250 degrees clockwise from the top, leaving a gap at the upper
        // left. The following arrow closes that gap with a head pointing left.
        p.drawArc(QRectF(5, 6, 14, 13), 90 * 16, -250 * 16);
        drawArrow(p, QPointF(12, 6), QPointF(7, 6.5), kRed);
    } else if (name == QLatin1String("speaker")) {
        drawSpeaker(p);
    } else if (name == QLatin1String("find")) {
        p.setPen(pen(kDark, 2.2));
        p.setBrush(QColor(0xe8, 0xf0, 0xfc));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.setPen(pen(kDark, 3.2));
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
    } else if (name == QLatin1String("download")) {
        drawArrow(p, QPointF(12, 3), QPointF(12, 16), kBlue);
        p.setPen(pen(kDark, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
    } else if (name == QLatin1String("transfer") || name == QLatin1String("transfer_waiting")) {
        // "transfer_waiting" gets an orange upper arrow on a pale rounded background. Plain
        // "transfer" gets a blue arrow and no background; the lower arrow is dark for both.
        const QColor c = name == QLatin1String("transfer") ? kBlue : kOrange;
        if (name != QLatin1String("transfer")) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xff, 0xe0, 0x90));
            p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
        }
        drawArrow(p, QPointF(4, 8), QPointF(19, 8), c);
        drawArrow(p, QPointF(20, 16), QPointF(5, 16), kDark);
    } else if (name == QLatin1String("twitter")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0x55, 0xac, 0xee));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2, 3, 20, 14), 5, 5);
        bubble.moveTo(7, 16);
        bubble.lineTo(5, 22);
        bubble.lineTo(12, 16.5);
        // simplified() merges the rounded rectangle and the tail into one outline, so the pen
        // draws no seam where they overlap.
        p.drawPath(bubble.simplified());
        p.setPen(pen(Qt::white, 1.6));
        p.drawLine(QPointF(7, 8), QPointF(17, 8));
        p.drawLine(QPointF(7, 12), QPointF(14, 12));
    } else if (name == QLatin1String("lock")) {
        p.setPen(pen(kDark, 2));
        p.setBrush(Qt::NoBrush);
        // The shackle is the top half of an ellipse (0 to 180 degrees). Short legs at x 7 and x 17
        // join it to the body's top edge at y 11.
        p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
        p.drawLine(QPointF(7, 9), QPointF(7, 11));
        p.drawLine(QPointF(17, 9), QPointF(17, 11));
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xf0, 0xc0, 0x30));
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    } else if (name == QLatin1String("badge_new") || name == QLatin1String("badge_edit")) {
        const bool isNew = name == QLatin1String("badge_new");
        p.setPen(pen(kDark, 1));
        p.setBrush(isNew ? kGreen : kOrange);
        QPolygonF star;
        // There are 16 points at 22.5-degree steps around (12,12), alternating radius 11.5 (even
        // i) and 9 (odd i), which gives a serrated badge. i = 0 gives (23.5,12), and i = 1 gives
        // about (20.31,15.44).
        for (int i = 0; i < 16; ++i) {
            const double r = (i % 2) ? 9.0 : 11.5;
            const double a = i * 3.14159265 / 8;
            star << QPointF(12 + r * std::cos(a), 12 + r * std::sin(a));
        }
        p.drawPolygon(star);
        p.setPen(pen(Qt::white, 2));
        if (isNew) {
            p.drawLine(QPointF(12, 7), QPointF(12, 17));
            p.drawLine(QPointF(7, 12), QPointF(17, 12));
        } else {
            p.drawLine(QPointF(8, 16), QPointF(16, 8));
            p.drawLine(QPointF(8, 16), QPointF(8, 13));
        }
    } else if (name == QLatin1String("changecase")) {
        // The pixel size is in grid units, so under the painter's scale the text grows with the
        // picture. At size 48, for example, it is 26 pixels.
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kDark);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("Aa"));
    } else if (name == QLatin1String("dictionary")) {
        p.setPen(pen(kDark, 1.2));
        p.setBrush(QColor(0xc0, 0x50, 0x40));
        p.drawRoundedRect(QRectF(5, 2, 13, 19), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 17, 11, 3));
        p.setPen(pen(kDark, 2));
        p.setBrush(QColor(0xe8, 0xf0, 0xfc));
        p.drawEllipse(QRectF(11, 10, 7, 7));
        p.drawLine(QPointF(17, 16), QPointF(21, 20));
    } else if (name == QLatin1String("panel_open") || name == QLatin1String("panel_closed")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        // The open panel's triangle points down; the closed panel's triangle points up.
        if (name == QLatin1String("panel_open"))
            p.drawPolygon(QPolygonF({QPointF(6, 9), QPointF(18, 9), QPointF(12, 16)}));
        else
            p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(18, 15), QPointF(12, 8)}));
    } else if (name == QLatin1String("select_all")) {
        drawCheckBox(p, QRectF(3, 3, 9, 9), true);
        drawCheckBox(p, QRectF(12, 12, 9, 9), true);
    } else if (name == QLatin1String("select_none")) {
        drawCheckBox(p, QRectF(3, 3, 9, 9), false);
        drawCheckBox(p, QRectF(12, 12, 9, 9), false);
    } else if (name == QLatin1String("select_inverse")) {
        drawCheckBox(p, QRectF(3, 3, 9, 9), true);
        drawCheckBox(p, QRectF(12, 12, 9, 9), false);
    } else if (name.startsWith(QLatin1String("tab_"))) {
        drawTabPicture(p, name);
    } else {
        // The || stops at the first drawer that knows the name. If both return false, the name is
        // unknown.
        return drawFormatPicture(p, name) || drawWorkbookPicture(p, name);
    }
    return true;
}

} // namespace

// The function-local cache keys on name and size, for example "find@32", so each size is drawn
// once. Unknown names are cached too, so later lookups skip drawing.
QPixmap workspacePicture(const QString &name, int size)
{
    static QHash<QString, QPixmap> cache;
    const QString key = name + QLatin1Char('@') + QString::number(size);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // drawn at the screen's pixel ratio, so that the icon stays sharp at a scale factor of 2
    QImage image = pixelPicture(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 1.333, so the grid point (12,12) lands at (16,16).
    p.scale(size / 24.0, size / 24.0);
    const bool known = draw(p, name);
    // Painting must end before the image is read into a pixmap.
    p.end();
    // For an unknown name the painted image is discarded and a null pixmap is kept.
    const QPixmap pixmap = known ? QPixmap::fromImage(image) : QPixmap();
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon workspaceIcon(const QString &name, int size)
{
    const QPixmap pixmap = workspacePicture(name, size);
    // A null pixmap gives a null QIcon, so callers can test the icon with isNull.
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace verbo
