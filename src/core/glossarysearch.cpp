#include "core/glossarysearch.h"

#include <QStringView>

#include <numeric>

namespace verbo {

namespace {

// A character other than white space.
bool hasText(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}

} // namespace

void GlossarySearch::build(const std::vector<GlossaryEntry> &records, std::vector<qsizetype> order)
{
    clear();
    if (order.empty() && !records.empty()) {
        order.resize(records.size());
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
        const bool valid = index >= 0 && index < qsizetype(records.size());
        m_ids.push_back(valid ? records[size_t(index)].id : -1);
        m_hasSentences.push_back(valid && hasText(records[size_t(index)].sentences) ? 1 : 0);
        if (valid)
            m_text += records[size_t(index)].expression.toLower();
    }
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

const std::vector<qsizetype> &GlossarySearch::listed(const QString &filter)
{
    const QString needle = filter.toLower();
    if (needle.isEmpty()) {
        m_hasLast = false;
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
        return length >= needle.size() && text.sliced(start, length).contains(needle);
    };
    std::vector<qsizetype> listed;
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
