// Registers the osd window family with the window hub.
#include "core/ui/datamodule.h"

#include "core/appinfo.h"
#include "core/localisation.h"
#include "windows/osdmenu.h"
#include "windows/platform/osdhotkey.h"
#include "windows/ui/osdwindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace verbo {

namespace {

// Opens a user command's path with the desktop: a web address in the browser, a program
// started, any other file with its application. False when nothing could be opened.
bool openUserCommand(const QString &path)
{
    const QString target = path.trimmed();
    if (target.isEmpty())
        return false;
    const QFileInfo info(target);
    if (info.isAbsolute() && info.exists()) {
        if (info.isFile() && info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile())
        return QDesktopServices::openUrl(url);
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
        return QDesktopServices::openUrl(url);
    // "www.example.org" without a scheme is a web address too.
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && !target.contains(QLatin1Char(' ')))
        return QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + target));
    return false;
}

} // namespace

void TdmZefData::registerOsdWindow()
{
    // OSD choices 14..17 open the paths of the user commands; one that cannot be opened
    // does nothing.
    if (!hooks.userCommand)
        hooks.userCommand = [this](int choice) { openUserCommand(OsdUserCommandPath(choice, m_config)); };

    m_hub.registerWindow(ToolWindow::Osd, [this](int) -> QWidget * {
        TwndZefOSD::Environment env;
        for (int i = 0; i < kOsdCommands; ++i)
            env.texts.captions << OsdCaption(i, m_config, VendorWebAddress());
        env.texts.title = LocalText(QStringLiteral("[OSD Menu Window]windowOSDmenu_Caption")) +
                          QStringLiteral(" - Verbosaurian ") + versionText;
        env.texts.navigation = LocalText(QStringLiteral("[OSD Menu Window]labelNavigation_Caption"));
        // The hotkey that is registered now ("-" when none could be).
        const auto *grab = findChild<TZefOsdHotkeyGrab *>(QStringLiteral("osdHotkey"), Qt::FindDirectChildrenOnly);
        env.texts.hotkey = OsdHotkeyText(grab ? grab->current() : -1);
        auto *w = new TwndZefOSD(std::move(env));
        connect(w, &TwndZefOSD::chosen, this, [this](int command) { osdChoice = command; });
        return w;
    });
}

} // namespace verbo
