/*
 * Turns an open question and the learner's answer into a verdict, books it in the learning state,
 * and derives what the learner hears and reads afterwards. judgeAnswer only reads: it looks up the
 * chosen record, decides the verdict per exercise, and lists the score changes, answer text and
 * spoken text. submitAnswer calls it, applies those changes, updates the day's counters and task
 * points, recounts levels and runs the save step. answerFeedback then works only from the outcome
 * and the sound mode.
 */
#include "learning/judge.h"

#include "core/randomsource.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"

#include <algorithm>
#include <limits>

namespace verbo {

namespace {

const QString kTwoSpaces = QStringLiteral("  ");
const QString kBreak = QStringLiteral("\r\r");

ScoreChange one(qint32 id, int delta) { return {id, false, QString(), delta}; }
ScoreChange group(const GlossaryEntry &g, int delta) { return {g.id, true, g.translation, delta}; }

const GlossaryEntry *lookup(const std::vector<GlossaryEntry> &glossary, qint32 id)
{
    // Negative ids are the kNothingChosen and kSkipped markers, so they yield null without a
    // search.
    if (id < 0)
        return nullptr;
    const int i = findGlossaryRecord(glossary, id);
    return i >= 0 ? &glossary[size_t(i)] : nullptr;
}

int clickedOption(const Question &q, const Answer &a)
{
    // An option is an id shown on a side, so in exercises 8 and 9 the side must match too; the
    // first match wins.
    const bool sided = q.exercise == kExUnmatched || q.exercise == kExRelated;
    for (size_t i = 0; i < q.options.size(); ++i) {
        if (q.options[i].id == a.chosenId && (!sided || q.options[i].side == a.chosenExtra))
            return int(i);
    }
    return -1;
}

// Exercise 8: the clicked label is correct when it is A's, on A's side, or when the six
// other labels still make three pairs (a distractor sharing A's translation pairs with A).
bool judgeUnmatched(const Question &q, const Answer &a, int clicked, const std::vector<GlossaryEntry> &glossary)
{
    int sum = 0;
    for (const ExerciseOption &o : q.options)
        sum += o.side;
    // The sum of sides mod 3 is taken as the asked label's side. Three pairs with one label of
    // each side add 3, so seven labels summing to 4 give side 1.
    const int askedSide = sum % 3;
    if (clicked < 0 || a.chosenExtra != askedSide)
        return false;
    if (a.chosenId == q.askedId)
        return true;
    QStringList others;
    for (size_t i = 0; i < q.options.size(); ++i) {
        if (int(i) == clicked)
            continue;
        const GlossaryEntry *g = lookup(glossary, q.options[i].id);
        others << (g ? normalisedText(g->translation) : QString());
    }
    // A missing record counts as an empty translation; only seven options leave six labels to
    // pair.
    if (others.size() != 6)
        return false;
    std::sort(others.begin(), others.end());
    // After sorting, equal translations sit next to each other, so three adjacent equal pairs mean
    // every other label still has a partner.
    return others[0] == others[1] && others[2] == others[3] && others[4] == others[5];
}

} // namespace

Judgement judgeAnswer(const Question &q, const Answer &a, const std::vector<GlossaryEntry> &glossary)
{
    Judgement j;
    const GlossaryEntry &A = q.asked;
    const GlossaryEntry *C = lookup(glossary, a.chosenId);
    const bool skipped = a.chosenId == kSkipped;
    const int k = q.exercise;
    const bool typing = exerciseTypesExpression(k);
    // The typing exercises earn twice the task points, score gain and skip loss of the others:
    // 120-240 against 60-120, 10 against 5, and -2 against -1.
    j.pointsMin = typing ? 120 : 60;
    j.pointsMax = typing ? 240 : 120;
    const int gain = typing ? 10 : 5;
    const int skipLoss = typing ? -2 : -1;
    if (exerciseHasOptions(k) && !skipped)
        j.clickedOption = clickedOption(q, a);

    bool correct = false;
    switch (k) {
    case kExTypeTranslation:
    case kExTypeExpression:
    case kExSelectTranslation:
    case kExSelectExpression:
        // The chosen record only needs the asked translation, so another expression sharing that
        // translation also counts as right.
        correct = C && sameText(C->translation, A.translation);
        break;
    case kExLetterPool:
        // Both the pool check and the full text comparison must pass; the mask case below works
        // the same way.
        correct = checkLetterPool(A.expression, a.input).valid && sameText(a.input, A.expression);
        break;
    case kExCountdown:
        correct = sameText(a.input, A.expression);
        break;
    case kExMask:
        correct = checkMask(A.expression, a.input, q.maskPhase).valid && sameText(a.input, A.expression);
        break;
    case kExUnmatched:
        correct = C && judgeUnmatched(q, a, j.clickedOption, glossary);
        break;
    case kExRelated:
        if (C && j.clickedOption >= 0) {
            // A correct pick needs a label on the other side whose record has the chosen record's
            // translation; its index is kept as partnerOption.
            for (size_t i = 0; i < q.options.size(); ++i) {
                if (q.options[i].side == a.chosenExtra)
                    continue;
                const GlossaryEntry *g = lookup(glossary, q.options[i].id);
                if (g && sameText(g->translation, C->translation)) {
                    j.partnerOption = int(i);
                    correct = true;
                    break;
                }
            }
        }
        break;
    default:
        break;
    }
    j.result = skipped ? AnswerResult::Skipped : (correct ? AnswerResult::Correct : AnswerResult::Wrong);

    // Score changes.
    switch (j.result) {
    case AnswerResult::Correct:
        // Exercise 2 credits every expression with the asked translation. Exercises 4, 8 and 9
        // credit the chosen record, which a correct verdict there guarantees exists and which may
        // differ from A. The rest credit A.
        if (k == kExTypeExpression)
            j.changes.push_back(group(A, gain));
        else if (k == kExSelectExpression || k == kExUnmatched || k == kExRelated)
            j.changes.push_back(one(C->id, gain));
        else
            j.changes.push_back(one(A.id, gain));
        break;
    case AnswerResult::Wrong:
        if (k == kExTypeExpression)
            j.changes.push_back(group(A, -gain));
        else
            j.changes.push_back(one(A.id, -gain));
        // The wrongly chosen record also loses 2: in exercises 1 and 3, every expression sharing
        // its translation; in 2, 4, 8 and 9, only that record.
        if (C) {
            if (k == kExTypeTranslation || k == kExSelectTranslation)
                j.changes.push_back(group(*C, -2));
            else if (k == kExTypeExpression || k == kExSelectExpression || k == kExUnmatched || k == kExRelated)
                j.changes.push_back(one(C->id, -2));
        }
        break;
    case AnswerResult::Skipped:
        if (k == kExTypeExpression)
            j.changes.push_back(group(A, skipLoss));
        else
            j.changes.push_back(one(A.id, skipLoss));
        break;
    }

    // Answer text and the text spoken after a correct answer.
    switch (k) {
    case kExTypeTranslation:
    case kExSelectTranslation:
        j.answerText = kTwoSpaces + A.translation;
        break;
    case kExUnmatched: {
        int sum = 0;
        for (const ExerciseOption &o : q.options)
            sum += o.side;
        // Same rule as in judgeUnmatched: a side sum of 1 mod 3 means the asked label showed its
        // expression, which the answer text then puts first.
        j.askedShownAsExpression = sum % 3 == 1;
        if (j.askedShownAsExpression)
            j.answerText = kTwoSpaces + A.expression + kBreak + kTwoSpaces + u'(' + A.translation + u')';
        else
            j.answerText = kTwoSpaces + A.translation + kBreak + kTwoSpaces + u'(' + A.expression + u')';
        break;
    }
    case kExRelated:
        j.answerText = kTwoSpaces + A.expression + kBreak + kTwoSpaces + A.translation;
        break;
    default:
        j.answerText = kTwoSpaces + A.expression;
        break;
    }
    // Exercises 1, 3 and 6 get no spoken text here; exercise 9 speaks only when the clicked label
    // was on side 1.
    if (j.result == AnswerResult::Correct) {
        if ((k == kExTypeExpression || k == kExSelectExpression) && C)
            j.spokenText = C->expression;
        else if (k == kExLetterPool || k == kExMask)
            j.spokenText = A.expression;
        else if (k == kExUnmatched && j.askedShownAsExpression)
            j.spokenText = A.expression;
        else if (k == kExRelated && a.chosenExtra == 1 && C)
            j.spokenText = C->expression;
    }
    return j;
}

AnswerOutcome submitAnswer(LearningState &state, const std::vector<GlossaryEntry> &learnGlossary,
                           const Question &question, const Answer &answer, DateTime exerciseDay, DateTime now,
                           qint32 netTimeMs, RandomSource &random, const SaveStep &save)
{
    AnswerOutcome out;
    const int k = question.exercise;
    // An exercise index out of range leaves booked false and touches no state.
    if (k < 0 || k >= kExerciseCount)
        return out;
    out.booked = true;

    int di = state.findDay(exerciseDay);
    if (di < 0) {
        // The day's record is gone (the clock went back, or a restore replaced the state):
        // book the answer in a fresh record of that day rather than nowhere.
        out.dayMissing = true;
        di = state.ensureToday(exerciseDay);
    }
    out.dayIndex = di;
    {
        LearningDay &day = state.learnDays[size_t(di)];
        // Net time is replaced by the given value, while the asked counter grows for every
        // verdict, skips included.
        day.netTimeMs = netTimeMs;
        day.lastActivity = now;
        day.task[size_t(k)].asked += 1;
    }

    out.judgement = judgeAnswer(question, answer, learnGlossary);
    for (const ScoreChange &c : out.judgement.changes) {
        if (c.byTranslation)
            state.applyScoreByTranslation(learnGlossary, c.translation, k, c.delta);
        else
            state.applyScore(c.id, k, c.delta);
    }

    // The day is looked up again by index after the score changes, instead of reusing the earlier
    // reference.
    LearningDay &day = state.learnDays[size_t(di)];
    LearningTask &task = day.task[size_t(k)];
    if (out.judgement.result == AnswerResult::Correct) {
        task.correct += 1;
        // Only a correct answer earns points, a random amount in the judgement's range; other
        // verdicts add 0.
        out.points = random.uniform(out.judgement.pointsMin, out.judgement.pointsMax);
    }
    const qint32 before = task.points;
    // Adding in 64 bits keeps the sum from overflowing before it is capped at the qint32 maximum.
    task.points = qint32(std::min<qint64>(qint64(before) + out.points, std::numeric_limits<qint32>::max()));
    // Only the answer that crosses the goal reports completion: 540 + 90 = 630 does, but the next
    // answer, starting from 630, does not.
    out.taskCompleted = before < kTaskPointsGoal && task.points >= kTaskPointsGoal;

    state.recountLevels(day);
    // Without a save step, the outcome counts as saved.
    if (save) {
        out.saved = save(&out.saveError);
    } else {
        out.saved = true;
    }
    return out;
}

Feedback answerFeedback(const AnswerOutcome &outcome, int k, SoundMode mode,
                        const std::function<bool(const QString &)> &hasVoice, const FeedbackTexts &texts)
{
    Feedback f;
    const bool mute = mode == SoundMode::Mute;
    const QString &correctIs = texts.correctAnswerIs;
    switch (outcome.judgement.result) {
    case AnswerResult::Wrong:
        // Wrong and skipped popups get a fixed 420 x 180 size for the longer answer text; correct
        // ones keep 0, the default.
        f.sound = mute ? 0 : kSoundWrong;
        f.message = texts.wrong + u' ' + correctIs + kBreak + outcome.judgement.answerText;
        f.kind = PopupKind::WrongAnswer;
        f.height = 180;
        f.width = 420;
        break;
    case AnswerResult::Skipped:
        f.sound = mute ? 0 : kSoundSkipped;
        f.message = texts.skipped + u' ' + correctIs + kBreak + outcome.judgement.answerText;
        f.kind = PopupKind::SkippedAnswer;
        f.height = 180;
        f.width = 420;
        break;
    case AnswerResult::Correct:
        // A voice is used only in Voices mode, for non-blank spoken text, when a hasVoice callback
        // exists and accepts it. Otherwise Voices mode falls back to the correct sound.
        if (mode == SoundMode::Voices && !outcome.judgement.spokenText.trimmed().isEmpty() && hasVoice &&
            hasVoice(outcome.judgement.spokenText))
            f.say = outcome.judgement.spokenText;
        if (mode == SoundMode::Sounds || (mode == SoundMode::Voices && f.say.isEmpty()))
            f.sound = kSoundCorrect;
        f.message = texts.correct;
        f.kind = PopupKind::CorrectAnswer;
        break;
    }
    // Mute mode never gets the completion sound. In Voices mode, exercises for which
    // exerciseSpeaksQuestion holds wait kCompletionWaitMs before it.
    if (outcome.taskCompleted && !mute) {
        f.completionSound = true;
        if (mode == SoundMode::Voices && exerciseSpeaksQuestion(k))
            f.completionWaitMs = kCompletionWaitMs;
    }
    return f;
}

} // namespace verbo
