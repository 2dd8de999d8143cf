// The application's OSD hotkey: a key grab on the X display, or in a Wayland session a
// global shortcut the desktop portal keeps for the program.
#include "app/application.h"

#include "desktop/osdmenu.h"
#include "desktop/platform/osdhotkeygrab.h"
#include "desktop/platform/osdhotkeyportal.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace verbo {

namespace {

bool waylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

OsdHotkeyRoute hotkeyRoute() { return osdHotkeyRoute(QGuiApplication::platformName(), waylandSession()); }

void openMenu(Application *data)
{
    // The hotkey does what the tray's OSD entry does: the menu, in idle mode only.
    data->runAction(QStringLiteral("tp_osd"));
}

OsdHotkeyGrab *hotkeyGrabOf(Application *data)
{
    const QString name = QStringLiteral("osdHotkey");
    if (auto *grab = data->findChild<OsdHotkeyGrab *>(name, Qt::FindDirectChildrenOnly))
        return grab;
    auto *grab = new OsdHotkeyGrab(data);
    grab->setObjectName(name);
    QObject::connect(grab, &OsdHotkeyGrab::pressed, data, [data] { openMenu(data); });
    return grab;
}

OsdHotkeyPortal *hotkeyPortalOf(const Application *data, bool create)
{
    const QString name = QStringLiteral("osdHotkeyPortal");
    if (auto *portal = data->findChild<OsdHotkeyPortal *>(name, Qt::FindDirectChildrenOnly))
        return portal;
    if (!create)
        return nullptr;
    auto *app = const_cast<Application *>(data);
    auto *portal = new OsdHotkeyPortal(QDBusConnection::sessionBus(), app);
    portal->setObjectName(name);
    QObject::connect(portal, &OsdHotkeyPortal::pressed, app, [app] { openMenu(app); });
    return portal;
}

} // namespace

bool Application::registerOsdHotkey(QString *error)
{
    const int index = osdHotkeyIndex(m_config);
    if (hotkeyRoute() == OsdHotkeyRoute::Portal) {
        // The desktop answers later (it may ask the learner first); the OSD options say
        // how it went. Nothing is asked of it while no hotkey is chosen.
        if (OsdHotkeyPortal *portal = hotkeyPortalOf(this, index >= 0))
            portal->bind(index);
        return true;
    }
    return hotkeyGrabOf(this)->grab(index, error);
}

OsdHotkeyStatus Application::osdHotkeyStatus(QString *trigger) const
{
    if (hotkeyRoute() == OsdHotkeyRoute::XGrab)
        return OsdHotkeyStatus::Grabbed;
    const OsdHotkeyPortal *portal = hotkeyPortalOf(this, false);
    if (!portal)
        return OsdHotkeyStatus::Grabbed; // no hotkey chosen yet
    switch (portal->state()) {
    case OsdHotkeyPortal::State::Unknown:
    case OsdHotkeyPortal::State::Idle:
        return OsdHotkeyStatus::Grabbed;
    case OsdHotkeyPortal::State::Probing:
    case OsdHotkeyPortal::State::Binding:
        return OsdHotkeyStatus::PortalBinding;
    case OsdHotkeyPortal::State::Bound:
        if (trigger)
            *trigger = portal->triggerDescription();
        return OsdHotkeyStatus::PortalBound;
    case OsdHotkeyPortal::State::Unavailable:
    case OsdHotkeyPortal::State::Refused:
        break;
    }
    return OsdHotkeyStatus::Unavailable;
}

} // namespace verbo
