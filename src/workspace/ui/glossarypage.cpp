// The Glossary tab: building its toolbar, list and detail view, and the texts they show.
#include "workspace/ui/glossarypage.h"

#include "core/backgroundsaver.h"
#include "core/config.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/publicinfo.h"
#include "speech/platform/voiceslots.h"
#include "widgets/popupkind.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"
#include "workspace/samples.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/speakerbutton.h"
#include "workspace/ui/transferwindow.h"
#include "workspace/ui/workspaceguard.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QCollator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace verbo {

namespace {

// Looks a key up in the localised texts. The key is ASCII, such as "[Glossary
// Toolbar]toolbarAdd_Hint".
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// Menu captions get two leading spaces so that their text stands apart from the icon column.
QString menuCaption(const QString &caption) { return QStringLiteral("  ") + caption; }

QPixmap flagOf(const QString &code)
{
    // A function-local static: the language list is loaded once, on the first call, and then kept
    // for the process. flagIndexOf holds its own separate copy, loaded in the same way.
    static const std::vector<LanguageList> list = loadLanguageList();
    const int index = flagIndex(list, code);
    // A code missing from the list gives a negative index. Such a code yields an empty pixmap, so
    // a label or icon shows no flag rather than a wrong one.
    return index < 0 ? QPixmap() : KtGridPictures::flag(index);
}

int flagIndexOf(const QString &code)
{
    static const std::vector<LanguageList> list = loadLanguageList();
    // Returns the raw index, which is negative for an unknown code. It is passed straight to the
    // grid's column setup.
    return flagIndex(list, code);
}

} // namespace

namespace {

// Returns null when the environment already supplies a glossary, so the page then owns no
// document. Otherwise it creates a document whose path is the stored "MyGlossary" value, or empty
// when there are no stored values, and gives it the environment's level lookup.
std::unique_ptr<GlossaryDocument> documentOfItsOwn(const WorkspaceEnvironment &env)
{
    if (env.glossary)
        return nullptr;
    auto document = std::make_unique<GlossaryDocument>();
    document->setPath(env.values ? env.values->getValue(QStringLiteral("MyGlossary")) : QString());
    document->setLevelLookup(env.levelOf);
    return document;
}

} // namespace

// m_doc points at the environment's glossary when there is one, and otherwise at the document this
// page owns through m_ownDocument. Every later use goes through m_doc.
GlossaryPage::GlossaryPage(WorkspaceEnvironment env, ToolWindow *owner, QWidget *parent)
    : QWidget(parent), m_env(std::move(env)), m_owner(owner), m_ownDocument(documentOfItsOwn(m_env)),
      m_doc(m_env.glossary ? m_env.glossary : m_ownDocument.get())
{
    setObjectName(QStringLiteral("tabsheet_glossary"));
    setAutoFillBackground(true);
    // A fixed light palette is set here, so the tab does not follow the system colour scheme.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfa));
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::ButtonText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xe8, 0xec, 0xf2));
    setPalette(pal);
    // The actions must exist first, because the toolbar, grid and detail view connect to them or
    // add them. The detail view must also exist before the layout below adds EditPanel and
    // m_badgeColumn.
    createActions();
    createToolbar();
    createGrid();
    createDetailView();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(toolbar);
    layout->addWidget(gridGloss, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(EditPanel, 1);
    bottom->addWidget(m_badgeColumn);
    layout->addLayout(bottom);

    // Both timers tick every 10 ms and call searchTick and aniTick for as long as they run.
    // Starting and stopping them is left to other methods.
    searchTimer.setInterval(10);
    connect(&searchTimer, &QTimer::timeout, this, [this] { searchTick(); });
    AniTimer.setInterval(10);
    connect(&AniTimer, &QTimer::timeout, this, [this] { aniTick(); });

    // The sample menu item is offered only for a language pair that has a sample; the
    // offer itself comes once per installation, while no glossary exists.
    const bool sample = sampleResourceFor(configValue(kCfgTargetLanguage), configValue(kCfgNativeLanguage)) != 0;
    gl_importsample->setVisible(sample);
    if (sample && m_env.values) {
        const QString info = m_env.values->getValue(QStringLiteral("MyPublicInfo"));
        // Entry 7 of the stored public info is read. An empty value there means the offer has not
        // been made yet, so "f" is written to mark it and the offer is flagged for this page. An
        // empty MyPublicInfo value skips both steps.
        if (!info.isEmpty() && readPublicInfo(info, 7).isEmpty()) {
            writePublicInfo(info, 7, QStringLiteral("f"));
            m_sampleOffer = true;
        }
    }

    // Texts are set only after every widget they name exists. retranslateUi also sets the column
    // flags and the counter.
    retranslateUi();
    // The detailed view starts shut. This call passes false as its second argument, where the
    // detail button passes true.
    setPanel(false, false);
    followDocument();
    loadGlossary();
    updateEditState();
    // Edit state depends on whether voice downloads can run, so it is refreshed whenever that
    // availability changes. There is no connection when the environment has no voice slots.
    if (m_env.voiceSlots)
        connect(m_env.voiceSlots, &VoiceSlots::downloadActionEnabledChanged, this, [this] { updateEditState(); });
}

GlossaryPage::~GlossaryPage() = default;

QString GlossaryPage::configValue(int number) const
{
    // Trimmed so that stray spaces in a stored language code do not break comparisons. The result
    // is empty when no configText callback was given.
    return m_env.configText ? m_env.configText(number).trimmed() : QString();
}

QString GlossaryPage::transferDir() const
{
    return m_env.values ? m_env.values->getValue(QStringLiteral("TransferDir")) : QString();
}

// Mode 0 is the answer when the environment has no voice slots.
int GlossaryPage::voiceMode() const { return m_env.voiceSlots ? m_env.voiceSlots->voiceMode() : 0; }

// The error popup is parented to the top-level window rather than to this tab.
void GlossaryPage::showError(const QString &message) { showPopup(window(), message, 0, 0, PopupKind::Error); }

// Every action runs through runGuarded together with a name tag, so each handler below passes its
// own action name.
void GlossaryPage::guarded(const char *what, const std::function<void()> &job) { runGuarded(this, m_env, what, job); }

QAction *GlossaryPage::makeAction(const char *name, const QString &picture)
{
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    // An empty picture name leaves the action without an icon. The menu-only actions are made that
    // way.
    if (!picture.isEmpty())
        action->setIcon(workspaceIcon(picture));
    return action;
}

void GlossaryPage::createActions()
{
    gl_new = makeAction("gl_new", QStringLiteral("new"));
    gl_edit = makeAction("gl_edit", QStringLiteral("edit"));
    gl_del = makeAction("gl_del", QStringLiteral("delete"));
    // Delete is checkable because its state is mirrored on the checkable delete toolbar button.
    gl_del->setCheckable(true);
    general_massdelete = makeAction("general_massdelete", QString());
    gl_post = makeAction("gl_post", QStringLiteral("save"));
    gl_cancel = makeAction("gl_cancel", QStringLiteral("cancel"));
    gl_say = makeAction("gl_say", QStringLiteral("speaker"));
    gl_search = makeAction("gl_search", QStringLiteral("find"));
    gl_search->setCheckable(true);
    gl_refresh = makeAction("gl_refresh", QStringLiteral("download"));
    gl_import = makeAction("gl_import", QStringLiteral("transfer"));
    gl_importfile = makeAction("gl_importfile", QString());
    gl_export = makeAction("gl_export", QString());
    gl_importsample = makeAction("gl_importsample", QString());
    gl_twitter = makeAction("gl_twitter", QStringLiteral("twitter"));
    gl_importcsv = makeAction("gl_importcsv", QString());
    gl_importkvtml = makeAction("gl_importkvtml", QString());
    gl_importanki = makeAction("gl_importanki", QString());
    gl_exportcsv = makeAction("gl_exportcsv", QString());
    gl_exportkvtml = makeAction("gl_exportkvtml", QString());
    gl_exportanki = makeAction("gl_exportanki", QString());

    // These shortcuts belong to the actions, so they work only while the actions are enabled and
    // reachable from the focused widget.
    gl_new->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    gl_post->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    gl_search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    connect(gl_new, &QAction::triggered, this, [this] { guarded("gl_new", [this] { gl_newExecute(); }); });
    connect(gl_edit, &QAction::triggered, this, [this] { guarded("gl_edit", [this] { gl_editExecute(); }); });
    connect(gl_del, &QAction::triggered, this, [this] { guarded("gl_del", [this] { gl_delExecute(); }); });
    // The transfer jobs started here and at gl_import and gl_export differ only in the number
    // passed to runTransfer.
    connect(general_massdelete, &QAction::triggered, this,
            [this] { guarded("general_massdelete", [this] { runTransfer(3); }); });
    connect(gl_post, &QAction::triggered, this, [this] { guarded("gl_post", [this] { gl_postExecute(); }); });
    connect(gl_cancel, &QAction::triggered, this, [this] { guarded("gl_cancel", [this] { gl_cancelExecute(); }); });
    connect(gl_say, &QAction::triggered, this, [this] { guarded("gl_say", [this] { gl_sayExecute(); }); });
    connect(gl_search, &QAction::triggered, this, [this] { guarded("gl_search", [this] { gl_searchExecute(); }); });
    connect(gl_refresh, &QAction::triggered, this, [this] { guarded("gl_refresh", [this] { gl_refreshExecute(); }); });
    connect(gl_import, &QAction::triggered, this, [this] { guarded("gl_import", [this] { runTransfer(2); }); });
    connect(gl_importfile, &QAction::triggered, this,
            [this] { guarded("gl_importfile", [this] { gl_importfileExecute(); }); });
    connect(gl_export, &QAction::triggered, this, [this] { guarded("gl_export", [this] { runTransfer(1); }); });
    connect(gl_importsample, &QAction::triggered, this,
            [this] { guarded("gl_importsample", [this] { gl_importsampleExecute(0); }); });
    connect(gl_twitter, &QAction::triggered, this, [this] { guarded("gl_twitter", [this] { gl_twitterExecute(); }); });
    const std::pair<QAction *, VocabularyFormat> vocabulary[] = {{gl_importcsv, VocabularyFormat::Delimited},
                                                                 {gl_importkvtml, VocabularyFormat::Kvtml},
                                                                 {gl_importanki, VocabularyFormat::Anki}};
    // The action and its format are captured by value, so each connection keeps its own pair after
    // the table goes out of scope.
    for (const auto &[action, format] : vocabulary)
        connect(action, &QAction::triggered, this, [this, action, format] {
            // The object name becomes the guard tag. The temporary QByteArray from toLatin1 lives
            // until the end of the full expression, which includes the call to guarded, so the
            // pointer stays valid throughout.
            guarded(action->objectName().toLatin1().constData(), [this, format] { importVocabularyFile(format); });
        });
    const std::pair<QAction *, VocabularyFormat> exports[] = {{gl_exportcsv, VocabularyFormat::Delimited},
                                                              {gl_exportkvtml, VocabularyFormat::Kvtml},
                                                              {gl_exportanki, VocabularyFormat::Anki}};
    for (const auto &[action, format] : exports)
        connect(action, &QAction::triggered, this, [this, action, format] {
            guarded(action->objectName().toLatin1().constData(), [this, format] {
                // The export job also receives a callback that sets the chosen format on the
                // transfer host, which is how one export job serves all three formats.
                runTransfer(kJobExport, QString(), [format](TransferHost &host) { host.exportFormat = format; });
            });
        });

    const QString target = configValue(kCfgTargetLanguage), native = configValue(kCfgNativeLanguage);
    // One action is made per contributed glossary. It is visible only when both its languages
    // match the configured pair, compared case-insensitively, so "DE" matches "de".
    for (const ContributedGlossary &c : contributedGlossaries()) {
        auto *action = new QAction(this);
        action->setObjectName(c.actionName);
        action->setVisible(c.target.compare(target, Qt::CaseInsensitive) == 0 &&
                           c.native.compare(native, Qt::CaseInsensitive) == 0);
        // The resource number is copied out so that the lambda does not keep a reference into the
        // glossary list.
        const int resource = c.resource;
        connect(action, &QAction::triggered, this, [this, resource] {
            guarded("spImportGlossary", [this, resource] { gl_importsampleExecute(resource); });
        });
        // contributedActions keeps the same order as contributedGlossaries(), and retranslateUi
        // relies on that order when it gives the actions their captions by index.
        contributedActions << action;
    }
}

void GlossaryPage::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbarGlossary"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->addAction(gl_new);
    toolbar->addAction(gl_edit);

    m_deleteMenu = new QMenu(this);
    m_deleteMenu->addAction(general_massdelete);
    m_deleteButton = new QToolButton(toolbar);
    m_deleteButton->setObjectName(QStringLiteral("buttonDelete"));
    // The button is Delete for the focused row, with Multi Delete on its arrow: the arrow
    // stays usable when there is no row to delete, while the button's face follows Delete.
    m_deleteButton->setCheckable(true);
    m_deleteButton->setMenu(m_deleteMenu);
    // A click on the face triggers Delete only while it is enabled. syncDeleteButton then runs,
    // because the click itself has toggled the button's checked state.
    connect(m_deleteButton, &QToolButton::clicked, this, [this] {
        if (gl_del->isEnabled())
            gl_del->trigger();
        syncDeleteButton();
    });
    // Any change to either action, such as its enabled or checked state, resyncs the shared
    // button.
    connect(gl_del, &QAction::changed, this, &GlossaryPage::syncDeleteButton);
    connect(general_massdelete, &QAction::changed, this, &GlossaryPage::syncDeleteButton);
    // MenuButtonPopup gives the button a separate arrow, so the menu opens without triggering
    // Delete.
    m_deleteButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_deleteButton->setIconSize(QSize(24, 24));
    toolbar->addWidget(m_deleteButton);

    toolbar->addAction(gl_post);
    toolbar->addAction(gl_cancel);
    toolbar->addSeparator();
    toolbar->addWidget(makeSpeakerButton(toolbar, gl_say, m_env.voiceSlots, "buttonSay"));
    toolbar->addAction(gl_search);
    inputSearch = new QLineEdit(toolbar);
    inputSearch->setObjectName(QStringLiteral("inputSearch"));
    inputSearch->setMaxLength(kSearchMaxLength);
    // The search box starts with zero width and its toolbar action hidden, so it takes no room
    // until it is shown.
    inputSearch->setFixedWidth(0);
    m_searchBox = toolbar->addWidget(inputSearch);
    m_searchBox->setObjectName(QStringLiteral("inputSearchAction"));
    m_searchBox->setVisible(false);
    // Every edit of the search text is passed to searchTextChanged.
    connect(inputSearch, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    // The page filters the box's events, so its keys reach this page's eventFilter first.
    inputSearch->installEventFilter(this);
    toolbar->addAction(gl_refresh);

    m_transferMenu = new QMenu(this);
    m_transferMenu->addAction(gl_importfile);
    m_transferMenu->addAction(gl_export);
    m_transferMenu->addSeparator();
    for (QAction *a : {gl_importcsv, gl_importkvtml, gl_importanki})
        m_transferMenu->addAction(a);
    for (QAction *a : {gl_exportcsv, gl_exportkvtml, gl_exportanki})
        m_transferMenu->addAction(a);
    m_transferMenu->addSeparator();
    m_transferMenu->addAction(gl_importsample);
    // std::as_const keeps the range loop from detaching the shared QList.
    for (QAction *a : std::as_const(contributedActions))
        m_transferMenu->addAction(a);
    importButton = new QToolButton(toolbar);
    importButton->setObjectName(QStringLiteral("buttonTransfer"));
    // The default action makes the button's face start the gl_import transfer, while the arrow
    // opens the transfer menu.
    importButton->setDefaultAction(gl_import);
    importButton->setMenu(m_transferMenu);
    importButton->setPopupMode(QToolButton::MenuButtonPopup);
    importButton->setIconSize(QSize(24, 24));
    toolbar->addWidget(importButton);
    toolbar->addAction(gl_twitter);

    auto *spacer = new QWidget(toolbar);
    // The expanding spacer pushes the counter to the right end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    counterPanel = new QLabel(toolbar);
    counterPanel->setObjectName(QStringLiteral("counterPanel"));
    counterPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counterPanel->setMinimumWidth(120);
    counterPanel->setContentsMargins(0, 0, 6, 0);
    toolbar->addWidget(counterPanel);
}

void GlossaryPage::createGrid()
{
    gridGloss = new GridView(this);
    gridGloss->setObjectName(QStringLiteral("gridGloss"));
    // Delete in the list deletes the focused expression, after its question
    auto *deleteKey = new QShortcut(QKeySequence::Delete, gridGloss, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (gl_del->isEnabled())
            gl_del->trigger();
    });
    gridGloss->setup(KtGridGlossary);
    // the last visible column takes whatever width the window has left
    gridGloss->header()->setStretchLastSection(true);
    gridGloss->showGlossaryOf(m_doc);
    setupColumns();
    // Row and sub-row are copied into the guarded job, so the handler sees the values of this
    // signal.
    connect(gridGloss, &GridView::onRowChange, this, [this](int row, int subRow) {
        guarded("gridGlossRowChange", [=, this] { gridGlossRowChange(row, subRow); });
    });
    connect(gridGloss, &GridView::onCellDblClick, this, [this](int row, int subRow, int col) {
        guarded("gridGlossDblClick", [=, this] { gridGlossDblClick(row, subRow, col); });
    });
}

void GlossaryPage::setupColumns()
{
    // The column flags come from the two configured language codes. An unknown code passes a
    // negative index.
    gridGloss->setGlossaryColumns(flagIndexOf(configValue(kCfgTargetLanguage)),
                                  flagIndexOf(configValue(kCfgNativeLanguage)));
}

void GlossaryPage::createDetailView()
{
    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    EditPanel->setAutoFillBackground(true);
    QPalette pal = EditPanel->palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfa));
    EditPanel->setPalette(pal);
    auto *panelLayout = new QVBoxLayout(EditPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    auto *title = new QWidget(EditPanel);
    title->setObjectName(QStringLiteral("detailTitle"));
    // The title bar is exactly kPanelClosed high, which sets how much of the panel it takes.
    title->setFixedHeight(kPanelClosed);
    title->setAutoFillBackground(true);
    QPalette tp = title->palette();
    tp.setColor(QPalette::Window, QColor(0xdd, 0xe4, 0xf0));
    title->setPalette(tp);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 0, 4, 0);
    titleLayout->setSpacing(4);
    detailButton = new QToolButton(title);
    detailButton->setObjectName(QStringLiteral("detailButton"));
    detailButton->setAutoRaise(true);
    detailButton->setFixedSize(20, 20);
    detailButton->setIconSize(QSize(16, 16));
    detailLabel = new QLabel(title);
    detailLabel->setObjectName(QStringLiteral("detailLabel"));
    QFont bold = detailLabel->font();
    bold.setBold(true);
    detailLabel->setFont(bold);
    detailLabel->setCursor(Qt::PointingHandCursor);
    // The caption is filtered and given a pointing cursor, so clicks on it are handled in
    // eventFilter like the button beside it.
    detailLabel->installEventFilter(this);
    titleLayout->addWidget(detailButton);
    titleLayout->addWidget(detailLabel, 1);
    // Opens the view when it is shut or moving toward another height, and shuts it only when it is
    // open and heading to kPanelOpen.
    connect(detailButton, &QToolButton::clicked, this,
            [this] { setPanel(!panelOpen() || m_panelTarget != kPanelOpen, true); });
    panelLayout->addWidget(title);

    auto *body = new QWidget(EditPanel);
    body->setObjectName(QStringLiteral("detailBody"));
    m_detailBody = body;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    // makeLabel and makeFlag store each widget in m_labels and m_flags at a fixed index, and
    // retranslateUi sets texts and pictures through those indexes.
    auto makeLabel = [&](int index, const char *name) {
        m_labels[index] = new QLabel(body);
        m_labels[index]->setObjectName(QString::fromLatin1(name));
        return m_labels[index];
    };
    auto makeFlag = [&](int index, const char *name) {
        m_flags[index] = new QLabel(body);
        m_flags[index]->setObjectName(QString::fromLatin1(name));
        m_flags[index]->setFixedSize(22, 16);
        return m_flags[index];
    };
    auto makeButton = [&](const char *name, const QString &picture) {
        auto *b = new QToolButton(body);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(workspaceIcon(picture, 18));
        b->setIconSize(QSize(18, 18));
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        return b;
    };

    inputExpr = new QLineEdit(body);
    inputExpr->setObjectName(QStringLiteral("inputExpr"));
    QFont exprFont = inputExpr->font();
    exprFont.setBold(true);
    inputExpr->setFont(exprFont);
    inputTrans = new QLineEdit(body);
    inputTrans->setObjectName(QStringLiteral("inputTrans"));
    inputAlt = new QPlainTextEdit(body);
    inputAlt->setObjectName(QStringLiteral("inputAlt"));
    inputMemo = new QPlainTextEdit(body);
    inputMemo->setObjectName(QStringLiteral("inputMemo"));
    QFont italic = inputMemo->font();
    italic.setItalic(true);
    inputMemo->setFont(italic);
    // Sentences use PlainPasteEdit with rich text refused, so pasted formatting is not kept.
    inputSentences = new PlainPasteEdit(body);
    inputSentences->setObjectName(QStringLiteral("inputSentences"));
    inputSentences->setAcceptRichText(false);
    // All five inputs are filtered, so eventFilter sees their keys and focus changes before the
    // widgets do.
    for (QWidget *w :
         {static_cast<QWidget *>(inputExpr), static_cast<QWidget *>(inputTrans), static_cast<QWidget *>(inputAlt),
          static_cast<QWidget *>(inputMemo), static_cast<QWidget *>(inputSentences)})
        w->installEventFilter(this);
    // Tab moves focus out of the multi-line fields instead of typing a tab character.
    inputAlt->setTabChangesFocus(true);
    inputMemo->setTabChangesFocus(true);
    inputSentences->setTabChangesFocus(true);

    charCapExpr = makeButton("charCapExpr", QStringLiteral("changecase"));
    charCapTrans = makeButton("charCapTrans", QStringLiteral("changecase"));
    buttonExprDict = makeButton("buttonExprDict", QStringLiteral("dictionary"));

    // Each edit reports its own widget, so fieldChanged can tell which field changed.
    connect(inputExpr, &QLineEdit::textChanged, this, [this] { fieldChanged(inputExpr); });
    connect(inputTrans, &QLineEdit::textChanged, this, [this] { fieldChanged(inputTrans); });
    connect(inputAlt, &QPlainTextEdit::textChanged, this, [this] { fieldChanged(inputAlt); });
    connect(inputMemo, &QPlainTextEdit::textChanged, this, [this] { fieldChanged(inputMemo); });
    connect(inputSentences, &QTextEdit::textChanged, this, [this] { fieldChanged(inputSentences); });
    connect(charCapExpr, &QToolButton::clicked, this,
            [this] { guarded("charCapExprClick", [this] { changeCase(inputExpr, m_caseExpr); }); });
    connect(charCapTrans, &QToolButton::clicked, this,
            [this] { guarded("charCapTransClick", [this] { changeCase(inputTrans, m_caseTrans); }); });
    // The dictionary button sends the trimmed expression out through searchOnline, which leaves
    // the lookup to whoever is connected.
    connect(buttonExprDict, &QToolButton::clicked, this, [this] { Q_EMIT searchOnline(inputExpr->text().trimmed()); });

    // row 0: expression | translation
    grid->addWidget(makeLabel(0, "labelExpression"), 0, 0);
    grid->addWidget(makeFlag(0, "flagExpr"), 0, 1);
    auto *exprRow = new QHBoxLayout;
    exprRow->setSpacing(2);
    exprRow->addWidget(inputExpr, 1);
    exprRow->addWidget(charCapExpr);
    exprRow->addWidget(buttonExprDict);
    grid->addLayout(exprRow, 0, 2);
    grid->addWidget(makeLabel(1, "labelTranslation"), 0, 3);
    grid->addWidget(makeFlag(1, "flagTrans"), 0, 4);
    auto *transRow = new QHBoxLayout;
    transRow->setSpacing(2);
    transRow->addWidget(inputTrans, 1);
    transRow->addWidget(charCapTrans);
    grid->addLayout(transRow, 0, 5);
    // row 1: derived forms | comment
    grid->addWidget(makeLabel(2, "labelDerived"), 1, 0, Qt::AlignTop);
    grid->addWidget(makeFlag(2, "flagAlt"), 1, 1, Qt::AlignTop);
    grid->addWidget(inputAlt, 1, 2);
    grid->addWidget(makeLabel(3, "labelComment"), 1, 3, Qt::AlignTop);
    grid->addWidget(inputMemo, 1, 5);
    // row 2: sentences over the full width
    grid->addWidget(makeLabel(4, "labelSentences"), 2, 0, Qt::AlignTop);
    grid->addWidget(makeFlag(3, "flagSent"), 2, 1, Qt::AlignTop);
    // The sentences field spans columns 2 to 5, across both halves of the panel.
    grid->addWidget(inputSentences, 2, 2, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    // The derived and sentence rows share spare height in the ratio 2 to 3, and the single-line
    // row 0 gets none.
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 3);
    panelLayout->addWidget(body, 1);

    // The badge column sits to the right of the detail panel in the bottom row the constructor
    // builds.
    m_badgeColumn = new QWidget(this);
    m_badgeColumn->setObjectName(QStringLiteral("badgeColumn"));
    auto *badges = new QVBoxLayout(m_badgeColumn);
    badges->setContentsMargins(4, 2, 2, 2);
    badges->setSpacing(4);
    lockImage = new QLabel(m_badgeColumn);
    lockImage->setObjectName(QStringLiteral("lockImage"));
    lockImage->setPixmap(workspacePicture(QStringLiteral("lock")));
    imgNew = new QLabel(m_badgeColumn);
    imgNew->setObjectName(QStringLiteral("imgNew"));
    imgNew->setPixmap(workspacePicture(QStringLiteral("badge_new"), 48));
    imgEdit = new QLabel(m_badgeColumn);
    imgEdit->setObjectName(QStringLiteral("imgEdit"));
    imgEdit->setPixmap(workspacePicture(QStringLiteral("badge_edit"), 48));
    badges->addWidget(lockImage, 0, Qt::AlignHCenter);
    badges->addWidget(imgNew, 0, Qt::AlignHCenter);
    badges->addWidget(imgEdit, 0, Qt::AlignHCenter);
    badges->addStretch(1);
}

void GlossaryPage::retranslateUi()
{
    gl_new->setToolTip(text("[Glossary Toolbar]toolbarAdd_Hint"));
    gl_edit->setToolTip(text("[Glossary Toolbar]toolbarEdit_Hint"));
    gl_del->setToolTip(text("[Glossary Toolbar]toolbarDelete_Hint"));
    // The delete button's accessible name follows gl_del's tooltip, so it must come after that
    // tooltip is set.
    m_deleteButton->setAccessibleName(gl_del->toolTip());
    general_massdelete->setText(menuCaption(text("[Glossary Toolbar]menuDelete_MultiDelete_Caption")));
    gl_post->setToolTip(text("[Glossary Toolbar]toolbarSave_Hint"));
    gl_cancel->setToolTip(text("[Glossary Toolbar]toolbarCancel_Hint"));
    gl_say->setToolTip(text("[Common Speaker Button]buttonSpeaker_Hint"));
    gl_search->setToolTip(text("[Glossary Toolbar]toolbarFind_Hint"));
    gl_refresh->setToolTip(text("[Glossary Toolbar]toolbarDownloadVoice_Hint"));
    gl_import->setToolTip(text("[Glossary Toolbar]toolbarTransfer_Hint"));
    gl_importfile->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_Import_Caption")));
    gl_export->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_Export_Caption")));
    // The sample caption ends with the sample's kind in brackets.
    gl_importsample->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ImportSample_Caption")) +
                             QStringLiteral(" (") + sampleKindText(false) + QLatin1Char(')'));
    gl_importcsv->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ImportCsv_Caption")));
    gl_importkvtml->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ImportKvtml_Caption")));
    gl_importanki->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ImportAnki_Caption")));
    gl_exportcsv->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ExportCsv_Caption")));
    gl_exportkvtml->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ExportKvtml_Caption")));
    gl_exportanki->setText(menuCaption(text("[Glossary Toolbar]menuTransfer_ExportAnki_Caption")));
    // The sample icon is the target language's flag, and it is empty for an unknown code.
    gl_importsample->setIcon(QIcon(flagOf(configValue(kCfgTargetLanguage))));
    gl_twitter->setToolTip(text("[Glossary Toolbar]toolbarShareOnTwitter_Hint"));
    // The toolbar actions use their tooltip as their text, so this step must follow all the
    // setToolTip calls above.
    for (QAction *a :
         {gl_new, gl_edit, gl_del, gl_post, gl_cancel, gl_say, gl_search, gl_refresh, gl_import, gl_twitter})
        a->setText(a->toolTip());
    const auto &contributed = contributedGlossaries();
    // The loop is bounded by both lists, so a size mismatch leaves extra actions without a caption
    // instead of reading past the end.
    for (int i = 0; i < contributedActions.size() && i < int(contributed.size()); ++i)
        contributedActions[i]->setText(menuCaption(contributed[size_t(i)].caption));

    detailLabel->setText(text("[Glossary Detailed View]labelDetailedView_Caption"));
    // the caption and the button beside it both open and shut the detailed view
    setAccessibleControl(detailLabel, QAccessible::CheckBox, detailLabel->text());
    setAccessibleControl(detailButton, QAccessible::CheckBox, detailLabel->text());
    m_labels[0]->setText(text("[Glossary Detailed View]labelExpression_Caption"));
    m_labels[1]->setText(text("[Glossary Detailed View]labelTranslation_Caption"));
    m_labels[2]->setText(text("[Glossary Detailed View]labelDerived_Caption"));
    m_labels[3]->setText(text("[Glossary Detailed View]labelComment_Caption"));
    m_labels[4]->setText(text("[Glossary Detailed View]labelSentences_Caption"));
    charCapExpr->setToolTip(text("[Glossary Detailed View]buttonChangeCase_Hint"));
    charCapTrans->setToolTip(charCapExpr->toolTip());
    buttonExprDict->setToolTip(text("[Glossary Detailed View]buttonOnlineDictionaries_Hint"));
    // The expression, derived forms and sentences show the target flag, and the translation shows
    // the native one.
    const QPixmap target = flagOf(configValue(kCfgTargetLanguage)), native = flagOf(configValue(kCfgNativeLanguage));
    m_flags[0]->setPixmap(target);
    m_flags[1]->setPixmap(native);
    m_flags[2]->setPixmap(target);
    m_flags[3]->setPixmap(target);
    // The columns and the counter are redone here as well, so a language or text change also
    // reaches the grid's flags and the count.
    setupColumns();
    updateCounter();
}

} // namespace verbo
