// The answer input of the typing exercises: tinted light yellow while it has the focus or
// its text is still possible, light red when not, white when left.
#pragma once

#include <QLineEdit>

class QHBoxLayout;
class QLabel;

namespace verbo {

// The line above an answer input: the flag of the answer's language and a bold caption.
struct AnswerCaption {
    QLabel *flag = nullptr;
    QLabel *caption = nullptr;
    QHBoxLayout *row = nullptr; // holds both, left-aligned
};
AnswerCaption newAnswerCaption(QWidget *parent);

class FramedEdit;

class AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEdit(QWidget *parent = nullptr);
    void setTint(const QColor &colour);
    QColor tint() const { return m_tint; }
    // The frame the edit sits in (created with the edit).
    FramedEdit *frame() const { return m_frame; }

Q_SIGNALS:
    // Down or Page Down.
    void downPressed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_tint = Qt::white;
    FramedEdit *m_frame = nullptr;
};

} // namespace verbo
