/*
 * Tests the on-screen menu's navigation state machine and the helpers around it. An OsdNavigation
 * is started, ticked through its fade-in until it turns interactive, then driven by keys or by
 * mouse points mapped through an OsdGeometry. Each input may start a page slide or a fade-out that
 * must be ticked to its end before the result is read. The tests then check the page, the selected
 * row and the chosen command, where page 1 commands run from 9 upward (row 3 gives 12). The
 * hotkey, caption, icon and user-command helpers are checked against a Config filled by hand.
 */
#include "core/config.h"
#include "core/namedvalues.h"
#include "desktop/osdmenu.h"

#include <QtTest>

using namespace verbo;

namespace {

using Key = OsdNavigation::Key;

// A menu that has faded in completely.
OsdNavigation readyMenu()
{
    OsdNavigation nav;
    nav.start();
    // The guard stops the loop after 99 ticks, so a fade that never ends cannot hang the test; the
    // real fade-in takes 26 ticks.
    int guard = 0;
    while (!nav.interactive() && ++guard < 100)
        nav.tick();
    return nav;
}

void runToEnd(OsdNavigation &nav)
{
    int guard = 0;
    // Keeps ticking through a slide and through the fade-out that Enter or Escape starts, so
    // finished() and alpha() can be read afterwards; the guard stops it after 999 ticks.
    while ((nav.sliding() || nav.fadeStep() != 0) && ++guard < 1000)
        nav.tick();
}

Key keyFromName(char c)
{
    switch (c) {
    case 'D':
        return Key::Down;
    case 'U':
        return Key::Up;
    case 'L':
        return Key::Left;
    case 'R':
        return Key::Right;
    case 'E':
        return Key::Enter;
    case 'X':
        return Key::Escape;
    // Any other letter, including the 'O' used by the test data, becomes Key::Other.
    default:
        return Key::Other;
    }
}

} // namespace

class TestOsdMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fadeInThenInteractive();
    void keyboard_data();
    void keyboard();
    void keysIgnoredWhileFadingOrSliding();
    void slideEasesBackAndKeepsRow();
    void mouse();
    void hotkeysAndCaptions();
};

void TestOsdMenu::fadeInThenInteractive()
{
    OsdNavigation nav;
    nav.start();
    QCOMPARE(nav.alpha(), 0);
    QVERIFY(!nav.interactive());
    int ticks = 0;
    // tick() returns true while the fade is still running, so each of the 26 steps from alpha 0 to
    // 255 must report work.
    while (!nav.interactive()) {
        QVERIFY(nav.tick());
        ++ticks;
    }
    QCOMPARE(ticks, 26);
    QCOMPARE(nav.alpha(), 255);
    QCOMPARE(nav.fadeStep(), 0);
    // Once the menu is idle, a tick reports nothing to do.
    QVERIFY(!nav.tick());
}

void TestOsdMenu::keyboard_data()
{
    // Keys: D down, U up, L left, R right (slides run to their end), E enter, X escape, O other.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("selected");
    // A finished menu gives -1 after Escape or a command number; -2 is never a command, so it can
    // only mean the menu is still open.
    QTest::addColumn<int>("chosen"); // -2: still open
    // There are nine rows, 0 to 8; from no selection (-1) the first Down selects row 0, so nine
    // Downs end on row 8.
    QTest::newRow("down nine times ends on row 8") << "DDDDDDDDD" << 0 << 8 << -2;
    QTest::newRow("a tenth down selects row 0") << "DDDDDDDDDD" << 0 << 0 << -2;
    // Up from no selection lands on row 7 rather than the last row, 8; only Up from row 0 wraps to
    // 8.
    QTest::newRow("up from none selects row 7") << "U" << 0 << 7 << -2;
    QTest::newRow("up from row 0 selects row 8") << "DU" << 0 << 8 << -2;
    QTest::newRow("enter with no row does nothing") << "E" << 0 << -1 << -2;
    QTest::newRow("other keys are ignored") << "OO" << 0 << -1 << -2;
    QTest::newRow("left on page 0 stays") << "L" << 0 << -1 << -2;
    QTest::newRow("right then left returns") << "RL" << 0 << -1 << -2;
    QTest::newRow("escape closes without a command") << "DDX" << 0 << -1 << -1;
    QTest::newRow("enter runs row 2 of page 0") << "DDDE" << 0 << 2 << 2;
    // Page 1 numbers its commands as 9 plus the row, so row 3 gives 12.
    QTest::newRow("page 1 row 3 runs the backup") << "RDDDDE" << 1 << 3 << 12;
    // Right keeps the selected row: row 1 on page 1 runs command 9 + 1 = 10.
    QTest::newRow("row survives the slide") << "DDRE" << 1 << 1 << 10;
    // After Right nothing is selected, so Up gives row 7 and command 9 + 7 = 16.
    QTest::newRow("user command 4") << "RUE" << 1 << 7 << 16;
}

void TestOsdMenu::keyboard()
{
    QFETCH(QString, keys);
    QFETCH(int, page);
    QFETCH(int, selected);
    QFETCH(int, chosen);
    OsdNavigation nav = readyMenu();
    // Each key's slide or fade is run to its end before the next key, because keys are refused
    // while the menu moves.
    for (QChar c : keys) {
        nav.keyPress(keyFromName(char(c.unicode())));
        runToEnd(nav);
    }
    QCOMPARE(nav.page(), page);
    QCOMPARE(nav.selected(), selected);
    QCOMPARE(nav.finished() ? nav.chosenCommand() : -2, chosen);
    // A finished menu must also have faded out completely.
    if (nav.finished())
        QCOMPARE(nav.alpha(), 0);
}

void TestOsdMenu::keysIgnoredWhileFadingOrSliding()
{
    OsdNavigation nav;
    nav.start();
    // During the fade-in the key is refused and the selection stays at -1.
    QVERIFY(!nav.keyPress(Key::Down));
    QCOMPARE(nav.selected(), -1);
    nav = readyMenu();
    QVERIFY(nav.keyPress(Key::Right));
    QVERIFY(nav.sliding());
    // While the slide runs, both Down and Escape are refused.
    QVERIFY(!nav.keyPress(Key::Down));
    QVERIFY(!nav.keyPress(Key::Escape));
    runToEnd(nav);
    QCOMPARE(nav.page(), 1);
    // Fading out: no more input.
    nav.keyPress(Key::Escape);
    QVERIFY(!nav.keyPress(Key::Down));
    // The Escape started a fade-out that is not ticked, and Down is refused during it.
    QCOMPARE(nav.selected(), -1);
}

void TestOsdMenu::slideEasesBackAndKeepsRow()
{
    const int width = 200;
    // Called with start 0, change 200 and a duration of 60 steps, the curve starts at 0 and ends
    // exactly on 200.
    QCOMPARE(easeOutBack(0, 0, width, 60), 0.0);
    QCOMPARE(easeOutBack(60, 0, width, 60), double(width));
    // It overshoots the target before settling (the "back" ease).
    double most = 0;
    for (int t = 0; t <= 60; ++t)
        most = std::max(most, easeOutBack(t, 0, width, 60));
    // Somewhere along the way it rises above 210, that is 5% past the target.
    QVERIFY(most > width * 1.05);

    OsdNavigation nav = readyMenu();
    nav.keyPress(Key::Right);
    QCOMPARE(nav.arrivingPage(), 1);
    nav.tick();
    QVERIFY(nav.slideOffset(width) < 0); // page 1 comes in from the right
    int ticks = 1;
    while (nav.sliding()) {
        nav.tick();
        ++ticks;
    }
    // Counting the tick taken right after the key press, the slide lasts 61 ticks.
    QCOMPARE(ticks, 61);
    QCOMPARE(nav.page(), 1);
    nav.keyPress(Key::Left);
    nav.tick();
    // Going back, page 0 arrives from the left, so the offset has the opposite sign.
    QVERIFY(nav.slideOffset(width) > 0);
}

void TestOsdMenu::mouse()
{
    OsdGeometry g{120};
    // With 120 as its argument the menu is 193 pixels wide, so x = 192 is its last column.
    QCOMPARE(g.width(), 193);
    QCOMPARE(g.rowAt({10, 50}), 0);
    // Points at y 30 and y 85 fall outside every row's hit area and give -1.
    QCOMPARE(g.rowAt({10, 85}), -1);
    // Rows are 37 pixels apart, so this point is on row 8.
    QCOMPARE(g.rowAt({192, 84 + 37 * 8}), 8);
    QCOMPARE(g.rowAt({10, 30}), -1);

    OsdNavigation nav;
    nav.start();
    QVERIFY(!nav.mouseDown(g.rowHitRect(2).center(), g)); // not yet interactive
    nav = readyMenu();
    QVERIFY(nav.mouseMove(g.rowHitRect(4).center(), g));
    QCOMPARE(nav.selected(), 4);
    // Hovering a page arrow is enough to start a slide; on page 0 there is no page to the left, so
    // hovering its arrow does nothing and returns false.
    QVERIFY(!nav.mouseMove(g.leftArrow().center(), g)); // no page to the left
    QVERIFY(nav.mouseMove(g.rightArrow().center(), g));
    QVERIFY(nav.sliding());
    runToEnd(nav);
    QCOMPARE(nav.page(), 1);
    QVERIFY(!nav.mouseDown({5, 30}, g));
    // The top-left corner of a hit rectangle counts as inside it; row 5 on page 1 runs 9 + 5 = 14.
    QVERIFY(nav.mouseDown(g.rowHitRect(5).topLeft(), g));
    runToEnd(nav);
    QCOMPARE(nav.chosenCommand(), 14);

    nav = readyMenu();
    nav.mouseMove(g.rowHitRect(1).center(), g);
    // A click on the close area closes the menu with no command, even though a row is hovered.
    QVERIFY(nav.mouseDown(g.closeArea().center(), g));
    runToEnd(nav);
    QVERIFY(nav.finished());
    QCOMPARE(nav.chosenCommand(), -1);
}

void TestOsdMenu::hotkeysAndCaptions()
{
    QCOMPARE(osdHotkeyText(0), QStringLiteral("Ctrl+Win+L"));
    QCOMPARE(osdHotkeyText(5), QStringLiteral("Ctrl+0"));
    // Only indexes 0 to 5 have a hotkey; anything outside that range shows "-".
    QCOMPARE(osdHotkeyText(6), QStringLiteral("-"));
    QCOMPARE(osdHotkeyText(-1), QStringLiteral("-"));
    QCOMPARE(osdHotkey(2)->modifiers, int(OsdAlt));
    QCOMPARE(QLatin1String(osdHotkey(3)->caption), QLatin1String("Ctrl + Shift + F12"));
    // the portal's triggers: the desktop's modifier names, then the key's keysym name
    QCOMPARE(osdPortalTrigger(0), QStringLiteral("CTRL+LOGO+l"));
    QCOMPARE(osdPortalTrigger(2), QStringLiteral("ALT+space"));
    QCOMPARE(osdPortalTrigger(3), QStringLiteral("CTRL+SHIFT+F12"));
    QCOMPARE(osdPortalTrigger(6), QString());
    // X grabs only where the keys reach the X display as a whole
    QCOMPARE(osdHotkeyRoute(QStringLiteral("xcb"), false), OsdHotkeyRoute::XGrab);
    // In every case here, a true second argument picks the portal; with false the key is grabbed
    // through X, even for the offscreen platform.
    QCOMPARE(osdHotkeyRoute(QStringLiteral("xcb"), true), OsdHotkeyRoute::Portal);
    QCOMPARE(osdHotkeyRoute(QStringLiteral("wayland-egl"), true), OsdHotkeyRoute::Portal);
    QCOMPARE(osdHotkeyRoute(QStringLiteral("offscreen"), false), OsdHotkeyRoute::XGrab);

    NamedValues values;
    Config config(values);
    config.setConfigBool(kCfgOsdHotkeyEnabled, true);
    config.setConfigInt(kCfgOsdHotkey, 4);
    // The index is reported only while the hotkey is enabled; when it is disabled the result is -1
    // whatever index is stored.
    QCOMPARE(osdHotkeyIndex(config), 4);
    config.setConfigBool(kCfgOsdHotkeyEnabled, false);
    QCOMPARE(osdHotkeyIndex(config), -1);

    // The keys are offset by four from the first user command's keys; in these checks they belong
    // to command 16.
    config.setConfigText(kCfgUserCommand1Title + 4, QStringLiteral("  Calendar  "));
    config.setConfigText(kCfgUserCommand1Path + 4, QStringLiteral(" /usr/bin/cal "));
    // The caption and the path are both trimmed.
    QCOMPARE(osdCaption(16, config, QString()), QStringLiteral("Calendar"));
    QCOMPARE(osdUserCommandPath(16, config), QStringLiteral("/usr/bin/cal"));
    // Command 12 is not a user command, so it has no path.
    QCOMPARE(osdUserCommandPath(12, config), QString());
    // For a web address the caption drops the scheme and shows only the rest.
    QCOMPARE(osdCaption(8, config, QStringLiteral("https://www.example.org")), QStringLiteral("www.example.org"));
    QCOMPARE(osdIcon(12), 11);
    QCOMPARE(osdIcon(1), -1);
}

QTEST_GUILESS_MAIN(TestOsdMenu)
#include "tst_osdmenu.moc"
