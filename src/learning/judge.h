// Judging an answer: the verdict, the score changes, the task points and the booking of the
// question in the day record, and what the learner is told afterwards.
#pragma once

#include "core/popuptypes.h"
#include "core/records.h"
#include "learning/exercises.h"
#include "learning/learningrecords.h"

#include <QString>

#include <functional>
#include <vector>

namespace verbo {

class RandomSource;
class LearningState;

constexpr int kTaskPointsGoal = 600;
constexpr int kSoundCorrect = 8100;
constexpr int kSoundWrong = 8101;
constexpr int kSoundSkipped = 8102;
constexpr int kSoundTaskCompleted = 8103;
constexpr int kCompletionWaitMs = 2600;

enum class AnswerResult { Correct, Wrong, Skipped };

// One open question.
struct Question {
    int exercise = 0;
    qint32 askedId = 0;
    GlossaryEntry asked;
    std::vector<ExerciseOption> options; // exercises 3, 4, 8, 9
    int maskPhase = 0; // exercise 7
};

// What the learner did: chosenId is the picked row or option (-1 nothing, -2 skipped);
// chosenExtra is the clicked label's side in exercises 8 and 9; input is the typed text.
struct Answer {
    qint32 chosenId = kNothingChosen;
    int chosenExtra = -1;
    QString input;
};

// A score change: of one expression, or of every expression with the given translation.
struct ScoreChange {
    qint32 id = 0;
    bool byTranslation = false;
    QString translation;
    int delta = 0;
};

struct Judgement {
    AnswerResult result = AnswerResult::Wrong;
    std::vector<ScoreChange> changes;
    QString answerText; // starts with two spaces
    QString spokenText; // said after a correct answer
    int pointsMin = 0; // range of the task points of a correct answer
    int pointsMax = 0;
    int clickedOption = -1; // index of the clicked option (exercises 3, 4, 8, 9)
    int partnerOption = -1; // exercise 9: the partner of a correct answer
    bool askedShownAsExpression = false; // exercise 8
};

Judgement judgeAnswer(const Question &question, const Answer &answer, const std::vector<GlossaryEntry> &learnGlossary);

// Saves the learning state; false with a text on failure.
using SaveStep = std::function<bool(QString *error)>;

struct AnswerOutcome {
    bool booked = false; // false when no run was open
    Judgement judgement;
    int points = 0; // task points earned by this answer
    bool taskCompleted = false; // this answer took the exercise's points to 600 or beyond
    bool dayMissing = false; // the exercise day had no record ("errX004"); one was created
    int dayIndex = -1;
    bool saved = false;
    QString saveError;
    bool runFinished = false;
};

// Judges the answer, moves the scores, books the question in the record of exerciseDay
// (net time, last activity, counters, task points), recounts its levels and saves.
AnswerOutcome submitAnswer(LearningState &state, const std::vector<GlossaryEntry> &learnGlossary,
                           const Question &question, const Answer &answer, DateTime exerciseDay, DateTime now,
                           qint32 netTimeMs, RandomSource &random, const SaveStep &save);

// ---- Telling the learner ----------------------------------------------------------------------
enum class SoundMode { Mute, Sounds, Voices };

struct Feedback {
    int sound = 0; // resource id to play, 0 for none
    QString say; // text to pronounce
    QString message; // text of the message window
    PopupKind kind = PopupKind::CorrectAnswer; // CorrectAnswer, WrongAnswer or SkippedAnswer
    int height = 0; // 0 = default size
    int width = 0;
    bool completionSound = false; // then play 8103 after the message
    int completionWaitMs = 0;
};

struct FeedbackTexts {
    QString correct; // "Correct!"
    QString wrong; // "Wrong!"
    QString skipped; // "Skipped..."
    QString correctAnswerIs; // "The correct answer is:"
};

// hasVoice tells whether a text can be pronounced (a voice file exists or installed voices are used).
Feedback answerFeedback(const AnswerOutcome &outcome, int k, SoundMode mode,
                        const std::function<bool(const QString &)> &hasVoice, const FeedbackTexts &texts);

} // namespace verbo
