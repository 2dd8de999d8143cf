/*
 * Builds the typed-answer controls for one exercise kind given by k. Every kind gets the caption
 * row and the input. The countdown kind adds the flashed expression and a seconds label, the
 * letter-pool kind a card of letters, and the mask kind a MaskView. newQuestion either starts the
 * countdown or runs check, which asks checkLetterPool or checkMask whether the input is still
 * possible and updates the card or the mask and the input tint. During the countdown the widget
 * itself holds the focus and forwards keys as countdownKey until endCountdown shows the input.
 */
#include "learning/ui/typedanswer.h"

#include "learning/exercises.h"
#include "learning/ui/answeredit.h"
#include "widgets/ui/framededit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace verbo {

namespace {

// The light card the aids are shown on.
constexpr const char *kCardStyle = "background: #f4f7fa; color: #1e2a36; border: 1px solid #c9d3dc;"
                                   " border-radius: 6px; padding: 6px 10px;";

QFont bigFont(const QFont &base, int points)
{
    QFont f = base;
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

// The 22-point bold font of the mask and the letter pool. The monospace style hint lets another
// fixed-width family stand in when DejaVu Sans Mono is missing.
QFont maskFont(const QFont &base)
{
    QFont f = bigFont(base, 22);
    f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace

MaskView::MaskView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewMask"));
    setCursor(Qt::PointingHandCursor);
    setFont(maskFont(font()));
}

void MaskView::setMask(const QString &mask, int coveredLength)
{
    m_mask = mask;
    // Keeps the highlight inside the mask: -2 becomes 0, and 9 on a 6-unit mask becomes 6.
    // updateGeometry is called because a new mask changes sizeHint.
    m_validated = std::clamp(coveredLength, 0, int(mask.size()));
    updateGeometry();
    update();
}

QSize MaskView::sizeHint() const
{
    const QFontMetrics fm(font());
    // Leaves 12 pixels on each side of the text, matching the x offset paintEvent draws at, and 8
    // pixels above and below.
    return QSize(fm.horizontalAdvance(m_mask) + 24, fm.height() + 16);
}

void MaskView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc9, 0xd3, 0xdc), 1));
    p.setBrush(QColor(0xf4, 0xf7, 0xfa));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int x = 12;
    // Centres the text vertically: in a 50-pixel-high view with a 30-pixel font height, y is 10.
    const int y = (height() - fm.height()) / 2;
    // The highlight spans the advance of the first m_validated units, padded by 3 pixels sideways
    // and 2 vertically. It is drawn before the text so the text stays on top.
    if (m_validated > 0) {
        const int w = fm.horizontalAdvance(m_mask.left(m_validated));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe5, 0x7a, 200));
        p.drawRoundedRect(QRectF(x - 3, y - 2, w + 6, fm.height() + 4), 4, 4);
    }
    p.setPen(QColor(0x22, 0x2c, 0x36));
    p.drawText(QRect(x, y, width() - x, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_mask);
}

void MaskView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when the left button is released inside the view, so dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

TypedAnswer::TypedAnswer(int k, QWidget *parent) : QWidget(parent), m_k(k)
{
    setObjectName(QStringLiteral("typedAnswer"));
    // StrongFocus lets the widget itself hold the focus during the countdown, while the input is
    // hidden, so keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    const AnswerCaption caption = newAnswerCaption(this);
    labelAnswer = caption.caption;
    flagAnswer = caption.flag;
    inputAnswer = new AnswerEdit(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    layout->addLayout(caption.row);

    if (k == kExCountdown) {
        auto *flashRow = new QHBoxLayout;
        labelFlash = new QLabel(this);
        labelFlash->setObjectName(QStringLiteral("labelFlash"));
        labelFlash->setTextFormat(Qt::PlainText);
        labelFlash->setFont(bigFont(font(), 22));
        labelFlash->setStyleSheet(QLatin1String(kCardStyle));
        labelCountdown = new QLabel(this);
        labelCountdown->setObjectName(QStringLiteral("labelCountdown"));
        labelCountdown->setFont(bigFont(font(), 22));
        labelCountdown->setStyleSheet(QStringLiteral("color: #c0463f;"));
        labelCountdown->setFixedWidth(60);
        labelCountdown->setAlignment(Qt::AlignCenter);
        flashRow->addWidget(labelFlash, 1);
        flashRow->addWidget(labelCountdown);
        layout->addLayout(flashRow);
    }
    layout->addWidget(inputAnswer->frame());
    if (k == kExLetterPool) {
        labelPool = new QLabel(this);
        labelPool->setObjectName(QStringLiteral("labelPool"));
        labelPool->setTextFormat(Qt::PlainText);
        labelPool->setFont(maskFont(font()));
        labelPool->setWordWrap(true);
        labelPool->setStyleSheet(QLatin1String(kCardStyle));
        layout->addWidget(labelPool);
    } else if (k == kExMask) {
        viewMask = new MaskView(this);
        // A click on the mask submits only once a question has set an expression.
        connect(viewMask, &MaskView::clicked, this, [this] {
            if (!m_expression.isEmpty())
                Q_EMIT submitRequested();
        });
        layout->addWidget(viewMask);
    }
    layout->addStretch(1);

    connect(inputAnswer, &QLineEdit::textEdited, this, [this] { check(); });
    connect(inputAnswer, &QLineEdit::returnPressed, this, [this] {
        // Input of only whitespace does not submit.
        if (!inputAnswer->text().trimmed().isEmpty())
            Q_EMIT submitRequested();
    });
}

void TypedAnswer::setCaption(const QString &caption, const QPixmap &flag)
{
    labelAnswer->setText(caption);
    flagAnswer->setPixmap(flag);
}

void TypedAnswer::newQuestion(const QString &expression, int phase)
{
    m_expression = expression;
    m_phase = phase;
    inputAnswer->clear();
    m_valid = true;
    setInputsVisible(true);
    // Returns before check, so m_valid stays true and no tint is set until endCountdown.
    if (m_k == kExCountdown) {
        m_countdown = true;
        inputAnswer->frame()->hide();
        labelFlash->setText(expression);
        labelFlash->show();
        labelCountdown->show();
        setCountdown(countdownSeconds(0));
        setFocus();
        return;
    }
    check();
    inputAnswer->setFocus();
}

void TypedAnswer::setCountdown(int seconds)
{
    // Null-checked because only the countdown kind creates the label.
    if (labelCountdown)
        labelCountdown->setText(QString::number(seconds));
}

void TypedAnswer::endCountdown(const QString &firstText)
{
    m_countdown = false;
    if (labelFlash) {
        labelFlash->clear();
        labelFlash->hide();
        labelCountdown->hide();
    }
    inputAnswer->frame()->show();
    inputAnswer->setText(firstText);
    inputAnswer->setFocus();
    inputAnswer->setCursorPosition(int(firstText.size()));
    // The field had the focus before the flash hid it, so it gets no new focus event: it
    // takes the answering tint here.
    inputAnswer->setTint(tintValid());
}

void TypedAnswer::setInputsVisible(bool on)
{
    flagAnswer->setVisible(on);
    labelAnswer->setVisible(on);
    inputAnswer->frame()->setVisible(on);
    if (labelPool)
        labelPool->setVisible(on);
    if (viewMask)
        viewMask->setVisible(on);
    // Showing never brings the flash labels back; newQuestion does that. Hiding also ends the
    // countdown, so keys are no longer captured.
    if (labelFlash && !on) {
        labelFlash->hide();
        labelCountdown->hide();
    }
    if (!on)
        m_countdown = false;
}

QString TypedAnswer::input() const { return inputAnswer->text(); }

void TypedAnswer::typeText(const QString &text)
{
    inputAnswer->setText(text);
    check();
}

void TypedAnswer::check()
{
    const QString input = inputAnswer->text();
    // For the letter pool, the card shows the pool returned for the input. For the mask, the
    // phase's mask is redrawn with the length checkMask found covered. The other kinds accept any
    // text.
    if (m_k == kExLetterPool) {
        const PoolCheck c = checkLetterPool(m_expression, input);
        m_valid = c.valid;
        labelPool->setText(c.pool);
        inputAnswer->setTint(c.valid ? tintValid() : tintInvalid());
    } else if (m_k == kExMask) {
        const MaskCheck c = checkMask(m_expression, input, m_phase);
        m_valid = c.valid;
        viewMask->setMask(maskOf(m_expression, m_phase), c.coveredLength);
        inputAnswer->setTint(c.valid ? tintValid() : tintInvalid());
    } else {
        m_valid = true;
    }
}

void TypedAnswer::keyPressEvent(QKeyEvent *event)
{
    // During the countdown every key is consumed and passed on with its text; otherwise the normal
    // key handling runs.
    if (m_countdown) {
        Q_EMIT countdownKey(event->text());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace verbo
