// The on-screen menu: a borderless, per-pixel translucent window in the middle of the
// screen that fades in, offers eighteen commands on two pages and fades out again.
#pragma once

#include "desktop/osdpictures.h"
#include "widgets/ui/toolwindow.h"

#include <QImage>
#include <QTimer>

namespace verbo {

class OsdWindow;

// The window's drawing layer: a 32-bit ARGB picture of the window's size shown with its
// per-pixel alpha and one constant alpha over all.
class OsdLayer {
public:
    explicit OsdLayer(OsdWindow *owner);
    QImage &bitmap() { return m_bitmap; }
    const QImage &bitmap() const { return m_bitmap; }
    int alpha() const { return m_alpha; }
    // Shows the bitmap as the window's content with the constant alpha (0..255).
    void update(int alpha);

private:
    OsdWindow *m_owner;
    QImage m_bitmap;
    int m_alpha = 0;
};

class OsdWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Environment {
        OsdTexts texts;
        // Milliseconds between animation steps.
        int interval = 15;
    };

    explicit OsdWindow(Environment env, QWidget *owner = nullptr);
    ~OsdWindow() override;

    const OsdNavigation &navigation() const { return m_nav; }
    const OsdPictures &pictures() const { return m_pictures; }
    const OsdLayer &layer() const { return m_layer; }
    QTimer *timer() const { return m_timer; }

    // One animation step at once, and the animation to its next still state at once
    // (tests, screenshots).
    void step() { osdTimerTick(); }
    void finishAnimation();
    // Closes without a command, fading out.
    void cancel();

    void retranslateUi() override {}

Q_SIGNALS:
    // The menu has faded out; command is page * 9 + row, or -1 for none.
    void chosen(int command);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class OsdLayer;
    void osdTimerTick();
    void redraw();
    void keepOnTop();

    Environment m_env;
    OsdPictures m_pictures;
    OsdNavigation m_nav;
    OsdLayer m_layer{this};
    QTimer *m_timer = nullptr;
    bool m_reported = false;
};

} // namespace verbo
