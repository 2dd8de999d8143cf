// The preferences window: the option pages in a tree, news and updates, backup and
// restore, and the message to the support. Done writes every page into the configuration
// and saves it.
#pragma once

#include "desktop/ui/preferencesenvironment.h"
#include "widgets/toolwindowhooks.h"
#include "widgets/ui/toolwindow.h"

#include <QList>
#include <QTimer>

class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace verbo {

class SettingsPage;
class GeneralSettingsPage;
class StartupSettingsPage;
class TraySettingsPage;
class VoiceSettingsPage;
class OsdSettingsPage;
class UserCommandSettingsPage;
class UpdatePage;
class BackupPage;
class SupportPage;

class PreferencesWindow : public ToolWindow, public ToolWindowHooks {
    Q_OBJECT
public:
    // The tabs a caller can ask for.
    enum Tab { OptionsTab = 0, UpdateTab = 1, BackupTab = 2, SupportTab = 3 };

    explicit PreferencesWindow(PreferencesEnvironment env, int wantedTab = OptionsTab, QWidget *owner = nullptr);
    ~PreferencesWindow() override;

    // Turns to a tab (0 options, 1 update, 2 backup, 3 support).
    void selectPage(int page) override;
    void refreshFromTray() override;
    // Shows the option page of a page number (0 general, 1 start-up, 2 voices, 6 OSD,
    // 7 user commands, 8 tray).
    void showOptionPage(int pageNumber);
    int currentOptionPage() const;

    // Done: saves every page in order, the configuration, and registers the hotkey.
    void buttonYesClick();
    // The interface language picked on the general page is shown at once.
    void previewInterfaceLanguage(const QString &code);
    bool languagePreviewed() const { return m_previewed; }

    void retranslateUi() override;

    QTabWidget *tabsPreferences = nullptr;
    QTreeView *vstConfig = nullptr;
    QStackedWidget *framesConfig = nullptr;
    QPushButton *buttonYes = nullptr;
    QTimer *prefTimer = nullptr;
    GeneralSettingsPage *frameGeneral = nullptr;
    StartupSettingsPage *frameStartup = nullptr;
    VoiceSettingsPage *frameVoices = nullptr;
    OsdSettingsPage *frameOSD = nullptr;
    UserCommandSettingsPage *frameUserCommands = nullptr;
    TraySettingsPage *frameTray = nullptr;
    UpdatePage *pageUpdate = nullptr;
    BackupPage *pageBackup = nullptr;
    SupportPage *pageSupport = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Stores the server addresses of the voice and update pages; false (with the message
    // shown and the field in view) when one is not an address or they cannot be written.
    bool saveServerAddresses();
    void buildTree();
    void fitTreeWidth();
    void restoreInterfaceLanguage();
    QList<SettingsPage *> saveOrder() const;

    PreferencesEnvironment m_env;
    QStandardItemModel *m_treeModel = nullptr;
    int m_wantedTab = 0;
    bool m_previewed = false;
    bool m_done = false;
    bool m_shownOnce = false;
};

} // namespace verbo
