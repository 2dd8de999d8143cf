/*
 * Shows a list of items with a tick per row and carries out one job on the ticked rows: a glossary
 * import from a file, from prepared items or from the transfer folder, a glossary export, a
 * multiple delete, or a page or note transfer. The constructor builds the grid and buttons and
 * fills the rows according to the job. The caller then calls run, and Yes passes control to the
 * finish method for that job, which sets the modal result. Each row's tick state lives in its grid
 * image, and the two Existing images mark expressions the glossary already holds. Row ids are
 * positions in m_list for imports and transfers, and glossary record ids for export and delete.
 */
#include "workspace/ui/transferwindow.h"

#include "core/datetime.h"
#include "core/glossary.h"
#include "core/glossarydocument.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/glossarytext.h"
#include "workspace/transfer.h"
#include "workspace/ui/workspaceicons.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSaveFile>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Looks a key up in the localised texts.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// The language list is loaded on the first call only and kept in a static for every later lookup.
int flagIndexOf(const QString &code)
{
    static const std::vector<LanguageList> list = loadLanguageList();
    return flagIndex(list, code);
}

// Every window button is an auto-raised 34×34 tool button with a 24-pixel workspace icon.
QToolButton *makeButton(QWidget *parent, const char *name, const QString &picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(workspaceIcon(picture, 24));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(34, 34);
    b->setAutoRaise(true);
    return b;
}

// Shows the busy pointer while the window reads its files.
struct BusyCursor {
    // Each object sets one override cursor and its destructor restores it, so the pointer comes
    // back however the scope is left.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TransferWindow::TransferWindow(int job, const QString &importPath, bool autoSelect, TransferHost host, QWidget *owner)
    : ToolWindow(owner), m_job(job), m_autoSelect(autoSelect), m_host(std::move(host))
{
    // Held for the whole constructor, so the busy pointer also covers the file reading in the
    // switch below.
    BusyCursor busy;
    setObjectName(QStringLiteral("wndZefImport"));
    QWidget *client = clientArea();
    grid = new GridView(client);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setup(KtGridBasic);
    buttonSelectAll = makeButton(client, "buttonSelectAll", QStringLiteral("select_all"));
    buttonSelectNone = makeButton(client, "buttonSelectNone", QStringLiteral("select_none"));
    buttonSelectInv = makeButton(client, "buttonSelectInv", QStringLiteral("select_inverse"));
    buttonYes = makeButton(client, "buttonYes", QStringLiteral("yes"));
    buttonCancel = makeButton(client, "buttonCancel", QStringLiteral("cancel"));

    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(buttonSelectAll);
    buttons->addWidget(buttonSelectNone);
    buttons->addWidget(buttonSelectInv);
    buttons->addStretch(1);
    buttons->addWidget(buttonYes);
    buttons->addWidget(buttonCancel);
    layout->addLayout(buttons);

    connect(buttonSelectAll, &QToolButton::clicked, this, &TransferWindow::selectAll);
    connect(buttonSelectNone, &QToolButton::clicked, this, &TransferWindow::selectNone);
    connect(buttonSelectInv, &QToolButton::clicked, this, &TransferWindow::selectInverse);
    connect(buttonYes, &QToolButton::clicked, this, &TransferWindow::buttonYesClick);
    connect(buttonCancel, &QToolButton::clicked, this, &TransferWindow::buttonCancelClick);
    // A click ticks or unticks the row that has just taken focus.
    connect(grid, &GridView::onClick, this, [this] { toggleRow(grid->focusedRow()); });
    // The filter lets the space bar toggle rows (see eventFilter).
    grid->installEventFilter(this);

    // Sets the captions and columns before any row is added.
    retranslateUi();
    const QMargins frame = clientMargins();
    // The client area is 563×452, and the frame's margins are added on each side.
    resize(563 + frame.left() + frame.right(), 452 + frame.top() + frame.bottom());

    // An unknown job fills nothing, so the grid stays empty and isEmpty reports true.
    switch (m_job) {
    case kJobExport:
    case kJobMultiDelete:
        fillFromGlossary();
        break;
    case kJobImportFile:
        // Items the host has already parsed are taken over instead of reading importPath.
        if (m_host.preparedItems)
            takePreparedItems();
        else
            readImportFile(importPath);
        break;
    case kJobTransferFolder:
        readTransferFolder();
        break;
    case kJobTransferPages:
    case kJobTransferNotes:
        readDocumentFolder();
        break;
    default:
        break;
    }
    // Sorts by the first column ascending, then focuses the first row.
    grid->setSort(0, Qt::AscendingOrder);
    grid->selectFirst();
    updateCounterText();
    centreOn(owner);
}

TransferWindow::~TransferWindow() = default;

void TransferWindow::retranslateUi()
{
    // All three transfer jobs, and any other job, share the windowTransfer caption.
    const char *key = m_job == kJobImportFile    ? "[Transfer Window]windowImport_Caption"
                      : m_job == kJobExport      ? "[Transfer Window]windowExport_Caption"
                      : m_job == kJobMultiDelete ? "[Transfer Window]windowMultiDelete_Caption"
                                                 : "[Transfer Window]windowTransfer_Caption";
    setCaption(QStringLiteral("Verbosaurian - ") + text(key));
    buttonSelectAll->setToolTip(text("[Transfer Window]buttonSelectAll_Hint"));
    buttonSelectNone->setToolTip(text("[Transfer Window]buttonSelectNone_Hint"));
    buttonSelectInv->setToolTip(text("[Transfer Window]buttonSelectInverse_Hint"));
    setupColumns();
    grid->setMenuCaptions(GridView::commonMenuCaptions());
    updateCounterText();
}

void TransferWindow::setupColumns()
{
    // Document jobs show a title and a content column; the third and fourth are never shown, and
    // the third holds each file's path.
    if (documentJob()) {
        const char *const keys[2] = {"[Transfer Grid]gridTitle_Caption", "[Transfer Grid]gridContent_Caption"};
        for (int i = 0; i < 4; ++i) {
            GridColumn c = grid->column(i);
            c.caption = i < 2 ? text(keys[i]) : QString();
            c.imageIndex = -1;
            c.defaultWidth = i == 0 ? 250 : i == 1 ? 450 : 0;
            c.visibility = i < 2 ? KtColumnVisible : KtColumnNeverShown;
            c.draggable = i == 0 ? 0 : 1;
            c.resizable = 1;
            c.sortable = 1;
            c.bold = i == 0;
            c.italic = false;
            c.textColor = i == 1 ? 0x505050 : 0;
            grid->setColumn(i, c);
        }
        return;
    }
    // The author column is shown only for the file and folder imports.
    const bool import = m_job == kJobImportFile || m_job == kJobTransferFolder;
    struct Def {
        const char *key;
        int width;
        int flag;
        bool bold, italic;
        qint32 colour;
        bool shown;
    };
    const Def defs[4] = {
        {"[Glossary Grid]gridExpression_Caption", 200, 1, true, false, 0, true},
        {"[Glossary Grid]gridTranslation_Caption", 200, 2, false, false, 0x505050, true},
        {"[Glossary Grid]gridAuthor_Caption", 150, 0, false, true, 0xA4A4A4, import},
        {m_job == kJobExport ? "[Glossary Grid]gridDateModified_Caption" : "[Glossary Grid]gridDateCreated_Caption",
         150, 0, false, true, 0xA4A4A4, true},
    };
    // The expression column carries the target language's flag and the translation column the
    // native one's; flag codes 0 mean no picture (-1).
    const int target = flagIndexOf(m_host.user.target), native = flagIndexOf(m_host.user.native);
    for (int i = 0; i < 4; ++i) {
        GridColumn c = grid->column(i);
        c.caption = text(defs[i].key);
        c.imageIndex = defs[i].flag == 1 ? target : defs[i].flag == 2 ? native : -1;
        c.defaultWidth = defs[i].width;
        c.visibility = defs[i].shown ? KtColumnVisible : KtColumnNeverShown;
        c.draggable = i == 0 ? 0 : 1;
        c.resizable = 1;
        c.sortable = 1;
        c.bold = defs[i].bold;
        c.italic = defs[i].italic;
        c.textColor = defs[i].colour;
        grid->setColumn(i, c);
    }
}

void TransferWindow::fillFromGlossary()
{
    if (!m_host.glossary)
        return;
    // Export rows start ticked and delete rows unticked, and each row id is the glossary record
    // id.
    const int image = m_job == kJobExport ? kCheckOn : kCheckOff;
    for (const GlossaryEntry &r : m_host.glossary->records()) {
        BasicRow row;
        row.id = r.id;
        row.image = image;
        row.text1 = showInvisibleCharacters(r.expression);
        row.text2 = r.translation;
        row.text4 = dateTimeText(m_job == kJobExport ? r.modified : r.created);
        grid->addBasic(row);
    }
}

void TransferWindow::fillFromTransferList()
{
    // Each row id is the item's position in m_list, which finishImport and finishDocumentImport
    // use as an index.
    for (size_t i = 0; i < m_list.items.size(); ++i) {
        const GlossaryEntry &item = m_list.items[i];
        BasicRow row;
        row.id = qint32(i);
        // An expression the glossary already holds gets the Existing image, and the toggles below
        // keep that mark.
        const bool existing = m_host.glossary && m_host.glossary->glossary().isDuplicate(item.expression, -1);
        row.image = existing ? kCheckOffExisting : kCheckOff;
        // A hidden character must not let one word pass for another.
        row.text1 = showInvisibleCharacters(item.expression);
        row.text2 = item.translation;
        row.text3 = item.author;
        row.text4 = dateTimeText(item.created);
        grid->addBasic(row);
    }
}

void TransferWindow::readImportFile(const QString &path)
{
    const int result = m_list.parseGlossaryFile(path, m_host.user);
    // A negative result empties the list and shows the matching message, leaving the grid without
    // rows.
    if (result < 0) {
        m_list.clear();
        showPopup(parentWidget(), localText(parseResultMessageKey(result)), 0, 0, PopupKind::Error);
        return;
    }
    fillFromTransferList();
}

void TransferWindow::takePreparedItems()
{
    // The prepared items are moved out and the host's copy is reset, so they are taken only once.
    m_list = std::move(*m_host.preparedItems);
    m_host.preparedItems.reset();
    m_errorLog = m_host.preparedLog;
    fillFromTransferList();
    if (!m_errorLog.isEmpty())
        showPopup(parentWidget(),
                  text("[Transfer Error Log Window]labelErrorLog_Caption") + QStringLiteral("\r\n\r\n") + m_errorLog,
                  300, 500, PopupKind::ReadOnlyText);
}

void TransferWindow::readTransferFolder()
{
    const TransferScan scan = scanTransferFolderGlossaries(m_host.transferDir, m_host.user, m_list,
                                                           [](const QString &key) { return localText(key); });
    m_errorLog = scan.errorLog;
    fillFromTransferList();
    // An empty folder and an error log each get their own popup, and both can appear.
    if (scan.filesFound == 0)
        showPopup(parentWidget(), text("[Transfer Messages]msgEmptyTransferFolder"), 0, 0, PopupKind::Error);
    if (!m_errorLog.isEmpty())
        showPopup(parentWidget(),
                  text("[Transfer Error Log Window]labelErrorLog_Caption") + QStringLiteral("\r\n\r\n") + m_errorLog,
                  300, 500, PopupKind::ReadOnlyText);
}

QString TransferWindow::documentExtension() const
{
    // Pages use .vrw, and every other job uses .vrn.
    return m_job == kJobTransferPages ? QStringLiteral("vrw") : QStringLiteral("vrn");
}

// The page and note transfers: one row per file, a copy of a listed file skipped.
void TransferWindow::readDocumentFolder()
{
    // Rows show the title and the content, and the file path goes into the hidden third column;
    // every row starts unticked.
    const char *corrupted =
        m_job == kJobTransferPages ? "[Workbook Messages]msgCorruptedFile" : "[Notes Messages]msgCorruptedFile";
    const DocumentScan scan = scanTransferFolderDocuments(m_host.transferDir, documentExtension(), m_host.probeDocument,
                                                          text(corrupted), m_list);
    m_errorLog = scan.errorLog;
    for (size_t i = 0; i < m_list.items.size(); ++i) {
        const GlossaryEntry &item = m_list.items[i];
        BasicRow row;
        row.id = qint32(i);
        row.image = kCheckOff;
        row.text1 = item.expression;
        row.text2 = item.translation;
        row.text3 = item.comment;
        grid->addBasic(row);
    }
    if (scan.filesFound == 0)
        showPopup(parentWidget(), text("[Transfer Messages]msgEmptyTransferFolder"), 0, 0, PopupKind::Error);
    if (!m_errorLog.isEmpty())
        showPopup(parentWidget(),
                  text("[Transfer Error Log Window]labelErrorLog_Caption") + QStringLiteral("\r\n\r\n") + m_errorLog,
                  300, 500, PopupKind::ReadOnlyText);
}

bool TransferWindow::isEmpty() const { return grid->rowCount() == 0; }

int TransferWindow::rowCount() const { return grid->rowCount(); }

int TransferWindow::rowImage(int position) const { return grid->basic(position).image; }

// Both ticked images count, Existing or not.
int TransferWindow::selectedCount() const
{
    int n = 0;
    for (int i = 0; i < grid->rowCount(); ++i) {
        const int image = grid->basic(i).image;
        n += image == kCheckOn || image == kCheckOnExisting;
    }
    return n;
}

void TransferWindow::setRowImage(int position, int image)
{
    BasicRow row = grid->basic(position);
    // An unchanged image leaves the grid row untouched.
    if (row.image == image)
        return;
    row.image = image;
    grid->replaceBasic(row, row.rowNumber);
}

void TransferWindow::toggleRow(int position)
{
    // Out-of-range positions, such as the -1 of a grid without focus, are ignored.
    if (position < 0 || position >= grid->rowCount())
        return;
    const int image = grid->basic(position).image;
    // On and Off swap, and OnExisting and OffExisting swap, so the Existing mark never changes;
    // any image other than the first three becomes OffExisting.
    const int toggled = image == kCheckOff           ? kCheckOn
                        : image == kCheckOn          ? kCheckOff
                        : image == kCheckOffExisting ? kCheckOnExisting
                                                     : kCheckOffExisting;
    setRowImage(position, toggled);
    updateCounterText();
}

void TransferWindow::selectAll()
{
    for (int i = 0; i < grid->rowCount(); ++i) {
        const int image = grid->basic(i).image;
        // Ticks every row but keeps each row's Existing mark.
        setRowImage(i, image == kCheckOffExisting || image == kCheckOnExisting ? kCheckOnExisting : kCheckOn);
    }
    updateCounterText();
}

void TransferWindow::selectNone()
{
    for (int i = 0; i < grid->rowCount(); ++i) {
        const int image = grid->basic(i).image;
        // Unticks every row, again keeping the Existing mark.
        setRowImage(i, image == kCheckOffExisting || image == kCheckOnExisting ? kCheckOffExisting : kCheckOff);
    }
    updateCounterText();
}

void TransferWindow::selectInverse()
{
    for (int i = 0; i < grid->rowCount(); ++i) {
        const int image = grid->basic(i).image;
        // Uses the same mapping as toggleRow, applied to every row.
        setRowImage(i, image == kCheckOff           ? kCheckOn
                       : image == kCheckOn          ? kCheckOff
                       : image == kCheckOffExisting ? kCheckOnExisting
                                                    : kCheckOffExisting);
    }
    updateCounterText();
}

void TransferWindow::updateCounterText()
{
    // The caption's first number becomes the ticked count, and the next number left then becomes
    // the row count; for example, 3 ticked rows of 10.
    QString status = replaceFirstNumber(text("[Transfer Window]labelSelectedItems_Caption"), selectedCount());
    setStatusText(replaceFirstNumber(status, grid->rowCount()));
}

std::vector<int> TransferWindow::selectedIds() const
{
    // in list order: the transfer list's order for imports, the glossary's for the others
    std::vector<int> ids;
    for (int i = 0; i < grid->rowCount(); ++i) {
        const BasicRow row = grid->basic(i);
        if (row.image == kCheckOn || row.image == kCheckOnExisting)
            ids.push_back(row.id);
    }
    // Sorting puts the ids into list order whatever the grid's current sort.
    std::sort(ids.begin(), ids.end());
    return ids;
}

namespace {
// Holds the driver in a static, which stays empty until setTestDriver sets it.
std::function<void(TransferWindow &)> &testDriver()
{
    static std::function<void(TransferWindow &)> driver;
    return driver;
}
} // namespace

void TransferWindow::setTestDriver(std::function<void(TransferWindow &)> driver) { testDriver() = std::move(driver); }

PopupAnswer TransferWindow::run()
{
    // With a driver set, the window is prepared but not shown, and the driver acts on it; if it
    // set no result, the answer is Cancel.
    if (testDriver()) {
        prepareShow();
        testDriver()(*this);
        return modalResult() != PopupAnswer::None ? modalResult() : PopupAnswer::Cancel;
    }
    return showModal();
}

void TransferWindow::prepareShow()
{
    // The first show alone selects the first row and, with auto select, ticks every row.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    grid->selectFirst();
    if (m_autoSelect && !isEmpty())
        selectAll();
}

void TransferWindow::showEvent(QShowEvent *event)
{
    // Prepares the rows when the window first appears and puts keyboard focus on the grid.
    ToolWindow::showEvent(event);
    prepareShow();
    grid->setFocus();
}

void TransferWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape acts as Cancel, and Return or Enter as Yes.
    if (event->key() == Qt::Key_Escape) {
        buttonCancelClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        buttonYesClick();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

// The space bar ticks or unticks the focused row, as a click does.
bool TransferWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the space key from reaching the grid itself.
    if (watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggleRow(grid->focusedRow());
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TransferWindow::buttonYesClick()
{
    // Each job has its own finish method, and an unknown job only cancels.
    switch (m_job) {
    case kJobTransferPages:
    case kJobTransferNotes:
        finishDocumentImport();
        break;
    case kJobImportFile:
    case kJobTransferFolder:
        finishImport();
        break;
    case kJobExport:
        finishExport();
        break;
    case kJobMultiDelete:
        finishMultiDelete();
        break;
    default:
        setModalResult(PopupAnswer::Cancel);
        break;
    }
}

void TransferWindow::buttonCancelClick()
{
    // Page and note transfers delete that kind's files from the transfer folder even on Cancel.
    if (documentJob())
        deleteTransferFiles(m_host.transferDir, documentExtension());
    setModalResult(PopupAnswer::Cancel);
}

// Imports the chosen files in the transfer list's order, tells how many were taken, and
// empties the transfer folder of the kind.
void TransferWindow::finishDocumentImport()
{
    // Counts only the files whose import callback reports success; out-of-range ids are skipped,
    // and nothing is imported without a callback.
    int imported = 0;
    for (int id : selectedIds())
        if (id >= 0 && size_t(id) < m_list.items.size() && m_host.importDocument &&
            m_host.importDocument(m_list.items[size_t(id)].comment))
            ++imported;
    if (imported > 0) {
        // Hides the window first so the count message is not shown behind it.
        hide();
        showPopup(parentWidget(), replaceFirstNumber(text("[Transfer Messages]msgTransferFilesImported"), imported), 0,
                  0, PopupKind::Information);
    }
    // The transfer folder's files of the kind are deleted whether or not any file was imported.
    deleteTransferFiles(m_host.transferDir, documentExtension());
    setModalResult(PopupAnswer::Yes);
}

void TransferWindow::finishImport()
{
    std::vector<qsizetype> selected;
    for (int id : selectedIds())
        selected.push_back(id);
    if (m_host.glossary) {
        // Merges the ticked items into the glossary and commits them as one bulk change under the
        // host's origin.
        mergeSelected(m_host.glossary->edit(), m_list, selected, m_host.requestVoices);
        m_host.glossary->commitBulkChange(m_host.origin);
    }
    // Only the folder import deletes the folder's .vrx files; a single-file import leaves its file
    // alone.
    if (m_job == kJobTransferFolder)
        deleteTransferFiles(m_host.transferDir, QStringLiteral("vrx"));
    // Voices are downloaded only when at least one item was ticked.
    if (m_host.downloadVoices && !selected.empty())
        m_host.downloadVoices();
    setModalResult(PopupAnswer::Yes);
}

void TransferWindow::finishExport()
{
    const QString stamp = exchangeTimeStamp(nowDateTime());
    const QString folder = m_host.exportFolder.isEmpty() ? QDir::homePath() : m_host.exportFolder;
    const QString suffix = m_host.exportFormat ? vocabularyFileSuffix(*m_host.exportFormat) : QStringLiteral("vrx");
    const QString filter =
        m_host.exportFormat ? vocabularyFileFilter(*m_host.exportFormat) : QStringLiteral("Verbosaurian XML (*.vrx)");
    // The proposed name is the folder plus a prefix, a time stamp and the suffix; the XML prefix
    // is used when no export format is set.
    const QString proposed = QDir(folder).filePath(
        (m_host.exportFormat ? QStringLiteral("Verbosaurian_") : QStringLiteral("Verbosaurian_XML_")) + stamp +
        QLatin1Char('.') + suffix);
    const QString path = chooseSaveFile(this, text("[Transfer Window]windowExport_Caption"), proposed, filter, suffix);
    if (path.isEmpty())
        return; // the window stays open
    QSet<qint32> ids;
    for (int id : selectedIds())
        ids.insert(id);
    QString error;
    static const std::vector<GlossaryEntry> none;
    // Without a glossary, an empty static list is written.
    const std::vector<GlossaryEntry> &records = m_host.glossary ? m_host.glossary->records() : none;
    bool written = false;
    if (m_host.exportFormat) {
        QSaveFile file(path);
        const QByteArray bytes =
            writeVocabulary(*m_host.exportFormat, path, records, &ids, m_host.user.target, m_host.user.native);
        // QSaveFile replaces the target only when commit succeeds after the open and a complete
        // write; any failure's text comes from the file.
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!written)
            error = file.errorString();
    } else {
        written = writeGlossaryFile(path, records, &ids, m_host.user, nowDateTime(), &error);
    }
    // A failed write shows the error and leaves the window open for another try.
    if (!written) {
        showPopup(this, text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error, 0, 0,
                  PopupKind::Error);
        return;
    }
    setModalResult(PopupAnswer::Yes);
}

void TransferWindow::finishMultiDelete()
{
    const std::vector<int> ids = selectedIds();
    // With nothing ticked, the window closes as cancelled without asking.
    if (ids.empty()) {
        setModalResult(PopupAnswer::Cancel);
        return;
    }
    const QString question = replaceFirstNumber(text("[Glossary Messages]msgMultiDelete"), int(ids.size()));
    // Any answer but Yes leaves the window open.
    if (showPopup(this, question, 0, 0, PopupKind::Question) != PopupAnswer::Yes)
        return;
    if (m_host.glossary) {
        // Marks each id still found in the glossary, then removes every marked row in one call;
        // ids not found are skipped.
        for (int id : ids) {
            const qsizetype index = m_host.glossary->glossary().indexOfId(id);
            if (index >= 0)
                m_host.glossary->setMark(index, true, kMarkedRowColor);
        }
        m_host.glossary->removeMarked(m_host.origin);
    }
    setModalResult(PopupAnswer::Yes);
}

} // namespace verbo
