// Registers the flashcards window family with the window registry.
#include "app/application.h"

#include "core/appinfo.h"
#include "core/glossarydocument.h"
#include "core/languages.h"
#include "learning/ui/flashcardwindow.h"
#include "speech/platform/voiceslots.h"

namespace verbo {

// The factory ignores its int argument; each call builds a fresh Environment whose callbacks
// capture this and read the configuration and voice slots when they run.
void Application::registerFlashcardsWindow()
{
    m_hub.registerWindow(ToolWindowKind::Flashcards, [this](int) -> QWidget * {
        FlashcardWindow::Environment env;
        env.glossary = &glossaryDocument();
        env.loadStarred = [this] { return configText(kCfgFlashcardState); };
        // The starred state is saved to the configuration at once; a failed save shows its error
        // as an alert instead of failing silently.
        env.saveStarred = [this](const QString &text) {
            m_config.setConfigText(kCfgFlashcardState, text);
            QString error;
            if (!m_config.saveConfig(&error))
                showAlert(error, 5000);
        };
        // Voice settings are reloaded whenever a window is built; without voice slots the window
        // gets no speak callback or voice actions, and voiceMode always returns 0.
        if (m_voiceSlots) {
            m_voiceSlots->loadVoiceSettings();
            env.speak = [this](const QString &text) {
                // Checked again at call time, because the callback may run long after the window
                // was built.
                if (m_voiceSlots)
                    m_voiceSlots->speakExpression(text);
            };
            env.voiceMode = [this] { return m_voiceSlots ? m_voiceSlots->voiceMode() : 0; };
            env.voiceActions = {m_voiceSlots->voice0(), m_voiceSlots->voice1()};
        } else {
            env.voiceMode = [] { return 0; };
        }
        env.openHelp = [this] {
            // The anchor is set first because the help factory reads help_page_name and then
            // clears it.
            m_values.setValue(QStringLiteral("help_page_name"), QStringLiteral("#flashcards"));
            openHelp();
        };
        env.defaultStatusText = [this] { return defaultStatusText(versionText); };
        const std::vector<LanguageList> languages = loadLanguageList();
        // Flags are looked up once, from trimmed language codes, when the window is built.
        env.targetFlag = flagIndex(languages, configText(kCfgTargetLanguage).trimmed());
        env.nativeFlag = flagIndex(languages, configText(kCfgNativeLanguage).trimmed());
        auto *w = new FlashcardWindow(std::move(env));
        w->centreOn(nullptr);
        connect(this, &Application::languageChanged, w, &FlashcardWindow::retranslateUi);
        return w;
    });
}

} // namespace verbo
