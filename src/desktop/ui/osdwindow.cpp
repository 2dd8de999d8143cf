/*
 * Runs the on-screen menu window. OsdNavigation holds the menu's state, OsdPictures composes each
 * frame into the layer's bitmap, and OsdLayer keeps a constant alpha that paintEvent applies. A
 * precise timer drives osdTimerTick, which advances the navigation, redraws, and on finishing
 * stops, emits chosen once and closes. Keys and mouse go to the navigation, and when it reports a
 * change the window redraws and the timer is restarted. closeEvent reports -1 when the window is
 * closed before a choice.
 */
#include "desktop/ui/osdwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace verbo {

OsdLayer::OsdLayer(OsdWindow *owner) : m_owner(owner)
{
    // The window shows its own picture with per-pixel alpha.
    m_owner->setAttribute(Qt::WA_TranslucentBackground, true);
    m_owner->setAttribute(Qt::WA_NoSystemBackground, true);
}

void OsdLayer::update(int alpha)
{
    // Clamped, so 300 becomes 255 and -5 becomes 0; only a repaint is scheduled.
    m_alpha = std::clamp(alpha, 0, 255);
    m_owner->update();
}

OsdWindow::OsdWindow(Environment env, QWidget *owner) : ToolWindow(owner), m_env(std::move(env))
{
    setObjectName(QStringLiteral("wndZefOSD"));
    setInert(true);
    setTaskbarButton(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(m_env.texts.title);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    m_pictures.build(m_env.texts);
    setMinimumSize(1, 1);
    setFixedSize(m_pictures.size());
    centreOn(nullptr);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("osdTimer"));
    m_timer->setInterval(m_env.interval);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &OsdWindow::osdTimerTick);

    // The first frame is composed with alpha 0, so nothing is visible until the ticks fade the
    // menu in.
    m_nav.start();
    m_pictures.compose(m_layer.bitmap(), m_nav);
    m_layer.update(0);
    m_timer->start();
}

OsdWindow::~OsdWindow() { releaseKeyboard(); }

void OsdWindow::redraw()
{
    m_pictures.compose(m_layer.bitmap(), m_nav);
    m_layer.update(m_nav.alpha());
}

void OsdWindow::osdTimerTick()
{
    // Read before tick() so the switch into the interactive state is caught exactly once.
    const bool wasInteractive = m_nav.interactive();
    if (!m_nav.tick())
        return;
    if (m_nav.finished()) {
        m_timer->stop();
        m_layer.update(0);
        // m_reported is shared with closeEvent: the close() below runs closeEvent, which finds it
        // set and does not emit -1 as well.
        if (!m_reported) {
            m_reported = true;
            Q_EMIT chosen(m_nav.chosenCommand());
        }
        close();
        return;
    }
    redraw();
    if (!wasInteractive && m_nav.interactive()) {
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
        // The menu came up on a hotkey over another program's window: the keys are the
        // menu's until it closes, whether or not the desktop hands it the focus.
        grabKeyboard();
    }
    keepOnTop();
}

void OsdWindow::keepOnTop()
{
    // Other windows must not cover the menu while it is up (the offscreen test platform
    // has no window order).
    static const bool ordered = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (ordered)
        raise();
}

void OsdWindow::finishAnimation()
{
    // Ticks synchronously until there is no fade step and no slide. It also stops when the timer
    // has stopped because the menu finished, and it is capped at 1000 ticks so an animation that
    // never settles cannot hang the caller.
    for (int guard = 0; guard < 1000 && m_timer->isActive() && (m_nav.fadeStep() != 0 || m_nav.sliding()); ++guard)
        osdTimerTick();
}

void OsdWindow::cancel()
{
    // Only ticks carry the fade-out to its end, so a stopped timer is restarted.
    m_nav.cancel();
    if (!m_timer->isActive())
        m_timer->start();
}

void OsdWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode clears the translucent window to fully transparent, and the bitmap is then
    // blended over it with the layer's constant alpha.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(m_layer.alpha() / 255.0);
    p.drawImage(0, 0, m_layer.bitmap());
}

void OsdWindow::keyPressEvent(QKeyEvent *event)
{
    using Key = OsdNavigation::Key;
    Key key = Key::Other;
    switch (event->key()) {
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = Key::Enter;
        break;
    case Qt::Key_Escape:
        key = Key::Escape;
        break;
    default:
        break;
    }
    // Redraws and restarts the timer only when the navigation reports a change.
    if (m_nav.keyPress(key)) {
        redraw();
        if (!m_timer->isActive())
            m_timer->start();
    }
    // The menu keeps every key to itself.
    event->accept();
}

void OsdWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!isActiveWindow())
        activateWindow();
    if (m_nav.mouseMove(event->position().toPoint(), m_pictures.geometry()))
        redraw();
    event->accept();
}

void OsdWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_nav.mouseDown(event->position().toPoint(), m_pictures.geometry()))
        redraw();
    event->accept();
}

void OsdWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    keepOnTop();
    activateWindow();
}

void OsdWindow::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the tray's right click): no command.
    m_timer->stop();
    releaseKeyboard();
    if (!m_reported) {
        m_reported = true;
        Q_EMIT chosen(-1);
    }
    ToolWindow::closeEvent(event);
}

} // namespace verbo
