/*
 * Shows one question in a rounded panel: a flag button, the large bold question text and an
 * optional sign picture on the right. setQuestion stores both the real and the masked text. While
 * masked, an event filter on the label swaps in the real text on mouse enter and puts the mask
 * back on leave. reveal ends the masking for good, and clear empties the texts and hides the sign.
 */
#include "learning/ui/puzzlepanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace verbo {

PuzzlePanel::PuzzlePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPuzzlePanel"));
    setFixedHeight(kHeight);
    // A plain QWidget paints no style-sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#frmPuzzlePanel { background: #f4f7fa; border: 1px solid #c9d3dc; "
                                 "border-radius: 6px; }"));

    flagAsk = new QToolButton(this);
    flagAsk->setObjectName(QStringLiteral("flagAsk"));
    flagAsk->setFixedSize(22, 18);
    flagAsk->setIconSize(QSize(20, 14));
    flagAsk->setAutoRaise(true);
    flagAsk->setFocusPolicy(Qt::NoFocus);

    labelAsk = new QLabel(this);
    labelAsk->setObjectName(QStringLiteral("labelAsk"));
    QFont f = labelAsk->font();
    f.setBold(true);
    f.setPointSize(20);
    labelAsk->setFont(f);
    // Plain text, so a question is never read as rich-text markup.
    labelAsk->setTextFormat(Qt::PlainText);
    labelAsk->setMinimumWidth(100);
    labelAsk->installEventFilter(this);

    imageSignPanel = new QLabel(this);
    imageSignPanel->setObjectName(QStringLiteral("imageSignPanel"));
    imageSignPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imageSignPanel->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 3, 4);
    row->setSpacing(10);
    row->addWidget(flagAsk);
    row->addWidget(labelAsk, 1);
    row->addWidget(imageSignPanel);
}

void PuzzlePanel::setQuestion(const QString &realText, const QString &maskText, bool masked)
{
    m_realText = realText;
    m_maskText = maskText;
    m_masked = masked;
    labelAsk->setText(masked ? maskText : realText);
}

void PuzzlePanel::setFlag(const QPixmap &flag) { flagAsk->setIcon(QIcon(flag)); }

void PuzzlePanel::setSign(const QImage &sign)
{
    if (sign.isNull()) {
        imageSignPanel->clear();
        imageSignPanel->hide();
        return;
    }
    imageSignPanel->setPixmap(QPixmap::fromImage(sign));
    imageSignPanel->show();
}

void PuzzlePanel::reveal()
{
    // When not masked the label already shows the real text.
    if (m_masked)
        labelAsk->setText(m_realText);
    m_masked = false;
}

void PuzzlePanel::clear()
{
    setQuestion(QString(), QString(), false);
    setSign(QImage());
}

QString PuzzlePanel::shownText() const { return labelAsk->text(); }

bool PuzzlePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only while masked, so after reveal, or for an unmasked question, hovering leaves the
    // real text in place. The event is always passed on, never consumed.
    if (watched == labelAsk && m_masked) {
        if (event->type() == QEvent::Enter)
            labelAsk->setText(m_realText);
        else if (event->type() == QEvent::Leave)
            labelAsk->setText(m_maskText);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
