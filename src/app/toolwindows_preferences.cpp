// Registers the preferences window family with the window registry.
#include "app/application.h"

#include "core/folders.h"
#include "core/localisation.h"
#include "desktop/ui/backupui.h"
#include "desktop/ui/preferenceswindow.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voiceslots.h"

namespace verbo {

void Application::registerPreferencesWindow()
{
    m_hub.registerWindow(ToolWindowKind::Preferences, [this](int page) -> QWidget * {
        PreferencesEnvironment env;
        env.config = &m_config;
        env.voiceNames = [this] { return m_voice ? m_voice->voiceNames() : QStringList(); };
        env.voiceLabels = [this] {
            if (!m_voice)
                return QStringList();
            return m_voice->voiceLabels([](QVoice::Gender gender) {
                switch (gender) {
                case QVoice::Male:
                    return localText(QStringLiteral("[Options Voices]voiceMale_Caption"));
                case QVoice::Female:
                    return localText(QStringLiteral("[Options Voices]voiceFemale_Caption"));
                default:
                    return QString();
                }
            });
        };
        env.registerHotkey = [this](QString *error) { return registerOsdHotkey(error); };
        env.interfaceLanguageSaved = [this] {
            localiseTray();
            ToolWindow::retranslateAll();
            Q_EMIT languageChanged();
        };
        env.voiceSettingsSaved = [this] {
            if (m_voiceSlots)
                m_voiceSlots->loadVoiceSettings();
        };
        env.help = [this] {
            m_values.setValue(QStringLiteral("help_page_name"), QStringLiteral("#preferences"));
            runAction(QStringLiteral("tp_help"));
        };
        auto backupEnvironment = [this] {
            BackupEnvironment b;
            b.values = &m_values;
            b.versionText = versionText;
            b.reloadLearningState = [this] { reloadLearnerData(); };
            return b;
        };
        env.backup = [this, backupEnvironment](QWidget *owner) {
            flushSaves();
            runBackup(owner, backupEnvironment());
        };
        env.restore = [this, backupEnvironment](QWidget *owner) {
            flushSaves();
            runRestore(owner, backupEnvironment());
        };
        env.newsFile = m_values.getValue(QLatin1String(names::MyNews));
        env.newVersionAvailable = [this] { return newVersionAvailable; };
        return new PreferencesWindow(std::move(env), page);
    });
}

} // namespace verbo
