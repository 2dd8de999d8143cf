/*
 * Shows one alert window at a time that slides along a path computed from the primary screen,
 * fading in as it goes. showAlert creates the toast, sets its text and calls start, which resets
 * the state and runs tmrAnim every 25 ms. When the slide-out ends, animTick hands over to tmrGen,
 * which counts 100 ms ticks and closes the toast when time is up or when the learner activates it
 * and then leaves it. queryClose turns the first close of a visible toast into a slide back. When
 * that slide back ends, the stage is Finished and the close goes through.
 */
#include "widgets/ui/alerttoast.h"

#include "widgets/popupkind.h"
#include "widgets/ui/windowopacity.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace verbo {

namespace {
constexpr int kAlertWidth = 297;
constexpr int kAlertHeight = 115;
// The text area to the right of the icon; the shadow label uses the same area moved 1 pixel right
// and down.
const QRect kTextRect(76, 10, 208, 95);

// The single toast shared by showAlert and currentAlert; a QPointer becomes null once the toast is
// deleted.
QPointer<AlertToast> &alertSlot()
{
    static QPointer<AlertToast> alert;
    return alert;
}
} // namespace

AlertToast::AlertToast(QWidget *owner) : ToolWindow(owner)
{
    setObjectName(QStringLiteral("wndKtAlert"));
    setInert(true);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The toast appears without taking activation from the window the learner is using.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(0, 0);
    setFixedSize(kAlertWidth, kAlertHeight);
    const QImage &bg = skinImages().alertBackground;
    // The window is cut to the background's alpha shape, except on the offscreen platform or when
    // there is no background image.
    if (!bg.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(QBitmap::fromImage(bg.createAlphaMask()));

    QFont font = this->font();
    font.setPointSize(font.pointSize() + 1);
    font.setBold(true);
    msgTxtSh = new QLabel(this);
    msgTxtSh->setObjectName(QStringLiteral("msgTxtSh"));
    msgTxt = new QLabel(this);
    msgTxt->setObjectName(QStringLiteral("msgTxt"));
    // Both labels take plain text, so markup in an alert is shown as typed. Clicks pass through
    // them to mousePressEvent on the toast.
    for (QLabel *label : {msgTxtSh, msgTxt}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(font);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The shadow label was created first, so it sits under msgTxt; its translucent black, offset
    // by 1 pixel, reads as a drop shadow.
    QPalette shadow = msgTxtSh->palette();
    shadow.setColor(QPalette::WindowText, QColor(0, 0, 0, 160));
    msgTxtSh->setPalette(shadow);
    QPalette light = msgTxt->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    msgTxt->setPalette(light);
    msgTxt->setGeometry(kTextRect);
    msgTxtSh->setGeometry(kTextRect.translated(1, 1));

    // tmrAnim drives the slide frames; tmrGen counts the time the toast stays shown.
    tmrAnim = new QTimer(this);
    tmrAnim->setObjectName(QStringLiteral("tmrAnim"));
    tmrAnim->setInterval(25);
    connect(tmrAnim, &QTimer::timeout, this, &AlertToast::animTick);
    tmrGen = new QTimer(this);
    tmrGen->setObjectName(QStringLiteral("tmrGen"));
    tmrGen->setInterval(100);
    connect(tmrGen, &QTimer::timeout, this, &AlertToast::genTick);
}

void AlertToast::setText(const QString &text)
{
    msgTxt->setText(popupDisplayText(text));
    msgTxtSh->setText(popupDisplayText(text));
}

QString AlertToast::text() const { return msgTxt->text(); }

bool AlertToast::animating() const { return tmrAnim->isActive(); }

// A ticks value of 0 or less leaves m_autoClose false, so only a click or a loss of activation
// closes the toast. Without a primary screen, a 1024x768 area is assumed.
void AlertToast::start(int ticks)
{
    m_remaining = ticks;
    m_autoClose = ticks > 0;
    m_stage = Visible;
    m_slidingBack = false;
    m_step = 0;
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : geometry;
    // m_from and m_change are the start and length of the slide along the path's moving
    // coordinate; the toast starts fully transparent at the path's start.
    m_path = computeAlertPath(geometry, work, size());
    m_from = m_path.start;
    m_change = m_path.change;
    setAlpha(0);
    move(m_path.at(m_path.start));
    show();
    tmrAnim->start();
}

// The coordinate the path moves along: x for a horizontal path, y otherwise.
int AlertToast::movingCoordinate() const { return m_path.horizontal ? x() : y(); }

// alpha runs from 0 to 255 and becomes a window opacity from 0.0 to 1.0.
void AlertToast::setAlpha(int alpha)
{
    m_alpha = alpha;
    setWindowAlpha(this, alpha / 255.0);
}

// Each tick advances one step and places the toast at bounceEaseOut(step, from, change,
// kAlertSteps), rounded to a whole coordinate. After kAlertSteps steps, a slide-out ends fully
// opaque with the stay timer running. A slide back ends transparent and closed.
void AlertToast::animTick()
{
    ++m_step;
    const double pos = bounceEaseOut(m_step, m_from, m_change, kAlertSteps);
    move(m_path.at(int(std::lround(pos))));
    setAlpha(alertAlpha(m_step, m_slidingBack));
    if (m_step < kAlertSteps)
        return;
    tmrAnim->stop();
    if (!m_slidingBack) {
        setAlpha(255);
        tmrGen->start();
        return;
    }
    setAlpha(0);
    // Finished must be set before close, so queryClose accepts this close instead of starting
    // another slide back.
    m_stage = Finished;
    close();
    hide();
}

void AlertToast::genTick()
{
    // The countdown also runs when the toast does not close by itself; then it only counts. For
    // example, start(50) closes after about 50 ticks, which is 5 seconds.
    --m_remaining;
    const bool active = isActiveWindow();
    if (active)
        m_wasActive = true;
    // an alert the user has moved away from, or whose time is up, goes
    if ((m_wasActive && !active) || (m_autoClose && m_remaining <= 0))
        close();
}

// The slide back starts from the toast's current coordinate, so a close during the slide-out
// reverses from wherever the toast is. It ends at the path's hidden end.
void AlertToast::slideBack()
{
    tmrGen->stop();
    m_slidingBack = true;
    m_step = 0;
    m_from = movingCoordinate();
    m_change = m_path.hiddenEnd - m_from;
    tmrAnim->start();
}

// Refuses a close while the toast is in the Visible stage and on screen, and starts the slide back
// once; repeated requests during the slide back are refused without restarting it.
bool AlertToast::queryClose()
{
    if (m_stage == Visible && isVisible()) {
        if (!m_slidingBack)
            slideBack();
        return false;
    }
    return true;
}

void AlertToast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode copies the background with its own alpha into the translucent window instead of
    // blending it. The icon is then blended on top, 18 pixels from the left and centred
    // vertically.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const SkinImages &s = skinImages();
    if (!s.alertBackground.isNull())
        p.drawImage(0, 0, s.alertBackground);
    else
        p.fillRect(rect(), QColor(44, 54, 69));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!s.alertIcon.isNull())
        p.drawImage(18, (height() - s.alertIcon.height()) / 2, s.alertIcon);
}

void AlertToast::mousePressEvent(QMouseEvent *event)
{
    // a click acknowledges the alert
    if (event->button() == Qt::LeftButton)
        close();
}

bool AlertToast::event(QEvent *event)
{
    // Records activation, so genTick can close the toast once it stops being the active window.
    if (event->type() == QEvent::WindowActivate)
        m_wasActive = true;
    return ToolWindow::event(event);
}

// A visible alert keeps its text and the new text is dropped. A hidden old toast is deleted before
// a new one replaces it; deleting a null pointer does nothing.
void showAlert(const QString &text, int ticks, QWidget *owner)
{
    QPointer<AlertToast> &alert = alertSlot();
    if (alert && alert->isVisible())
        return;
    delete alert.data();
    alert = new AlertToast(owner);
    alert->setText(text);
    alert->start(ticks);
}

AlertToast *currentAlert() { return alertSlot().data(); }

} // namespace verbo
