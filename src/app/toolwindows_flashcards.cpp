// Registers the flashcards window family with the window hub.
#include "app/application.h"

#include "core/appinfo.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/languages.h"
#include "learning/ui/flashcardwindow.h"
#include "speech/platform/voiceslots.h"

namespace verbo {

void TdmZefData::registerFlashcardsWindow()
{
    m_hub.registerWindow(ToolWindow::Flashcards, [this](int) -> QWidget * {
        TwndZefFlashCard::Environment env;
        env.loadGlossary = [this] {
            TZefDatabaseInfo header;
            std::vector<TKtGlossary> records;
            FlushSaves();
            LoadGlossaryFile(m_values.GetValue(QLatin1String(names::MyGlossary)), header, records);
            return records;
        };
        env.loadStarred = [this] { return configText(kCfgFlashcardState); };
        env.saveStarred = [this](const QString &text) {
            m_config.SetConfigText(kCfgFlashcardState, text);
            QString error;
            if (!m_config.SaveConfig(&error))
                ShowAlert(error, 5000);
        };
        if (m_voiceSlots) {
            m_voiceSlots->LoadVoiceSettings();
            env.speak = [this](const QString &text) {
                if (m_voiceSlots)
                    m_voiceSlots->SpeakExpression(text);
            };
            env.voiceMode = [this] { return m_voiceSlots ? m_voiceSlots->VoiceMode() : 0; };
            env.voiceActions = {m_voiceSlots->Voice0(), m_voiceSlots->Voice1()};
        } else {
            env.voiceMode = [] { return 0; };
        }
        env.openHelp = [this] {
            m_values.SetValue(QStringLiteral("help_page_name"), QStringLiteral("#flashcards"));
            OpenHelp();
        };
        env.defaultStatusText = [this] { return DefaultStatusText(versionText); };
        const std::vector<TZeflangList> languages = LoadLanguageList();
        env.targetFlag = FlagIndex(languages, configText(kCfgTargetLanguage));
        env.nativeFlag = FlagIndex(languages, configText(kCfgNativeLanguage));
        auto *w = new TwndZefFlashCard(std::move(env));
        w->CentreOn(nullptr);
        connect(this, &TdmZefData::languageChanged, w, &TwndZefFlashCard::RetranslateUi);
        return w;
    });
}

} // namespace verbo
