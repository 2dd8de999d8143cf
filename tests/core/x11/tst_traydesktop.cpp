// The running program on an X server with a tray host: the tray icon appears, the welcome
// window draws as it should, and a second start hands over to the first.
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtTest>

#include <xcb/xcb.h>

#include <functional>

// Starts the built program as a child process and checks what it puts on the X server by reading
// the window tree over an xcb connection of its own, separate from Qt's. m_home is one scratch
// home shared by every start within a run, so two starts in one test see the same settings
// folders.
class TestTrayDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The program of the same build: build/src/verbosaurian beside build/tests/.
    static QString buildDir() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath(); }
    // initTestCase checks that this path exists before any test starts the program.
    static QString program() { return buildDir() + QStringLiteral("/src/verbosaurian"); }

    // XDG_DATA_HOME and XDG_CONFIG_HOME point into m_home, so a program that follows the XDG base
    // directory rules keeps its files there and not in the user's home. QT_QPA_PLATFORM is forced
    // to xcb because the checks below can only see X11 windows.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Reads at most 256 units of 32 bits (1024 bytes) of a property of any type. The value length
    // is in bytes. A window that is destroyed while it is being inspected gives no reply, and the
    // empty array that follows makes it count as not ours.
    static QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atom)
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (!r)
            return {};
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
        return value;
    }
    // Lists the direct children in the order the server returns them. The list is empty if the
    // query fails, for example on a window that is already gone.
    static QList<xcb_window_t> children(xcb_connection_t *c, xcb_window_t w)
    {
        QList<xcb_window_t> list;
        if (xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
            const xcb_window_t *kids = xcb_query_tree_children(r);
            for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
                list.append(kids[i]);
            free(r);
        }
        return list;
    }
    // WM_CLASS holds the instance and class names separated by a NUL byte, so the lowercase search
    // matches either name.
    static bool ours(xcb_connection_t *c, xcb_window_t w)
    {
        return property(c, w, XCB_ATOM_WM_CLASS).toLower().contains("verbosaurian");
    }

    // Our windows embedded below the top level (the tray host's panel holds the icon).
    static int trayIconCount(xcb_connection_t *c, xcb_window_t root)
    {
        int count = 0;
        // The lambda must call itself, so it is held in a std::function it can capture by
        // reference. Started at depth 1 from a top level, it checks windows two to five levels
        // below the root, and it stops going deeper once depth reaches 4.
        std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t w, int depth) {
            for (xcb_window_t kid : children(c, w)) {
                if (depth > 0 && ours(c, kid))
                    ++count;
                if (depth < 4)
                    walk(kid, depth + 1);
            }
        };
        // The program's own top levels are skipped, so the welcome window and any children it has
        // are never counted as tray icons. An icon reparented into the tray host's panel sits
        // under a top level that isn't ours.
        for (xcb_window_t top : children(c, root))
            if (!ours(c, top))
                walk(top, 1);
        return count;
    }

    // "name WxH" of every mapped top-level window of ours.
    static QStringList windowNames(xcb_connection_t *c, xcb_window_t root)
    {
        QStringList names;
        for (xcb_window_t w : children(c, root)) {
            xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            // A null reply, from a window that has vanished, counts as unmapped. free(nullptr) is
            // harmless.
            const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (!mapped || !ours(c, w))
                continue;
            xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (!g)
                continue;
            // The name is read as raw bytes and decoded as UTF-8. The size is the window's own
            // geometry, so a match needs exactly "Verbosaurian 800x600".
            names.append(QStringLiteral("%1 %2x%3").arg(QString::fromUtf8(property(c, w, XCB_ATOM_WM_NAME))).arg(g->width).arg(g->height));
            free(g);
        }
        return names;
    }

private Q_SLOTS:
    // QSystemTrayIcon::isSystemTrayAvailable needs the application object that QTEST_MAIN creates,
    // which is why this check runs here and not in a static helper.
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server with a tray host (./test starts one)");
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no tray host on the display");
        QVERIFY(QFile::exists(program()));
    }

    void trayIconWelcomeWindowAndSecondStart()
    {
        int screenNo = 0;
        // A null display name means DISPLAY is used. screenNo receives the default screen, and the
        // loop below walks the setup's screen list up to it to find that screen's root.
        xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
        QVERIFY(c && !xcb_connection_has_error(c));
        // The guard disconnects on every way out, including the early return of a failed QVERIFY.
        auto closeDisplay = qScopeGuard([c] { xcb_disconnect(c); });
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        const xcb_window_t root = it.data->root;

        QProcess first;
        first.setProcessEnvironment(environment());
        first.start(program(), {});
        QVERIFY(first.waitForStarted());
        // Declared after closeDisplay, so it runs first on exit: the program is killed and given
        // up to 3 s to end before the connection closes.
        auto stop = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished(3000);
        });
        // Polls for up to 10 s, handling events in between, until a mapped top level of ours with
        // that exact name and size exists.
        QTRY_VERIFY_WITH_TIMEOUT(windowNames(c, root).contains(QStringLiteral("Verbosaurian 800x600")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(trayIconCount(c, root) > 0, true, 10000);

        // A screenshot of the welcome window: light background, the green product name.
        QTest::qWait(500);
        // Window id 0 grabs the whole screen. The image is also saved beside the build so it can
        // be looked at after a run.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(!shot.isNull());
        const QString out = buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(out);
        QVERIFY(shot.save(out + QStringLiteral("/welcome.png")));
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        const QPoint centre = area.center();
        // The window is 800 x 600 and centred: its middle column is pale.
        const QColor mid = shot.pixelColor(centre.x() + 150, centre.y() + 120);
        // Assuming the 800 x 600 window is centred on the screen, it spans 400 pixels left and
        // right of the centre and 300 up and down. The point (+150, +120) is inside it. Lightness
        // runs from 0 to 255, and the colour's name is printed on failure.
        QVERIFY2(mid.lightness() > 200, qPrintable(mid.name()));
        int green = 0;
        // The band is 300 columns by 70 rows (21,000 pixels) in the window's upper left. A pixel
        // counts as green when green beats red by more than 40 and blue by more than 20. For
        // example (40,160,60) counts and (200,230,220) does not. More than 300 such pixels must be
        // found.
        for (int x = centre.x() - 360; x < centre.x() - 60; ++x)
            for (int y = centre.y() - 250; y < centre.y() - 180; ++y) {
                const QColor c = shot.pixelColor(x, y);
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 20;
            }
        QVERIFY2(green > 300, "the product name is not drawn");

        // A second start hands over and ends at once, without a second tray icon.
        QProcess second;
        // The same environment, and so the same scratch home, as the first start.
        second.setProcessEnvironment(environment());
        second.start(program(), {});
        // The second process is never killed. It must end by itself within 10 s with exit code 0.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTest::qWait(300);
        // After a 300 ms pause, exactly one window of ours must sit inside the tray host, and the
        // first process must still run.
        QCOMPARE(trayIconCount(c, root), 1);
        QCOMPARE(first.state(), QProcess::Running);
    }

    // Same display setup as the test above, but the program is started with the -MINIMIZE
    // argument.
    void minimizedStartShowsOnlyTheTray()
    {
        int screenNo = 0;
        xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
        QVERIFY(c && !xcb_connection_has_error(c));
        auto closeDisplay = qScopeGuard([c] { xcb_disconnect(c); });
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        const xcb_window_t root = it.data->root;
        QProcess app;
        app.setProcessEnvironment(environment());
        app.start(program(), {QStringLiteral("-MINIMIZE")});
        QVERIFY(app.waitForStarted());
        auto stop = qScopeGuard([&app] {
            app.kill();
            app.waitForFinished(3000);
        });
        QTRY_COMPARE_WITH_TIMEOUT(trayIconCount(c, root) > 0, true, 10000);
        QTest::qWait(300);
        // Checked only once, 300 ms after the icon appeared, so a window mapped later than that is
        // not caught.
        QVERIFY(!windowNames(c, root).contains(QStringLiteral("Verbosaurian 800x600")));
    }
};

// QTEST_MAIN creates the application object that QScreen and the tray check need.
QTEST_MAIN(TestTrayDesktop)
#include "tst_traydesktop.moc"
