// Running an exercise in the Learning Centre: starting a run, showing each question with
// its answer controls, the clock and the countdown, booking answers and ending the run.
#include "learning/ui/learningcentrewindow.h"

#include "core/localisation.h"
#include "learning/exercises.h"
#include "learning/learningtexts.h"
#include "learning/learningpictures.h"
#include "learning/learningstate.h"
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
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace verbo {

bool TwndZefLearn::Running() const
{
    return m_run.Running();
}

const TKtGlossary *TwndZefLearn::recordOf(qint32 id) const
{
    const int i = FindGlossaryRecord(m_glossary, id);
    return i >= 0 ? &m_glossary[size_t(i)] : nullptr;
}

void TwndZefLearn::StartExercise(int k)
{
    if (k < 0 || k >= kExerciseCount || Running() || m_judging)
        return;
    if (!CheckLessonSize(int(m_lessonRows.size()), k)) {
        ShowPopup(this, MinimumExpressionsMessage(), 0, 0, popup::Error);
        return;
    }
    if (ZefTab->currentIndex() != PageFirstExercise + k)
        ZefTab->setCurrentIndex(PageFirstExercise + k);
    m_currentDate = now();
    if (!m_run.Start(k, m_lessonRows, m_currentDate)) {
        ShowPopup(this, MinimumExpressionsMessage(), 0, 0, popup::Error);
        return;
    }
    TZefExerciseTab *tab = exerciseTabs[size_t(k)];
    tab->SetRound(m_run.Results());
    drawCounters();
    drawClocks();
    drawTaskBar(k);
    showQuestion();
}

void TwndZefLearn::showQuestion()
{
    const int k = m_run.Exercise();
    TZefExerciseTab *tab = exerciseTabs[size_t(k)];
    tab->menu->buttonStart->setEnabled(false);
    tab->HideStartPrompt();
    if (k != kExCountdown) {
        openQuestion();
        return;
    }
    // The expression is flashed first; the question opens (and its clock starts) once the
    // countdown has ended or a key was pressed.
    const qint32 askedId = m_run.Questions()[size_t(m_run.Round())];
    const TKtGlossary *asked = recordOf(askedId);
    TKtGlossary record = asked ? *asked : TKtGlossary();
    fillQuestionPanel(tab, record);
    tab->menu->buttonGiveUp->setEnabled(false);
    m_countdownActive = true;
    m_countdown.Start(tick());
    tab->typed->NewQuestion(record.expression, 0);
    Say(record.expression, false);
    timerCountdown->start();
}

void TwndZefLearn::timerCountdownTimer()
{
    if (!m_countdownActive) {
        timerCountdown->stop();
        return;
    }
    const qint64 t = tick();
    if (m_countdown.Running(t)) {
        exerciseTabs[size_t(m_run.Exercise())]->typed->SetCountdown(m_countdown.SecondsLeft(t));
        return;
    }
    endCountdown(m_countdown.End());
}

void TwndZefLearn::endCountdown(const QString &firstText)
{
    if (!m_countdownActive)
        return;
    m_countdownActive = false;
    timerCountdown->stop();
    exerciseTabs[size_t(m_run.Exercise())]->typed->EndCountdown(firstText);
    openQuestion();
}

void TwndZefLearn::openQuestion()
{
    const int k = m_run.Exercise();
    TZefExerciseTab *tab = exerciseTabs[size_t(k)];
    const TZefQuestion &q = m_run.ShowQuestion(tick());
    if (k != kExCountdown)
        fillQuestionPanel(tab, q.asked);
    if (tab->search)
        tab->search->NewQuestion();
    else if (tab->options)
        fillOptions(tab, q);
    else if (tab->typed && k != kExCountdown)
        tab->typed->NewQuestion(q.asked.expression, q.maskPhase);
    if (ExerciseSpeaksQuestion(k) && k != kExCountdown)
        Say(q.asked.expression, false);
    tab->menu->buttonGiveUp->setEnabled(true);
    tab->menu->buttonStart->setEnabled(false);
    timerClock->start();
}

void TwndZefLearn::fillQuestionPanel(TZefExerciseTab *tab, const TKtGlossary &asked)
{
    if (!tab->panel)
        return;
    const int k = tab->Exercise();
    const QString text = QuestionText(k, asked);
    const bool masked = ExerciseIsMaskable(k) && lessonTab->le_hideexpr->isChecked();
    tab->panel->SetQuestion(text, HiddenExpression(text), masked);
    // Exercises 1 and 3 ask with the expression, the others with the translation.
    tab->panel->SetFlag(flagOf(k == kExTypeTranslation || k == kExSelectTranslation));
    tab->panel->SetSign(QuestionShowsSignPicture(k) ? DrawSignPicture(SignPictureIndex(asked.expression)) : QImage());
    tab->panel->show();
}

void TwndZefLearn::fillOptions(TZefExerciseTab *tab, const TZefQuestion &q)
{
    const int k = tab->Exercise();
    std::vector<TZefOptionAnswer::Option> shown;
    shown.reserve(q.options.size());
    for (const TZefOption &option : q.options) {
        const TKtGlossary *record = recordOf(option.id);
        TZefOptionAnswer::Option o;
        if (record)
            o.text = OptionText(k, option, *record);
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
    tab->options->SetOptions(shown);
}

void TwndZefLearn::timerClockTimer()
{
    if (!m_run.QuestionOpen()) {
        timerClock->stop();
        return;
    }
    const bool timedOut = m_run.Tick(tick());
    exerciseTabs[size_t(m_run.Exercise())]->menu->SetClock(m_run.ClockText());
    if (timedOut)
        Skip();
}

void TwndZefLearn::Skip()
{
    TZefAnswer a;
    a.chosenId = kSkipped;
    SubmitAnswer(a);
}

void TwndZefLearn::markOptions(TZefExerciseTab *tab, const TZefAnswerOutcome &out)
{
    if (!tab->options)
        return;
    tab->options->SetLocked(true);
    const TZefJudgement &j = out.judgement;
    if (j.result == TZefResult::Skipped)
        return;
    tab->options->SetLook(j.clickedOption,
                          j.result == TZefResult::Correct ? TZefOptionLook::Correct : TZefOptionLook::Wrong);
    if (j.result == TZefResult::Correct && j.partnerOption >= 0)
        tab->options->SetLook(j.partnerOption, TZefOptionLook::Correct);
}

void TwndZefLearn::SubmitAnswer(const TZefAnswer &answer)
{
    if (!m_run.QuestionOpen() || m_judging || m_countdownActive)
        return;
    m_judging = true;
    timerClock->stop();
    const int k = m_run.Exercise();
    TZefExerciseTab *tab = exerciseTabs[size_t(k)];
    const TZefAnswerOutcome out = m_run.Submit(answer, now(), tick());
    if (!out.booked) {
        m_judging = false;
        return;
    }
    const QPointer<TwndZefLearn> alive(this);
    tab->menu->buttonGiveUp->setEnabled(false);
    tab->menu->SetClock(m_run.ClockText());
    tab->SetRound(m_run.Results());
    drawCounters();
    markOptions(tab, out);
    if (tab->search)
        tab->search->SetEnabledInput(false);
    if (tab->typed)
        tab->typed->inputAnswer->setReadOnly(true);
    if (tab->panel && ExerciseIsMaskable(k))
        tab->panel->Reveal();
    m_lessonStale = m_overviewStale = m_achievementsStale = true;

    if (out.dayMissing)
        ShowPopup(this, QStringLiteral("errX004"), 0, 0, popup::Error);

    const TZefFeedback f = AnswerFeedback(
        out, k, SoundMode(),
        [this](const QString &text) { return m_env.hasVoice ? m_env.hasVoice(text) : false; }, FeedbackTexts());
    if (!f.say.isEmpty())
        Say(f.say, false);
    else if (!out.judgement.spokenText.trimmed().isEmpty())
        m_lastSpoken = out.judgement.spokenText;
    else
        m_lastSpoken = m_run.Question().asked.expression;
    if (f.sound)
        PlaySound(f.sound);
    ShowPopup(this, f.message, f.height, f.width, f.kind);
    if (!alive)
        return;

    if (!out.saved) {
        QString text = LocalText(QStringLiteral("[Common Messages]msgErrorOccured"));
        if (!out.saveError.isEmpty())
            text += QStringLiteral("\r\r") + out.saveError;
        ShowPopup(this, text, 0, 0, popup::Error);
        if (!alive)
            return;
    }

    drawTaskBar(k);
    if (f.completionSound) {
        QCoreApplication::processEvents();
        PlaySound(kSoundTaskCompleted);
        if (f.completionWaitMs > 0) {
            if (m_env.wait) {
                m_env.wait(f.completionWaitMs);
            } else {
                QEventLoop loop;
                QTimer::singleShot(f.completionWaitMs, &loop, &QEventLoop::quit);
                loop.exec();
            }
            if (!alive)
                return;
        }
    }
    if (tab->search)
        tab->search->SetEnabledInput(true);
    if (tab->typed)
        tab->typed->inputAnswer->setReadOnly(false);
    m_judging = false;
    if (out.runFinished)
        endRun();
    else
        showQuestion();
}

void TwndZefLearn::endRun()
{
    const int k = m_run.Exercise();
    TZefExerciseTab *tab = exerciseTabs[size_t(k)];
    timerClock->stop();
    m_lessonStale = m_overviewStale = m_achievementsStale = true;
    drawCounters();
    tab->menu->buttonGiveUp->setEnabled(false);
    tab->menu->buttonStart->setEnabled(true);
    tab->HideInputs();
}

} // namespace verbo
