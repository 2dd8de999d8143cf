// Registers the preferences window family with the window registry.
#include "app/application.h"

#include "core/folders.h"
#include "core/localisation.h"
#include "core/serveraddresses.h"
#include "core/updatedocument.h"
#include "desktop/platform/onlineservices.h"
#include "desktop/ui/backupui.h"
#include "desktop/ui/preferenceswindow.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voiceslots.h"

#include <QPointer>

namespace verbo {

void Application::registerPreferencesWindow()
{
    // The requested page is handed to PreferencesWindow; each call builds a new environment of
    // callbacks.
    m_hub.registerWindow(ToolWindowKind::Preferences, [this](int page) -> QWidget * {
        PreferencesEnvironment env;
        env.config = &m_config;
        // Without a speech engine both lists are empty.
        env.voiceNames = [this] { return m_voice ? m_voice->voiceNames() : QStringList(); };
        env.voiceLabels = [this] {
            if (!m_voice)
                return QStringList();
            // Only male and female get a localised label; any other gender gets an empty string.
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
        env.hotkeyStatus = [this](QString *trigger) { return osdHotkeyStatus(trigger); };
        // The servers file path is read once, when the window is built; the reader and the writer
        // below both capture that copy.
        const QString serversFile = m_values.getValue(QLatin1String(names::MyServers));
        env.serverAddresses = [serversFile] { return readServerAddresses(serversFile); };
        // The addresses reach m_values only after the file was written; on failure false is
        // returned and the values stay as they were.
        env.setServerAddresses = [this, serversFile](const ServerAddresses &addresses, QString *error) {
            if (!writeServerAddresses(serversFile, addresses, error))
                return false;
            applyServerAddresses(m_values, addresses);
            return true;
        };
        // After the interface language is saved, the tray is localised again and every tool window
        // is retranslated. Then languageChanged reaches the windows connected to it.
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
            // Help opens through runAction("tp_help"); the anchor is set first because the help
            // factory consumes it.
            m_values.setValue(QStringLiteral("help_page_name"), QStringLiteral("#preferences"));
            runAction(QStringLiteral("tp_help"));
        };
        // Builds a fresh BackupEnvironment on each call; reloadLearningState lets a restore reload
        // the learner data.
        auto backupEnvironment = [this] {
            BackupEnvironment b;
            b.values = &m_values;
            b.versionText = versionText;
            b.reloadLearningState = [this] { reloadLearnerData(); };
            return b;
        };
        env.backup = [this, backupEnvironment](QWidget *owner) {
            // Waiting saves are flushed first, so no background write is still pending while the
            // files are copied or restored.
            flushSaves();
            runBackup(owner, backupEnvironment());
        };
        env.restore = [this, backupEnvironment](QWidget *owner) {
            flushSaves();
            runRestore(owner, backupEnvironment());
        };
        env.newsFile = m_values.getValue(QLatin1String(names::MyNews));
        env.newVersionAvailable = [this] { return newVersionAvailable; };
#if VERBO_ONLINE
        env.updateDate = [this] {
            UpdateOffer offer;
            return readUpdate(&offer) ? updateDateLine(offer.info.downloaded) : QString();
        };
        env.updateCaption = [this] { return checkForUpdate(false); };
        // The offer is stale when it cannot be read, when its download time does not parse as
        // yyyyMMddHHmmss, or when it is more than one day older than onlineNow.
        env.updateStale = [this] {
            UpdateOffer offer;
            if (!readUpdate(&offer))
                return true;
            const QDateTime when =
                QDateTime::fromString(QString::fromLatin1(offer.info.downloaded), QStringLiteral("yyyyMMddHHmmss"));
            return !when.isValid() || when.addDays(1) < onlineNow();
        };
        env.refreshUpdate = [this](QWidget *owner, std::function<void()> fetched, std::function<void()> finished) {
            // The QPointer shows whether the owner window still exists when the fetch ends.
            // fetched runs only on success, and finished runs either way.
            QPointer<QWidget> window(owner);
            m_online->fetchUpdate([this, window, fetched, finished](bool ok) {
                if (ok) {
                    checkForUpdate(false);
                    updateNewsCaption();
                    fetched();
                }
                finished();
                // The offer is made while the preferences are still open.
                if (window)
                    checkForUpdate(true);
            });
        };
        env.downloadUpdate = [this](QWidget *owner) { startUpdateDownload(owner); };
#else
        // Without VERBO_ONLINE the update tab is switched off and no update callbacks are set.
        env.updateTab = false;
#endif
        // The tray is queued to turn backwards while the message is sent. When the reply comes, it
        // turns forwards, then stops (delays 1 and 3), and only then does done get the result.
        env.sendSupport = [this](const QString &subject, const QString &email, const QString &message,
                                 std::function<void(bool)> done) {
            // The tray icon turns backwards while the message travels.
            queueTrayCommand(1, TrayTurnBackwards);
            m_online->sendSupportMessage(email, subject, message, [this, done](bool sent) {
                queueTrayCommand(1, TrayTurnForwards);
                queueTrayCommand(3, TrayStop);
                done(sent);
            });
        };
        return new PreferencesWindow(std::move(env), page);
    });
}

} // namespace verbo
