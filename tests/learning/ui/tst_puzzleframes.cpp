// The exercise toolbar and the question panel: buttons forward only to assigned handlers,
// the hints come from the language file, and a masked question shows its text on hover
// until it is revealed.
#include "core/localisation.h"
#include "learning/ui/puzzlemenu.h"
#include "learning/ui/puzzlepanel.h"

#include <QEnterEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace verbo;

namespace {

// Sends a synthetic enter or leave event straight to the widget, so hover handling runs without
// moving the real cursor.
void hover(QWidget *w, bool enter)
{
    if (enter) {
        // The local, scene and global positions are all (2, 2), inside the widget.
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
}

} // namespace

class TestPuzzleFrames : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Data goes to a subfolder of the temporary directory, away from real user data.
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        // The language file must load, since the toolbar's tooltips and hint texts are read from
        // it.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void menuForwardsOnlyAssignedHandlers()
    {
        PuzzleMenu menu;
        menu.show();
        QCOMPARE(menu.height(), PuzzleMenu::kHeight);
        QVERIFY(menu.buttonStart->isEnabled());
        // Give Up starts disabled; it is enabled further down before its click is expected to
        // reach a handler.
        QVERIFY(!menu.buttonGiveUp->isEnabled());
        // Nothing assigned: clicking does nothing (and does not crash).
        QTest::mouseClick(menu.buttonStart, Qt::LeftButton);
        QTest::mouseClick(menu.buttonSay, Qt::LeftButton);

        QList<QObject *> senders;
        // Each handler receives the clicked button as the sender, and the list records them in
        // click order.
        menu.onStartClick = [&](QObject *s) { senders << s; };
        menu.onGiveUpClick = [&](QObject *s) { senders << s; };
        menu.onSayClick = [&](QObject *s) { senders << s; };
        menu.buttonGiveUp->setEnabled(true);
        QTest::mouseClick(menu.buttonStart, Qt::LeftButton);
        QTest::mouseClick(menu.buttonGiveUp, Qt::LeftButton);
        QTest::mouseClick(menu.buttonSay, Qt::LeftButton);
        QCOMPARE(senders, (QList<QObject *>{menu.buttonStart, menu.buttonGiveUp, menu.buttonSay}));
    }

    void menuTexts()
    {
        PuzzleMenu menu;
        menu.setupMenu(QStringLiteral("Line up the letters of the given expression"));
        // The hint is shown with one leading space.
        QCOMPARE(menu.labelHint->text(), QStringLiteral(" Line up the letters of the given expression"));
        QCOMPARE(menu.buttonStart->toolTip(), QStringLiteral("Start exercise"));
        QCOMPARE(menu.buttonGiveUp->toolTip(), QStringLiteral("Skip question (Esc)"));
        QCOMPARE(menu.buttonSay->toolTip(), QStringLiteral("Pronounce"));
        menu.setClock(QStringLiteral("12:34"));
        QCOMPARE(menu.clockText(), QStringLiteral("12:34"));
        // The clock picture is 59 by 23 pixels.
        QCOMPARE(menu.imgClock->pixmap().size(), QSize(59, 23));
    }

    void panelMasking_data()
    {
        QTest::addColumn<bool>("masked");
        QTest::newRow("masked") << true;
        QTest::newRow("plain") << false;
    }

    void panelMasking()
    {
        QFETCH(bool, masked);
        PuzzlePanel panel;
        panel.show();
        QCOMPARE(panel.height(), PuzzlePanel::kHeight);
        // The third argument decides whether the masked text or the plain text is shown at rest.
        panel.setQuestion(QStringLiteral("ice cream"), QStringLiteral("***_*****"), masked);
        const QString rest = masked ? QStringLiteral("***_*****") : QStringLiteral("ice cream");
        QCOMPARE(panel.shownText(), rest);
        // Hover shows the plain text in both rows; leaving brings back what was shown before.
        hover(panel.labelAsk, true);
        QCOMPARE(panel.shownText(), QStringLiteral("ice cream"));
        hover(panel.labelAsk, false);
        QCOMPARE(panel.shownText(), rest);

        // After reveal the question stays unmasked, so later hovers leave the plain text in place.
        panel.reveal();
        QVERIFY(!panel.masked());
        QCOMPARE(panel.shownText(), QStringLiteral("ice cream"));
        hover(panel.labelAsk, true);
        hover(panel.labelAsk, false);
        QCOMPARE(panel.shownText(), QStringLiteral("ice cream"));
    }

    void signPictureHiddenUntilSet()
    {
        PuzzlePanel panel;
        panel.show();
        QVERIFY(!panel.imageSignPanel->isVisible());
        QImage sign(48, 48, QImage::Format_ARGB32_Premultiplied);
        sign.fill(Qt::red);
        panel.setSign(sign);
        QVERIFY(panel.imageSignPanel->isVisible());
        // An empty image hides the sign picture again.
        panel.setSign(QImage());
        QVERIFY(!panel.imageSignPanel->isVisible());
    }
};

QTEST_MAIN(TestPuzzleFrames)
#include "tst_puzzleframes.moc"
