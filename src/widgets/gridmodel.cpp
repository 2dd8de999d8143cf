#include "widgets/gridmodel.h"

#include "core/datetime.h"

#include <QCollator>
#include <QFont>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace verbo {

QColor colorFromBgr(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

qint32 bgrFromColor(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

qint32 mixRowColor(qint32 base, qint32 tint)
{
    if (tint <= 0)
        return base;
    qint32 result = 0;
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
    if (!resizable)
        return sizeToDefaultWidth(defaultWidth);
    return std::clamp(contentWidth, 1, kKtMaxFitWidth);
}

int sizeToDefaultWidth(int defaultWidth) { return defaultWidth > 0 ? defaultWidth : kKtNoDefaultWidth; }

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
    const qint64 rest = std::max<qint64>(0, clientWidth - fixed);
    qint64 used = 0;
    for (size_t i = 0; i < visible.size(); ++i) {
        const FitColumn &c = visible[i];
        if (c.resizable) {
            const qint64 share = c.defaultWidth > 0 ? c.defaultWidth : kKtNoDefaultWidth;
            widths[i] = int(rest * share / shares);
        } else {
            widths[i] = c.defaultWidth > 0 ? c.defaultWidth : 10;
        }
        if (i + 1 < visible.size())
            used += widths[i];
    }
    // the last visible column takes whatever remains of the client width
    widths.back() = int(std::max<qint64>(1, clientWidth - used));
    return widths;
}

QStringList textLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString dateTimeText(DateTime value)
{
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
    collator.setNumericMode(false);
    return collator;
}

namespace {

QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

template <class V>
void permute(V &values, const std::vector<int> &order)
{
    if (values.empty())
        return;
    V sorted;
    sorted.reserve(values.size());
    for (int from : order)
        sorted.push_back(std::move(values[size_t(from)]));
    values.swap(sorted);
}

// How a column compares its rows.
enum class SortKind { Text, Number, ReversedNumber };

SortKind sortKindOf(qint32 kind, int column)
{
    switch (kind) {
    case KtGridGlossary:
        if (column == 0)
            return SortKind::Number;
        if (column == 5 || column == 7)
            return SortKind::ReversedNumber;
        return SortKind::Text;
    case KtGridWebSearch:
        return (column == 2 || column == 3) ? SortKind::Text : SortKind::Number;
    default:
        return SortKind::Text;
    }
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractItemModel(parent) { setup(KtGridBasic); }

GridModel::~GridModel() = default;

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

void GridModel::setup(qint32 kind)
{
    if (kind < KtGridGlossary || kind > KtGridBasic)
        kind = KtGridBasic;
    beginResetModel();
    m_kind = kind;
    clearRows();
    m_mainColumn = 0;
    m_columns.assign(size_t(columnsOfKind(kind)), GridColumn());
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
    if (!m_rowNumbers.empty())
        Q_EMIT dataChanged(this->index(0, index), this->index(rowTotal() - 1, index),
                           {Qt::FontRole, Qt::ForegroundRole});
    return true;
}

template <class R>
int GridModel::appendRow(std::vector<R> &rows, R record)
{
    return insertRow(rows, rowTotal() - 1, std::move(record));
}

template <class R>
int GridModel::insertRow(std::vector<R> &rows, int afterPosition, R record)
{
    const int position = (afterPosition < 0 || afterPosition >= rowTotal()) ? rowTotal() : afterPosition + 1;
    record.rowNumber = m_nextRowNumber++;
    beginInsertRows(QModelIndex(), position, position);
    rows.insert(rows.begin() + position, std::move(record));
    m_rowNumbers.insert(m_rowNumbers.begin() + position, rows[size_t(position)].rowNumber);
    if (m_kind == KtGridGlossary)
        m_childCounts.insert(m_childCounts.begin() + position, -1);
    if (position == rowTotal() - 1 && !m_positionCache.empty()) {
        m_positionCache.resize(size_t(m_nextRowNumber), -1);
        m_positionCache.back() = position;
    } else {
        m_positionCache.clear();
    }
    endInsertRows();
    return m_rowNumbers[size_t(position)];
}

int GridModel::addGlossaryRows(std::vector<GlossaryEntry> records)
{
    if (m_kind != KtGridGlossary || records.empty())
        return -1;
    const int first = rowTotal();
    const int firstNumber = m_nextRowNumber;
    beginInsertRows(QModelIndex(), first, first + int(records.size()) - 1);
    m_glossIds.reserve(m_glossIds.size() + records.size());
    m_rowNumbers.reserve(m_rowNumbers.size() + records.size());
    m_childCounts.reserve(m_childCounts.size() + records.size());
    for (GlossaryEntry &record : records) {
        record.rowNumber = m_nextRowNumber++;
        m_rowNumbers.push_back(record.rowNumber);
        m_childCounts.push_back(-1);
        m_glossIds.push_back(kOwnRow);
        m_glossOwn.emplace(record.rowNumber, std::move(record));
    }
    m_positionCache.clear();
    endInsertRows();
    return firstNumber;
}

void GridModel::setGlossarySource(GlossarySource source) { m_glossSource = std::move(source); }

int GridModel::addGlossaryIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences)
{
    if (m_kind != KtGridGlossary || ids.empty() || !m_glossSource)
        return -1;
    const int first = rowTotal();
    const int firstNumber = m_nextRowNumber;
    beginInsertRows(QModelIndex(), first, first + int(ids.size()) - 1);
    m_glossIds.insert(m_glossIds.end(), ids.begin(), ids.end());
    m_rowNumbers.reserve(m_rowNumbers.size() + ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        m_rowNumbers.push_back(m_nextRowNumber++);
    if (hasSentences && hasSentences->size() == ids.size()) {
        m_childCounts.reserve(m_childCounts.size() + ids.size());
        for (quint8 some : *hasSentences)
            m_childCounts.push_back(some ? kSomeChildren : 0);
    } else {
        m_childCounts.resize(m_childCounts.size() + ids.size(), -1);
    }
    m_positionCache.clear();
    endInsertRows();
    return firstNumber;
}

const GlossaryEntry &GridModel::glossaryRef(int position) const
{
    static const GlossaryEntry none;
    const qint32 id = m_glossIds[size_t(position)];
    if (id == kOwnRow) {
        const auto it = m_glossOwn.find(m_rowNumbers[size_t(position)]);
        return it == m_glossOwn.end() ? none : it->second;
    }
    const GlossaryEntry *shown = m_glossSource ? m_glossSource(id) : nullptr;
    return shown ? *shown : none;
}

qint32 GridModel::glossaryIdAt(int position) const
{
    if (m_kind != KtGridGlossary || position < 0 || position >= rowTotal())
        return -1;
    const qint32 id = m_glossIds[size_t(position)];
    return id == kOwnRow ? glossaryRef(position).id : id;
}

// The row's own record, copied from the source first when the row showed one.
GlossaryEntry &GridModel::ownGlossary(int position)
{
    const qint32 rowNumber = m_rowNumbers[size_t(position)];
    if (m_glossIds[size_t(position)] != kOwnRow) {
        GlossaryEntry copy = glossaryRef(position);
        copy.rowNumber = rowNumber;
        m_glossIds[size_t(position)] = kOwnRow;
        m_glossOwn[rowNumber] = std::move(copy);
    }
    return m_glossOwn[rowNumber];
}

int GridModel::addGlossary(const GlossaryEntry &record) { return insertGlossary(rowTotal() - 1, record); }

int GridModel::addTwoText(const TwoTextRow &record) { return m_kind == KtGridTwoText ? appendRow(m_two, record) : -1; }

int GridModel::addWebSearch(const DictionaryRow &record)
{
    return m_kind == KtGridWebSearch ? appendRow(m_web, record) : -1;
}

int GridModel::addBasic(const BasicRow &record) { return m_kind == KtGridBasic ? appendRow(m_basic, record) : -1; }

int GridModel::insertGlossary(int afterPosition, const GlossaryEntry &record)
{
    if (m_kind != KtGridGlossary)
        return -1;
    const int position = (afterPosition < 0 || afterPosition >= rowTotal()) ? rowTotal() : afterPosition + 1;
    const qint32 rowNumber = m_nextRowNumber++;
    beginInsertRows(QModelIndex(), position, position);
    GlossaryEntry &own = m_glossOwn[rowNumber];
    own = record;
    own.rowNumber = rowNumber;
    m_glossIds.insert(m_glossIds.begin() + position, kOwnRow);
    m_rowNumbers.insert(m_rowNumbers.begin() + position, rowNumber);
    m_childCounts.insert(m_childCounts.begin() + position, -1);
    if (position == rowTotal() - 1 && !m_positionCache.empty()) {
        m_positionCache.resize(size_t(m_nextRowNumber), -1);
        m_positionCache.back() = position;
    } else {
        m_positionCache.clear();
    }
    endInsertRows();
    return rowNumber;
}

int GridModel::insertBasic(int afterPosition, const BasicRow &record)
{
    return m_kind == KtGridBasic ? insertRow(m_basic, afterPosition, record) : -1;
}

GlossaryEntry GridModel::glossary(int position) const
{
    if (m_kind != KtGridGlossary || position < 0 || position >= rowTotal())
        return GlossaryEntry();
    GlossaryEntry record = glossaryRef(position);
    record.rowNumber = m_rowNumbers[size_t(position)];
    return record;
}

TwoTextRow GridModel::twoText(int position) const
{
    return (m_kind == KtGridTwoText && position >= 0 && position < rowTotal()) ? m_two[size_t(position)] : TwoTextRow();
}

DictionaryRow GridModel::webSearch(int position) const
{
    return (m_kind == KtGridWebSearch && position >= 0 && position < rowTotal()) ? m_web[size_t(position)]
                                                                                 : DictionaryRow();
}

BasicRow GridModel::basic(int position) const
{
    return (m_kind == KtGridBasic && position >= 0 && position < rowTotal()) ? m_basic[size_t(position)] : BasicRow();
}

template <class R>
bool GridModel::replaceRow(std::vector<R> &rows, int rowNumber, R record)
{
    const int position = positionOfRowNumber(rowNumber);
    if (position < 0 || size_t(position) >= rows.size())
        return false;
    record.rowNumber = rowNumber;
    rows[size_t(position)] = std::move(record);
    Q_EMIT dataChanged(index(position, 0), index(position, columnCount() - 1));
    return true;
}

bool GridModel::replaceGlossary(int rowNumber, const GlossaryEntry &record)
{
    if (m_kind != KtGridGlossary)
        return false;
    const int position = positionOfRowNumber(rowNumber);
    if (position < 0)
        return false;
    // the child rows follow the new sentences
    const QModelIndex parentIndex = index(position, 0);
    const int oldChildren = childCount(position);
    GlossaryEntry &own = ownGlossary(position);
    if (oldChildren > 0) {
        beginRemoveRows(parentIndex, 0, oldChildren - 1);
        m_childCounts[size_t(position)] = 0;
        own.sentences.clear();
        endRemoveRows();
    }
    const int newChildren = notBlank(record.sentences) ? int(textLines(record.sentences).size()) : 0;
    if (newChildren > 0) {
        beginInsertRows(parentIndex, 0, newChildren - 1);
        own.sentences = record.sentences;
        m_childCounts[size_t(position)] = newChildren;
        endInsertRows();
    }
    own = record;
    own.rowNumber = rowNumber;
    Q_EMIT dataChanged(index(position, 0), index(position, columnCount() - 1));
    m_childCounts[size_t(position)] = newChildren;
    if (newChildren > 0)
        Q_EMIT dataChanged(index(0, 0, parentIndex), index(newChildren - 1, columnCount() - 1, parentIndex));
    return true;
}

void GridModel::updateGlossaryRows(const std::function<void(GlossaryEntry &)> &change)
{
    if (m_kind != KtGridGlossary || m_rowNumbers.empty())
        return;
    for (auto &own : m_glossOwn)
        change(own.second);
    Q_EMIT dataChanged(index(0, 0), index(rowTotal() - 1, columnCount() - 1));
}

bool GridModel::replaceTwoText(int rowNumber, const TwoTextRow &record)
{
    return m_kind == KtGridTwoText && replaceRow(m_two, rowNumber, record);
}

bool GridModel::replaceWebSearch(int rowNumber, const DictionaryRow &record)
{
    return m_kind == KtGridWebSearch && replaceRow(m_web, rowNumber, record);
}

bool GridModel::replaceBasic(int rowNumber, const BasicRow &record)
{
    return m_kind == KtGridBasic && replaceRow(m_basic, rowNumber, record);
}

void GridModel::removeAt(int position)
{
    beginRemoveRows(QModelIndex(), position, position);
    const qint32 rowNumber = m_rowNumbers[size_t(position)];
    m_rowNumbers.erase(m_rowNumbers.begin() + position);
    switch (m_kind) {
    case KtGridGlossary:
        if (m_glossIds[size_t(position)] == kOwnRow)
            m_glossOwn.erase(rowNumber);
        m_glossIds.erase(m_glossIds.begin() + position);
        m_childCounts.erase(m_childCounts.begin() + position);
        break;
    case KtGridTwoText:
        m_two.erase(m_two.begin() + position);
        break;
    case KtGridWebSearch:
        m_web.erase(m_web.begin() + position);
        break;
    default:
        m_basic.erase(m_basic.begin() + position);
        break;
    }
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

void GridModel::clearRows()
{
    m_glossIds.clear();
    m_glossOwn.clear();
    m_two.clear();
    m_web.clear();
    m_basic.clear();
    m_rowNumbers.clear();
    m_childCounts.clear();
    m_positionCache.clear();
    m_nextRowNumber = 0;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
}

void GridModel::clear()
{
    beginResetModel();
    clearRows();
    endResetModel();
}

int GridModel::rowNumberAt(int position) const
{
    return (position >= 0 && position < rowTotal()) ? m_rowNumbers[size_t(position)] : -1;
}

int GridModel::positionOfRowNumber(int rowNumber) const
{
    if (rowNumber < 0 || rowNumber >= m_nextRowNumber)
        return -1;
    if (m_positionCache.empty()) {
        m_positionCache.assign(size_t(m_nextRowNumber), -1);
        for (int i = 0; i < rowTotal(); ++i)
            m_positionCache[size_t(m_rowNumbers[size_t(i)])] = i;
    }
    return m_positionCache[size_t(rowNumber)];
}

QString GridModel::rawCellText(int position, int column) const
{
    if (position < 0 || position >= rowTotal())
        return QString();
    switch (m_kind) {
    case KtGridGlossary: {
        const GlossaryEntry &g = glossaryRef(position);
        switch (column) {
        case 1:
            return g.expression;
        case 2:
            return g.translation;
        case 3:
            return singleLine(g.comment);
        case 4:
            return g.author;
        case 5:
            return dateTimeText(g.created);
        case 6:
            return g.modifier;
        case 7:
            return dateTimeText(g.modified);
        default:
            return QString();
        }
    }
    case KtGridTwoText: {
        const TwoTextRow &t = m_two[size_t(position)];
        return column == 0 ? t.text1 : column == 1 ? t.text2 : QString();
    }
    case KtGridWebSearch: {
        const DictionaryRow &w = m_web[size_t(position)];
        switch (column) {
        case 1:
            return QString::number(w.id);
        case 2:
            return w.name;
        case 3:
            return w.url;
        case 4:
            return QString::number(w.nodeIndex);
        case 5:
            return QString::number(w.sortKey);
        default:
            return QString();
        }
    }
    default: {
        const BasicRow &b = m_basic[size_t(position)];
        switch (column) {
        case 0:
            return b.text1;
        case 1:
            return b.text2;
        case 2:
            return b.text3;
        case 3:
            return b.text4;
        default:
            return QString();
        }
    }
    }
}

QString GridModel::cellText(int position, int column) const
{
    const QString text = rawCellText(position, column);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

bool GridModel::hasChildRows(int position) const
{
    if (m_kind != KtGridGlossary || position < 0 || position >= rowTotal())
        return false;
    const qint32 known = m_childCounts[size_t(position)];
    if (known == kSomeChildren)
        return true;
    return known >= 0 ? known > 0 : notBlank(glossaryRef(position).sentences);
}

int GridModel::childCount(int position) const
{
    if (!hasChildRows(position))
        return 0;
    qint32 &count = m_childCounts[size_t(position)];
    if (count < 0) // not counted yet
        count = int(textLines(glossaryRef(position).sentences).size());
    return count;
}

QString GridModel::childText(int position, int child) const
{
    if (child < 0 || child >= childCount(position))
        return QString();
    return textLines(glossaryRef(position).sentences).value(child);
}

void GridModel::setMainColumn(int column)
{
    if (column < 0 || column >= columnCount() || column == m_mainColumn)
        return;
    m_mainColumn = column;
}

void GridModel::setSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount()) {
        column = -1;
        order = Qt::AscendingOrder;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    resort();
}

void GridModel::setPresorted(int column, Qt::SortOrder order)
{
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
    if (n < 2) {
        if (n == 1)
            Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    const std::vector<qint32> &numbers = m_rowNumbers;
    // Ties keep row-number order in both directions.
    if (m_sortColumn < 0) {
        std::sort(order.begin(), order.end(), [&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
    } else if (sortKindOf(m_kind, m_sortColumn) == SortKind::Text) {
        const QCollator collator = gridTextCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QString text;
            if (m_kind == KtGridGlossary) {
                const GlossaryEntry &g = glossaryRef(i);
                switch (m_sortColumn) {
                case 1:
                    text = g.expression;
                    break;
                case 2:
                    text = g.translation;
                    break;
                case 3:
                    text = singleLine(g.comment);
                    break;
                case 4:
                    text = g.author;
                    break;
                default:
                    text = g.modifier;
                    break;
                }
            } else {
                text = rawCellText(i, m_sortColumn);
            }
            keys.push_back(collator.sortKey(text));
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)]);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return numbers[size_t(a)] < numbers[size_t(b)];
        });
    } else {
        const bool reversed = sortKindOf(m_kind, m_sortColumn) == SortKind::ReversedNumber;
        std::vector<double> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double key = 0;
            if (m_kind == KtGridGlossary) {
                const GlossaryEntry &g = glossaryRef(i);
                key = m_sortColumn == 0 ? double(g.status) : m_sortColumn == 5 ? g.created : g.modified;
            } else {
                const DictionaryRow &w = m_web[size_t(i)];
                switch (m_sortColumn) {
                case 0:
                    key = double(w.flagFrom) * 65536.0 + double(w.flagTo);
                    break;
                case 1:
                    key = w.id;
                    break;
                case 4:
                    key = w.nodeIndex;
                    break;
                default:
                    key = w.sortKey;
                    break;
                }
            }
            // dates compare with their arguments swapped: ascending shows the newest first
            keys[size_t(i)] = reversed ? -key : key;
        }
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
    permute(m_rowNumbers, order);
    permute(m_childCounts, order);
    switch (m_kind) {
    case KtGridGlossary:
        permute(m_glossIds, order);
        break;
    case KtGridTwoText:
        permute(m_two, order);
        break;
    case KtGridWebSearch:
        permute(m_web, order);
        break;
    default:
        permute(m_basic, order);
        break;
    }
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
    if (parent.internalId() != 0 || parent.model() != this || row >= childCount(parent.row()))
        return QModelIndex();
    return createIndex(row, column, quintptr(m_rowNumbers[size_t(parent.row())]) + 1);
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    const int position = positionOfRowNumber(int(child.internalId() - 1));
    return position < 0 ? QModelIndex() : createIndex(position, 0, quintptr(0));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowTotal();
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
        if (child)
            return index.column() == m_mainColumn ? childText(position, index.row()) : QString();
        return cellText(position, index.column());
    case Qt::FontRole: {
        const GridColumn &c = column(index.column());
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
    if (m_kind != KtGridGlossary || index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

} // namespace verbo
