// The alert toast: a small window that slides out of the desktop's panel with a bounce,
// fades in, stays for a while and slides back.
#pragma once

#include "widgets/skin.h"
#include "widgets/ui/toolwindow.h"

class QLabel;
class QTimer;

namespace verbo {

class TwndKtAlert : public TwndZefWindow {
    Q_OBJECT
public:
    enum CloseStage { Visible = 1, Finished = 2 };

    explicit TwndKtAlert(QWidget *owner = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Slides out; closes by itself after ticks of 100 ms when ticks is positive.
    void start(int ticks);

    int alpha() const { return alpha_; }
    int step() const { return step_; }
    bool slidingBack() const { return slidingBack_; }
    bool animating() const;
    int remainingTicks() const { return remaining_; }
    bool closesByItself() const { return autoClose_; }
    int stage() const { return stage_; }
    const AlertPath &path() const { return path_; }

    QLabel *msgTxt = nullptr;
    QLabel *msgTxtSh = nullptr;
    QTimer *tmrAnim = nullptr;
    QTimer *tmrGen = nullptr;

protected:
    bool QueryClose() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void animTick();
    void genTick();
    void slideBack();
    void setAlpha(int alpha);
    int movingCoordinate() const;

    AlertPath path_;
    int step_ = 0;
    double from_ = 0;
    double change_ = 0;
    bool slidingBack_ = false;
    int alpha_ = 0;
    int remaining_ = 0;
    bool autoClose_ = false;
    bool wasActive_ = false;
    int stage_ = Visible;
};

// Shows text in the alert unless one is visible already (the new text is then dropped);
// a hidden old alert is freed first. ticks of 100 ms; 0 or less: it stays until clicked.
void showAlert(const QString &text, int ticks, QWidget *owner = nullptr);
// The alert of the last showAlert while it exists.
TwndKtAlert *currentAlert();

} // namespace verbo
