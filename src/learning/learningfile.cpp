#include "learning/learningfile.h"

#include "core/datafile.h"
#include "learning/learningstate.h"

#include <QFileInfo>

namespace verbo {

void WriteLearnDay(TZefStream &s, const TZefLearnDay &day)
{
    s.writeDateTime(day.date);
    s.writeDateTime(day.firstActivity);
    s.writeDateTime(day.lastActivity);
    s.writeInt(day.netTimeMs);
    for (qint32 n : day.levelCount)
        s.writeInt(n);
    for (const TZefLearnTask &t : day.task) {
        s.writeInt(t.points);
        s.writeInt(t.asked);
        s.writeInt(t.correct);
    }
}

TZefLearnDay ReadLearnDay(TZefStream &s)
{
    TZefLearnDay day;
    day.date = s.readDateTime();
    day.firstActivity = s.readDateTime();
    day.lastActivity = s.readDateTime();
    day.netTimeMs = s.readInt();
    for (qint32 &n : day.levelCount)
        n = s.readInt();
    for (TZefLearnTask &t : day.task) {
        t.points = s.readInt();
        t.asked = s.readInt();
        t.correct = s.readInt();
    }
    return day;
}

void WriteLearnItem(TZefStream &s, const TZefLearnItem &item)
{
    s.writeInt(item.id);
    for (qint32 score : item.score)
        s.writeInt(score);
}

TZefLearnItem ReadLearnItem(TZefStream &s)
{
    TZefLearnItem item;
    item.id = s.readInt();
    for (qint32 &score : item.score)
        score = s.readInt();
    return item;
}

bool TZefLearnState::loadLearn(const QString &path, bool quiet)
{
    learnDays.clear();
    learnItems.clear();
    m_indexValid = false;
    headerA = newHeader(kKindLearnDays);
    headerB = newHeader(kKindLearnItems, headerA.created);
    if (!QFileInfo::exists(path))
        return true;
    TZefStream stream;
    if (!loadDataFile(path, stream, QByteArray(), quiet))
        return false;
    const TZefDatabaseInfo a = readHeader(stream);
    const TZefDatabaseInfo b = readHeader(stream);
    if (a.kind != kKindLearnDays || b.kind != kKindLearnItems) {
        reportCorruptedFile(path, quiet);
        return false;
    }
    headerA = a;
    headerB = b;
    learnDays = readRecords<TZefLearnDay>(stream, a.count, kLearnDaySize, ReadLearnDay);
    learnItems = readRecords<TZefLearnItem>(stream, b.count, kLearnItemSize, ReadLearnItem);
    return true;
}

bool TZefLearnState::saveLearn(const QString &path, QString *error)
{
    return saveDataFile(path, learnStream(), QByteArray(), error);
}

TZefStream TZefLearnState::learnStream()
{
    headerA.count = qint32(learnDays.size());
    headerB.count = qint32(learnItems.size());
    headerA.version = headerB.version = kindVersion(kKindLearnDays);
    headerA.kind = kKindLearnDays;
    headerB.kind = kKindLearnItems;
    for (TZefDatabaseInfo *h : {&headerA, &headerB})
        if (h->product.isEmpty())
            h->product = QString::fromLatin1(kProductName);
    TZefStream stream;
    stream.data().reserve(qsizetype(256 + learnDays.size() * kLearnDaySize + learnItems.size() * kLearnItemSize));
    writeHeader(stream, headerA);
    writeHeader(stream, headerB);
    for (const TZefLearnDay &day : learnDays)
        WriteLearnDay(stream, day);
    for (const TZefLearnItem &item : learnItems)
        WriteLearnItem(stream, item);
    return stream;
}

} // namespace verbo
