// The skinned frame: caption buttons, hit codes, window shape, size limits, moving,
// resizing, maximising and the modal run.
#include "support/testhome.h"
#include "widgets/skin.h"
#include "widgets/ui/framededit.h"
#include "widgets/ui/toolwindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace verbo;

// This declaration is required before FrameHit can serve as a QTest data column type.
Q_DECLARE_METATYPE(verbo::FrameHit)

namespace {

// The event carries both the local and the global position and is delivered synchronously with
// sendEvent, so the window handles it before the call returns. buttons is the set held during the
// event and button is the one that changes.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton,
               Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void press(QWidget *w, QPoint pos) { sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
// A drag differs from a hover only in holding the left button, which is what the frame's move and
// resize handling looks for.
void drag(QWidget *w, QPoint pos) { sendMouse(w, QEvent::MouseMove, pos, Qt::LeftButton); }
void hover(QWidget *w, QPoint pos) { sendMouse(w, QEvent::MouseMove, pos); }
// On release no button is held anymore, but LeftButton is still reported as the one that changed.
void release(QWidget *w, QPoint pos) { sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton, Qt::LeftButton); }
void click(QWidget *w, QPoint pos)
{
    press(w, pos);
    release(w, pos);
}

// The close button is not a field here. It appears in every layout, even when all three flags are
// false.
CaptionButtons allButtons()
{
    CaptionButtons b;
    b.maximise = b.minimise = b.help = true;
    return b;
}

QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestZefWindow : public QObject {
    Q_OBJECT
    test::TestHome m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // The frame is drawn from skin images found through the test home. A missing skin fails
        // here, once, instead of in every test.
        QVERIFY(!skinImages().titlebar.isNull());
        QVERIFY(!skinImages().close.isNull());
    }

    // Buttons line up leftward from Close in the order maximise, minimise, help. A missing button
    // leaves no gap: help alone takes 357, the slot next to Close.
    void captionButtonPlaces_data()
    {
        QTest::addColumn<bool>("maximise");
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QRect>("close");
        QTest::addColumn<QRect>("max");
        QTest::addColumn<QRect>("min");
        QTest::addColumn<QRect>("helpRect");
        // width 434: close at width - 52, then 25 pixels for each further button
        QTest::newRow("close only") << false << false << false << QRect(382, 2, 42, 15) << QRect() << QRect()
                                    << QRect();
        QTest::newRow("tool window") << true << true << false << QRect(382, 2, 42, 15) << QRect(357, 2, 25, 15)
                                     << QRect(332, 2, 25, 15) << QRect();
        QTest::newRow("all") << true << true << true << QRect(382, 2, 42, 15) << QRect(357, 2, 25, 15)
                             << QRect(332, 2, 25, 15) << QRect(307, 2, 25, 15);
        QTest::newRow("close and help") << false << false << true << QRect(382, 2, 42, 15) << QRect() << QRect()
                                        << QRect(357, 2, 25, 15);
    }
    void captionButtonPlaces()
    {
        QFETCH(bool, maximise);
        QFETCH(bool, minimise);
        QFETCH(bool, help);
        CaptionButtons b;
        b.maximise = maximise;
        b.minimise = minimise;
        b.help = help;
        // The last two arguments are the resizable style and the maximised state.
        const FrameGeometry g(QSize(434, 400), b, false, false);
        QTEST(g.buttonRect(CaptionButton::Close), "close");
        QTEST(g.buttonRect(CaptionButton::Maximise), "max");
        QTEST(g.buttonRect(CaptionButton::Minimise), "min");
        QTEST(g.buttonRect(CaptionButton::Help), "helpRect");
        // y = 8 lies inside the 15 pixel button row that starts at y = 2. y = 20 lies below it,
        // and -1 means no button.
        QCOMPARE(g.buttonAt(QPoint(400, 8)), int(CaptionButton::Close));
        QCOMPARE(g.buttonAt(QPoint(400, 20)), -1);
    }

    // For 434 x 400, the corner covers x >= 423 and y >= 390 (434 - 11 and 400 - 10). The right
    // strip takes priority over the caption, which ends at y = 23. x = 434 is already outside the
    // window.
    void hitCodes_data()
    {
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<FrameHit>("hit");
        QTest::newRow("corner") << true << false << QPoint(430, 395) << FrameHit::BottomRight;
        QTest::newRow("corner is 11 x 10") << true << false << QPoint(423, 390) << FrameHit::BottomRight;
        QTest::newRow("bottom above the corner") << true << false << QPoint(430, 389) << FrameHit::Bottom;
        QTest::newRow("bottom strip") << true << false << QPoint(200, 389) << FrameHit::Bottom;
        QTest::newRow("right strip") << true << false << QPoint(423, 200) << FrameHit::Right;
        QTest::newRow("right beats caption") << true << false << QPoint(430, 10) << FrameHit::Right;
        QTest::newRow("caption") << true << false << QPoint(100, 23) << FrameHit::Caption;
        QTest::newRow("below caption") << true << false << QPoint(100, 24) << FrameHit::None;
        QTest::newRow("body") << true << false << QPoint(200, 200) << FrameHit::None;
        QTest::newRow("fixed window: no corner") << false << false << QPoint(430, 395) << FrameHit::None;
        QTest::newRow("fixed window: no right strip") << false << false << QPoint(430, 200) << FrameHit::None;
        QTest::newRow("fixed window: caption") << false << false << QPoint(430, 10) << FrameHit::Caption;
        QTest::newRow("maximised: no caption") << true << true << QPoint(100, 10) << FrameHit::None;
        QTest::newRow("maximised: no corner") << true << true << QPoint(430, 395) << FrameHit::None;
        QTest::newRow("outside") << true << false << QPoint(434, 10) << FrameHit::None;
    }
    void hitCodes()
    {
        QFETCH(bool, resizable);
        QFETCH(bool, maximised);
        QFETCH(QPoint, pos);
        CaptionButtons b;
        // With the resizable style off, only a maximise button makes the window resizable.
        b.maximise = resizable;
        const FrameGeometry g(QSize(434, 400), b, false, maximised);
        QTEST(g.hitAt(pos), "hit");
    }

    void resizableStyleWithoutMaximise()
    {
        // The resizable style alone allows resizing without a maximise button. Its 16 x 16 grip
        // sits at 300 - 16 = 284, 200 - 16 = 184. A fixed window has an empty grip rect.
        const FrameGeometry g(QSize(300, 200), CaptionButtons(), true, false);
        QVERIFY(g.resizable());
        QCOMPARE(g.hitAt(QPoint(299, 199)), FrameHit::BottomRight);
        QCOMPARE(g.sizeGripRect(), QRect(284, 184, 16, 16));
        QVERIFY(FrameGeometry(QSize(300, 200), CaptionButtons(), false, false).sizeGripRect().isEmpty());
    }

    void windowShapeHasRoundedTopCorners()
    {
        // A few pixels are cut off at each top corner: (1, 1) is excluded, while (5, 0) and (0, 6)
        // are included. Both bottom corners stay square.
        const QRegion shape(FrameGeometry(QSize(100, 50), CaptionButtons(), false, false).windowShape());
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(99, 0)));
        QVERIFY(!shape.contains(QPoint(1, 1)));
        QVERIFY(shape.contains(QPoint(5, 0)));
        QVERIFY(shape.contains(QPoint(0, 6)));
        QVERIFY(shape.contains(QPoint(50, 25)));
        QVERIFY(shape.contains(QPoint(0, 49))); // square bottom
        QVERIFY(shape.contains(QPoint(99, 49)));
    }

    void resizingKeepsTheMinimum()
    {
        const QRect start(100, 100, 434, 400);
        const QSize minimum(200, 160);
        // Right adds only dx (434 + 30 = 464) and Bottom adds only dy (400 + 50 = 450).
        // BottomRight by -500 clamps to the 200 x 160 minimum. In every case the top-left corner
        // stays put, and a Caption hit changes nothing.
        QCOMPARE(resizedGeometry(start, FrameHit::Right, QPoint(30, 50), minimum), QRect(100, 100, 464, 400));
        QCOMPARE(resizedGeometry(start, FrameHit::Bottom, QPoint(30, 50), minimum), QRect(100, 100, 434, 450));
        QCOMPARE(resizedGeometry(start, FrameHit::BottomRight, QPoint(-500, -500), minimum), QRect(100, 100, 200, 160));
        QCOMPARE(resizedGeometry(start, FrameHit::Caption, QPoint(30, 50), minimum), start);
    }

    void snapping()
    {
        const QRect area(0, 0, 800, 570);
        // Edges close to the area snap onto it: left 7 goes to 0, right 795 goes to 800 (x = 600),
        // top 3 goes to 0 and bottom 565 goes to 570 (y = 470). A window 50 pixels away does not
        // move.
        QCOMPARE(snappedToArea(QRect(7, 300, 200, 100), area).topLeft(), QPoint(0, 300));
        QCOMPARE(snappedToArea(QRect(595, 3, 200, 100), area).topLeft(), QPoint(600, 0));
        QCOMPARE(snappedToArea(QRect(50, 465, 200, 100), area).topLeft(), QPoint(50, 470));
        QCOMPARE(snappedToArea(QRect(50, 50, 200, 100), area).topLeft(), QPoint(50, 50));
    }

    void maximiseAndRestore()
    {
        ToolWindow w;
        w.setCaptionButtons(allButtons());
        w.setGeometry(120, 90, 434, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect before = w.geometry();
        const QRect workArea = w.screen()->availableGeometry();

        // A click on Maximise fills the screen's available geometry. While maximised, the corner
        // no longer resizes.
        const QRect maxRect = w.skinGeometry().buttonRect(CaptionButton::Maximise);
        click(&w, maxRect.center());
        QVERIFY(w.isMaximised());
        QCOMPARE(w.geometry(), workArea);
        QCOMPARE(w.skinGeometry().hitAt(QPoint(w.width() - 2, w.height() - 2)), FrameHit::None);

        // the second click restores the bounds from before the first one
        const QRect restoreRect = w.skinGeometry().buttonRect(CaptionButton::Maximise);
        click(&w, restoreRect.center());
        QVERIFY(!w.isMaximised());
        QCOMPARE(w.geometry(), before);

        // a double click on the caption does the same
        sendMouse(&w, QEvent::MouseButtonDblClick, QPoint(100, 10), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(w.isMaximised());
        w.toggleMaximise();
        QCOMPARE(w.geometry(), before);
    }

    void closeButtonNeedsReleaseOnIt()
    {
        ToolWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect close = w.skinGeometry().buttonRect(CaptionButton::Close);

        // Hover makes the button Hot and a press makes it Pressed. Dragging off it returns it to
        // Normal, and a release elsewhere leaves the window open.
        hover(&w, close.center());
        QCOMPARE(w.captionButtonState(CaptionButton::Close), ButtonState::Hot);
        press(&w, close.center());
        QCOMPARE(w.captionButtonState(CaptionButton::Close), ButtonState::Pressed);
        drag(&w, QPoint(100, 100));
        QCOMPARE(w.captionButtonState(CaptionButton::Close), ButtonState::Normal);
        release(&w, QPoint(100, 100));
        QVERIFY(w.isVisible());

        // Only a press followed by a release on the button itself closes the window.
        click(&w, close.center());
        QVERIFY(!w.isVisible());
    }

    void helpButtonFiresCommandClick()
    {
        ToolWindow w;
        CaptionButtons b;
        b.help = true;
        w.setCaptionButtons(b);
        w.show();
        QSignalSpy spy(&w, &ToolWindow::commandClick);
        const QRect help = w.skinGeometry().buttonRect(CaptionButton::Help);
        // Help emits commandClick exactly once and leaves the window open.
        click(&w, help.center());
        QCOMPARE(spy.count(), 1);
        QVERIFY(w.isVisible());
    }

    void movingAndResizingByTheFrame()
    {
        ToolWindow w;
        w.setCaptionButtons(allButtons());
        w.setGeometry(200, 150, 300, 250);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // the caption moves the window
        press(&w, QPoint(60, 10));
        drag(&w, QPoint(90, 30));
        release(&w, QPoint(90, 30));
        QCOMPARE(w.pos(), QPoint(230, 170));
        QCOMPARE(w.size(), QSize(300, 250));

        // the bottom-right corner resizes it, never below the minimum
        const QPoint corner(w.width() - 3, w.height() - 3);
        hover(&w, corner);
        QCOMPARE(w.hitCode(), FrameHit::BottomRight);
        QCOMPARE(w.cursor().shape(), Qt::SizeFDiagCursor);
        // Dragging the corner by (40, 20) grows 300 x 250 to 340 x 270. A drag of -400 clamps to
        // the skin minimum while the top-left corner stays at 230, 170.
        press(&w, corner);
        drag(&w, corner + QPoint(40, 20));
        release(&w, corner + QPoint(40, 20));
        QCOMPARE(w.size(), QSize(340, 270));
        const QPoint corner2(w.width() - 3, w.height() - 3);
        press(&w, corner2);
        drag(&w, corner2 - QPoint(400, 400));
        release(&w, corner2 - QPoint(400, 400));
        QCOMPARE(w.size(), QSize(skin::kMinimumWidth, skin::kMinimumHeight));
        QCOMPARE(w.pos(), QPoint(230, 170));
    }

    void fixedWindowDoesNotResize()
    {
        ToolWindow w;
        // Default caption buttons have no maximise button, so the window is fixed and the corner
        // hit is None.
        w.setGeometry(200, 150, 300, 250);
        w.show();
        const QSize before = w.size();
        const QPoint corner(w.width() - 3, w.height() - 3);
        hover(&w, corner);
        QCOMPARE(w.hitCode(), FrameHit::None);
        press(&w, corner);
        drag(&w, corner + QPoint(40, 40));
        release(&w, corner + QPoint(40, 40));
        QCOMPARE(w.size(), before);
        // and no size grip is drawn: the corner shows the plain body
        const QImage s = w.surface();
        ToolWindow r;
        r.setResizableStyle(true);
        r.resize(300, 250);
        // r has the same size but the resizable style. At least one of the two pixels must differ,
        // which shows that only resizable windows draw the grip.
        QVERIFY(s.pixel(290, 240) != r.surface().pixel(290, 240) || s.pixel(292, 242) != r.surface().pixel(292, 242));
    }

    void inertWindowLeavesTheMouseAlone()
    {
        ToolWindow w;
        w.setCaptionButtons(allButtons());
        // An inert window ignores caption-button clicks and caption drags alike. Its surface
        // leaves the body transparent, whereas a normal window draws it opaque (alpha 255, as
        // below).
        w.setInert(true);
        w.setGeometry(200, 150, 300, 250);
        w.show();
        const QRect close = w.skinGeometry().buttonRect(CaptionButton::Close);
        click(&w, close.center());
        QVERIFY(w.isVisible());
        press(&w, QPoint(60, 10));
        drag(&w, QPoint(90, 30));
        release(&w, QPoint(90, 30));
        QCOMPARE(w.pos(), QPoint(200, 150));
        QCOMPARE(qAlpha(w.surface().pixel(150, 100)), 0); // it draws itself
    }

    void minimumSizeHolds()
    {
        ToolWindow w;
        // Resizing below the minimum clamps to 200 x 160.
        w.resize(50, 40);
        QCOMPARE(w.size(), QSize(200, 160));
    }

    void surfaceIsShapedAndTitled()
    {
        ToolWindow w;
        w.resize(300, 200);
        w.setCaption(QStringLiteral("Glossary"));
        // The top 26 rows hold the title strip. They are copied so that the status text can be
        // shown not to redraw them.
        const QImage before = w.surface().copy(0, 0, 300, 26);
        w.setStatusText(QStringLiteral("Saved."));
        const QImage &s = w.surface();
        QCOMPARE(s.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(qAlpha(s.pixel(0, 0)), 0); // cut corner
        QCOMPARE(qAlpha(s.pixel(150, 100)), 255);
        QCOMPARE(qAlpha(s.pixel(0, 199)), 255);
        QCOMPARE(s.copy(0, 0, 300, 26), before); // the status line leaves the title alone
        QCOMPARE(w.statusText(), QStringLiteral("Saved."));
        // setCaption also sets the platform window title.
        QCOMPARE(w.windowTitle(), QStringLiteral("Glossary"));
    }

    void clientAreaFollowsTheWindow()
    {
        ToolWindow w;
        w.resize(434, 400);
        w.show();
        QWidget *client = w.clientArea();
        // clientArea() returns the same widget on every call. After a resize its geometry is again
        // the window rect minus the client margins.
        QCOMPARE(client, w.clientArea());
        QCOMPARE(client->geometry(), w.rect().marginsRemoved(w.clientMargins()));
        w.resize(600, 500);
        QCOMPARE(client->geometry(), w.rect().marginsRemoved(w.clientMargins()));
        QVERIFY(client->geometry().top() >= skin::kTitleHeight);
    }

    void modalRun()
    {
        ToolWindow w;
        // The timer fires inside the modal loop that showModal runs. setModalResult ends the loop,
        // and the window is hidden when it returns.
        QTimer::singleShot(50, &w, [&w] { w.setModalResult(PopupAnswer::Yes); });
        QCOMPARE(w.showModal(), PopupAnswer::Yes);
        QVERIFY(!w.isVisible());

        // closed by its close button: Cancel
        QTimer::singleShot(50, &w, [&w] {
            const QRect close = w.skinGeometry().buttonRect(CaptionButton::Close);
            click(&w, close.center());
        });
        // Closing by the close button counts as Cancel.
        QCOMPARE(w.showModal(), PopupAnswer::Cancel);
    }

    void modalRunSurvivesDeletion()
    {
        auto *owner = new QWidget;
        auto *w = new ToolWindow(owner);
        // The owner passed to the window is deleted while the modal loop runs. showModal must
        // still return, with Cancel.
        QTimer::singleShot(50, owner, [owner] { owner->deleteLater(); });
        QCOMPARE(w->showModal(), PopupAnswer::Cancel);
    }

    void languageChangeRetranslates()
    {
        struct Counting : ToolWindow {
            int count = 0;
            // Counting overrides retranslateUi only to count how many times it is called.
            void retranslateUi() override { ++count; }
        } w;
        // retranslateAll reaches this live window once, and a LanguageChange event sent to it
        // triggers retranslateUi again.
        ToolWindow::retranslateAll();
        QCOMPARE(w.count, 1);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&w, &change);
        QCOMPARE(w.count, 2);
    }

    void framedEdit()
    {
        QWidget parent;
        auto *edit = new QLineEdit(&parent);
        edit->setGeometry(10, 20, 150, 24);
        // wrap puts a frame in the edit's place with the edit's old geometry, and moves the edit
        // into the frame, frameless.
        FramedEdit *frame = FramedEdit::wrap(edit, QStringLiteral("editFrame"));
        parent.show();
        QCOMPARE(frame->parentWidget(), &parent);
        QCOMPARE(frame->geometry(), QRect(10, 20, 150, 24));
        QCOMPARE(edit->parentWidget(), frame);
        QCOMPARE(edit->geometry(), QRect(2, 2, 147, 21)); // 2 in, 3 narrower and lower
        QVERIFY(!edit->hasFrame());
        frame->resize(250, 30);
        // The inset follows the frame: 250 x 30 gives 247 x 27 at offset 2, 2.
        QCOMPARE(edit->geometry(), QRect(2, 2, 247, 27));
    }

    void screenshots()
    {
        ToolWindow w;
        w.setCaptionButtons(allButtons());
        w.setCaption(QStringLiteral("Glossary - Verbosaurian"));
        w.setStatusText(QStringLiteral("Verbosaurian 1.0.0.1"));
        auto *edit = new QLineEdit(w.clientArea());
        edit->setText(QStringLiteral("a framed edit"));
        edit->setGeometry(20, 20, 200, 24);
        FramedEdit::wrap(edit);
        w.resize(434, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect close = w.skinGeometry().buttonRect(CaptionButton::Close);
        // Hovering makes the close button Hot, so the screenshot shows that state.
        hover(&w, close.center());
        QVERIFY(w.grab().save(screenshotDir() + QStringLiteral("/frame.png")));
    }
};

QTEST_MAIN(TestZefWindow)
#include "tst_toolwindow.moc"
