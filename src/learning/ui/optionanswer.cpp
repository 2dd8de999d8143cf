/*
 * Builds the multiple-choice answer area: OptionAnswer creates seven OptionPanel widgets once and
 * shows the first n of them for each question. Each panel paints its rounded box from the colour
 * set of its current look and recolours its own text label to match. The mouse switches an
 * unlocked panel between the normal and hover looks. A left click released inside an unlocked
 * panel, or a number key passed to chooseByKey, ends in OptionAnswer's optionClicked signal with
 * the zero-based panel index. setLocked freezes looks and clicks, and setOptions unlocks the shown
 * panels again.
 */
#include "learning/ui/optionanswer.h"

#include "widgets/ui/accessibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace verbo {

namespace {

struct LookColours {
    QColor fill, border, text;
};

// Returns fill, border and text colours for a look; Normal leaves the switch and takes the default
// set returned after it.
LookColours coloursOf(OptionLook look)
{
    switch (look) {
    case OptionLook::Hover:
        return {QColor(0xdc, 0xec, 0xfa), QColor(0x6f, 0xa3, 0xd0), QColor(0x1d, 0x3f, 0x5e)};
    case OptionLook::Correct:
        return {QColor(0xdd, 0xf3, 0xdc), QColor(0x4f, 0xa0, 0x55), QColor(0x00, 0x50, 0x00)};
    case OptionLook::Wrong:
        return {QColor(0xf8, 0xdc, 0xda), QColor(0xc0, 0x55, 0x4c), QColor(0x50, 0x00, 0x00)};
    case OptionLook::Normal:
        break;
    }
    return {QColor(0xfb, 0xfc, 0xfd), QColor(0xc5, 0xcf, 0xd8), QColor(0x20, 0x20, 0x20)};
}

} // namespace

OptionPanel::OptionPanel(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    // The index names the panel and its labels, while the key label shows it one-based, so panel 0
    // reads "1".
    setObjectName(QStringLiteral("panelOption%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    m_flag = new QLabel(this);
    m_flag->setFixedSize(20, 14);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("labelOption%1").arg(index));
    m_text->setTextFormat(Qt::PlainText);
    QFont f = m_text->font();
    f.setPointSize(13);
    f.setBold(true);
    m_text->setFont(f);
    m_key = new QLabel(QString::number(index + 1), this);
    m_key->setObjectName(QStringLiteral("labelKey%1").arg(index));
    QFont keyFont = m_key->font();
    keyFont.setPointSize(9);
    keyFont.setBold(true);
    m_key->setFont(keyFont);
    QPalette keyPalette = m_key->palette();
    keyPalette.setColor(QPalette::WindowText, QColor(0x9a, 0xa8, 0xb6));
    m_key->setPalette(keyPalette);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(10);
    row->addWidget(m_flag);
    row->addWidget(m_text, 1);
    row->addWidget(m_key);
    // Sets the initial text colour; fill and border come from m_look when painting.
    setLook(OptionLook::Normal);
}

void OptionPanel::setOption(const QString &text, const QPixmap &flag)
{
    m_text->setText(text);
    m_flag->setPixmap(flag);
    // a screen reader says the answer and the key that gives it
    setAccessibleControl(this, QAccessible::Button, QStringLiteral("%1: %2").arg(m_index + 1).arg(text));
}

QString OptionPanel::text() const { return m_text->text(); }

// Only the text label's palette is changed here; update() makes paintEvent redraw the fill and
// border from the new m_look.
void OptionPanel::setLook(OptionLook look)
{
    m_look = look;
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, coloursOf(look).text);
    m_text->setPalette(pal);
    update();
}

void OptionPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const LookColours c = coloursOf(m_look);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.fill);
    // Moving the rectangle in by half a pixel puts the 1-pixel antialiased border on pixel
    // centres, so it is neither blurred nor clipped at the widget edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void OptionPanel::enterEvent(QEnterEvent *event)
{
    // A locked panel keeps a look set from outside, such as Correct or Wrong, when the mouse
    // enters or leaves.
    if (!m_locked)
        setLook(OptionLook::Hover);
    QWidget::enterEvent(event);
}

void OptionPanel::leaveEvent(QEvent *event)
{
    if (!m_locked)
        setLook(OptionLook::Normal);
    QWidget::leaveEvent(event);
}

void OptionPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Acting on release, and only inside the rectangle, lets a press that is dragged off the panel
    // cancel the choice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_locked)
        Q_EMIT clicked(m_index);
    QWidget::mouseReleaseEvent(event);
}

OptionAnswer::OptionAnswer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionAnswer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    for (int i = 0; i < kMaxOptions; ++i) {
        auto *panel = new OptionPanel(i, this);
        panel->hide();
        // The panel's clicked signal is passed straight on as optionClicked with the same index.
        connect(panel, &OptionPanel::clicked, this, &OptionAnswer::optionClicked);
        layout->addWidget(panel);
        m_panels[size_t(i)] = panel;
    }
    // The stretch keeps the shown panels packed at the top when fewer than seven are visible.
    layout->addStretch(1);
}

void OptionAnswer::setOptions(const std::vector<Option> &options)
{
    // Options beyond seven are dropped: nine options give m_count 7.
    m_count = std::min<int>(int(options.size()), kMaxOptions);
    for (int i = 0; i < kMaxOptions; ++i) {
        OptionPanel *panel = m_panels[size_t(i)];
        if (i < m_count) {
            panel->setOption(options[size_t(i)].text, options[size_t(i)].flag);
            panel->setLocked(false);
            // A panel already under the mouse gets no new enter event, so it starts in the hover
            // look here.
            panel->setLook(panel->underMouse() ? OptionLook::Hover : OptionLook::Normal);
            panel->show();
        } else {
            panel->hide();
        }
    }
}

bool OptionAnswer::chooseByKey(int key)
{
    // Qt::Key_1 to Qt::Key_9 have consecutive codes: Key_3 gives index 2, which is chosen only
    // when at least three options are shown; Key_0 gives -1 and is rejected.
    const int index = key - Qt::Key_1;
    if (index < 0 || index >= m_count || m_panels[size_t(index)]->locked())
        return false;
    Q_EMIT optionClicked(index);
    return true;
}

void OptionAnswer::setLook(int index, OptionLook look)
{
    if (index >= 0 && index < m_count)
        m_panels[size_t(index)]->setLook(look);
}

void OptionAnswer::setLocked(bool on)
{
    // Hidden panels are locked or unlocked as well; setOptions unlocks each panel it shows anyway.
    for (OptionPanel *panel : m_panels)
        panel->setLocked(on);
}

void OptionAnswer::hideOptions()
{
    for (OptionPanel *panel : m_panels)
        panel->hide();
    // With m_count 0, chooseByKey and setLook reject every index until setOptions is called again.
    m_count = 0;
}

} // namespace verbo
