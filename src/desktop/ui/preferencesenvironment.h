// What the preferences window needs of the rest of the program.
#pragma once

#include "core/serveraddresses.h"
#include "desktop/osdmenu.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace verbo {

class Config;

struct PreferencesEnvironment {
    // The configuration the option pages edit and Done saves (required).
    Config *config = nullptr;
    // The installed speech voices (none when speech is not available).
    std::function<QStringList()> voiceNames;
    // The same voices as shown in the lists: with language and gender (falls back to the names).
    std::function<QStringList()> voiceLabels;
    // Grabs the OSD hotkey chosen in the configuration; false with the reason on failure.
    std::function<bool(QString *error)> registerHotkey;
    // Where the hotkey stands now, with the desktop's name of its trigger once bound there.
    std::function<OsdHotkeyStatus(QString *trigger)> hotkeyStatus;
    // Done stored a new interface language and loaded it: the tray menu and every other
    // window take its texts.
    std::function<void()> interfaceLanguageSaved;
    // Done saved the configuration: the speech side reads its voice settings again.
    std::function<void()> voiceSettingsSaved;
    // Opens a user command's path; without one the desktop opens it.
    std::function<bool(const QString &path)> openPath;
    // The backup tab's two buttons (each shows its own dialogs and messages).
    std::function<void(QWidget *owner)> backup;
    std::function<void(QWidget *owner)> restore;
    // The help caption button: the manual at the preferences chapter.
    std::function<void()> help;
    // The window is showing: the tray icon stops turning.
    std::function<void()> windowShown;

    // The addresses of the program's servers (a learner's own server), and storing new ones
    // (false with the reason when they cannot be written).
    std::function<ServerAddresses()> serverAddresses;
    std::function<bool(const ServerAddresses &addresses, QString *error)> setServerAddresses;

    // The update tab (hidden when the program is built without the update check).
    bool updateTab = true;
    QString newsFile; // the stored news page (may be missing)
    std::function<QString()> updateDate; // date line of the stored update information
    std::function<QString()> updateCaption; // "up to date" / "new version"; "" when unknown
    std::function<bool()> newVersionAvailable;
    // The stored update information is missing or more than a day old.
    std::function<bool()> updateStale;
    // Fetches news and update information in the background; fetched runs once they are
    // stored (not on failure), before the program offers a newer version.
    std::function<void(QWidget *owner, std::function<void()> fetched, std::function<void()> finished)> refreshUpdate;
    std::function<void(QWidget *owner)> downloadUpdate;

    // The support tab: sends a message in the background and tells done whether the
    // server took it.
    std::function<void(const QString &subject, const QString &email, const QString &message,
                       std::function<void(bool sent)> done)>
        sendSupport;
    QString supportAddress = QStringLiteral("support@verbosaurian.net");
};

} // namespace verbo
