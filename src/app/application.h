// Application: the centre of the running program. It holds the tray icon and its
// menu, the main timer with the tray animation and command queue, the named values, and
// one reference per tool window, and opens every tool window.
#pragma once

#include "app/windowregistry.h"
#include "core/config.h"
#include "core/namedvalues.h"
#include "core/popuptypes.h"
#include "core/traylogic.h"
#include "desktop/osdmenu.h"
#include "learning/learningstate.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

class QNetworkAccessManager;
class QUrl;

namespace verbo {

class SessionWindow;
class OnlineServices;
class RandomSource;
struct UpdateOffer;
class GlossaryDocument;
class LearningStore;
class SpeechEngine;
class VoiceCatalog;
class VoiceService;
class VoiceSlots;

class Application : public QObject {
    Q_OBJECT
public:
    struct StartOptions {
        bool minimized = false; // "-minimize": stay in the tray
        // "--osd": the start shows the on-screen menu and nothing else (bound to a key in
        // the desktop's shortcut settings, it is how a desktop without a tray reaches us)
        bool osd = false;
        bool registerShell = true; // write the desktop integration files
        bool showTrayIcon = true;
        // Arm the crash report (the program; tests leave their crashes to the test runner).
        bool crashReport = false;
        // Whether the desktop has a tray host right now; unset: the desktop is asked.
        std::function<bool()> trayHost;
    };

    explicit Application(SessionWindow *hiddenForm, QObject *parent = nullptr);
    ~Application() override;

    // The start-up sequence; ends by opening the main window or, minimised, the alert.
    void create(const StartOptions &options);

    // The program's one HTTP client, made at its first use so that start-up stays free of
    // the network stack. Everything that talks to a server goes through it.
    QNetworkAccessManager *network();

    // --- tool windows
    WindowRegistry &windows() { return m_hub; }
    void openGlossaryWindow(int mode);
    void openPreferences(int page);
    void openLearningCentre(int page);
    void openFlashcards();
    void openHelp();
    void openAbout();
    // The developers' console, when their definitions file lies in the data folder; false
    // when it does not.
    bool openDeveloperConsole();
    void openMainWindow();
    void openOsdMenu();
    // Grabs the OSD hotkey chosen in the configuration (none: releases it). False, with
    // the reason in error, when the desktop refuses it.
    bool registerOsdHotkey(QString *error = nullptr);
    // Where the hotkey stands (an X grab, or the desktop portal's answer in a Wayland
    // session), with the desktop's name of its trigger once bound there.
    OsdHotkeyStatus osdHotkeyStatus(QString *trigger = nullptr) const;
    bool isIdle() const { return verbo::isIdle(m_hub.openWindows()); }

    // Runs a tray action by name (tp_about .. tp_exit, tp_osd, tp_main).
    void runAction(const QString &name);
    QAction *trayAction(const QString &name) const { return m_actions.value(name); }
    QMenu *trayMenu() const { return m_menu; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    void updateTrayActions();
    // Sets the captions of the tray actions from the interface language.
    void localiseTray();

    // --- tray
    void queueTrayCommand(int delay, int code);
    const TrayAnimation &trayAnimation() const { return m_tray; }
    // Left click on the tray icon (also what a later start of the program asks for).
    void trayLeftClick();
    // The tray menu is about to open: false when it must not be shown now.
    bool trayMenuAllowed();
    void hideTrayIcon();
    // The learner can reach the program through its tray icon: an icon is wanted and the
    // desktop has a tray host for it. Without one the program keeps a window on screen.
    bool trayReachable() const;
    // A tray icon is wanted but the desktop has no tray host for it.
    bool trayMissing() const { return m_options.showTrayIcon && !trayReachable(); }
    // Looks whether the tray host has come or gone (every second from the main timer).
    void checkTrayHost();
    // Ctrl+Q in any window: the open windows close (each may still ask, or refuse) and the
    // program ends as by tp_exit.
    void quitFromKeyboard();
    // The main timer's work, one 50 ms tick.
    void mainTimerTick();
    int tickCount() const { return m_tickCount; }

    // --- services for every window
    void showAlert(const QString &text, int lifetime);
    void releaseWorkingSet();
    static void forceForeground(QWidget *window);
    bool generalOptionsSet() const;
    void resetStatusText(QWidget *window) const;
    // Switches the interface language ("EN", "ES", "HU", ...), saves the choice and renews
    // every text on screen. False when the language cannot be loaded.
    bool switchInterfaceLanguage(const QString &code);

    // --- speech: null while speech is not set up (tests, or no engine on the machine)
    SpeechEngine *voice() const { return m_voice; }
    VoiceSlots *voiceSlots() const { return m_voiceSlots; }
    VoiceService *voiceService() const { return m_voiceService; }
    VoiceCatalog *voiceCatalog() const { return m_voiceCatalog; }
    // Reads the voice settings of the configuration again (after the options change).
    void reloadVoiceSettings();

    // --- online services and error reports (application_online.cpp)
    OnlineServices *onlineServices() const { return m_online; }
    // Reads the stored update information and notes a newly offered version in the public
    // information; false when there is none or it cannot be read.
    bool readUpdate(UpdateOffer *offer);
    // Reads the stored update information, sets newVersionAvailable and returns the update
    // page's caption ("" when there is no information). With offer, a newer version is
    // offered to the learner (owner: the preferences when they are open).
    QString checkForUpdate(bool offer);
    // The daily reminder, before the glossary, the flashcards and the Learning Centre open.
    void remindUpdate();
    // The update check of the main timer (silent; the tray caption follows the result).
    void backgroundUpdateCheck();
    // The caption of tp_news, which names a known newer version.
    void updateNewsCaption() { localiseTray(); }
    // Downloads the offered package into the download folder and checks it (no question).
    void startUpdateDownload(QWidget *owner);
    // An error escaped an event handler: the bug report while the glossary workspace
    // exists, else an error message.
    void reportException(QObject *receiver, const QString &message);
    // The report of an error in the window windowName (component: the object that failed).
    QString bugReport(const QString &windowName, QObject *component, const QString &message) const;
    // Shows a report in the bug report window until the learner sends, cancels or terminates.
    void showBugReport(const QString &report, const QString &headingKey);

    // What tests replace of the online side.
    struct OnlineHooks {
        std::shared_ptr<RandomSource> random; // picks among the download addresses
        std::function<QDateTime()> now;
        std::function<bool(const QUrl &)> openUrl; // a web page, or the folder of a download
        std::function<void(const QString &to, const QString &subject, const QString &body)> sendMail;
        QString downloadFolder; // where update packages go (the desktop's download folder when empty)
    } online;

    // --- the learner's data in memory, shared by every window
    // The glossary, read on first use.
    GlossaryDocument &glossaryDocument();
    LearningStore &learningStore() { return *m_learnStore; }
    LearningState &learnState();
    // Reads MyLearn into learnState (at start-up and after a restore); false when the file
    // is damaged (it was reported, and the state starts empty).
    bool loadLearningState();
    // Writes learnState to MyLearn; on failure the old file stays and error says why.
    bool saveLearningState(QString *error = nullptr);
    // Takes a snapshot of learnState and writes it to MyLearn in the background (after
    // every answer); a failed write is reported to the learner and the old file stays.
    void queueLearningStateSave();
    // Waits for background writes of the learner's files (before they are read or copied).
    bool flushSaves();
    // A restore replaced the files: the learning state and the glossary are read again.
    void reloadLearnerData();

    NamedValues &values() { return m_values; }
    Config &config() { return m_config; }
    QString configText(int no) const { return m_config.configText(no); }
    bool configBool(int no) const { return m_config.configBool(no); }

    // --- application state
    QString versionText;
    int buildNumber = 1001;
    int installationNumber = 0;
    QString newsDownloaded;
    bool newVersionAvailable = false;
    bool started = false;
    int osdChoice = -1;
    int mainChoice = -1;
    int tabFontPercent = 130;
    int menuFontPercent = 107;

    // Work of later parts of the program, run by the main timer and the opening pattern
    // once they are plugged in.
    struct Hooks {
        std::function<void()> voiceTimer; // the voice timer fired (it is one-shot)
        std::function<void()> updateCheck; // background update check
        std::function<void()> updateReminder; // before the glossary, flashcards, Learning Centre
        std::function<void(int osdChoice)> userCommand; // OSD choices 14..17
    } hooks;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // An alert was asked for (shown unless one is showing already).
    void alertRequested(const QString &text, int lifetime);
    void languageChanged();

private:
    void loadTrayFrames();
    void buildTrayMenu();
    void openPatternWithOptions(ToolWindowKind kind, int page);
    void openAfterOptionsCheck(ToolWindowKind kind, int page);
    void afterMainWindow();
    void returnToMainWhenDone();
    bool prepareHelp();
    PopupAnswer showPopupMessage(const QString &text, int height, PopupKind kind);
    void actOnOsdChoice(int choice);
    void registerBuiltInWindows();
    // One registration per tool window family, each in its own toolwindows_*.cpp.
    void registerGlossaryWindows();
    void registerPreferencesWindow();
    void registerOsdWindow();
    void registerLearningCentreWindow();
    void registerFlashcardsWindow();
    // Creates the speech component, the voice catalog, service and slots.
    void setupSpeech();
    void setupConfiguration();
    void setupLearnerData();
    // Undoes a restore of a backup that did not end (run before any data file is read);
    // the learner is told once the start-up is over.
    void recoverInterruptedRestore();
    void registerDesktop();
    // Asks once whether the program shall start at login (the answer goes to value 104).
    void askAutostart();
    // The update check, news and support client; the crash report.
    void setupOnline();
    void prepareCrashReport();
    void offerCrashReport();
    QDateTime onlineNow() const;
    // Without a tray: the once-only explanation of how to get one, and the offer to quit
    // when the last window has closed.
    void explainMissingTray();
    void offerQuitWithoutTray();

    SessionWindow *m_hiddenForm;
    NamedValues m_values;
    Config m_config{m_values};
    WindowRegistry m_hub;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QWidget> m_developerConsole;
    TrayAnimation m_tray;
    int m_tickCount = 0;
    QTimer m_mainTimer;
    QTimer m_voiceTimer;
    QTimer m_threadTimer;
    int m_threadTimerTag = 0;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_menu = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QIcon> m_trayFrames;
    StartOptions m_options;
    bool m_returnToMain = false;
    bool m_carryingOutChoice = false;
    bool m_trayWasReachable = true;
    bool m_offeringQuit = false;
    LearningStore *m_learnStore = nullptr;
    GlossaryDocument *m_glossary = nullptr;
    SpeechEngine *m_voice = nullptr;
    VoiceSlots *m_voiceSlots = nullptr;
    VoiceService *m_voiceService = nullptr;
    VoiceCatalog *m_voiceCatalog = nullptr;
    OnlineServices *m_online = nullptr;
    bool m_reportShowing = false;
    struct SpeechParts; // owns the catalog, the voice server client and the service
    std::shared_ptr<SpeechParts> m_speechParts;
};

} // namespace verbo
