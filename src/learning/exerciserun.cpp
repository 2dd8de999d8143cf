/*
 * Drives one exercise run as a small state machine: start picks the questions and prepares today's
 * record, then for each round showQuestion opens a question, tick advances the net-time clock
 * while it is open, and submit closes it, books the answer and moves to the next round. The run
 * holds references to the caller's state, glossary and random source, which must outlive it. After
 * the last round running() turns false and the outcome reports runFinished.
 */
#include "learning/exerciserun.h"

#include "core/randomsource.h"
#include "learning/learningstate.h"
#include "learning/lesson.h"

#include <cmath>
#include <limits>

namespace verbo {

ExerciseRun::ExerciseRun(LearningState &state, std::vector<GlossaryEntry> &learnGlossary, RandomSource &random,
                         SaveStep save)
    : m_state(state), m_glossary(learnGlossary), m_random(random), m_save(std::move(save))
{
}

bool ExerciseRun::start(int k, const std::vector<GlossaryEntry> &lessonRows, DateTime now)
{
    // A running run is never restarted, and every check here comes before any state is touched.
    if (m_running || k < 0 || k >= kExerciseCount || !checkLessonSize(int(lessonRows.size()), k))
        return false;
    std::vector<qint32> questions = pickQuestions(lessonRows, m_state, k, m_random);
    if (int(questions.size()) != kQuestionsPerRun)
        return false;
    m_exercise = k;
    m_round = 0;
    m_results.fill(RoundResult::Open);
    m_exerciseDay = now;
    const int di = m_state.ensureToday(now);
    LearningDay &day = m_state.learnDays[size_t(di)];
    if (day.firstActivity == 0)
        day.firstActivity = now;
    m_netTimeMs = day.netTimeMs;
    // The search grid drops only neighbouring repeats, so the glossary is sorted by the searched
    // field first.
    if (k == kExTypeTranslation)
        sortLearningGlossary(m_glossary, TextField::Translation);
    else if (k == kExTypeExpression)
        sortLearningGlossary(m_glossary, TextField::Expression);
    m_search.setField(k == kExTypeExpression ? TextField::Expression : TextField::Translation);
    m_questions = std::move(questions);
    m_running = true;
    m_questionOpen = false;
    return true;
}

const Question &ExerciseRun::showQuestion(qint64 tickMs)
{
    if (!m_running || m_round >= kQuestionsPerRun)
        return m_question;
    m_question = Question();
    m_question.exercise = m_exercise;
    m_question.askedId = m_questions[size_t(m_round)];
    const int gi = findGlossaryRecord(m_glossary, m_question.askedId);
    // A question whose id is missing from the glossary carries only that id.
    if (gi >= 0)
        m_question.asked = m_glossary[size_t(gi)];
    else
        m_question.asked.id = m_question.askedId;
    if (exerciseHasOptions(m_exercise))
        m_question.options = buildOptions(m_exercise, m_question.askedId, m_glossary, m_random);
    if (m_exercise == kExMask)
        m_question.maskPhase = m_random.uniform(0, 1);
    // Resetting sets the query to a sentinel, so the next search rebuilds the rows for the new
    // question.
    m_search.reset();
    m_questionStart = tickMs;
    m_clockRef = tickMs;
    m_questionOpen = true;
    return m_question;
}

bool ExerciseRun::tick(qint64 tickMs)
{
    if (!m_questionOpen)
        return false;
    // Time runs only while a question is open; a tick that goes backwards adds nothing but still
    // moves the reference, and the total stops at the qint32 maximum.
    if (tickMs > m_clockRef) {
        const qint64 net = qint64(m_netTimeMs) + (tickMs - m_clockRef);
        m_netTimeMs = qint32(std::min<qint64>(net, std::numeric_limits<qint32>::max()));
    }
    m_clockRef = tickMs;
    return questionTimedOut(m_questionStart, tickMs);
}

AnswerOutcome ExerciseRun::submit(const Answer &answer, DateTime now, qint64 tickMs)
{
    if (!m_running || !m_questionOpen)
        return AnswerOutcome();
    tick(tickMs); // the time since the last clock step belongs to this question too
    m_questionOpen = false;
    Answer a = answer;
    if (m_exercise == kExMask)
        a.chosenExtra = m_question.maskPhase;
    AnswerOutcome out =
        submitAnswer(m_state, m_glossary, m_question, a, m_exerciseDay, now, m_netTimeMs, m_random, m_save);
    m_results[size_t(m_round)] =
        out.judgement.result == AnswerResult::Correct ? RoundResult::Correct : RoundResult::WrongOrSkipped;
    ++m_round;
    if (m_round >= kQuestionsPerRun) {
        m_running = false;
        out.runFinished = true;
    }
    return out;
}

QString clockTextOf(qint32 netTimeMs)
{
    // Example: 61500 ms rounds to 62 s and reads 01:02; negative times read 00:00.
    const qint64 seconds = std::llround(double(std::max(0, netTimeMs)) / 1000.0);
    qint64 minutes = seconds / 60;
    qint64 secs = seconds % 60;
    if (minutes > 99) {
        minutes = 99;
        secs = 59;
    }
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(secs, 2, 10, QLatin1Char('0'));
}

QString ExerciseRun::clockText() const { return clockTextOf(m_netTimeMs); }

} // namespace verbo
