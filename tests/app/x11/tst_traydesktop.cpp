// The running program on an X server with a tray host: the tray icon appears, the welcome
// window draws as it should, and a second start hands over to the first.
#include "support/xdesktop.h"

#include <QImage>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtTest>

#include <functional>

using namespace verbo::test;

class TestTrayDesktop : public QObject {
    Q_OBJECT

    TestHome m_home;

    // Our windows embedded below the top level (the tray host's panel holds the icon).
    static int trayIconCount(const XDisplay &d)
    {
        int count = 0;
        std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t w, int depth) {
            for (xcb_window_t kid : d.children(w)) {
                if (depth > 0 && d.ours(kid))
                    ++count;
                if (depth < 4)
                    walk(kid, depth + 1);
            }
        };
        for (xcb_window_t top : d.children(d.root))
            if (!d.ours(top))
                walk(top, 1);
        return count;
    }

    // "name WxH" of every mapped top-level window of ours.
    static QStringList windowNames(const XDisplay &d)
    {
        QStringList names;
        for (const XDisplay::Window &w : d.mappedTopLevels())
            if (d.ours(w.id))
                names.append(QStringLiteral("%1 %2x%3").arg(w.name).arg(w.width).arg(w.height));
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server with a tray host (./test starts one)");
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no tray host on the display");
        QVERIFY(QFile::exists(builtProgram()));
    }

    void trayIconWelcomeWindowAndSecondStart()
    {
        XDisplay d;
        QVERIFY(d.ok());
        ProgramRun first(m_home);
        QVERIFY(first.start());
        QTRY_VERIFY_WITH_TIMEOUT(windowNames(d).contains(QStringLiteral("Verbosaurian 800x600")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(trayIconCount(d) > 0, true, 10000);

        // A screenshot of the welcome window: light background, the green product name.
        QTest::qWait(500);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(!shot.isNull());
        const QString out = buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(out);
        QVERIFY(shot.save(out + QStringLiteral("/welcome.png")));
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        const QPoint centre = area.center();
        // The window is 800 x 600 and centred: its middle column is pale.
        const QColor mid = shot.pixelColor(centre.x() + 150, centre.y() + 120);
        QVERIFY2(mid.lightness() > 200, qPrintable(mid.name()));
        int green = 0;
        for (int x = centre.x() - 360; x < centre.x() - 60; ++x)
            for (int y = centre.y() - 250; y < centre.y() - 180; ++y) {
                const QColor c = shot.pixelColor(x, y);
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 20;
            }
        QVERIFY2(green > 300, "the product name is not drawn");

        // A second start hands over and ends at once, without a second tray icon.
        ProgramRun second(m_home);
        QVERIFY(second.start());
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitCode(), 0);
        QTest::qWait(300);
        QCOMPARE(trayIconCount(d), 1);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void minimizedStartShowsOnlyTheTray()
    {
        XDisplay d;
        QVERIFY(d.ok());
        ProgramRun app(m_home);
        QVERIFY(app.start({QStringLiteral("-MINIMIZE")}));
        QTRY_COMPARE_WITH_TIMEOUT(trayIconCount(d) > 0, true, 10000);
        QTest::qWait(300);
        QVERIFY(!windowNames(d).contains(QStringLiteral("Verbosaurian 800x600")));
    }
};

QTEST_MAIN(TestTrayDesktop)
#include "tst_traydesktop.moc"
