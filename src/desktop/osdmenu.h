// The on-screen menu without its window: the six hotkeys, the eighteen commands and the
// state of the menu (page, selected row, fading, sliding) with its keyboard and mouse rules.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace verbo {

class Config;

// ---- hotkeys -----------------------------------------------------------------------------

enum OsdModifier { OsdCtrl = 1, OsdShift = 2, OsdAlt = 4, OsdSuper = 8 };

struct OsdHotkey {
    int modifiers = 0; // OsdModifier bits
    quint32 keysym = 0; // X keysym of the key (l, space, F12, 0)
    const char *caption = ""; // as on the option's radio button: "Ctrl + Win + L"
    const char *osdText = ""; // as drawn in the menu: "Ctrl+Win+L"
    const char *keyName = ""; // the key's name in desktop shortcut triggers: "l", "space", "F12"
};
constexpr int kOsdHotkeyCount = 6;
// The hotkey of index 0..5; null for any other index.
const OsdHotkey *osdHotkey(int index);
// The text the menu shows for the hotkey of index ("-" when there is none).
QString osdHotkeyText(int index);
// The hotkey of index as a desktop shortcut trigger ("CTRL+SHIFT+l", the form the desktop
// portal's global shortcuts take as preferred trigger); empty for no hotkey.
QString osdPortalTrigger(int index);
// How the global hotkey is registered: a key grab on the X display, or, in a Wayland
// session (also for a program that runs under XWayland there, where an X grab sees keys
// only while one of its own windows has the focus), through the desktop portal.
enum class OsdHotkeyRoute { XGrab, Portal };
OsdHotkeyRoute osdHotkeyRoute(const QString &platformName, bool waylandSession);
// Where the hotkey stands, as the OSD options tell the learner.
enum class OsdHotkeyStatus {
    Grabbed, // an X key grab, or no hotkey chosen
    PortalBinding, // the desktop is asked; it may ask the learner
    PortalBound, // the desktop holds it as a global shortcut
    Unavailable, // the desktop lets no program register one (or declined it)
};
// The hotkey index to register: value 122 when value 121 is on, else -1 (none).
int osdHotkeyIndex(const Config &config);

// ---- commands ----------------------------------------------------------------------------

constexpr int kOsdRows = 9;
constexpr int kOsdCommands = 18;
// The caption of command 0..17 (user commands: their trimmed titles).
QString osdCaption(int command, const Config &config, const QString &webAddress);
// The cell of the icon strip for a command, -1 for none.
int osdIcon(int command);
// The trimmed path of user command 14..17; empty for other commands.
QString osdUserCommandPath(int command, const Config &config);

// ---- geometry ----------------------------------------------------------------------------

struct OsdGeometry {
    int captionWidth = 0; // W: the widest caption

    int width() const { return captionWidth + 73; }
    static constexpr int height() { return 436; }
    static int rowTop(int row) { return 52 + 37 * row; }
    QRect rowHitRect(int row) const { return QRect(QPoint(0, 50 + 37 * row), QPoint(width(), 84 + 37 * row)); }
    QRect leftArrow() const { return QRect(QPoint(width() / 2 - 12, 387), QPoint(width() / 2 - 3, 396)); }
    QRect rightArrow() const { return QRect(QPoint(width() / 2 + 3, 387), QPoint(width() / 2 + 12, 396)); }
    QRect closeArea() const { return QRect(QPoint(captionWidth + 52, 0), QPoint(width(), 21)); }
    // The row under a point, -1 for none.
    int rowAt(const QPoint &p) const;
};

// easeOutBack(t, b, c, d) with the overshoot 1.70158.
double easeOutBack(double t, double b, double c, double d);

// ---- the menu's state --------------------------------------------------------------------

class OsdNavigation {
public:
    enum class Key { Up, Down, Left, Right, Enter, Escape, Other };
    static constexpr int kSlideSteps = 60;

    // Starts fading in on page 0 with no row selected.
    void start();

    int page() const { return m_page; }
    int selected() const { return m_selected; }
    bool interactive() const { return m_interactive; }
    int alpha() const { return m_alpha; }
    int fadeStep() const { return m_fadeStep; }
    bool sliding() const { return m_slideDir != 0; }
    int slideDirection() const { return m_slideDir; }
    int slideStep() const { return m_slideStep; }
    bool finished() const { return m_finished; }
    // page * 9 + row of the chosen command once finished; -1 for none.
    int chosenCommand() const { return m_chosen; }

    // A key while the menu is up. True when the state changed.
    bool keyPress(Key key);
    // The mouse rests on p; true when the state changed.
    bool mouseMove(const QPoint &p, const OsdGeometry &g);
    // A button went down at p; true when the state changed.
    bool mouseDown(const QPoint &p, const OsdGeometry &g);
    // Closes without a command (fades out).
    void cancel();
    // One timer step. True when something is to be drawn again.
    bool tick();

    // Horizontal offset of the leaving page during a slide (0 otherwise).
    double slideOffset(int menuWidth) const;
    // The page arriving during a slide (the current page otherwise).
    int arrivingPage() const { return m_slideDir ? m_page + m_slideDir : m_page; }

private:
    void startSlide();
    void fadeOut();

    int m_page = 0;
    int m_selected = -1;
    bool m_interactive = false;
    int m_alpha = 0;
    int m_fadeStep = 0;
    int m_slideDir = 0;
    int m_slideStep = 0;
    bool m_finished = false;
    int m_chosen = -1;
};

} // namespace verbo
