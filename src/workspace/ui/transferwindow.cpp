#include "workspace/ui/transferwindow.h"

#include "core/datetime.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/glossary.h"
#include "workspace/transfer.h"
#include "widgets/ui/filedialogs.h"
#include "workspace/ui/workspaceicons.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

QString text(const char *key)
{
    return LocalText(QString::fromLatin1(key));
}

int flagIndexOf(const QString &code)
{
    static const std::vector<TZeflangList> list = LoadLanguageList();
    return FlagIndex(list, code);
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(WorkspaceIcon(picture, 24));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(34, 34);
    b->setAutoRaise(true);
    return b;
}

// Shows the busy pointer while the window reads its files.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TwndZefImport::TwndZefImport(int job, const QString &importPath, bool autoSelect, TZefTransferHost host,
                             QWidget *owner)
    : TwndZefWindow(owner), m_job(job), m_autoSelect(autoSelect), m_host(std::move(host))
{
    BusyCursor busy;
    setObjectName(QStringLiteral("wndZefImport"));
    QWidget *client = ClientArea();
    grid = new TKtGrid(client);
    grid->setObjectName(QStringLiteral("grid"));
    grid->Setup(KtGridBasic);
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

    connect(buttonSelectAll, &QToolButton::clicked, this, &TwndZefImport::SelectAll);
    connect(buttonSelectNone, &QToolButton::clicked, this, &TwndZefImport::SelectNone);
    connect(buttonSelectInv, &QToolButton::clicked, this, &TwndZefImport::SelectInverse);
    connect(buttonYes, &QToolButton::clicked, this, &TwndZefImport::buttonYesClick);
    connect(buttonCancel, &QToolButton::clicked, this, &TwndZefImport::buttonCancelClick);
    connect(grid, &TKtGrid::OnClick, this, [this] { ToggleRow(grid->FocusedRow()); });
    grid->installEventFilter(this);

    RetranslateUi();
    const QMargins frame = ClientMargins();
    resize(563 + frame.left() + frame.right(), 452 + frame.top() + frame.bottom());

    switch (m_job) {
    case kJobExport:
    case kJobMultiDelete:
        fillFromGlossary();
        break;
    case kJobImportFile:
        readImportFile(importPath);
        break;
    case kJobTransferFolder:
        readTransferFolder();
        break;
    default:
        break;
    }
    grid->SetSort(0, Qt::AscendingOrder);
    grid->SelectFirst();
    updateCounterText();
    CentreOn(owner);
}

TwndZefImport::~TwndZefImport() = default;

void TwndZefImport::RetranslateUi()
{
    const char *key = m_job == kJobImportFile      ? "[Transfer Window]windowImport_Caption"
                      : m_job == kJobExport        ? "[Transfer Window]windowExport_Caption"
                      : m_job == kJobMultiDelete   ? "[Transfer Window]windowMultiDelete_Caption"
                                                   : "[Transfer Window]windowTransfer_Caption";
    SetCaption(QStringLiteral("Verbosaurian - ") + text(key));
    buttonSelectAll->setToolTip(text("[Transfer Window]buttonSelectAll_Hint"));
    buttonSelectNone->setToolTip(text("[Transfer Window]buttonSelectNone_Hint"));
    buttonSelectInv->setToolTip(text("[Transfer Window]buttonSelectInverse_Hint"));
    setupColumns();
    grid->SetMenuCaptions(TKtGrid::CommonMenuCaptions());
    updateCounterText();
}

void TwndZefImport::setupColumns()
{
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
    const int target = flagIndexOf(m_host.user.target), native = flagIndexOf(m_host.user.native);
    for (int i = 0; i < 4; ++i) {
        TKtGridColumn c = grid->Column(i);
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
        grid->SetColumn(i, c);
    }
}

void TwndZefImport::fillFromGlossary()
{
    if (!m_host.glossary)
        return;
    const int image = m_job == kJobExport ? kCheckOn : kCheckOff;
    for (const TKtGlossary &r : m_host.glossary->records()) {
        TKtBasic row;
        row.id = r.id;
        row.image = image;
        row.text1 = r.expression;
        row.text2 = r.translation;
        row.text4 = KtDateTimeText(m_job == kJobExport ? r.modified : r.created);
        grid->AddBasic(row);
    }
}

void TwndZefImport::fillFromTransferList()
{
    for (size_t i = 0; i < m_list.items.size(); ++i) {
        const TKtGlossary &item = m_list.items[i];
        TKtBasic row;
        row.id = qint32(i);
        const bool existing = m_host.glossary && m_host.glossary->IsDuplicate(item.expression, -1);
        row.image = existing ? kCheckOffExisting : kCheckOff;
        row.text1 = item.expression;
        row.text2 = item.translation;
        row.text3 = item.author;
        row.text4 = KtDateTimeText(item.created);
        grid->AddBasic(row);
    }
}

void TwndZefImport::readImportFile(const QString &path)
{
    const int result = m_list.ParseGlossaryFile(path, m_host.user);
    if (result < 0) {
        m_list.Clear();
        ShowPopup(parentWidget(), LocalText(ParseResultMessageKey(result)), 0, 0, popup::Error);
        return;
    }
    fillFromTransferList();
}

void TwndZefImport::readTransferFolder()
{
    const TZefTransferScan scan =
        ScanTransferFolderGlossaries(m_host.transferDir, m_host.user, m_list, [](const QString &key) { return LocalText(key); });
    m_errorLog = scan.errorLog;
    fillFromTransferList();
    if (scan.filesFound == 0)
        ShowPopup(parentWidget(), text("[Transfer Messages]msgEmptyTransferFolder"), 0, 0, popup::Error);
    if (!m_errorLog.isEmpty())
        ShowPopup(parentWidget(), text("[Transfer Error Log Window]labelErrorLog_Caption") + QStringLiteral("\r\n\r\n") + m_errorLog,
                  300, 500, popup::ReadOnlyText);
}

bool TwndZefImport::IsEmpty() const
{
    return grid->RowCount() == 0;
}

int TwndZefImport::RowCount() const
{
    return grid->RowCount();
}

int TwndZefImport::RowImage(int position) const
{
    return grid->Basic(position).image;
}

int TwndZefImport::SelectedCount() const
{
    int n = 0;
    for (int i = 0; i < grid->RowCount(); ++i) {
        const int image = grid->Basic(i).image;
        n += image == kCheckOn || image == kCheckOnExisting;
    }
    return n;
}

void TwndZefImport::setRowImage(int position, int image)
{
    TKtBasic row = grid->Basic(position);
    if (row.image == image)
        return;
    row.image = image;
    grid->ReplaceBasic(row, row.rowNumber);
}

void TwndZefImport::ToggleRow(int position)
{
    if (position < 0 || position >= grid->RowCount())
        return;
    const int image = grid->Basic(position).image;
    const int toggled = image == kCheckOff           ? kCheckOn
                        : image == kCheckOn          ? kCheckOff
                        : image == kCheckOffExisting ? kCheckOnExisting
                                                     : kCheckOffExisting;
    setRowImage(position, toggled);
    updateCounterText();
}

void TwndZefImport::SelectAll()
{
    for (int i = 0; i < grid->RowCount(); ++i) {
        const int image = grid->Basic(i).image;
        setRowImage(i, image == kCheckOffExisting || image == kCheckOnExisting ? kCheckOnExisting : kCheckOn);
    }
    updateCounterText();
}

void TwndZefImport::SelectNone()
{
    for (int i = 0; i < grid->RowCount(); ++i) {
        const int image = grid->Basic(i).image;
        setRowImage(i, image == kCheckOffExisting || image == kCheckOnExisting ? kCheckOffExisting : kCheckOff);
    }
    updateCounterText();
}

void TwndZefImport::SelectInverse()
{
    for (int i = 0; i < grid->RowCount(); ++i) {
        const int image = grid->Basic(i).image;
        setRowImage(i, image == kCheckOff           ? kCheckOn
                       : image == kCheckOn          ? kCheckOff
                       : image == kCheckOffExisting ? kCheckOnExisting
                                                    : kCheckOffExisting);
    }
    updateCounterText();
}

void TwndZefImport::updateCounterText()
{
    QString status = ReplaceFirstNumber(text("[Transfer Window]labelSelectedItems_Caption"), SelectedCount());
    SetStatusText(ReplaceFirstNumber(status, grid->RowCount()));
}

std::vector<int> TwndZefImport::selectedIds() const
{
    // in list order: the transfer list's order for imports, the glossary's for the others
    std::vector<int> ids;
    for (int i = 0; i < grid->RowCount(); ++i) {
        const TKtBasic row = grid->Basic(i);
        if (row.image == kCheckOn || row.image == kCheckOnExisting)
            ids.push_back(row.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

namespace {
std::function<void(TwndZefImport &)> &testDriver()
{
    static std::function<void(TwndZefImport &)> driver;
    return driver;
}
} // namespace

void TwndZefImport::SetTestDriver(std::function<void(TwndZefImport &)> driver)
{
    testDriver() = std::move(driver);
}

int TwndZefImport::Run()
{
    if (testDriver()) {
        prepareShow();
        testDriver()(*this);
        return ModalResult() ? ModalResult() : popup::Cancel;
    }
    return ShowModal();
}

void TwndZefImport::prepareShow()
{
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    grid->SelectFirst();
    if (m_autoSelect && !IsEmpty())
        SelectAll();
}

void TwndZefImport::showEvent(QShowEvent *event)
{
    TwndZefWindow::showEvent(event);
    prepareShow();
    grid->setFocus();
}

void TwndZefImport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        buttonCancelClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        buttonYesClick();
        return;
    }
    TwndZefWindow::keyPressEvent(event);
}

// The space bar ticks or unticks the focused row, as a click does.
bool TwndZefImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleRow(grid->FocusedRow());
        return true;
    }
    return TwndZefWindow::eventFilter(watched, event);
}

void TwndZefImport::buttonYesClick()
{
    switch (m_job) {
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
        SetModalResult(popup::Cancel);
        break;
    }
}

void TwndZefImport::buttonCancelClick()
{
    SetModalResult(popup::Cancel);
}

void TwndZefImport::finishImport()
{
    std::vector<qsizetype> selected;
    for (int id : selectedIds())
        selected.push_back(id);
    if (m_host.glossary)
        MergeSelected(*m_host.glossary, m_list, selected, m_host.requestVoices);
    if (m_job == kJobTransferFolder)
        DeleteTransferFiles(m_host.transferDir, QStringLiteral("vrx"));
    if (m_host.downloadVoices && !selected.empty())
        m_host.downloadVoices();
    if (m_host.saveGlossary)
        m_host.saveGlossary();
    if (m_host.rebuildList)
        m_host.rebuildList();
    SetModalResult(popup::Yes);
}

void TwndZefImport::finishExport()
{
    const QString stamp = ExchangeTimeStamp(NowDateTime());
    const QString folder = m_host.exportFolder.isEmpty() ? QDir::homePath() : m_host.exportFolder;
    const QString proposed = QDir(folder).filePath(QStringLiteral("Verbosaurian_XML_") + stamp + QStringLiteral(".vrx"));
    const QString path = ChooseSaveFile(this, text("[Transfer Window]windowExport_Caption"), proposed,
                                        QStringLiteral("Verbosaurian XML (*.vrx)"), QStringLiteral("vrx"));
    if (path.isEmpty())
        return; // the window stays open
    QSet<qint32> ids;
    for (int id : selectedIds())
        ids.insert(id);
    QString error;
    static const std::vector<TKtGlossary> none;
    if (!WriteGlossaryFile(path, m_host.glossary ? m_host.glossary->records() : none, &ids, m_host.user,
                           NowDateTime(), &error)) {
        ShowPopup(this, text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error, 0, 0, popup::Error);
        return;
    }
    SetModalResult(popup::Yes);
}

void TwndZefImport::finishMultiDelete()
{
    const std::vector<int> ids = selectedIds();
    if (ids.empty()) {
        SetModalResult(popup::Cancel);
        return;
    }
    const QString question = ReplaceFirstNumber(text("[Glossary Messages]msgMultiDelete"), int(ids.size()));
    if (ShowPopup(this, question, 0, 0, popup::Question) != popup::Yes)
        return;
    if (m_host.glossary) {
        for (int id : ids) {
            const qsizetype index = m_host.glossary->IndexOfId(id);
            if (index >= 0)
                m_host.glossary->SetMark(index, true, kMarkedRowColor);
        }
        m_host.glossary->RemoveMarked();
    }
    if (m_host.saveGlossary)
        m_host.saveGlossary();
    if (m_host.rebuildList)
        m_host.rebuildList();
    SetModalResult(popup::Yes);
}

} // namespace verbo
