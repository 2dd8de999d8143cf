// The card surface of the flashcards window: one text in large letters that slides in and
// out, the sign picture at the right edge, the star, the row of side dots, the three help
// lines and the counter. It reports clicks, the wheel and the dot under the mouse; the
// window decides what they mean.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace verbo {

class FlashcardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 60; // steps of one slide
    static constexpr int kStepInterval = 16; // ms between steps: one frame
    static constexpr int kVerticalExtra = 46;

    enum class Slide { None, FromRight, FromLeft, FromBelow, FromAbove };

    explicit FlashcardView(QWidget *parent = nullptr);

    // Shows text, sliding it in as asked (None: at once).
    void showText(const QString &text, Slide slide);
    // Blank card: no text, no dots, no sign.
    void clearCard();
    QString shownText() const { return m_incoming; }
    bool isAnimating() const { return m_timer.isActive(); }
    int step() const { return m_step; }
    // Ends a running slide at once.
    void finishSlide();

    void setDots(int count, int current);
    int dotCount() const { return m_dotCount; }
    int currentDot() const { return m_currentDot; }
    void setStar(bool filled);
    // The star's name for assistive technologies, which see it as a check box.
    void setStarName(const QString &name);
    bool starFilled() const { return m_starFilled; }
    void setSign(const QImage &sign); // null hides it
    void setCounter(const QString &text);
    QString counter() const { return m_counter; }
    void setHelpLines(const QStringList &lines);

    QRect starRect() const;
    QWidget *starControl();
    QRect dotRect(int i) const;
    QRect signRect() const;
    // Where a text would be drawn now: its centred rectangle shifted by an offset.
    QRect textRect(QPoint offset) const;

    // The "back" easing: overshoots slightly, then settles at 1.
    static double backEase(double u);

Q_SIGNALS:
    void leftReleased();
    void rightReleased();
    void starClicked();
    void wheelNext();
    void wheelPrevious();
    void dotEntered(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void advance();
    QPoint distance(Slide slide) const;
    QFont fittingFont(const QString &text, const QRect &area) const;
    mutable QHash<QString, QFont> m_fontCache; // fitted fonts of the texts on the card; cleared on resize
    void drawCardText(QPainter &p, const QString &text, QPoint offset, bool shadow) const;

    QString m_outgoing;
    QString m_incoming;
    QPoint m_distance;
    int m_step = 0;
    QTimer m_timer;
    int m_dotCount = 0;
    int m_currentDot = 0;
    int m_hoverDot = -1;
    bool m_starFilled = false;
    QWidget *m_starControl = nullptr; // the star for assistive technologies
    QImage m_sign;
    QString m_counter;
    QStringList m_help;
    int m_wheelRemainder = 0;
};

} // namespace verbo
