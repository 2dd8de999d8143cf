/*
 * Tests the on-screen menu window on its own, built from an Environment with fixed captions,
 * title, navigation hint and hotkey text and a 1 ms timer interval. Each test shows the window and
 * calls finishAnimation to skip the fade so navigation becomes interactive. It then drives the
 * window by keys, mouse or close and reads the chosen signal, whose argument is a command index,
 * or -1 when nothing was chosen.
 */
#include "desktop/ui/osdwindow.h"

#include <QSignalSpy>
#include <QTest>

using namespace verbo;

namespace {

OsdWindow::Environment environment()
{
    OsdWindow::Environment env;
    // Eighteen captions, the last three empty.
    env.texts.captions = {
        "Glossary",        "New Expression", "Online Dictionaries",  "Workbook", "Notes",    "Flashcards",
        "Learning Centre", "Options...",     "www.verbosaurian.net", "New Note", "Memorize", "Update",
        "Backup",          "Achievements",   "Calculator",           "",         "",         ""};
    env.texts.title = QStringLiteral("OSD Menu - Verbosaurian 1.0.0.1");
    env.texts.navigation = QStringLiteral("arrows, Enter, Esc");
    env.texts.hotkey = QStringLiteral("Ctrl+Shift+L");
    // A 1 ms interval keeps timer-driven steps short inside the test.
    env.interval = 1;
    return env;
}

} // namespace

class TestOsdWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyboardChoosesCommand()
    {
        // Heap object with WA_DeleteOnClose; the QPointer turns null once the window has deleted
        // itself after a choice.
        auto *w = new OsdWindow(environment());
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<OsdWindow> guard(w);
        QSignalSpy chosen(w, &OsdWindow::chosen);
        w->show();
        // The window starts fully transparent and reaches alpha 255 only after finishAnimation.
        QCOMPARE(w->layer().alpha(), 0);
        QCOMPARE(w->findChild<QTimer *>(QStringLiteral("osdTimer")), w->timer());
        w->finishAnimation();
        QVERIFY(w->navigation().interactive());
        QCOMPARE(w->layer().alpha(), 255);
        QCOMPARE(w->size(), w->pictures().size());
        QCOMPARE(w->height(), 436);

        QTest::keyClick(w, Qt::Key_Right);
        w->finishAnimation();
        QCOMPARE(w->navigation().page(), 1);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w, Qt::Key_Down);
        // Set VERBO_SCREENSHOT to a file path to save the rendered layer for inspection.
        const QImage lit = w->layer().bitmap();
        if (qEnvironmentVariableIsSet("VERBO_SCREENSHOT"))
            lit.save(qEnvironmentVariable("VERBO_SCREENSHOT"));
        // The selected row carries the highlight bar.
        const int y = OsdGeometry::rowTop(3) + 16;
        // A pixel in the selected row must differ from the background picture, while the same spot
        // in the row above must still match it.
        QVERIFY(lit.pixelColor(12, y) != w->pictures().background().pixelColor(12, y));
        QCOMPARE(lit.pixelColor(12, OsdGeometry::rowTop(2) + 16),
                 w->pictures().background().pixelColor(12, OsdGeometry::rowTop(2) + 16));

        QTest::keyClick(w, Qt::Key_Return);
        // Navigation stops accepting input at once, but chosen is emitted later, hence
        // QTRY_COMPARE.
        QVERIFY(!w->navigation().interactive());
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 12);
        QTRY_VERIFY(guard.isNull());
    }

    void escapeAndOutsideCloseChooseNothing()
    {
        // Escape and a plain close() must both end in exactly one chosen(-1).
        for (bool fromOutside : {false, true}) {
            OsdWindow w(environment());
            QSignalSpy chosen(&w, &OsdWindow::chosen);
            w.show();
            w.finishAnimation();
            QTest::keyClick(&w, Qt::Key_Down);
            if (fromOutside) {
                w.close();
            } else {
                QTest::keyClick(&w, Qt::Key_Escape);
                w.finishAnimation();
            }
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.at(0).at(0).toInt(), -1);
            QVERIFY(!w.isVisible());
        }
    }

    void mouseClickOnRow()
    {
        OsdWindow w(environment());
        QSignalSpy chosen(&w, &OsdWindow::chosen);
        w.show();
        w.finishAnimation();
        const QPoint row5 = w.pictures().geometry().rowHitRect(5).center();
        QTest::mouseMove(&w, row5);
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, row5);
        w.finishAnimation();
        // value() returns a default when the spy is empty, so a missing signal fails the compare
        // instead of indexing out of range.
        QCOMPARE(chosen.value(0).value(0).toInt(), 5);
    }
};

QTEST_MAIN(TestOsdWindow)
#include "tst_osdwindow.moc"
