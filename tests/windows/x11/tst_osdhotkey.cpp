// The global hotkey of the on-screen menu on an X server: a grabbed combination typed by
// xdotool arrives, keys another program holds cannot be grabbed, and the running program
// opens its menu on the hotkey and on "verbosaurian --osd".
#include "windows/osdmenu.h"
#include "windows/platform/osdhotkey.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

// Holds its own XCB connection to the display in DISPLAY and the root window of the screen
// xcb_connect picks, so each instance acts as a separate X client for its scope; the destructor
// disconnects.
struct XDisplay {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    XDisplay()
    {
        int screenNo = 0;
        // A null display name makes xcb_connect use DISPLAY, and screenNo receives the preferred
        // screen number that the loop below walks to.
        c = xcb_connect(nullptr, &screenNo);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Screens are listed in order, so advancing screenNo times reaches the preferred one; for
        // screen 0 the loop does nothing and the first root is used.
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
    }
    ~XDisplay() { xcb_disconnect(c); }
    // Both checks are needed because xcb_connect returns a non-null connection even when
    // connecting fails, and that failure shows only through xcb_connection_has_error.
    bool ok() const { return c && !xcb_connection_has_error(c); }
};

// Runs xdotool to completion with these arguments and counts only exit code 0 as success;
// QProcess::execute returns a negative value when the process cannot start or crashes, which also
// reads as failure.
bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

} // namespace

// Drives the hotkey grab in-process and the whole program through QProcess, then judges the
// outcome by the X windows it finds over its own XCB connection.
class TestOsdHotkey : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The test binary's folder is taken to sit one level below the build root, so the program is
    // looked for at <build>/src/verbosaurian.
    static QString buildDir() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath(); }
    static QString program() { return buildDir() + QStringLiteral("/src/verbosaurian"); }

    // Points the launched program's data, config and runtime folders into m_home, so it never
    // touches the user's files, and forces the xcb platform so its windows can be found by the
    // queries here.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Names of our mapped top-level windows.
    static QStringList windowNames(const XDisplay &d)
    {
        QStringList names;
        // The tree reply is heap-allocated and freed at the end; a null reply gives an empty list.
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(d.c, xcb_query_tree(d.c, d.root), nullptr);
        if (!tree)
            return names;
        const xcb_window_t *kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(d.c, xcb_get_window_attributes(d.c, kids[i]), nullptr);
            // Only viewable windows count, so a menu that is hidden or not yet mapped is not
            // reported; a failed attributes query also counts as not mapped.
            const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (!mapped)
                continue;
            // The length argument is in 32-bit units, so up to 1024 bytes of WM_NAME of any type
            // are read and decoded as UTF-8.
            xcb_get_property_reply_t *r = xcb_get_property_reply(
                d.c, xcb_get_property(d.c, 0, kids[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            if (r) {
                names << QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                           xcb_get_property_value_length(r));
                free(r);
            }
        }
        free(tree);
        return names;
    }
    static bool osdShown(const XDisplay &d)
    {
        // The title is matched by prefix, so any suffix on the menu's title still counts.
        for (const QString &name : windowNames(d))
            if (name.startsWith(QLatin1String("OSD Menu - Verbosaurian")))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The suite needs a real X server for its key grabs and window queries, so it is skipped
        // when DISPLAY is empty or Qt is not running on xcb.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (./test starts one)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        // XDG_RUNTIME_DIR must exist and be readable, writable and searchable by its owner alone;
        // environment() hands this path to the launched program.
        QDir().mkpath(m_home.filePath(QStringLiteral("run")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner);
    }

    void grabbedKeysArrive()
    {
        verbo::TZefOsdHotkeyGrab grab;
        QSignalSpy pressed(&grab, &verbo::TZefOsdHotkeyGrab::pressed);
        QString error;
        // grab(index, &error) returns false and fills error when the server refuses; the test
        // expects hotkey 1 to be Ctrl+Shift+L.
        QVERIFY2(grab.grab(1, &error), qPrintable(error));
        QCOMPARE(grab.current(), 1);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
        // QTRY_COMPARE keeps the event loop running while it polls, and that is how the X key
        // event reaches the grab and emits pressed.
        QTRY_COMPARE(pressed.size(), 1);
        // Another combination is not ours.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+l")}));
        // An absence cannot be polled for, so the test waits a fixed 200 ms and then expects the
        // count unchanged.
        QTest::qWait(200);
        QCOMPARE(pressed.size(), 1);
        // Grabbing another hotkey lets go of the first.
        QVERIFY(grab.grab(5, &error));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
        // Only one of these two presses may count, the one that belongs to hotkey 5, so the total
        // must rise by exactly one, to 2.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        QTRY_COMPARE(pressed.size(), 2);
        // Index -1 releases whatever is held, and current() then reports -1.
        QVERIFY(grab.grab(-1, &error));
        QCOMPARE(grab.current(), -1);
    }

    void keysTakenByAnotherProgram()
    {
        // Another client holds Ctrl+Shift+F12.
        XDisplay other;
        QVERIFY(other.ok());
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other.c);
        // The keycode list comes back zero-terminated and malloc'd, so the first entry is kept and
        // the list and the symbol table are freed at once.
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0xffc9);
        QVERIFY(codes && *codes);
        const xcb_keycode_t code = *codes;
        free(codes);
        xcb_key_symbols_free(symbols);
        const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        // The checked grab on the root window makes the server either confirm it or return an
        // error; a null error means the other client now holds the combination.
        QVERIFY(!xcb_request_check(other.c, xcb_grab_key_checked(other.c, 1, other.root, mods, code,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));

        verbo::TZefOsdHotkeyGrab grab;
        QString error;
        // The server refuses a second client's grab of a held combination, so grab must fail, name
        // the keys in its message and leave current() at -1.
        QVERIFY(!grab.grab(3, &error));
        QVERIFY2(error.contains(QLatin1String("Ctrl + Shift + F12")), qPrintable(error));
        QCOMPARE(grab.current(), -1);

        // The ungrab is only buffered until xcb_flush sends it; QTRY_VERIFY then retries grab
        // until the server has processed the release.
        xcb_ungrab_key(other.c, code, other.root, mods);
        xcb_flush(other.c);
        QTRY_VERIFY(grab.grab(3, &error));
    }

    void runningProgramOpensItsMenu()
    {
        if (!QFile::exists(program()))
            QSKIP("the program is not built");
        XDisplay d;
        QVERIFY(d.ok());
        QProcess app;
        app.setProcessEnvironment(environment());
        app.start(program(), {QStringLiteral("-minimize")});
        QVERIFY(app.waitForStarted());
        // The guard kills the program on every way out of this test, including a failed QVERIFY
        // that returns early.
        auto stop = qScopeGuard([&app] {
            app.kill();
            app.waitForFinished(3000);
        });
        // The fixed wait lets the program start and grab its hotkey before any key is typed; no
        // menu may be up yet.
        QTest::qWait(1500);
        QVERIFY(!osdShown(d));
        // The default hotkey: Ctrl + Win + L.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+l")}));
        QTRY_VERIFY_WITH_TIMEOUT(osdShown(d), 5000);
        // Esc closes it once it has faded in and takes keys.
        QTRY_VERIFY_WITH_TIMEOUT((xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), !osdShown(d)), 5000);

        // A later start with --osd asks the running program for its menu.
        QProcess second;
        second.setProcessEnvironment(environment());
        // The second start must hand the request to the running program and exit 0 within 10 s,
        // while the first keeps running and shows its menu.
        second.start(program(), {QStringLiteral("--osd")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(osdShown(d), 5000);
        QCOMPARE(app.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestOsdHotkey)
#include "tst_osdhotkey.moc"
