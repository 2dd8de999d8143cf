/*
 * Replaces an edit with a frame widget and moves the edit inside it. wrap copies the edit's
 * parent, geometry, size policy and shown state to the new frame, then reparents the edit.
 * paintEvent fills the frame in the edit's Base colour with a grey outline, and resizeEvent keeps
 * the edit at editRectFor.
 */
#include "widgets/ui/framededit.h"

#include <QFrame>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace verbo {

FramedEdit::FramedEdit(QWidget *parent) : QWidget(parent) {}

FramedEdit *FramedEdit::wrap(QWidget *edit, const QString &frameName)
{
    if (!edit)
        return nullptr;
    auto *frame = new FramedEdit(edit->parentWidget());
    frame->setObjectName(frameName);
    frame->setGeometry(edit->geometry());
    frame->setSizePolicy(edit->sizePolicy());
    // isHidden is used rather than isVisible, so an edit in a window that is not yet shown still
    // gets a shown frame.
    frame->setVisible(!edit->isHidden());
    frame->setEdit(edit);
    return frame;
}

void FramedEdit::setEdit(QWidget *edit)
{
    m_edit = edit;
    if (!edit)
        return;
    // Only QLineEdit and QFrame borders are removed; other widgets keep their own.
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setFrame(false);
    else if (auto *area = qobject_cast<QFrame *>(edit))
        area->setFrameShape(QFrame::NoFrame);
    edit->setParent(this);
    edit->setGeometry(editRectFor(size()));
    edit->show();
    update();
}

QRect FramedEdit::editRectFor(QSize frame)
{
    // For example, a 100x24 frame gives the edit (2, 2, 97, 21). Frames smaller than 3 pixels give
    // the edit an empty size.
    return QRect(2, 2, std::max(0, frame.width() - 3), std::max(0, frame.height() - 3));
}

void FramedEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fill = (m_edit ? m_edit->palette() : palette()).color(QPalette::Base);
    p.setPen(penColour());
    p.setBrush(fill);
    // The rectangle is shrunk by one pixel so the 1-pixel outline stays inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FramedEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_edit)
        m_edit->setGeometry(editRectFor(size()));
}

} // namespace verbo
