// The program's web page: created with its web engine only when it is first needed, hidden
// (the workbook's translation) or shown in a view (the online dictionaries). It opens no
// new windows inside the program: a page's new window is handed to a handler with its
// address. A navigation filter may refuse addresses. Local files are out of its reach.
#pragma once

#include "workspace/webpagedriver.h"

#include <functional>
#include <memory>

class QWebEnginePage;

namespace verbo {

class WebEnginePageDriver : public WebPageDriver {
    Q_OBJECT
public:
    explicit WebEnginePageDriver(QObject *parent = nullptr);
    ~WebEnginePageDriver() override;

    // Answers false for an address the page may not go to (asked for every navigation).
    void setNavigationFilter(std::function<bool(const QUrl &url)> accept) { m_accept = std::move(accept); }
    // Gets the address of every new window a page asks for (the window itself is never
    // opened); without a handler new windows are dropped.
    void setNewWindowHandler(std::function<void(const QUrl &url)> handler) { m_newWindow = std::move(handler); }
    // True once the web engine has been started.
    bool started() const { return m_page != nullptr; }
    // The page, started now if need be (to be shown in a view).
    QWebEnginePage *page();
    // The address shown now (empty before the first load).
    QUrl url() const;

    void load(const QUrl &url) override;
    void stop() override;
    void runScript(const QString &script, const QJsonArray &values, ScriptDone done = {}) override;

    // What the engine needs of the process; call before the application object exists.
    static void prepareEnvironment();
    // True when running as root with the engine's sandbox on: its pages will not start.
    // Only the tests and the start scripts turn the sandbox off (QTWEBENGINE_DISABLE_SANDBOX),
    // never the program on a user's behalf.
    static bool sandboxRefusesUs();

Q_SIGNALS:
    void loadStarted();

private:
    class Page;
    class WindowCatcher;
    void ensurePage();

    Page *m_page = nullptr;
    std::function<bool(const QUrl &url)> m_accept;
    std::function<void(const QUrl &url)> m_newWindow;
};

} // namespace verbo
