/*
 * Draws the grid's header itself and guards its fixed columns. paintEvent fills the viewport, then
 * calls paintSection for each shown section in visual order. paintSection draws the skin
 * background, separator, column picture, sort glyph and elided caption from GridView's column
 * data. Columns that are not draggable are protected twice: mouse presses on them switch moving
 * off until release, and sectionWasMoved undoes any move that passes one of them.
 */
#include "widgets/ui/gridheader.h"

#include "widgets/ui/gridpictures.h"
#include "widgets/ui/gridview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace verbo {

GridHeader::GridHeader(GridView *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    // This 12-pixel bold Arial font is also the header's widget font, so fontMetrics() in
    // paintSection measures the same text the painter draws.
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(12);
    m_font.setBold(true);
    setFont(m_font);
    setMinimumSectionSize(1);
    setDefaultSectionSize(120);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::sectionWasMoved);
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(GridView::kHeaderHeight);
    return size;
}

int GridHeader::columnAt(const QPoint &pos) const
{
    const int column = logicalIndexAt(pos);
    // A hidden section under the point counts as no column.
    return (column >= 0 && !isSectionHidden(column)) ? column : -1;
}

void GridHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPixmap background = KtGridPictures::picture(QStringLiteral("tableheaderbg"));
    const QRect all = viewport()->rect();
    // The whole viewport gets the background, so the area right of the last section matches the
    // sections.
    if (background.isNull())
        painter.fillRect(all, QColor(240, 240, 240));
    else
        painter.drawPixmap(all, background);
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (logical < 0 || isSectionHidden(logical))
            continue;
        const int x = sectionViewportPosition(logical);
        const int w = sectionSize(logical);
        // Sections with no width, or lying wholly left or right of the viewport, are skipped.
        if (w <= 0 || x + w < 0 || x > all.width())
            continue;
        // paintSection changes the clip, pen, font and render hints, so each section is isolated
        // with save and restore.
        painter.save();
        paintSection(&painter, QRect(x, 0, w, all.height()), logical);
        painter.restore();
    }
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QPixmap background = KtGridPictures::picture(QStringLiteral("tableheaderbg"));
    if (background.isNull())
        painter->fillRect(rect, QColor(240, 240, 240));
    else
        painter->drawPixmap(rect, background);
    // Clipping keeps the separator, picture and caption from spilling into the next section.
    painter->setClipRect(rect);
    const QPixmap separator = KtGridPictures::picture(QStringLiteral("tableheadersep"));
    if (!separator.isNull())
        painter->drawPixmap(QRect(rect.right() - 1, rect.top(), 2, rect.height()), separator);

    const GridColumn column = m_grid->column(logicalIndex);
    // The caption has a 5-pixel margin on the left and 4 on the right. A column picture moves the
    // left edge by its width plus 4.
    int left = rect.left() + 5;
    int right = rect.right() - 4;
    if (column.imageIndex >= 0) {
        const QPixmap flag = m_grid->flagPicture(column.imageIndex);
        if (!flag.isNull()) {
            painter->drawPixmap(left, rect.top() + (rect.height() - flag.height()) / 2, flag);
            left += flag.width() + 4;
        }
    }
    const bool sorted = m_grid->sortColumn() == logicalIndex;
    if (sorted) {
        // the sort direction glyph: up for ascending, down for descending
        const int cx = right - 4;
        const int cy = rect.top() + rect.height() / 2;
        QPainterPath glyph;
        if (m_grid->sortDirection() == Qt::AscendingOrder) {
            glyph.moveTo(cx - 4, cy + 2);
            glyph.lineTo(cx + 4, cy + 2);
            glyph.lineTo(cx, cy - 2);
        } else {
            glyph.moveTo(cx - 4, cy - 2);
            glyph.lineTo(cx + 4, cy - 2);
            glyph.lineTo(cx, cy + 2);
        }
        glyph.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(glyph, QColor(0x70, 0x70, 0x70));
        painter->setRenderHint(QPainter::Antialiasing, false);
        right -= 12;
    }
    if (right > left && !column.caption.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(QColor(0x30, 0x30, 0x30));
        const QRect textRect(left, rect.top(), right - left, rect.height() - 1);
        // The caption is cut with an ellipsis to fit the space left between the picture and the
        // glyph.
        const QString text = fontMetrics().elidedText(column.caption, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // a column that may not be dragged keeps its place
    const int column = logicalIndexAt(event->position().toPoint());
    // Moving is switched off only if it was on, and only for a press on a fixed column.
    // m_restoreMovable remembers to switch it back on after the release.
    if (sectionsMovable() && column >= 0 && !m_grid->column(column).draggable) {
        setSectionsMovable(false);
        m_restoreMovable = true;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (m_restoreMovable) {
        m_restoreMovable = false;
        // While the grid is busy, moving stays off after the release.
        if (!m_grid->busy())
            setSectionsMovable(true);
    }
}

// For example, if columns sit at visual 0 to 3 and the one at visual 1 is fixed, dragging visual 3
// to 0 pushes the fixed column to visual 2. That lies in the checked range 0 to 3, so the move is
// undone with moveSection(0, 3).
void GridHeader::sectionWasMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    if (m_reverting)
        return;
    // Moving a column past one that may not be dragged would move that one too: undo it.
    const int low = qMin(oldVisualIndex, newVisualIndex);
    const int high = qMax(oldVisualIndex, newVisualIndex);
    bool pinnedMoved = !m_grid->column(logicalIndex).draggable;
    // Indexes are read after the move, so the range low to high covers every column the move
    // shifted, including the moved one itself.
    for (int visual = low; visual <= high && !pinnedMoved; ++visual) {
        const int logical = this->logicalIndex(visual);
        if (logical != logicalIndex && !m_grid->column(logical).draggable)
            pinnedMoved = true;
    }
    if (pinnedMoved) {
        // moveSection emits sectionMoved again; m_reverting makes that nested call return at once.
        m_reverting = true;
        moveSection(newVisualIndex, oldVisualIndex);
        m_reverting = false;
    }
}

} // namespace verbo
