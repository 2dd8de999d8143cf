/*
 * Checks, before the GUI starts, whether a display server answers, and holds Qt's log messages
 * while the GUI starts. graphicalSessionAvailable takes the platform from -platform or
 * QT_QPA_PLATFORM and probes X11 with an xcb connection or Wayland by connecting to its socket;
 * with no platform named, either server will do. GuiStartGuard installs its own message handler
 * for its lifetime: a fatal message prints the guard's text and exits with status 1, and any other
 * message is kept and replayed through the previous handler when the guard is destroyed. The
 * guard's state sits in file-scope globals shared by every guard.
 */
#include "app/displaycheck.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace verbo {

namespace {

bool xServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb reports a failed connection through xcb_connection_has_error, so the pointer alone does
    // not prove success.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

bool waylandAnswers()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        // A relative name is found in the runtime folder, e.g. "wayland-0" with "/run/user/1000"
        // gives "/run/user/1000/wayland-0".
        name = runtime + '/' + name;
    }
    sockaddr_un address{};
    // The path needs room for its terminating zero; the zeroed address supplies it after the copy.
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The connect only succeeds if a compositor listens on the socket; the socket is closed
    // straight away either way.
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

QByteArray requestedPlatform(int argc, char **argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A -platform argument overrides the environment, and the last one wins; i + 1 < argc ensures
    // a value follows it.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            platform = argv[i + 1];
    // "xcb:option=..." and fallback lists "wayland;xcb": the first entry decides.
    platform = platform.split(';').constFirst().trimmed();
    // "wayland;xcb" gives "wayland", and "xcb:option=x" gives "xcb".
    return platform.split(':').constFirst();
}

QString g_guardMessage;
QtMessageHandler g_previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage> g_held;

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(g_guardMessage));
        std::fflush(stderr);
        ::_exit(1);
    }
    Q_UNUSED(context);
    // Messages are held, not printed; the context is dropped, so the replay carries only type and
    // text.
    g_held.append({type, text});
}

} // namespace

bool graphicalSessionAvailable(int argc, char **argv)
{
    const QByteArray platform = requestedPlatform(argc, argv);
    if (platform == "xcb")
        return xServerAnswers();
    // startsWith also admits variants such as "wayland-egl".
    if (platform.startsWith("wayland"))
        return waylandAnswers();
    if (!platform.isEmpty())
        return true; // offscreen, minimal, vnc, eglfs ...: nothing to ask
    return xServerAnswers() || waylandAnswers();
}

GuiStartGuard::GuiStartGuard(QString message)
{
    g_guardMessage = std::move(message);
    g_held.clear();
    g_previousHandler = qInstallMessageHandler(guardHandler);
}

GuiStartGuard::~GuiStartGuard()
{
    qInstallMessageHandler(g_previousHandler);
    // Fatal messages never reach the list, so the default case replays critical ones.
    const QList<HeldMessage> held = std::exchange(g_held, {});
    for (const HeldMessage &m : held) {
        switch (m.type) {
        case QtDebugMsg:
            qDebug("%s", qPrintable(m.text));
            break;
        case QtInfoMsg:
            qInfo("%s", qPrintable(m.text));
            break;
        case QtWarningMsg:
            qWarning("%s", qPrintable(m.text));
            break;
        default:
            qCritical("%s", qPrintable(m.text));
            break;
        }
    }
}

} // namespace verbo
