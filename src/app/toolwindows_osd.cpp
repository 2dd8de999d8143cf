// Registers the osd window family with the window registry.
#include "app/application.h"

#include "core/appinfo.h"
#include "core/localisation.h"
#include "desktop/osdmenu.h"
#include "desktop/platform/osdhotkeygrab.h"
#include "desktop/ui/osdwindow.h"
#include "desktop/usercommand.h"

namespace verbo {

void Application::registerOsdWindow()
{
    // OSD choices 14..17 open the paths of the user commands; one that cannot be opened
    // does nothing.
    if (!hooks.userCommand)
        hooks.userCommand = [this](int choice) { openUserCommand(osdUserCommandPath(choice, m_config)); };

    m_hub.registerWindow(ToolWindowKind::Osd, [this](int) -> QWidget * {
        OsdWindow::Environment env;
        for (int i = 0; i < kOsdCommands; ++i)
            env.texts.captions << osdCaption(i, m_config, vendorWebAddress());
        env.texts.title = localText(QStringLiteral("[OSD Menu Window]windowOSDmenu_Caption")) +
                          QStringLiteral(" - Verbosaurian ") + versionText;
        env.texts.navigation = localText(QStringLiteral("[OSD Menu Window]labelNavigation_Caption"));
        // The hotkey that is registered now ("-" when none could be).
        const auto *grab = findChild<OsdHotkeyGrab *>(QStringLiteral("osdHotkey"), Qt::FindDirectChildrenOnly);
        env.texts.hotkey = osdHotkeyText(grab ? grab->current() : -1);
        auto *w = new OsdWindow(std::move(env));
        connect(w, &OsdWindow::chosen, this, [this](int command) { osdChoice = command; });
        return w;
    });
}

} // namespace verbo
