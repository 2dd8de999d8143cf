// The program's hidden web page: a browser page that is never shown, created with its web
// engine only when it first loads something. It opens no new windows, and a navigation
// filter may refuse addresses.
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
    // True once the web engine has been started.
    bool started() const { return m_page != nullptr; }

    void load(const QUrl &url) override;
    void stop() override;
    void runScript(const QString &script, const QJsonArray &values, ScriptDone done = {}) override;

    // The web engine refuses to run as root unless its sandbox is off; call before the
    // application object exists.
    static void prepareEnvironment();

private:
    class Page;
    void ensurePage();

    Page *m_page = nullptr;
    std::function<bool(const QUrl &url)> m_accept;
};

} // namespace verbo
