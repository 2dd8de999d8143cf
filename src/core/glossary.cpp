/*
 * Holds the glossary's records behind a shared pointer, so a background writer can keep reading
 * one set while the program edits its own copy. Every change goes through items(), which copies
 * the records first if a snapshot still holds them. Lookups by trimmed expression or by id use two
 * hashes that are rebuilt lazily by ensureIndex(). appendRecord and replaceAt keep those hashes up
 * to date when they are valid. Any change that shifts positions simply marks them stale. A flag
 * remembers whether any mark or tint may exist, so clearMarks can skip a full pass.
 */
#include "core/glossary.h"

#include "core/datafile.h"
#include "core/glossarysearch.h"
#include "core/localisation.h"
#include "core/recordops.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace verbo {

// Every record's status is reset to 0 and then rebuilt from levelOf, so statuses stored in the
// file are never used as they are.
bool Glossary::loadGlossary(const QString &path, const LevelLookup &levelOf, QString *error, bool quiet)
{
    std::vector<GlossaryEntry> records;
    const bool ok = loadGlossaryFile(path, header, records, quiet);
    // Most records share their author and modifier: one copy of each name serves them all
    // (less memory, and copying a record for the list stays cheap).
    QString author, modifier;
    // author and modifier hold the previous record's names; an equal name is replaced by that
    // earlier QString, so a run of records by one author shares one string buffer.
    for (GlossaryEntry &record : records) {
        record.status = 0;
        for (QString *name : {&record.author, &record.modifier}) {
            if (*name == author)
                *name = author;
            else if (*name == modifier)
                *name = modifier;
        }
        author = record.author;
        modifier = record.modifier;
    }
    setRecords(std::move(records));
    // setRecords has just replaced m_items, so items() here never needs to copy.
    applyLearningLevels(levelOf);
    // The records are installed even when ok is false, so the glossary holds whatever
    // loadGlossaryFile returned.
    if (!ok && error)
        *error = corruptedFileMessage(localText(QStringLiteral("[Common Bug Report]labelCorruptedFile_Caption")),
                                      QFileInfo(path).fileName());
    return ok;
}

// saveGlossaryFile may change the header copy (count, lastId); this is kept only when the write
// succeeds, so a failed save leaves header as it was.
bool Glossary::saveGlossary(const QString &path, QString *error)
{
    // The header is only taken over once the file is written.
    FileHeader saved = header;
    if (!saveGlossaryFile(path, saved, *m_items, error))
        return false;
    header = saved;
    return true;
}

RecordStream Glossary::snapshot() { return glossaryStream(header, *m_items); }

std::function<RecordStream()> Glossary::deferredSnapshot()
{
    // The header is fixed at once, as glossaryStream would (the stream made here for no
    // records is thrown away): version, kind, count and the highest id handed out.
    FileHeader fixed = header;
    // Only the header changes glossaryStream makes are wanted here; count and lastId are then set
    // directly. Example: 120 records, lastId 90, highest id 130 gives count 120 and lastId 130.
    glossaryStream(fixed, {});
    fixed.count = qint32(size());
    fixed.lastId = std::max(fixed.lastId, highestId());
    header = fixed;
    // The lambda holds its own reference to the records. Resetting it right after streaming lets
    // the next items() call see use_count 1 and skip the copy.
    return [fixed, records = m_items]() mutable {
        FileHeader h = fixed;
        RecordStream plain = glossaryStream(h, *records);
        records.reset();
        return plain;
    };
}

// Copy-on-write: a use count above 1 means a snapshot lambda still shares the vector.
Glossary::Records &Glossary::items()
{
    if (m_items.use_count() > 1) {
        // room for the appends that usually follow, so they do not move every record again
        auto copy = std::make_shared<Records>();
        // Headroom of one eighth plus 16: for 800 records the copy reserves 916.
        copy->reserve(m_items->size() + m_items->size() / 8 + 16);
        copy->insert(copy->end(), m_items->begin(), m_items->end());
        m_items = std::move(copy);
    } else
        std::atomic_thread_fence(std::memory_order_acquire); // the writer's reads are done
    return *m_items;
}

void Glossary::clear()
{
    // A fresh vector, so a snapshot still holding the old records is not disturbed.
    m_items = std::make_shared<Records>();
    m_indexValid = false;
    m_maybeMarked = false;
}

void Glossary::setRecords(std::vector<GlossaryEntry> records)
{
    m_items = std::make_shared<Records>(std::move(records));
    m_indexValid = false;
    // Loaded records may carry marks, so clearMarks must not skip its pass.
    m_maybeMarked = true;
}

void Glossary::noteMarks(const GlossaryEntry &record)
{
    // Only ever raises the flag; just clearMarks and clear lower it.
    if ((record.flags & 1) || record.rowColor != 0)
        m_maybeMarked = true;
}

void Glossary::applyLearningLevels(const LevelLookup &levelOf)
{
    for (GlossaryEntry &record : items())
        record.status = levelToStatus(record.status, levelOf ? levelOf(record.id) : 0);
}

void Glossary::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_byExpression.clear();
    m_byId.clear();
    m_byExpression.reserve(size());
    m_byId.reserve(size());
    // m_byId keeps the lowest position for a repeated id, matching the first record that
    // replaceRecord and findById act on.
    for (qsizetype i = 0; i < size(); ++i)
        indexAdd(i);
    m_indexValid = true;
}

void Glossary::indexAdd(qsizetype index) const
{
    const GlossaryEntry &record = at(index);
    Positions &positions = m_byExpression[record.expression.trimmed()];
    // Sorted insertion keeps positions ascending, so front() is the first record with that
    // expression.
    positions.insert(std::lower_bound(positions.begin(), positions.end(), index), index);
    auto it = m_byId.find(record.id);
    if (it == m_byId.end())
        m_byId.insert(record.id, index);
    else if (index < it.value())
        it.value() = index;
}

// Only the expression hash is updated. Callers use this only when the id is unchanged, so m_byId
// stays correct.
void Glossary::indexRemove(qsizetype index) const
{
    const GlossaryEntry &record = at(index);
    auto it = m_byExpression.find(record.expression.trimmed());
    if (it != m_byExpression.end()) {
        Positions &positions = it.value();
        auto pos = std::lower_bound(positions.begin(), positions.end(), index);
        if (pos != positions.end() && *pos == index)
            positions.erase(pos);
        if (positions.isEmpty())
            m_byExpression.erase(it);
    }
}

bool Glossary::isDuplicate(const QString &expression, qint32 id) const
{
    ensureIndex();
    auto it = m_byExpression.constFind(expression.trimmed());
    if (it == m_byExpression.cend())
        return false;
    // A record that has the same id as the argument does not count; with id -1, any record with
    // that expression counts.
    for (qsizetype index : it.value())
        if (at(index).id != id)
            return true;
    return false;
}

qsizetype Glossary::indexOfExpression(const QString &expression) const
{
    ensureIndex();
    auto it = m_byExpression.constFind(expression.trimmed());
    if (it == m_byExpression.cend() || it.value().isEmpty())
        return -1;
    return it.value().front();
}

qsizetype Glossary::indexOfId(qint32 id) const
{
    ensureIndex();
    return m_byId.value(id, -1);
}

GlossaryEntry Glossary::findById(qint32 id) const
{
    const qsizetype index = indexOfId(id);
    return index < 0 ? GlossaryEntry() : at(index);
}

void Glossary::appendRecord(const GlossaryEntry &record)
{
    noteMarks(record);
    items().push_back(record);
    // A stale index is left stale; ensureIndex rebuilds it, new record included, on the next
    // lookup.
    if (m_indexValid)
        indexAdd(size() - 1);
}

void Glossary::replaceAt(qsizetype index, const GlossaryEntry &record)
{
    noteMarks(record);
    GlossaryEntry &old = items()[size_t(index)];
    if (!m_indexValid) {
        old = record;
        return;
    }
    // A changed id would need m_byId reworked, and other records may share either id, so the whole
    // index is rebuilt later instead.
    if (old.id != record.id) {
        old = record;
        m_indexValid = false;
        return;
    }
    // Plain equality is tried first so the usual case avoids allocating two trimmed strings.
    const bool sameKey = old.expression == record.expression || old.expression.trimmed() == record.expression.trimmed();
    if (!sameKey)
        indexRemove(index);
    old = record;
    if (!sameKey)
        indexAdd(index);
}

bool Glossary::replaceRecord(const GlossaryEntry &record)
{
    const qsizetype index = indexOfId(record.id);
    if (index < 0)
        return false;
    replaceAt(index, record);
    return true;
}

int Glossary::removeMarked()
{
    // Checks m_items directly, so an unmarked glossary is never copied away from a waiting
    // snapshot.
    if (std::none_of(m_items->begin(), m_items->end(), [](const GlossaryEntry &r) { return (r.flags & 1) != 0; }))
        return 0;
    Records &all = items();
    const auto firstMarked =
        std::remove_if(all.begin(), all.end(), [](const GlossaryEntry &r) { return (r.flags & 1) != 0; });
    // std::remove_if keeps the survivors in order. Later positions move down, so the index can no
    // longer be patched and is marked stale.
    const int removed = int(all.end() - firstMarked);
    if (removed > 0) {
        all.erase(firstMarked, all.end());
        m_indexValid = false;
    }
    return removed;
}

void Glossary::setMark(qsizetype index, bool marked, qint32 rowColor)
{
    // Marks and tints are not keys, so the index stays valid.
    GlossaryEntry &record = items()[size_t(index)];
    record.flags = marked ? (record.flags | 1) : (record.flags & ~1);
    record.rowColor = rowColor;
    noteMarks(record);
}

void Glossary::clearMarks()
{
    // The flag is false when nothing marked or tinted has arrived since the last clear, so the
    // pass can be skipped.
    if (!m_maybeMarked)
        return;
    for (GlossaryEntry &record : items()) {
        record.flags &= ~1;
        record.rowColor = 0;
    }
    m_maybeMarked = false;
}

std::vector<qsizetype> Glossary::filterIndexes(const QString &filter) const
{
    // A fresh search over every record in array order is built on each call; nothing is cached
    // between filters.
    GlossarySearch search;
    search.build(*m_items, {});
    return search.match(filter);
}

qint32 Glossary::highestId() const
{
    // Starts at 0, so an empty glossary, or one with only negative ids, gives 0.
    qint32 highest = 0;
    for (const GlossaryEntry &record : *m_items)
        highest = std::max(highest, record.id);
    return highest;
}

} // namespace verbo
