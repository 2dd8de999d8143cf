// The Notes tab: building its toolbar, editor and list, and adding, choosing, loading,
// saving and deleting notes.
#include "workspace/ui/notespage.h"

#include "core/datafile.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/rtf.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/colorpalette.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workspaceguard.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <exception>

namespace verbo {

namespace {

// Looks up a localised string by its section-and-key name, such as "[Notes
// Toolbar]toolbarAdd_Hint".
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// Reads a named setting from the environment's value store, or gives an empty string when the
// environment has no store.
QString valueOf(const WorkspaceEnvironment &env, const char *name)
{
    return env.values ? env.values->getValue(QString::fromLatin1(name)) : QString();
}

} // namespace

// m_catalog is built from m_env after the move, which works because m_env is declared before
// m_catalog in the class.
NotesPage::NotesPage(WorkspaceEnvironment env, QWidget *parent)
    : QWidget(parent), m_env(std::move(env)),
      m_catalog(valueOf(m_env, names::MyNoteCatalog), valueOf(m_env, names::NoteDir))
{
    setObjectName(QStringLiteral("tabsheet_note"));
    // The fixed light palette below is painted as the background because autoFillBackground is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfa));
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::ButtonText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xe8, 0xec, 0xf2));
    pal.setColor(QPalette::PlaceholderText, QColor(0x90, 0x98, 0xa8));
    setPalette(pal);

    // The order matters: the toolbar adds the actions made first, and retranslateUi and
    // updateNoteControls below reach every widget these four calls create.
    createActions();
    createToolbar();
    createEditor();
    createList();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(toolbar);
    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *titleBar = new QHBoxLayout;
    titleBar->setSpacing(6);
    titleBar->addWidget(noteTitle, 1);
    titleBar->addWidget(noteDate);
    titleBar->addWidget(note_del);
    left->addLayout(titleBar);
    left->addWidget(note_rtf, 1);
    body->addLayout(left, 1);
    body->addWidget(gridNote);
    layout->addLayout(body, 1);

    // Any failed write reported by the catalog becomes an error popup carrying the catalog's
    // message; the first argument is ignored.
    connect(&m_catalog, &NoteCatalog::saveFailed, this, [this](const QString &, const QString &error) {
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
    });

    retranslateUi();
    // the catalog comes with the tab: the fonts are listed, the notes read, the formatting
    // cleared and the first note shown
    fillFontList();
    m_catalog.load();
    resetEditor();
    fillList(0);
    updateNoteControls();
}

// The open note and the catalog are written before the members are destroyed.
NotesPage::~NotesPage() { closeNotes(); }

void NotesPage::showError(const QString &message) { showPopup(window(), message, 0, 0, PopupKind::Error); }

QString NotesPage::transferDir() const { return valueOf(m_env, names::TransferDir); }

// Runs job through runGuarded with this page, the environment and a label naming the control that
// started it.
void NotesPage::guarded(const char *what, const std::function<void()> &job) { runGuarded(this, m_env, what, job); }

// Each action is a child of the page. An empty picture leaves the action without an icon, as for
// the three transfer-menu entries.
QAction *NotesPage::makeAction(const char *name, const QString &picture, bool checkable)
{
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    if (!picture.isEmpty())
        action->setIcon(workspaceIcon(picture));
    action->setCheckable(checkable);
    return action;
}

void NotesPage::createActions()
{
    note_add = makeAction("note_add", QStringLiteral("new"));
    note_bold = makeAction("note_bold", QStringLiteral("bold"), true);
    note_italic = makeAction("note_italic", QStringLiteral("italic"), true);
    note_strike = makeAction("note_strike", QStringLiteral("strike"), true);
    note_underline = makeAction("note_underline", QStringLiteral("underline"), true);
    note_left = makeAction("note_left", QStringLiteral("align_left"), true);
    note_center = makeAction("note_center", QStringLiteral("align_center"), true);
    note_right = makeAction("note_right", QStringLiteral("align_right"), true);
    note_bullet = makeAction("note_bullet", QStringLiteral("bullets"), true);
    note_indentinc = makeAction("note_indentinc", QStringLiteral("indent_more"));
    note_indentdec = makeAction("note_indentdec", QStringLiteral("indent_less"));
    note_clearformat = makeAction("note_clearformat", QStringLiteral("clear_format"));
    nt_transfer = makeAction("nt_transfer", QStringLiteral("transfer"));
    nt_import = makeAction("nt_import", QString());
    nt_export = makeAction("nt_export", QString());
    nt_savertf = makeAction("nt_savertf", QString());
    // The three alignment actions are exclusive, so checking one unchecks the others; left is
    // checked at the start.
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    for (QAction *a : {note_left, note_center, note_right})
        m_alignGroup->addAction(a);
    note_left->setChecked(true);

    // the usual keys of word processors, while the tab has the focus
    const std::pair<QAction *, QKeySequence> keys[] = {
        {note_bold, QKeySequence(Qt::CTRL | Qt::Key_B)},      {note_italic, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {note_underline, QKeySequence(Qt::CTRL | Qt::Key_U)}, {note_left, QKeySequence(Qt::CTRL | Qt::Key_L)},
        {note_center, QKeySequence(Qt::CTRL | Qt::Key_E)},    {note_right, QKeySequence(Qt::CTRL | Qt::Key_R)}};
    // The actions are added to the page itself as well as the toolbar, because a shortcut scoped
    // to the page's children fires only for actions added to a widget in that scope.
    for (const auto &[action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }

    // Each handler runs inside guarded under its control's name. The style and alignment handlers
    // capture their action, so one slot serves its whole group.
    connect(note_add, &QAction::triggered, this, [this] { guarded("note_add", [this] { addNote(); }); });
    for (QAction *style : {note_bold, note_italic, note_strike, note_underline})
        connect(style, &QAction::triggered, this,
                [this, style] { guarded("note_style", [this, style] { styleClicked(style); }); });
    for (QAction *align : {note_left, note_center, note_right})
        connect(align, &QAction::triggered, this,
                [this, align] { guarded("note_align", [this, align] { alignmentClicked(align); }); });
    connect(note_bullet, &QAction::triggered, this, [this] { guarded("note_bullet", [this] { bulletClicked(); }); });
    connect(note_indentinc, &QAction::triggered, this,
            [this] { guarded("note_indentinc", [this] { indentClicked(true); }); });
    connect(note_indentdec, &QAction::triggered, this,
            [this] { guarded("note_indentdec", [this] { indentClicked(false); }); });
    connect(note_clearformat, &QAction::triggered, this,
            [this] { guarded("note_clearformat", [this] { clearFormatClicked(); }); });
    connect(nt_transfer, &QAction::triggered, this, [this] { guarded("nt_transfer", [this] { runTransfer(); }); });
    connect(nt_import, &QAction::triggered, this, [this] {
        guarded("nt_import", [this] {
            const QString path = chooseNoteFile();
            if (!path.isEmpty())
                importNoteFile(path);
        });
    });
    connect(nt_export, &QAction::triggered, this, [this] { guarded("nt_export", [this] { exportNote(); }); });
    connect(nt_savertf, &QAction::triggered, this, [this] { guarded("nt_savertf", [this] { saveAsRtf(); }); });
}

void NotesPage::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbarNotes"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->addAction(note_add);
    toolbar->addSeparator();

    note_fontlist = new QComboBox(toolbar);
    note_fontlist->setObjectName(QStringLiteral("note_fontlist"));
    note_fontlist->setMinimumContentsLength(14);
    note_fontlist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    note_fontlist->setMaxVisibleItems(20);
    toolbar->addWidget(note_fontlist);
    // activated is emitted only on the learner's choice, not on setCurrentIndex, so following the
    // selection never applies a font.
    connect(note_fontlist, &QComboBox::activated, this,
            [this](int index) { guarded("note_fontlist", [this, index] { fontChosen(index); }); });

    note_fontsize2 = new QSpinBox(toolbar);
    note_fontsize2->setObjectName(QStringLiteral("note_fontsize2"));
    // The range starts at 0 so that a blank special value can stand for a mixed or unknown size.
    note_fontsize2->setRange(0, kMaxFontSize);
    note_fontsize2->setSpecialValueText(QStringLiteral(" ")); // 0: no size shown
    note_fontsize2->setSuffix(QStringLiteral(" px"));
    note_fontsize2->setKeyboardTracking(false); // a typed size applies on Enter or leaving
    note_fontsize2->setMinimumWidth(64);
    toolbar->addWidget(note_fontsize2);
    // valueChanged also fires on a programmatic setValue, as in updateNoteControls, which raises
    // m_followingUp around that call.
    connect(note_fontsize2, &QSpinBox::valueChanged, this,
            [this] { guarded("note_fontsize2", [this] { sizeChosen(); }); });

    note_color = new QToolButton(toolbar);
    note_color->setObjectName(QStringLiteral("note_color"));
    // The main part of the button applies the current colour through colorClicked, and the arrow
    // opens the palette menu.
    note_color->setPopupMode(QToolButton::MenuButtonPopup);
    note_color->setIconSize(QSize(24, 24));
    note_color->setAutoRaise(true);
    m_colorMenu = new QMenu(note_color);
    note_palette = new ColorPalette(m_colorMenu);
    auto *paletteAction = new QWidgetAction(m_colorMenu);
    paletteAction->setDefaultWidget(note_palette);
    m_colorMenu->addAction(paletteAction);
    note_color->setMenu(m_colorMenu);
    connect(note_color, &QToolButton::clicked, this, [this] { guarded("note_color", [this] { colorClicked(); }); });
    // The menu is closed first, and then the chosen colour is applied inside guarded.
    connect(note_palette, &ColorPalette::colorChosen, this, [this](const QColor &c) {
        m_colorMenu->close();
        guarded("note_palette", [this, c] { paletteChosen(c); });
    });
    // Focus goes to the palette each time the menu opens, so it takes keys at once.
    connect(m_colorMenu, &QMenu::aboutToShow, note_palette, [this] { note_palette->setFocus(); });
    toolbar->addWidget(note_color);
    // The button starts on black, which matches m_textColor's default.
    setTextColor(Qt::black);
    toolbar->addSeparator();

    for (QAction *a : {note_bold, note_italic, note_strike, note_underline})
        toolbar->addAction(a);
    toolbar->addSeparator();
    for (QAction *a : {note_left, note_center, note_right})
        toolbar->addAction(a);
    toolbar->addSeparator();
    for (QAction *a : {note_bullet, note_indentinc, note_indentdec, note_clearformat})
        toolbar->addAction(a);
    toolbar->addSeparator();

    // A click on the transfer button runs nt_transfer, and its arrow offers import, export and
    // save as RTF.
    m_transferMenu = new QMenu(this);
    m_transferMenu->addAction(nt_import);
    m_transferMenu->addAction(nt_export);
    m_transferMenu->addSeparator();
    m_transferMenu->addAction(nt_savertf);
    transferButton = new QToolButton(toolbar);
    transferButton->setObjectName(QStringLiteral("buttonNoteTransfer"));
    transferButton->setDefaultAction(nt_transfer);
    transferButton->setMenu(m_transferMenu);
    transferButton->setPopupMode(QToolButton::MenuButtonPopup);
    transferButton->setIconSize(QSize(24, 24));
    toolbar->addWidget(transferButton);
}

void NotesPage::createEditor()
{
    noteTitle = new QLineEdit(this);
    noteTitle->setObjectName(QStringLiteral("noteTitle"));
    noteTitle->setMaxLength(kMaxTitleLength);
    QFont bold = noteTitle->font();
    bold.setBold(true);
    // The title font is bold and 15% larger; for example, 9 pt becomes 10.35 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    noteTitle->setFont(bold);
    // The event filter turns Return or Enter in the title into a move to the editor.
    noteTitle->installEventFilter(this);
    // textEdited fires only on typing, not on setText from showRow, so showing a note never
    // renames it.
    connect(noteTitle, &QLineEdit::textEdited, this, [this] { guarded("noteTitle", [this] { titleChanged(); }); });

    noteDate = new QLabel(this);
    noteDate->setObjectName(QStringLiteral("noteDate"));
    QPalette datePalette = noteDate->palette();
    datePalette.setColor(QPalette::WindowText, QColor(0x70, 0x78, 0x88));
    noteDate->setPalette(datePalette);

    note_del = new QToolButton(this);
    note_del->setObjectName(QStringLiteral("note_del"));
    note_del->setIcon(workspaceIcon(QStringLiteral("delete"), 18));
    note_del->setIconSize(QSize(18, 18));
    note_del->setAutoRaise(true);
    connect(note_del, &QToolButton::clicked, this, [this] { guarded("note_del", [this] { deleteNote(); }); });

    note_rtf = new PlainPasteEdit(this);
    note_rtf->setObjectName(QStringLiteral("note_rtf"));
    // Pasted and dropped content arrives as plain text, so formatting comes only from the toolbar
    // and from loaded RTF.
    note_rtf->setAcceptRichText(false);
    // Tab inserts a tab character in the note instead of moving the focus.
    note_rtf->setTabChangesFocus(false);
    // notes are paper: their colours are chosen on white, whatever the desktop's colours
    QPalette paper = note_rtf->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    note_rtf->setPalette(paper);
    // Both signals refresh the toolbar, so it follows the caret and any change of format.
    connect(note_rtf, &QTextEdit::cursorPositionChanged, this, [this] { updateToolbar(); });
    connect(note_rtf, &QTextEdit::currentCharFormatChanged, this, [this] { updateToolbar(); });
}

void NotesPage::createList()
{
    gridNote = new GridView(this);
    gridNote->setObjectName(QStringLiteral("gridNote"));
    gridNote->setup(KtGridBasic);
    gridNote->setColorWindow(0xC9F0FF);
    gridNote->setColorHighlight(0xDF803D);
    gridNote->setColorHighlightText(0xFFFFFF);
    gridNote->setHeaderMenu(false);
    gridNote->setFixedWidth(230);
    // Of the four grid columns, only column 1, the title at 200 px, is ever shown. No column can
    // be sorted, dragged or resized, so the list keeps the catalog's order.
    for (int i = 0; i < 4; ++i) {
        GridColumn c = gridNote->column(i);
        c.visibility = i == 1 ? KtColumnAlwaysVisible : KtColumnNeverShown;
        c.sortable = 0;
        c.draggable = 0;
        c.resizable = 0;
        c.defaultWidth = i == 1 ? 200 : 0;
        gridNote->setColumn(i, c);
    }
    gridNote->header()->setStretchLastSection(true);
    // Row changes reported while fillList rebuilds the grid are ignored, because m_fillingList is
    // raised then.
    connect(gridNote, &GridView::onRowChange, this, [this](int row, int) {
        if (!m_fillingList)
            guarded("gridNoteRowChange", [this, row] { gridNoteRowChange(row); });
    });
}

void NotesPage::retranslateUi()
{
    note_add->setToolTip(text("[Notes Toolbar]toolbarAdd_Hint"));
    note_fontlist->setToolTip(text("[Notes Toolbar]toolbarFont_Hint"));
    note_fontsize2->setToolTip(text("[Notes Toolbar]toolbarFontSize_Hint"));
    note_color->setToolTip(text("[Notes Toolbar]toolbarTextColor_Hint"));
    note_bold->setToolTip(text("[Notes Toolbar]toolbarBold_Hint"));
    note_italic->setToolTip(text("[Notes Toolbar]toolbarItalic_Hint"));
    note_strike->setToolTip(text("[Notes Toolbar]toolbarStrikethrough_Hint"));
    note_underline->setToolTip(text("[Notes Toolbar]toolbarUnderline_Hint"));
    note_left->setToolTip(text("[Notes Toolbar]toolbarLeftJustify_Hint"));
    note_center->setToolTip(text("[Notes Toolbar]toolbarCenterJustify_Hint"));
    note_right->setToolTip(text("[Notes Toolbar]toolbarRightJustify_Hint"));
    note_bullet->setToolTip(text("[Notes Toolbar]toolbarBulletList_Hint"));
    note_indentinc->setToolTip(text("[Notes Toolbar]toolbarIncreaseIndent_Hint"));
    note_indentdec->setToolTip(text("[Notes Toolbar]toolbarDecreaseIndent_Hint"));
    note_clearformat->setToolTip(text("[Notes Toolbar]toolbarClearFormatting_Hint"));
    nt_transfer->setToolTip(text("[Notes Toolbar]toolbarTransfer_Hint"));
    // Each action's text is set to its tooltip, so this must come after the tooltips above are
    // assigned.
    for (QAction *a : {note_add, note_bold, note_italic, note_strike, note_underline, note_left, note_center,
                       note_right, note_bullet, note_indentinc, note_indentdec, note_clearformat, nt_transfer})
        a->setText(a->toolTip());
    nt_import->setText(QStringLiteral("  ") + text("[Notes Toolbar]menuTransfer_Import_Caption"));
    nt_export->setText(QStringLiteral("  ") + text("[Notes Toolbar]menuTransfer_Export_Caption"));
    nt_savertf->setText(QStringLiteral("  ") + text("[Notes Toolbar]menuTransfer_SaveAsRTF_Caption"));
    note_del->setToolTip(text("[Notes Titlebar]buttonDelete_Hint"));
    // The column is copied, given its caption and written back, because setColumn takes a whole
    // GridColumn.
    GridColumn c = gridNote->column(1);
    c.caption = text("[Notes Grid]gridNotes_Caption");
    gridNote->setColumn(1, c);
}

void NotesPage::setTransferPicture(bool waiting)
{
    nt_transfer->setIcon(workspaceIcon(waiting ? QStringLiteral("transfer_waiting") : QStringLiteral("transfer")));
}

// ---- the list ----------------------------------------------------------------------------

// The list shows the catalog in its order; selectPosition is selected (and shown).
void NotesPage::fillList(int selectPosition)
{
    // m_fillingList is raised only while rows are added, so the row changes from clear and
    // addBasic are ignored. The final selectRow comes after it is lowered, so a row change it
    // reports reaches gridNoteRowChange.
    m_fillingList = true;
    gridNote->clear();
    for (const NoteCatalogEntry &entry : m_catalog.entries())
        gridNote->addBasic(NoteCatalog::toRow(entry));
    m_fillingList = false;
    if (gridNote->rowCount() > 0)
        gridNote->selectRow(std::clamp(selectPosition, 0, gridNote->rowCount() - 1));
}

void NotesPage::gridNoteRowChange(int row)
{
    // A row outside the grid, such as -1 from a cleared grid, is ignored.
    if (row < 0 || row >= gridNote->rowCount())
        return;
    // The outgoing note is saved while it is still current. Only after that does the catalog
    // switch to the row's id and the editor load the new note.
    saveNote();
    // the chosen note becomes current, and the catalog is written
    m_catalog.save();
    const BasicRow shown = gridNote->basic(row);
    m_catalog.setCurrentId(shown.id);
    showRow(shown);
    loadNote();
}

void NotesPage::showRow(const BasicRow &row)
{
    noteTitle->setText(row.text2);
    noteTitle->setCursorPosition(0);
    // text1 holds the creation time as text. It is parsed into created, which starts at 0, and
    // then formatted for the date label.
    DateTime created = 0;
    dateTimeFromText(row.text1, &created);
    noteDate->setText(formatShortDateLongTime(created));
}

void NotesPage::titleChanged()
{
    // Title edits are ignored while the catalog is not Idle, for example during adding or
    // deleting, and also when no note is current.
    if (m_catalog.state() != NoteCatalog::State::Idle || m_catalog.currentId() < 0)
        return;
    // The catalog takes the trimmed title at each keystroke. The grid row is patched only when the
    // focused row is the current note, so no other note's row is renamed.
    const QString title = noteTitle->text().trimmed();
    m_catalog.setTitle(m_catalog.currentId(), title);
    const int position = gridNote->focusedRow();
    if (position >= 0) {
        BasicRow row = gridNote->basic(position);
        if (row.id == m_catalog.currentId()) {
            row.text2 = title;
            gridNote->replaceBasic(row, row.rowNumber);
        }
    }
}

void NotesPage::focusSoon(QWidget *w)
{
    // Focus given to a hidden widget does not stick, so the target waits in a QPointer until
    // showEvent. The QPointer becomes null if the widget is destroyed in the meantime.
    if (isVisible()) {
        w->setFocus();
        m_pendingFocus = nullptr;
    } else {
        m_pendingFocus = w;
    }
}

void NotesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pendingFocus) {
        m_pendingFocus->setFocus();
        m_pendingFocus = nullptr;
    }
}

bool NotesPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter in the title are caught and consumed; every other event goes on to the
    // base class.
    if (watched == noteTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            note_rtf->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NotesPage::updateNoteControls()
{
    // Every note control follows one flag: whether the catalog holds any notes.
    const bool any = m_catalog.count() > 0;
    for (QWidget *w : {static_cast<QWidget *>(note_fontlist), static_cast<QWidget *>(note_fontsize2),
                       static_cast<QWidget *>(note_color), static_cast<QWidget *>(noteTitle),
                       static_cast<QWidget *>(note_del), static_cast<QWidget *>(noteDate)})
        w->setEnabled(any);
    for (QAction *a : {note_bold, note_italic, note_strike, note_underline, note_left, note_center, note_right,
                       note_bullet, note_indentinc, note_indentdec, note_clearformat, nt_export, nt_savertf})
        a->setEnabled(any);
    note_rtf->setReadOnly(!any);
    note_del->setVisible(any);
    noteDate->setVisible(any);
    // With no notes, the font list and size are blanked under m_followingUp, so their handlers see
    // the toolbar being set rather than the learner. The title, the current id and the editor are
    // then cleared, and the document is marked unmodified.
    if (!any) {
        m_followingUp = true;
        note_fontlist->setCurrentIndex(-1);
        note_fontsize2->setValue(0);
        m_followingUp = false;
        noteTitle->clear();
        m_catalog.setCurrentId(-1);
        note_rtf->document()->clear();
        note_rtf->document()->setModified(false);
    }
}

// ---- adding, deleting, saving and loading --------------------------------------------------

void NotesPage::addNote()
{
    // The open note is saved while the catalog is still Idle. The state then becomes Adding, so
    // saveNote and titleChanged ignore the row change from fillList until the state is Idle again.
    saveNote();
    m_catalog.setState(NoteCatalog::State::Adding);
    m_catalog.addNote(text("[Notes Titlebar]editNoteTitle_Text"));
    fillList(0); // the new note is the first row
    updateNoteControls();
    showRow(NoteCatalog::toRow(m_catalog.entries().front()));
    resetEditor();
    // The default title is selected so that typing replaces it, and focusSoon waits until the tab
    // is visible.
    noteTitle->selectAll();
    focusSoon(noteTitle);
    m_catalog.setState(NoteCatalog::State::Idle);
}

void NotesPage::deleteNote()
{
    const qint32 id = m_catalog.currentId();
    if (id < 0 || m_catalog.count() == 0)
        return;
    // Nothing is deleted unless the learner answers Yes.
    if (showPopup(window(), text("[Notes Messages]msgDeleteNote"), 0, 0, PopupKind::Question) != PopupAnswer::Yes)
        return;
    // The Deleting state stops saveNote, called from the row change that fillList triggers, from
    // writing the deleted note back, and setModified(false) drops its unsaved edits.
    m_catalog.setState(NoteCatalog::State::Deleting);
    // The position is read before the deletion, and an id not found counts as 0. Deleting position
    // 3 selects row 2, and deleting position 0 selects the new row 0.
    const int position = std::max(0, m_catalog.indexOfId(id));
    m_catalog.deleteNote(id);
    note_rtf->document()->setModified(false);
    // the row before the deleted one is selected (the next one at the top) and shown
    fillList(position > 0 ? position - 1 : 0);
    m_catalog.setState(NoteCatalog::State::Idle);
    // This runs after the state is Idle again, so deleting the last note disables the controls and
    // clears the editor.
    updateNoteControls();
}

void NotesPage::saveNote()
{
    const qint32 id = m_catalog.currentId();
    // Nothing is written unless the catalog is Idle and the current id is still in the catalog.
    if (m_catalog.state() != NoteCatalog::State::Idle || id < 0 || m_catalog.indexOfId(id) < 0)
        return;
    QTextDocument *doc = note_rtf->document();
    // characterCount includes the final paragraph separator, hence the -1. With 48005 characters,
    // the text from position 48000 to the end is removed, leaving 48000; the cut also marks the
    // document modified, so the trimmed note is written below.
    if (doc->characterCount() - 1 > kMaxNoteCharacters) {
        QTextCursor cut(doc);
        cut.setPosition(kMaxNoteCharacters);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    // an unchanged note is not written again: a note file that could not be read stays
    // as it is until the learner writes something new into it
    if (!doc->isModified() && QFileInfo::exists(m_catalog.noteFilePath(id)))
        return;
    // The modified flag is cleared only after the catalog has been given the RTF; write failures
    // come back through saveFailed.
    m_catalog.writeNoteText(id, writeRtf(doc));
    doc->setModified(false);
}

void NotesPage::loadNote()
{
    const qint32 id = m_catalog.currentId();
    if (id < 0)
        return;
    // The catalog's loading flag covers the read, the reset of the caret and colour, and the focus
    // request, and it is lowered before the toolbar is synced.
    m_catalog.setLoading(true);
    // When nothing could be read, the editor is reset to empty rather than keeping the previous
    // note.
    if (!showRtf(m_catalog.readNoteText(id)))
        resetEditor();
    // For every loaded note, the caret and the scroll bar go back to the top and the colour button
    // goes back to black.
    QTextCursor start(note_rtf->document());
    note_rtf->setTextCursor(start);
    note_rtf->verticalScrollBar()->setValue(0);
    setTextColor(Qt::black);
    focusSoon(note_rtf);
    m_catalog.setLoading(false);
    updateToolbar();
}

bool NotesPage::showRtf(const QByteArray &rtf)
{
    // A document of its own is read without the editor laying it out at every step; the
    // editor then lays it out once, as far as it shows it.
    QTextDocument *previous = note_rtf->document();
    // The new document is parented to the editor and takes the previous document's default font,
    // so unstyled text keeps its look.
    auto *doc = new QTextDocument(note_rtf);
    doc->setDefaultFont(previous->defaultFont());
    RtfReadLimits limits;
    limits.maxCharacters = kMaxNoteCharacters;
    // The reader stops at kMaxNoteCharacters characters and at one more paragraph than that, which
    // is 48000 and 48001.
    limits.maxParagraphs = kMaxNoteCharacters + 1;
    const RtfReadResult read = readRtf(rtf, doc, limits);
    note_rtf->setDocument(doc); // the previous document, the editor's child, goes
    // Any read status other than Empty counts as shown.
    return read.status != RtfReadResult::Empty;
}

void NotesPage::closeNotes()
{
    // The note is written first, then the catalog, and flush comes last so both writes are
    // finished before returning.
    saveNote();
    m_catalog.save();
    m_catalog.flush();
}

} // namespace verbo
