/*
 * Renders every picture the on-screen menu needs once for a set of texts, then puts each frame
 * together from those pictures. build measures the captions, title and hint to fix the caption
 * width in the shared OsdGeometry. It then paints the background, a plain and a highlighted
 * picture of each of the 18 commands, and four arrows; until it runs, item, compose and size give
 * null images and a 73-pixel width. compose clears a reused frame and lays down the background.
 * Inside a clip it draws the rows of the current page, or of the leaving and arriving pages
 * shifted by the slide offset, then adds the arrows for the page.
 */
#include "desktop/osdpictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace verbo {

namespace {

// Items are 32 pixels high while rows lie 37 apart, so 5 pixels stay clear between two highlight
// bars.
constexpr int kItemHeight = 32;
// A strip cell is 25 wide and 23 high; each icon is scaled into a 23 x 23 square starting 1 pixel
// in from its cell's left edge.
constexpr int kCellWidth = 25;
constexpr int kCellHeight = 23;

// The menu's icon strip, cell by cell: the pictures of the tray menu's entries.
const char *const kIconNames[] = {"tp_glossary", "tp_dict", "tp_workbook", "tp_notes", "tp_flashcards",   "tp_centre",
                                  "tp_options",  "tp_web",  "tp_learning", "tp_news",  "tp_achievements", "tp_backup"};

// A transparent image of at least 1 x 1 pixel, so a zero or negative size still gives a non-null
// image a painter can open; the fill is needed because a new QImage's pixels are not initialized.
QImage blank(int w, int h)
{
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QFont arial(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Draws text from its top-left corner at (x, y); the 4000 x 200 box is large enough that a caption
// or title is never wrapped or cut.
void drawTextAt(QPainter &p, int x, int y, const QString &text)
{
    p.drawText(QRect(x, y, 4000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// A 10 x 10 triangle; an inactive arrow uses alpha 55 instead of 230, so it stays faintly visible.
QImage arrow(bool pointsRight, bool active)
{
    QImage img = blank(10, 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, active ? 230 : 55));
    QPolygonF tri;
    if (pointsRight)
        tri << QPointF(2, 0.5) << QPointF(9, 5) << QPointF(2, 9.5);
    else
        tri << QPointF(8, 0.5) << QPointF(1, 5) << QPointF(8, 9.5);
    p.drawPolygon(tri);
    return img;
}

} // namespace

QFont OsdPictures::captionFont()
{
    return arial(25, false); // Arial 19 pt at 96 dpi
}

QFont OsdPictures::titleFont()
{
    return arial(15, true); // Arial 11 pt, bold
}

QFont OsdPictures::hintFont()
{
    return arial(13, true); // Arial 10 pt, bold
}

QImage OsdPictures::iconStrip()
{
    // Each name gives one cell, so the strip is 12 x 25 = 300 pixels wide.
    const int cells = int(std::size(kIconNames));
    QImage strip = blank(kCellWidth * cells, kCellHeight);
    QPainter p(&strip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < cells; ++i) {
        const QImage icon(QStringLiteral(":/images/icons/%1.png").arg(QLatin1String(kIconNames[i])));
        // A picture missing from the resources leaves its cell transparent instead of failing the
        // strip.
        if (icon.isNull())
            continue;
        p.drawImage(QRect(i * kCellWidth + 1, 0, kCellHeight, kCellHeight), icon);
    }
    return strip;
}

void OsdPictures::build(const OsdTexts &texts)
{
    const QFontMetrics captionMetrics(captionFont());
    int widest = 0;
    for (const QString &caption : texts.captions)
        widest = std::max(widest, captionMetrics.horizontalAdvance(caption));
    // The title and the hint must fit as well, whatever the captions are.
    const int title = QFontMetrics(titleFont()).horizontalAdvance(texts.title);
    const int hint = QFontMetrics(hintFont()).horizontalAdvance(texts.navigation);
    // The caption width W grows until the title, drawn from x 26, has 50 pixels free after it (W +
    // 73 >= title + 50). The hint, right-aligned to W + 57, must also start at least 30 pixels in.
    // W never goes below 140, so the menu is at least 213 wide. Example: widest caption 180, title
    // 300 and hint 100 give W = max(180, 277, 73, 140) = 277.
    widest = std::max({widest, title + 26 + 24 - 73, hint + 30 - 57, 140});
    m_geometry.captionWidth = widest;
    const int w = m_geometry.width();
    const int h = OsdGeometry::height();

    // The background: panel, title band with its close cross, title, hint and hotkey.
    m_background = blank(w, h);
    {
        QPainter p(&m_background);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        // The half-pixel inset keeps the 1-pixel antialiased outline inside the image.
        panel.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 12, 12);
        QLinearGradient body(0, 0, 0, h);
        body.setColorAt(0, QColor(28, 46, 74, 236));
        body.setColorAt(1, QColor(8, 16, 30, 226));
        p.fillPath(panel, body);
        // The band and both separator lines are clipped to the rounded panel so they leave its
        // corners round; restore lifts the clip before the outline is drawn.
        p.save();
        p.setClipPath(panel);
        QLinearGradient band(0, 0, 0, 26);
        band.setColorAt(0, QColor(92, 140, 200, 220));
        band.setColorAt(1, QColor(44, 78, 124, 220));
        p.fillRect(QRect(0, 0, w, 26), band);
        p.fillRect(QRect(0, 26, w, 1), QColor(255, 255, 255, 60));
        p.fillRect(QRect(12, 398, w - 24, 1), QColor(255, 255, 255, 28));
        p.restore();
        p.setPen(QPen(QColor(255, 255, 255, 80), 1));
        p.drawPath(panel);

        const QRect close = m_geometry.closeArea();
        p.setPen(QPen(QColor(255, 255, 255, 190), 2, Qt::SolidLine, Qt::RoundCap));
        // The cross sits 2 pixels left of and 1 below the close area's middle and reaches 4 pixels
        // each way from that point.
        const QPointF c = QRectF(close).center() + QPointF(-2, 1);
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));

        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(titleFont());
        p.setPen(Qt::black);
        // Nine black copies around the white title's position form a 1-pixel outline; antialiasing
        // is switched off for all text.
        for (int dx = 25; dx <= 27; ++dx)
            for (int dy = 4; dy <= 6; ++dy)
                drawTextAt(p, dx, dy, texts.title);
        p.setPen(Qt::white);
        drawTextAt(p, 26, 5, texts.title);

        p.setFont(hintFont());
        p.setPen(QColor(255, 255, 255, 48));
        // The hint is right-aligned against x = W + 57, which is 16 pixels before the menu's right
        // edge.
        p.drawText(QRect(0, 32, widest + 57, 20), Qt::AlignRight | Qt::AlignTop, texts.navigation);
        p.setPen(QColor(255, 255, 255, 96));
        drawTextAt(p, 10, 385, texts.hotkey);
    }

    // The items: transparent pictures drawn 8 pixels in from the left edge.
    const QImage icons = iconStrip();
    // Items are 16 pixels narrower than the menu and are drawn at x 8, which leaves 8 pixels on
    // each side, matching the clip in compose.
    const int itemWidth = w - 16;
    for (int i = 0; i < kOsdCommands; ++i) {
        // With fewer than 18 captions, the remaining commands get an empty caption but keep their
        // icon.
        const QString caption = i < texts.captions.size() ? texts.captions.at(i) : QString();
        for (bool lit : {false, true}) {
            QImage img = blank(itemWidth, kItemHeight);
            QPainter p(&img);
            if (lit) {
                p.setRenderHint(QPainter::Antialiasing);
                QLinearGradient bar(0, 0, 0, kItemHeight);
                bar.setColorAt(0, QColor(130, 190, 255, 170));
                bar.setColorAt(1, QColor(50, 110, 210, 170));
                p.setBrush(bar);
                p.setPen(QPen(QColor(255, 255, 255, 110), 1));
                p.drawRoundedRect(QRectF(0.5, 0.5, itemWidth - 1, kItemHeight - 1), 6, 6);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            p.setFont(captionFont());
            p.setPen(Qt::black);
            // The black copy one pixel right and down is the caption's shadow; both copies are
            // raised 4 pixels to sit within the 32-pixel item.
            drawTextAt(p, 50, 3 - 4, caption);
            p.setPen(Qt::white);
            drawTextAt(p, 49, 2 - 4, caption);
            const int icon = osdIcon(i);
            // The width test skips an icon index past the strip's last cell instead of copying
            // from outside it.
            if (icon >= 0 && (icon + 1) * kCellWidth <= icons.width())
                p.drawImage(QPoint(8, 4), icons.copy(icon * kCellWidth, 0, kCellWidth, kCellHeight));
            p.end();
            (lit ? m_highlighted : m_items)[size_t(i)] = img;
        }
    }

    m_arrowLeftActive = arrow(false, true);
    m_arrowLeftInactive = arrow(false, false);
    m_arrowRightActive = arrow(true, true);
    m_arrowRightInactive = arrow(true, false);
}

const QImage &OsdPictures::item(int command, bool highlighted) const
{
    // Out-of-range commands get a shared null image, which drawImage paints as nothing.
    static const QImage none;
    if (command < 0 || command >= kOsdCommands)
        return none;
    return (highlighted ? m_highlighted : m_items)[size_t(command)];
}

void OsdPictures::drawPage(QPainter &p, int page, int selected, int x) const
{
    // Only pages 0 and 1 exist (18 commands in 9 rows); any other page, such as an arriving page
    // past either end, draws nothing.
    if (page < 0 || page > 1)
        return;
    // Row r shows command page * 9 + r, and only the row equal to selected is highlighted, so -1
    // highlights none.
    for (int r = 0; r < kOsdRows; ++r)
        p.drawImage(QPoint(x, OsdGeometry::rowTop(r)), item(page * kOsdRows + r, r == selected));
}

void OsdPictures::compose(QImage &frame, const OsdNavigation &nav) const
{
    const int w = m_geometry.width();
    // The frame is kept when its size and format already match; otherwise it is replaced by a
    // fresh image of the menu's size.
    if (frame.size() != size() || frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = blank(w, OsdGeometry::height());
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.drawImage(0, 0, m_background);
    p.save();
    // Rows are clipped to x 8..w-9 and y 50..382, so a sliding page never spills over the title
    // band, the arrows or the panel's sides.
    p.setClipRect(QRect(8, OsdGeometry::rowTop(0) - 2, w - 16, 37 * kOsdRows));
    if (nav.sliding()) {
        const int offset = qRound(nav.slideOffset(w));
        // During a slide both pages are drawn with the same selected row: the leaving one shifted
        // by the offset, the arriving one a full menu width further in the slide's direction. With
        // w 300, direction +1 and offset -120, the arriving page starts at x 188.
        drawPage(p, nav.page(), nav.selected(), offset + 8);
        drawPage(p, nav.arrivingPage(), nav.selected(), offset + 8 + nav.slideDirection() * w);
    } else {
        drawPage(p, nav.page(), nav.selected(), 8);
    }
    p.restore();
    // Page 0 greys the left arrow and lights the right one; any other page does the reverse.
    const bool onFirst = nav.page() == 0;
    p.drawImage(m_geometry.leftArrow().topLeft(), onFirst ? m_arrowLeftInactive : m_arrowLeftActive);
    p.drawImage(m_geometry.rightArrow().topLeft(), onFirst ? m_arrowRightActive : m_arrowRightInactive);
}

} // namespace verbo
