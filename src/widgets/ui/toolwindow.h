// The skinned frame of every tool window: a borderless window that draws its own title
// bar, caption buttons, borders, status line and size grip on a 32-bit image, and moves,
// resizes and maximises itself.
#pragma once

#include "widgets/skin.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <array>

class QEventLoop;
class QTimer;

namespace verbo {

class TwndZefWindow : public QWidget {
    Q_OBJECT
public:
    explicit TwndZefWindow(QWidget *owner = nullptr);
    ~TwndZefWindow() override;

    void SetCaption(const QString &text);
    QString Caption() const { return caption_; }
    // The text in the bottom-left corner (progress texts, the version line).
    void SetStatusText(const QString &text);
    QString StatusText() const { return statusText_; }

    // Which caption buttons the window has (close only by default). A window with a
    // maximise button can be resized by its right and bottom edges.
    void SetCaptionButtons(CaptionButtons buttons);
    CaptionButtons Buttons() const { return buttons_; }
    // Resizable frame style even without a maximise button.
    void SetResizableStyle(bool on);
    bool IsResizable() const { return SkinGeometry().resizable(); }
    // An inert window draws itself: no frame painting and no frame mouse behaviour.
    void SetInert(bool on);
    bool IsInert() const { return inert_; }
    // Whether the desktop shows a task bar entry for the window (on by default).
    void SetTaskbarButton(bool on);

    // Where subclasses put their controls: between the title bar and the status line.
    QWidget *ClientArea();
    void SetClientMargins(const QMargins &margins);
    QMargins ClientMargins() const { return clientMargins_; }

    // Modal run: shows the window, waits until it closes and returns the modal result
    // (2 when it was closed by its close button or otherwise without a result).
    int ShowModal();
    // A non-zero result closes the window (and ends ShowModal).
    void SetModalResult(int result);
    int ModalResult() const { return modalResult_; }
    bool IsModalRunning() const { return modalLoop_ != nullptr; }

    // Centres the window on the owner's frame, or on the work area of the screen.
    void CentreOn(QWidget *owner);

    void Redraw();
    void StartSkinRefresh(int ticks);
    bool IsMaximised() const { return maximised_; }
    void ToggleMaximise();
    QRect RestoreBounds() const { return savedBounds_; }
    ButtonState CaptionButtonState(CaptionButton b) const { return states_[size_t(b)]; }
    FrameHit HitCode() const { return hit_; }
    // The frame picture without child widgets, drawn first when a change is pending.
    const QImage &Surface();
    FrameGeometry SkinGeometry() const;

    // Re-reads every text of the window; called when the interface language changes.
    virtual void RetranslateUi() {}
    // Calls RetranslateUi on every skinned window that exists.
    static void RetranslateAll();

Q_SIGNALS:
    // The help caption button was clicked.
    void CommandClick();
    void SkinRefreshed();

protected:
    // Asked before the window closes; false keeps it open.
    virtual bool QueryClose() { return true; }
    // Hook for subclasses that paint over the frame surface before it is shown.
    virtual void PaintSurface(QPainter &painter) {}

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void drawSurface();
    void drawButtons(QPainter &p);
    void setButtonStates(int hot, int pressed);
    void applyShape();
    void layoutClientArea();
    void clickCaptionButton(CaptionButton b);
    void updateCursor();

    QString caption_;
    QString statusText_;
    CaptionButtons buttons_;
    bool resizableStyle_ = false;
    bool inert_ = false;
    bool maximised_ = false;
    bool placed_ = false;
    QRect savedBounds_;
    QImage surface_;
    bool surfaceDirty_ = true; // drawn at the next paint: status texts may change hundreds of times a second
    std::array<ButtonState, kCaptionButtonCount> states_{ButtonState::Normal, ButtonState::Normal,
                                                          ButtonState::Normal, ButtonState::Normal};
    int pressedButton_ = -1;
    FrameHit hit_ = FrameHit::None;
    // a move or resize done by the window itself where the desktop cannot do it
    FrameHit dragHit_ = FrameHit::None;
    QPoint dragStartGlobal_;
    QRect dragStartGeometry_;
    QPointer<QWidget> client_;
    QMargins clientMargins_;
    int modalResult_ = 0;
    QEventLoop *modalLoop_ = nullptr;
    QTimer *skinTimer_ = nullptr;
    int skinTicks_ = 0;
};

} // namespace verbo
