// The search box's view of the glossary: the lower-case expressions in list order, kept
// in one block of memory, so that a keystroke scans them without touching the records.
#pragma once

#include "core/records.h"

#include <QString>

#include <vector>

namespace verbo {

class GlossarySearch {
public:
    // Takes the records at the array positions of order, in that order (an empty order
    // with records: every record in array order).
    void build(const std::vector<GlossaryEntry> &records, std::vector<qsizetype> order);
    // Forgets everything (the glossary or its order changed).
    void clear();
    bool isBuilt() const { return m_built; }
    const std::vector<qsizetype> &order() const { return m_order; }
    // The ids of the records in list order (-1 for a position beyond the records).
    const std::vector<qint32> &ids() const { return m_ids; }
    // 1 where the record has example sentences (a character other than white space), in list order.
    const std::vector<quint8> &hasSentences() const { return m_hasSentences; }

    // Keeping the order while the glossary changes, instead of building it again:
    // The list position of the record with this id, -1 when it is not listed.
    qsizetype positionOfId(qint32 id) const;
    // Lists the record at array position index at list position position.
    void insertAt(qsizetype position, qsizetype index, const GlossaryEntry &record);
    // Takes list position position out of the list.
    void removeAt(qsizetype position);
    // The records at these array positions (ascending, already taken out of the list) left
    // the array: every later array position moves down accordingly.
    void arrayPositionsRemoved(const std::vector<qsizetype> &removed);

    // The list positions (indexes into order()), ascending, of the records whose
    // lower-case expression contains the lower-case filter (every record for an empty
    // filter). A filter that contains the previous one only looks among the previous matches.
    const std::vector<qsizetype> &listed(const QString &filter);
    // The same as array positions, in list order.
    std::vector<qsizetype> match(const QString &filter);

private:
    void forgetListings();

    std::vector<qsizetype> m_order; // array positions in list order
    std::vector<qint32> m_ids; // their ids
    std::vector<quint8> m_hasSentences;
    std::vector<qsizetype> m_starts; // where each listed expression starts in m_text, plus the end
    QString m_text; // the lower-case expressions one after the other
    QString m_lastNeedle;
    std::vector<qsizetype> m_lastListed; // list positions matching m_lastNeedle
    std::vector<qsizetype> m_all; // every list position, made when first asked for
    bool m_built = false;
    bool m_hasLast = false;
};

} // namespace verbo
