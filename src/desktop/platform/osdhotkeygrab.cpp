/*
 * Grabs one on-screen-menu hotkey on the X root window and reports its presses. grab() turns the
 * hotkey's keysym into every keycode the keyboard maps to it, and grabs each keycode with the
 * hotkey's modifiers in four variants, with and without Caps Lock and Num Lock. release() ungrabs
 * that same set, using m_keycodes and m_modifiers. After the first successful grab the object
 * installs itself as a native event filter, and nativeEventFilter() consumes matching key events
 * and emits pressed() through a queued call.
 */
#include "desktop/platform/osdhotkeygrab.h"

#include "desktop/osdmenu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace verbo {

namespace {

// The modifiers that may be on without changing the combination: Caps Lock and Num Lock.
constexpr quint16 kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these four modifiers are compared in nativeEventFilter(). Lock bits and every other bit in
// the event state are masked out, so a press with Num Lock on still matches.
constexpr quint16 kRelevantMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Returns the XCB connection of the running application. It is null when the application is not a
// QGuiApplication or has no X11 native interface.
xcb_connection_t *connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Returns the root window of the first screen in the setup, or XCB_WINDOW_NONE when the setup
// lists no screen.
xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Maps the menu's modifier flags to X modifier bits, with Alt as Mod1 and Super as Mod4. For
// example, Ctrl plus Shift gives CONTROL|SHIFT.
quint16 xcbModifiers(int modifiers)
{
    quint16 mask = 0;
    if (modifiers & OsdCtrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & OsdShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & OsdAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & OsdSuper)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

OsdHotkeyGrab::OsdHotkeyGrab(QObject *parent) : QObject(parent) {}

OsdHotkeyGrab::~OsdHotkeyGrab()
{
    release();
    // The filter is removed only if it was installed, and only while the application object still
    // exists.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Sends one ungrab per keycode and lock variant, so two keycodes give eight requests, using the
// modifiers stored at grab time. The fields are reset even when no connection is left.
void OsdHotkeyGrab::release()
{
    xcb_connection_t *c = connection();
    if (c && !m_keycodes.empty()) {
        const xcb_window_t root = rootWindow(c);
        for (quint8 code : m_keycodes)
            for (quint16 lock : kLockMasks)
                xcb_ungrab_key(c, code, root, quint16(m_modifiers | lock));
        xcb_flush(c);
    }
    m_keycodes.clear();
    m_modifiers = 0;
    m_index = -1;
}

bool OsdHotkeyGrab::grab(int index, QString *error)
{
    // Any earlier grab is given back first, so a failure below leaves no hotkey grabbed at all.
    release();
    const OsdHotkey *key = osdHotkey(index);
    // An index without a hotkey means "none": nothing is grabbed, m_index stays -1, and the call
    // counts as a success.
    if (!key)
        return true;
    xcb_connection_t *c = connection();
    if (!c || xcb_connection_has_error(c)) {
        if (error)
            *error = QStringLiteral("no X display: global hotkeys are not available on this desktop");
        return false;
    }
    const xcb_window_t root = rootWindow(c);
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t *codes = symbols ? xcb_key_symbols_get_keycode(symbols, key->keysym) : nullptr;
    std::vector<quint8> keycodes;
    // The keycode list ends at XCB_NO_SYMBOL and is freed with free(). A keysym found on two keys
    // yields two keycodes, and both are grabbed.
    for (xcb_keycode_t *p = codes; p && *p != XCB_NO_SYMBOL; ++p)
        keycodes.push_back(*p);
    std::free(codes);
    if (symbols)
        xcb_key_symbols_free(symbols);
    if (keycodes.empty()) {
        if (error)
            *error = QStringLiteral("the keyboard has no key for %1").arg(QLatin1String(key->caption));
        return false;
    }

    const quint16 modifiers = xcbModifiers(key->modifiers);
    // All grab requests are sent before any is checked, so the checks wait on requests that are
    // already in flight.
    std::vector<xcb_void_cookie_t> cookies;
    for (quint8 code : keycodes)
        for (quint16 lock : kLockMasks)
            cookies.push_back(xcb_grab_key_checked(c, 1, root, quint16(modifiers | lock), code, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
    bool taken = false;
    // An error reply to any single grab marks the whole combination as taken. Each error is freed.
    for (const xcb_void_cookie_t &cookie : cookies)
        if (xcb_generic_error_t *e = xcb_request_check(c, cookie)) {
            taken = true;
            std::free(e);
        }
    // These are stored before the check for "taken", so that release() can ungrab the variants
    // that did succeed.
    m_keycodes = keycodes;
    m_modifiers = modifiers;
    if (taken) {
        // Give back whatever part of the combination was grabbed.
        m_index = index;
        release();
        if (error)
            *error = QStringLiteral("%1 is already taken by another program").arg(QLatin1String(key->caption));
        return false;
    }
    m_index = index;
    // The filter is installed once, on the first successful grab, and stays for the object's life.
    // With no keycodes it ignores every event.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
}

bool OsdHotkeyGrab::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_keycodes.empty() || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The high bit of response_type marks events sent by another client; masking it treats those
    // events like real ones.
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    bool ours = false;
    for (quint8 code : m_keycodes)
        ours = ours || key->detail == code;
    // Only an exact match of the four relevant modifiers counts. With Ctrl+Shift grabbed, a press
    // of Ctrl+Shift+Alt with the key passes through.
    if (!ours || (key->state & kRelevantMasks) != m_modifiers)
        return false;
    // Both the press and the release of the hotkey are consumed, but only the press emits
    // pressed(). The call is queued, so receivers run after the filter has returned.
    if (type == XCB_KEY_PRESS)
        QMetaObject::invokeMethod(this, &OsdHotkeyGrab::pressed, Qt::QueuedConnection);
    return true;
}

} // namespace verbo
