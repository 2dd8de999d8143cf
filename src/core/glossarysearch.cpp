/*
 * Keeps a search copy of the glossary: the lower-case expressions in list order, joined in m_text.
 * m_starts marks where each one begins, with one extra entry for the end. build fills these
 * structures, and insertAt, removeAt and arrayPositionsRemoved update them as the glossary
 * changes. listed filters by substring and remembers its last result, so a filter that grows one
 * character at a time only rescans earlier matches.
 */
#include "core/glossarysearch.h"

#include "core/recordops.h"

#include <QStringView>

#include <algorithm>
#include <numeric>

namespace verbo {

void GlossarySearch::build(const std::vector<GlossaryEntry> &records, std::vector<qsizetype> order)
{
    clear();
    if (order.empty() && !records.empty()) {
        order.resize(records.size());
        // An empty order means array order: 0, 1, 2, ...
        std::iota(order.begin(), order.end(), qsizetype(0));
    }
    m_order = std::move(order);
    qsizetype total = 0;
    for (qsizetype index : m_order)
        if (index >= 0 && index < qsizetype(records.size()))
            total += records[size_t(index)].expression.size();
    m_text.reserve(total + 1);
    m_starts.reserve(m_order.size() + 1);
    m_ids.reserve(m_order.size());
    m_hasSentences.reserve(m_order.size());
    for (qsizetype index : m_order) {
        m_starts.push_back(m_text.size());
        // A position beyond the records keeps its place in the list with id -1, no sentences and
        // an empty slice, and it can never match.
        const bool valid = index >= 0 && index < qsizetype(records.size());
        m_ids.push_back(valid ? records[size_t(index)].id : -1);
        m_hasSentences.push_back(valid && notBlank(records[size_t(index)].sentences) ? 1 : 0);
        if (valid)
            m_text += records[size_t(index)].expression.toLower();
    }
    // The closing entry makes each slice end start[i+1]. For "Cat" and "dog", m_text is "catdog"
    // and m_starts is {0,3,6}.
    m_starts.push_back(m_text.size());
    m_built = true;
}

void GlossarySearch::clear()
{
    m_order.clear();
    m_ids.clear();
    m_hasSentences.clear();
    m_starts.clear();
    m_text.clear();
    m_lastNeedle.clear();
    m_lastListed.clear();
    m_all.clear();
    m_built = false;
    m_hasLast = false;
}

qsizetype GlossarySearch::positionOfId(qint32 id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : qsizetype(it - m_ids.begin());
}

void GlossarySearch::insertAt(qsizetype position, qsizetype index, const GlossaryEntry &record)
{
    position = std::clamp(position, qsizetype(0), qsizetype(m_order.size()));
    const QString lower = record.expression.toLower();
    const qsizetype start = m_starts[size_t(position)];
    // The new text goes where the old occupant began, and every later start moves by its length.
    // Inserting "ox" at position 1 of {0,3,6} gives "catoxdog" and {0,3,5,8}.
    m_text.insert(start, lower);
    m_starts.insert(m_starts.begin() + position, start);
    for (size_t i = size_t(position) + 1; i < m_starts.size(); ++i)
        m_starts[i] += lower.size();
    m_order.insert(m_order.begin() + position, index);
    m_ids.insert(m_ids.begin() + position, record.id);
    m_hasSentences.insert(m_hasSentences.begin() + position, notBlank(record.sentences) ? 1 : 0);
    // List positions shifted, so the cached matches no longer point at the right rows.
    forgetListings();
}

void GlossarySearch::removeAt(qsizetype position)
{
    // An out-of-range position is ignored.
    if (position < 0 || position >= qsizetype(m_order.size()))
        return;
    const qsizetype start = m_starts[size_t(position)];
    const qsizetype length = m_starts[size_t(position) + 1] - start;
    m_text.remove(start, length);
    m_starts.erase(m_starts.begin() + position);
    for (size_t i = size_t(position); i < m_starts.size(); ++i)
        m_starts[i] -= length;
    m_order.erase(m_order.begin() + position);
    m_ids.erase(m_ids.begin() + position);
    m_hasSentences.erase(m_hasSentences.begin() + position);
    forgetListings();
}

void GlossarySearch::arrayPositionsRemoved(const std::vector<qsizetype> &removed)
{
    if (removed.empty())
        return;
    for (qsizetype &index : m_order)
        index -= qsizetype(std::lower_bound(removed.begin(), removed.end(), index) - removed.begin());
}

void GlossarySearch::forgetListings()
{
    m_hasLast = false;
    m_lastListed.clear();
    m_all.clear();
}

const std::vector<qsizetype> &GlossarySearch::listed(const QString &filter)
{
    const QString needle = filter.toLower();
    // An empty filter lists everything and clears the remembered filter, so the next non-empty
    // filter scans the whole list.
    if (needle.isEmpty()) {
        m_hasLast = false;
        // m_all is rebuilt only when its size no longer matches the list.
        if (m_all.size() != m_order.size()) {
            m_all.resize(m_order.size());
            std::iota(m_all.begin(), m_all.end(), qsizetype(0));
        }
        return m_all;
    }
    const QStringView text(m_text);
    const auto matches = [&](qsizetype listed) {
        const qsizetype start = m_starts[size_t(listed)];
        const qsizetype length = m_starts[size_t(listed) + 1] - start;
        // An expression shorter than the filter is rejected before the substring search.
        return length >= needle.size() && text.sliced(start, length).contains(needle);
    };
    std::vector<qsizetype> listed;
    // Any expression containing "cat" also contains "ca", so after "ca" the filter "cat" only
    // rechecks the rows "ca" listed.
    if (m_hasLast && needle.contains(m_lastNeedle)) {
        // a longer filter: only what matched the shorter one can match
        listed.reserve(m_lastListed.size());
        for (qsizetype p : m_lastListed)
            if (matches(p))
                listed.push_back(p);
    } else {
        listed.reserve(m_order.size());
        for (qsizetype p = 0; p < qsizetype(m_order.size()); ++p)
            if (matches(p))
                listed.push_back(p);
    }
    m_lastListed = std::move(listed);
    m_lastNeedle = needle;
    m_hasLast = true;
    // The returned reference is replaced by the next call to listed.
    return m_lastListed;
}

std::vector<qsizetype> GlossarySearch::match(const QString &filter)
{
    std::vector<qsizetype> result;
    const std::vector<qsizetype> &rows = listed(filter);
    result.reserve(rows.size());
    for (qsizetype p : rows)
        result.push_back(m_order[size_t(p)]);
    return result;
}

} // namespace verbo
