// The grid's header: skinned sections with column pictures and the sort glyph, columns
// that keep their place when they may not be dragged, and a fixed height of 21 pixels.
#pragma once

#include <QHeaderView>

namespace verbo {

class GridView;

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(GridView *grid);

    QSize sizeHint() const override;
    // Logical column under a point of the header, -1 when none.
    int columnAt(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void sectionWasMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

    GridView *m_grid;
    QFont m_font;
    bool m_restoreMovable = false;
    bool m_reverting = false;
};

} // namespace verbo
