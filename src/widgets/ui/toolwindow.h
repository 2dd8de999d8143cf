// The skinned frame of every tool window: a borderless window that draws its own title
// bar, caption buttons, borders, status line and size grip on a 32-bit image, and moves,
// resizes and maximises itself.
#pragma once

#include "core/popuptypes.h"
#include "widgets/skin.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <array>

class QEventLoop;
class QTimer;

namespace verbo {

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit ToolWindow(QWidget *owner = nullptr);
    ~ToolWindow() override;

    void setCaption(const QString &text);
    QString caption() const { return m_caption; }
    // The text in the bottom-left corner (progress texts, the version line).
    void setStatusText(const QString &text);
    QString statusText() const { return m_statusText; }

    // Which caption buttons the window has (close only by default). A window with a
    // maximise button can be resized by its right and bottom edges.
    void setCaptionButtons(CaptionButtons buttons);
    CaptionButtons buttons() const { return m_buttons; }
    // Resizable frame style even without a maximise button.
    void setResizableStyle(bool on);
    bool isResizable() const { return skinGeometry().resizable(); }
    // An inert window draws itself: no frame painting and no frame mouse behaviour.
    void setInert(bool on);
    bool isInert() const { return m_inert; }
    // Dialog keys: Enter presses the window's default button, unless the focused control uses
    // the key itself. Off by default. (Escape closes every tool window, as its close button
    // does, and F1 asks for help as the help button does.)
    void setDialogKeys(bool on) { m_dialogKeys = on; }
    // Whether the desktop shows a task bar entry for the window (on by default).
    void setTaskbarButton(bool on);

    // Where subclasses put their controls: between the title bar and the status line.
    QWidget *clientArea();
    void setClientMargins(const QMargins &margins);
    QMargins clientMargins() const { return m_clientMargins; }

    // Modal run: shows the window, waits until it closes and returns the modal result
    // (Cancel when it was closed by its close button or otherwise without a result).
    PopupAnswer showModal();
    // Any result but None closes the window (and ends showModal).
    void setModalResult(PopupAnswer result);
    PopupAnswer modalResult() const { return m_modalResult; }
    bool isModalRunning() const { return m_modalLoop != nullptr; }

    // Centres the window on the owner's frame, or on the work area of the screen.
    void centreOn(QWidget *owner);

    void redraw();
    void startSkinRefresh(int ticks);
    bool isMaximised() const { return m_maximised; }
    void toggleMaximise();
    QRect restoreBounds() const { return m_savedBounds; }
    ButtonState captionButtonState(CaptionButton b) const { return m_states[size_t(b)]; }
    FrameHit hitCode() const { return m_hit; }
    // The frame picture without child widgets, drawn first when a change is pending.
    const QImage &surface();
    FrameGeometry skinGeometry() const;

    // Re-reads every text of the window; called when the interface language changes.
    virtual void retranslateUi() {}
    // Calls retranslateUi on every skinned window that exists.
    static void retranslateAll();

Q_SIGNALS:
    // The help caption button was clicked.
    void commandClick();
    void skinRefreshed();

protected:
    // Asked before the window closes; false keeps it open.
    virtual bool queryClose() { return true; }
    // Hook for subclasses that paint over the frame surface before it is shown.
    virtual void paintSurface(QPainter &painter) {}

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
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drawSurface();
    void drawButtons(QPainter &p);
    void setButtonStates(int hot, int pressed);
    void applyShape();
    void layoutClientArea();
    void clickCaptionButton(CaptionButton b);
    void updateCursor();
    // The invisible stand-ins of the caption buttons that assistive technologies find.
    void layoutCaptionStandIns();
    void nameCaptionStandIns();

    QString m_caption;
    QString m_statusText;
    CaptionButtons m_buttons;
    bool m_resizableStyle = false;
    bool m_inert = false;
    bool m_dialogKeys = false;
    bool m_maximised = false;
    bool m_placed = false;
    QRect m_savedBounds;
    QImage m_surface;
    bool m_surfaceDirty = true; // drawn at the next paint: status texts may change hundreds of times a second
    std::array<ButtonState, kCaptionButtonCount> m_states{ButtonState::Normal, ButtonState::Normal, ButtonState::Normal,
                                                          ButtonState::Normal};
    int m_pressedButton = -1;
    FrameHit m_hit = FrameHit::None;
    // a move or resize done by the window itself where the desktop cannot do it
    FrameHit m_dragHit = FrameHit::None;
    QPoint m_dragStartGlobal;
    QRect m_dragStartGeometry;
    QPointer<QWidget> m_client;
    QMargins m_clientMargins;
    PopupAnswer m_modalResult = PopupAnswer::None;
    QEventLoop *m_modalLoop = nullptr;
    QTimer *m_skinTimer = nullptr;
    int m_skinTicks = 0;
    std::array<QWidget *, kCaptionButtonCount> m_captionStandIns{};
};

} // namespace verbo
