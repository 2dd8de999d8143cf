// Registers the glossary window family with the window registry.
#include "app/application.h"

#include "core/appinfo.h"
#include "core/glossarydocument.h"
#include "workspace/ui/glossarywindow.h"

#include <QDesktopServices>

namespace verbo {

void Application::registerGlossaryWindows()
{
    // The requested page is handed straight to GlossaryWindow.
    m_hub.registerWindow(ToolWindowKind::Glossary, [this](int page) -> QWidget * {
        WorkspaceEnvironment env;
        env.values = &m_values;
        env.configText = [this](int n) { return configText(n); };
        // Each configuration text is written and saved at once; a failed save shows its error as
        // an alert.
        env.saveConfigText = [this](int n, const QString &text) {
            m_config.setConfigText(n, text);
            QString error;
            if (!m_config.saveConfig(&error))
                showAlert(error, 5000);
        };
        env.glossary = &glossaryDocument();
        // The level lookup is built from the learn state as it is when the window opens.
        env.levelOf = levelLookupFor(learnState());
        env.voiceSlots = m_voiceSlots;
        env.voiceService = m_voiceService;
        env.voiceCatalog = m_voiceCatalog;
        env.showHelp = [this](const QString &anchor) {
            // Callers pass a bare anchor and the '#' is added here: "search" becomes "#search" in
            // help_page_name, which the help factory consumes.
            m_values.setValue(QStringLiteral("help_page_name"), QLatin1Char('#') + anchor);
            openHelp();
        };
        env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
        env.trayCommand = [this](int delay, int code) { queueTrayCommand(delay, code); };
        env.defaultStatusText = [this] { return defaultStatusText(versionText); };
        // Bug reports from this window carry no receiver object and use the common error caption.
        env.bugReport = [this](const QString &window, const QString &what) {
            showBugReport(bugReport(window, nullptr, what),
                          QStringLiteral("[Common Bug Report]labelErrorOccured_Caption"));
        };
        auto *w = new GlossaryWindow(std::move(env), page);
        connect(this, &Application::languageChanged, w, &GlossaryWindow::retranslateUi);
        return w;
    });
}

} // namespace verbo
