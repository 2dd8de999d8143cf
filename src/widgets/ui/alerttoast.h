// The alert toast: a small window that slides out of the desktop's panel with a bounce,
// fades in, stays for a while and slides back.
#pragma once

#include "widgets/skin.h"
#include "widgets/ui/toolwindow.h"

class QLabel;
class QTimer;

namespace verbo {

class AlertToast : public ToolWindow {
    Q_OBJECT
public:
    enum CloseStage { Visible = 1, Finished = 2 };

    explicit AlertToast(QWidget *owner = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Slides out; closes by itself after ticks of 100 ms when ticks is positive.
    void start(int ticks);

    int alpha() const { return m_alpha; }
    int step() const { return m_step; }
    bool slidingBack() const { return m_slidingBack; }
    bool animating() const;
    int remainingTicks() const { return m_remaining; }
    bool closesByItself() const { return m_autoClose; }
    int stage() const { return m_stage; }
    const AlertPath &path() const { return m_path; }

    QLabel *msgTxt = nullptr;
    QLabel *msgTxtSh = nullptr;
    QTimer *tmrAnim = nullptr;
    QTimer *tmrGen = nullptr;

protected:
    bool queryClose() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void animTick();
    void genTick();
    void slideBack();
    void setAlpha(int alpha);
    int movingCoordinate() const;

    AlertPath m_path;
    int m_step = 0;
    double m_from = 0;
    double m_change = 0;
    bool m_slidingBack = false;
    int m_alpha = 0;
    int m_remaining = 0;
    bool m_autoClose = false;
    bool m_wasActive = false;
    int m_stage = Visible;
};

// Shows text in the alert unless one is visible already (the new text is then dropped);
// a hidden old alert is freed first. ticks of 100 ms; 0 or less: it stays until clicked.
void showAlert(const QString &text, int ticks, QWidget *owner = nullptr);
// The alert of the last showAlert while it exists.
AlertToast *currentAlert();

} // namespace verbo
