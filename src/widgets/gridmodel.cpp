/*
 * Implements the grid helpers for colours, column widths, line splitting, dates and text
 * comparison, and the GridModel base behind every list. Rows are kept in display order as row
 * numbers that openRows hands out from a counter that only dropRows resets, and each subclass
 * keeps its storage aligned with them. positionOfRowNumber maps a number back to its position
 * through a cache that is built on demand, extended by appends and cleared by other changes.
 * Sorting builds an order vector, and applyOrder permutes the row numbers, the subclass storage
 * and the persistent indexes together. A child index carries its parent's row number plus one in
 * internalId, so 0 marks a top-level index.
 */
#include "widgets/gridmodel.h"

#include "widgets/glossarygridmodel.h"
#include "widgets/recordgridmodels.h"

#include "core/datetime.h"

#include <QCollator>
#include <QFont>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace verbo {

// Bits 0-7 are red, 8-15 green and 16-23 blue, and higher bits are ignored; 0x0000FF gives pure
// red.
QColor colorFromBgr(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

qint32 bgrFromColor(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

qint32 mixRowColor(qint32 base, qint32 tint)
{
    if (tint <= 0)
        return base;
    qint32 result = 0;
    // Three passes at shifts 0, 8 and 16 mix each channel on its own; a base channel of 255 with a
    // tint channel of 0 gives (510 + 0 + 1) / 3 = 170.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int b = (base >> shift) & 0xFF;
        const int t = (tint >> shift) & 0xFF;
        // (2b + t) / 3 is never exactly half-way, so adding 1 before dividing rounds it
        const int mixed = (2 * b + t + 1) / 3;
        result |= mixed << shift;
    }
    return result;
}

int sizeToFitWidth(bool resizable, int contentWidth, int defaultWidth)
{
    // The content width is ignored for fixed columns; the clamp's lower bound keeps an empty
    // measurement at least one pixel wide.
    if (!resizable)
        return sizeToDefaultWidth(defaultWidth);
    return std::clamp(contentWidth, 1, kKtMaxFitWidth);
}

int sizeToDefaultWidth(int defaultWidth) { return defaultWidth > 0 ? defaultWidth : kKtNoDefaultWidth; }

// Fixed columns keep their default width (10 when none), and resizable ones share the rest in
// proportion to their defaults (120 when none). With a client width of 400, a fixed 100 and two
// resizable columns with no default, rest is 300 and shares are 240, so the widths are 100, 150,
// 150.
std::vector<int> fitColumnsToScreen(const std::vector<FitColumn> &visible, int clientWidth)
{
    std::vector<int> widths(visible.size(), 0);
    if (visible.empty())
        return widths;
    qint64 fixed = 0;
    qint64 shares = 0;
    for (const FitColumn &c : visible) {
        if (c.resizable)
            shares += c.defaultWidth > 0 ? c.defaultWidth : kKtNoDefaultWidth;
        else
            fixed += c.defaultWidth > 0 ? c.defaultWidth : 10;
    }
    // When the fixed columns alone exceed the client width, every resizable column gets zero
    // before the last column's adjustment.
    const qint64 rest = std::max<qint64>(0, clientWidth - fixed);
    qint64 used = 0;
    for (size_t i = 0; i < visible.size(); ++i) {
        const FitColumn &c = visible[i];
        if (c.resizable) {
            const qint64 share = c.defaultWidth > 0 ? c.defaultWidth : kKtNoDefaultWidth;
            // Integer division truncates, and the lost pixels end up in the last column.
            widths[i] = int(rest * share / shares);
        } else {
            widths[i] = c.defaultWidth > 0 ? c.defaultWidth : 10;
        }
        // The last column is left out of used because its width is recomputed below.
        if (i + 1 < visible.size())
            used += widths[i];
    }
    // the last visible column takes whatever remains of the client width
    widths.back() = int(std::max<qint64>(1, clientWidth - used));
    return widths;
}

// "a\r\nb\n" gives a and b, "a\n\nb" keeps the empty middle line, and an empty text gives no
// lines.
QStringList textLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // Skipping the LF of a CR LF pair keeps it from ending a second, empty line.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // When the text ends in a line break, start equals n here, so no empty line is added.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString dateTimeText(DateTime value)
{
    // Zero, NaN, infinities and magnitudes above 3.0e6 all show blank instead of being formatted.
    if (value == 0 || !std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QString();
    return formatShortDateLongTime(value);
}

QCollator gridTextCollator()
{
    // The C locale has no linguistic order (and ignores case settings): compare as the
    // root collation does instead.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With numeric mode off, digits compare as characters, so "10" sorts before "9".
    collator.setNumericMode(false);
    return collator;
}

GridModel::GridModel(qint32 kind, QObject *parent) : QAbstractItemModel(parent), m_kind(kind)
{
    // Every column starts default-constructed; the owner fills in descriptions later through
    // setColumn.
    m_columns.assign(size_t(columnsOfKind(kind)), GridColumn());
}

GridModel::~GridModel() = default;

GridModel *GridModel::create(qint32 kind, QObject *parent)
{
    switch (kind) {
    case KtGridGlossary:
        return new GlossaryGridModel(parent);
    case KtGridTwoText:
        return new TwoTextGridModel(parent);
    case KtGridWebSearch:
        return new WebSearchGridModel(parent);
    default:
        return new BasicGridModel(parent);
    }
}

int GridModel::columnsOfKind(qint32 kind)
{
    switch (kind) {
    case KtGridGlossary:
        return 8;
    case KtGridTwoText:
        return 2;
    case KtGridWebSearch:
        return 6;
    default:
        return 4;
    }
}

void GridModel::restart()
{
    // Unlike clear, this also resets the main column and the column descriptions, all inside one
    // reset so views drop their indexes.
    beginResetModel();
    dropRows();
    m_mainColumn = 0;
    m_columns.assign(size_t(columnsOfKind(m_kind)), GridColumn());
    endResetModel();
}

const GridColumn &GridModel::column(int index) const
{
    static const GridColumn none;
    if (index < 0 || index >= int(m_columns.size()))
        return none;
    return m_columns[size_t(index)];
}

bool GridModel::setColumn(int index, const GridColumn &column)
{
    if (index < 0 || index >= int(m_columns.size()))
        return false;
    m_columns[size_t(index)] = column;
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    // Only the font and foreground roles are refreshed, because those are the roles data derives
    // from a column description.
    if (!m_rowNumbers.empty())
        Q_EMIT dataChanged(this->index(0, index), this->index(rowTotal() - 1, index),
                           {Qt::FontRole, Qt::ForegroundRole});
    return true;
}

int GridModel::insertionPosition(int afterPosition) const
{
    // With 5 rows, afterPosition 2 gives 3, while -1 or 5 gives 5 (the end).
    return (afterPosition < 0 || afterPosition >= rowTotal()) ? rowTotal() : afterPosition + 1;
}

int GridModel::openRows(int position, int count)
{
    beginInsertRows(QModelIndex(), position, position + count - 1);
    const int first = m_nextRowNumber;
    const bool atEnd = position == rowTotal();
    m_rowNumbers.insert(m_rowNumbers.begin() + position, size_t(count), 0);
    for (int i = 0; i < count; ++i)
        m_rowNumbers[size_t(position + i)] = m_nextRowNumber++;
    // An append leaves earlier positions unchanged, so a cache that is already built is only
    // extended; an insertion in the middle shifts later rows, so the cache is dropped and rebuilt
    // on the next lookup.
    if (atEnd && !m_positionCache.empty()) {
        m_positionCache.resize(size_t(m_nextRowNumber), -1);
        for (int i = 0; i < count; ++i)
            m_positionCache[size_t(first + i)] = position + i;
    } else {
        m_positionCache.clear();
    }
    return first;
}

void GridModel::rowChanged(int position) { Q_EMIT dataChanged(index(position, 0), index(position, columnCount() - 1)); }

void GridModel::removeAt(int position)
{
    beginRemoveRows(QModelIndex(), position, position);
    // Subclass storage is erased at the same position as the row number, so both stay aligned
    // between beginRemoveRows and endRemoveRows.
    eraseRow(position);
    m_rowNumbers.erase(m_rowNumbers.begin() + position);
    m_positionCache.clear();
    endRemoveRows();
}

bool GridModel::deleteRowNumber(int rowNumber)
{
    const int position = positionOfRowNumber(rowNumber);
    if (position < 0)
        return false;
    removeAt(position);
    return true;
}

void GridModel::dropRows()
{
    // Subclass storage empties together with the row numbers; the callers wrap this in a model
    // reset.
    clearRows();
    m_rowNumbers.clear();
    m_positionCache.clear();
    m_nextRowNumber = 0;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
}

void GridModel::clear()
{
    beginResetModel();
    dropRows();
    endResetModel();
}

int GridModel::rowNumberAt(int position) const
{
    return (position >= 0 && position < rowTotal()) ? m_rowNumbers[size_t(position)] : -1;
}

int GridModel::positionOfRowNumber(int rowNumber) const
{
    // Numbers from the counter's range whose rows were removed still answer -1, because a rebuild
    // writes only the rows that exist.
    if (rowNumber < 0 || rowNumber >= m_nextRowNumber)
        return -1;
    if (m_positionCache.empty()) {
        m_positionCache.assign(size_t(m_nextRowNumber), -1);
        for (int i = 0; i < rowTotal(); ++i)
            m_positionCache[size_t(m_rowNumbers[size_t(i)])] = i;
    }
    return m_positionCache[size_t(rowNumber)];
}

QString GridModel::cellText(int position, int column) const
{
    const QString text = (position >= 0 && position < rowTotal()) ? rawCellText(position, column) : QString();
    // An empty cell shows one space.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

int GridModel::childCount(int) const { return 0; }

QString GridModel::childText(int, int) const { return QString(); }

qint32 GridModel::rowTint(int) const { return 0; }

bool GridModel::hasChildRows(int) const { return false; }

GridModel::SortKind GridModel::sortKind(int) const { return SortKind::Text; }

double GridModel::sortNumber(int, int) const { return 0; }

void GridModel::setMainColumn(int column)
{
    if (column < 0 || column >= columnCount() || column == m_mainColumn)
        return;
    m_mainColumn = column;
}

void GridModel::setSort(int column, Qt::SortOrder order)
{
    setPresorted(column, order);
    resort();
}

void GridModel::setPresorted(int column, Qt::SortOrder order)
{
    // Any out-of-range column, -1 included, turns sorting off and forces ascending order.
    if (column < 0 || column >= columnCount()) {
        column = -1;
        order = Qt::AscendingOrder;
    }
    m_sortColumn = column;
    m_sortOrder = order;
}

void GridModel::cycleSort(int column)
{
    if (column != m_sortColumn)
        setSort(column, Qt::AscendingOrder);
    else if (m_sortOrder == Qt::AscendingOrder)
        setSort(column, Qt::DescendingOrder);
    else
        setSort(-1, Qt::AscendingOrder);
}

void GridModel::sort(int column, Qt::SortOrder order) { setSort(column, order); }

void GridModel::resort()
{
    const int n = rowTotal();
    // An empty grid has nothing to do; a single row still signals a change so the view repaints
    // it.
    if (n < 2) {
        if (n == 1)
            rowChanged(0);
        return;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    const std::vector<qint32> &numbers = m_rowNumbers;
    // Ties keep row-number order in both directions.
    if (m_sortColumn < 0) {
        // Row numbers grow with each insertion, so sorting off restores insertion order.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
    } else if (sortKind(m_sortColumn) == SortKind::Text) {
        // Sort keys are computed once per row, not once per comparison.
        const QCollator collator = gridTextCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            keys.push_back(collator.sortKey(rawCellText(i, m_sortColumn)));
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)]);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return numbers[size_t(a)] < numbers[size_t(b)];
        });
    } else {
        // dates compare with their arguments swapped: ascending shows the newest first
        const double sign = sortKind(m_sortColumn) == SortKind::ReversedNumber ? -1.0 : 1.0;
        std::vector<double> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = sign * sortNumber(i, m_sortColumn);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const double ka = keys[size_t(a)], kb = keys[size_t(b)];
            if (ka != kb)
                return descending ? ka > kb : ka < kb;
            return numbers[size_t(a)] < numbers[size_t(b)];
        });
    }
    applyOrder(order);
}

void GridModel::applyOrder(const std::vector<int> &order)
{
    const int n = rowTotal();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newPosition inverts order: order [2,0,1] gives newPosition [1,2,0], that is, old row 0 moves
    // to position 1.
    std::vector<int> newPosition(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        newPosition[size_t(order[size_t(i)])] = i;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &idx : from) {
        // child rows name their parent by row number, so only top-level rows move
        if (idx.isValid() && idx.internalId() == 0)
            to << createIndex(newPosition[size_t(idx.row())], idx.column(), quintptr(0));
        else
            to << idx;
    }
    // Row numbers and subclass storage are permuted by the same order, so positions stay aligned;
    // the old cache entries no longer hold.
    permuteByOrder(m_rowNumbers, order);
    permuteRows(order);
    m_positionCache.clear();
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int GridModel::positionOf(const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    if (index.internalId() == 0)
        return index.row();
    // A child index finds its top-level position through its parent, which is looked up by row
    // number.
    return index.parent().row();
}

int GridModel::subRowOf(const QModelIndex &index)
{
    return (index.isValid() && index.internalId() != 0) ? index.row() : -1;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < rowTotal() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Children exist only one level deep and only under top-level indexes of this model.
    if (parent.internalId() != 0 || parent.model() != this || row >= childCount(parent.row()))
        return QModelIndex();
    // Storing the parent's row number plus one keeps 0 free for top-level indexes and lets the
    // link survive sorting; a parent with row number 0 gives internalId 1.
    return createIndex(row, column, quintptr(m_rowNumbers[size_t(parent.row())]) + 1);
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // Once the parent row is removed, the lookup gives -1 and the child has no parent.
    const int position = positionOfRowNumber(int(child.internalId() - 1));
    return position < 0 ? QModelIndex() : createIndex(position, 0, quintptr(0));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowTotal();
    // Child rows hang only under column 0 of a top-level index.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return childCount(parent.row());
}

int GridModel::columnCount(const QModelIndex &) const { return int(m_columns.size()); }

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowTotal() > 0;
    if (parent.internalId() != 0 || parent.column() != 0)
        return false;
    return hasChildRows(parent.row());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const bool child = index.internalId() != 0;
    const int position = child ? positionOf(index) : index.row();
    if (position < 0 || position >= rowTotal())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Child lines appear only in the main column; the other columns of a child row are empty.
        if (child)
            return index.column() == m_mainColumn ? childText(position, index.row()) : QString();
        return cellText(position, index.column());
    case Qt::FontRole: {
        const GridColumn &c = column(index.column());
        // Child rows and plain columns return no font, so the view's default font applies.
        if (child || (!c.bold && !c.italic))
            return QVariant();
        QFont font;
        font.setBold(c.bold != 0);
        font.setItalic(c.italic != 0);
        return font;
    }
    case Qt::ForegroundRole: {
        const GridColumn &c = column(index.column());
        if (child || c.textColor <= 0)
            return QVariant();
        return colorFromBgr(c.textColor);
    }
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QVariant();
    return m_columns[size_t(section)].caption;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // ItemNeverHasChildren spares the view from asking about children for kinds that have none and
    // for child rows themselves.
    if (!mayHaveChildren() || index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

} // namespace verbo
