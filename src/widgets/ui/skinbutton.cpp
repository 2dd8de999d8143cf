/*
 * Paints the skin's picture button by hand. The event handlers only record the hover flag and ask
 * for a repaint. paintEvent then builds the whole look from that flag, isDown, isEnabled, focus
 * and the default flag. The accessible name follows the tool tip until some other, different name
 * is set.
 */
#include "widgets/ui/skinbutton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace verbo {

SkinButton::SkinButton(const QImage &glyph, QWidget *parent) : QAbstractButton(parent), m_glyph(glyph)
{
    // Strong focus lets Tab reach the button, and paintEvent marks the focused button with the
    // brightest edge.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    resize(32, 32);
}

void SkinButton::setGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    update();
}

void SkinButton::setDefault(bool on)
{
    m_default = on;
    update();
}

bool SkinButton::event(QEvent *event)
{
    // A picture button is named by its tool tip, unless it was given a name of its own.
    if (event->type() == QEvent::ToolTipChange &&
        (accessibleName().isEmpty() || accessibleName() == m_nameFromToolTip)) {
        // The copied name is remembered so that a later tool tip can replace it. A name set
        // elsewhere differs from it and is kept.
        m_nameFromToolTip = toolTip();
        setAccessibleName(m_nameFromToolTip);
    }
    return QAbstractButton::event(event);
}

void SkinButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = isDown();
    // The half-pixel inset puts the one-pixel antialiased outline on pixel centres, so it is
    // neither blurred nor cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath plate;
    plate.addRoundedRect(r, 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Disabled wins over pressed, and pressed wins over hover. Each state is a vertical gradient
    // of translucent white or black over whatever lies behind the button.
    if (!isEnabled()) {
        g.setColorAt(0, QColor(255, 255, 255, 20));
        g.setColorAt(1, QColor(255, 255, 255, 8));
    } else if (down) {
        g.setColorAt(0, QColor(0, 0, 0, 90));
        g.setColorAt(1, QColor(0, 0, 0, 40));
    } else if (m_hot) {
        g.setColorAt(0, QColor(255, 255, 255, 90));
        g.setColorAt(1, QColor(255, 255, 255, 36));
    } else {
        g.setColorAt(0, QColor(255, 255, 255, 52));
        g.setColorAt(1, QColor(255, 255, 255, 16));
    }
    p.fillPath(plate, g);
    QColor edge(10, 14, 20, 150);
    if (hasFocus() || m_default)
        edge = QColor(150, 220, 230, hasFocus() ? 230 : 140);
    p.setPen(QPen(edge, 1.0));
    p.drawPath(plate);
    if (!m_glyph.isNull()) {
        QRect target(QPoint(0, 0), m_glyph.size());
        // The glyph is drawn at its own size, not scaled, and moves one pixel down and right while
        // pressed. For example, a 16 x 16 glyph on a 32 x 32 button lands at (8, 8), or at (9, 9)
        // when pressed.
        target.moveCenter(rect().center() + QPoint(down ? 1 : 0, down ? 1 : 0));
        if (!isEnabled())
            p.setOpacity(0.4);
        p.drawImage(target.topLeft(), m_glyph);
    }
}

} // namespace verbo
