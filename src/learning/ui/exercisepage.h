// One exercise tab of the Learning Centre: the exercise toolbar, the question panel
// (exercises 1 to 7), the answer controls of the exercise type, the round indicator and
// the counter of the day.
#pragma once

#include "learning/exerciserun.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace verbo {

class TfrmZefPuzzleMenu;
class TfrmZefPuzzlePanel;
class TZefOptionAnswer;
class TZefSearchAnswer;
class TZefTypedAnswer;

class TZefExerciseTab : public QWidget {
    Q_OBJECT
public:
    explicit TZefExerciseTab(int k, QWidget *parent = nullptr);

    int exercise() const { return m_k; }
    void setRound(const std::array<TZefRoundResult, 5> &results);
    // "correct/asked" of the exercise day.
    void setCounter(int correct, int asked);
    QString counterText() const;
    // Hides the answer controls (between runs) and offers the start in their place.
    void hideInputs();
    // A question is shown: the start offer makes room for the answer controls.
    void hideStartPrompt();
    void setStartPromptText(const QString &text);

    TfrmZefPuzzleMenu *menu = nullptr;
    TfrmZefPuzzlePanel *panel = nullptr;  // exercises 1..7
    TZefSearchAnswer *search = nullptr;   // exercises 1, 2
    TZefOptionAnswer *options = nullptr;  // exercises 3, 4, 8, 9
    TZefTypedAnswer *typed = nullptr;     // exercises 5, 6, 7
    QLabel *imgRound = nullptr;
    QLabel *labelCounter = nullptr;
    // The large start button in the empty answer area between runs; it does what the
    // toolbar's start button does.
    QToolButton *buttonStartPrompt = nullptr;

private:
    int m_k;
};

} // namespace verbo
