// The Workbook tab: building its toolbar, editors, lists and player, and adding, choosing,
// loading, saving and deleting pages, the title, the zoom, the highlight marker and the
// translation editor.
#include "workspace/ui/workbookpage.h"

#include "core/config.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/recordops.h"
#include "core/rtf.h"
#include "speech/platform/mp3player.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridpictures.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/pageformat.h"
#include "workspace/pagetranslation.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/speakerbutton.h"
#include "workspace/ui/workspaceguard.h"
#include "workspace/ui/workspaceicons.h"
#include "workspace/webpagedriver.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Turns a Latin-1 key into the localised text stored under it.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// Menu items get two leading spaces before their caption. Toolbar tooltips do not.
QString menuCaption(const char *key) { return QStringLiteral("  ") + text(key); }

// The language list is read on the first call and kept. An unknown code gives a null pixmap, and
// placeFlags then hides that flag.
QPixmap flagOf(const QString &code)
{
    static const std::vector<LanguageList> list = loadLanguageList();
    const int index = flagIndex(list, code);
    return index < 0 ? QPixmap() : KtGridPictures::flag(index);
}

// zoom is a percentage of kPagePoints. At 150 the font is 1.5 times kPagePoints.
QFont pageFont(int zoom)
{
    QFont font(pageFontFamily());
    font.setPointSizeF(kPagePoints * zoom / 100.0);
    return font;
}

} // namespace

// Actions are created before the toolbar that shows them, and editors and lists before the layout
// places them. The catalog is loaded only after retranslateUi. fillList then selects the first row
// outside m_fillingList, so a row change the grid reports goes on to selectPage.
WorkbookPage::WorkbookPage(WorkspaceEnvironment env, GlossaryDocument *glossary, QWidget *parent)
    : QWidget(parent), m_env(std::move(env)), m_glossary(glossary),
      m_catalog(valueOf(names::MyBookCatalog), valueOf(names::BookDir))
{
    setObjectName(QStringLiteral("tabsheet_workbook"));
    setAutoFillBackground(true);
    // Gives the tab and its children fixed window, text, button and placeholder colours instead of
    // the system ones.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfa));
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::ButtonText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xe8, 0xec, 0xf2));
    pal.setColor(QPalette::PlaceholderText, QColor(0x90, 0x98, 0xa8));
    setPalette(pal);

    createActions();
    createToolbar();
    createEditors();
    createLists();
    createPlayer();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(toolbar);
    auto *titleBar = new QHBoxLayout;
    titleBar->setSpacing(6);
    titleBar->addWidget(bookTitle, 1);
    titleBar->addWidget(bookDate);
    titleBar->addWidget(panelMP3);
    titleBar->addWidget(book_del);
    layout->addLayout(titleBar);
    auto *vertical = new QSplitter(Qt::Vertical, this);
    vertical->setObjectName(QStringLiteral("splitterPages"));
    vertical->setChildrenCollapsible(false);
    auto *top = new QSplitter(Qt::Horizontal, vertical);
    top->setChildrenCollapsible(false);
    top->addWidget(splitter2);
    top->addWidget(gridWordlist);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 0);
    top->setSizes({700, 170});
    vertical->addWidget(top);
    vertical->addWidget(gridFile);
    vertical->setStretchFactor(0, 1);
    vertical->setStretchFactor(1, 0);
    vertical->setSizes({420, 140});
    layout->addWidget(vertical, 1);

    // The failed path is ignored. The learner sees the general error text followed by the
    // catalog's error.
    connect(&m_catalog, &PageCatalog::saveFailed, this, [this](const QString &, const QString &error) {
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
    });
    m_lookup.setDocument(m_glossary);

    retranslateUi();
    // the catalog comes with the tab, after the words list: the pages are read and the
    // first one shown
    m_catalog.load();
    fillList(0);
    updatePageControls();
    if (m_catalog.count() == 0)
        panelMP3->hide();
}

// Saves the open page and the catalog, flushes it and stops the player.
WorkbookPage::~WorkbookPage() { closeWorkbook(); }

// Returns an empty string when the environment has no value store.
QString WorkbookPage::valueOf(const char *name) const
{
    return m_env.values ? m_env.values->getValue(QString::fromLatin1(name)) : QString();
}

// Trimmed, and empty when the environment gives no configuration reader.
QString WorkbookPage::configValue(int number) const
{
    return m_env.configText ? m_env.configText(number).trimmed() : QString();
}

void WorkbookPage::showError(const QString &message) { showPopup(window(), message, 0, 0, PopupKind::Error); }

QString WorkbookPage::transferDir() const { return valueOf(names::TransferDir); }

// Every action and list handler goes through runGuarded with the environment and a label, usually
// the object's name.
void WorkbookPage::guarded(const char *what, const std::function<void()> &job) { runGuarded(this, m_env, what, job); }

QAction *WorkbookPage::makeAction(const char *name, const QString &picture, bool checkable)
{
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    if (!picture.isEmpty())
        action->setIcon(workspaceIcon(picture));
    action->setCheckable(checkable);
    return action;
}

void WorkbookPage::createActions()
{
    wb_new = makeAction("wb_new", QStringLiteral("new"));
    wb_outdic = makeAction("wb_outdic", QStringLiteral("lookup"));
    wb_outdict_same = makeAction("wb_outdict_same", QString(), true);
    wb_outdict_any = makeAction("wb_outdict_any", QString(), true);
    wb_outdict_clear = makeAction("wb_outdict_clear", QString());
    wb_highlight = makeAction("wb_highlight", QStringLiteral("highlight"));
    wb_note = makeAction("wb_note", QStringLiteral("translation_editor"));
    wb_fontinc = makeAction("wb_fontinc", QStringLiteral("zoom_in"));
    wb_fontdec = makeAction("wb_fontdec", QStringLiteral("zoom_out"));
    wb_say = makeAction("wb_say", QStringLiteral("speaker"));
    wb_podcast = makeAction("wb_podcast", QStringLiteral("podcast"));
    wb_showlyric = makeAction("wb_showlyric", QString());
    wb_removepodcast = makeAction("wb_removepodcast", QString());
    wb_translate = makeAction("wb_translate", QStringLiteral("translate"));
    translatorGoogle = makeAction("translatorGoogle", QString(), true);
    translatorBing = makeAction("translatorBing", QString(), true);
    wb_transfer = makeAction("wb_transfer", QStringLiteral("transfer"));
    wb_import = makeAction("wb_import", QString());
    wb_export = makeAction("wb_export", QString());
    wb_savertf = makeAction("wb_savertf", QString());
    // shown checked while it is in effect, never toggled by a click
    wb_highlight->setCheckable(false);
    // Exact and contains lookup are exclusive, and so are the two translators. The first of each
    // pair starts checked.
    m_lookupGroup = new QActionGroup(this);
    m_lookupGroup->addAction(wb_outdict_same);
    m_lookupGroup->addAction(wb_outdict_any);
    wb_outdict_same->setChecked(true);
    m_translatorGroup = new QActionGroup(this);
    m_translatorGroup->addAction(translatorGoogle);
    m_translatorGroup->addAction(translatorBing);
    translatorGoogle->setChecked(true);

    connect(wb_new, &QAction::triggered, this, [this] { guarded("wb_new", [this] { addPage(); }); });
    connect(wb_outdic, &QAction::triggered, this, [this] { guarded("wb_outdic", [this] { glossaryLookup(); }); });
    connect(wb_outdict_clear, &QAction::triggered, this,
            [this] { guarded("wb_outdict_clear", [this] { clearLookup(); }); });
    connect(wb_highlight, &QAction::triggered, this, [this] { guarded("wb_highlight", [this] { highlight(); }); });
    connect(wb_note, &QAction::triggered, this, [this] { guarded("wb_note", [this] { toggleTranslationEditor(); }); });
    connect(wb_fontinc, &QAction::triggered, this, [this] { guarded("wb_fontinc", [this] { zoomIn(); }); });
    connect(wb_fontdec, &QAction::triggered, this, [this] { guarded("wb_fontdec", [this] { zoomOut(); }); });
    connect(wb_say, &QAction::triggered, this, [this] { guarded("wb_say", [this] { speakWord(); }); });
    connect(wb_podcast, &QAction::triggered, this, [this] { guarded("wb_podcast", [this] { choosePodcast(); }); });
    connect(wb_showlyric, &QAction::triggered, this, [this] { guarded("wb_showlyric", [this] { showLyrics(); }); });
    connect(wb_removepodcast, &QAction::triggered, this,
            [this] { guarded("wb_removepodcast", [this] { removePodcast(); }); });
    connect(wb_translate, &QAction::triggered, this, [this] { guarded("wb_translate", [this] { translate(); }); });
    connect(wb_transfer, &QAction::triggered, this, [this] { guarded("wb_transfer", [this] { runTransfer(); }); });
    // A cancelled dialog gives an empty path, and nothing is imported.
    connect(wb_import, &QAction::triggered, this, [this] {
        guarded("wb_import", [this] {
            const QString path = chooseOpenFile(window(), text("[Workbook Toolbar]menuTransfer_Import_Caption"),
                                                QStringLiteral("Verbosaurian Workbook (*.vrw)"), QStringLiteral("vrw"));
            if (!path.isEmpty())
                importPageFile(path);
        });
    });
    connect(wb_export, &QAction::triggered, this, [this] { guarded("wb_export", [this] { exportPage(); }); });
    connect(wb_savertf, &QAction::triggered, this, [this] { guarded("wb_savertf", [this] { saveAsRtf(); }); });
}

void WorkbookPage::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbarWorkbook"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Builds a split button. Its main part triggers action, and its arrow opens a menu of items in
    // which each nullptr becomes a separator. It returns the button, which is kept for the
    // transfer entry.
    auto dropDown = [this](QAction *action, const char *name, std::initializer_list<QAction *> items) {
        auto *menu = new QMenu(this);
        for (QAction *item : items) {
            if (item)
                menu->addAction(item);
            else
                menu->addSeparator();
        }
        auto *button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setIconSize(QSize(24, 24));
        toolbar->addWidget(button);
        return button;
    };
    toolbar->addAction(wb_new);
    toolbar->addSeparator();
    dropDown(wb_outdic, "buttonLookup", {wb_outdict_same, wb_outdict_any, nullptr, wb_outdict_clear});
    toolbar->addAction(wb_highlight);
    toolbar->addAction(wb_note);
    toolbar->addAction(wb_fontinc);
    toolbar->addAction(wb_fontdec);
    toolbar->addSeparator();
    toolbar->addWidget(makeSpeakerButton(toolbar, wb_say, m_env.voiceSlots, "buttonWorkbookSay"));
    dropDown(wb_podcast, "buttonPodcast", {wb_showlyric, nullptr, wb_removepodcast});
    dropDown(wb_translate, "buttonTranslate", {translatorGoogle, translatorBing});
    toolbar->addSeparator();
    transferButton = dropDown(wb_transfer, "buttonWorkbookTransfer", {wb_import, wb_export, nullptr, wb_savertf});
}

void WorkbookPage::createEditors()
{
    bookTitle = new QLineEdit(this);
    bookTitle->setObjectName(QStringLiteral("bookTitle"));
    bookTitle->setMaxLength(kMaxTitleLength);
    QFont bold = bookTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    bookTitle->setFont(bold);
    bookTitle->installEventFilter(this);
    // textEdited fires only for the learner's typing, so showRow's setText does not rename the
    // page.
    connect(bookTitle, &QLineEdit::textEdited, this, [this] { guarded("bookTitle", [this] { titleChanged(); }); });

    bookDate = new QLabel(this);
    bookDate->setObjectName(QStringLiteral("bookDate"));
    QPalette datePalette = bookDate->palette();
    datePalette.setColor(QPalette::WindowText, QColor(0x70, 0x78, 0x88));
    bookDate->setPalette(datePalette);

    book_del = new QToolButton(this);
    book_del->setObjectName(QStringLiteral("book_del"));
    book_del->setIcon(workspaceIcon(QStringLiteral("delete"), 18));
    book_del->setIconSize(QSize(18, 18));
    book_del->setAutoRaise(true);
    connect(book_del, &QToolButton::clicked, this, [this] { guarded("book_del", [this] { deletePage(); }); });

    // Both editors take plain text only and are capped at kMaxPageCharacters. They start at the
    // kZoomStart font, report focus and resizes through the event filter, and refresh the
    // highlight button as the cursor or selection moves.
    auto makeEditor = [this](const char *name, const QColor &paper) {
        auto *editor = new PlainPasteEdit(this);
        editor->setObjectName(QString::fromLatin1(name));
        editor->setAcceptRichText(false);
        editor->setMaxCharacters(kMaxPageCharacters);
        QPalette p = editor->palette();
        p.setColor(QPalette::Base, paper);
        p.setColor(QPalette::Text, Qt::black);
        editor->setPalette(p);
        editor->document()->setDefaultFont(pageFont(PageCatalog::kZoomStart));
        editor->installEventFilter(this);
        connect(editor, &QTextEdit::selectionChanged, this, [this] { updateHighlightButton(); });
        connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { updateHighlightButton(); });
        return editor;
    };
    // savePage stores bookField as the Translation text and mirrorbookField as the Page text.
    bookField = makeEditor("bookField", QColor(0xe6, 0xec, 0xf2)); // light blue-grey
    mirrorbookField = makeEditor("mirrorbookField", Qt::white);
    // Each flag is a child of its editor and is placed over that editor's lower left corner by
    // placeFlags. It lets mouse clicks pass through to the text.
    flagOwn = new QLabel(bookField);
    flagOwn->setObjectName(QStringLiteral("flagOwn"));
    flagLearn = new QLabel(mirrorbookField);
    flagLearn->setObjectName(QStringLiteral("flagLearn"));
    for (QLabel *flag : {flagOwn, flagLearn}) {
        flag->setAttribute(Qt::WA_TransparentForMouseEvents);
        flag->setFixedSize(18, 12);
        flag->setScaledContents(true);
    }

    // Only the translation pane can shrink to nothing, which is how toggleTranslationEditor closes
    // it. m_openSizes keeps the sizes to restore when it opens again.
    splitter2 = new QSplitter(Qt::Horizontal, this);
    splitter2->setObjectName(QStringLiteral("splitter2"));
    splitter2->addWidget(bookField);
    splitter2->addWidget(mirrorbookField);
    splitter2->setCollapsible(0, true);
    splitter2->setCollapsible(1, false);
    splitter2->setSizes({300, 400});
    m_openSizes = {300, 400};
    // Dragging the splitter by hand also updates the check of the translation editor action and
    // moves the flags.
    connect(splitter2, &QSplitter::splitterMoved, this, [this] {
        wb_note->setChecked(translationEditorOpen());
        placeFlags();
    });
    // Checked because the translation pane starts open.
    wb_note->setCheckable(true);
    wb_note->setChecked(true);
}

void WorkbookPage::createLists()
{
    gridFile = new GridView(this);
    gridFile->setObjectName(QStringLiteral("gridFile"));
    gridFile->setup(KtGridBasic);
    gridFile->setColorHighlight(0xDF803D);
    gridFile->setColorHighlightText(0xFFFFFF);
    gridFile->setHeaderMenu(false);
    // Four columns, of which the last is never shown. The first is bold and the third grey italic.
    const int widths[] = {350, 200, 150, 0};
    for (int i = 0; i < 4; ++i) {
        GridColumn c = gridFile->column(i);
        c.visibility = i == 3 ? KtColumnNeverShown : KtColumnAlwaysVisible;
        c.defaultWidth = widths[i];
        c.sortable = 0;
        c.draggable = 0;
        if (i == 0)
            c.bold = 1;
        if (i == 2) {
            c.italic = 1;
            c.textColor = 0xA4A4A4;
        }
        gridFile->setColumn(i, c);
    }
    // Row changes while fillList rebuilds the grid are ignored. Other row changes load the chosen
    // page.
    connect(gridFile, &GridView::onRowChange, this, [this](int row, int) {
        if (!m_fillingList)
            guarded("gridFileRowChange", [this, row] { selectPage(row); });
    });
    connect(gridFile, &GridView::onCellDblClick, this,
            [this](int, int, int) { guarded("gridFileDblClick", [this] { showLyrics(); }); });

    gridWordlist = new GridView(this);
    gridWordlist->setObjectName(QStringLiteral("gridWordlist"));
    gridWordlist->setup(KtGridBasic);
    gridWordlist->setColorWindow(0xF6F3F2);
    gridWordlist->setColorAlternate(0xDED9D5);
    gridWordlist->setColorHighlight(0xDF803D);
    gridWordlist->setColorHighlightText(0xFFFFFF);
    gridWordlist->setHeaderMenu(false);
    gridWordlist->setMinimumWidth(120);
    // Only column 1, the word, is shown, and it stretches to the list's width.
    for (int i = 0; i < 4; ++i) {
        GridColumn c = gridWordlist->column(i);
        c.visibility = i == 1 ? KtColumnAlwaysVisible : KtColumnNeverShown;
        c.sortable = 0;
        c.draggable = 0;
        c.resizable = 0;
        c.defaultWidth = i == 1 ? 160 : 0;
        gridWordlist->setColumn(i, c);
    }
    gridWordlist->header()->setStretchLastSection(true);
    connect(gridWordlist, &GridView::onRowChange, this, [this](int row, int) { wordChanged(row); });
    connect(gridWordlist, &GridView::onCellDblClick, this,
            [this](int, int, int) { guarded("gridWordlistDblClick", [this] { speakWord(); }); });
}

// Toolbar actions use their hint as both tooltip and text. Menu actions get the indented caption.
// The flags follow the configured native and target languages.
void WorkbookPage::retranslateUi()
{
    const std::pair<QAction *, const char *> hints[] = {{wb_new, "[Workbook Toolbar]toolbarAdd_Hint"},
                                                        {wb_outdic, "[Workbook Toolbar]toolbarGlossaryLookup_Hint"},
                                                        {wb_highlight, "[Workbook Toolbar]toolbarHighlight_Hint"},
                                                        {wb_note, "[Workbook Toolbar]toolbarTranslationEditor_Hint"},
                                                        {wb_fontinc, "[Workbook Toolbar]toolbarIncreaseFont_Hint"},
                                                        {wb_fontdec, "[Workbook Toolbar]toolbarDecreaseFont_Hint"},
                                                        {wb_say, "[Common Speaker Button]buttonSpeaker_Hint"},
                                                        {wb_podcast, "[Workbook Toolbar]toolbarPodcast_Hint"},
                                                        {wb_translate, "[Workbook Toolbar]toolbarTranslation_Hint"},
                                                        {wb_transfer, "[Workbook Toolbar]toolbarTransfer_Hint"}};
    for (const auto &[action, key] : hints) {
        action->setToolTip(text(key));
        action->setText(action->toolTip());
    }
    const std::pair<QAction *, const char *> captions[] = {
        {wb_outdict_same, "[Workbook Toolbar]menuGlossaryLookup_Exact_Caption"},
        {wb_outdict_any, "[Workbook Toolbar]menuGlossaryLookup_Contains_Caption"},
        {wb_outdict_clear, "[Workbook Toolbar]menuGlossaryLookup_Clear_Caption"},
        {wb_showlyric, "[Workbook Toolbar]menuPodcast_Lyrics_Caption"},
        {wb_removepodcast, "[Workbook Toolbar]menuPodcast_Remove_Caption"},
        {translatorGoogle, "[Workbook Toolbar]menuTranslation_Google_Caption"},
        {translatorBing, "[Workbook Toolbar]menuTranslation_Bing_Caption"},
        {wb_import, "[Workbook Toolbar]menuTransfer_Import_Caption"},
        {wb_export, "[Workbook Toolbar]menuTransfer_Export_Caption"},
        {wb_savertf, "[Workbook Toolbar]menuTransfer_SaveAsRTF_Caption"}};
    for (const auto &[action, key] : captions)
        action->setText(menuCaption(key));
    book_del->setToolTip(text("[Workbook Titlebar]buttonDelete_Hint"));
    const char *const columns[] = {"[Workbook Pages Grid]gridTitle_Caption", "[Workbook Pages Grid]gridPodcast_Caption",
                                   "[Workbook Pages Grid]gridDateCreated_Caption"};
    for (int i = 0; i < 3; ++i) {
        GridColumn c = gridFile->column(i);
        c.caption = text(columns[i]);
        gridFile->setColumn(i, c);
    }
    GridColumn words = gridWordlist->column(1);
    words.caption = text("[Workbook Words Grid]gridWords_Caption");
    gridWordlist->setColumn(1, words);
    flagOwn->setPixmap(flagOf(configValue(kCfgNativeLanguage)));
    flagLearn->setPixmap(flagOf(configValue(kCfgTargetLanguage)));
    updateTranslateActions();
}

// Switches the transfer icon to its waiting picture or back.
void WorkbookPage::setTransferPicture(bool waiting)
{
    wb_transfer->setIcon(workspaceIcon(waiting ? QStringLiteral("transfer_waiting") : QStringLiteral("transfer")));
}

// ---- the list ----------------------------------------------------------------------------

void WorkbookPage::fillList(int selectPosition)
{
    // Set while the grid is cleared and refilled, so the grid's row changes do not load pages. The
    // selection afterwards is clamped: position 5 with 3 rows selects row 2, and an empty list
    // selects nothing.
    m_fillingList = true;
    gridFile->clear();
    for (const PageCatalogEntry &entry : m_catalog.entries()) {
        BasicRow row = bookCatToRow(entry);
        row.image = podcastImage(entry.podcast);
        gridFile->addBasic(row);
    }
    m_fillingList = false;
    if (gridFile->rowCount() > 0)
        gridFile->selectRow(std::clamp(selectPosition, 0, gridFile->rowCount() - 1));
}

// A linear search over the grid. It returns -1 when no row carries the id.
int WorkbookPage::positionOfId(qint32 id) const
{
    for (int i = 0; i < gridFile->rowCount(); ++i)
        if (gridFile->basic(i).id == id)
            return i;
    return -1;
}

// Does nothing when the current page has no row. Otherwise it edits a copy and writes it back at
// its rowNumber.
void WorkbookPage::replaceCurrentRow(const std::function<void(BasicRow &)> &change)
{
    const int position = positionOfId(m_catalog.currentId());
    if (position < 0)
        return;
    BasicRow row = gridFile->basic(position);
    change(row);
    gridFile->replaceBasic(row, row.rowNumber);
}

void WorkbookPage::selectPage(int row)
{
    // Works only in the Idle state and for an existing row. The page being left and the catalog
    // are saved before the current id changes.
    if (m_catalog.state() != PageCatalog::State::Idle || row < 0 || row >= gridFile->rowCount())
        return;
    savePage();
    m_catalog.save();
    const BasicRow shown = gridFile->basic(row);
    m_catalog.setCurrentId(shown.id);
    showRow(shown);
    loadPage();
    // The podcast path is whatever follows the first '*' in text4, so "x*a.mp3" loads "a.mp3".
    // Without a star no podcast is loaded.
    const int star = shown.text4.indexOf(QLatin1Char('*'));
    loadPodcast(star < 0 ? QString() : shown.text4.mid(star + 1));
}

void WorkbookPage::showRow(const BasicRow &row)
{
    bookTitle->setText(row.text1);
    bookTitle->setCursorPosition(0);
    bookDate->setText(row.text3);
}

void WorkbookPage::titleChanged()
{
    // Ignored while no page is current or the catalog is busy. The trimmed title goes to both the
    // catalog and the visible row.
    if (m_catalog.state() != PageCatalog::State::Idle || m_catalog.currentId() < 0)
        return;
    const QString title = bookTitle->text().trimmed();
    m_catalog.setTitle(m_catalog.currentId(), title);
    replaceCurrentRow([&](BasicRow &row) { row.text1 = title; });
}

// A hidden widget cannot take focus, so the request is kept and carried out by showEvent.
void WorkbookPage::focusSoon(QWidget *w)
{
    if (isVisible()) {
        w->setFocus();
        m_pendingFocus = nullptr;
    } else {
        m_pendingFocus = w;
    }
}

void WorkbookPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pendingFocus) {
        m_pendingFocus->setFocus();
        m_pendingFocus = nullptr;
    }
    placeFlags();
}

// Return in the title is swallowed and moves focus to the page editor. Focusing an editor makes it
// the one that highlight works on, and resizing either editor moves its flag. Every event still
// reaches the base filter.
bool WorkbookPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bookTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mirrorbookField->setFocus();
            return true;
        }
    }
    if ((watched == bookField || watched == mirrorbookField) && event->type() == QEvent::FocusIn) {
        m_lastEditor = static_cast<PlainPasteEdit *>(watched);
        updateHighlightButton();
    }
    if ((watched == bookField || watched == mirrorbookField) && event->type() == QEvent::Resize)
        placeFlags();
    return QWidget::eventFilter(watched, event);
}

// Without pages, every page action is disabled and the editors become read-only. The page view is
// also emptied: no current id, empty editors and word list, player stopped and panel hidden. The
// podcast menu items need a current page that has a podcast path.
void WorkbookPage::updatePageControls()
{
    const bool any = m_catalog.count() > 0;
    for (QAction *a : {wb_outdic, wb_outdict_same, wb_outdict_any, wb_outdict_clear, wb_highlight, wb_fontinc,
                       wb_fontdec, wb_podcast, wb_export, wb_savertf})
        a->setEnabled(any);
    for (QWidget *w :
         {static_cast<QWidget *>(bookTitle), static_cast<QWidget *>(bookDate), static_cast<QWidget *>(book_del)})
        w->setEnabled(any);
    bookField->setReadOnly(!any);
    mirrorbookField->setReadOnly(!any);
    const bool podcast = any && !m_catalog.podcastPath(m_catalog.currentId()).isEmpty();
    wb_showlyric->setEnabled(podcast);
    wb_removepodcast->setEnabled(podcast);
    updateTranslateActions();
    if (!any) {
        bookTitle->clear();
        bookDate->clear();
        m_catalog.setCurrentId(-1);
        emptyEditor(bookField);
        emptyEditor(mirrorbookField);
        gridWordlist->clear();
        if (m_player)
            m_player->stop();
        m_loadedPodcast.clear();
        panelMP3->hide();
    }
}

// ---- adding, deleting, saving and loading --------------------------------------------------

void WorkbookPage::addPage()
{
    // The page being left is saved first. The Adding state covers addPage and fillList, because
    // fillList's last selectRow is not blocked by m_fillingList and only the state keeps
    // selectPage from loading the new page over the empty editors set below.
    savePage();
    gridWordlist->clear();
    m_catalog.setState(PageCatalog::State::Adding);
    m_catalog.addPage(text("[Workbook Titlebar]editPageTitle_Text"));
    fillList(0); // the new page is the first row
    m_catalog.setState(PageCatalog::State::Idle);
    updatePageControls();
    showRow(gridFile->basic(0));
    emptyEditor(bookField);
    emptyEditor(mirrorbookField);
    loadPodcast(QString());
    bookTitle->selectAll();
    focusSoon(bookTitle);
}

void WorkbookPage::deletePage()
{
    const qint32 id = m_catalog.currentId();
    if (id < 0 || m_catalog.count() == 0)
        return;
    // Nothing is deleted unless the learner answers Yes.
    if (showPopup(window(), text("[Workbook Messages]msgDeletePage"), 0, 0, PopupKind::Question) != PopupAnswer::Yes)
        return;
    m_catalog.setState(PageCatalog::State::Deleting);
    // The position is taken before deletion, and a missing id counts as 0. Deleting row 3 then
    // selects row 2, and deleting row 0 selects the former second row. When fillList's selection
    // reaches selectPage, savePage finds the deleted id gone from the catalog and writes nothing.
    const int position = std::max(0, m_catalog.indexOfId(id));
    m_catalog.deletePage(id);
    bookField->document()->setModified(false);
    mirrorbookField->document()->setModified(false);
    m_catalog.setState(PageCatalog::State::Idle);
    // the row before the deleted one is selected (the next one at the top) and shown
    fillList(position > 0 ? position - 1 : 0);
    updatePageControls();
}

// A clone keeps the shown document's zoom and marks untouched. Fonts are scaled back to 100
// percent, so stored text does not depend on zoom: at zoom 200 the factor is 0.5. Lookup marks are
// removed only when withoutMarks is set, which savePage does for the page editor.
QByteArray WorkbookPage::editorRtf(PlainPasteEdit *editor, bool withoutMarks) const
{
    std::unique_ptr<QTextDocument> copy(editor->document()->clone());
    scaleFonts(copy.get(), 100.0 / m_catalog.zoom());
    if (withoutMarks)
        removeLookupMarks(copy.get());
    return writeRtf(copy.get());
}

// Does nothing while the catalog is busy, while no page is current, or when the current page is no
// longer in the catalog.
void WorkbookPage::savePage()
{
    const qint32 id = m_catalog.currentId();
    if (m_catalog.state() != PageCatalog::State::Idle || id < 0 || m_catalog.indexOfId(id) < 0)
        return;
    for (PlainPasteEdit *editor : {bookField, mirrorbookField}) {
        const PageCatalog::Text which = editor == bookField ? PageCatalog::Text::Translation : PageCatalog::Text::Page;
        QTextDocument *doc = editor->document();
        // A text cut down to kMaxPageCharacters counts as changed, so the shortened text is
        // written.
        if (cutToLength(doc, kMaxPageCharacters))
            doc->setModified(true);
        // an unchanged text is not written again: a file that could not be read stays as
        // it is until the learner writes something new into it
        if (!doc->isModified() && QFileInfo::exists(m_catalog.pageFilePath(id, which)))
            continue;
        m_catalog.writePageText(id, which, editorRtf(editor, editor == mirrorbookField));
        doc->setModified(false);
    }
}

// The new document belongs to the editor and uses the font at the current zoom.
void WorkbookPage::emptyEditor(PlainPasteEdit *editor)
{
    auto *doc = new QTextDocument(editor);
    doc->setDefaultFont(pageFont(m_catalog.zoom()));
    editor->setDocument(doc);
}

// Reads the RTF into a fresh document at the kZoomStart font, with the text capped at
// kMaxPageCharacters and the paragraphs at one more than that. Its fonts are then scaled by the
// current zoom. The document starts unmodified, so savePage skips it until the learner edits.
// Returns false only when the reading reports Empty.
bool WorkbookPage::showRtf(PlainPasteEdit *editor, const QByteArray &rtf)
{
    // A document of its own is read without the editor laying it out at every step; the
    // editor then lays it out once, as far as it shows it.
    auto *doc = new QTextDocument(editor);
    doc->setDefaultFont(pageFont(PageCatalog::kZoomStart));
    RtfReadLimits limits;
    limits.maxCharacters = kMaxPageCharacters;
    limits.maxParagraphs = kMaxPageCharacters + 1;
    const RtfReadResult read = readRtf(rtf, doc, limits);
    scaleFonts(doc, m_catalog.zoom() / 100.0);
    doc->setModified(false);
    editor->setDocument(doc); // the previous document, the editor's child, goes
    return read.status != RtfReadResult::Empty;
}

void WorkbookPage::loadPage()
{
    const qint32 id = m_catalog.currentId();
    if (id < 0)
        return;
    // Loading is marked for the catalog while both texts are replaced. Each editor then gets its
    // cursor at the start and is scrolled to the top.
    m_catalog.setLoading(true);
    showRtf(bookField, m_catalog.readPageText(id, PageCatalog::Text::Translation));
    showRtf(mirrorbookField, m_catalog.readPageText(id, PageCatalog::Text::Page));
    for (PlainPasteEdit *editor : {bookField, mirrorbookField}) {
        editor->setTextCursor(QTextCursor(editor->document()));
        editor->verticalScrollBar()->setValue(0);
    }
    // Focus goes to the page editor, and the word list and status text are reset for the new page.
    focusSoon(mirrorbookField);
    gridWordlist->clear();
    Q_EMIT statusTextChanged(m_env.defaultStatusText ? m_env.defaultStatusText() : QString());
    m_catalog.setLoading(false);
    updateHighlightButton();
}

// Used by the destructor. The page is saved before the catalog, and the catalog before it is
// flushed.
void WorkbookPage::closeWorkbook()
{
    savePage();
    m_catalog.save();
    m_catalog.flush();
    if (m_player)
        m_player->stop();
}

// ---- zoom, highlight and the translation editor ---------------------------------------------

void WorkbookPage::applyZoom(int previous)
{
    // Rescales the documents as they stand by the ratio of new to old zoom. Going from 100 to 125
    // multiplies every font by 1.25.
    const double factor = double(m_catalog.zoom()) / previous;
    for (PlainPasteEdit *editor : {bookField, mirrorbookField})
        scaleFonts(editor->document(), factor);
}

void WorkbookPage::zoomIn()
{
    const int previous = m_catalog.zoom();
    // Fonts change only when the catalog accepted the new zoom.
    if (m_catalog.zoomIn())
        applyZoom(previous);
}

void WorkbookPage::zoomOut()
{
    const int previous = m_catalog.zoom();
    if (m_catalog.zoomOut())
        applyZoom(previous);
}

// Works on the editor focused last, or the page editor before any focus. It does nothing while the
// editor is read-only, as when there are no pages.
void WorkbookPage::highlight()
{
    PlainPasteEdit *editor = m_lastEditor ? m_lastEditor.data() : mirrorbookField;
    if (editor->isReadOnly())
        return;
    QTextCursor cursor = editor->textCursor();
    // the button shows whether the selection is marked (a click has already toggled it)
    setHighlight(cursor, !isHighlighted(cursor));
    // The selection is dropped after marking, so the learner sees the new mark colour.
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    updateHighlightButton();
}

// The action is checkable only while the cursor is on a highlight. It therefore shows the state,
// and a click never leaves it in a toggled state of its own.
void WorkbookPage::updateHighlightButton()
{
    PlainPasteEdit *editor = m_lastEditor ? m_lastEditor.data() : mirrorbookField;
    const bool yellow = isHighlighted(editor->textCursor());
    wb_highlight->setCheckable(yellow);
    wb_highlight->setChecked(yellow);
}

bool WorkbookPage::translationEditorOpen() const
{
    // The translation editor counts as open while the first pane is wider than zero.
    const QList<int> sizes = splitter2->sizes();
    return !sizes.isEmpty() && sizes.first() > 0;
}

void WorkbookPage::toggleTranslationEditor()
{
    if (translationEditorOpen()) {
        // Closing keeps the current sizes and hands their whole sum to the page editor.
        m_openSizes = splitter2->sizes();
        const int total = m_openSizes.value(0) + m_openSizes.value(1);
        splitter2->setSizes({0, total});
    } else {
        QList<int> sizes = m_openSizes;
        // If no open width was kept, the width is split 2:3, so 500 pixels give 200 and 300. The
        // minimum of 2 keeps both parts defined.
        if (sizes.value(0) <= 0) {
            const int total = std::max(splitter2->width(), 2);
            sizes = {total * 2 / 5, total - total * 2 / 5};
        }
        splitter2->setSizes(sizes);
    }
    wb_note->setChecked(translationEditorOpen());
    placeFlags();
}

void WorkbookPage::placeFlags()
{
    // A flag is shown only when its editor is visible, at least 20 pixels wide and has a flag
    // picture. It sits 4 pixels from the left and bottom, above a visible horizontal scrollbar.
    for (auto [flag, editor] : {std::pair{flagOwn, bookField}, std::pair{flagLearn, mirrorbookField}}) {
        const bool wide = editor->width() >= 20 && editor->isVisible() && !flag->pixmap().isNull();
        flag->setVisible(wide);
        if (wide)
            flag->move(4,
                       editor->height() - flag->height() - 4 -
                           (editor->horizontalScrollBar()->isVisible() ? editor->horizontalScrollBar()->height() : 0));
    }
}

void WorkbookPage::timerTick()
{
    placeFlags();
    // While blinking, the counter runs 0–9. The time shows for 0–4 and hides for 5–9, so it blinks
    // once every ten ticks.
    if (m_blinking) {
        m_blink = (m_blink + 1) % 10;
        mp3Time->setVisible(m_blink <= 4);
    }
}

} // namespace verbo
