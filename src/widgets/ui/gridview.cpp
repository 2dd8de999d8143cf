#include "widgets/ui/gridview.h"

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
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(100, TKtGrid::kRowHeight);
    }
};

const char *const kMenuCaptionKeys[KtMenuCaptionCount] = {
    "[Common Grid Menu]gridColumns_Caption",         "[Common Grid Menu]gridCurrentColumn_Caption",
    "[Common Grid Menu]gridSizeFit_Caption",         "[Common Grid Menu]gridSizeDefault_Caption",
    "[Common Grid Menu]gridVisibleColumns_Caption",  "[Common Grid Menu]gridVisibleSizeFit_Caption",
    "[Common Grid Menu]gridFitToScreen_Caption",     "[Common Grid Menu]gridVisibleSizeDefault_Caption",
    "[Common Grid Menu]gridAllColumns_Caption",      "[Common Grid Menu]gridVisibleAllDefault_Caption",
    "[Common Grid Menu]gridVisibleAll_Caption",
};

} // namespace

TKtGrid::TKtGrid(QWidget *parent) : QTreeView(parent)
{
    model_ = new TKtGridModel(this);
    header_ = new TKtGridHeader(this);
    setHeader(header_);
    setModel(model_);
    setItemDelegate(new RowHeightDelegate(this));
    menuStyle_ = new TKtGridMenuStyle;
    menuStyle_->setParent(this);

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
    verticalScrollBar()->setSingleStep(kRowHeight);

    for (int i = 0; i < 4; ++i) {
        fonts_[i] = QFont(QStringLiteral("Arial"));
        fonts_[i].setPixelSize(13);
        fonts_[i].setBold(i & 1);
        fonts_[i].setItalic(i & 2);
    }
    setFont(fonts_[0]);
    images_ = &KtGridPictures::rowImage;
    flags_ = &KtGridPictures::flag;
    setColorWindow(colorWindow_);

    connect(header_, &QHeaderView::sectionClicked, this, &TKtGrid::headerClicked);
    connect(header_, &QWidget::customContextMenuRequested, this, &TKtGrid::headerMenuRequested);
    connect(header_, &QHeaderView::sectionMoved, this, [this] { columnMoved(); });
    connect(this, &QAbstractItemView::clicked, this, [this] { Q_EMIT onClick(); });
    setup(KtGridBasic);
}

TKtGrid::~TKtGrid() = default;

void TKtGrid::setColorWindow(qint32 bgr)
{
    colorWindow_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromBgr(bgr));
    p.setColor(QPalette::Window, colorFromBgr(bgr));
    setPalette(p);
    viewport()->update();
}

void TKtGrid::setColorWindowText(qint32 bgr)
{
    colorWindowText_ = bgr;
    viewport()->update();
}

void TKtGrid::setColorHighlight(qint32 bgr)
{
    colorHighlight_ = bgr;
    viewport()->update();
}

void TKtGrid::setColorHighlightText(qint32 bgr)
{
    colorHighlightText_ = bgr;
    viewport()->update();
}

void TKtGrid::setColorAlternate(qint32 bgr)
{
    colorAlternate_ = bgr;
    viewport()->update();
}

void TKtGrid::setImages(TKtGridImageProvider provider)
{
    images_ = provider ? std::move(provider) : TKtGridImageProvider(&KtGridPictures::rowImage);
    shownImages_.clear();
    viewport()->update();
}

void TKtGrid::setFlags(TKtGridImageProvider provider)
{
    flags_ = provider ? std::move(provider) : TKtGridImageProvider(&KtGridPictures::flag);
    shownFlags_.clear();
    viewport()->update();
    header_->viewport()->update();
}

QPixmap TKtGrid::imagePicture(int index) const
{
    if (index < 0)
        return QPixmap();
    auto it = shownImages_.constFind(index);
    if (it != shownImages_.constEnd())
        return it.value();
    // row images are shown at most 18 x 18
    QPixmap image = images_(index);
    if (image.width() > 18 || image.height() > 18)
        image = image.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shownImages_.insert(index, image);
    return image;
}

QPixmap TKtGrid::flagPicture(int flagIndex) const
{
    if (flagIndex < 0)
        return QPixmap();
    auto it = shownFlags_.constFind(flagIndex);
    if (it != shownFlags_.constEnd())
        return it.value();
    // flags are shown at most 16 x 16
    QPixmap flag = flags_(flagIndex);
    if (flag.width() > 16 || flag.height() > 16)
        flag = flag.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shownFlags_.insert(flagIndex, flag);
    return flag;
}

QFont TKtGrid::rowFont(bool bold, bool italic) const
{
    return fonts_[(bold ? 1 : 0) | (italic ? 2 : 0)];
}

void TKtGrid::setup(qint32 kind)
{
    reporting_ = false;
    model_->setup(kind);
    reporting_ = true;
    reportedRowNumber_ = -2;
    reportedSubRow_ = -2;
    const bool glossary = model_->kind() == KtGridGlossary;
    indent_ = (glossary || model_->kind() == KtGridBasic) ? 18 : 0;
    setRootIsDecorated(glossary);
    setIndentation(glossary ? indent_ : 0);
    for (int v = 0; v < header_->count(); ++v) {
        const int from = header_->visualIndex(v);
        if (from != v)
            header_->moveSection(from, v);
    }
    for (int i = 0; i < model_->columnCount(); ++i) {
        header_->setSectionHidden(i, false);
        header_->setSectionResizeMode(i, QHeaderView::Interactive);
        header_->resizeSection(i, kKtNoDefaultWidth);
    }
    header_->setSectionsMovable(!busy_);
    header_->setSectionsClickable(true);
    columnMoved();
}

void TKtGrid::setColumn(int index, const TKtGridColumn &column)
{
    if (!model_->setColumn(index, column))
        return;
    applyColumn(index);
}

void TKtGrid::applyColumn(int index)
{
    const TKtGridColumn &c = model_->column(index);
    header_->setSectionResizeMode(index, c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    if (c.defaultWidth > 0)
        header_->resizeSection(index, c.defaultWidth);
    header_->setSectionHidden(index, c.visibility == KtColumnHidden || c.visibility == KtColumnNeverShown);
    columnMoved();
    header_->viewport()->update();
}

void TKtGrid::setMenuCaptions(const QStringList &captions)
{
    menuCaptions_ = captions;
    while (menuCaptions_.size() < KtMenuCaptionCount)
        menuCaptions_ << QString();
}

QStringList TKtGrid::commonMenuCaptions()
{
    QStringList captions;
    for (const char *key : kMenuCaptionKeys)
        captions << localText(QString::fromLatin1(key));
    return captions;
}

void TKtGrid::setGlossaryColumns(int targetFlag, int nativeFlag)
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
    for (int i = 0; i < 8; ++i) {
        const Def &d = defs[i];
        TKtGridColumn c = column(i);
        const bool first = c.caption.isEmpty();
        c.caption = localText(QString::fromLatin1(d.key));
        c.imageIndex = d.flag == 1 ? targetFlag : d.flag == 2 ? nativeFlag : -1;
        c.defaultWidth = d.width;
        if (first)
            c.visibility = d.visibility;
        c.draggable = i == 0 ? 0 : 1;
        c.resizable = i == 0 ? 0 : 1;
        c.sortable = i == 0 ? 0 : 1;
        c.bold = d.bold;
        c.italic = d.italic;
        c.textColor = d.colour;
        setColumn(i, c);
    }
    setMenuCaptions(commonMenuCaptions());
}

// ---- rows ----

int TKtGrid::addGlossary(const TKtGlossary &record)
{
    return model_->addGlossary(record);
}

int TKtGrid::insertGlossary(const TKtGlossary &record)
{
    return model_->insertGlossary(focusedRow(), record);
}

int TKtGrid::addTwoText(const TKtTwoText &record)
{
    return model_->addTwoText(record);
}

int TKtGrid::addWebSearch(const TKtWebSearch &record)
{
    return model_->addWebSearch(record);
}

int TKtGrid::addBasic(const TKtBasic &record)
{
    return model_->addBasic(record);
}

int TKtGrid::insertBasic(const TKtBasic &record)
{
    return model_->insertBasic(focusedRow(), record);
}

int TKtGrid::resolveRowNumber(int rowNumber) const
{
    return rowNumber == -1 ? model_->rowNumberAt(focusedRow()) : rowNumber;
}

bool TKtGrid::replaceGlossary(const TKtGlossary &record, int rowNumber)
{
    return model_->replaceGlossary(resolveRowNumber(rowNumber), record);
}

bool TKtGrid::replaceTwoText(const TKtTwoText &record, int rowNumber)
{
    return model_->replaceTwoText(resolveRowNumber(rowNumber), record);
}

bool TKtGrid::replaceWebSearch(const TKtWebSearch &record, int rowNumber)
{
    return model_->replaceWebSearch(resolveRowNumber(rowNumber), record);
}

bool TKtGrid::replaceBasic(const TKtBasic &record, int rowNumber)
{
    return model_->replaceBasic(resolveRowNumber(rowNumber), record);
}

bool TKtGrid::deleteRow(int rowNumber)
{
    rowNumber = resolveRowNumber(rowNumber);
    const int position = model_->positionOfRowNumber(rowNumber);
    if (position < 0)
        return false;
    const bool hadFocus = position == focusedRow();
    const int column = focusedColumn();
    reporting_ = false;
    model_->deleteRowNumber(rowNumber);
    if (hadFocus) {
        // the focus goes to the previous row, or to the next when there is none
        const int target = position > 0 ? position - 1 : (model_->rowCount() > 0 ? 0 : -1);
        if (target >= 0) {
            const QModelIndex next = model_->index(target, column >= 0 ? column : firstVisibleColumn());
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(next);
        } else {
            selectionModel()->clear();
        }
    }
    reporting_ = true;
    if (hadFocus)
        reportRowChange();
    return true;
}

void TKtGrid::clear()
{
    reporting_ = false;
    model_->clear();
    reporting_ = true;
    reportedRowNumber_ = -2;
    reportedSubRow_ = -2;
    header_->viewport()->update();
}

int TKtGrid::focusedRow() const
{
    return TKtGridModel::positionOf(currentIndex());
}

int TKtGrid::focusedSubRow() const
{
    return TKtGridModel::subRowOf(currentIndex());
}

int TKtGrid::focusedColumn() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    return TKtGridModel::subRowOf(current) >= 0 ? 0 : current.column();
}

QString TKtGrid::focusedCellText() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QString();
    if (TKtGridModel::subRowOf(current) >= 0)
        return model_->childText(TKtGridModel::positionOf(current), current.row());
    return model_->rawCellText(current.row(), current.column());
}

// ---- selecting ----

int TKtGrid::firstVisibleColumn() const
{
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!header_->isSectionHidden(logical))
            return logical;
    }
    return 0;
}

bool TKtGrid::focusIndex(const QModelIndex &index)
{
    if (busy_ || !index.isValid())
        return false;
    const int column = (currentIndex().isValid() && TKtGridModel::subRowOf(currentIndex()) < 0)
                           ? currentIndex().column()
                           : firstVisibleColumn();
    const QModelIndex target = index.siblingAtColumn(column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    return true;
}

bool TKtGrid::selectFirst()
{
    return selectRow(0);
}

bool TKtGrid::selectPrevious()
{
    const int row = focusedRow();
    return row > 0 && selectRow(row - 1);
}

bool TKtGrid::selectNext()
{
    return selectRow(focusedRow() + 1);
}

bool TKtGrid::selectLast()
{
    return selectRow(rowCount() - 1);
}

bool TKtGrid::selectRow(int position)
{
    if (position < 0 || position >= rowCount())
        return false;
    return focusIndex(model_->index(position, 0));
}

bool TKtGrid::selectRowNumber(int rowNumber)
{
    return selectRow(model_->positionOfRowNumber(rowNumber));
}

void TKtGrid::setSort(int column, Qt::SortOrder order)
{
    model_->setSort(column, order);
    header_->viewport()->update();
}

void TKtGrid::setPresorted(int column, Qt::SortOrder order)
{
    model_->setPresorted(column, order);
    header_->viewport()->update();
}

void TKtGrid::headerClicked(int column)
{
    if (busy_ || column < 0 || !model_->column(column).sortable)
        return;
    model_->cycleSort(column);
    header_->viewport()->update();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

// ---- busy mode ----

void TKtGrid::setBusy(bool busy)
{
    if (busy && TKtGridModel::subRowOf(currentIndex()) >= 0) {
        const QModelIndex parentRow = currentIndex().parent().siblingAtColumn(firstVisibleColumn());
        selectionModel()->setCurrentIndex(parentRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(parentRow);
    }
    busy_ = busy;
    header_->setSectionsMovable(!busy);
}

// ---- focus and events ----

bool TKtGrid::sameFocusedRow(const QModelIndex &index) const
{
    const QModelIndex current = currentIndex();
    return index.isValid() && current.isValid() && index.row() == current.row() &&
           index.internalId() == current.internalId();
}

void TKtGrid::ensureColumnVisible(int column)
{
    if (column < 0 || header_->isSectionHidden(column))
        return;
    const int x = header_->sectionViewportPosition(column);
    const int w = header_->sectionSize(column);
    const int client = viewport()->width();
    int delta = 0;
    if (x < 0)
        delta = x;
    else if (x + w > client)
        delta = qMin(x, x + w - client); // as far as the client width allows
    if (delta != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta);
}

void TKtGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (current.isValid() && TKtGridModel::subRowOf(current) < 0)
        ensureColumnVisible(current.column());
    viewport()->update();
    if (reporting_)
        reportRowChange();
}

void TKtGrid::reportRowChange()
{
    const QModelIndex current = currentIndex();
    const int position = TKtGridModel::positionOf(current);
    const qint64 rowNumber = position >= 0 ? model_->rowNumberAt(position) : -1;
    const int subRow = TKtGridModel::subRowOf(current);
    if (rowNumber == reportedRowNumber_ && subRow == reportedSubRow_)
        return;
    reportedRowNumber_ = rowNumber;
    reportedSubRow_ = subRow;
    Q_EMIT onRowChange(position, subRow);
}

QModelIndex TKtGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((cursorAction == MoveLeft || cursorAction == MoveRight) && current.isValid()) {
        const bool right = cursorAction == MoveRight;
        if (TKtGridModel::subRowOf(current) >= 0)
            return (right || busy_) ? current : current.parent().siblingAtColumn(firstVisibleColumn());
        const QModelIndex row = current.siblingAtColumn(0);
        if (model_->hasChildren(row)) {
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
        for (int v = header_->visualIndex(current.column()) + (right ? 1 : -1); v >= 0 && v < header_->count();
             v += right ? 1 : -1) {
            const int logical = header_->logicalIndex(v);
            if (!header_->isSectionHidden(logical))
                return current.siblingAtColumn(logical);
        }
        return current;
    }
    if (busy_)
        return current;
    return QTreeView::moveCursor(cursorAction, modifiers);
}

void TKtGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            Q_EMIT onCellDblClick(focusedRow(), focusedSubRow(), focusedColumn());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TKtGrid::keyboardSearch(const QString &search)
{
    if (!busy_)
        QTreeView::keyboardSearch(search);
}

void TKtGrid::mousePressEvent(QMouseEvent *event)
{
    pressBlocked_ = false;
    if (busy_) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const bool onGlyph = index.isValid() && TKtGridModel::subRowOf(index) < 0 &&
                             model_->hasChildren(index.siblingAtColumn(0)) &&
                             index.column() == model_->mainColumn() &&
                             event->position().x() < header_->sectionViewportPosition(index.column()) + indent_;
        if (index.isValid() && !onGlyph && !sameFocusedRow(index)) {
            pressBlocked_ = true;
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void TKtGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (pressBlocked_ || (busy_ && event->buttons() != Qt::NoButton)) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void TKtGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (pressBlocked_) {
        pressBlocked_ = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TKtGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (busy_ && index.isValid() && !sameFocusedRow(index)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid() || !sameFocusedRow(index))
        return;
    const bool child = TKtGridModel::subRowOf(index) >= 0;
    if (!child && index.column() == model_->mainColumn() && model_->hasChildren(index.siblingAtColumn(0)) &&
        event->position().x() < header_->sectionViewportPosition(index.column()) + indent_)
        return; // a double click on the expand glyph only toggles the row
    Q_EMIT onCellDblClick(focusedRow(), focusedSubRow(), child ? 0 : index.column());
}

int TKtGrid::sizeHintForColumn(int column) const
{
    return contentWidth(column);
}

// ---- columns and the header menu ----

void TKtGrid::columnMoved()
{
    const int main = firstVisibleColumn();
    model_->setMainColumn(main);
    setTreePosition(main);
    viewport()->update();
}

namespace {

// Finds the widest of many texts without shaping each one: the sum of the character
// advances comes within a few pixels of the shaped width, so only the texts that come
// close to the widest estimate are measured exactly.
class WidestText {
public:
    explicit WidestText(const QFontMetrics &fm) : fm_(fm), advances_(65536, -1), wide_(fm.horizontalAdvance(u'W')) {}

    void add(const QString &text, int extra)
    {
        if (text.isEmpty())
            return;
        int w = extra;
        for (const QChar c : text) {
            if (c.isSurrogate()) {
                w += wide_;
                continue;
            }
            qint16 &advance = advances_[c.unicode()];
            if (advance < 0)
                advance = qint16(qBound(0, fm_.horizontalAdvance(c), 32767));
            w += advance;
        }
        best_ = qMax(best_, w);
        candidates_.push_back({w, extra, text});
    }

    int widest() const
    {
        const int slack = qMax(8, best_ / 10);
        int widest = 0;
        for (const Candidate &c : candidates_)
            if (c.estimate >= best_ - slack)
                widest = qMax(widest, c.extra + fm_.horizontalAdvance(c.text));
        return widest;
    }

private:
    struct Candidate {
        int estimate;
        int extra;
        QString text;
    };
    QFontMetrics fm_;
    std::vector<qint16> advances_;
    int wide_;
    int best_ = 0;
    std::vector<Candidate> candidates_;
};

} // namespace

int TKtGrid::contentWidth(int column) const
{
    if (column < 0 || column >= model_->columnCount())
        return 0;
    const TKtGridColumn &c = model_->column(column);
    const bool main = column == model_->mainColumn();
    const qint32 kind = model_->kind();
    // the caption sets the least width
    QFont headerFont = fonts_[1];
    headerFont.setPixelSize(12);
    int widest = QFontMetrics(headerFont).horizontalAdvance(c.caption) + 10 + (c.imageIndex >= 0 ? 20 : 0);
    int lead = 4;
    if (kind == KtGridGlossary && main)
        lead += indent_;
    if (kind == KtGridBasic && column == 0)
        lead += indent_;
    if (kind == KtGridGlossary && column == 0)
        return qMax(widest, lead + 2 + 40);
    if (kind == KtGridWebSearch && column == 0)
        return qMax(widest, 40);

    WidestText cells{QFontMetrics(rowFont(c.bold, c.italic))};
    WidestText sentences{QFontMetrics(fonts_[0])};
    const int rows = model_->rowCount();
    if (kind == KtGridGlossary && (column == 5 || column == 7)) {
        // date-time texts differ by their day; the time of day is measured at its widest
        std::vector<qint64> days;
        days.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i) {
            const TKtGlossary &g = model_->glossaryRef(i);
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
            if (kind == KtGridGlossary && column == 1 && notBlank(model_->glossaryRef(i).derived))
                extra += 18;
            cells.add(model_->rawCellText(i, column), extra);
            if (main && kind == KtGridGlossary && model_->childCount(i) > 0 && isExpanded(model_->index(i, 0))) {
                for (const QString &line : textLines(model_->glossaryRef(i).sentences))
                    sentences.add(line, 2 * indent_ + 8);
            }
        }
    }
    return qMax(widest, qMax(cells.widest(), sentences.widest()));
}

void TKtGrid::sizeColumnToFit(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    const TKtGridColumn &c = model_->column(column);
    header_->resizeSection(column, sizeToFitWidth(c.resizable, c.resizable ? contentWidth(column) : 0, c.defaultWidth));
}

void TKtGrid::sizeColumnToDefault(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    header_->resizeSection(column, sizeToDefaultWidth(model_->column(column).defaultWidth));
}

void TKtGrid::sizeVisibleToFit()
{
    for (int i = 0; i < model_->columnCount(); ++i)
        if (!header_->isSectionHidden(i))
            sizeColumnToFit(i);
}

void TKtGrid::sizeVisibleToDefault()
{
    for (int i = 0; i < model_->columnCount(); ++i)
        if (!header_->isSectionHidden(i))
            sizeColumnToDefault(i);
}

void TKtGrid::fitToScreen()
{
    std::vector<int> visible;
    std::vector<TKtFitColumn> fit;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (header_->isSectionHidden(logical))
            continue;
        visible.push_back(logical);
        const TKtGridColumn &c = model_->column(logical);
        fit.push_back({c.resizable != 0, c.defaultWidth});
    }
    const std::vector<int> widths = fitColumnsToScreen(fit, viewport()->width());
    for (size_t i = 0; i < visible.size(); ++i)
        header_->resizeSection(visible[i], widths[i]);
}

void TKtGrid::setColumnShown(int column, bool shown)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    const quint8 mode = model_->column(column).visibility;
    if (mode == KtColumnAlwaysVisible)
        shown = true;
    else if (mode == KtColumnNeverShown)
        shown = false;
    header_->setSectionHidden(column, !shown);
    columnMoved();
}

void TKtGrid::showAllColumns()
{
    for (int i = 0; i < model_->columnCount(); ++i)
        setColumnShown(i, true);
}

void TKtGrid::visibleAllToDefault()
{
    showAllColumns();
    for (int i = 0; i < model_->columnCount(); ++i)
        sizeColumnToDefault(i);
}

QMenu *TKtGrid::createHeaderMenu(int column)
{
    const QStringList captions = menuCaptions_.isEmpty() ? commonMenuCaptions() : menuCaptions_;
    auto caption = [&](int which) { return captions.value(which); };
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridHeaderMenu"));
    menu->setStyle(menuStyle_);

    QMenu *columns = menu->addMenu(caption(KtMenuColumns));
    columns->setStyle(menuStyle_);
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        const TKtGridColumn &c = model_->column(logical);
        if (c.visibility == KtColumnNeverShown)
            continue;
        QAction *item = columns->addAction(c.caption);
        const QPixmap flag = flagPicture(c.imageIndex);
        if (!flag.isNull())
            item->setIcon(QIcon(flag));
        item->setCheckable(true);
        item->setChecked(c.visibility == KtColumnAlwaysVisible || !header_->isSectionHidden(logical));
        item->setEnabled(c.visibility != KtColumnAlwaysVisible);
        connect(item, &QAction::toggled, this, [this, logical](bool on) { setColumnShown(logical, on); });
    }
    columns->addSeparator();
    connect(columns->addAction(caption(KtMenuVisibleAll)), &QAction::triggered, this, &TKtGrid::showAllColumns);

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
            &TKtGrid::sizeVisibleToFit);
    connect(menu->addAction(gridIcon, caption(KtMenuFitToScreen)), &QAction::triggered, this, &TKtGrid::fitToScreen);
    connect(menu->addAction(defaultIcon, caption(KtMenuVisibleSizeDefault)), &QAction::triggered, this,
            &TKtGrid::sizeVisibleToDefault);

    menu->addSection(caption(KtMenuAllColumns));
    connect(menu->addAction(caption(KtMenuVisibleAllDefault)), &QAction::triggered, this,
            &TKtGrid::visibleAllToDefault);
    return menu;
}

void TKtGrid::headerMenuRequested(const QPoint &pos)
{
    if (!headerMenu_ || busy_)
        return;
    QMenu *menu = createHeaderMenu(header_->columnAt(pos));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(header_->mapToGlobal(pos));
}

} // namespace verbo
