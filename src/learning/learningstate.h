// The learner's state in memory: the day records and the learning items, with the
// operations that keep them consistent. Loaded from and saved to the MyLearn data file.
#pragma once

#include "core/recordops.h"

#include "core/recordstream.h"
#include "learning/learningrecords.h"

#include <QHash>
#include <QString>

#include <vector>

namespace verbo {

// Level of one exercise score (0..5).
int exerciseLevel(const LearningItem &item, int k);
// Overall level of an expression from its nine scores (0..5).
int overallLevel(const LearningItem &item);

class LearningState {
public:
    FileHeader headerA; // day records, kind 61
    FileHeader headerB; // learning items, kind 62
    std::vector<LearningDay> learnDays;
    std::vector<LearningItem> learnItems;

    // File I/O through the data file container. Load replaces the whole state.
    bool loadLearn(const QString &path, bool quiet = false);
    bool saveLearn(const QString &path, QString *error = nullptr);
    // The plain payload saveLearn writes (headers brought up to date), for saving elsewhere.
    RecordStream learnStream();

    int findLearnItem(qint32 id) const; // index or -1 (hashed)
    void applyScore(qint32 id, int k, int delta);
    // applyScore on every expression of learnGlossary whose trimmed, lower-cased translation equals text's.
    void applyScoreByTranslation(const std::vector<GlossaryEntry> &learnGlossary, const QString &text, int k,
                                 int delta);
    int ensureToday(DateTime now); // index of today's record, created when missing
    int findDay(DateTime date) const; // index or -1
    void recountLevels(LearningDay &day) const;
    // Makes learnItems match the learning glossary (expressions with expression and translation):
    // items of vanished expressions are dropped, new expressions get unseen items. Sorts both
    // learnGlossary and learnItems by id.
    void syncLearnItems(std::vector<GlossaryEntry> &learnGlossary);
    // Call after changing the ids or the order of learnItems directly (appending is noticed).
    void invalidateIndex() { m_indexValid = false; }

private:
    mutable QHash<qint32, int> m_index; // id -> index into learnItems
    mutable bool m_indexValid = false;
    mutable std::size_t m_indexedSize = 0;
    void rebuildIndex() const;
};

// The overall level of each expression of state, by id (0 when it has no learning record).
LevelLookup levelLookupFor(const LearningState &state);

} // namespace verbo
