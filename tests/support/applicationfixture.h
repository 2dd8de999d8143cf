// The running program's Application for window tests, in a home of its own: the session
// window and Application are created as the program creates them and torn down in the right
// order. A header only: the tests that include it link verbo_app.
//
//   class TestX : public QObject {
//       test::ApplicationFixture m_app;          // the home is set up with the test object
//       void cleanup() { m_app.stop(); }
//       void someCase() {
//           Application &data = m_app.start();  // minimised, no tray icon, no desktop files
//           m_app.setGeneralOptions();         // name and languages: the windows may open
//           ...
#pragma once

#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "support/testhome.h"

#include <memory>

namespace verbo::test {

class ApplicationFixture {
public:
    TestHome home;

    ApplicationFixture() = default;
    ApplicationFixture(const ApplicationFixture &) = delete;
    ApplicationFixture &operator=(const ApplicationFixture &) = delete;
    ~ApplicationFixture() { stop(); }

    // How the tests start the program: minimised into the tray, without a tray icon and
    // without writing the desktop integration files.
    static Application::StartOptions quietStart()
    {
        Application::StartOptions options;
        options.minimized = true;
        options.showTrayIcon = false;
        options.registerShell = false;
        return options;
    }

    // The session window and the application, not started yet (to watch its signals or plug
    // windows in before the start).
    Application &construct()
    {
        stop();
        m_hidden = std::make_unique<SessionWindow>();
        m_data = std::make_unique<Application>(m_hidden.get());
        return *m_data;
    }

    // Runs the start-up sequence, constructing the application first unless construct()
    // has just made one.
    Application &start(const Application::StartOptions &options = quietStart())
    {
        if (!m_data || m_started)
            construct();
        m_data->create(options);
        m_started = true;
        return *m_data;
    }

    // The application goes first: it still speaks to the session window as it closes.
    void stop()
    {
        m_data.reset();
        m_hidden.reset();
        m_started = false;
    }

    // The general options that the tool windows ask for before they open.
    void setGeneralOptions(const QString &user = QStringLiteral("Ann"), const QString &native = QStringLiteral("HU"),
                           const QString &target = QStringLiteral("EN"))
    {
        m_data->config().setConfigText(kCfgUserName, user);
        m_data->config().setConfigText(kCfgNativeLanguage, native);
        m_data->config().setConfigText(kCfgTargetLanguage, target);
    }

    Application *get() const { return m_data.get(); }
    Application *operator->() const { return m_data.get(); }
    Application &operator*() const { return *m_data; }
    explicit operator bool() const { return bool(m_data); }
    SessionWindow *hiddenForm() const { return m_hidden.get(); }

private:
    std::unique_ptr<SessionWindow> m_hidden;
    std::unique_ptr<Application> m_data;
    bool m_started = false;
};

} // namespace verbo::test
