// The answer controls of exercises 5, 6 and 7, where the learner types the expression:
// with the pool of its letters (5), after seeing it for three seconds (6), or over a mask
// that hides every second letter (7).
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace verbo {

class AnswerEdit;

// The mask of exercise 7, with a highlight over the positions typed correctly so far.
class MaskView : public QWidget {
    Q_OBJECT
public:
    explicit MaskView(QWidget *parent = nullptr);
    // coveredLength: UTF-16 units of the mask typed correctly so far.
    void setMask(const QString &mask, int coveredLength);
    QString mask() const { return m_mask; }
    int coveredLength() const { return m_validated; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_mask;
    int m_validated = 0; // UTF-16 units of m_mask under the highlight
};

class TypedAnswer : public QWidget {
    Q_OBJECT
public:
    // k is 4, 5 or 6 (exercises 5, 6 and 7).
    explicit TypedAnswer(int k, QWidget *parent = nullptr);

    void setCaption(const QString &caption, const QPixmap &flag);
    // A new question about expression; phase is the mask phase of exercise 7. Exercise 6
    // starts with the countdown: the expression is shown and the input hidden.
    void newQuestion(const QString &expression, int phase);
    void setCountdown(int seconds);
    bool inCountdown() const { return m_countdown; }
    // Ends the countdown: the expression goes, the input appears with firstText and the focus.
    void endCountdown(const QString &firstText);
    void setInputsVisible(bool on);
    QString input() const;
    // Types into the input as the learner would (tests use it too).
    void typeText(const QString &text);
    // Whether the typed text is still possible (always true in exercise 6).
    bool inputValid() const { return m_valid; }

    QLabel *labelAnswer = nullptr;
    QLabel *flagAnswer = nullptr;
    AnswerEdit *inputAnswer = nullptr;
    QLabel *labelPool = nullptr; // exercise 5
    QLabel *labelFlash = nullptr; // exercise 6
    QLabel *labelCountdown = nullptr; // exercise 6
    MaskView *viewMask = nullptr; // exercise 7

Q_SIGNALS:
    // Enter with a non-empty input, or a click on the mask.
    void submitRequested();
    // A key pressed during the countdown, with its character (empty when it has none).
    void countdownKey(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void check();

    int m_k;
    QString m_expression;
    int m_phase = 0;
    bool m_countdown = false;
    bool m_valid = true;
};

} // namespace verbo
