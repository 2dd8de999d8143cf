/*
 * A WebPageDriver built on a hidden, lazily created Qt WebEngine page with its own off-the-record
 * profile. Page forwards navigation decisions to the owner's m_accept filter. It turns new-window
 * requests into WindowCatcher objects, which pass the new window's first address to m_newWindow
 * instead of opening it. load creates the page on first use, while stop, url and runScript do
 * nothing or return empty values until then. Script results reach callers only while the driver
 * still exists.
 */
#include "workspace/platform/webenginepagedriver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace verbo {

// Stands in for a new window a page asked for: it learns the window's address from its
// first navigation, hands it on and goes, without loading anything.
class WebEnginePageDriver::WindowCatcher : public QWebEnginePage {
public:
    WindowCatcher(QWebEngineProfile *profile, WebEnginePageDriver *owner)
        : QWebEnginePage(profile, owner), m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // Only the first main-frame navigation is handed on; every navigation, including this one,
        // is refused, so the catcher never loads anything. The QPointer check covers a driver
        // destroyed before the catcher navigates.
        if (isMainFrame && !m_handed) {
            m_handed = true;
            if (m_owner && m_owner->m_newWindow && url.isValid() && !url.isLocalFile())
                m_owner->m_newWindow(url);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<WebEnginePageDriver> m_owner;
    bool m_handed = false;
};

class WebEnginePageDriver::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, WebEnginePageDriver *owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // Returning nullptr refuses the new window when no one wants new windows.
        if (!m_owner->m_newWindow)
            return nullptr;
        return new WindowCatcher(profile(), m_owner);
    }
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Without a filter every navigation is accepted.
        return !m_owner->m_accept || m_owner->m_accept(url);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    WebEnginePageDriver *m_owner;
};

WebEnginePageDriver::WebEnginePageDriver(QObject *parent) : WebPageDriver(parent) {}

WebEnginePageDriver::~WebEnginePageDriver()
{
    if (m_page) {
        // The page's signals are cut first so nothing emitted while it is destroyed reaches this
        // half-destroyed driver. The page is deleted here, before the profile, which is a child of
        // this object and goes later.
        m_page->disconnect(this);
        delete m_page;
    }
}

// Qt WebEngine needs this attribute set before the application object is constructed, so this must
// be called first.
void WebEnginePageDriver::prepareEnvironment() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

bool WebEnginePageDriver::sandboxRefusesUs()
{
    // the engine's sandbox will not run for root; only the caller may choose to turn it off
    return ::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX");
}

void WebEnginePageDriver::ensurePage()
{
    if (m_page)
        return;
    // an off-the-record profile of its own: the hidden page keeps nothing on disk
    auto *profile = new QWebEngineProfile(this);
    // m_page is not a QObject child of this, which is why the destructor deletes it explicitly.
    m_page = new Page(profile, this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    // a page's window.open reaches createWindow, where it is caught
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebPageDriver::loadFinished);
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebEnginePageDriver::loadStarted);
}

QWebEnginePage *WebEnginePageDriver::page()
{
    ensurePage();
    return m_page;
}

QUrl WebEnginePageDriver::url() const { return m_page ? m_page->url() : QUrl(); }

void WebEnginePageDriver::load(const QUrl &url)
{
    ensurePage();
    m_page->load(url);
}

void WebEnginePageDriver::stop()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEnginePageDriver::runScript(const QString &script, const QJsonArray &values, ScriptDone done)
{
    // Without a page the callback still runs at once with an invalid QVariant, so a caller waiting
    // on it, such as PageTranslation's m_waitingForScript, is released.
    if (!m_page) {
        if (done)
            done(QVariant());
        return;
    }
    // The result arrives asynchronously; the QPointer drops it if the driver has been destroyed by
    // then.
    QPointer<WebEnginePageDriver> self(this);
    m_page->runJavaScript(wrapScript(script, values), [self, done = std::move(done)](const QVariant &result) {
        if (self && done)
            done(result);
    });
}

} // namespace verbo
