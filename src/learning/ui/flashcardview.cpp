/*
 * Draws the flashcard surface and animates text changes. showText keeps the previous text as the
 * outgoing one and starts a timer that moves m_step from 0 to kSteps; paintEvent shifts both texts
 * by an eased fraction of a slide distance until finishSlide drops the outgoing text. The geometry
 * helpers serve both painting and mouse handling, so hit areas match what is drawn. Clicks, the
 * wheel and dot hover only become signals, and the font fitted to each text is cached until the
 * next resize.
 */
#include "learning/ui/flashcardview.h"

#include "learning/learningpictures.h"
#include "learning/ui/flashcardpictures.h"
#include "widgets/ui/accessibility.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace verbo {

namespace {

constexpr int kMargin = 12; // card inside the widget
constexpr int kTextMargin = 70; // keeps the text clear of the sign and the star
constexpr int kBottomArea = 58; // dots, help lines and counter
const QColor kShadow(0xef, 0xef, 0xef);
const QColor kText(0x20, 0x2a, 0x36);

} // namespace

// With kSteps 60 at 16 ms a step, a slide lasts about 960 ms. Mouse tracking lets mouseMoveEvent
// see hovering without a pressed button.
FlashcardView::FlashcardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panelCard"));
    setMouseTracking(true);
    setMinimumSize(360, 220);
    m_timer.setObjectName(QStringLiteral("AniTimer"));
    m_timer.setInterval(kStepInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FlashcardView::advance);
}

// With v = u - 1 this gives v²((c+1)v + c) + 1: 0 at u 0 and 1 at u 1, but above 1 in between. For
// u 0.8, v is -0.2, giving 0.04 × 1.1613 + 1 ≈ 1.046, so the text passes its rest place by about
// 4.6% and then returns.
double FlashcardView::backEase(double u)
{
    constexpr double c = 1.70158;
    const double v = u - 1;
    return v * v * ((c + 1) * v + c) + 1;
}

// The offset that carries the outgoing text away. The incoming text starts at minus this offset
// and ends at zero. On a 300-pixel-high view FromBelow travels 346 px and FromAbove 254 px,
// because kVerticalExtra is added one way and taken off the other.
QPoint FlashcardView::distance(Slide slide) const
{
    switch (slide) {
    case Slide::FromRight:
        return QPoint(-width(), 0);
    case Slide::FromLeft:
        return QPoint(width(), 0);
    case Slide::FromBelow:
        return QPoint(0, -(height() + kVerticalExtra));
    case Slide::FromAbove:
        return QPoint(0, height() - kVerticalExtra);
    case Slide::None:
        break;
    }
    return QPoint();
}

void FlashcardView::showText(const QString &text, Slide slide)
{
    // The text that was arriving becomes the leaving one, so starting a slide during another one
    // drops the older outgoing text.
    m_outgoing = m_incoming;
    m_incoming = text;
    // the card is a button that turns it; a screen reader reads the side shown
    setAccessibleControl(this, QAccessible::Button, text);
    m_step = 0;
    m_distance = distance(slide);
    // When the widget is hidden or no slide is asked for, the new text is put in place at once and
    // the timer never starts.
    if (slide == Slide::None || !isVisible()) {
        finishSlide();
        return;
    }
    m_timer.start();
    update();
}

// Sets m_step to kSteps, the rest state that paintEvent draws with a shadow, and drops the
// outgoing text. Called with no slide running, it only repaints.
void FlashcardView::finishSlide()
{
    m_timer.stop();
    m_step = kSteps;
    m_outgoing.clear();
    update();
}

void FlashcardView::advance()
{
    // With kSteps 60, the timeout that brings m_step to 60 ends the slide instead of painting one
    // more eased frame.
    if (++m_step >= kSteps) {
        finishSlide();
        return;
    }
    update();
}

// Resets the text, the slide, the dots and the sign. The star, the counter and the help lines stay
// as they were.
void FlashcardView::clearCard()
{
    m_timer.stop();
    m_outgoing.clear();
    m_incoming.clear();
    m_step = kSteps;
    m_dotCount = 0;
    m_currentDot = 0;
    m_sign = QImage();
    update();
}

void FlashcardView::setDots(int count, int current)
{
    // The count is clamped to 0..10. current is not checked, so a value outside the row highlights
    // no dot.
    m_dotCount = std::clamp(count, 0, 10);
    m_currentDot = current;
    update();
}

void FlashcardView::setStar(bool filled)
{
    m_starFilled = filled;
    // Also sets the checked state of the star's accessible control, creating that control on first
    // use.
    setAccessibleChecked(starControl(), filled);
    update();
}

QWidget *FlashcardView::starControl()
{
    // Created only on first use and placed over starRect. Its callback emits starClicked, just
    // like a mouse click on the star, and resizeEvent keeps it in place.
    if (!m_starControl) {
        m_starControl = addAccessibleStandIn(this, QStringLiteral("flashcardStar"), QAccessible::CheckBox, QString(),
                                             [this] { Q_EMIT starClicked(); });
        m_starControl->setGeometry(starRect());
    }
    return m_starControl;
}

void FlashcardView::setStarName(const QString &name)
{
    setAccessibleControl(starControl(), QAccessible::CheckBox, name);
}

void FlashcardView::setSign(const QImage &sign)
{
    m_sign = sign;
    update();
}

void FlashcardView::setCounter(const QString &text)
{
    m_counter = text;
    update();
}

void FlashcardView::setHelpLines(const QStringList &lines)
{
    m_help = lines;
    update();
}

QRect FlashcardView::starRect() const
{
    // The star sits 10 px in from the card's right edge and 8 px below its top. At width 680 that
    // is x 630.
    return QRect(width() - kMargin - 10 - FlashcardPictures::kStarSize, kMargin + 8, FlashcardPictures::kStarSize,
                 FlashcardPictures::kStarSize);
}

QRect FlashcardView::dotRect(int i) const
{
    using namespace FlashcardPictures;
    // The dot row is centred. Five dots measure 4 × 16 + 10 = 74 px, so on a 400-pixel-wide view
    // the first dot starts at x 163. The row sits 8 px into the bottom area.
    const int total = m_dotCount > 0 ? (m_dotCount - 1) * kDotPitch + kDotSize : 0;
    const int left = (width() - total) / 2;
    const int top = height() - kMargin - kBottomArea + 8;
    return QRect(left + i * kDotPitch, top, kDotSize, kDotSize);
}

QRect FlashcardView::signRect() const
{
    // The sign has the same right inset as the star and is centred vertically.
    return QRect(width() - kMargin - 10 - kSignPictureSize, (height() - kSignPictureSize) / 2, kSignPictureSize,
                 kSignPictureSize);
}

QRect FlashcardView::textRect(QPoint offset) const
{
    // Leaves kMargin + kTextMargin on each side and keeps the bottom area free. A 680 × 470 view
    // gives a 516 × 378 area at (82, 22).
    const QRect area(kMargin + kTextMargin, kMargin + 10, width() - 2 * (kMargin + kTextMargin),
                     height() - 2 * kMargin - kBottomArea - 10);
    return area.translated(offset);
}

// Tries bold sizes 30, 28 and so on down to 10, keeping the first size whose word-wrapped box
// fits. If none fits, the loop ends at 10. Results are cached per text, and the whole cache is
// emptied once it holds more than 16 entries.
QFont FlashcardView::fittingFont(const QString &text, const QRect &area) const
{
    const auto cached = m_fontCache.constFind(text);
    if (cached != m_fontCache.constEnd())
        return *cached;
    if (m_fontCache.size() > 16)
        m_fontCache.clear();
    QFont f = font();
    f.setBold(true);
    for (int size = 30; size > 9; size -= 2) {
        f.setPointSize(size);
        const QRect need = QFontMetrics(f).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (need.width() <= area.width() && need.height() <= area.height())
            break;
    }
    m_fontCache.insert(text, f);
    return f;
}

void FlashcardView::drawCardText(QPainter &p, const QString &text, QPoint offset, bool shadow) const
{
    if (text.isEmpty())
        return;
    const QRect r = textRect(offset);
    // The font is fitted to the unshifted area, so the size stays the same while the text moves.
    p.setFont(fittingFont(text, textRect(QPoint())));
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The one-pixel light shadow is drawn only at rest; paintEvent passes false during a slide.
    if (shadow) {
        p.setPen(kShadow);
        p.drawText(r.translated(1, 1), flags, text);
    }
    p.setPen(kText);
    p.drawText(r, flags, text);
}

void FlashcardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Inset by the margin plus half a pixel so the 1-pixel border falls on pixel centres.
    const QRectF card = QRectF(rect()).adjusted(kMargin + 0.5, kMargin + 0.5, -kMargin - 0.5, -kMargin - 0.5);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1, QColor(0xee, 0xf2, 0xf6));
    p.setPen(QPen(QColor(0xb5, 0xbf, 0xca), 1));
    p.setBrush(g);
    p.drawRoundedRect(card, 10, 10);

    // the texts slide inside the card only
    p.save();
    p.setClipRect(card.adjusted(2, 2, -2, -2));
    // Both texts move by the same eased offset. The incoming text is pulled back by the full
    // distance, so it lands at zero when the ease reaches 1, after overshooting a little.
    if (isAnimating()) {
        const double f = backEase(double(m_step) / kSteps);
        const QPoint moved(qRound(m_distance.x() * f), qRound(m_distance.y() * f));
        drawCardText(p, m_outgoing, moved, false);
        drawCardText(p, m_incoming, moved - m_distance, false);
    } else {
        drawCardText(p, m_incoming, QPoint(), true);
    }
    p.restore();

    if (!m_sign.isNull())
        p.drawImage(signRect(), m_sign);
    p.drawImage(starRect(), FlashcardPictures::star(m_starFilled));
    for (int i = 0; i < m_dotCount; ++i)
        p.drawImage(dotRect(i), FlashcardPictures::dot(i == m_currentDot));

    // The help lines use a font one point smaller, but never below 7 points.
    QFont small = font();
    small.setPointSize(std::max(7, small.pointSize() - 1));
    p.setFont(small);
    p.setPen(QColor(0x7a, 0x86, 0x92));
    const int lineHeight = QFontMetrics(small).height();
    const int bottom = height() - kMargin - 6;
    for (int i = 0; i < m_help.size(); ++i) {
        const int y = bottom - (int(m_help.size()) - i) * lineHeight;
        p.drawText(QRect(kMargin + 12, y, width() / 2, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_help[i]);
    }
    QFont counterFont = font();
    counterFont.setBold(true);
    p.setFont(counterFont);
    p.setPen(QColor(0x4a, 0x56, 0x62));
    // The counter is right-aligned in the right half, on the band just above bottom.
    p.drawText(QRect(width() / 2, bottom - lineHeight - 4, width() / 2 - kMargin - 12, lineHeight + 4),
               Qt::AlignRight | Qt::AlignVCenter, m_counter);
}

void FlashcardView::mouseReleaseEvent(QMouseEvent *event)
{
    // A left click on the star toggles the star instead of turning the card.
    if (event->button() == Qt::LeftButton) {
        if (starRect().contains(event->position().toPoint()))
            Q_EMIT starClicked();
        else
            Q_EMIT leftReleased();
    } else if (event->button() == Qt::RightButton) {
        Q_EMIT rightReleased();
    }
    event->accept();
}

void FlashcardView::mouseMoveEvent(QMouseEvent *event)
{
    // Each dot's hit area is grown by 3 px. If two areas overlap, the later dot wins.
    int dot = -1;
    for (int i = 0; i < m_dotCount; ++i)
        if (dotRect(i).adjusted(-3, -3, 3, 3).contains(event->position().toPoint()))
            dot = i;
    // dotEntered fires only when the hovered dot changes and is not already the current dot, so
    // resting on a dot emits once.
    if (dot != m_hoverDot) {
        m_hoverDot = dot;
        if (dot >= 0 && dot != m_currentDot)
            Q_EMIT dotEntered(dot);
    }
    setCursor(dot >= 0 || starRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void FlashcardView::leaveEvent(QEvent *event)
{
    // Forgetting the hover lets the same dot emit dotEntered again after the mouse comes back.
    m_hoverDot = -1;
    QWidget::leaveEvent(event);
}

void FlashcardView::wheelEvent(QWheelEvent *event)
{
    // one card per notch; touchpads send smaller steps that add up
    m_wheelRemainder += event->angleDelta().y();
    // Negative deltas mean next. For example, two touchpad events of -60 add up to -120 and emit
    // one wheelNext. Anything short of 120 either way waits for more.
    while (m_wheelRemainder <= -120) {
        m_wheelRemainder += 120;
        Q_EMIT wheelNext();
    }
    while (m_wheelRemainder >= 120) {
        m_wheelRemainder -= 120;
        Q_EMIT wheelPrevious();
    }
    event->accept();
}

void FlashcardView::resizeEvent(QResizeEvent *event)
{
    // Both the cached fonts and a running slide's distance were worked out for the old size, so
    // they are discarded.
    m_fontCache.clear();
    finishSlide();
    if (m_starControl)
        m_starControl->setGeometry(starRect());
    QWidget::resizeEvent(event);
}

} // namespace verbo
