/*
 * Keeps each grid row in one of two forms: an id whose record the source callback looks up on
 * demand, or a record held in m_own, keyed by row number and marked in m_ids by kOwnRow. m_ids and
 * m_childCounts are parallel vectors indexed by display position, so each insert, erase and
 * permutation changes both, while m_own keys stay fixed as rows move. Child rows are the lines of
 * a record's sentences; their count is cached in m_childCounts, with -1 for not yet known. Editing
 * an id row first turns it into an own row through ownRecord.
 */
#include "widgets/glossarygridmodel.h"

namespace verbo {

namespace {

// "\r\n" is replaced first so that "a\r\nb" gives "a b" with one space, not two; lone \r and \n
// follow.
QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

GlossaryGridModel::GlossaryGridModel(QObject *parent) : GridModel(KtGridGlossary, parent) {}

GlossaryGridModel::~GlossaryGridModel() = default;

void GlossaryGridModel::setSource(Source source) { m_source = std::move(source); }

// Returns -1 with nothing to add or no source. The flags are used only with one per id: a set flag
// stores kSomeChildren and a clear one stores 0; otherwise every count is -1.
int GlossaryGridModel::addIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences)
{
    if (ids.empty() || !m_source)
        return -1;
    const int first = openRows(rowTotal(), int(ids.size()));
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    if (hasSentences && hasSentences->size() == ids.size()) {
        m_childCounts.reserve(m_childCounts.size() + ids.size());
        for (quint8 some : *hasSentences)
            m_childCounts.push_back(some ? kSomeChildren : 0);
    } else {
        m_childCounts.resize(m_childCounts.size() + ids.size(), -1);
    }
    endInsertRows();
    return first;
}

int GlossaryGridModel::add(const GlossaryEntry &record) { return insert(rowTotal() - 1, record); }

int GlossaryGridModel::insert(int afterPosition, const GlossaryEntry &record)
{
    const int position = insertionPosition(afterPosition);
    const int rowNumber = openRows(position, 1);
    GlossaryEntry &own = m_own[rowNumber];
    own = record;
    own.rowNumber = rowNumber;
    m_ids.insert(m_ids.begin() + position, kOwnRow);
    m_childCounts.insert(m_childCounts.begin() + position, -1);
    endInsertRows();
    return rowNumber;
}

// Row numbers run on from the first, e.g. three records after openRows returns 10 get 10, 11 and
// 12.
int GlossaryGridModel::addRecords(std::vector<GlossaryEntry> records)
{
    if (records.empty())
        return -1;
    const int first = openRows(rowTotal(), int(records.size()));
    m_ids.reserve(m_ids.size() + records.size());
    m_childCounts.reserve(m_childCounts.size() + records.size());
    int rowNumber = first;
    for (GlossaryEntry &record : records) {
        record.rowNumber = rowNumber++;
        m_childCounts.push_back(-1);
        m_ids.push_back(kOwnRow);
        m_own.emplace(record.rowNumber, std::move(record));
    }
    endInsertRows();
    return first;
}

const GlossaryEntry &GlossaryGridModel::recordRef(int position) const
{
    // A missing own record or a null answer from the source gives this shared empty entry; the
    // position is not range-checked, so callers check it.
    static const GlossaryEntry none;
    const qint32 id = m_ids[size_t(position)];
    if (id == kOwnRow) {
        const auto it = m_own.find(rowNumberAt(position));
        return it == m_own.end() ? none : it->second;
    }
    const GlossaryEntry *shown = m_source ? m_source(id) : nullptr;
    return shown ? *shown : none;
}

GlossaryEntry GlossaryGridModel::record(int position) const
{
    if (position < 0 || position >= rowTotal())
        return GlossaryEntry();
    GlossaryEntry record = recordRef(position);
    // The copy takes the model's row number for this position, which a source record does not
    // carry.
    record.rowNumber = rowNumberAt(position);
    return record;
}

qint32 GlossaryGridModel::idAt(int position) const
{
    if (position < 0 || position >= rowTotal())
        return -1;
    const qint32 id = m_ids[size_t(position)];
    return id == kOwnRow ? recordRef(position).id : id;
}

// The row's own record, copied from the source first when the row showed one.
GlossaryEntry &GlossaryGridModel::ownRecord(int position)
{
    const qint32 rowNumber = rowNumberAt(position);
    // The source record is copied once; later calls find kOwnRow and reuse the m_own entry.
    if (m_ids[size_t(position)] != kOwnRow) {
        GlossaryEntry copy = recordRef(position);
        copy.rowNumber = rowNumber;
        m_ids[size_t(position)] = kOwnRow;
        m_own[rowNumber] = std::move(copy);
    }
    return m_own[rowNumber];
}

bool GlossaryGridModel::replace(int rowNumber, const GlossaryEntry &record)
{
    const int position = positionOfRowNumber(rowNumber);
    if (position < 0)
        return false;
    // the child rows follow the new sentences
    const QModelIndex parentIndex = index(position, 0);
    const int oldChildren = childCount(position);
    GlossaryEntry &own = ownRecord(position);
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
    rowChanged(position);
    m_childCounts[size_t(position)] = newChildren;
    if (newChildren > 0)
        Q_EMIT dataChanged(index(0, 0, parentIndex), index(newChildren - 1, columnCount() - 1, parentIndex));
    return true;
}

void GlossaryGridModel::updateRows(const std::function<void(GlossaryEntry &)> &change)
{
    // Only held records reach change; id rows are left to the source, yet every row is announced
    // as changed.
    if (rowTotal() == 0)
        return;
    for (auto &own : m_own)
        change(own.second);
    Q_EMIT dataChanged(index(0, 0), index(rowTotal() - 1, columnCount() - 1));
}

QString GlossaryGridModel::rawCellText(int position, int column) const
{
    if (position < 0 || position >= rowTotal())
        return QString();
    const GlossaryEntry &g = recordRef(position);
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

bool GlossaryGridModel::hasChildRows(int position) const
{
    if (position < 0 || position >= rowTotal())
        return false;
    // kSomeChildren answers at once, a count of 0 or more is final, and -1 falls back to testing
    // the sentences.
    const qint32 known = m_childCounts[size_t(position)];
    if (known == kSomeChildren)
        return true;
    return known >= 0 ? known > 0 : notBlank(recordRef(position).sentences);
}

int GlossaryGridModel::childCount(int position) const
{
    if (!hasChildRows(position))
        return 0;
    qint32 &count = m_childCounts[size_t(position)];
    if (count < 0) // not counted yet
        count = int(textLines(recordRef(position).sentences).size());
    return count;
}

QString GlossaryGridModel::childText(int position, int child) const
{
    if (child < 0 || child >= childCount(position))
        return QString();
    return textLines(recordRef(position).sentences).value(child);
}

qint32 GlossaryGridModel::rowTint(int position) const
{
    return (position >= 0 && position < rowTotal()) ? recordRef(position).rowColor : 0;
}

// Columns 0 (status), 5 (created) and 7 (modified) sort by sortNumber; the rest by their text.
GridModel::SortKind GlossaryGridModel::sortKind(int column) const
{
    if (column == 0)
        return SortKind::Number;
    if (column == 5 || column == 7)
        return SortKind::ReversedNumber;
    return SortKind::Text;
}

double GlossaryGridModel::sortNumber(int position, int column) const
{
    const GlossaryEntry &g = recordRef(position);
    return column == 0 ? double(g.status) : column == 5 ? g.created : g.modified;
}

void GlossaryGridModel::eraseRow(int position)
{
    // The held record is dropped as well, so m_own keeps no entry for a row that is gone.
    if (m_ids[size_t(position)] == kOwnRow)
        m_own.erase(rowNumberAt(position));
    m_ids.erase(m_ids.begin() + position);
    m_childCounts.erase(m_childCounts.begin() + position);
}

void GlossaryGridModel::permuteRows(const std::vector<int> &order)
{
    // m_own is keyed by row number, so only the parallel vectors are reordered.
    permuteByOrder(m_ids, order);
    permuteByOrder(m_childCounts, order);
}

void GlossaryGridModel::clearRows()
{
    m_ids.clear();
    m_own.clear();
    m_childCounts.clear();
}

} // namespace verbo
