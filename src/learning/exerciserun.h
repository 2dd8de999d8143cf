// One run of an exercise: five questions from the lesson, asked one after the other, each
// judged, booked and saved. The Learning Centre window drives it and draws what it holds.
#pragma once

#include "learning/exercises.h"
#include "learning/judge.h"

#include <array>
#include <vector>

namespace verbo {

class RandomSource;
class LearningState;

enum class RoundResult { Open = 0, WrongOrSkipped = 1, Correct = 2 };

class ExerciseRun {
public:
    // The learning glossary is the window's: exercises 1 and 2 re-sort it when they start.
    ExerciseRun(LearningState &state, std::vector<GlossaryEntry> &learnGlossary, RandomSource &random, SaveStep save);

    // Starts exercise k over the lesson rows at `now`: today's record is made sure of, its first
    // activity set, the clock taken over from its net time and the questions picked. False when
    // the lesson is too small (nothing changes then).
    bool start(int k, const std::vector<GlossaryEntry> &lessonRows, DateTime now);
    // Opens the question of the current round at tick `tickMs`.
    const Question &showQuestion(qint64 tickMs);
    // One clock step: adds the time since the last step to the net time; true when the open
    // question has been open longer than the time limit (the caller then skips it).
    bool tick(qint64 tickMs);
    // Judges and books the open question; does nothing when no run is open.
    AnswerOutcome submit(const Answer &answer, DateTime now, qint64 tickMs);
    // The window's current date, moved on when the window becomes active.
    void setExerciseDay(DateTime day) { m_exerciseDay = day; }

    bool running() const { return m_running; }
    bool questionOpen() const { return m_questionOpen; }
    int exercise() const { return m_exercise; }
    int round() const { return m_round; }
    const std::array<RoundResult, 5> &results() const { return m_results; }
    const std::vector<qint32> &questions() const { return m_questions; }
    const Question &question() const { return m_question; }
    qint64 questionStart() const { return m_questionStart; }
    qint32 netTimeMs() const { return m_netTimeMs; }
    DateTime exerciseDay() const { return m_exerciseDay; }
    // The clock text: minutes and seconds of the net time, "99:59" at most.
    QString clockText() const;

    // Aids of the open question.
    SearchGrid &search() { return m_search; }
    const std::vector<GlossaryEntry> &learningGlossary() const { return m_glossary; }

private:
    LearningState &m_state;
    std::vector<GlossaryEntry> &m_glossary;
    RandomSource &m_random;
    SaveStep m_save;
    int m_exercise = 0;
    bool m_running = false;
    bool m_questionOpen = false;
    int m_round = 0;
    std::array<RoundResult, 5> m_results{};
    std::vector<qint32> m_questions;
    Question m_question;
    SearchGrid m_search;
    DateTime m_exerciseDay = 0;
    qint64 m_questionStart = 0;
    qint64 m_clockRef = 0;
    qint32 m_netTimeMs = 0;
};

// "mm:ss" of round(ms / 1000); above 99 minutes "99:59".
QString clockTextOf(qint32 netTimeMs);

} // namespace verbo
