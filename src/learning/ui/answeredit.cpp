/*
 * AnswerEdit is a line edit wrapped in a FramedEdit whose base colour is its tint. Focus sets the
 * tint from tintValid() and losing focus resets it to white. Down and Page Down become the
 * downPressed signal. newAnswerCaption builds the flag and bold caption row placed above such an
 * edit.
 */
#include "learning/ui/answeredit.h"

#include "learning/exercises.h"
#include "widgets/ui/framededit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace verbo {

AnswerEdit::AnswerEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("inputAnswer"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    setMinimumHeight(30);
    // The frame is created before the first setTint, so that call can repaint it.
    m_frame = FramedEdit::wrap(this, QStringLiteral("frameAnswer"));
    m_frame->setMinimumHeight(34);
    setTint(Qt::white);
}

void AnswerEdit::setTint(const QColor &colour)
{
    m_tint = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    setPalette(pal);
    // The frame is repainted after every tint change. Before the frame exists, only the palette
    // changes.
    if (m_frame)
        m_frame->update();
}

void AnswerEdit::focusInEvent(QFocusEvent *event)
{
    // Gaining focus applies the colour tintValid() returns.
    setTint(tintValid());
    QLineEdit::focusInEvent(event);
}

void AnswerEdit::focusOutEvent(QFocusEvent *event)
{
    setTint(Qt::white);
    QLineEdit::focusOutEvent(event);
}

void AnswerEdit::keyPressEvent(QKeyEvent *event)
{
    // These keys are consumed here and never reach QLineEdit.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown) {
        Q_EMIT downPressed();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Enter answers; it must not travel on to whatever the answer has put in place (the
    // countdown of the next question would take it for a key press).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

AnswerCaption newAnswerCaption(QWidget *parent)
{
    AnswerCaption c;
    c.caption = new QLabel(parent);
    c.caption->setObjectName(QStringLiteral("labelAnswer"));
    QFont bold = c.caption->font();
    bold.setBold(true);
    c.caption->setFont(bold);
    c.flag = new QLabel(parent);
    c.flag->setObjectName(QStringLiteral("flagAnswer"));
    c.flag->setFixedSize(20, 14);
    c.row = new QHBoxLayout;
    c.row->setSpacing(6);
    c.row->addWidget(c.flag);
    c.row->addWidget(c.caption);
    c.row->addStretch(1);
    return c;
}

} // namespace verbo
