#include "widgets/ui/skinbutton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace verbo {

TKtSkinButton::TKtSkinButton(const QImage &glyph, QWidget *parent) : QAbstractButton(parent), glyph_(glyph)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    resize(32, 32);
}

void TKtSkinButton::setGlyph(const QImage &glyph)
{
    glyph_ = glyph;
    update();
}

void TKtSkinButton::setDefault(bool on)
{
    default_ = on;
    update();
}

void TKtSkinButton::enterEvent(QEnterEvent *event)
{
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TKtSkinButton::leaveEvent(QEvent *event)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TKtSkinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = isDown();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath plate;
    plate.addRoundedRect(r, 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (!isEnabled()) {
        g.setColorAt(0, QColor(255, 255, 255, 20));
        g.setColorAt(1, QColor(255, 255, 255, 8));
    } else if (down) {
        g.setColorAt(0, QColor(0, 0, 0, 90));
        g.setColorAt(1, QColor(0, 0, 0, 40));
    } else if (hot_) {
        g.setColorAt(0, QColor(255, 255, 255, 90));
        g.setColorAt(1, QColor(255, 255, 255, 36));
    } else {
        g.setColorAt(0, QColor(255, 255, 255, 52));
        g.setColorAt(1, QColor(255, 255, 255, 16));
    }
    p.fillPath(plate, g);
    QColor edge(10, 14, 20, 150);
    if (hasFocus() || default_)
        edge = QColor(150, 220, 230, hasFocus() ? 230 : 140);
    p.setPen(QPen(edge, 1.0));
    p.drawPath(plate);
    if (!glyph_.isNull()) {
        QRect target(QPoint(0, 0), glyph_.size());
        target.moveCenter(rect().center() + QPoint(down ? 1 : 0, down ? 1 : 0));
        if (!isEnabled())
            p.setOpacity(0.4);
        p.drawImage(target.topLeft(), glyph_);
    }
}

} // namespace verbo
