/*
 * Builds the exercise toolbar: three icon buttons on the left, then a column with the bold hint
 * above the clock and task-bar pictures. Button clicks are only passed on through the
 * onStartClick, onGiveUpClick and onSayClick callbacks, each given its own button. The owner fills
 * the texts with setupMenu, the speaker drop-down with setVoiceActions, and the two pictures with
 * setClock and setTaskBar, which also keep the last clock text and task-bar image for the
 * accessors.
 */
#include "learning/ui/puzzlemenu.h"

#include "core/localisation.h"
#include "learning/learningpictures.h"
#include "learning/ui/learningglyphs.h"
#include "learning/ui/learningmenus.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Shared look of the toolbar buttons: a 22-pixel glyph on a fixed 34 by 34 auto-raised button that
// never takes keyboard focus when clicked.
QToolButton *toolbarButton(QWidget *parent, const char *name, LearningGlyph glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(learnGlyph(glyph, 22));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(34, 34);
    return b;
}

} // namespace

PuzzleMenu::PuzzleMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPuzzleMenu"));
    setFixedHeight(kHeight);
    setMinimumWidth(kWidth);

    buttonStart = toolbarButton(this, "buttonStart", LearningGlyph::Start);
    buttonGiveUp = toolbarButton(this, "buttonGiveUp", LearningGlyph::Skip);
    buttonGiveUp->setEnabled(false);
    buttonSay = toolbarButton(this, "buttonSay", LearningGlyph::Speaker);
    // Wider than the other two buttons to leave room for the drop-down arrow of MenuButtonPopup.
    buttonSay->setFixedSize(46, 34);
    buttonSay->setPopupMode(QToolButton::MenuButtonPopup);
    m_sayMenu = newSkinnedMenu(buttonSay, "menuVoices");
    buttonSay->setMenu(m_sayMenu);

    imgClock = new QLabel(this);
    imgClock->setObjectName(QStringLiteral("imgClock"));
    imgClock->setFixedSize(kClockWidth, kClockHeight);
    imgProgress = new QLabel(this);
    imgProgress->setObjectName(QStringLiteral("imgProgress"));
    imgProgress->setFixedSize(kTaskBarWidth, kTaskBarHeight);
    labelHint = new QLabel(this);
    labelHint->setObjectName(QStringLiteral("labelHint"));
    labelHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = labelHint->font();
    bold.setBold(true);
    labelHint->setFont(bold);

    // On the buttons only: a style sheet on the frame would take the light text from its labels.
    for (QToolButton *b : {buttonStart, buttonGiveUp, buttonSay})
        b->setStyleSheet(darkToolButtonStyle());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 8, 2);
    row->setSpacing(2);
    row->addWidget(buttonStart);
    row->addWidget(buttonGiveUp);
    row->addWidget(buttonSay);
    row->addSpacing(10);
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(labelHint);
    auto *bars = new QHBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(imgClock);
    bars->addWidget(imgProgress);
    bars->addStretch(1);
    right->addLayout(bars);
    row->addLayout(right, 1);

    // Calling an empty std::function throws, so each button checks its callback first and
    // otherwise does nothing.
    connect(buttonStart, &QToolButton::clicked, this, [this] {
        if (onStartClick)
            onStartClick(buttonStart);
    });
    connect(buttonGiveUp, &QToolButton::clicked, this, [this] {
        if (onGiveUpClick)
            onGiveUpClick(buttonGiveUp);
    });
    connect(buttonSay, &QToolButton::clicked, this, [this] {
        if (onSayClick)
            onSayClick(buttonSay);
    });
    // Gives both pictures content before the first exercise starts: a 00:00 clock and a task bar
    // drawn for 0 with no text.
    setClock(QStringLiteral("00:00"));
    setTaskBar(drawTaskBar(0, QString()));
}

void PuzzleMenu::setupMenu(const QString &hint)
{
    // The tooltips are looked up again on every call, so calling this after a language change
    // renews them; the skip tooltip also names its Esc key.
    labelHint->setText(QLatin1Char(' ') + hint);
    buttonStart->setToolTip(localText(QStringLiteral("[Learning Centre Toolbar]toolbarStart_Hint")));
    buttonGiveUp->setToolTip(localText(QStringLiteral("[Learning Centre Toolbar]toolbarSkip_Hint")) +
                             QStringLiteral(" (Esc)"));
    buttonSay->setToolTip(localText(QStringLiteral("[Common Speaker Button]buttonSpeaker_Hint")));
}

void PuzzleMenu::setVoiceActions(QAction *voice0, QAction *voice1)
{
    // Rebuilt each time, so earlier voice actions never stay behind. With both actions null the
    // menu is empty, so the button drops its menu and uses DelayedPopup, showing no arrow. With
    // one or two it gets the split MenuButtonPopup arrow back, and a click on its main part still
    // raises onSayClick.
    m_sayMenu->clear();
    if (voice0)
        m_sayMenu->addAction(voice0);
    if (voice1)
        m_sayMenu->addAction(voice1);
    buttonSay->setPopupMode(m_sayMenu->isEmpty() ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    buttonSay->setMenu(m_sayMenu->isEmpty() ? nullptr : m_sayMenu);
}

void PuzzleMenu::setClock(const QString &text)
{
    // Repeated calls with the same text do not redraw the picture; the constructor's 00:00 differs
    // from the initial empty text, so that first call does draw.
    if (text == m_clock)
        return;
    m_clock = text;
    imgClock->setPixmap(QPixmap::fromImage(drawClock(text)));
}

void PuzzleMenu::setTaskBar(const QImage &picture)
{
    m_taskBar = picture;
    imgProgress->setPixmap(QPixmap::fromImage(picture));
}

} // namespace verbo
