// The global hotkey of the on-screen menu on an X server: a grabbed combination typed by
// xdotool arrives, keys another program holds cannot be grabbed, and the running program
// opens its menu on the hotkey and on "verbosaurian --osd".
#include "desktop/osdmenu.h"
#include "desktop/platform/osdhotkeygrab.h"
#include "support/xdesktop.h"

#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb_keysyms.h>

using namespace verbo::test;

class TestOsdHotkey : public QObject {
    Q_OBJECT

    TestHome m_home;

    static bool osdShown(const XDisplay &d)
    {
        for (const XDisplay::Window &w : d.mappedTopLevels())
            if (w.name.startsWith(QLatin1String("OSD Menu - Verbosaurian")))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (./test starts one)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        QDir().mkpath(m_home.filePath(QStringLiteral("run")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void grabbedKeysArrive()
    {
        verbo::OsdHotkeyGrab grab;
        QSignalSpy pressed(&grab, &verbo::OsdHotkeyGrab::pressed);
        QString error;
        QVERIFY2(grab.grab(1, &error), qPrintable(error));
        QCOMPARE(grab.current(), 1);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
        QTRY_COMPARE(pressed.size(), 1);
        // Another combination is not ours.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+l")}));
        QTest::qWait(200);
        QCOMPARE(pressed.size(), 1);
        // Grabbing another hotkey lets go of the first.
        QVERIFY(grab.grab(5, &error));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        QTRY_COMPARE(pressed.size(), 2);
        QVERIFY(grab.grab(-1, &error));
        QCOMPARE(grab.current(), -1);
    }

    void keysTakenByAnotherProgram()
    {
        // Another client holds Ctrl+Shift+F12.
        XDisplay other;
        QVERIFY(other.ok());
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other.c);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0xffc9);
        QVERIFY(codes && *codes);
        const xcb_keycode_t code = *codes;
        free(codes);
        xcb_key_symbols_free(symbols);
        const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        QVERIFY(!xcb_request_check(other.c, xcb_grab_key_checked(other.c, 1, other.root, mods, code,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));

        verbo::OsdHotkeyGrab grab;
        QString error;
        QVERIFY(!grab.grab(3, &error));
        QVERIFY2(error.contains(QLatin1String("Ctrl + Shift + F12")), qPrintable(error));
        QCOMPARE(grab.current(), -1);

        xcb_ungrab_key(other.c, code, other.root, mods);
        xcb_flush(other.c);
        QTRY_VERIFY(grab.grab(3, &error));
    }

    void runningProgramOpensItsMenu()
    {
        if (!QFile::exists(builtProgram()))
            QSKIP("the program is not built");
        XDisplay d;
        QVERIFY(d.ok());
        ProgramRun app(m_home);
        app.setEnv(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        QVERIFY(app.start({QStringLiteral("-minimize")}));
        QTest::qWait(1500);
        QVERIFY(!osdShown(d));
        // The default hotkey: Ctrl + Win + L.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+l")}));
        QTRY_VERIFY_WITH_TIMEOUT(osdShown(d), 5000);
        // Esc closes it once it has faded in and takes keys.
        QTRY_VERIFY_WITH_TIMEOUT((xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), !osdShown(d)), 5000);

        // A later start with --osd asks the running program for its menu.
        ProgramRun second(m_home);
        second.setEnv(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        QVERIFY(second.start({QStringLiteral("--osd")}));
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(osdShown(d), 5000);
        QCOMPARE(app.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestOsdHotkey)
#include "tst_osdhotkey.moc"
