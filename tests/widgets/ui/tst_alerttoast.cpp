// The alert toast: its slide out of the panel, the bounce, the fading, closing by itself
// and the rule of one alert at a time.
#include "support/testhome.h"
#include "widgets/skin.h"
#include "widgets/ui/alerttoast.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace verbo;

Q_DECLARE_METATYPE(verbo::PanelEdge)

class TestAlert : public QObject {
    Q_OBJECT
    test::TestHome m_home;

private Q_SLOTS:
    void cleanup() { delete currentAlert(); }

    void bounceEaseOut()
    {
        QCOMPARE(verbo::bounceEaseOut(0, 100, 50, 30), 100.0);
        QCOMPARE(verbo::bounceEaseOut(30, 100, 50, 30), 150.0);
        // the first arc: 7.5625 u^2 below 1 / 2.75
        QVERIFY(qFuzzyCompare(verbo::bounceEaseOut(3, 0, 1, 30), 7.5625 * 0.01));
        // it touches the end at 1 / 2.75 and bounces back before settling
        QVERIFY(qFuzzyCompare(verbo::bounceEaseOut(30 / 2.75, 0, 1, 30), 1.0));
        QVERIFY(verbo::bounceEaseOut(15, 0, 1, 30) < 1.0);
        double lowest = 1;
        for (int s = 11; s <= 30; ++s)
            lowest = std::min(lowest, verbo::bounceEaseOut(s, 0, 1, 30));
        QVERIFY(lowest >= 0.75 - 1e-9);
    }

    void alpha()
    {
        QCOMPARE(alertAlpha(0, false), 0);
        QCOMPARE(alertAlpha(15, false), 128); // 127.5 rounded
        QCOMPARE(alertAlpha(30, false), 255);
        QCOMPARE(alertAlpha(1, true), 255 - 9);
        QCOMPARE(alertAlpha(30, true), 0);
    }

    void paths_data()
    {
        QTest::addColumn<QRect>("work");
        QTest::addColumn<PanelEdge>("edge");
        QTest::addColumn<QPoint>("hidden");
        QTest::addColumn<QPoint>("shown");
        const QRect screen(0, 0, 1280, 1024);
        Q_UNUSED(screen);
        // alert 297 x 115, 6 pixels from the screen's edge
        QTest::newRow("panel at the bottom")
            << QRect(0, 0, 1280, 984) << PanelEdge::Bottom << QPoint(977, 984) << QPoint(977, 869);
        QTest::newRow("panel at the top")
            << QRect(0, 30, 1280, 994) << PanelEdge::Top << QPoint(977, -85) << QPoint(977, 30);
        QTest::newRow("panel at the left")
            << QRect(60, 0, 1220, 1024) << PanelEdge::Left << QPoint(-237, 903) << QPoint(60, 903);
        QTest::newRow("panel at the right")
            << QRect(0, 0, 1220, 1024) << PanelEdge::Right << QPoint(1220, 903) << QPoint(923, 903);
        QTest::newRow("no panel") << QRect(0, 0, 1280, 1024) << PanelEdge::Bottom << QPoint(977, 1024)
                                  << QPoint(977, 909);
    }
    void paths()
    {
        QFETCH(QRect, work);
        QFETCH(QPoint, hidden);
        QFETCH(QPoint, shown);
        const AlertPath p = computeAlertPath(QRect(0, 0, 1280, 1024), work, QSize(297, 115));
        QTEST(p.edge, "edge");
        QCOMPARE(p.at(p.start), hidden);
        QCOMPARE(p.at(p.start + p.change), shown);
        // sliding back ends beyond the screen edge on the panel's side
        const QRect end(p.at(p.hiddenEnd), QSize(297, 115));
        QVERIFY(!end.intersects(QRect(0, 0, 1280, 1024)));
    }

    void lifeCycle()
    {
        showAlert(QStringLiteral("Hi, I'm still running in the tray!"), 5);
        AlertToast *alert = currentAlert();
        QVERIFY(alert);
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->size(), QSize(297, 115));
        QCOMPARE(alert->msgTxt->text(), alert->msgTxtSh->text());
        QCOMPARE(alert->msgTxtSh->geometry(), alert->msgTxt->geometry().translated(1, 1));
        QVERIFY(alert->animating());
        QVERIFY(alert->closesByItself());
        QCOMPARE(alert->pos(), alert->path().at(alert->path().start));

        // slides out: 30 steps of 25 ms, fading in
        QTRY_VERIFY_WITH_TIMEOUT(!alert->animating(), 3000);
        QCOMPARE(alert->alpha(), 255);
        QCOMPARE(alert->pos(), alert->path().at(alert->path().start + alert->path().change));
        QVERIFY(alert->tmrGen->isActive());

        // a second alert while this one shows is dropped
        showAlert(QStringLiteral("The OSD menu is only available in idle mode."), 30);
        QCOMPARE(currentAlert(), alert);
        QCOMPARE(alert->text(), QStringLiteral("Hi, I'm still running in the tray!"));

        // after its 5 ticks it slides back, fading out, and hides
        QTRY_VERIFY_WITH_TIMEOUT(alert->slidingBack(), 3000);
        QVERIFY(alert->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), 3000);
        QCOMPARE(alert->stage(), int(AlertToast::Finished));
        QCOMPARE(alert->alpha(), 0);

        // now a new alert replaces the hidden one
        QPointer<AlertToast> old(alert);
        showAlert(QStringLiteral("The OSD menu is only available in idle mode."), 30);
        QVERIFY(old.isNull());
        QVERIFY(currentAlert());
        QCOMPARE(currentAlert()->text(), QStringLiteral("The OSD menu is only available in idle mode."));
    }

    void clickAndCloseSlideBack()
    {
        showAlert(QStringLiteral("Stays until clicked"), 0);
        AlertToast *alert = currentAlert();
        QVERIFY(!alert->closesByItself());
        QTRY_VERIFY_WITH_TIMEOUT(!alert->animating(), 3000);
        QTest::qWait(300);
        QVERIFY(alert->isVisible());
        QVERIFY(!alert->slidingBack());

        // closing while visible turns into the slide back
        QVERIFY(!alert->close());
        QVERIFY(alert->slidingBack());
        QVERIFY(alert->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), 3000);

        showAlert(QStringLiteral("Click me"), 0);
        alert = currentAlert();
        QTRY_VERIFY_WITH_TIMEOUT(!alert->animating(), 3000);
        QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(150, 50));
        QVERIFY(alert->slidingBack());
        QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), 3000);
    }

    void screenshot()
    {
        AlertToast alert;
        alert.setText(QStringLiteral("Hi, I'm still running in the tray!"));
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        QVERIFY(alert.grab().save(dir + QStringLiteral("/alert.png")));
    }
};

QTEST_MAIN(TestAlert)
#include "tst_alerttoast.moc"
