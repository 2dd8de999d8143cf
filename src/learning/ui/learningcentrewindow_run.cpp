// Running an exercise in the Learning Centre: starting a run, showing each question with
// its answer controls, the clock and the countdown, booking answers and ending the run.
#include "learning/ui/learningcentrewindow.h"

#include "core/localisation.h"
#include "learning/exercises.h"
#include "learning/learningpictures.h"
#include "learning/learningstate.h"
#include "learning/learningtexts.h"
#include "learning/ui/answeredit.h"
#include "learning/ui/exercisepage.h"
#include "learning/ui/lessonpage.h"
#include "learning/ui/optionanswer.h"
#include "learning/ui/puzzlemenu.h"
#include "learning/ui/puzzlepanel.h"
#include "learning/ui/searchanswer.h"
#include "learning/ui/typedanswer.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace verbo {

bool LearningCentreWindow::running() const { return m_run.running(); }

// Searches m_glossary for the id. A negative index means not found and yields null, so callers
// must check the result. The pointer refers into m_glossary and is only good while that vector is
// unchanged.
const GlossaryEntry *LearningCentreWindow::recordOf(qint32 id) const
{
    const int i = findGlossaryRecord(m_glossary, id);
    return i >= 0 ? &m_glossary[size_t(i)] : nullptr;
}

// Requests are ignored for an out-of-range exercise, while a run is going, or while an answer is
// still being judged, so a second start cannot reset a run mid-question. Both the lesson size
// check and m_run.start can refuse, each with the same popup. On success the round dots, counters,
// clocks and task bar are redrawn before the first question opens.
void LearningCentreWindow::startExercise(int k)
{
    if (k < 0 || k >= kExerciseCount || running() || m_judging)
        return;
    if (!checkLessonSize(int(m_lessonRows.size()), k)) {
        showPopup(this, minimumExpressionsMessage(), 0, 0, PopupKind::Error);
        return;
    }
    // The exercise's page index is PageFirstExercise + k, so k = 2 selects PageFirstExercise + 2.
    // It is set only when another page is showing.
    if (ZefTab->currentIndex() != PageFirstExercise + k)
        ZefTab->setCurrentIndex(PageFirstExercise + k);
    // The same time value is stored in m_currentDate and handed to the run.
    m_currentDate = now();
    if (!m_run.start(k, m_lessonRows, m_currentDate)) {
        showPopup(this, minimumExpressionsMessage(), 0, 0, PopupKind::Error);
        return;
    }
    ExercisePage *tab = exerciseTabs[size_t(k)];
    tab->setRound(m_run.results());
    drawCounters();
    drawClocks();
    drawTaskBar(k);
    showQuestion();
}

// Start is disabled and the start prompt hidden. Every exercise except the countdown opens its
// question at once. The countdown exercise first shows and speaks the current round's expression
// with Give up disabled; timerCountdown then drives it until endCountdown opens the question.
void LearningCentreWindow::showQuestion()
{
    const int k = m_run.exercise();
    ExercisePage *tab = exerciseTabs[size_t(k)];
    tab->menu->buttonStart->setEnabled(false);
    tab->hideStartPrompt();
    if (k != kExCountdown) {
        openQuestion();
        return;
    }
    // The expression is flashed first; the question opens (and its clock starts) once the
    // countdown has ended or a key was pressed.
    const qint32 askedId = m_run.questions()[size_t(m_run.round())];
    const GlossaryEntry *asked = recordOf(askedId);
    GlossaryEntry record = asked ? *asked : GlossaryEntry();
    fillQuestionPanel(tab, record);
    tab->menu->buttonGiveUp->setEnabled(false);
    // This flag makes submitAnswer ignore answers and lets the timer and endCountdown see that a
    // countdown is live. It is set before the timer starts.
    m_countdownActive = true;
    m_countdown.start(tick());
    tab->typed->newQuestion(record.expression, 0);
    say(record.expression, false);
    timerCountdown->start();
}

// Each tick either stops a timer left running after its countdown ended, shows the seconds left on
// the typed answer, or, once time is up, ends the countdown with the text m_countdown.end()
// returns.
void LearningCentreWindow::timerCountdownTimer()
{
    if (!m_countdownActive) {
        timerCountdown->stop();
        return;
    }
    const qint64 t = tick();
    if (m_countdown.running(t)) {
        exerciseTabs[size_t(m_run.exercise())]->typed->setCountdown(m_countdown.secondsLeft(t));
        return;
    }
    endCountdown(m_countdown.end());
}

void LearningCentreWindow::endCountdown(const QString &firstText)
{
    // The flag is cleared before anything else, so a key press and the timer's end arriving
    // together open the question only once.
    if (!m_countdownActive)
        return;
    m_countdownActive = false;
    timerCountdown->stop();
    exerciseTabs[size_t(m_run.exercise())]->typed->endCountdown(firstText);
    openQuestion();
}

void LearningCentreWindow::openQuestion()
{
    const int k = m_run.exercise();
    ExercisePage *tab = exerciseTabs[size_t(k)];
    // The tick is taken here, so the question's clock starts when the question is opened; for the
    // countdown exercise that is only after the countdown.
    const Question &q = m_run.showQuestion(tick());
    // The countdown's panel and typed input were already filled in showQuestion, so they are
    // skipped here.
    if (k != kExCountdown)
        fillQuestionPanel(tab, q.asked);
    // At most one answer control is prepared, taking search first, then options, then typed input.
    if (tab->search)
        tab->search->newQuestion();
    else if (tab->options)
        fillOptions(tab, q);
    else if (tab->typed && k != kExCountdown)
        tab->typed->newQuestion(q.asked.expression, q.maskPhase);
    if (exerciseSpeaksQuestion(k) && k != kExCountdown)
        say(q.asked.expression, false);
    tab->menu->buttonGiveUp->setEnabled(true);
    tab->menu->buttonStart->setEnabled(false);
    timerClock->start();
}

void LearningCentreWindow::fillQuestionPanel(ExercisePage *tab, const GlossaryEntry &asked)
{
    if (!tab->panel)
        return;
    const int k = tab->exercise();
    const QString text = questionText(k, asked);
    // The question is masked only for maskable exercises, and only while the lesson's le_hideexpr
    // setting is checked.
    const bool masked = exerciseIsMaskable(k) && lessonTab->le_hideexpr->isChecked();
    tab->panel->setQuestion(text, hiddenExpression(text), masked);
    // Exercises 1 and 3 ask with the expression, the others with the translation.
    tab->panel->setFlag(flagOf(k == kExTypeTranslation || k == kExSelectTranslation));
    // Exercises without a sign picture get an empty QImage.
    tab->panel->setSign(questionShowsSignPicture(k) ? drawSignPicture(signPictureIndex(asked.expression)) : QImage());
    tab->panel->show();
}

// One shown option is built per run option, in the same order. An option whose id is not in the
// glossary keeps empty text but still gets a flag. The flag side is fixed for the two select
// exercises and otherwise follows option.side, where 1 means the expression side.
void LearningCentreWindow::fillOptions(ExercisePage *tab, const Question &q)
{
    const int k = tab->exercise();
    std::vector<OptionAnswer::Option> shown;
    shown.reserve(q.options.size());
    for (const ExerciseOption &option : q.options) {
        const GlossaryEntry *record = recordOf(option.id);
        OptionAnswer::Option o;
        if (record)
            o.text = optionText(k, option, *record);
        bool expressionSide = false;
        if (k == kExSelectTranslation)
            expressionSide = false;
        else if (k == kExSelectExpression)
            expressionSide = true;
        else
            expressionSide = option.side == 1;
        o.flag = flagOf(expressionSide);
        shown.push_back(o);
    }
    tab->options->setOptions(shown);
}

// The timer stops itself once no question is open. Otherwise it advances the run's clock and shows
// its text, and when m_run.tick reports a timeout the question is skipped.
void LearningCentreWindow::timerClockTimer()
{
    if (!m_run.questionOpen()) {
        timerClock->stop();
        return;
    }
    const bool timedOut = m_run.tick(tick());
    exerciseTabs[size_t(m_run.exercise())]->menu->setClock(m_run.clockText());
    if (timedOut)
        skip();
}

// The skip goes through submitAnswer, so it is dropped while judging, during a countdown, or with
// no question open.
void LearningCentreWindow::skip()
{
    Answer a;
    a.chosenId = kSkipped;
    submitAnswer(a);
}

void LearningCentreWindow::markOptions(ExercisePage *tab, const AnswerOutcome &out)
{
    // The options are locked whatever the result. A skipped answer gets no colours, and a correct
    // one also marks the partner option when its index is not negative.
    if (!tab->options)
        return;
    tab->options->setLocked(true);
    const Judgement &j = out.judgement;
    if (j.result == AnswerResult::Skipped)
        return;
    tab->options->setLook(j.clickedOption, j.result == AnswerResult::Correct ? OptionLook::Correct : OptionLook::Wrong);
    if (j.result == AnswerResult::Correct && j.partnerOption >= 0)
        tab->options->setLook(j.partnerOption, OptionLook::Correct);
}

void LearningCentreWindow::submitAnswer(const Answer &answer)
{
    // m_judging is set first and cleared only by finishAnswer, or when the run does not book the
    // answer. Clicks, timeouts or skips that arrive during the popups or the completion wait are
    // therefore dropped.
    if (!m_run.questionOpen() || m_judging || m_countdownActive)
        return;
    m_judging = true;
    timerClock->stop();
    const int k = m_run.exercise();
    ExercisePage *tab = exerciseTabs[size_t(k)];
    const AnswerOutcome out = m_run.submit(answer, now(), tick());
    // An answer the run did not book changes nothing on screen, and input stays open.
    if (!out.booked) {
        m_judging = false;
        return;
    }
    // The QPointer becomes null if the window is deleted, so after each popup, and in the delayed
    // continuation, the code checks it before touching the window.
    const QPointer<LearningCentreWindow> alive(this);
    tab->menu->buttonGiveUp->setEnabled(false);
    tab->menu->setClock(m_run.clockText());
    tab->setRound(m_run.results());
    drawCounters();
    markOptions(tab, out);
    if (tab->search)
        tab->search->setEnabledInput(false);
    if (tab->typed)
        tab->typed->inputAnswer->setReadOnly(true);
    if (tab->panel && exerciseIsMaskable(k))
        tab->panel->reveal();
    m_lessonStale = m_overviewStale = m_achievementsStale = true;

    if (out.dayMissing)
        showPopup(this, QStringLiteral("errX004"), 0, 0, PopupKind::Error);

    // The voice check is passed as a callback that answers false when m_env.hasVoice is not set.
    const Feedback f = answerFeedback(
        out, k, soundMode(), [this](const QString &text) { return m_env.hasVoice ? m_env.hasVoice(text) : false; },
        feedbackTexts());
    // When nothing is spoken, m_lastSpoken is still set: to the judgement's spoken text if it is
    // not blank, otherwise to the asked expression.
    if (!f.say.isEmpty())
        say(f.say, false);
    else if (!out.judgement.spokenText.trimmed().isEmpty())
        m_lastSpoken = out.judgement.spokenText;
    else
        m_lastSpoken = m_run.question().asked.expression;
    if (f.sound)
        playSound(f.sound);
    showPopup(this, f.message, f.height, f.width, f.kind);
    if (!alive)
        return;

    // A save failure gets its own popup after the feedback, with the error text appended after two
    // carriage returns when there is one.
    if (!out.saved) {
        QString text = localText(QStringLiteral("[Common Messages]msgErrorOccured"));
        if (!out.saveError.isEmpty())
            text += QStringLiteral("\r\r") + out.saveError;
        showPopup(this, text, 0, 0, PopupKind::Error);
        if (!alive)
            return;
    }

    drawTaskBar(k);
    if (f.completionSound) {
        // Pending events are processed before the completion sound so the feedback already shown
        // gets drawn first.
        QCoreApplication::processEvents();
        playSound(kSoundTaskCompleted);
        if (f.completionWaitMs > 0) {
            // the task's sound plays out before the next question; the answer stays judged
            // (no input, no leaving) until then
            const bool finished = out.runFinished;
            auto goOn = [alive, k, finished] {
                if (alive)
                    alive->finishAnswer(k, finished);
            };
            // The continuation runs through m_env.wait when set, otherwise through a single-shot
            // timer tied to this window. k and runFinished are captured by value.
            if (m_env.wait)
                m_env.wait(f.completionWaitMs, std::move(goOn));
            else
                QTimer::singleShot(f.completionWaitMs, this, std::move(goOn));
            return;
        }
    }
    finishAnswer(k, out.runFinished);
}

void LearningCentreWindow::finishAnswer(int k, bool runFinished)
{
    ExercisePage *tab = exerciseTabs[size_t(k)];
    if (tab->search)
        tab->search->setEnabledInput(true);
    if (tab->typed)
        tab->typed->inputAnswer->setReadOnly(false);
    m_judging = false;
    // m_judging is cleared before showQuestion, so the next question accepts answers. The run then
    // either ends or moves on.
    if (runFinished)
        endRun();
    else
        showQuestion();
}

void LearningCentreWindow::endRun()
{
    const int k = m_run.exercise();
    ExercisePage *tab = exerciseTabs[size_t(k)];
    // The views are marked stale and the counters redrawn. The buttons swap so only Start is
    // enabled, and the answer inputs are hidden.
    timerClock->stop();
    m_lessonStale = m_overviewStale = m_achievementsStale = true;
    drawCounters();
    tab->menu->buttonGiveUp->setEnabled(false);
    tab->menu->buttonStart->setEnabled(true);
    tab->hideInputs();
}

} // namespace verbo
