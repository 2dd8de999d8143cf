// The learner's glossary in memory: the records in file order, the header of MyGlossary,
// and a hashed index of the trimmed expressions for the duplicate checks.
#pragma once

#include "core/recordops.h"
#include "core/records.h"
#include "core/recordstream.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <vector>

namespace verbo {

class Glossary {
public:
    FileHeader header;

    // Reads MyGlossary at path (created empty when missing). Every status is recomputed:
    // 0, then the level bar levelOf gives for the expression (empty: no levels). False when the file was damaged (the
    // glossary is then empty; *error says why).
    bool loadGlossary(const QString &path, const LevelLookup &levelOf, QString *error = nullptr, bool quiet = false);
    // Writes the whole glossary: version "1.2", count, lastId raised to the highest id.
    // On failure the records stay as they are in memory and *error says why.
    bool saveGlossary(const QString &path, QString *error = nullptr);
    // The record stream saveGlossary writes, to be written in the background: the header's
    // count and lastId are taken over at once (an id handed out is never reused, even when
    // the write fails later).
    RecordStream snapshot();
    // The same stream, made later by the returned function (on a writer thread): taking it
    // only shares the records, which are copied on the next change while the writer still
    // holds them. The function may be called once, from any thread.
    std::function<RecordStream()> deferredSnapshot();

    // Recomputes the level bars of every record from levelOf (voice bits kept).
    void applyLearningLevels(const LevelLookup &levelOf);

    qsizetype size() const { return qsizetype(m_items->size()); }
    bool isEmpty() const { return m_items->empty(); }
    const GlossaryEntry &at(qsizetype index) const { return (*m_items)[size_t(index)]; }
    const std::vector<GlossaryEntry> &records() const { return *m_items; }
    void clear();
    // Replaces every record (the header is kept).
    void setRecords(std::vector<GlossaryEntry> records);

    // True when a record with another id has this trimmed expression (exact comparison);
    // id -1 compares against every record.
    bool isDuplicate(const QString &expression, qint32 id) const;
    // Position of the first record whose trimmed expression equals the trimmed argument, or -1.
    qsizetype indexOfExpression(const QString &expression) const;
    qsizetype indexOfId(qint32 id) const;
    // Copy of the first record with that id; an empty record when there is none.
    GlossaryEntry findById(qint32 id) const;

    void appendRecord(const GlossaryEntry &record);
    void reserve(qsizetype count) { items().reserve(size_t(count)); }
    // Overwrites the first record with the same id; false when there is none.
    bool replaceRecord(const GlossaryEntry &record);
    void replaceAt(qsizetype index, const GlossaryEntry &record);
    // Removes every record whose flags bit 0 is set, keeping the order of the others.
    int removeMarked();

    // Fields that never change the index.
    void setStatus(qsizetype index, qint32 status) { items()[size_t(index)].status = status; }
    void setMark(qsizetype index, bool marked, qint32 rowColor);
    // Clears flags bit 0 and the row tint of every record.
    void clearMarks();

    // Positions, in array order, of the records whose lower-case expression contains the
    // lower-case filter (all records for an empty filter).
    std::vector<qsizetype> filterIndexes(const QString &filter) const;

    qint32 highestId() const;

private:
    using Positions = QVarLengthArray<qsizetype, 1>;
    using Records = std::vector<GlossaryEntry>;
    // Shared with a snapshot a writer still reads; items() copies them first then.
    std::shared_ptr<Records> m_items = std::make_shared<Records>();
    Records &items();
    mutable QHash<QString, Positions> m_byExpression; // trimmed expression -> positions, ascending
    mutable QHash<qint32, qsizetype> m_byId; // id -> first position
    mutable bool m_indexValid = false;
    bool m_maybeMarked = false; // some record may carry a mark or a tint

    void noteMarks(const GlossaryEntry &record);

    void ensureIndex() const;
    void indexAdd(qsizetype index) const;
    void indexRemove(qsizetype index) const;
};

// The tint of a row marked for deletion.
constexpr qint32 kMarkedRowColor = 0x8080FF;

} // namespace verbo
