/*
 * Builds the preferences window: a tab widget whose first tab pairs a tree of option nodes with a
 * stack of settings pages, followed by the update, backup and support tabs. The constructor
 * creates every page, loads each from the configuration, builds the tree and translates the
 * captions. From then on, the tree's current node decides which page the stack shows. Done
 * (buttonYesClick) stores the server addresses, saves each page in saveOrder, reloads the
 * interface language when it changed, and then writes the configuration and registers the hotkey.
 * A language picked on the general page is previewed at once, and it is undone on close or
 * destruction unless Done finished.
 */
#include "desktop/ui/preferenceswindow.h"

#include "core/config.h"
#include "core/localisation.h"
#include "desktop/ui/generalsettingspage.h"
#include "desktop/ui/osdsettingspage.h"
#include "desktop/ui/serveraddressedit.h"
#include "desktop/ui/startupsettingspage.h"
#include "desktop/ui/updatepage.h"
#include "desktop/ui/usercommandsettingspage.h"
#include "desktop/ui/voicesettingspage.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace verbo {

namespace {

// The role under which each tree item keeps its page number; showOptionPage and retranslateUi find
// nodes by it.
constexpr int kPageRole = Qt::UserRole + 1;

// The option tree: page number, caption key and the page number of the parent (-1: root).
struct TreeNode {
    int page;
    const char *key;
    int parent;
};
// A parent must appear before its children, because buildTree looks the parent item up among the
// items built so far. Here General (0) holds Start-up (1) and Tray (8), OSD (6) holds User
// commands (7), and Voices (2) is a root.
constexpr TreeNode kTree[] = {
    {0, "[Options Tree]treeGeneral_Caption", -1},    {1, "[Options Tree]treeStartup_Caption", 0},
    {8, "[Options Tree]treeTrayOptions_Caption", 0}, {2, "[Options Tree]treeVoices_Caption", -1},
    {6, "[Options Tree]treeOSDMenu_Caption", -1},    {7, "[Options Tree]treeUserCommands_Caption", 6},
};

} // namespace

PreferencesWindow::PreferencesWindow(PreferencesEnvironment env, int wantedTab, QWidget *owner)
    : ToolWindow(owner), m_env(std::move(env)), m_wantedTab(wantedTab)
{
    // The pages and Done dereference the configuration with no further check.
    Q_ASSERT(m_env.config);
    setObjectName(QStringLiteral("wndZefPreference"));
    CaptionButtons buttons;
    buttons.help = true;
    setCaptionButtons(buttons);
    setDialogKeys(true);
    resize(680, 500);
    // commandClick runs the environment's help callback only when one is set.
    connect(this, &ToolWindow::commandClick, this, [this] {
        if (m_env.help)
            m_env.help();
    });

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 4, 6, 4);
    tabsPreferences = new QTabWidget(clientArea());
    tabsPreferences->setObjectName(QStringLiteral("tabsPreferences"));
    tabsPreferences->setDocumentMode(false);
    tabsPreferences->setStyleSheet(
        QStringLiteral("QTabWidget::pane { background: rgb(52, 63, 80); border: 1px solid rgba(255, 255, 255, 45);"
                       " border-radius: 3px; top: -1px; }"
                       "QTabBar::tab { background: rgb(34, 42, 54); color: rgb(196, 208, 224); padding: 6px 18px;"
                       " border: 1px solid rgba(255, 255, 255, 45); border-bottom: none; margin-right: 2px;"
                       " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
                       "QTabBar::tab:selected { background: rgb(52, 63, 80); color: white; font-weight: bold; }"
                       "QTabBar::tab:hover:!selected { color: white; background: rgb(42, 52, 66); }"));
    layout->addWidget(tabsPreferences);

    // The options tab: the tree on the left, the page of the chosen node on the right.
    auto *options = new QWidget(tabsPreferences);
    options->setObjectName(QStringLiteral("tabOptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(6, 8, 6, 6);
    auto *split = new QHBoxLayout;
    vstConfig = new QTreeView(options);
    vstConfig->setObjectName(QStringLiteral("vstConfig"));
    vstConfig->setHeaderHidden(true);
    vstConfig->setRootIsDecorated(true);
    vstConfig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstConfig->setFixedWidth(170);
    vstConfig->setStyleSheet(
        QStringLiteral("QTreeView { background: #eef2f7; color: black; border: 1px solid #98a2b0; padding: 4px; }"
                       "QTreeView::item { padding: 3px 2px; }"
                       "QTreeView::item:selected { background: #2f6fc0; color: white; }"));
    split->addWidget(vstConfig);
    framesConfig = new QStackedWidget(options);
    framesConfig->setObjectName(QStringLiteral("framesConfig"));
    split->addWidget(framesConfig, 1);
    optionsLayout->addLayout(split, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    buttonYes = new QPushButton(options);
    buttonYes->setObjectName(QStringLiteral("buttonYes"));
    buttonYes->setIcon(QIcon(QPixmap::fromImage(skinImages().buttonYes)));
    buttonYes->setDefault(true);
    buttonYes->setMinimumWidth(96);
    connect(buttonYes, &QPushButton::clicked, this, &PreferencesWindow::buttonYesClick);
    bottom->addWidget(buttonYes);
    optionsLayout->addLayout(bottom);
    // The options tab is added first, so its index is OptionsTab (0). The update, backup and
    // support tabs follow in the order of the Tab enum, which selectPage, the currentChanged
    // handler and retranslateUi rely on.
    tabsPreferences->addTab(options, QString());

    // The pages are created and loaded in this order.
    frameGeneral = new GeneralSettingsPage(m_env, framesConfig);
    frameStartup = new StartupSettingsPage(m_env, framesConfig);
    frameVoices = new VoiceSettingsPage(m_env, framesConfig);
    frameOSD = new OsdSettingsPage(m_env, framesConfig);
    frameUserCommands = new UserCommandSettingsPage(m_env, framesConfig);
    frameTray = new TraySettingsPage(m_env, framesConfig);
    // Each page is added to the stack and filled from the configuration (captionsOnly false).
    // Later, retranslateUi sets captions only, so edited values are kept.
    for (SettingsPage *frame : saveOrder()) {
        framesConfig->addWidget(frame);
        frame->loadFrame(false);
    }
    // Picking a language on the general page previews it immediately, before Done.
    connect(frameGeneral, &GeneralSettingsPage::interfaceLanguagePicked, this,
            &PreferencesWindow::previewInterfaceLanguage);
    // buildTree must run before retranslateUi, which writes captions into its model, and before
    // showOptionPage, which searches it.
    buildTree();

    pageUpdate = new UpdatePage(m_env, tabsPreferences);
    tabsPreferences->addTab(pageUpdate, QString());
    // The update tab is hidden, not removed, so the indices of the later tabs stay fixed.
    tabsPreferences->setTabVisible(UpdateTab, m_env.updateTab);
    pageBackup = new BackupPage(m_env, tabsPreferences);
    tabsPreferences->addTab(pageBackup, QString());
    pageSupport = new SupportPage(m_env, tabsPreferences);
    tabsPreferences->addTab(pageSupport, QString());
    // Each switch to the update tab reloads it, and a refresh starts when the environment reports
    // the data as stale.
    connect(tabsPreferences, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == UpdateTab)
            pageUpdate->activate();
    });

    prefTimer = new QTimer(this);
    prefTimer->setObjectName(QStringLiteral("prefTimer"));
    prefTimer->setInterval(500);
    // The timer only starts on the first show (showEvent); every 500 ms it lets the general page
    // blink its warnings.
    connect(prefTimer, &QTimer::timeout, this, [this] { frameGeneral->blinkWarnings(); });

    retranslateUi();
    // Page 0 (General) is shown first. selectPage then turns to the wanted tab, falling back to
    // the options tab for an invalid or hidden one.
    showOptionPage(0);
    selectPage(m_wantedTab);
}

PreferencesWindow::~PreferencesWindow()
{
    // Left without Done (also when freed without closing): the previewed language goes.
    if (m_previewed && !m_done)
        restoreInterfaceLanguage();
}

QList<SettingsPage *> PreferencesWindow::saveOrder() const
{
    // The same order is used to add, load, retranslate and save the pages.
    return {frameGeneral, frameStartup, frameVoices, frameOSD, frameUserCommands, frameTray};
}

void PreferencesWindow::buildTree()
{
    m_treeModel = new QStandardItemModel(this);
    QHash<int, QStandardItem *> items;
    // Each node becomes an item carrying its page number under kPageRole; retranslateUi sets the
    // captions later.
    for (const TreeNode &node : kTree) {
        auto *item = new QStandardItem;
        item->setData(node.page, kPageRole);
        item->setEditable(false);
        items.insert(node.page, item);
        // A negative parent puts the node at the root. Otherwise it goes under the item already
        // created for that page number.
        if (node.parent < 0)
            m_treeModel->appendRow(item);
        else
            items.value(node.parent)->appendRow(item);
    }
    vstConfig->setModel(m_treeModel);
    vstConfig->expandAll();
    // The tree is expanded once and then locked, so all nodes stay visible.
    vstConfig->setItemsExpandable(false);
    // Moving the current node, whether by mouse, by keys or through setCurrentIndex, shows that
    // node's page.
    connect(vstConfig->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    showOptionPage(current.data(kPageRole).toInt());
            });
}

void PreferencesWindow::showOptionPage(int pageNumber)
{
    SettingsPage *frame = nullptr;
    // Only the page numbers in kTree (0, 1, 2, 6, 7, 8) have a page. Any other number, such as 3
    // or -1, returns with nothing changed.
    switch (pageNumber) {
    case 0:
        frame = frameGeneral;
        break;
    case 1:
        frame = frameStartup;
        break;
    case 2:
        frame = frameVoices;
        break;
    case 6:
        frame = frameOSD;
        break;
    case 7:
        frame = frameUserCommands;
        break;
    case 8:
        frame = frameTray;
        break;
    default:
        return;
    }
    framesConfig->setCurrentWidget(frame);
    // Keep the tree's focus on the node of the page.
    const QModelIndexList found =
        m_treeModel->match(m_treeModel->index(0, 0), kPageRole, pageNumber, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // The index is set only when it differs. setCurrentIndex fires currentChanged, which calls
    // this method again, and that second call finds the index already current and stops.
    if (!found.isEmpty() && vstConfig->currentIndex() != found.first())
        vstConfig->setCurrentIndex(found.first());
}

int PreferencesWindow::currentOptionPage() const
{
    const QModelIndex current = vstConfig->currentIndex();
    // Returns -1 when no node is current.
    return current.isValid() ? current.data(kPageRole).toInt() : -1;
}

void PreferencesWindow::selectPage(int page)
{
    // A tab outside 0..count-1 falls back to the options tab. With four tabs, selectPage(5) shows
    // tab 0, and so does selectPage(1) when the update tab is hidden.
    int tab = page >= 0 && page < tabsPreferences->count() ? page : OptionsTab;
    if (tab == UpdateTab && !m_env.updateTab)
        tab = OptionsTab;
    tabsPreferences->setCurrentIndex(tab);
}

void PreferencesWindow::refreshFromTray()
{
    // Only a visible window that shows the update tab reloads it. Otherwise activate reloads the
    // tab when it is next turned to.
    if (isVisible() && tabsPreferences->currentIndex() == UpdateTab)
        pageUpdate->reload();
}

void PreferencesWindow::fitTreeWidth()
{
    // Wide enough for the longest caption of the language, never narrower than the usual.
    int widest = 0;
    const QFontMetrics metrics(vstConfig->font());
    // Held in a std::function so the lambda can call itself for the children.
    const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < m_treeModel->rowCount(parent); ++row) {
            const QModelIndex index = m_treeModel->index(row, 0, parent);
            // depth + 1 also counts the indentation of the root decoration, since
            // setRootIsDecorated(true) indents top-level items too. Example: with an indentation
            // of 20 px, a child caption 120 px wide gives 2 × 20 + 120 = 160.
            widest = std::max(widest, (depth + 1) * vstConfig->indentation() +
                                          metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()));
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    // the style sheet's padding (4 px each side, 2 px per item side), the frame and a little air
    vstConfig->setFixedWidth(std::max(170, widest + 8 + 4 + 2 * vstConfig->frameWidth() + 12));
}

void PreferencesWindow::retranslateUi()
{
    setCaption(localText(QStringLiteral("[Preferences Window]windowPreferences_Caption")) + QStringLiteral(" - ") +
               QStringLiteral("Verbosaurian"));
    static const char *const tabs[] = {"tabOptions_Caption", "tabUpdate_Caption", "tabBackup_Caption",
                                       "tabSupport_Caption"};
    // Only the first four tabs have keys, and the bound keeps tabs[i] in range.
    for (int i = 0; i < tabsPreferences->count() && i < 4; ++i)
        tabsPreferences->setTabText(i, localText(QStringLiteral("[Preferences Window]") + QLatin1String(tabs[i])));
    // Nodes are found by page number, not by row, so each caption lands on its node whatever the
    // tree's shape.
    for (const TreeNode &node : kTree) {
        const QModelIndexList found = m_treeModel->match(m_treeModel->index(0, 0), kPageRole, node.page, 1,
                                                         Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            m_treeModel->setData(found.first(), localText(QLatin1String(node.key)), Qt::DisplayRole);
    }
    // The width is fitted after the captions change, because their length depends on the language.
    fitTreeWidth();
    buttonYes->setText(localText(QStringLiteral("[Options Button]buttonDone_Caption")));
    // With captionsOnly set, the controls keep any values the learner has edited but not yet
    // saved.
    for (SettingsPage *frame : saveOrder())
        frame->loadFrame(true);
    pageUpdate->retranslate();
    pageBackup->retranslate();
    pageSupport->retranslate();
}

void PreferencesWindow::previewInterfaceLanguage(const QString &code)
{
    // An empty code leaves the language and m_previewed as they are.
    if (code.isEmpty())
        return;
    // EN is loaded first, and any other code is loaded after it. If that load fails, EN is loaded
    // again. Picking EN itself loads only EN.
    loadLanguage(QStringLiteral("EN"));
    if (code.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0 && !loadLanguage(code))
        loadLanguage(QStringLiteral("EN"));
    // Marks the preview, so closing or destroying the window without Done restores the stored
    // language.
    m_previewed = true;
    retranslateUi();
}

void PreferencesWindow::restoreInterfaceLanguage()
{
    // Reloads the language stored in the configuration, not the previewed one. An empty or EN
    // value leaves only EN loaded.
    const QString code = m_env.config->configText(kCfgInterfaceLanguage);
    loadLanguage(QStringLiteral("EN"));
    if (!code.isEmpty() && code.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0 && !loadLanguage(code))
        loadLanguage(QStringLiteral("EN"));
    m_previewed = false;
}

bool PreferencesWindow::saveServerAddresses()
{
    // Without both callbacks there is nothing to store, and Done goes on.
    if (!m_env.serverAddresses || !m_env.setServerAddresses)
        return true;
    ServerAddresses addresses = m_env.serverAddresses();
    // Kept for comparison, so that the setter is called only when a field changed something.
    const ServerAddresses before = addresses;
    // Shows the error with the field's trimmed text in place of %s, focuses the field, and yields
    // false for the caller to return.
    auto refuse = [this](ServerAddressEdit *field) {
        showPopup(this,
                  localText(QStringLiteral("[Common Messages]msgBadServerAddress"))
                      .replace(QLatin1String("%s"), field->text().trimmed()),
                  0, 0, PopupKind::Error);
        field->edit()->setFocus();
        return false;
    };
    // The voice field is checked first. If it fails, the window turns to the options tab and the
    // voices page (2) so the tinted field is in view.
    if (!frameVoices->editVoiceServer->address(&addresses.voices)) {
        selectPage(OptionsTab);
        showOptionPage(2);
        return refuse(frameVoices->editVoiceServer);
    }
    if (!pageUpdate->editServer->address(&addresses.services)) {
        selectPage(UpdateTab);
        return refuse(pageUpdate->editServer);
    }
    QString error;
    // Unchanged addresses are not written. A write that fails shows its error text and stops Done.
    if (addresses != before && !m_env.setServerAddresses(addresses, &error)) {
        showPopup(this, localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n") + error, 0,
                  0, PopupKind::Error);
        return false;
    }
    return true;
}

void PreferencesWindow::buttonYesClick()
{
    // Bad server addresses stop Done before any page writes into the configuration.
    if (!saveServerAddresses())
        return;
    Config &config = *m_env.config;
    const QString languageBefore = config.configText(kCfgInterfaceLanguage);
    for (SettingsPage *frame : saveOrder()) {
        frame->saveFrame();
        if (frame != frameGeneral)
            continue;
        // The general page's language is loaded before the other pages save, so that
        // their defaults come in that language.
        const QString language = config.configText(kCfgInterfaceLanguage);
        if (!language.isEmpty()) {
            // restoreInterfaceLanguage reads the configuration, which now holds the language the
            // general page just saved. So this call drops any preview and loads the saved choice.
            restoreInterfaceLanguage();
            if (language != languageBefore) {
                // Only a changed language is written and retranslated. retranslateUi reloads
                // captions only, so the later pages still save what was edited.
                writeGuiLanguage(language);
                retranslateUi();
                if (m_env.interfaceLanguageSaved)
                    m_env.interfaceLanguageSaved();
            }
        }
    }

    QString error;
    // A failed save leaves the window open, with m_done still false.
    if (!config.saveConfig(&error)) {
        showPopup(this, localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n") + error, 0,
                  0, PopupKind::Error);
        return;
    }
    if (m_env.voiceSettingsSaved)
        m_env.voiceSettingsSaved();

    QString hotkeyError;
    // A failed hotkey registration is reported, but it does not keep the window open.
    if (m_env.registerHotkey && !m_env.registerHotkey(&hotkeyError))
        showPopup(this, localText(QStringLiteral("[Options OSD Messages]msgHotkeyRegisterFailed")), 0, 0,
                  PopupKind::Error);

    // Setting m_done and clearing m_previewed stops the close and the destructor from restoring
    // the previous language.
    m_done = true;
    m_previewed = false;
    setModalResult(PopupAnswer::Yes);
}

void PreferencesWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // The blinking timer and the windowShown callback start on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    prefTimer->start();
    if (m_env.windowShown)
        m_env.windowShown();
}

void PreferencesWindow::closeEvent(QCloseEvent *event)
{
    ToolWindow::closeEvent(event);
    // Only an accepted close restores the language; a refused close leaves the preview in place.
    if (event->isAccepted() && m_previewed && !m_done)
        restoreInterfaceLanguage();
}

} // namespace verbo
