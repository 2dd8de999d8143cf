#include "widgets/ui/toolwindow.h"

#include "core/localisation.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/appstyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace verbo {

namespace {

QFont frameFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(10);
    return f;
}

// Returns the three-cell picture strip of a caption button; Maximise shows the restore picture
// while the window is maximised. The trailing null only covers values outside the enum.
const QImage *buttonStrip(CaptionButton b, bool maximised)
{
    const SkinImages &s = skinImages();
    switch (b) {
    case CaptionButton::Close:
        return &s.close;
    case CaptionButton::Maximise:
        return maximised ? &s.restore : &s.maximise;
    case CaptionButton::Minimise:
        return &s.minimise;
    case CaptionButton::Help:
        return &s.help;
    }
    return nullptr;
}

// Falls back to the primary screen when the widget is null or has no screen.
QScreen *screenFor(const QWidget *w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

ToolWindow::ToolWindow(QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    // Translucency keeps everything outside the window shape see-through, since drawSurface fills
    // the image with transparent first.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setMinimumSize(skin::kMinimumWidth, skin::kMinimumHeight);
    // The client area starts one pixel under the title bar and ends above the status line, with
    // thin side borders.
    m_clientMargins = QMargins(2, skin::kTitleHeight + 1, 3, skin::kStatusHeight);
    m_caption = QStringLiteral("Verbosaurian");
    setWindowTitle(m_caption);
    // The body is dark: texts of labels and check boxes are light, edits and buttons light
    // with dark texts, whatever the desktop's colour scheme.
    keepPalette(this, skinPalette);
    static const char *const standInNames[kCaptionButtonCount] = {"captionClose", "captionMaximise", "captionMinimise",
                                                                  "captionHelp"};
    for (int i = 0; i < kCaptionButtonCount; ++i)
        m_captionStandIns[size_t(i)] =
            addAccessibleStandIn(this, QLatin1String(standInNames[i]), QAccessible::Button, QString(),
                                 [this, i] { clickCaptionButton(CaptionButton(i)); });
    nameCaptionStandIns();
    resize(434, 400);
    layoutCaptionStandIns();
}

ToolWindow::~ToolWindow()
{
    // Quitting a running modal loop lets showModal return; its QPointer then sees that the window
    // is gone and returns Cancel.
    if (m_modalLoop)
        m_modalLoop->quit();
}

FrameGeometry ToolWindow::skinGeometry() const
{
    // A fresh geometry is built on every call, so callers always see the current size, buttons and
    // state.
    return FrameGeometry(size(), m_buttons, m_resizableStyle, m_maximised);
}

void ToolWindow::setCaption(const QString &text)
{
    m_caption = text;
    setWindowTitle(text);
    redraw();
}

void ToolWindow::setStatusText(const QString &text)
{
    // An unchanged text causes no repaint.
    if (m_statusText == text)
        return;
    m_statusText = text;
    redraw();
}

void ToolWindow::setCaptionButtons(CaptionButtons buttons)
{
    m_buttons = buttons;
    layoutCaptionStandIns();
    redraw();
}

void ToolWindow::setResizableStyle(bool on)
{
    m_resizableStyle = on;
    redraw();
}

void ToolWindow::setInert(bool on)
{
    m_inert = on;
    if (on) {
        clearMask();
        unsetCursor();
    }
    layoutCaptionStandIns();
    redraw();
}

// Qt::Tool windows get no taskbar button, so the flag is the inverse of on.
void ToolWindow::setTaskbarButton(bool on) { setWindowFlag(Qt::Tool, !on); }

QWidget *ToolWindow::clientArea()
{
    // The client widget is created on first request and kept; from then on its geometry follows
    // the margins.
    if (!m_client) {
        m_client = new QWidget(this);
        m_client->setObjectName(QStringLiteral("clientArea"));
        layoutClientArea();
        m_client->show();
    }
    return m_client;
}

void ToolWindow::setClientMargins(const QMargins &margins)
{
    m_clientMargins = margins;
    layoutClientArea();
}

void ToolWindow::layoutClientArea()
{
    // There is nothing to place until clientArea has created the widget.
    if (m_client)
        m_client->setGeometry(rect().marginsRemoved(m_clientMargins));
}

void ToolWindow::centreOn(QWidget *owner)
{
    QScreen *screen = screenFor(owner ? owner : this);
    // With no screen at all, a 1024 x 768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A null or hidden owner makes the window centre on the screen's available area instead.
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
    QRect r(QPoint(0, 0), size());
    r.moveCenter(around.center());
    // keep the title bar reachable
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    // Left and top are clamped last, so a window larger than the area keeps its top-left corner
    // inside it. For example, a 1200-pixel-wide window on a 1024-pixel area first moves right to
    // 1023 and then left to 0.
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    move(r.topLeft());
}

PopupAnswer ToolWindow::showModal()
{
    // A second call while the loop runs returns the current result at once instead of nesting
    // another loop.
    if (m_modalLoop)
        return m_modalResult;
    m_modalResult = PopupAnswer::None;
    setWindowModality(Qt::ApplicationModal);
    QPointer<ToolWindow> self(this);
    QEventLoop loop;
    m_modalLoop = &loop;
    show();
    // Showing may already have ended the popup, by setting a result, closing it or deleting it;
    // the loop runs only if none of these happened.
    if (self && m_modalResult == PopupAnswer::None && isVisible()) {
        raise();
        activateWindow();
        loop.exec(QEventLoop::DialogExec);
    }
    // The window was deleted while modal, so no member may be touched and Cancel is returned
    // directly.
    if (!self)
        return PopupAnswer::Cancel;
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // Any exit without a result reports Cancel.
    return m_modalResult != PopupAnswer::None ? m_modalResult : PopupAnswer::Cancel;
}

void ToolWindow::setModalResult(PopupAnswer result)
{
    m_modalResult = result;
    // Setting a result closes the window, which quits the loop through closeEvent. If queryClose
    // refuses, the result is cleared so the window stays open with no answer. None is only stored.
    if (result != PopupAnswer::None && !close())
        m_modalResult = PopupAnswer::None;
}

void ToolWindow::redraw()
{
    m_surfaceDirty = true;
    update();
}

const QImage &ToolWindow::surface()
{
    if (m_surfaceDirty)
        drawSurface();
    return m_surface;
}

// Each call restarts the countdown. After ticks times 200 ms (at least one tick), every child
// widget is repainted and skinRefreshed is emitted; for example, 3 ticks fire after 600 ms.
void ToolWindow::startSkinRefresh(int ticks)
{
    if (!m_skinTimer) {
        m_skinTimer = new QTimer(this);
        m_skinTimer->setObjectName(QStringLiteral("ZefWinTimer"));
        m_skinTimer->setInterval(200);
        connect(m_skinTimer, &QTimer::timeout, this, [this] {
            if (--m_skinTicks > 0)
                return;
            m_skinTimer->stop();
            const auto children = findChildren<QWidget *>();
            for (QWidget *w : children)
                w->update();
            Q_EMIT skinRefreshed();
        });
    }
    m_skinTicks = std::max(1, ticks);
    m_skinTimer->start();
}

void ToolWindow::toggleMaximise()
{
    if (!m_maximised) {
        // The normal bounds are saved so that restoring returns to them. Maximising fills the
        // screen's available area rather than the whole screen.
        m_savedBounds = geometry();
        QScreen *screen = screenFor(this);
        m_maximised = true;
        setGeometry(screen ? screen->availableGeometry() : geometry());
    } else {
        m_maximised = false;
        setGeometry(m_savedBounds);
    }
    setButtonStates(-1, -1);
    m_hit = FrameHit::None;
    updateCursor();
    nameCaptionStandIns();
    redraw();
}

void ToolWindow::retranslateAll()
{
    // Walks every top-level window and renames and retranslates each ToolWindow among them.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *z = qobject_cast<ToolWindow *>(w)) {
            z->nameCaptionStandIns();
            z->retranslateUi();
        }
    }
}

void ToolWindow::layoutCaptionStandIns()
{
    const FrameGeometry g = skinGeometry();
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        QWidget *standIn = m_captionStandIns[size_t(i)];
        if (!standIn)
            continue;
        const QRect r = g.buttonRect(CaptionButton(i));
        standIn->setGeometry(r);
        standIn->setVisible(!m_inert && !r.isEmpty());
    }
}

void ToolWindow::nameCaptionStandIns()
{
    static const char *const keys[kCaptionButtonCount] = {"buttonClose_Caption", "buttonMaximise_Caption",
                                                          "buttonMinimise_Caption", "buttonHelp_Caption"};
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        QString key = QLatin1String(keys[i]);
        // While maximised, the Maximise button is read out as Restore, matching its swapped
        // picture.
        if (CaptionButton(i) == CaptionButton::Maximise && m_maximised)
            key = QStringLiteral("buttonRestore_Caption");
        if (QWidget *standIn = m_captionStandIns[size_t(i)])
            standIn->setAccessibleName(localText(QStringLiteral("[Skinned Window]") + key));
    }
}

// --- drawing ---

void ToolWindow::drawSurface()
{
    // The flag is cleared first, so the early returns (empty size, inert) still count as drawn.
    m_surfaceDirty = false;
    const QSize sz = size();
    if (sz.isEmpty())
        return;
    // drawn in logical pixels on an image of the screen's pixel density
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    // The image is reallocated only when the logical size or pixel ratio changes; for example, 434
    // x 400 at ratio 2 needs an 868 x 800 image.
    if (m_surface.size() != sz * dpr || m_surface.devicePixelRatio() != dpr) {
        m_surface = QImage(sz * dpr, QImage::Format_ARGB32_Premultiplied);
        m_surface.setDevicePixelRatio(dpr);
    }
    m_surface.fill(Qt::transparent);
    if (m_inert)
        return;
    const SkinImages &s = skinImages();
    const FrameGeometry g = skinGeometry();
    const int w = sz.width();
    const int h = sz.height();

    QPainter p(&m_surface);
    QPainterPath shape;
    shape.addPolygon(QPolygonF(g.windowShape()));
    // Clipping to the window shape cuts the same corners that applyShape masks.
    p.setClipPath(shape);

    // body and borders
    if (!s.background.isNull())
        p.drawImage(QRect(0, 0, w, h), s.background);
    else
        p.fillRect(0, 0, w, h, QColor(44, 54, 69));
    // Resizable windows get a faint inner frame below the title bar, and fixed ones get a dark
    // second right edge.
    if (g.resizable()) {
        p.setPen(QColor(192, 192, 192, 90));
        p.drawRect(QRect(1, skin::kTitleHeight, w - 3, h - skin::kTitleHeight - 2));
    } else {
        p.setPen(Qt::black);
        p.drawLine(w - 2, 0, w - 2, h - 1);
    }
    p.setPen(Qt::black);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(80, 80, 80));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);

    // title bar with its caption in black under white
    if (!s.titlebar.isNull())
        p.drawImage(QRect(0, 0, w, skin::kTitleHeight), s.titlebar);
    else
        p.fillRect(0, 0, w, skin::kTitleHeight, QColor(70, 86, 110));
    p.setFont(frameFont());
    // The caption ends 4 pixels left of the leftmost shown caption button, or 10 pixels from the
    // right edge when no button is shown.
    int textRight = w - 10;
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const QRect r = g.buttonRect(CaptionButton(i));
        if (!r.isEmpty())
            textRight = std::min(textRight, r.left() - 4);
    }
    const QFontMetrics fm(p.font());
    // The eliding width is clamped at 0, so a very narrow window gives a short or empty caption
    // rather than a negative width.
    const QString caption =
        fm.elidedText(QStringLiteral("    ") + m_caption, Qt::ElideRight, std::max(0, textRight - 10));
    p.setPen(Qt::black);
    p.drawText(QRect(10, 6, textRight - 10, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption);
    p.setPen(Qt::white);
    p.drawText(QRect(9, 5, textRight - 9, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption);

    // status line
    if (!m_statusText.isEmpty()) {
        // The status text leaves 18 pixels at the right on resizable windows (where the size grip
        // is drawn) and 6 otherwise. It sits 22 pixels above the bottom edge, with a dark copy one
        // pixel down and right.
        const int statusWidth = std::max(0, w - 8 - (g.resizable() ? 18 : 6));
        const QString status = fm.elidedText(m_statusText, Qt::ElideRight, statusWidth);
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawText(QRect(8, h - 21, statusWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, status);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawText(QRect(7, h - 22, statusWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, status);
    }

    // Corner, icon and size grip go over the frame, then the buttons, and paintSurface comes last,
    // so its drawing lands on top of everything else.
    if (!s.corner.isNull())
        p.drawImage(0, 0, s.corner);
    if (!s.icon.isNull())
        p.drawImage(2, 3, s.icon);
    if (g.resizable() && !s.sizegrip.isNull())
        p.drawImage(g.sizeGripRect().topLeft(), s.sizegrip);
    drawButtons(p);
    paintSurface(p);
}

void ToolWindow::drawButtons(QPainter &p)
{
    const FrameGeometry g = skinGeometry();
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const auto b = CaptionButton(i);
        const QRect r = g.buttonRect(b);
        if (r.isEmpty())
            continue;
        const QImage *strip = buttonStrip(b, m_maximised);
        // Each strip holds three equal cells side by side, and buttonCell picks the cell for the
        // button's state. Without a strip, a flat colour is used, darker for cell 0 than for the
        // others.
        const int cell = buttonCell(m_states[size_t(i)]);
        if (strip && !strip->isNull()) {
            const int cellWidth = strip->width() / 3;
            p.drawImage(r, *strip, QRect(cell * cellWidth, 0, cellWidth, strip->height()));
        } else {
            p.fillRect(r, cell == 0 ? QColor(90, 104, 126) : QColor(120, 140, 170));
        }
    }
}

// hot and pressed are button indices, with -1 meaning none; pressed wins over hot on the same
// button.
void ToolWindow::setButtonStates(int hot, int pressed)
{
    bool changed = false;
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const ButtonState state = i == pressed ? ButtonState::Pressed
                                  : i == hot   ? ButtonState::Hot
                                               : ButtonState::Normal;
        if (m_states[size_t(i)] != state) {
            m_states[size_t(i)] = state;
            changed = true;
        }
    }
    // There is nothing to repaint if no state changed, the window is inert, or the surface was
    // never drawn.
    if (!changed || m_inert || m_surface.isNull())
        return;
    if (m_surfaceDirty) {
        update(); // the whole picture is redrawn anyway
        return;
    }
    // repaint only the right end of the title bar and the buttons
    const FrameGeometry g = skinGeometry();
    // The patch runs from one pixel left of the leftmost shown button to one pixel short of the
    // right edge. If no button is shown, left stays at width() and the area is empty.
    int left = width();
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const QRect r = g.buttonRect(CaptionButton(i));
        if (!r.isEmpty())
            left = std::min(left, r.left() - 1);
    }
    const QRect area(left, 0, width() - left - 1, skin::kTitleHeight);
    QPainter p(&m_surface);
    QPainterPath shape;
    shape.addPolygon(QPolygonF(g.windowShape()));
    p.setClipPath(shape);
    // Drawing is clipped to the window shape and to the patch, so the caption text left of it
    // stays as drawn.
    p.setClipRect(area, Qt::IntersectClip);
    if (!skinImages().titlebar.isNull())
        p.drawImage(QRect(0, 0, width(), skin::kTitleHeight), skinImages().titlebar);
    drawButtons(p);
    p.end();
    update(area);
}

void ToolWindow::applyShape()
{
    // the surface is transparent outside the shape; the mask also cuts the corners on
    // desktops without a compositor (the offscreen platform has no masks)
    if (m_inert || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // The mask uses the same polygon as the clip path and is rebuilt on every resize.
    setMask(QRegion(skinGeometry().windowShape()));
}

void ToolWindow::paintEvent(QPaintEvent *)
{
    if (m_inert)
        return;
    if (m_surfaceDirty)
        drawSurface();
    QPainter p(this);
    // Source mode copies the surface's alpha as it is instead of blending it over the widget, so
    // the transparent corners stay transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_surface);
}

void ToolWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize only marks the surface dirty; the next paintEvent redraws it at the new size.
    m_surfaceDirty = true;
    applyShape();
    layoutClientArea();
    layoutCaptionStandIns();
}

// --- mouse ---

void ToolWindow::updateCursor()
{
    // Only the right, bottom and bottom-right edges resize, matching the edges mousePressEvent
    // passes to the desktop.
    switch (m_hit) {
    case FrameHit::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case FrameHit::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case FrameHit::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void ToolWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_inert) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A drag tracked here (because the desktop refused it in mousePressEvent) is always computed
    // from where it started. A caption drag is also snapped to the screen's available area.
    if (m_dragHit != FrameHit::None && (event->buttons() & Qt::LeftButton)) {
        const QPoint delta = event->globalPosition().toPoint() - m_dragStartGlobal;
        if (m_dragHit == FrameHit::Caption) {
            QRect r = m_dragStartGeometry.translated(delta);
            if (QScreen *screen = screenFor(this))
                r = snappedToArea(r, screen->availableGeometry());
            move(r.topLeft());
        } else {
            setGeometry(resizedGeometry(m_dragStartGeometry, m_dragHit, delta, minimumSize()));
        }
        return;
    }
    const FrameGeometry g = skinGeometry();
    const QPoint pos = event->position().toPoint();
    const int over = g.buttonAt(pos);
    // While a caption button is held, only that button can light up, and it shows pressed only
    // while the mouse is over it. Otherwise the button under the mouse is hot.
    if (m_pressedButton >= 0)
        setButtonStates(-1, over == m_pressedButton ? m_pressedButton : -1);
    else
        setButtonStates(over, -1);
    // No resize cursor is shown over a button.
    m_hit = over >= 0 ? FrameHit::None : g.hitAt(pos);
    updateCursor();
}

void ToolWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_inert || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const FrameGeometry g = skinGeometry();
    const QPoint pos = event->position().toPoint();
    const int over = g.buttonAt(pos);
    // Pressing a caption button only records it; the click happens on release over the same
    // button.
    if (over >= 0) {
        m_pressedButton = over;
        setButtonStates(-1, over);
        return;
    }
    const FrameHit hit = g.hitAt(pos);
    m_hit = hit;
    // Presses outside the frame's active parts go to the base class.
    if (hit == FrameHit::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The desktop is asked to move or resize first. Only when it refuses, or there is no native
    // window, is the drag tracked here through mouseMoveEvent.
    QWindow *handle = windowHandle();
    bool byDesktop = false;
    if (handle) {
        if (hit == FrameHit::Caption) {
            byDesktop = handle->startSystemMove();
        } else {
            Qt::Edges edges;
            if (hit == FrameHit::Right || hit == FrameHit::BottomRight)
                edges |= Qt::RightEdge;
            if (hit == FrameHit::Bottom || hit == FrameHit::BottomRight)
                edges |= Qt::BottomEdge;
            byDesktop = handle->startSystemResize(edges);
        }
    }
    if (!byDesktop) {
        m_dragHit = hit;
        m_dragStartGlobal = event->globalPosition().toPoint();
        m_dragStartGeometry = geometry();
    }
}

void ToolWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_inert || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Any left release ends a drag tracked here.
    m_dragHit = FrameHit::None;
    if (m_pressedButton < 0)
        return;
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    const int over = skinGeometry().buttonAt(event->position().toPoint());
    setButtonStates(over, -1);
    // Releasing away from the pressed button cancels the click.
    if (over == pressed)
        clickCaptionButton(CaptionButton(pressed));
}

void ToolWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double-clicking the caption zone toggles maximise only when the window has a maximise button
    // and the click is not on a button.
    if (!m_inert && event->button() == Qt::LeftButton && m_buttons.maximise) {
        const FrameGeometry g = skinGeometry();
        const QPoint pos = event->position().toPoint();
        if (g.buttonAt(pos) < 0 && pos.y() < skin::kCaptionZone) {
            m_dragHit = FrameHit::None;
            toggleMaximise();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ToolWindow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_inert)
        return;
    // A held button keeps its pressed state when the mouse leaves, so it can still be released
    // back over it; the cursor is kept during a drag.
    if (m_pressedButton < 0)
        setButtonStates(-1, -1);
    if (m_dragHit == FrameHit::None) {
        m_hit = FrameHit::None;
        updateCursor();
    }
}

void ToolWindow::clickCaptionButton(CaptionButton b)
{
    switch (b) {
    // Close goes through close(), so queryClose and closeEvent run just as for Escape; Help emits
    // commandClick, as F1 does.
    case CaptionButton::Close:
        close();
        break;
    case CaptionButton::Maximise:
        toggleMaximise();
        break;
    case CaptionButton::Minimise:
        showMinimized();
        break;
    case CaptionButton::Help:
        Q_EMIT commandClick();
        break;
    }
}

// --- life cycle ---

void ToolWindow::closeEvent(QCloseEvent *event)
{
    // When queryClose refuses, the window stays open and the modal loop keeps running.
    if (!queryClose()) {
        event->ignore();
        return;
    }
    // Closing without a result counts as Cancel, but a result already set by setModalResult is
    // kept.
    if (m_modalResult == PopupAnswer::None)
        m_modalResult = PopupAnswer::Cancel;
    event->accept();
    if (m_modalLoop)
        m_modalLoop->quit();
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is ignored, so Enter on the number pad still counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Escape closes every tool window (a window may still refuse in queryClose), unless the
    // focused control has used the key; windows that draw themselves handle their keys.
    if (plain && !m_inert && event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    // F1: the help at this window's chapter, as the help caption button gives it.
    if (plain && !m_inert && event->key() == Qt::Key_F1) {
        Q_EMIT commandClick();
        event->accept();
        return;
    }
    // With dialog keys on, Return or Enter clicks the first visible, enabled default QPushButton
    // among the children; SkinButton is not a QPushButton, so its default flag is not checked
    // here.
    if (m_dialogKeys && plain) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const auto buttons = findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    event->accept();
                    return;
                }
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void ToolWindow::showEvent(QShowEvent *event)
{
    // The window is centred only once, on its first non-spontaneous show, and only if no position
    // was set beforehand; showing it again keeps its place.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        if (!testAttribute(Qt::WA_Moved))
            centreOn(parentWidget());
    }
    QWidget::showEvent(event);
}

void ToolWindow::changeEvent(QEvent *event)
{
    // A language change retranslates only this window; retranslateAll covers every tool window.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace verbo
