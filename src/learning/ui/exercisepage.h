// One exercise tab of the Learning Centre: the exercise toolbar, the question panel
// (exercises 1 to 7), the answer controls of the exercise type, the round indicator and
// the counter of the day.
#pragma once

#include "learning/exerciserun.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace verbo {

class PuzzleMenu;
class PuzzlePanel;
class OptionAnswer;
class SearchAnswer;
class TypedAnswer;

class ExercisePage : public QWidget {
    Q_OBJECT
public:
    explicit ExercisePage(int k, QWidget *parent = nullptr);

    int exercise() const { return m_k; }
    void setRound(const std::array<RoundResult, 5> &results);
    // "correct/asked" of the exercise day.
    void setCounter(int correct, int asked);
    QString counterText() const;
    // Hides the answer controls (between runs) and offers the start in their place.
    void hideInputs();
    // A question is shown: the start offer makes room for the answer controls.
    void hideStartPrompt();
    void setStartPromptText(const QString &text);

    PuzzleMenu *menu = nullptr;
    PuzzlePanel *panel = nullptr; // exercises 1..7
    SearchAnswer *search = nullptr; // exercises 1, 2
    OptionAnswer *options = nullptr; // exercises 3, 4, 8, 9
    TypedAnswer *typed = nullptr; // exercises 5, 6, 7
    QLabel *imgRound = nullptr;
    QLabel *labelCounter = nullptr;
    // The large start button in the empty answer area between runs; it does what the
    // toolbar's start button does.
    QToolButton *buttonStartPrompt = nullptr;

private:
    int m_k;
};

} // namespace verbo
