// The preferences window: the option pages in a tree, news and updates, backup and
// restore, and the message to the support. Done writes every page into the configuration
// and saves it.
#pragma once

#include "widgets/toolwindowhooks.h"
#include "desktop/ui/preferencesenvironment.h"
#include "widgets/ui/toolwindow.h"

#include <QList>
#include <QTimer>

class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace verbo {

class TfrmZefConfigFrame;
class TfrmZefConfig_general;
class TfrmZefConfig_startup;
class TfrmZefConfig_tray;
class TfrmZefConfig_voice;
class TfrmZefConfig_OSD;
class TfrmZefConfig_usercmd;
class TZefUpdatePage;
class TZefBackupPage;
class TZefSupportPage;

class TwndZefPreference : public TwndZefWindow, public TZefToolWindowHooks {
    Q_OBJECT
public:
    // The tabs a caller can ask for.
    enum Tab { OptionsTab = 0, UpdateTab = 1, BackupTab = 2, SupportTab = 3 };

    explicit TwndZefPreference(PreferencesEnvironment env, int wantedTab = OptionsTab, QWidget *owner = nullptr);
    ~TwndZefPreference() override;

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
    TfrmZefConfig_general *frameGeneral = nullptr;
    TfrmZefConfig_startup *frameStartup = nullptr;
    TfrmZefConfig_voice *frameVoices = nullptr;
    TfrmZefConfig_OSD *frameOSD = nullptr;
    TfrmZefConfig_usercmd *frameUserCommands = nullptr;
    TfrmZefConfig_tray *frameTray = nullptr;
    TZefUpdatePage *pageUpdate = nullptr;
    TZefBackupPage *pageBackup = nullptr;
    TZefSupportPage *pageSupport = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTree();
    void restoreInterfaceLanguage();
    QList<TfrmZefConfigFrame *> saveOrder() const;

    PreferencesEnvironment m_env;
    QStandardItemModel *m_treeModel = nullptr;
    int m_wantedTab = 0;
    bool m_previewed = false;
    bool m_done = false;
    bool m_shownOnce = false;
};

} // namespace verbo
