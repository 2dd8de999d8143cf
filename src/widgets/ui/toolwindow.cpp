#include "widgets/ui/toolwindow.h"

#include "widgets/popupkind.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

const QImage *buttonStrip(CaptionButton b, bool maximised)
{
    const SkinImages &s = skin();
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

QScreen *screenFor(const QWidget *w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

TwndZefWindow::TwndZefWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setMinimumSize(skin::kMinimumWidth, skin::kMinimumHeight);
    clientMargins_ = QMargins(2, skin::kTitleHeight + 1, 3, skin::kStatusHeight);
    caption_ = QStringLiteral("Verbosaurian");
    setWindowTitle(caption_);
    // The body is dark: texts of labels and check boxes are light, edits keep their colours.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(232, 238, 246));
    pal.setColor(QPalette::Window, QColor(44, 54, 69));
    setPalette(pal);
    resize(434, 400);
}

TwndZefWindow::~TwndZefWindow()
{
    if (modalLoop_)
        modalLoop_->quit();
}

FrameGeometry TwndZefWindow::skinGeometry() const
{
    return FrameGeometry(size(), buttons_, resizableStyle_, maximised_);
}

void TwndZefWindow::setCaption(const QString &text)
{
    caption_ = text;
    setWindowTitle(text);
    redraw();
}

void TwndZefWindow::setStatusText(const QString &text)
{
    if (statusText_ == text)
        return;
    statusText_ = text;
    redraw();
}

void TwndZefWindow::setCaptionButtons(CaptionButtons buttons)
{
    buttons_ = buttons;
    redraw();
}

void TwndZefWindow::setResizableStyle(bool on)
{
    resizableStyle_ = on;
    redraw();
}

void TwndZefWindow::setInert(bool on)
{
    inert_ = on;
    if (on) {
        clearMask();
        unsetCursor();
    }
    redraw();
}

void TwndZefWindow::setTaskbarButton(bool on)
{
    setWindowFlag(Qt::Tool, !on);
}

QWidget *TwndZefWindow::clientArea()
{
    if (!client_) {
        client_ = new QWidget(this);
        client_->setObjectName(QStringLiteral("clientArea"));
        layoutClientArea();
        client_->show();
    }
    return client_;
}

void TwndZefWindow::setClientMargins(const QMargins &margins)
{
    clientMargins_ = margins;
    layoutClientArea();
}

void TwndZefWindow::layoutClientArea()
{
    if (client_)
        client_->setGeometry(rect().marginsRemoved(clientMargins_));
}

void TwndZefWindow::centreOn(QWidget *owner)
{
    QScreen *screen = screenFor(owner ? owner : this);
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
    QRect r(QPoint(0, 0), size());
    r.moveCenter(around.center());
    // keep the title bar reachable
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    move(r.topLeft());
}

int TwndZefWindow::showModal()
{
    if (modalLoop_)
        return modalResult_;
    modalResult_ = 0;
    setWindowModality(Qt::ApplicationModal);
    QPointer<TwndZefWindow> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    if (self && modalResult_ == 0 && isVisible()) {
        raise();
        activateWindow();
        loop.exec(QEventLoop::DialogExec);
    }
    if (!self)
        return popup::Cancel;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_ ? modalResult_ : popup::Cancel;
}

void TwndZefWindow::setModalResult(int result)
{
    modalResult_ = result;
    if (result != 0 && !close())
        modalResult_ = 0;
}

void TwndZefWindow::redraw()
{
    surfaceDirty_ = true;
    update();
}

const QImage &TwndZefWindow::surface()
{
    if (surfaceDirty_)
        drawSurface();
    return surface_;
}

void TwndZefWindow::startSkinRefresh(int ticks)
{
    if (!skinTimer_) {
        skinTimer_ = new QTimer(this);
        skinTimer_->setObjectName(QStringLiteral("ZefWinTimer"));
        skinTimer_->setInterval(200);
        connect(skinTimer_, &QTimer::timeout, this, [this] {
            if (--skinTicks_ > 0)
                return;
            skinTimer_->stop();
            const auto children = findChildren<QWidget *>();
            for (QWidget *w : children)
                w->update();
            Q_EMIT skinRefreshed();
        });
    }
    skinTicks_ = std::max(1, ticks);
    skinTimer_->start();
}

void TwndZefWindow::toggleMaximise()
{
    if (!maximised_) {
        savedBounds_ = geometry();
        QScreen *screen = screenFor(this);
        maximised_ = true;
        setGeometry(screen ? screen->availableGeometry() : geometry());
    } else {
        maximised_ = false;
        setGeometry(savedBounds_);
    }
    setButtonStates(-1, -1);
    hit_ = FrameHit::None;
    updateCursor();
    redraw();
}

void TwndZefWindow::retranslateAll()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *z = qobject_cast<TwndZefWindow *>(w))
            z->retranslateUi();
    }
}

// --- drawing ---

void TwndZefWindow::drawSurface()
{
    surfaceDirty_ = false;
    const QSize sz = size();
    if (sz.isEmpty())
        return;
    // drawn in logical pixels on an image of the screen's pixel density
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    if (surface_.size() != sz * dpr || surface_.devicePixelRatio() != dpr) {
        surface_ = QImage(sz * dpr, QImage::Format_ARGB32_Premultiplied);
        surface_.setDevicePixelRatio(dpr);
    }
    surface_.fill(Qt::transparent);
    if (inert_)
        return;
    const SkinImages &s = skin();
    const FrameGeometry g = skinGeometry();
    const int w = sz.width();
    const int h = sz.height();

    QPainter p(&surface_);
    QPainterPath shape;
    shape.addPolygon(QPolygonF(g.windowShape()));
    p.setClipPath(shape);

    // body and borders
    if (!s.background.isNull())
        p.drawImage(QRect(0, 0, w, h), s.background);
    else
        p.fillRect(0, 0, w, h, QColor(44, 54, 69));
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
    int textRight = w - 10;
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const QRect r = g.buttonRect(CaptionButton(i));
        if (!r.isEmpty())
            textRight = std::min(textRight, r.left() - 4);
    }
    const QFontMetrics fm(p.font());
    const QString caption = fm.elidedText(QStringLiteral("    ") + caption_, Qt::ElideRight, std::max(0, textRight - 10));
    p.setPen(Qt::black);
    p.drawText(QRect(10, 6, textRight - 10, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption);
    p.setPen(Qt::white);
    p.drawText(QRect(9, 5, textRight - 9, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption);

    // status line
    if (!statusText_.isEmpty()) {
        const int statusWidth = std::max(0, w - 8 - (g.resizable() ? 18 : 6));
        const QString status = fm.elidedText(statusText_, Qt::ElideRight, statusWidth);
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawText(QRect(8, h - 21, statusWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, status);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawText(QRect(7, h - 22, statusWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, status);
    }

    if (!s.corner.isNull())
        p.drawImage(0, 0, s.corner);
    if (!s.icon.isNull())
        p.drawImage(2, 3, s.icon);
    if (g.resizable() && !s.sizegrip.isNull())
        p.drawImage(g.sizeGripRect().topLeft(), s.sizegrip);
    drawButtons(p);
    paintSurface(p);
}

void TwndZefWindow::drawButtons(QPainter &p)
{
    const FrameGeometry g = skinGeometry();
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const auto b = CaptionButton(i);
        const QRect r = g.buttonRect(b);
        if (r.isEmpty())
            continue;
        const QImage *strip = buttonStrip(b, maximised_);
        const int cell = buttonCell(states_[size_t(i)]);
        if (strip && !strip->isNull()) {
            const int cellWidth = strip->width() / 3;
            p.drawImage(r, *strip, QRect(cell * cellWidth, 0, cellWidth, strip->height()));
        } else {
            p.fillRect(r, cell == 0 ? QColor(90, 104, 126) : QColor(120, 140, 170));
        }
    }
}

void TwndZefWindow::setButtonStates(int hot, int pressed)
{
    bool changed = false;
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const ButtonState state = i == pressed ? ButtonState::Pressed : i == hot ? ButtonState::Hot : ButtonState::Normal;
        if (states_[size_t(i)] != state) {
            states_[size_t(i)] = state;
            changed = true;
        }
    }
    if (!changed || inert_ || surface_.isNull())
        return;
    if (surfaceDirty_) {
        update(); // the whole picture is redrawn anyway
        return;
    }
    // repaint only the right end of the title bar and the buttons
    const FrameGeometry g = skinGeometry();
    int left = width();
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        const QRect r = g.buttonRect(CaptionButton(i));
        if (!r.isEmpty())
            left = std::min(left, r.left() - 1);
    }
    const QRect area(left, 0, width() - left - 1, skin::kTitleHeight);
    QPainter p(&surface_);
    QPainterPath shape;
    shape.addPolygon(QPolygonF(g.windowShape()));
    p.setClipPath(shape);
    p.setClipRect(area, Qt::IntersectClip);
    if (!skin().titlebar.isNull())
        p.drawImage(QRect(0, 0, width(), skin::kTitleHeight), skin().titlebar);
    drawButtons(p);
    p.end();
    update(area);
}

void TwndZefWindow::applyShape()
{
    // the surface is transparent outside the shape; the mask also cuts the corners on
    // desktops without a compositor (the offscreen platform has no masks)
    if (inert_ || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    setMask(QRegion(skinGeometry().windowShape()));
}

void TwndZefWindow::paintEvent(QPaintEvent *)
{
    if (inert_)
        return;
    if (surfaceDirty_)
        drawSurface();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, surface_);
}

void TwndZefWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    surfaceDirty_ = true;
    applyShape();
    layoutClientArea();
}

// --- mouse ---

void TwndZefWindow::updateCursor()
{
    switch (hit_) {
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

void TwndZefWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (inert_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (dragHit_ != FrameHit::None && (event->buttons() & Qt::LeftButton)) {
        const QPoint delta = event->globalPosition().toPoint() - dragStartGlobal_;
        if (dragHit_ == FrameHit::Caption) {
            QRect r = dragStartGeometry_.translated(delta);
            if (QScreen *screen = screenFor(this))
                r = snappedToArea(r, screen->availableGeometry());
            move(r.topLeft());
        } else {
            setGeometry(resizedGeometry(dragStartGeometry_, dragHit_, delta, minimumSize()));
        }
        return;
    }
    const FrameGeometry g = skinGeometry();
    const QPoint pos = event->position().toPoint();
    const int over = g.buttonAt(pos);
    if (pressedButton_ >= 0)
        setButtonStates(-1, over == pressedButton_ ? pressedButton_ : -1);
    else
        setButtonStates(over, -1);
    hit_ = over >= 0 ? FrameHit::None : g.hitAt(pos);
    updateCursor();
}

void TwndZefWindow::mousePressEvent(QMouseEvent *event)
{
    if (inert_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const FrameGeometry g = skinGeometry();
    const QPoint pos = event->position().toPoint();
    const int over = g.buttonAt(pos);
    if (over >= 0) {
        pressedButton_ = over;
        setButtonStates(-1, over);
        return;
    }
    const FrameHit hit = g.hitAt(pos);
    hit_ = hit;
    if (hit == FrameHit::None) {
        QWidget::mousePressEvent(event);
        return;
    }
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
        dragHit_ = hit;
        dragStartGlobal_ = event->globalPosition().toPoint();
        dragStartGeometry_ = geometry();
    }
}

void TwndZefWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (inert_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragHit_ = FrameHit::None;
    if (pressedButton_ < 0)
        return;
    const int pressed = pressedButton_;
    pressedButton_ = -1;
    const int over = skinGeometry().buttonAt(event->position().toPoint());
    setButtonStates(over, -1);
    if (over == pressed)
        clickCaptionButton(CaptionButton(pressed));
}

void TwndZefWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!inert_ && event->button() == Qt::LeftButton && buttons_.maximise) {
        const FrameGeometry g = skinGeometry();
        const QPoint pos = event->position().toPoint();
        if (g.buttonAt(pos) < 0 && pos.y() < skin::kCaptionZone) {
            dragHit_ = FrameHit::None;
            toggleMaximise();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TwndZefWindow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (inert_)
        return;
    if (pressedButton_ < 0)
        setButtonStates(-1, -1);
    if (dragHit_ == FrameHit::None) {
        hit_ = FrameHit::None;
        updateCursor();
    }
}

void TwndZefWindow::clickCaptionButton(CaptionButton b)
{
    switch (b) {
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

void TwndZefWindow::closeEvent(QCloseEvent *event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    if (modalResult_ == 0)
        modalResult_ = popup::Cancel;
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
}

void TwndZefWindow::showEvent(QShowEvent *event)
{
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        if (!testAttribute(Qt::WA_Moved))
            centreOn(parentWidget());
    }
    QWidget::showEvent(event);
}

void TwndZefWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace verbo
