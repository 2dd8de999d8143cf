// The toolbar of an exercise tab: start, skip and speaker buttons, the clock, the task bar
// and the exercise hint. It only forwards its buttons; the Learning Centre drives it.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace verbo {

class PuzzleMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 872;
    static constexpr int kHeight = 59;

    explicit PuzzleMenu(QWidget *parent = nullptr);

    // Shows " " + hint and renews the button hints from the interface language.
    void setupMenu(const QString &hint);
    // The two voice slots offered by the speaker button's drop-down (either may be null).
    void setVoiceActions(QAction *voice0, QAction *voice1);
    void setClock(const QString &text);
    void setTaskBar(const QImage &picture);

    // Raised by the three buttons, with the button as sender, when assigned.
    std::function<void(QObject *sender)> onStartClick;
    std::function<void(QObject *sender)> onGiveUpClick;
    std::function<void(QObject *sender)> onSayClick;

    QToolButton *buttonStart = nullptr;
    QToolButton *buttonGiveUp = nullptr;
    QToolButton *buttonSay = nullptr;
    QLabel *imgClock = nullptr;
    QLabel *imgProgress = nullptr;
    QLabel *labelHint = nullptr;

    QString clockText() const { return m_clock; }
    const QImage &taskBar() const { return m_taskBar; }

private:
    QMenu *m_sayMenu = nullptr;
    QString m_clock;
    QImage m_taskBar;
};

} // namespace verbo
