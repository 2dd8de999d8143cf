/*
 * Runs the online-dictionary tab: a list of dictionary sites for the current language direction, a
 * web view that loads the focused site, and bars for filling the site's search form, collecting
 * selected text and adding it to the glossary. The list comes from buildDictionaryList, using the
 * definitions loaded by the constructor and the favourite order stored in config. Focusing a row
 * loads its address, and when that page finishes a pending fill runs the dictionary's page actions
 * as scripts. The driver and its view are created on first need by ensureBrowser and removed by
 * closeDictionaries. Handlers run their work through guarded.
 */
#include "workspace/ui/dictionarypage.h"

#include "core/config.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "widgets/popupkind.h"
#include "widgets/skin.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/gridpictures.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/glossarytext.h"
#include "workspace/platform/webenginepagedriver.h"
#include "workspace/ui/workspaceguard.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace verbo {

namespace {

QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// The address used to empty the view; pageFinished treats it like having no page.
const QString kBlank = QStringLiteral("about:blank");

QIcon flagIcon(int index)
{
    // A negative index (an unknown language) or a missing picture gives an empty icon rather than
    // a broken one.
    const QPixmap flag = index < 0 ? QPixmap() : KtGridPictures::flag(index);
    return flag.isNull() ? QIcon() : QIcon(flag);
}

} // namespace

DictionaryPage::DictionaryPage(WorkspaceEnvironment env, QWidget *parent) : QWidget(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("tabsheet_onlinedic"));
    // Any warning from loading the definitions is kept and shown at the first tabActivated, not
    // during construction.
    m_definitions.loadForWorkspace(m_env.values, &m_definitionsWarning);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    createToolbar();
    layout->addWidget(toolbar);

    auto *body = new QHBoxLayout;
    body->setSpacing(2);
    createGrid();
    body->addWidget(gridWebDict);
    richODNote = new QPlainTextEdit(this);
    richODNote->setObjectName(QStringLiteral("richODNote"));
    richODNote->setFixedWidth(164);
    richODNote->hide();
    body->addWidget(richODNote);

    m_browserArea = new QWidget(this);
    m_browserArea->setObjectName(QStringLiteral("browserArea"));
    m_browserLayout = new QVBoxLayout(m_browserArea);
    m_browserLayout->setContentsMargins(0, 0, 0, 0);
    m_browserLayout->setSpacing(0);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(m_browserArea, 1);
    createBottomBar();
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(buttonPopup);
    bottom->addSpacing(12);
    bottom->addWidget(buttonAddflagExpr);
    bottom->addWidget(labelAddflagExpr, 1);
    bottom->addWidget(buttonAddflagTrans);
    bottom->addWidget(labelAddflagTrans, 2);
    bottom->addWidget(buttonAddBrowserSelection);
    right->addLayout(bottom);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    // The direction is set before updateFlags, which uses it to pick the flag. setDirection then
    // builds the list for target to native.
    m_direction = 0;
    updateFlags();
    retranslateUi();
    setDirection(0);
}

// The driver and its view are torn down here, before the child widgets are destroyed.
DictionaryPage::~DictionaryPage() { closeDictionaries(); }

QAction *DictionaryPage::makeAction(const char *name, const QIcon &icon, bool checkable)
{
    auto *action = new QAction(icon, QString(), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

void DictionaryPage::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbarOnlineDictionaries"));
    toolbar->setIconSize(QSize(18, 18));
    QStyle *s = style();
    // Refresh, stop and fill are checkable so they can show state: refresh stays checked while a
    // page loads, and fill while its scripts run.
    od_refresh = makeAction("od_refresh", s->standardIcon(QStyle::SP_BrowserReload), true);
    od_stop = makeAction("od_stop", s->standardIcon(QStyle::SP_BrowserStop), true);
    od_fill = makeAction("od_fill", workspaceIcon(QStringLiteral("dictionary"), 18), true);
    od_first = makeAction("od_first", s->standardIcon(QStyle::SP_MediaSkipBackward));
    od_prev = makeAction("od_prev", s->standardIcon(QStyle::SP_ArrowLeft));
    od_next = makeAction("od_next", s->standardIcon(QStyle::SP_ArrowRight));
    od_last = makeAction("od_last", s->standardIcon(QStyle::SP_MediaSkipForward));
    od_lock = makeAction("od_lock", workspaceIcon(QStringLiteral("lock"), 18), true);
    od_up = makeAction("od_up", s->standardIcon(QStyle::SP_ArrowUp));
    od_down = makeAction("od_down", s->standardIcon(QStyle::SP_ArrowDown));
    od_note = makeAction("od_note", workspaceIcon(QStringLiteral("edit"), 18), true);

    buttonDictflag = new QToolButton(toolbar);
    buttonDictflag->setObjectName(QStringLiteral("buttonDictflag"));
    buttonDictflag->setAutoRaise(true);
    buttonDictflag->setIconSize(QSize(20, 14));
    inputOnlineSearch = new QLineEdit(toolbar);
    inputOnlineSearch->setObjectName(QStringLiteral("inputOnlineSearch"));
    inputOnlineSearch->setMaxLength(kSearchMaxLength);
    inputOnlineSearch->setFixedWidth(180);

    toolbar->addAction(od_refresh);
    toolbar->addAction(od_stop);
    toolbar->addSeparator();
    toolbar->addWidget(buttonDictflag);
    toolbar->addWidget(inputOnlineSearch);
    toolbar->addAction(od_fill);
    toolbar->addSeparator();
    for (QAction *a : {od_first, od_prev, od_next, od_last})
        toolbar->addAction(a);
    toolbar->addSeparator();
    toolbar->addAction(od_lock);
    toolbar->addAction(od_up);
    toolbar->addAction(od_down);
    toolbar->addAction(od_note);

    connect(od_refresh, &QAction::triggered, this,
            [this] { guarded("od_refreshExecute", [this] { refreshExecute(); }); });
    connect(od_stop, &QAction::triggered, this, [this] { guarded("od_stopExecute", [this] { stopExecute(); }); });
    connect(od_fill, &QAction::triggered, this, [this] { guarded("od_fillExecute", [this] { fillExecute(); }); });
    // Row moves are not guarded here; the row change they cause reaches rowChanged through its
    // guarded handler.
    connect(od_first, &QAction::triggered, this, [this] { gridWebDict->selectFirst(); });
    connect(od_prev, &QAction::triggered, this, [this] { gridWebDict->selectPrevious(); });
    connect(od_next, &QAction::triggered, this, [this] { gridWebDict->selectNext(); });
    connect(od_last, &QAction::triggered, this, [this] { gridWebDict->selectLast(); });
    connect(od_up, &QAction::triggered, this, [this] { guarded("od_upExecute", [this] { move(-1); }); });
    connect(od_down, &QAction::triggered, this, [this] { guarded("od_downExecute", [this] { move(+1); }); });
    connect(od_note, &QAction::toggled, this, [this](bool on) { richODNote->setVisible(on); });
    connect(buttonDictflag, &QToolButton::clicked, this,
            [this] { guarded("buttonDictflagClick", [this] { setDirection(m_direction == 0 ? 1 : 0); }); });
    // Return in the search box works like the fill button.
    connect(inputOnlineSearch, &QLineEdit::returnPressed, od_fill, &QAction::trigger);
}

void DictionaryPage::createGrid()
{
    gridWebDict = new GridView(this);
    gridWebDict->setObjectName(QStringLiteral("gridWebDict"));
    gridWebDict->setup(KtGridWebSearch);
    gridWebDict->setHeaderVisible(false);
    gridWebDict->setHeaderMenu(false);
    // Columns of width 0 are never shown. Column 2 is bold; column 3 is italic and grey.
    const int widths[] = {40, 0, 240, 80, 0, 0};
    for (int i = 0; i < 6; ++i) {
        GridColumn c = gridWebDict->column(i);
        c.defaultWidth = widths[i];
        c.visibility = widths[i] > 0 ? quint8(KtColumnVisible) : quint8(KtColumnNeverShown);
        c.sortable = 0;
        c.bold = i == 2;
        c.italic = i == 3;
        if (i == 3)
            c.textColor = 0xA4A4A4;
        gridWebDict->setColumn(i, c);
    }
    // the list is as wide as its columns and its scroll bar, so the address is never cut to
    // a sliver behind a horizontal scroll bar
    gridWebDict->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The visible columns (40 + 240 + 80 = 360) plus the frame and a vertical scroll bar.
    gridWebDict->setFixedWidth(40 + 240 + 80 + 2 * gridWebDict->frameWidth() +
                               gridWebDict->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, gridWebDict));
    connect(gridWebDict, &GridView::onRowChange, this,
            [this] { guarded("gridWebDictRowChange", [this] { rowChanged(); }); });
}

void DictionaryPage::createBottomBar()
{
    auto makeButton = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 14));
        return b;
    };
    auto makeLabel = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setCursor(Qt::PointingHandCursor);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(40);
        l->installEventFilter(this);
        // The label acts as a button: eventFilter clears what it collected on a left click.
        setAccessibleControl(l, QAccessible::Button, QString()); // named by its tool tip
        return l;
    };
    buttonPopup = makeButton("buttonPopup");
    buttonPopup->setCheckable(true);
    buttonPopup->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // a flat button on the window's ground: its caption in the ground's text colour
    QPalette popupPalette = buttonPopup->palette();
    // The window's text colour is used so the flat caption stays readable on the skin's
    // background.
    popupPalette.setColor(QPalette::ButtonText, skinPalette().color(QPalette::WindowText));
    buttonPopup->setPalette(popupPalette);
    buttonAddflagExpr = makeButton("buttonAddflagExpr");
    labelAddflagExpr = makeLabel("labelAddflagExpr");
    buttonAddflagTrans = makeButton("buttonAddflagTrans");
    labelAddflagTrans = makeLabel("labelAddflagTrans");
    buttonAddBrowserSelection = makeButton("buttonAddBrowserSelection");
    buttonAddBrowserSelection->setIcon(workspaceIcon(QStringLiteral("new"), 18));
    buttonAddBrowserSelection->setIconSize(QSize(18, 18));
    connect(buttonAddflagExpr, &QToolButton::clicked, this,
            [this] { guarded("buttonAddflagExprClick", [this] { collectSelection(true); }); });
    connect(buttonAddflagTrans, &QToolButton::clicked, this,
            [this] { guarded("buttonAddflagTransClick", [this] { collectSelection(false); }); });
    connect(buttonAddBrowserSelection, &QToolButton::clicked, this,
            [this] { guarded("buttonAddBrowserSelectionClick", [this] { addNewExecute(); }); });
}

// Each job runs through runGuarded, named after its handler, with this page's environment.
void DictionaryPage::guarded(const char *what, const std::function<void()> &job) { runGuarded(this, m_env, what, job); }

QString DictionaryPage::configValue(int number) const
{
    // Config text is trimmed; with no configText function every value is empty.
    return m_env.configText ? m_env.configText(number).trimmed() : QString();
}

int DictionaryPage::flagOf(const QString &code) const
{
    // The language list is loaded once, on the first call, and shared by all pages.
    static const std::vector<LanguageList> list = loadLanguageList();
    return flagIndex(list, code);
}

void DictionaryPage::updateFlags()
{
    const int target = flagOf(configValue(kCfgTargetLanguage)), native = flagOf(configValue(kCfgNativeLanguage));
    // Direction 0 searches from the target language, so the button shows the target's flag, and
    // the native flag for direction 1.
    buttonDictflag->setIcon(flagIcon(m_direction == 0 ? target : native));
    buttonAddflagExpr->setIcon(flagIcon(target));
    buttonAddflagTrans->setIcon(flagIcon(native));
}

void DictionaryPage::retranslateUi()
{
    const struct {
        QAction *action;
        const char *key;
    } hints[] = {
        {od_refresh, "toolbarReload_Hint"}, {od_stop, "toolbarStop_Hint"},        {od_fill, "toolbarAutoFill_Hint"},
        {od_first, "toolbarFirst_Hint"},    {od_prev, "toolbarPrev_Hint"},        {od_next, "toolbarNext_Hint"},
        {od_last, "toolbarLast_Hint"},      {od_lock, "toolbarBrowserLock_Hint"}, {od_up, "toolbarMoveUp_Hint"},
        {od_down, "toolbarMoveDown_Hint"},  {od_note, "toolbarSideNote_Hint"}};
    const QString section = QStringLiteral("[Online Dictionaries Toolbar]");
    // Each hint key is looked up under the toolbar's section, e.g. "[Online Dictionaries
    // Toolbar]toolbarReload_Hint".
    for (const auto &h : hints)
        h.action->setToolTip(localText(section + QLatin1String(h.key)));
    buttonDictflag->setToolTip(localText(section + QLatin1String("toolbarChangeLanguage_Hint")));
    buttonPopup->setText(localText(section + QLatin1String("buttonAllowPopups_Hint")));
    buttonPopup->setToolTip(buttonPopup->text());
    buttonAddflagExpr->setToolTip(localText(section + QLatin1String("toolbarPasteExpression_Hint")));
    labelAddflagExpr->setToolTip(localText(section + QLatin1String("toolbarRemoveExpression_Hint")));
    buttonAddflagTrans->setToolTip(localText(section + QLatin1String("toolbarPasteTranslations_Hint")));
    labelAddflagTrans->setToolTip(localText(section + QLatin1String("toolbarRemoveTranslations_Hint")));
    buttonAddBrowserSelection->setToolTip(text("[Glossary Toolbar]toolbarAdd_Hint"));
    // Called so the bracketed placeholders of empty labels also appear in the new language.
    showCollected();
    updateFlags();
}

void DictionaryPage::setDirection(int direction)
{
    // Any value other than 1 counts as direction 0.
    m_direction = direction == 1 ? 1 : 0;
    updateFlags();
    const QString target = configValue(kCfgTargetLanguage), native = configValue(kCfgNativeLanguage);
    if (m_direction == 0)
        buildDictionaryList(target, native);
    else
        buildDictionaryList(native, target);
}

void DictionaryPage::buildDictionaryList(const QString &from, const QString &to)
{
    // Direction 0 reads favourite order 2 and direction 1 reads order 1; move saves each
    // direction's order under the same number.
    const QString favourites = configValue(m_direction == 0 ? kCfgDictionaryOrder2 : kCfgDictionaryOrder1);
    const bool testAll =
        m_env.values && m_env.values->getValue(QString::fromLatin1(kTestAllDictionary)) == QLatin1String("true");
    m_rows = verbo::buildDictionaryList(m_definitions, from, to, favourites, testAll,
                                        [this](const QString &code) { return flagOf(code); });
    // The old direction's state is dropped: no row change is suppressed, a pending fill is
    // cancelled, and a page still on screen is stopped and emptied.
    m_suppress = false;
    gridWebDict->clear();
    for (const DictionaryRow &r : m_rows)
        gridWebDict->addWebSearch(r);
    m_fillPending = false;
    if (m_driver) {
        m_driver->stop();
        if (m_driver->url().toString() != kBlank)
            navigateTo(QUrl(kBlank));
    }
    // Updates the buttons and, if the grid already has a focused row, loads that row's page.
    rowChanged();
}

// Example with 5 rows and row 0 focused: first, previous and up are off; next, last and down are
// on. With no focused row (-1), every button is off.
void DictionaryPage::updateButtons()
{
    const int r = gridWebDict->focusedRow(), c = gridWebDict->rowCount();
    od_first->setEnabled(r > 0);
    od_prev->setEnabled(r > 0);
    od_last->setEnabled(r >= 0 && r < c - 1);
    od_next->setEnabled(r >= 0 && r < c - 1);
    od_up->setEnabled(c >= 2 && r > 0);
    od_down->setEnabled(c >= 2 && r >= 0 && r < c - 1);
}

void DictionaryPage::rowChanged()
{
    updateButtons();
    const int r = gridWebDict->focusedRow();
    // No focused row, or a row beyond the list, loads nothing.
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    // A suppressed change is used up here: only one row change is ignored.
    if (m_suppress) {
        m_suppress = false;
        return;
    }
    // The fill waits for pageFinished. Pop-ups are turned off again for each newly chosen
    // dictionary.
    m_fillPending = true;
    buttonPopup->setChecked(false);
    navigateTo(QUrl(m_rows[size_t(r)].url));
}

void DictionaryPage::ensureBrowser()
{
    // One driver and one view serve the page until closeDictionaries.
    if (m_driver)
        return;
    m_driver = new WebEnginePageDriver(this);
    m_driver->setNavigationFilter([this](const QUrl &url) { return acceptNavigation(url); });
    m_driver->setNewWindowHandler([this](const QUrl &url) { newWindowRequested(url); });
    browserDictExplorer = new QWebEngineView(m_browserArea);
    browserDictExplorer->setObjectName(QStringLiteral("browserDictExplorer"));
    browserDictExplorer->setContextMenuPolicy(Qt::NoContextMenu);
    // page() starts the web engine, so the engine is only started once the browser is first
    // needed.
    browserDictExplorer->setPage(m_driver->page());
    m_browserLayout->addWidget(browserDictExplorer);
    connect(m_driver, &WebPageDriver::loadFinished, this,
            [this](bool ok) { guarded("browserDictExplorerDocumentComplete", [this, ok] { pageFinished(ok); }); });
}

void DictionaryPage::tabActivated()
{
    ensureBrowser();
    // The warning is taken and cleared before the pop-up opens, so later activations do not show
    // it again.
    if (!m_definitionsWarning.isEmpty()) {
        const QString warning = m_definitionsWarning;
        m_definitionsWarning.clear();
        showPopup(window(), warning, 0, 0, PopupKind::Error);
    }
    focusSearch();
}

void DictionaryPage::closeDictionaries()
{
    if (!m_driver)
        return;
    // The load is stopped first. The view goes before the driver whose page it shows, and the
    // driver is disconnected so its loadFinished cannot reach this page while it is being deleted.
    m_driver->stop();
    delete browserDictExplorer;
    browserDictExplorer = nullptr;
    m_driver->disconnect(this);
    delete m_driver;
    m_driver = nullptr;
    m_fillPending = false;
}

void DictionaryPage::navigateTo(const QUrl &url)
{
    ensureBrowser();
    m_driver->load(url);
}

bool DictionaryPage::acceptNavigation(const QUrl &url)
{
    Q_UNUSED(url);
    // While locked, every navigation is refused, link clicks in the page included.
    if (od_lock->isChecked())
        return false;
    // Refresh stays checked as a busy sign until pageFinished unchecks it.
    od_refresh->setChecked(true);
    return true;
}

void DictionaryPage::newWindowRequested(const QUrl &url)
{
    // a page's new window never opens inside the program; allowed pop-ups go to the
    // desktop's browser
    if (od_lock->isChecked() || !buttonPopup->isChecked())
        return;
    const QString scheme = url.scheme().toLower();
    // Only http and https addresses go to the desktop browser; any other scheme is dropped.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && m_env.openUrl)
        m_env.openUrl(url);
}

void DictionaryPage::pageFinished(bool ok)
{
    od_refresh->setChecked(false);
    const QUrl url = m_driver ? m_driver->url() : QUrl();
    // An empty or blank page clears the status text and starts no fill.
    if (url.isEmpty() || url.toString() == kBlank) {
        Q_EMIT statusTextChanged(QString());
    } else {
        Q_EMIT statusTextChanged(url.toString());
        autoFill();
    }
    focusSearch();
    // pageLoaded is emitted once the fill's scripts have been started; their results come later,
    // through autoFillDone.
    Q_EMIT pageLoaded(url, ok);
}

void DictionaryPage::focusSearch()
{
    // The search box takes focus only while the tab is visible.
    if (!isVisible())
        return;
    inputOnlineSearch->setFocus();
    inputOnlineSearch->selectAll();
}

// Runs once for each pending flag. Each page action runs as a script, and the two shared counters
// add up the scripts' results. Example: three actions answering 1, 0 and 1 end in autoFillDone(2)
// after the third answer. With no actions, it finishes at once with 0.
void DictionaryPage::autoFill()
{
    if (!m_fillPending)
        return;
    m_fillPending = false;
    const int r = gridWebDict->focusedRow();
    if (r < 0 || size_t(r) >= m_rows.size() || !m_driver)
        return;
    const Dictionary *dictionary = m_definitions.at(m_rows[size_t(r)].nodeIndex);
    if (!dictionary)
        return;
    od_fill->setChecked(true);
    const std::vector<PageAction> actions =
        pageActions(*dictionary, m_rows[size_t(r)].langPair, inputOnlineSearch->text());
    // Shared pointers, because every script callback holds a copy of the counters and all of them
    // must change the same values.
    auto acted = std::make_shared<int>(0);
    auto left = std::make_shared<int>(int(actions.size()));
    // The callbacks check self, since an answer can arrive after the page has been deleted.
    QPointer<DictionaryPage> self(this);
    auto finish = [self, acted] {
        if (!self)
            return;
        self->od_fill->setChecked(false);
        self->focusSearch();
        Q_EMIT self->autoFillDone(*acted);
    };
    if (actions.empty()) {
        finish();
        return;
    }
    for (const PageAction &a : actions)
        m_driver->runScript(applyActionScript(), applyActionArgs(a), [acted, left, finish](const QVariant &result) {
            *acted += result.toInt();
            if (--*left == 0)
                finish();
        });
}

void DictionaryPage::fillExecute()
{
    // Filling unlocks the browser, since a locked one would refuse the dictionary's page.
    od_lock->setChecked(false);
    m_fillPending = true;
    // With rows but none focused, selecting the first row goes through rowChanged, which sets the
    // fill pending and loads the page.
    if (gridWebDict->rowCount() > 0 && gridWebDict->focusedRow() < 0)
        gridWebDict->selectFirst(); // the fill follows when its page has loaded
    else
        autoFill();
}

void DictionaryPage::refreshExecute()
{
    od_lock->setChecked(false);
    // With no focused row there is nothing to reload. Refresh is unchecked here because no
    // navigation will start and uncheck it.
    if (gridWebDict->focusedRow() < 0) {
        od_refresh->setChecked(false);
        return;
    }
    rowChanged();
}

void DictionaryPage::stopExecute()
{
    m_fillPending = false;
    if (m_driver)
        m_driver->stop();
    od_refresh->setChecked(false);
    // Stop acts once, so its checked state is cleared again right away.
    od_stop->setChecked(false);
}

void DictionaryPage::searchExpression(const QString &expression)
{
    // Always searches from the target language, whichever direction was shown before.
    m_direction = 0;
    updateFlags();
    buildDictionaryList(configValue(kCfgTargetLanguage), configValue(kCfgNativeLanguage));
    inputOnlineSearch->setText(expression.trimmed());
    // trigger runs fillExecute through the guarded handler, as a click would.
    od_fill->trigger();
}

void DictionaryPage::move(int step)
{
    const int position = gridWebDict->focusedRow();
    // moveDictionaryRow gives the row's new position, or a negative value when the row cannot
    // move.
    const int moved = moveDictionaryRow(m_rows, position, step);
    if (moved < 0)
        return;
    gridWebDict->clear();
    for (const DictionaryRow &r : m_rows)
        gridWebDict->addWebSearch(r);
    // the moved dictionary is selected again without loading its page anew
    m_suppress = true;
    gridWebDict->selectRow(moved);
    // Reset here as well, because selectRow may not cause a row change that would use the flag up.
    m_suppress = false;
    updateButtons();
    // Saved under the same config number buildDictionaryList reads for this direction, so the
    // order survives the next rebuild.
    const int number = m_direction == 0 ? kCfgDictionaryOrder2 : kCfgDictionaryOrder1;
    if (m_env.saveConfigText)
        m_env.saveConfigText(number, favouriteOrderText(m_rows));
}

void DictionaryPage::collectSelection(bool expression)
{
    if (!m_driver)
        return;
    QPointer<DictionaryPage> self(this);
    // The script receives kMaxFieldLength as its limit. A collected expression replaces the
    // previous one with the first item of the selection, while translations are appended.
    m_driver->runScript(selectionScript(), QJsonArray{int(kMaxFieldLength)}, [self, expression](const QVariant &v) {
        if (!self)
            return;
        const QString normalised = normaliseSelection(v.toString());
        if (!normalised.isEmpty()) {
            if (expression)
                self->m_expression = firstSelectionItem(normalised);
            else
                self->m_translations = appendTranslations(self->m_translations, normalised);
            self->showCollected();
        }
        // Emitted even when nothing was selected and nothing changed.
        Q_EMIT self->selectionCollected();
    });
}

void DictionaryPage::showCollected()
{
    // An empty label shows its placeholder in brackets and in grey; a filled one shows the
    // collected text in its own colour.
    const auto show = [](QLabel *label, const QString &collected, const QString &placeholder, const char *colour) {
        const bool empty = collected.isEmpty();
        label->setText(empty ? QLatin1Char('[') + placeholder + QLatin1Char(']') : collected);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(empty ? "#a0a0a0" : colour)));
    };
    show(labelAddflagExpr, m_expression, text("[Glossary Detailed View]labelExpression_Caption"), "#000000");
    show(labelAddflagTrans, m_translations, text("[Glossary Detailed View]labelTranslation_Caption"), "#2d2d2d");
}

void DictionaryPage::clearCollectedExpression()
{
    m_expression.clear();
    showCollected();
}

void DictionaryPage::clearCollectedTranslations()
{
    m_translations.clear();
    showCollected();
}

void DictionaryPage::addNewExecute()
{
    if (!m_add)
        return;
    // m_add returns true when the entry was accepted; only then is the collected text cleared.
    if (m_add(m_expression.trimmed(), m_translations.trimmed())) {
        m_expression.clear();
        m_translations.clear();
        showCollected();
    }
}

bool DictionaryPage::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on either label clears what it collected and is consumed here; every
    // other event goes on to QWidget.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == labelAddflagExpr) {
            clearCollectedExpression();
            return true;
        }
        if (watched == labelAddflagTrans) {
            clearCollectedTranslations();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
