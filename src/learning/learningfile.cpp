/*
 * Reads and writes the learning file as two headers followed by the day records and then the
 * items. The loader and the writer both go field by field through RecordStream, so each reader
 * must consume exactly the fields its writer produced, in the same order. learnStream builds the
 * whole payload in memory, and saveLearn hands it to saveDataFile. loadLearn first resets the
 * state to empty with fresh headers, and only a file that parses completely replaces that state.
 */
#include "learning/learningfile.h"

#include "core/datafile.h"
#include "learning/learningstate.h"

#include <QFileInfo>

namespace verbo {

// Field order here must stay identical to readLearnDay: three times, net time, the six level
// counts, then points, asked and correct for each exercise.
void writeLearnDay(RecordStream &s, const LearningDay &day)
{
    s.writeDateTime(day.date);
    s.writeDateTime(day.firstActivity);
    s.writeDateTime(day.lastActivity);
    s.writeInt(day.netTimeMs);
    for (qint32 n : day.levelCount)
        s.writeInt(n);
    for (const LearningTask &t : day.task) {
        s.writeInt(t.points);
        s.writeInt(t.asked);
        s.writeInt(t.correct);
    }
}

// Every array slot is overwritten from the stream, so the defaults of LearningDay only matter for
// the three times before they are read.
LearningDay readLearnDay(RecordStream &s)
{
    LearningDay day;
    day.date = s.readDateTime();
    day.firstActivity = s.readDateTime();
    day.lastActivity = s.readDateTime();
    day.netTimeMs = s.readInt();
    for (qint32 &n : day.levelCount)
        n = s.readInt();
    for (LearningTask &t : day.task) {
        t.points = s.readInt();
        t.asked = s.readInt();
        t.correct = s.readInt();
    }
    return day;
}

// An item is its id followed by one score for each exercise, in index order; readLearnItem reads
// them back the same way.
void writeLearnItem(RecordStream &s, const LearningItem &item)
{
    s.writeInt(item.id);
    for (qint32 score : item.score)
        s.writeInt(score);
}

LearningItem readLearnItem(RecordStream &s)
{
    LearningItem item;
    item.id = s.readInt();
    for (qint32 &score : item.score)
        score = s.readInt();
    return item;
}

bool LearningState::loadLearn(const QString &path, bool quiet)
{
    // The reset comes first, so a missing file, and any failure below, leaves an empty state with
    // fresh headers rather than the previous data.
    learnDays.clear();
    learnItems.clear();
    m_indexValid = false;
    headerA = newHeader(kKindLearnDays);
    // Header B takes header A's creation time, so the two headers of a new file agree.
    headerB = newHeader(kKindLearnItems, headerA.created);
    // A file that does not exist yet is not an error: the empty state is the result.
    if (!QFileInfo::exists(path))
        return true;
    RecordStream stream;
    if (!loadDataFile(path, stream, QByteArray(), quiet))
        return false;
    const FileHeader a = readHeader(stream);
    const FileHeader b = readHeader(stream);
    // Header A must describe days and header B items; anything else is reported and rejected.
    if (a.kind != kKindLearnDays || b.kind != kKindLearnItems) {
        reportCorruptedFile(path, quiet);
        return false;
    }
    // More records than a file of its size can hold: a damaged (or hostile) file.
    qint64 budget = recordBudget(kKindLearnDays, QFileInfo(path).size());
    // a.count and b.count come from the file, and the shared budget bounds what they may claim.
    std::vector<LearningDay> days = readRecords<LearningDay>(stream, a.count, kLearnDaySize, readLearnDay, &budget);
    std::vector<LearningItem> items;
    // Items are read only while the budget is still non-negative; a negative budget after either
    // read rejects the whole file.
    if (budget >= 0)
        items = readRecords<LearningItem>(stream, b.count, kLearnItemSize, readLearnItem, &budget);
    if (budget < 0) {
        reportCorruptedFile(path, quiet);
        return false;
    }
    // Headers and records are assigned together only after both reads succeed.
    headerA = a;
    headerB = b;
    learnDays = std::move(days);
    learnItems = std::move(items);
    return true;
}

bool LearningState::saveLearn(const QString &path, QString *error)
{
    return saveDataFile(path, learnStream(), QByteArray(), error);
}

RecordStream LearningState::learnStream()
{
    // Counts are refreshed from the vectors on every call, which is why this member is not const
    // and why saveLearn and queued saves always write matching headers.
    headerA.count = qint32(learnDays.size());
    headerB.count = qint32(learnItems.size());
    // Both headers carry the version of the day kind.
    headerA.version = headerB.version = kindVersion(kKindLearnDays);
    headerA.kind = kKindLearnDays;
    headerB.kind = kKindLearnItems;
    // An empty product name is filled in, while a loaded one is kept.
    for (FileHeader *h : {&headerA, &headerB})
        if (h->product.isEmpty())
            h->product = QString::fromLatin1(kProductName);
    RecordStream stream;
    // The reservation is 256 bytes for the headers plus the nominal record sizes, so that
    // appending normally needs no reallocation.
    stream.data().reserve(qsizetype(256 + learnDays.size() * kLearnDaySize + learnItems.size() * kLearnItemSize));
    writeHeader(stream, headerA);
    writeHeader(stream, headerB);
    for (const LearningDay &day : learnDays)
        writeLearnDay(stream, day);
    for (const LearningItem &item : learnItems)
        writeLearnItem(stream, item);
    return stream;
}

} // namespace verbo
