#include "learning/ui/exercisepage.h"

#include "learning/ui/learningglyphs.h"
#include "learning/ui/learningmenus.h"
#include "learning/ui/optionanswer.h"
#include "learning/ui/puzzlemenu.h"
#include "learning/ui/puzzlepanel.h"
#include "learning/ui/searchanswer.h"
#include "learning/ui/typedanswer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

// Builds one exercise tab from top to bottom: the puzzle menu, an optional puzzle panel, the start
// prompt, an answer widget chosen by exercise kind, and a bottom row with the round indicator and
// the counter.
ExercisePage::ExercisePage(int k, QWidget *parent) : QWidget(parent), m_k(k)
{
    // Tab names count from 1, so k = 0 gives tabExercise1.
    setObjectName(QStringLiteral("tabExercise%1").arg(k + 1));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);

    menu = new PuzzleMenu(this);
    layout->addWidget(menu);
    // Only exercises numbered up to kExMask get a puzzle panel.
    if (k <= kExMask) {
        panel = new PuzzlePanel(this);
        layout->addWidget(panel);
        panel->hide(); // shown with the first question; an empty box would only puzzle the learner
    }

    buttonStartPrompt = new QToolButton(this);
    buttonStartPrompt->setObjectName(QStringLiteral("buttonStartPrompt"));
    buttonStartPrompt->setIcon(learnGlyph(LearningGlyph::Start, 32));
    buttonStartPrompt->setIconSize(QSize(32, 32));
    buttonStartPrompt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttonStartPrompt->setAutoRaise(true);
    buttonStartPrompt->setFocusPolicy(Qt::NoFocus);
    buttonStartPrompt->setCursor(Qt::PointingHandCursor);
    QFont promptFont = buttonStartPrompt->font();
    promptFont.setBold(true);
    promptFont.setPointSize(13);
    buttonStartPrompt->setFont(promptFont);
    buttonStartPrompt->setStyleSheet(darkToolButtonStyle() +
                                     QStringLiteral("QToolButton { padding: 8px 18px 8px 12px; }"));
    layout->addWidget(buttonStartPrompt, 0, Qt::AlignHCenter);
    // A click on the prompt clicks the menu's start button, so both paths start the exercise the
    // same way.
    connect(buttonStartPrompt, &QToolButton::clicked, menu->buttonStart, &QToolButton::click);

    QWidget *answer = nullptr;
    // The two typing kinds named here get a search answer, exercises with options get option
    // buttons, and all others get a typed answer. Exactly one of search, options or typed is
    // created here, and hideInputs tests each one before use.
    if (k == kExTypeTranslation || k == kExTypeExpression)
        answer = search = new SearchAnswer(this);
    else if (exerciseHasOptions(k))
        answer = options = new OptionAnswer(this);
    else
        answer = typed = new TypedAnswer(k, this);
    // The stretch factor of 1 gives the answer area all spare height.
    layout->addWidget(answer, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    imgRound = new QLabel(this);
    imgRound->setObjectName(QStringLiteral("imgRound"));
    imgRound->setFixedSize(kRoundIndicatorWidth, kRoundIndicatorHeight);
    labelCounter = new QLabel(this);
    labelCounter->setObjectName(QStringLiteral("labelCounter"));
    QFont f = labelCounter->font();
    f.setBold(true);
    f.setPointSize(11);
    labelCounter->setFont(f);
    // The leading stretch pushes the indicator and counter to the right edge.
    bottom->addStretch(1);
    bottom->addWidget(imgRound);
    bottom->addWidget(labelCounter);
    layout->addLayout(bottom);

    // A new page starts with an empty round indicator, "0/0", and only the start prompt visible.
    setRound({});
    setCounter(0, 0);
    hideInputs();
}

void ExercisePage::setRound(const std::array<RoundResult, 5> &results)
{
    imgRound->setPixmap(QPixmap::fromImage(drawRoundIndicator(results)));
}

void ExercisePage::setCounter(int correct, int asked)
{
    // The counter reads correct over asked, for example "3/5".
    labelCounter->setText(QStringLiteral("%1/%2").arg(correct).arg(asked));
}

QString ExercisePage::counterText() const { return labelCounter->text(); }

void ExercisePage::hideStartPrompt() { buttonStartPrompt->hide(); }

void ExercisePage::setStartPromptText(const QString &text) { buttonStartPrompt->setText(text); }

// Returns the page to its waiting state: the prompt is shown again and whichever answer widget
// exists hides its inputs.
void ExercisePage::hideInputs()
{
    buttonStartPrompt->show();
    if (search)
        search->setInputsVisible(false);
    if (options)
        options->hideOptions();
    if (typed)
        typed->setInputsVisible(false);
}

} // namespace verbo
