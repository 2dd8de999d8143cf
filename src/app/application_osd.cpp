// The application's OSD hotkey.
#include "app/application.h"

#include "desktop/osdmenu.h"
#include "desktop/platform/osdhotkeygrab.h"

namespace verbo {

namespace {

OsdHotkeyGrab *hotkeyGrabOf(Application *data)
{
    const QString name = QStringLiteral("osdHotkey");
    if (auto *grab = data->findChild<OsdHotkeyGrab *>(name, Qt::FindDirectChildrenOnly))
        return grab;
    auto *grab = new OsdHotkeyGrab(data);
    grab->setObjectName(name);
    // The hotkey does what the tray's OSD entry does: the menu, in idle mode only.
    QObject::connect(grab, &OsdHotkeyGrab::pressed, data, [data] { data->runAction(QStringLiteral("tp_osd")); });
    return grab;
}

} // namespace

bool Application::registerOsdHotkey(QString *error)
{
    return hotkeyGrabOf(this)->grab(osdHotkeyIndex(m_config), error);
}

} // namespace verbo
