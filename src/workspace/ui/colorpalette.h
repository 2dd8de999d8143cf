// The drop-down palette of the text colour button: 10 by 7 colour cells; a click (or Enter
// on the cell under the keyboard focus) chooses a colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace verbo {

class ColorPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 18;
    static constexpr int kGap = 2;

    explicit ColorPalette(QWidget *parent = nullptr);

    // The colour of the cell in column and row (both from 0).
    static QColor cellColor(int column, int row);
    // The cell under a point of the widget; -1 when none.
    int cellAt(const QPoint &pos) const;
    QRect cellRect(int index) const;
    QSize sizeHint() const override;
    // Chooses the cell as a click would.
    void chooseCell(int index);

Q_SIGNALS:
    void colorChosen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_hot = -1;
};

} // namespace verbo
