/*
 * Holds the fixed tables of the on-screen menu: the selectable hotkeys and the built-in commands
 * with their captions and icons, and reads user commands and the chosen hotkey from Config.
 * OsdNavigation is the menu's state machine: start fades it in, tick advances the fade and any
 * page slide once per timer step, and key and mouse input act only once the fade-in has finished.
 * When the fade-out ends, tick records the chosen command as page times kOsdRows plus row, or -1.
 */
#include "desktop/osdmenu.h"

#include "core/config.h"
#include "core/localisation.h"

#include <array>

namespace verbo {

namespace {

// X keysyms of the hotkeys' keys.
constexpr quint32 kKeyL = 0x006c;
constexpr quint32 kKeySpace = 0x0020;
constexpr quint32 kKeyF12 = 0xffc9;
constexpr quint32 kKeyDigit0 = 0x0030;

// Indexed by the saved hotkey setting; each entry gives modifiers, the key, two display texts and
// the key name osdPortalTrigger uses.
const std::array<OsdHotkey, kOsdHotkeyCount> kHotkeys = {{
    {OsdCtrl | OsdSuper, kKeyL, "Ctrl + Win + L", "Ctrl+Win+L", "l"},
    {OsdCtrl | OsdShift, kKeyL, "Ctrl + Shift + L", "Ctrl+Shift+L", "l"},
    {OsdAlt, kKeySpace, "Alt + Space", "Alt+Space", "space"},
    {OsdCtrl | OsdShift, kKeyF12, "Ctrl + Shift + F12", "Ctrl+Shift+F12", "F12"},
    {OsdCtrl | OsdShift, kKeySpace, "Ctrl + Shift + Space", "Ctrl+Shift+Space", "space"},
    {OsdCtrl, kKeyDigit0, "Ctrl + 0", "Ctrl+0", "0"},
}};

struct CommandInfo {
    const char *key; // entry of [Tray Popup Menu]; null for the web address and user commands
    int icon;
};

// Indexed by command number 0 to 13; commands from 14 up are user commands kept in Config.
const std::array<CommandInfo, 14> kCommands = {{
    {"menuTray_Glossary_Caption", 0},
    {"menuTray_NewExpression_Caption", -1},
    {"menuTray_OnlineDictionaries_Caption", 1},
    {"menuTray_Workbook_Caption", 2},
    {"menuTray_Notes_Caption", 3},
    {"menuTray_Flashcards_Caption", 4},
    {"menuTray_LearningCentre_Caption", 5},
    {"menuTray_Options_Caption", 6},
    {nullptr, 7},
    {"menuTray_NewNote_Caption", -1},
    {"menuTray_Memorize_Caption", 8},
    {"menuTray_Update_Caption", 9},
    {"menuTray_Backup_Caption", 11},
    {"menuTray_Achievements_Caption", 10},
}};

} // namespace

const OsdHotkey *osdHotkey(int index)
{
    // Out-of-range indices, including the -1 from osdHotkeyIndex, give null.
    if (index < 0 || index >= kOsdHotkeyCount)
        return nullptr;
    return &kHotkeys[size_t(index)];
}

QString osdHotkeyText(int index)
{
    const OsdHotkey *key = osdHotkey(index);
    // A missing hotkey shows as "-".
    return key ? QLatin1String(key->osdText) : QStringLiteral("-");
}

QString osdPortalTrigger(int index)
{
    const OsdHotkey *key = osdHotkey(index);
    if (!key)
        return QString();
    QStringList parts;
    // Modifiers are added in a fixed order, so index 3 gives CTRL+SHIFT+F12 and index 0 gives
    // CTRL+LOGO+l.
    if (key->modifiers & OsdCtrl)
        parts << QStringLiteral("CTRL");
    if (key->modifiers & OsdAlt)
        parts << QStringLiteral("ALT");
    if (key->modifiers & OsdShift)
        parts << QStringLiteral("SHIFT");
    if (key->modifiers & OsdSuper)
        parts << QStringLiteral("LOGO");
    parts << QLatin1String(key->keyName);
    return parts.join(QLatin1Char('+'));
}

OsdHotkeyRoute osdHotkeyRoute(const QString &platformName, bool waylandSession)
{
    // Any Wayland platform plugin, or the xcb plugin running inside a Wayland session, uses the
    // portal; otherwise the key is grabbed through X.
    if (platformName.startsWith(QLatin1String("wayland")))
        return OsdHotkeyRoute::Portal;
    return waylandSession && platformName == QLatin1String("xcb") ? OsdHotkeyRoute::Portal : OsdHotkeyRoute::XGrab;
}

int osdHotkeyIndex(const Config &config)
{
    // Returns -1 when the hotkey is switched off or the stored text is not a number; the range is
    // checked later by osdHotkey.
    if (!config.configBool(kCfgOsdHotkeyEnabled))
        return -1;
    bool ok = false;
    const int index = config.configText(kCfgOsdHotkey).toInt(&ok);
    return ok ? index : -1;
}

QString osdCaption(int command, const Config &config, const QString &webAddress)
{
    // User commands keep their config entries two apart, so command 16 reads kCfgUserCommand1Title
    // + 4.
    if (command >= 14 && command < kOsdCommands)
        return config.configText(kCfgUserCommand1Title + 2 * (command - 14)).trimmed();
    if (command < 0 || command >= int(kCommands.size()))
        return QString();
    const CommandInfo &c = kCommands[size_t(command)];
    if (!c.key) {
        QString shown = webAddress;
        for (const char *scheme : {"https://", "http://"})
            if (shown.startsWith(QLatin1String(scheme)))
                shown = shown.mid(int(qstrlen(scheme)));
        return shown;
    }
    return localText(QStringLiteral("[Tray Popup Menu]") + QLatin1String(c.key));
}

int osdIcon(int command)
{
    if (command < 0 || command >= int(kCommands.size()))
        return -1;
    return kCommands[size_t(command)].icon;
}

QString osdUserCommandPath(int command, const Config &config)
{
    if (command < 14 || command >= kOsdCommands)
        return QString();
    return config.configText(kCfgUserCommand1Path + 2 * (command - 14)).trimmed();
}

int OsdGeometry::rowAt(const QPoint &p) const
{
    // Rows are tested in order, so the first row whose hit rectangle holds p wins; -1 means no
    // row.
    for (int r = 0; r < kOsdRows; ++r)
        if (rowHitRect(r).contains(p))
            return r;
    return -1;
}

// Ease-out with overshoot: runs from b at t=0 to b+c at t=d, going past b+c on the way; s sets the
// overshoot.
double easeOutBack(double t, double b, double c, double d)
{
    constexpr double s = 1.70158;
    const double u = t / d - 1;
    return c * (u * u * ((s + 1) * u + s) + 1) + b;
}

// Resets every field to its default and begins fading in, 10 alpha per tick.
void OsdNavigation::start()
{
    *this = OsdNavigation{};
    m_fadeStep = 1;
}

bool OsdNavigation::keyPress(Key key)
{
    // Input is ignored until the fade-in ends and while a page slide runs.
    if (!m_interactive || sliding())
        return false;
    switch (key) {
    case Key::Down:
        // Adding 10 and 8 keeps the left side non-negative even when nothing is selected (-1),
        // where C++ % would otherwise give a negative row.
        m_selected = (m_selected + 10) % kOsdRows;
        return true;
    case Key::Up:
        m_selected = (m_selected + 8) % kOsdRows;
        return true;
    case Key::Right:
        // Right slides only from the first page, and Left only from the second.
        if (m_page != 0)
            return false;
        startSlide();
        return true;
    case Key::Left:
        if (m_page != 1)
            return false;
        startSlide();
        return true;
    case Key::Enter:
        // Enter needs a selected row; Escape clears the selection so the fade-out ends with no
        // command.
        if (m_selected < 0)
            return false;
        fadeOut();
        return true;
    case Key::Escape:
        m_selected = -1;
        fadeOut();
        return true;
    case Key::Other:
        break;
    }
    return false;
}

bool OsdNavigation::mouseMove(const QPoint &p, const OsdGeometry &g)
{
    if (!m_interactive || sliding())
        return false;
    // Hovering the arrow that points to the other page starts the slide.
    if ((m_page == 1 && g.leftArrow().contains(p)) || (m_page == 0 && g.rightArrow().contains(p))) {
        startSlide();
        return true;
    }
    const int row = g.rowAt(p);
    if (row < 0 || row == m_selected)
        return false;
    m_selected = row;
    return true;
}

bool OsdNavigation::mouseDown(const QPoint &p, const OsdGeometry &g)
{
    // Unlike mouseMove, a click is taken even while a page slide runs.
    if (!m_interactive)
        return false;
    // Clicking the close area fades out with no selection.
    if (g.closeArea().contains(p)) {
        m_selected = -1;
        fadeOut();
        return true;
    }
    const int row = g.rowAt(p);
    if (row < 0)
        return false;
    m_selected = row;
    fadeOut();
    return true;
}

void OsdNavigation::cancel()
{
    m_selected = -1;
    fadeOut();
}

bool OsdNavigation::tick()
{
    bool changed = false;
    if (m_fadeStep != 0) {
        // Fade-in adds 10 per tick and fade-out subtracts 20, since fadeOut sets the step to -2.
        m_alpha += 10 * m_fadeStep;
        if (m_alpha <= 0) {
            m_alpha = 0;
            m_fadeStep = 0;
            m_finished = true;
            // Example: row 2 on the second page gives kOsdRows + 2.
            m_chosen = m_selected >= 0 ? m_page * kOsdRows + m_selected : -1;
        } else if (m_alpha > 254) {
            m_alpha = 255;
            m_fadeStep = 0;
            // Input becomes possible only once alpha reaches 255.
            m_interactive = true;
        }
        changed = true;
    }
    if (m_slideDir != 0) {
        // A slide takes kSlideSteps + 1 ticks; the last one switches the page and ends the slide.
        if (m_slideStep < kSlideSteps) {
            ++m_slideStep;
        } else {
            m_page += m_slideDir;
            m_slideDir = 0;
            m_slideStep = 0;
        }
        changed = true;
    }
    return changed;
}

double OsdNavigation::slideOffset(int menuWidth) const
{
    if (!m_slideDir)
        return 0;
    // The offset moves from 0 to a full menu width against the slide direction, overshooting
    // slightly near the end.
    return easeOutBack(m_slideStep, 0, -m_slideDir * double(menuWidth), kSlideSteps);
}

void OsdNavigation::startSlide()
{
    m_slideDir = m_page == 0 ? 1 : -1;
    m_slideStep = 0;
}

void OsdNavigation::fadeOut()
{
    // Input stops at once, so nothing changes the selection during the fade-out.
    m_interactive = false;
    m_fadeStep = -2;
}

} // namespace verbo
