// Row painting of GridView: colours, tint, highlight, status dots, flags, images and texts.
#include "widgets/ui/gridheader.h"
#include "widgets/ui/gridview.h"

#include <QPainter>
#include <QPainterPath>

namespace verbo {

void GridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A child row is a sentence under a glossary row; positionOf gives it its parent's position,
    // so this range check covers parents and children alike.
    const bool child = GridModel::subRowOf(index) >= 0;
    const int position = GridModel::positionOf(index);
    if (position < 0 || position >= m_model->rowCount())
        return;
    const bool focused = sameFocusedRow(index);
    // The row rectangle spans the whole viewport width, not only the columns, so the background
    // also fills the area right of the last column.
    const QRect rowRect(0, option.rect.top(), viewport()->width(), option.rect.height());

    // background: alternate colours by position (children take their parent's), the tint
    // of a glossary record mixed in, the highlight picture over an exact highlight colour
    qint32 background = focused ? m_colorHighlight : (position % 2 == 1 ? m_colorWindow : m_colorAlternate);
    // Even positions, 0 included, take the alternate colour and odd ones the window colour:
    // position 0 is alternate, position 1 window; a child passes its parent's position and so
    // matches its parent.
    background = mixRowColor(background, m_model->rowTint(position));
    painter->fillRect(rowRect, colorFromBgr(background));
    // The gloss is drawn only when the colour after the tint equals the highlight colour exactly,
    // so the test follows the final colour rather than focus alone.
    if (background == m_colorHighlight) {
        const QPixmap gloss = KtGridPictures::picture(QStringLiteral("highlight"));
        if (!gloss.isNull())
            painter->drawPixmap(rowRect, gloss);
    }

    // lastRight ends as the right edge of the last visible section in visual order, which is the
    // right end of all shown columns even after columns have been moved.
    const int main = m_model->mainColumn();
    int lastRight = 0;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical))
            lastRight = m_header->sectionViewportPosition(logical) + m_header->sectionSize(logical);
    }
    // A child row ignores column boundaries: it is clipped to the span from the main column's left
    // edge to lastRight and drawn as one text.
    if (child) {
        const int left = m_header->sectionViewportPosition(main);
        painter->save();
        painter->setClipRect(QRect(left, rowRect.top(), qMax(0, lastRight - left), rowRect.height()));
        // index.row() is the child's index under its parent row.
        paintChild(painter, QRect(left, rowRect.top(), lastRight - left, rowRect.height()), left, position, index.row(),
                   focused);
        painter->restore();
        return;
    }
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical))
            continue;
        const int x = m_header->sectionViewportPosition(logical);
        const int w = m_header->sectionSize(logical);
        // Sections with no width or lying wholly outside the viewport are skipped; x = -120 with w
        // = 100 ends at -20 and is not painted.
        if (w <= 0 || x + w <= 0 || x >= rowRect.width())
            continue;
        const QRect cell(x, rowRect.top(), w, rowRect.height());
        // Each cell is clipped inside save/restore, so a long text or picture cannot bleed into
        // its neighbour and neither clip nor pen carries over to the next cell.
        painter->save();
        painter->setClipRect(cell);
        paintCell(painter, cell, logical, position, logical == main, focused);
        painter->restore();
    }
}

void GridView::paintCell(QPainter *p, const QRect &cell, int column, int position, bool main, bool focused) const
{
    const qint32 kind = m_model->kind();
    int left = cell.left();
    // right is one past the last pixel, since QRect::right() is left + width - 1.
    int right = cell.right() + 1;
    if (kind == KtGridGlossary) {
        // In the main column the indent area holds the expand glyph when the row has sentence
        // children, and the cell's content starts after it.
        if (main) {
            if (m_model->hasChildren(m_model->index(position, 0)))
                paintExpandGlyph(p, QRect(cell.left(), cell.top(), m_indent, cell.height()),
                                 isExpanded(m_model->index(position, 0)), focused);
            left += m_indent;
        }
        const GlossaryEntry &g = glossaryModel()->recordRef(position);
        // Column 0 of a glossary row shows only the status picture, never text.
        if (column == 0) {
            p->drawPixmap(left + 2, cell.top() + 2, statusPicture(g.status));
            return;
        }
        // With a non-blank derived value the hint picture sits at the cell's right edge,
        // vertically centred, and right moves left past it plus 2 pixels so the text is elided
        // before it.
        if (column == 1 && notBlank(g.derived)) {
            const QPixmap hint = KtGridPictures::picture(QStringLiteral("tablecellhint"));
            if (!hint.isNull()) {
                right -= hint.width() + 2;
                p->drawPixmap(right, cell.top() + (cell.height() - hint.height()) / 2, hint);
            }
        }
    } else if (kind == KtGridWebSearch && column == 0) {
        const DictionaryRow &w = webSearchModel()->recordRef(position);
        // The two flags go to fixed offsets 2 and 20; a flag without a picture leaves its place
        // empty, and this column shows no text.
        const int xs[2] = {2, 20};
        const int flags[2] = {w.flagFrom, w.flagTo};
        for (int i = 0; i < 2; ++i) {
            const QPixmap flag = flagPicture(flags[i]);
            if (flag.isNull())
                continue;
            p->drawPixmap(cell.left() + xs[i], cell.top() + (cell.height() - flag.height()) / 2, flag);
        }
        return;
    } else if (kind == KtGridBasic && column == 0) {
        const BasicRow &b = basicModel()->recordRef(position);
        // A negative image index means no picture, yet the basic row's text in column 0 still
        // starts after the indent.
        if (b.image >= 0) {
            const QPixmap image = imagePicture(b.image);
            if (!image.isNull())
                p->drawPixmap(cell.left() + 2, cell.top() + 1, image);
        }
        left += m_indent;
    }
    const QString text = m_model->rawCellText(position, column);
    if (text.isEmpty())
        return;
    const GridColumn &c = m_model->column(column);
    // A column textColor of 0 or less falls back to the window text colour; a focused row always
    // uses the highlight text colour.
    const qint32 color = focused ? m_colorHighlightText : (c.textColor > 0 ? c.textColor : m_colorWindowText);
    // The text keeps 4 pixels of padding on each side: left 100 and right 200 give a 92-pixel area
    // starting at 104.
    paintText(p, QRect(left + 4, cell.top(), right - left - 8, cell.height()), text, rowFont(c.bold, c.italic),
              colorFromBgr(color));
}

void GridView::paintChild(QPainter *p, const QRect &rowRect, int left, int position, int child, bool focused) const
{
    // a sentence runs from its indented place across the empty cells to its right
    const QString text = m_model->childText(position, child);
    if (text.isEmpty())
        return;
    // The sentence starts two indents right of the main column's edge plus 4 pixels, e.g. left 30
    // and indent 20 give x = 74, and stops 4 pixels before the row's right edge.
    const int x = left + 2 * m_indent + 4;
    paintText(p, QRect(x, rowRect.top(), rowRect.right() + 1 - x - 4, rowRect.height()), text, m_fonts[0],
              colorFromBgr(focused ? m_colorHighlightText : m_colorWindowText));
}

void GridView::paintExpandGlyph(QPainter *p, const QRect &area, bool expanded, bool focused) const
{
    const QPointF c = QRectF(area).center();
    QPainterPath glyph;
    // Expanded draws a triangle pointing down, collapsed one pointing right, both around the
    // centre of the indent area.
    if (expanded) {
        glyph.moveTo(c.x() - 4, c.y() - 2);
        glyph.lineTo(c.x() + 4, c.y() - 2);
        glyph.lineTo(c.x(), c.y() + 3);
    } else {
        glyph.moveTo(c.x() - 2, c.y() - 4);
        glyph.lineTo(c.x() + 3, c.y());
        glyph.lineTo(c.x() - 2, c.y() + 4);
    }
    glyph.closeSubpath();
    // Antialiasing is turned off again after the fill so the text and pictures that follow are
    // drawn as before.
    p->setRenderHint(QPainter::Antialiasing, true);
    p->fillPath(glyph, focused ? colorFromBgr(m_colorHighlightText) : QColor(0x6a, 0x6a, 0x6a));
    p->setRenderHint(QPainter::Antialiasing, false);
}

void GridView::paintText(QPainter *p, const QRect &area, const QString &text, const QFont &font,
                         const QColor &color) const
{
    // An area squeezed to no width by indent, pictures and padding draws nothing.
    if (area.width() <= 0)
        return;
    const QFontMetrics fm(font);
    p->setFont(font);
    p->setPen(color);
    // The baseline centres the font's line height in the area: height 20, font height 15 and
    // ascent 12 give top + 2 + 12.
    const int baseline = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    if (fm.horizontalAdvance(text) <= area.width())
        p->drawText(area.left(), baseline, text);
    else
        p->drawText(area.left(), baseline, fm.elidedText(text, Qt::ElideRight, area.width()));
}

QPixmap GridView::statusPicture(qint32 status) const
{
    // Only the low ten bits count, bits 0 to 4 for the top row and 5 to 9 for the bottom row, so
    // statuses differing only above them share one cached picture.
    status &= 0x3FF;
    auto it = m_statusPictures.constFind(status);
    if (it != m_statusPictures.constEnd())
        return it.value();
    // a 40 x 16 picture: voice state dots in the top row, learning level dots below
    QImage image(40, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Bit i draws category_i at x = 8 * i in the top half and bit 5 + i draws category_(5+i) at
    // the same x in the bottom half; status 33 (bits 0 and 5) gives two dots in the leftmost slot.
    for (int i = 0; i < 5; ++i) {
        if (status & (1 << i))
            painter.drawPixmap(8 * i, 0, KtGridPictures::picture(QStringLiteral("category_%1").arg(i)));
        if (status & (1 << (5 + i)))
            painter.drawPixmap(8 * i, 8, KtGridPictures::picture(QStringLiteral("category_%1").arg(5 + i)));
    }
    painter.end();
    const QPixmap pixmap = QPixmap::fromImage(image);
    // The cache is mutable so this const method can fill it; each masked status is drawn only
    // once.
    m_statusPictures.insert(status, pixmap);
    return pixmap;
}

} // namespace verbo
