/*
 * Shows a grid of note colours taken from kNotePalette and emits colorChosen for the cell picked
 * with a left click or with Return, Enter or Space. m_hot is the state these events share: mouse
 * movement sets it to the cell under the pointer, the arrow keys move it around the grid, painting
 * outlines it, and leaving the widget resets it to -1.
 */
#include "workspace/ui/colorpalette.h"

#include "workspace/noteformat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace verbo {

ColorPalette::ColorPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("note_palette"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed at sizeHint, so the cells keep their pixel size and cellAt stays in step
    // with the painting.
    setFixedSize(sizeHint());
}

QColor ColorPalette::cellColor(int column, int row)
{
    if (column < 0 || column >= kNotePaletteColumns || row < 0 || row >= kNotePaletteRows)
        return QColor();
    // The palette is stored row by row, so cell (column, row) sits at row * columns + column.
    return QColor::fromRgb(kNotePalette[size_t(row * kNotePaletteColumns + column)]);
}

QSize ColorPalette::sizeHint() const
{
    // Each cell takes kCell + kGap = 20 pixels, plus one leading gap, so n cells in a row need 2 +
    // 20n pixels.
    return QSize(kGap + kNotePaletteColumns * (kCell + kGap), kGap + kNotePaletteRows * (kCell + kGap));
}

QRect ColorPalette::cellRect(int index) const
{
    const int column = index % kNotePaletteColumns, row = index / kNotePaletteColumns;
    return QRect(kGap + column * (kCell + kGap), kGap + row * (kCell + kGap), kCell, kCell);
}

// A point in a gap, or outside the grid, lies in no cell and gives -1; chooseCell ignores -1.
int ColorPalette::cellAt(const QPoint &pos) const
{
    for (int i = 0; i < kNotePaletteColumns * kNotePaletteRows; ++i)
        if (cellRect(i).contains(pos))
            return i;
    return -1;
}

void ColorPalette::chooseCell(int index)
{
    if (index < 0 || index >= kNotePaletteColumns * kNotePaletteRows)
        return;
    Q_EMIT colorChosen(cellColor(index % kNotePaletteColumns, index / kNotePaletteColumns));
}

void ColorPalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf6, 0xfa));
    for (int i = 0; i < kNotePaletteColumns * kNotePaletteRows; ++i) {
        const QRect r = cellRect(i);
        p.fillRect(r, cellColor(i % kNotePaletteColumns, i / kNotePaletteColumns));
        p.setPen(i == m_hot ? QColor(0x3d, 0x80, 0xdf) : QColor(0x90, 0x98, 0xa8));
        // The outline is drawn inside the cell's rectangle. The hot cell gets a blue outline and a
        // white inner one.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (i == m_hot) {
            p.setPen(Qt::white);
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }
}

void ColorPalette::mouseMoveEvent(QMouseEvent *event)
{
    // When the pointer moves within the same cell, nothing is repainted.
    const int hot = cellAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void ColorPalette::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        chooseCell(cellAt(event->position().toPoint()));
}

void ColorPalette::leaveEvent(QEvent *)
{
    m_hot = -1;
    update();
}

void ColorPalette::keyPressEvent(QKeyEvent *event)
{
    const int count = kNotePaletteColumns * kNotePaletteRows;
    // When no cell is hot, keys start from the first cell.
    int hot = m_hot < 0 ? 0 : m_hot;
    switch (event->key()) {
    case Qt::Key_Left:
        // Moves wrap around the whole grid. Left on the first cell goes to the last; Up in the
        // first row goes to the same column in the last row, because count is a whole number of
        // rows.
        hot = (hot + count - 1) % count;
        break;
    case Qt::Key_Right:
        hot = (hot + 1) % count;
        break;
    case Qt::Key_Up:
        hot = (hot + count - kNotePaletteColumns) % count;
        break;
    case Qt::Key_Down:
        hot = (hot + kNotePaletteColumns) % count;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        chooseCell(hot);
        return;
    default:
        // Other keys go to QWidget, so Tab and Escape keep their usual handling.
        QWidget::keyPressEvent(event);
        return;
    }
    m_hot = hot;
    update();
}

} // namespace verbo
