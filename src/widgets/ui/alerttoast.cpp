#include "widgets/ui/alerttoast.h"

#include "widgets/popupkind.h"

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
const QRect kTextRect(76, 10, 208, 95);

QPointer<TwndKtAlert> &currentAlert()
{
    static QPointer<TwndKtAlert> alert;
    return alert;
}
} // namespace

TwndKtAlert::TwndKtAlert(QWidget *owner) : TwndZefWindow(owner)
{
    setObjectName(QStringLiteral("TwndKtAlert"));
    setInert(true);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(0, 0);
    setFixedSize(kAlertWidth, kAlertHeight);
    const QImage &bg = skin().alertBackground;
    if (!bg.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(QBitmap::fromImage(bg.createAlphaMask()));

    QFont font = this->font();
    font.setPointSize(font.pointSize() + 1);
    font.setBold(true);
    msgTxtSh = new QLabel(this);
    msgTxtSh->setObjectName(QStringLiteral("msgTxtSh"));
    msgTxt = new QLabel(this);
    msgTxt->setObjectName(QStringLiteral("msgTxt"));
    for (QLabel *label : {msgTxtSh, msgTxt}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(font);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPalette shadow = msgTxtSh->palette();
    shadow.setColor(QPalette::WindowText, QColor(0, 0, 0, 160));
    msgTxtSh->setPalette(shadow);
    QPalette light = msgTxt->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    msgTxt->setPalette(light);
    msgTxt->setGeometry(kTextRect);
    msgTxtSh->setGeometry(kTextRect.translated(1, 1));

    tmrAnim = new QTimer(this);
    tmrAnim->setObjectName(QStringLiteral("tmrAnim"));
    tmrAnim->setInterval(25);
    connect(tmrAnim, &QTimer::timeout, this, &TwndKtAlert::animTick);
    tmrGen = new QTimer(this);
    tmrGen->setObjectName(QStringLiteral("tmrGen"));
    tmrGen->setInterval(100);
    connect(tmrGen, &QTimer::timeout, this, &TwndKtAlert::genTick);
}

void TwndKtAlert::setText(const QString &text)
{
    msgTxt->setText(popupDisplayText(text));
    msgTxtSh->setText(popupDisplayText(text));
}

QString TwndKtAlert::text() const
{
    return msgTxt->text();
}

bool TwndKtAlert::animating() const
{
    return tmrAnim->isActive();
}

void TwndKtAlert::start(int ticks)
{
    remaining_ = ticks;
    autoClose_ = ticks > 0;
    stage_ = Visible;
    slidingBack_ = false;
    step_ = 0;
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : geometry;
    path_ = computeAlertPath(geometry, work, size());
    from_ = path_.start;
    change_ = path_.change;
    setAlpha(0);
    move(path_.at(path_.start));
    show();
    tmrAnim->start();
}

int TwndKtAlert::movingCoordinate() const
{
    return path_.horizontal ? x() : y();
}

void TwndKtAlert::setAlpha(int alpha)
{
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
}

void TwndKtAlert::animTick()
{
    ++step_;
    const double pos = bounceEaseOut(step_, from_, change_, kAlertSteps);
    move(path_.at(int(std::lround(pos))));
    setAlpha(alertAlpha(step_, slidingBack_));
    if (step_ < kAlertSteps)
        return;
    tmrAnim->stop();
    if (!slidingBack_) {
        setAlpha(255);
        tmrGen->start();
        return;
    }
    setAlpha(0);
    stage_ = Finished;
    close();
    hide();
}

void TwndKtAlert::genTick()
{
    --remaining_;
    const bool active = isActiveWindow();
    if (active)
        wasActive_ = true;
    // an alert the user has moved away from, or whose time is up, goes
    if ((wasActive_ && !active) || (autoClose_ && remaining_ <= 0))
        close();
}

void TwndKtAlert::slideBack()
{
    tmrGen->stop();
    slidingBack_ = true;
    step_ = 0;
    from_ = movingCoordinate();
    change_ = path_.hiddenEnd - from_;
    tmrAnim->start();
}

bool TwndKtAlert::QueryClose()
{
    if (stage_ == Visible && isVisible()) {
        if (!slidingBack_)
            slideBack();
        return false;
    }
    return true;
}

void TwndKtAlert::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const SkinImages &s = skin();
    if (!s.alertBackground.isNull())
        p.drawImage(0, 0, s.alertBackground);
    else
        p.fillRect(rect(), QColor(44, 54, 69));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!s.alertIcon.isNull())
        p.drawImage(18, (height() - s.alertIcon.height()) / 2, s.alertIcon);
}

void TwndKtAlert::mousePressEvent(QMouseEvent *event)
{
    // a click acknowledges the alert
    if (event->button() == Qt::LeftButton)
        close();
}

bool TwndKtAlert::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        wasActive_ = true;
    return TwndZefWindow::event(event);
}

void showAlert(const QString &text, int ticks, QWidget *owner)
{
    QPointer<TwndKtAlert> &alert = currentAlert();
    if (alert && alert->isVisible())
        return;
    delete alert.data();
    alert = new TwndKtAlert(owner);
    alert->setText(text);
    alert->start(ticks);
}

TwndKtAlert *currentAlert()
{
    return currentAlert().data();
}

} // namespace verbo
