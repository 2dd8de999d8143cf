#include "app/sessionwindow.h"

#include "app/application.h"
#include "core/backgroundsaver.h"
#include "core/platform/terminationsignals.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

namespace verbo {

namespace {

std::function<void(int)> &exitHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

SessionWindow::SessionWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyVerbosaurian"));
    setAttribute(Qt::WA_DontShowOnScreen, true);
}

void SessionWindow::attach(Application *data)
{
    m_data = data;
    // Logging out: the session may end; the tray icon goes and the process ends at once.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        Q_UNUSED(manager);
        if (m_data)
            m_data->hideTrayIcon();
        exitNow(0);
    });
    // The event loop was told to end: nothing waiting to be written is left behind.
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [] { BackgroundSaver::flushAll(); });
    // Logout without a session manager, shutdown, a closed terminal: the same way out as
    // the tray's Exit, which writes every save still waiting.
    if (!m_termination) {
        m_termination = new TerminationSignals(this);
        connect(m_termination, &TerminationSignals::requested, this, [this] {
            if (m_data)
                m_data->hideTrayIcon();
            exitNow(0);
        });
    }
}

void SessionWindow::setExitHandler(std::function<void(int)> handler) { exitHandler() = std::move(handler); }

void SessionWindow::exitNow(int code)
{
    // Saves still being written finish first: the process ends without unwinding.
    BackgroundSaver::flushAll();
    if (exitHandler()) {
        exitHandler()(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace verbo
