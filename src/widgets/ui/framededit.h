// The skin's frame around an edit: a shape behind the edit in the edit's own colour with a
// grey outline; the edit sits inside it 2 pixels in from the left and top, 3 pixels
// narrower and lower than the frame, and follows the frame's size.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace verbo {

class FramedEdit : public QWidget {
    Q_OBJECT
public:
    // The pen colour of the frame (the skin's 10000536, a mid grey).
    static QColor penColour() { return QColor(152, 152, 152); }

    // Puts edit inside a new frame that takes the edit's place, bounds and parent.
    static FramedEdit *wrap(QWidget *edit, const QString &frameName = QString());

    explicit FramedEdit(QWidget *parent = nullptr);
    // Places the edit inside this frame; the edit loses its own border.
    void setEdit(QWidget *edit);
    QWidget *edit() const { return m_edit; }
    // The geometry the edit takes inside a frame of the given size.
    static QRect editRectFor(QSize frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_edit;
};

} // namespace verbo
