// Paints the skin of Verbosaurian's tool windows: the frame strips, the caption buttons
// (three cells each: normal, hot, pressed), the size grip, the popup icons and button
// glyphs and the alert background. Usage: skinpaint <output folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// main sets this from its required first argument; save joins every image name under it.
QString outDir;

// There is no device pixel ratio here, so all sizes are real pixels. Filling with transparency is
// needed because a new image's pixels are uninitialised.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The name is given without an extension; ".png" is appended. A write failure ends the whole
// program with status 1, so images later in main's order are not produced.
void save(const QImage &img, const QString &name)
{
    const QString path = outDir + "/" + name + ".png";
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Background of every window body: a deep slate gradient, 1 x 768, stretched.
void background()
{
    // A 1 px wide, 768 px tall strip, meant to be stretched horizontally. The colour stops at 0,
    // 0.35 and 1 darken from top to bottom.
    QImage img = blank(1, 768);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 768);
    g.setColorAt(0.0, QColor(58, 70, 88));
    g.setColorAt(0.35, QColor(44, 54, 69));
    g.setColorAt(1.0, QColor(28, 34, 44));
    p.fillRect(img.rect(), g);
    p.end();
    save(img, "background");
}

// Title bar strip, 1 x 26: glossy top half, soft bottom edge.
void titlebar()
{
    // Stops at 0.48 and 0.52 lie close together, giving a sharp step between the lighter top half
    // and the darker lower half. The light point on row 0 and the dark point on row 25 are the top
    // and bottom edge lines.
    QImage img = blank(1, 26);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0.0, QColor(104, 123, 150));
    g.setColorAt(0.48, QColor(76, 93, 118));
    g.setColorAt(0.52, QColor(64, 80, 104));
    g.setColorAt(1.0, QColor(52, 65, 86));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(150, 170, 196));
    p.drawPoint(0, 0);
    p.setPen(QColor(30, 38, 50));
    p.drawPoint(0, 25);
    p.end();
    save(img, "titlebar");
}

// Top-left corner highlight drawn over the rounded corner, 8 x 8.
void corner()
{
    QImage img = blank(8, 8);
    QPainter p(&img);
    antialias(p);
    QPainterPath path;
    // The path runs through pixel centres (x.5) so the 1 px pen lands on single pixel rows. The
    // quad curve rounds the corner between (0.5, 5.5) and (0.5, 0.5) to (5.5, 0.5).
    path.moveTo(0.5, 7.5);
    path.lineTo(0.5, 5.5);
    path.quadTo(0.5, 0.5, 5.5, 0.5);
    path.lineTo(7.5, 0.5);
    p.setPen(QPen(QColor(190, 206, 228, 200), 1.0));
    p.drawPath(path);
    p.end();
    save(img, "corner");
}

// The program's badge: a rounded teal square with a white "V" and a leaf of speech.
void badge(QPainter &p, const QRectF &r)
{
    // Only the width is read, so r is treated as a square. Both callers pass square rectangles.
    const qreal s = r.width();
    QPainterPath box;
    box.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.22, s * 0.22);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(64, 196, 178));
    g.setColorAt(1, QColor(18, 120, 130));
    p.fillPath(box, g);
    // The corner radius is 22% of the side. The outline width is side / 20 but at least 1: 18 px
    // gives 1.0, and 44 px gives 2.2.
    p.setPen(QPen(QColor(10, 70, 80), std::max(1.0, s / 20)));
    p.drawPath(box);
    QPainterPath v;
    v.moveTo(r.left() + s * 0.22, r.top() + s * 0.24);
    v.lineTo(r.left() + s * 0.50, r.top() + s * 0.80);
    v.lineTo(r.left() + s * 0.78, r.top() + s * 0.24);
    p.setPen(QPen(Qt::white, s * 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
}

// The same badge is drawn twice: at 18 px with a 1 px margin in the 20 x 20 "icon", and at 44 px
// with a 2 px margin in the 48 x 48 "alert_icon".
void icon()
{
    QImage img = blank(20, 20);
    QPainter p(&img);
    antialias(p);
    badge(p, QRectF(1, 1, 18, 18));
    p.end();
    save(img, "icon");

    QImage big = blank(48, 48);
    QPainter q(&big);
    antialias(q);
    badge(q, QRectF(2, 2, 44, 44));
    q.end();
    save(big, "alert_icon");
}

void sizegrip()
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    antialias(p);
    // Row r draws r + 1 dots, six in all, forming a triangle toward the bottom-right corner. For
    // example, row 2 puts dots at x 12.5, 8.5 and 4.5 on y 12.5.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col <= row; ++col) {
            const qreal x = 12.5 - col * 4;
            const qreal y = 4.5 + row * 4;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 24, 30, 200));
            // A dark dot offset 0.8 down and right is drawn before each light dot, so it shows
            // only as a shadow.
            p.drawEllipse(QPointF(x + 0.8, y + 0.8), 1.3, 1.3);
            p.setBrush(QColor(170, 184, 204));
            p.drawEllipse(QPointF(x, y), 1.3, 1.3);
        }
    }
    p.end();
    save(img, "sizegrip");
}

// One caption button strip of three cells (normal, hot, pressed).
void captionButton(const QString &name, int cellWidth, QColor hotColor,
                   const std::function<void(QPainter &, const QRectF &)> &glyph)
{
    // The strip is cellWidth * 3 wide and 15 high. The cells sit side by side as normal, hot and
    // pressed, so cell n starts at x = n * cellWidth.
    const int h = 15;
    QImage img = blank(cellWidth * 3, h);
    QPainter p(&img);
    antialias(p);
    for (int cell = 0; cell < 3; ++cell) {
        // Each cell is inset by half a pixel and shrunk by 1, so its 1 px outline covers whole
        // pixels and stays within the cell.
        const QRectF r(cell * cellWidth + 0.5, 0.5, cellWidth - 1.0, h - 1.0);
        QPainterPath shape;
        shape.addRoundedRect(r, 3.5, 3.5);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // The normal cell is faint translucent white whatever hotColor is. Only the hot and
        // pressed cells take the button's colour: lighter for hot, darker for pressed.
        if (cell == 0) {
            g.setColorAt(0, QColor(255, 255, 255, 46));
            g.setColorAt(1, QColor(255, 255, 255, 14));
        } else if (cell == 1) {
            g.setColorAt(0, hotColor.lighter(125));
            g.setColorAt(1, hotColor);
        } else {
            g.setColorAt(0, hotColor.darker(150));
            g.setColorAt(1, hotColor.darker(115));
        }
        p.fillPath(shape, g);
        p.setPen(QPen(QColor(20, 26, 36, 170), 1.0));
        p.drawPath(shape);
        // The top highlight line is weaker on the pressed cell (alpha 20 instead of 60).
        p.setPen(QPen(QColor(255, 255, 255, cell == 2 ? 20 : 60), 1.0));
        p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.right() - 3, r.top() + 1));
        // On the pressed cell the glyph box is moved down by 1 px, so the glyph appears to sink.
        const QRectF glyphBox(cell * cellWidth, cell == 2 ? 1 : 0, cellWidth, h);
        // Saving and restoring around the callback keeps a glyph's pen, brush or font from
        // carrying into the next cell's background.
        p.save();
        glyph(p, glyphBox);
        p.restore();
    }
    p.end();
    save(img, name);
}

QPen glyphPen(qreal width = 1.6)
{
    return QPen(QColor(250, 252, 255), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void captionButtons()
{
    // The close button is 42 px per cell, so its strip is 126 x 15. The other caption buttons use
    // 25 px cells.
    captionButton("btn_close", 42, QColor(214, 64, 58), [](QPainter &p, const QRectF &b) {
        const QPointF c = b.center();
        p.setPen(glyphPen(1.8));
        p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    });
    const QColor blue(72, 128, 196);
    captionButton("btn_max", 25, blue, [](QPainter &p, const QRectF &b) {
        const QPointF c = b.center();
        p.setPen(glyphPen(1.3));
        p.drawRect(QRectF(c.x() - 4, c.y() - 3.5, 8, 7));
        p.drawLine(QPointF(c.x() - 4, c.y() - 2.5), QPointF(c.x() + 4, c.y() - 2.5));
    });
    captionButton("btn_restore", 25, blue, [](QPainter &p, const QRectF &b) {
        const QPointF c = b.center();
        p.setPen(glyphPen(1.2));
        p.drawRect(QRectF(c.x() - 2, c.y() - 4.5, 6, 5));
        // The back window is outlined first. The front window gets a solid brush, so it covers the
        // part of the back window it overlaps.
        p.setBrush(QColor(80, 96, 120));
        p.drawRect(QRectF(c.x() - 4.5, c.y() - 1.5, 6, 5));
    });
    captionButton("btn_min", 25, blue, [](QPainter &p, const QRectF &b) {
        const QPointF c = b.center();
        p.setPen(glyphPen(1.8));
        p.drawLine(QPointF(c.x() - 4, c.y() + 3), QPointF(c.x() + 4, c.y() + 3));
    });
    captionButton("btn_help", 25, QColor(64, 160, 120), [](QPainter &p, const QRectF &b) {
        QFont f("DejaVu Sans");
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(250, 252, 255));
        p.drawText(b, Qt::AlignCenter, "?");
    });
}

// Popup icons, 32 x 32: a glossy disc (or triangle) with a white sign.
void disc(QPainter &p, QColor base)
{
    // The radial gradient is centred up and to the left at (12, 9) and lightens that side of the
    // 27 px disc. The disc lies from 2.5 to 29.5, which keeps its outline inside the 32 px image.
    QRadialGradient g(QPointF(12, 9), 26);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(0.6, base);
    g.setColorAt(1, base.darker(140));
    p.setPen(QPen(base.darker(200), 1.0));
    p.setBrush(g);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    // A translucent white ellipse over the upper part fades to nothing by y 16 and gives the disc
    // its gloss.
    QLinearGradient shine(0, 3, 0, 16);
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(7, 4, 18, 11));
}

// The sign is drawn twice: a translucent black copy shifted 0.8 px down and right as a shadow,
// then the white sign. The default box is the whole 32 x 32 icon.
void signText(QPainter &p, const QString &text, int px, QRectF box = QRectF(0, 0, 32, 32))
{
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(box.translated(0.8, 0.8), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

// Each icon is a 32 x 32 transparent image; the callback draws it, and the icon is saved under the
// given name.
void popupIcon(const QString &name, const std::function<void(QPainter &)> &draw)
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    antialias(p);
    draw(p);
    p.end();
    save(img, name);
}

void popupIcons()
{
    popupIcon("popup_icon0", [](QPainter &p) { // question
        disc(p, QColor(52, 120, 210));
        signText(p, "?", 19);
    });
    popupIcon("popup_icon1", [](QPainter &p) { // error or warning
        QPainterPath tri;
        tri.moveTo(16, 2.5);
        tri.lineTo(30, 28.5);
        tri.lineTo(2, 28.5);
        tri.closeSubpath();
        QLinearGradient g(0, 2, 0, 29);
        g.setColorAt(0, QColor(255, 200, 70));
        g.setColorAt(1, QColor(226, 128, 20));
        p.setPen(QPen(QColor(140, 70, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(tri);
        // The box starts at y 8 so the "!" centres in the lower, wider part of the triangle.
        signText(p, "!", 17, QRectF(0, 8, 32, 21));
    });
    popupIcon("popup_icon2", [](QPainter &p) { // download, work in progress
        disc(p, QColor(24, 150, 150));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 8.5), QPointF(16, 20));
        p.drawPolyline(QPolygonF({QPointF(10.5, 15), QPointF(16, 20.5), QPointF(21.5, 15)}));
        p.drawLine(QPointF(10, 24), QPointF(22, 24));
    });
    popupIcon("popup_icon3", [](QPainter &p) { // information
        disc(p, QColor(40, 110, 190));
        signText(p, "i", 19);
    });
    popupIcon("popup_icon4", [](QPainter &p) { // correct answer
        disc(p, QColor(46, 160, 70));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9.5, 16.5), QPointF(14, 21.5), QPointF(23, 10.5)}));
    });
    popupIcon("popup_icon5", [](QPainter &p) { // wrong answer
        disc(p, QColor(206, 52, 48));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(11, 21), QPointF(21, 11));
    });
    popupIcon("popup_icon6", [](QPainter &p) { // skipped answer
        disc(p, QColor(128, 136, 150));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 10), QPointF(15, 16), QPointF(9, 22)}));
        p.drawPolyline(QPolygonF({QPointF(17, 10), QPointF(23, 16), QPointF(17, 22)}));
    });
}

// Glyphs of the popup's 32 x 32 buttons (drawn on the skin button), 24 x 24.
void buttonGlyph(const QString &name, const std::function<void(QPainter &)> &draw)
{
    QImage img = blank(24, 24);
    QPainter p(&img);
    antialias(p);
    draw(p);
    p.end();
    save(img, name);
}

void buttonGlyphs()
{
    // Each glyph repeats the button_cancel pattern: a translucent dark copy offset by about half a
    // pixel is drawn first as a shadow, then the coloured stroke on top.
    buttonGlyph("button_yes", [](QPainter &p) {
        p.setPen(QPen(QColor(0, 0, 0, 90), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5.5, 13), QPointF(10, 18), QPointF(19, 7)}));
        p.setPen(QPen(QColor(120, 230, 130), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(9.5, 17.5), QPointF(18.5, 6.5)}));
    });
    buttonGlyph("button_cancel", [](QPainter &p) {
        p.setPen(QPen(QColor(0, 0, 0, 90), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7.5, 7.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(7.5, 17.5), QPointF(17.5, 7.5));
        p.setPen(QPen(QColor(255, 120, 110), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(7, 17), QPointF(17, 7));
    });
    // The back sheet is drawn first and the lighter front sheet overlaps it. The three lines, 3 px
    // apart, stand for text on the front sheet.
    buttonGlyph("button_copy", [](QPainter &p) {
        p.setPen(QPen(QColor(40, 50, 64), 1.2));
        p.setBrush(QColor(190, 204, 222));
        p.drawRoundedRect(QRectF(4.5, 3.5, 11, 13), 1.5, 1.5);
        p.setBrush(QColor(245, 248, 252));
        p.drawRoundedRect(QRectF(8.5, 7.5, 11, 13), 1.5, 1.5);
        p.setPen(QPen(QColor(120, 140, 170), 1.0));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(11, 11.5 + 3 * i), QPointF(17, 11.5 + 3 * i));
    });
    buttonGlyph("button_paste", [](QPainter &p) {
        p.setPen(QPen(QColor(60, 40, 20), 1.2));
        p.setBrush(QColor(196, 150, 90));
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 2, 2);
        p.setBrush(QColor(245, 248, 252));
        p.setPen(QPen(QColor(40, 50, 64), 1.0));
        p.drawRect(QRectF(7.5, 8.5, 9, 11));
        p.setBrush(QColor(150, 160, 175));
        p.drawRoundedRect(QRectF(8.5, 2.5, 7, 4), 1, 1);
        p.setPen(QPen(QColor(120, 140, 170), 1.0));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(9, 11.5 + 2.5 * i), QPointF(15, 11.5 + 2.5 * i));
    });
    buttonGlyph("button_speaker", [](QPainter &p) {
        QPainterPath cone;
        cone.moveTo(4, 9.5);
        cone.lineTo(8, 9.5);
        cone.lineTo(13, 5);
        cone.lineTo(13, 19);
        cone.lineTo(8, 14.5);
        cone.lineTo(4, 14.5);
        cone.closeSubpath();
        p.setPen(QPen(QColor(30, 40, 54), 1.0));
        p.setBrush(QColor(235, 240, 248));
        p.drawPath(cone);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(140, 220, 240), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree. A start of -50 degrees with a span of 100 degrees
        // gives arcs centred on the right-hand side, facing away from the cone.
        p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(9, 5, 13, 14), -50 * 16, 100 * 16);
    });
}

// Background of the alert toast, 297 x 115: a rounded glass panel.
void alertBackground()
{
    // The panel rectangle at 0.5 with size 296 x 114 keeps the 1 px outline inside the 297 x 115
    // image.
    QImage img = blank(297, 115);
    QPainter p(&img);
    antialias(p);
    const QRectF r(0.5, 0.5, 296, 114);
    QPainterPath panel;
    panel.addRoundedRect(r, 9, 9);
    QLinearGradient g(0, 0, 0, 115);
    g.setColorAt(0, QColor(78, 96, 122));
    g.setColorAt(0.25, QColor(54, 68, 88));
    g.setColorAt(1, QColor(30, 38, 50));
    p.fillPath(panel, g);
    p.setPen(QPen(QColor(16, 20, 28), 1.0));
    p.drawPath(panel);
    QPainterPath inner;
    // The inner highlight is inset by 1 px with radius 8, one less than the outer 9, so the two
    // outlines stay evenly spaced around the corners.
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    p.drawPath(inner);
    // an accent stripe along the left edge
    QPainterPath stripe;
    // The stripe uses the same teal as the top of the badge gradient.
    stripe.addRoundedRect(QRectF(6, 12, 3, 91), 1.5, 1.5);
    p.fillPath(stripe, QColor(64, 196, 178));
    p.end();
    save(img, "alert_background");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Without an output folder nothing is drawn, and the program returns 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: skinpaint <output folder>\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // The folder is created up front because save writes straight into it and exits on the first
    // failure.
    QDir().mkpath(outDir);
    background();
    titlebar();
    corner();
    icon();
    sizegrip();
    captionButtons();
    popupIcons();
    buttonGlyphs();
    alertBackground();
    return 0;
}
