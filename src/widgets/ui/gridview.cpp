/*
 * Shows the rows of one row kind at a time in a QTreeView, backed by a GridModel subclass that
 * GridModel::create makes for that kind; setup swaps the model when the kind changes. The typed
 * add, insert, replace and record methods forward to the current model and return -1, false or an
 * empty record when it is of another kind. Focus changes reach onRowChange through
 * reportRowChange, which emits only when the row number or sub-row differs from the last one
 * reported; m_reporting turns this off while the model is being rebuilt or rows deleted. While
 * m_busy is set, focus cannot leave the focused row, and sorting, column moves and the header menu
 * are blocked. Column widths and visibility are changed through the header menu, which
 * createHeaderMenu builds anew for each request.
 */
#include "widgets/ui/gridview.h"

#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "widgets/ui/gridheader.h"
#include "widgets/ui/gridmenustyle.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

// Only gives every row its fixed height; the grid paints the rows itself.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returns the same size for every index. With uniform row heights on, the view takes every
    // row's height from this, so only kRowHeight matters and the width of 100 is not used for
    // layout.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(100, GridView::kRowHeight);
    }
};

// The order must match the KtMenu caption indices: commonMenuCaptions localises the keys in this
// order and createHeaderMenu reads the captions back by those indices.
const char *const kMenuCaptionKeys[KtMenuCaptionCount] = {
    "[Common Grid Menu]gridColumns_Caption",        "[Common Grid Menu]gridCurrentColumn_Caption",
    "[Common Grid Menu]gridSizeFit_Caption",        "[Common Grid Menu]gridSizeDefault_Caption",
    "[Common Grid Menu]gridVisibleColumns_Caption", "[Common Grid Menu]gridVisibleSizeFit_Caption",
    "[Common Grid Menu]gridFitToScreen_Caption",    "[Common Grid Menu]gridVisibleSizeDefault_Caption",
    "[Common Grid Menu]gridAllColumns_Caption",     "[Common Grid Menu]gridVisibleAllDefault_Caption",
    "[Common Grid Menu]gridVisibleAll_Caption",
};

} // namespace

GridView::GridView(QWidget *parent) : QTreeView(parent)
{
    // Starts as the basic kind, so the setup(KtGridBasic) call at the end takes the restart branch
    // instead of replacing this model.
    m_model = GridModel::create(KtGridBasic, this);
    m_header = new GridHeader(this);
    setHeader(m_header);
    setModel(m_model);
    setItemDelegate(new RowHeightDelegate(this));
    // Parented to the view so it is deleted with it; each menu's setStyle only borrows it.
    m_menuStyle = new GridMenuStyle;
    m_menuStyle->setParent(this);

    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(false);
    setAnimated(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Per-pixel scrolling is on, so without this an arrow click on the scroll bar would move by
    // far less than a row.
    verticalScrollBar()->setSingleStep(kRowHeight);

    // Four fonts indexed by bit 0 for bold and bit 1 for italic, the same encoding rowFont reads;
    // for example bold italic is index 3.
    for (int i = 0; i < 4; ++i) {
        m_fonts[i] = QFont(QStringLiteral("Arial"));
        m_fonts[i].setPixelSize(13);
        m_fonts[i].setBold(i & 1);
        m_fonts[i].setItalic(i & 2);
    }
    setFont(m_fonts[0]);
    // Default providers read the resource pictures; setImages and setFlags fall back to these when
    // given an empty function.
    m_images = &KtGridPictures::rowImage;
    m_flags = &KtGridPictures::flag;
    // Pushes the current window colour into the palette, so Base and Window match it before any
    // painting.
    setColorWindow(m_colorWindow);

    connect(m_header, &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    connect(m_header, &QWidget::customContextMenuRequested, this, &GridView::headerMenuRequested);
    // After a drag, the first visible column may have changed, and the tree column has to follow
    // it.
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { columnMoved(); });
    connect(this, &QAbstractItemView::clicked, this, [this] { Q_EMIT onClick(); });
    setup(KtGridBasic);
}

GridView::~GridView() = default;

// Colours arrive as BGR integers and go through colorFromBgr. Only the window colour goes into the
// palette, as both Base and Window; the other setters store the value and repaint.
void GridView::setColorWindow(qint32 bgr)
{
    m_colorWindow = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromBgr(bgr));
    p.setColor(QPalette::Window, colorFromBgr(bgr));
    setPalette(p);
    viewport()->update();
}

void GridView::setColorWindowText(qint32 bgr)
{
    m_colorWindowText = bgr;
    viewport()->update();
}

void GridView::setColorHighlight(qint32 bgr)
{
    m_colorHighlight = bgr;
    viewport()->update();
}

void GridView::setColorHighlightText(qint32 bgr)
{
    m_colorHighlightText = bgr;
    viewport()->update();
}

void GridView::setColorAlternate(qint32 bgr)
{
    m_colorAlternate = bgr;
    viewport()->update();
}

void GridView::setImages(GridImageProvider provider)
{
    // An empty function restores the default provider. The cache of scaled pictures is emptied so
    // pictures from the old provider are not shown again.
    m_images = provider ? std::move(provider) : GridImageProvider(&KtGridPictures::rowImage);
    m_shownImages.clear();
    viewport()->update();
}

void GridView::setFlags(GridImageProvider provider)
{
    m_flags = provider ? std::move(provider) : GridImageProvider(&KtGridPictures::flag);
    m_shownFlags.clear();
    viewport()->update();
    // Flags also appear in the header, so it is repainted as well as the rows.
    m_header->viewport()->update();
}

// Asks the provider once per index and caches the result after scaling, null pictures included; a
// negative index never reaches the provider.
QPixmap GridView::imagePicture(int index) const
{
    if (index < 0)
        return QPixmap();
    auto it = m_shownImages.constFind(index);
    if (it != m_shownImages.constEnd())
        return it.value();
    // row images are shown at most 18 x 18
    QPixmap image = m_images(index);
    // Only larger pictures are shrunk, keeping their proportions; for example 36 x 24 becomes 18 x
    // 12. Smaller ones keep their size, and a null picture has width 0 and is cached as it is.
    if (image.width() > 18 || image.height() > 18)
        image = image.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_shownImages.insert(index, image);
    return image;
}

// Works like imagePicture with a 16-pixel limit; for example a 32 x 32 flag is shown at 16 x 16.
QPixmap GridView::flagPicture(int flagIndex) const
{
    if (flagIndex < 0)
        return QPixmap();
    auto it = m_shownFlags.constFind(flagIndex);
    if (it != m_shownFlags.constEnd())
        return it.value();
    // flags are shown at most 16 x 16
    QPixmap flag = m_flags(flagIndex);
    if (flag.width() > 16 || flag.height() > 16)
        flag = flag.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_shownFlags.insert(flagIndex, flag);
    return flag;
}

QFont GridView::rowFont(bool bold, bool italic) const { return m_fonts[(bold ? 1 : 0) | (italic ? 2 : 0)]; }

// Puts the view into a row kind with all columns shown, in logical order and at the
// kKtNoDefaultWidth width. A kind outside the range KtGridGlossary..KtGridBasic is treated as
// basic.
void GridView::setup(qint32 kind)
{
    // Swapping or restarting the model changes the current index, and these changes must not be
    // reported as user moves.
    m_reporting = false;
    if (kind < KtGridGlossary || kind > KtGridBasic)
        kind = KtGridBasic;
    if (kind == m_model->kind()) {
        m_model->restart();
    } else {
        // each row kind has a model of its own
        GridModel *const old = m_model;
        // Captured before setModel, because setModel installs a new selection model and leaves the
        // old one to be deleted here.
        QItemSelectionModel *const oldSelection = selectionModel();
        m_model = GridModel::create(kind, this);
        // glossaryModel() already sees the new model, so the stored glossary source reaches it
        // before the view attaches.
        if (auto *glossary = glossaryModel())
            glossary->setSource(m_glossarySource);
        setModel(m_model);
        delete oldSelection;
        // The old model is deleted only after the view stops referring to it.
        delete old;
    }
    m_reporting = true;
    // -2 differs from every real row number and from the -1 of no row, so the next reportRowChange
    // always emits.
    m_reportedRowNumber = -2;
    m_reportedSubRow = -2;
    const bool glossary = m_model->kind() == KtGridGlossary;
    // The basic kind keeps an indent without tree decoration; contentWidth adds it to column 0 of
    // basic lists.
    m_indent = (glossary || m_model->kind() == KtGridBasic) ? 18 : 0;
    setRootIsDecorated(glossary);
    setIndentation(glossary ? m_indent : 0);
    // Puts the columns back in logical order. For example, with the order [2,0,1], v=0 moves
    // logical 0 from position 1 to 0, giving [0,2,1], and v=1 moves logical 1 from 2 to 1.
    for (int v = 0; v < m_header->count(); ++v) {
        const int from = m_header->visualIndex(v);
        if (from != v)
            m_header->moveSection(from, v);
    }
    for (int i = 0; i < m_model->columnCount(); ++i) {
        m_header->setSectionHidden(i, false);
        m_header->setSectionResizeMode(i, QHeaderView::Interactive);
        m_header->resizeSection(i, kKtNoDefaultWidth);
    }
    // Matches setBusy, in case setup runs while the view is busy.
    m_header->setSectionsMovable(!m_busy);
    m_header->setSectionsClickable(true);
    columnMoved();
}

void GridView::setColumn(int index, const GridColumn &column)
{
    // A column the model rejects leaves the header unchanged.
    if (!m_model->setColumn(index, column))
        return;
    applyColumn(index);
}

void GridView::applyColumn(int index)
{
    const GridColumn &c = m_model->column(index);
    m_header->setSectionResizeMode(index, c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    // A width of zero or less leaves the current section width alone.
    if (c.defaultWidth > 0)
        m_header->resizeSection(index, c.defaultWidth);
    // NeverShown columns are hidden like Hidden ones; setColumnShown later keeps them hidden.
    m_header->setSectionHidden(index, c.visibility == KtColumnHidden || c.visibility == KtColumnNeverShown);
    columnMoved();
    m_header->viewport()->update();
}

// Pads the list to KtMenuCaptionCount so every caption index used by createHeaderMenu exists; a
// missing caption shows as empty text.
void GridView::setMenuCaptions(const QStringList &captions)
{
    m_menuCaptions = captions;
    while (m_menuCaptions.size() < KtMenuCaptionCount)
        m_menuCaptions << QString();
}

QStringList GridView::commonMenuCaptions()
{
    QStringList captions;
    for (const char *key : kMenuCaptionKeys)
        captions << localText(QString::fromLatin1(key));
    return captions;
}

// Sets up the eight glossary columns. Visibility is taken from the table only the first time, when
// the caption is still empty, so later calls keep the user's shown and hidden choices. Flag kind 1
// uses targetFlag, 2 uses nativeFlag, and any other value uses -1, which means no flag picture.
void GridView::setGlossaryColumns(int targetFlag, int nativeFlag)
{
    struct Def {
        const char *key;
        int width;
        int flag; // 0 none, 1 target, 2 native
        quint8 visibility;
        bool bold, italic;
        qint32 colour;
    };
    // Wider than the classic 100 and 150 pixels: the flag, the bold caption and the sort mark,
    // and a whole date and time, fit at the usual Linux font sizes.
    static const Def defs[] = {
        {"[Glossary Grid]gridStatus_Caption", 80, 0, KtColumnAlwaysVisible, false, false, 0},
        {"[Glossary Grid]gridExpression_Caption", 125, 1, KtColumnVisible, true, false, 0},
        {"[Glossary Grid]gridTranslation_Caption", 150, 2, KtColumnVisible, false, false, 0x505050},
        {"[Glossary Grid]gridComment_Caption", 150, 0, KtColumnVisible, false, true, 0},
        {"[Glossary Grid]gridAuthor_Caption", 150, 0, KtColumnHidden, false, true, 0xA4A4A4},
        {"[Glossary Grid]gridDateCreated_Caption", 165, 0, KtColumnVisible, false, true, 0xA4A4A4},
        {"[Glossary Grid]gridModifiedBy_Caption", 150, 0, KtColumnHidden, false, true, 0xA4A4A4},
        {"[Glossary Grid]gridDateModified_Caption", 165, 0, KtColumnHidden, false, true, 0xA4A4A4},
    };
    // The count must match the defs table.
    for (int i = 0; i < 8; ++i) {
        const Def &d = defs[i];
        GridColumn c = column(i);
        const bool first = c.caption.isEmpty();
        c.caption = localText(QString::fromLatin1(d.key));
        c.imageIndex = d.flag == 1 ? targetFlag : d.flag == 2 ? nativeFlag : -1;
        c.defaultWidth = d.width;
        if (first)
            c.visibility = d.visibility;
        // Column 0 stays fixed: it cannot be dragged, resized or sorted.
        c.draggable = i == 0 ? 0 : 1;
        c.resizable = i == 0 ? 0 : 1;
        c.sortable = i == 0 ? 0 : 1;
        c.bold = d.bold;
        c.italic = d.italic;
        c.textColor = d.colour;
        // setColumn also applies the header mode, width and visibility.
        setColumn(i, c);
    }
    setMenuCaptions(commonMenuCaptions());
}

// ---- rows ----

GlossaryGridModel *GridView::glossaryModel() const
{
    // The cast is made only when kind() reports the glossary kind; otherwise callers get null and
    // return their fallback value.
    return m_model->kind() == KtGridGlossary ? static_cast<GlossaryGridModel *>(m_model) : nullptr;
}

TwoTextGridModel *GridView::twoTextModel() const
{
    return m_model->kind() == KtGridTwoText ? static_cast<TwoTextGridModel *>(m_model) : nullptr;
}

WebSearchGridModel *GridView::webSearchModel() const
{
    return m_model->kind() == KtGridWebSearch ? static_cast<WebSearchGridModel *>(m_model) : nullptr;
}

BasicGridModel *GridView::basicModel() const
{
    return m_model->kind() == KtGridBasic ? static_cast<BasicGridModel *>(m_model) : nullptr;
}

int GridView::addGlossary(const GlossaryEntry &record)
{
    auto *model = glossaryModel();
    return model ? model->add(record) : -1;
}

int GridView::insertGlossary(const GlossaryEntry &record)
{
    auto *model = glossaryModel();
    // Inserts at the focused row's position, which is -1 when no row is focused.
    return model ? model->insert(focusedRow(), record) : -1;
}

int GridView::addGlossaryRows(std::vector<GlossaryEntry> records)
{
    auto *model = glossaryModel();
    return model ? model->addRecords(std::move(records)) : -1;
}

void GridView::updateGlossaryRows(const std::function<void(GlossaryEntry &)> &change)
{
    if (auto *model = glossaryModel())
        model->updateRows(change);
}

void GridView::setGlossarySource(GlossaryGridModel::Source source)
{
    // Stored as well as applied, because setup hands it again to each new glossary model.
    m_glossarySource = std::move(source);
    if (auto *model = glossaryModel())
        model->setSource(m_glossarySource);
}

void GridView::showGlossaryOf(const GlossaryDocument *doc)
{
    // The lookup runs on each call, so it sees the document's current entries, and it returns null
    // for an unknown id. The captured pointer must stay valid for as long as this source is in
    // use.
    setGlossarySource([doc](qint32 id) -> const GlossaryEntry * {
        const Glossary &glossary = doc->glossary();
        const qsizetype index = glossary.indexOfId(id);
        return index >= 0 ? &glossary.at(index) : nullptr;
    });
    setColorHighlight(0xDF803D);
    setColorHighlightText(0xFFFFFF);
}

int GridView::addGlossaryIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences)
{
    auto *model = glossaryModel();
    return model ? model->addIds(ids, hasSentences) : -1;
}

int GridView::addTwoText(const TwoTextRow &record)
{
    auto *model = twoTextModel();
    return model ? model->add(record) : -1;
}

int GridView::addWebSearch(const DictionaryRow &record)
{
    auto *model = webSearchModel();
    return model ? model->add(record) : -1;
}

int GridView::addBasic(const BasicRow &record)
{
    auto *model = basicModel();
    return model ? model->add(record) : -1;
}

int GridView::insertBasic(const BasicRow &record)
{
    auto *model = basicModel();
    return model ? model->insert(focusedRow(), record) : -1;
}

GlossaryEntry GridView::glossary(int position) const
{
    auto *model = glossaryModel();
    return model ? model->record(position) : GlossaryEntry();
}

TwoTextRow GridView::twoText(int position) const
{
    auto *model = twoTextModel();
    return model ? model->record(position) : TwoTextRow();
}

DictionaryRow GridView::webSearch(int position) const
{
    auto *model = webSearchModel();
    return model ? model->record(position) : DictionaryRow();
}

BasicRow GridView::basic(int position) const
{
    auto *model = basicModel();
    return model ? model->record(position) : BasicRow();
}

// -1 stands for the focused row: its position is turned into the model's row number. Any other
// value is passed through as a row number, not a position.
int GridView::resolveRowNumber(int rowNumber) const
{
    return rowNumber == -1 ? m_model->rowNumberAt(focusedRow()) : rowNumber;
}

bool GridView::replaceGlossary(const GlossaryEntry &record, int rowNumber)
{
    auto *model = glossaryModel();
    return model && model->replace(resolveRowNumber(rowNumber), record);
}

bool GridView::replaceTwoText(const TwoTextRow &record, int rowNumber)
{
    auto *model = twoTextModel();
    return model && model->replace(resolveRowNumber(rowNumber), record);
}

bool GridView::replaceWebSearch(const DictionaryRow &record, int rowNumber)
{
    auto *model = webSearchModel();
    return model && model->replace(resolveRowNumber(rowNumber), record);
}

bool GridView::replaceBasic(const BasicRow &record, int rowNumber)
{
    auto *model = basicModel();
    return model && model->replace(resolveRowNumber(rowNumber), record);
}

// Deletes by row number and, when the deleted row had focus, moves focus to the row above. For
// example, deleting position 3 focuses 2, deleting position 0 focuses the new row 0, and deleting
// the only row clears the selection.
bool GridView::deleteRow(int rowNumber)
{
    rowNumber = resolveRowNumber(rowNumber);
    const int position = m_model->positionOfRowNumber(rowNumber);
    if (position < 0)
        return false;
    // Worked out before deleting, since the deletion shifts the positions of later rows.
    const bool hadFocus = position == focusedRow();
    const int column = focusedColumn();
    // The focus changes made below should produce a single report at the end, not one for each
    // step.
    m_reporting = false;
    m_model->deleteRowNumber(rowNumber);
    if (hadFocus) {
        // the focus goes to the previous row, or to the next when there is none
        const int target = position > 0 ? position - 1 : (m_model->rowCount() > 0 ? 0 : -1);
        if (target >= 0) {
            const QModelIndex next = m_model->index(target, column >= 0 ? column : firstVisibleColumn());
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(next);
        } else {
            selectionModel()->clear();
        }
    }
    m_reporting = true;
    // The focused row number has changed, so this emits onRowChange once with the new focus.
    if (hadFocus)
        reportRowChange();
    return true;
}

void GridView::clear()
{
    m_reporting = false;
    m_model->clear();
    m_reporting = true;
    // Resetting to -2 makes the next focus report emit even if it matches the one before the
    // clear.
    m_reportedRowNumber = -2;
    m_reportedSubRow = -2;
    m_header->viewport()->update();
}

int GridView::focusedRow() const { return GridModel::positionOf(currentIndex()); }

int GridView::focusedSubRow() const { return GridModel::subRowOf(currentIndex()); }

int GridView::focusedColumn() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    // Sub-rows span the row, so they report column 0.
    return GridModel::subRowOf(current) >= 0 ? 0 : current.column();
}

QString GridView::focusedCellText() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QString();
    // For a sub-row the text comes from childText, using the position that positionOf gives for
    // the index and the sub-row's own row.
    if (GridModel::subRowOf(current) >= 0)
        return m_model->childText(GridModel::positionOf(current), current.row());
    return m_model->rawCellText(current.row(), current.column());
}

// ---- selecting ----

int GridView::firstVisibleColumn() const
{
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical))
            return logical;
    }
    return 0;
}

bool GridView::focusIndex(const QModelIndex &index)
{
    if (m_busy || !index.isValid())
        return false;
    // Keeps the focused column when moving between top-level rows; coming from a sub-row or from
    // no focus, it uses the first visible column.
    const int column = (currentIndex().isValid() && GridModel::subRowOf(currentIndex()) < 0) ? currentIndex().column()
                                                                                             : firstVisibleColumn();
    const QModelIndex target = index.siblingAtColumn(column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    return true;
}

bool GridView::selectFirst() { return selectRow(0); }

bool GridView::selectPrevious()
{
    const int row = focusedRow();
    // With no focused row, focusedRow() is -1, so this fails, while selectNext then selects row 0.
    return row > 0 && selectRow(row - 1);
}

bool GridView::selectNext() { return selectRow(focusedRow() + 1); }

bool GridView::selectLast() { return selectRow(rowCount() - 1); }

bool GridView::selectRow(int position)
{
    if (position < 0 || position >= rowCount())
        return false;
    return focusIndex(m_model->index(position, 0));
}

// An unknown row number is expected to give a negative position, which selectRow rejects.
bool GridView::selectRowNumber(int rowNumber) { return selectRow(m_model->positionOfRowNumber(rowNumber)); }

void GridView::setSort(int column, Qt::SortOrder order)
{
    m_model->setSort(column, order);
    m_header->viewport()->update();
}

void GridView::setPresorted(int column, Qt::SortOrder order)
{
    m_model->setPresorted(column, order);
    m_header->viewport()->update();
}

void GridView::headerClicked(int column)
{
    if (m_busy || column < 0 || !m_model->column(column).sortable)
        return;
    // cycleSort steps the column's sort order. The repaint updates the header's sort mark, and
    // scrollTo keeps the focused row in view after the reorder.
    m_model->cycleSort(column);
    m_header->viewport()->update();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

// ---- busy mode ----

void GridView::setBusy(bool busy)
{
    // Entering busy mode moves focus from a sub-row up to its parent row, so the focus sits on a
    // top-level row while busy.
    if (busy && GridModel::subRowOf(currentIndex()) >= 0) {
        const QModelIndex parentRow = currentIndex().parent().siblingAtColumn(firstVisibleColumn());
        selectionModel()->setCurrentIndex(parentRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(parentRow);
    }
    m_busy = busy;
    m_header->setSectionsMovable(!busy);
}

// ---- focus and events ----

bool GridView::sameFocusedRow(const QModelIndex &index) const
{
    const QModelIndex current = currentIndex();
    // Compares the row and internal id but not the column, so any cell of the focused row counts.
    // The id tells apart a top-level row and a sub-row that share a row number.
    return index.isValid() && current.isValid() && index.row() == current.row() &&
           index.internalId() == current.internalId();
}

// Scrolls just enough to show the column. For example, with a client width of 300, x=250 and
// w=100, delta is min(250, 50) = 50. A column wider than the client, such as x=100 and w=400, gets
// delta min(100, 200) = 100, which lines up its left edge.
void GridView::ensureColumnVisible(int column)
{
    if (column < 0 || m_header->isSectionHidden(column))
        return;
    const int x = m_header->sectionViewportPosition(column);
    const int w = m_header->sectionSize(column);
    const int client = viewport()->width();
    int delta = 0;
    if (x < 0)
        delta = x;
    else if (x + w > client)
        delta = qMin(x, x + w - client); // as far as the client width allows
    if (delta != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Sub-rows have no column of their own, so only top-level cells scroll horizontally.
    if (current.isValid() && GridModel::subRowOf(current) < 0)
        ensureColumnVisible(current.column());
    viewport()->update();
    if (m_reporting)
        reportRowChange();
}

void GridView::reportRowChange()
{
    const QModelIndex current = currentIndex();
    const int position = GridModel::positionOf(current);
    const qint64 rowNumber = position >= 0 ? m_model->rowNumberAt(position) : -1;
    const int subRow = GridModel::subRowOf(current);
    // Compares the row number, not the position, so a re-sort that only moves the focused record
    // emits nothing. The signal still carries the new position.
    if (rowNumber == m_reportedRowNumber && subRow == m_reportedSubRow)
        return;
    m_reportedRowNumber = rowNumber;
    m_reportedSubRow = subRow;
    Q_EMIT onRowChange(position, subRow);
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Left and Right are handled here. On a sub-row, Left goes to the parent row unless busy. On a
    // row with children, Right expands and Left collapses first. Otherwise focus moves to the next
    // visible column in visual order and stays put at either edge.
    if ((cursorAction == MoveLeft || cursorAction == MoveRight) && current.isValid()) {
        const bool right = cursorAction == MoveRight;
        if (GridModel::subRowOf(current) >= 0)
            return (right || m_busy) ? current : current.parent().siblingAtColumn(firstVisibleColumn());
        const QModelIndex row = current.siblingAtColumn(0);
        if (m_model->hasChildren(row)) {
            if (right && !isExpanded(row)) {
                expand(row);
                return current;
            }
            if (!right && isExpanded(row)) {
                collapse(row);
                return current;
            }
        }
        // otherwise the focus moves to the neighbouring visible column
        for (int v = m_header->visualIndex(current.column()) + (right ? 1 : -1); v >= 0 && v < m_header->count();
             v += right ? 1 : -1) {
            const int logical = m_header->logicalIndex(v);
            if (!m_header->isSectionHidden(logical))
                return current.siblingAtColumn(logical);
        }
        return current;
    }
    // While busy, every other cursor action, such as Up, Down or Page keys, leaves focus where it
    // is.
    if (m_busy)
        return current;
    return QTreeView::moveCursor(cursorAction, modifiers);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Enter acts like a double click on the focused cell. The key is accepted even with no focused
    // cell, so the tree view never handles it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            Q_EMIT onCellDblClick(focusedRow(), focusedSubRow(), focusedColumn());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void GridView::keyboardSearch(const QString &search)
{
    if (!m_busy)
        QTreeView::keyboardSearch(search);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    m_pressBlocked = false;
    // While busy, a press on any other row is swallowed, except on the expand glyph of a row with
    // children. The glyph area is the first m_indent pixels of the main column.
    if (m_busy) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const bool onGlyph = index.isValid() && GridModel::subRowOf(index) < 0 &&
                             m_model->hasChildren(index.siblingAtColumn(0)) &&
                             index.column() == m_model->mainColumn() &&
                             event->position().x() < m_header->sectionViewportPosition(index.column()) + m_indent;
        if (index.isValid() && !onGlyph && !sameFocusedRow(index)) {
            // Remembered so the move and release events of this press are swallowed too.
            m_pressBlocked = true;
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    // While busy, a drag with a button held must not extend or move the selection onto other rows.
    if (m_pressBlocked || (m_busy && event->buttons() != Qt::NoButton)) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressBlocked) {
        m_pressBlocked = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // While busy, a double click on another row is swallowed before the base class can move focus.
    if (m_busy && index.isValid() && !sameFocusedRow(index)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    // Emits only for the left button, and only when the base handling left focus on the clicked
    // row.
    if (event->button() != Qt::LeftButton || !index.isValid() || !sameFocusedRow(index))
        return;
    const bool child = GridModel::subRowOf(index) >= 0;
    if (!child && index.column() == m_model->mainColumn() && m_model->hasChildren(index.siblingAtColumn(0)) &&
        event->position().x() < m_header->sectionViewportPosition(index.column()) + m_indent)
        return; // a double click on the expand glyph only toggles the row
    Q_EMIT onCellDblClick(focusedRow(), focusedSubRow(), child ? 0 : index.column());
}

// Qt's own sizing of a column to its contents goes through this, so it uses the same measure as
// the menu's fit commands.
int GridView::sizeHintForColumn(int column) const { return contentWidth(column); }

// ---- columns and the header menu ----

void GridView::columnMoved()
{
    // The first visible column becomes the main column and the tree column, so the expand glyph
    // and indent follow it when columns are moved or hidden.
    const int main = firstVisibleColumn();
    m_model->setMainColumn(main);
    setTreePosition(main);
    viewport()->update();
}

namespace {

// Finds the widest of many texts without shaping each one: the sum of the character
// advances comes within a few pixels of the shaped width, so only the texts that come
// close to the widest estimate are measured exactly.
class WidestText {
public:
    // The table holds one cached advance per UTF-16 code unit, with -1 meaning not measured yet.
    // Surrogate halves are counted at the width of 'W', so the estimate does not fall short for
    // them.
    explicit WidestText(const QFontMetrics &fm) : m_fm(fm), m_advances(65536, -1), m_wide(fm.horizontalAdvance(u'W')) {}

    void add(const QString &text, int extra)
    {
        // Empty texts are ignored and never become candidates.
        if (text.isEmpty())
            return;
        int w = extra;
        for (const QChar c : text) {
            if (c.isSurrogate()) {
                w += m_wide;
                continue;
            }
            qint16 &advance = m_advances[c.unicode()];
            if (advance < 0)
                advance = qint16(qBound(0, m_fm.horizontalAdvance(c), 32767));
            w += advance;
        }
        m_best = qMax(m_best, w);
        m_candidates.push_back({w, extra, text});
    }

    int widest() const
    {
        // Measures exactly only texts within the slack of the best estimate. For example, if the
        // best estimate is 200, the slack is 20 and only texts estimated at 180 or more are
        // shaped. It returns 0 when nothing was added.
        const int slack = qMax(8, m_best / 10);
        int widest = 0;
        for (const Candidate &c : m_candidates)
            if (c.estimate >= m_best - slack)
                widest = qMax(widest, c.extra + m_fm.horizontalAdvance(c.text));
        return widest;
    }

private:
    struct Candidate {
        int estimate;
        int extra;
        QString text;
    };
    QFontMetrics m_fm;
    std::vector<qint16> m_advances;
    int m_wide;
    int m_best = 0;
    std::vector<Candidate> m_candidates;
};

} // namespace

// Returns the width a column needs: at least its caption, in the bold font at 12 pixels plus 10,
// and 20 more when it has a picture; for example a 60-pixel caption with a flag needs 90. The
// result is the larger of that and the widest cell or expanded sentence.
int GridView::contentWidth(int column) const
{
    if (column < 0 || column >= m_model->columnCount())
        return 0;
    const GridColumn &c = m_model->column(column);
    const bool main = column == m_model->mainColumn();
    const qint32 kind = m_model->kind();
    // the caption sets the least width
    QFont headerFont = m_fonts[1];
    headerFont.setPixelSize(12);
    int widest = QFontMetrics(headerFont).horizontalAdvance(c.caption) + 10 + (c.imageIndex >= 0 ? 20 : 0);
    // Cell texts start 4 pixels in, plus the indent where the expand glyph or basic-row image
    // sits.
    int lead = 4;
    if (kind == KtGridGlossary && main)
        lead += m_indent;
    if (kind == KtGridBasic && column == 0)
        lead += m_indent;
    // The glossary's first column holds no text to measure. As the main column it needs 22 + 2 +
    // 40 = 64, or 46 when another column is main.
    if (kind == KtGridGlossary && column == 0)
        return qMax(widest, lead + 2 + 40);
    if (kind == KtGridWebSearch && column == 0)
        return qMax(widest, 40);

    WidestText cells{QFontMetrics(rowFont(c.bold, c.italic))};
    WidestText sentences{QFontMetrics(m_fonts[0])};
    const int rows = m_model->rowCount();
    // Dates are measured once for each distinct day, with its time at 23:59:58. Values that are
    // zero, not finite or beyond 3.0e6 are skipped.
    if (kind == KtGridGlossary && (column == 5 || column == 7)) {
        // date-time texts differ by their day; the time of day is measured at its widest
        std::vector<qint64> days;
        days.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i) {
            const GlossaryEntry &g = glossaryModel()->recordRef(i);
            const double value = column == 5 ? g.created : g.modified;
            if (value != 0 && std::isfinite(value) && std::fabs(value) < 3.0e6)
                days.push_back(qint64(std::floor(value)));
        }
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        for (qint64 day : days)
            cells.add(dateTimeText(double(day) + 0.99998), lead + 4); // 23:59:58
    } else {
        for (int i = 0; i < rows; ++i) {
            int extra = lead + 4;
            // Expressions with a derived text get 18 more pixels for the mark drawn beside them.
            if (kind == KtGridGlossary && column == 1 && notBlank(glossaryModel()->recordRef(i).derived))
                extra += 18;
            cells.add(m_model->rawCellText(i, column), extra);
            // Sentence lines of expanded rows are measured in the plain font, two indents plus 8
            // in, and only for the glossary's main column.
            if (main && kind == KtGridGlossary && m_model->childCount(i) > 0 && isExpanded(m_model->index(i, 0))) {
                for (const QString &line : textLines(glossaryModel()->recordRef(i).sentences))
                    sentences.add(line, 2 * m_indent + 8);
            }
        }
    }
    return qMax(widest, qMax(cells.widest(), sentences.widest()));
}

void GridView::sizeColumnToFit(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    const GridColumn &c = m_model->column(column);
    // For a fixed-width column, contentWidth is not computed and 0 is passed.
    m_header->resizeSection(column,
                            sizeToFitWidth(c.resizable, c.resizable ? contentWidth(column) : 0, c.defaultWidth));
}

void GridView::sizeColumnToDefault(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_header->resizeSection(column, sizeToDefaultWidth(m_model->column(column).defaultWidth));
}

void GridView::sizeVisibleToFit()
{
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!m_header->isSectionHidden(i))
            sizeColumnToFit(i);
}

void GridView::sizeVisibleToDefault()
{
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!m_header->isSectionHidden(i))
            sizeColumnToDefault(i);
}

void GridView::fitToScreen()
{
    std::vector<int> visible;
    std::vector<FitColumn> fit;
    // Collects the visible columns in visual order. widths[i] is applied to visible[i], so
    // fitColumnsToScreen is expected to return one width for each entry of fit, in the same order.
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical))
            continue;
        visible.push_back(logical);
        const GridColumn &c = m_model->column(logical);
        fit.push_back({c.resizable != 0, c.defaultWidth});
    }
    const std::vector<int> widths = fitColumnsToScreen(fit, viewport()->width());
    for (size_t i = 0; i < visible.size(); ++i)
        m_header->resizeSection(visible[i], widths[i]);
}

void GridView::setColumnShown(int column, bool shown)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    const quint8 mode = m_model->column(column).visibility;
    // The column's mode overrides the request: AlwaysVisible columns stay shown and NeverShown
    // columns stay hidden.
    if (mode == KtColumnAlwaysVisible)
        shown = true;
    else if (mode == KtColumnNeverShown)
        shown = false;
    m_header->setSectionHidden(column, !shown);
    // Showing or hiding a column can change which column is first visible, and so the main column.
    columnMoved();
}

void GridView::showAllColumns()
{
    for (int i = 0; i < m_model->columnCount(); ++i)
        setColumnShown(i, true);
}

// Shows every column that may be shown, then resets the width of every column, hidden ones
// included.
void GridView::visibleAllToDefault()
{
    showAllColumns();
    for (int i = 0; i < m_model->columnCount(); ++i)
        sizeColumnToDefault(i);
}

// The caller owns the returned menu. A column of -1, from a click outside any section, disables
// the two current-column items. Lambdas capture the column by value, so they act on the column
// that was clicked.
QMenu *GridView::createHeaderMenu(int column)
{
    // Falls back to the localised captions when none were set.
    const QStringList captions = m_menuCaptions.isEmpty() ? commonMenuCaptions() : m_menuCaptions;
    auto caption = [&](int which) { return captions.value(which); };
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridHeaderMenu"));
    menu->setStyle(m_menuStyle);

    QMenu *columns = menu->addMenu(caption(KtMenuColumns));
    // A widget's style does not pass to child widgets, so the submenu gets the owner-drawn style
    // too.
    columns->setStyle(m_menuStyle);
    // Lists the columns in their current visual order, skipping NeverShown ones. AlwaysVisible
    // columns appear checked and disabled, so they cannot be hidden from here.
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        const GridColumn &c = m_model->column(logical);
        if (c.visibility == KtColumnNeverShown)
            continue;
        QAction *item = columns->addAction(c.caption);
        const QPixmap flag = flagPicture(c.imageIndex);
        if (!flag.isNull())
            item->setIcon(QIcon(flag));
        item->setCheckable(true);
        item->setChecked(c.visibility == KtColumnAlwaysVisible || !m_header->isSectionHidden(logical));
        item->setEnabled(c.visibility != KtColumnAlwaysVisible);
        connect(item, &QAction::toggled, this, [this, logical](bool on) { setColumnShown(logical, on); });
    }
    columns->addSeparator();
    connect(columns->addAction(caption(KtMenuVisibleAll)), &QAction::triggered, this, &GridView::showAllColumns);

    const QIcon fitIcon(KtGridPictures::picture(QStringLiteral("columnfit")));
    const QIcon defaultIcon(KtGridPictures::picture(QStringLiteral("columndefault")));
    const QIcon gridIcon(KtGridPictures::picture(QStringLiteral("columngrid")));
    menu->addSection(caption(KtMenuCurrentColumn));
    QAction *fit = menu->addAction(fitIcon, caption(KtMenuSizeFit));
    fit->setEnabled(column >= 0);
    connect(fit, &QAction::triggered, this, [this, column] { sizeColumnToFit(column); });
    QAction *toDefault = menu->addAction(defaultIcon, caption(KtMenuSizeDefault));
    toDefault->setEnabled(column >= 0);
    connect(toDefault, &QAction::triggered, this, [this, column] { sizeColumnToDefault(column); });

    menu->addSection(caption(KtMenuVisibleColumns));
    connect(menu->addAction(fitIcon, caption(KtMenuVisibleSizeFit)), &QAction::triggered, this,
            &GridView::sizeVisibleToFit);
    connect(menu->addAction(gridIcon, caption(KtMenuFitToScreen)), &QAction::triggered, this, &GridView::fitToScreen);
    connect(menu->addAction(defaultIcon, caption(KtMenuVisibleSizeDefault)), &QAction::triggered, this,
            &GridView::sizeVisibleToDefault);

    menu->addSection(caption(KtMenuAllColumns));
    connect(menu->addAction(caption(KtMenuVisibleAllDefault)), &QAction::triggered, this,
            &GridView::visibleAllToDefault);
    return menu;
}

void GridView::headerMenuRequested(const QPoint &pos)
{
    // No menu appears when menus are turned off or the view is busy.
    if (!m_headerMenu || m_busy)
        return;
    QMenu *menu = createHeaderMenu(m_header->columnAt(pos));
    // The menu deletes itself once closed, since each request builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_header->mapToGlobal(pos));
}

} // namespace verbo
