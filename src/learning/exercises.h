// The nine exercise types: what a question shows and the aids and options it offers.
#pragma once

#include "core/records.h"
#include "learning/learningglossary.h"

#include <QColor>
#include <QString>

#include <vector>

namespace verbo {

class RandomSource;

// Exercise indexes k (the learner sees k + 1).
enum ExerciseType : int {
    kExTypeTranslation = 0, // 1: type the translation of the expression (search grid)
    kExTypeExpression = 1, // 2: type the expression of the translation (search grid)
    kExSelectTranslation = 2, // 3: pick the translation among five
    kExSelectExpression = 3, // 4: pick the expression among five
    kExLetterPool = 4, // 5: line up the letters
    kExCountdown = 5, // 6: type the expression flashed for three seconds
    kExMask = 6, // 7: type the complete expression over a mask
    kExUnmatched = 7, // 8: pick the label without a partner
    kExRelated = 8, // 9: pick a label of the only pair
};

constexpr qint64 kQuestionTimeLimitMs = 120000;
constexpr int kCountdownMs = 3000;
constexpr int kSearchRows = 16;
constexpr int kSignPictureCount = 32;
constexpr qint32 kNothingChosen = -1;
constexpr qint32 kSkipped = -2;

// Answer-input tints (Windows BGR values $E1FFFF and $DDDDFF).
inline QColor tintValid() { return QColor(0xFF, 0xFF, 0xE1); }
inline QColor tintInvalid() { return QColor(0xFF, 0xDD, 0xDD); }

bool questionShowsSignPicture(int k); // all but exercises 8 and 9
bool exerciseIsMaskable(int k); // exercises 1 and 3
bool exerciseSpeaksQuestion(int k); // exercises 1, 3 and 6 say the expression when asked
bool exerciseHasOptions(int k); // 3, 4, 8, 9
bool exerciseTypesExpression(int k); // 5, 6, 7
QString exerciseHintKey(int k); // "[Learning Centre Window]labelHelp_Exercise<n>_Caption"

// 0..31: first byte of MD5(Base64(UTF-8 of the expression)) AND 31.
int signPictureIndex(const QString &expression);
// The characters of a text as a learner counts them: its grapheme clusters, so that an
// accented letter typed as two code points, an emoji or a character outside the Basic
// Multilingual Plane is one character.
std::vector<QString> textCharacters(const QString &text);

// The hidden form of the question text: "*" for every character but spaces, "_" for spaces.
QString hiddenExpression(const QString &expression);
// The question text of exercise k for the asked expression (empty for 8 and 9).
QString questionText(int k, const GlossaryEntry &asked);

// ---- Exercises 1 and 2: the search grid -------------------------------------------------------
struct SearchRow {
    qint32 id = 0;
    QString text;
};

// The grid beside the answer input. The learning glossary must be sorted by the searched field.
class SearchGrid {
public:
    explicit SearchGrid(TextField field = TextField::Translation) : m_field(field) {}
    void setField(TextField field) { m_field = field; }
    TextField field() const { return m_field; }

    // A new question: the next search always runs and nothing is selected.
    void reset();
    // Refreshes the rows from the input text; false when the query did not change.
    bool search(const std::vector<GlossaryEntry> &sortedGlossary, const QString &input, bool selectFirst);
    void select(int row); // -1 clears the selection

    const std::vector<SearchRow> &rows() const { return m_rows; }
    int total() const { return m_total; }
    QString query() const { return m_query; }
    int selected() const { return m_selected; }
    qint32 chosenId() const { return m_selected >= 0 ? m_rows[size_t(m_selected)].id : kNothingChosen; }
    QString selectedText() const { return m_selected >= 0 ? m_rows[size_t(m_selected)].text : QString(); }
    // "Results 1 - 16 of 40 for "an"" or "No results" from the two given templates.
    QString resultLabel(const QString &moreTemplate, const QString &noResultsText) const;
    QColor inputTint() const { return m_rows.empty() ? tintInvalid() : tintValid(); }

private:
    TextField m_field;
    QString m_query = QStringLiteral("*");
    std::vector<SearchRow> m_rows;
    int m_total = 0;
    int m_selected = -1;
};

// Fills "%d" three times (first, rows, total) and "%s" once, in the order they occur in the template.
QString formatResultLabel(const QString &templ, int first, int shown, int total, const QString &query);

// ---- Exercises 3, 4, 8, 9: options ------------------------------------------------------------
struct ExerciseOption {
    qint32 id = 0;
    int side = 0; // exercises 8 and 9: 0 shows the translation, 1 the expression
};
// The shuffled options of exercise k around the asked id, distractors drawn from the learning glossary.
std::vector<ExerciseOption> buildOptions(int k, qint32 askedId, const std::vector<GlossaryEntry> &learnGlossary,
                                         RandomSource &random);
// The text an option shows in exercise k.
QString optionText(int k, const ExerciseOption &option, const GlossaryEntry &record);

// ---- Exercise 5: the letter pool --------------------------------------------------------------
struct PoolCheck {
    bool valid = true;
    QString pool; // remaining letters, sorted, spaces as "_", joined by single spaces
};
PoolCheck checkLetterPool(const QString &expression, const QString &input);

// ---- Exercise 6: the countdown ----------------------------------------------------------------
// Seconds still shown after elapsedMs of the 3000 ms countdown: 3, 2, 1, 0.
int countdownSeconds(qint64 elapsedMs);

// The expression is flashed for 3000 ms, or until a key is pressed.
class Countdown {
public:
    void start(qint64 tickMs)
    {
        m_start = tickMs;
        m_ended = false;
    }
    bool running(qint64 tickMs) const { return !m_ended && tickMs - m_start < kCountdownMs; }
    int secondsLeft(qint64 tickMs) const { return countdownSeconds(tickMs - m_start); }
    // Ends the countdown; returns the input's first character: the key's character when its
    // code is above 32, otherwise nothing.
    QString end(QChar key = QChar())
    {
        m_ended = true;
        return key.unicode() > 32 ? QString(key) : QString();
    }

private:
    qint64 m_start = 0;
    bool m_ended = true;
};

// ---- Exercise 7: the mask ---------------------------------------------------------------------
// The mask of the expression as stored: outer spaces are part of it.
QString maskOf(const QString &expression, int phase);
struct MaskCheck {
    bool valid = true;
    int validated = 0; // characters of the mask covered by valid input
    int coveredLength = 0; // the same stretch of maskOf() in UTF-16 units, for drawing
};
MaskCheck checkMask(const QString &expression, const QString &input, int phase);

// ---- Time limit -------------------------------------------------------------------------------
inline bool questionTimedOut(qint64 questionStartMs, qint64 nowMs)
{
    return nowMs - questionStartMs > kQuestionTimeLimitMs;
}

} // namespace verbo
