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

bool TZefLearnState::LoadLearn(const QString &path, bool quiet)
{
    learnDays.clear();
    learnItems.clear();
    m_indexValid = false;
    headerA = NewHeader(kKindLearnDays);
    headerB = NewHeader(kKindLearnItems, headerA.created);
    if (!QFileInfo::exists(path))
        return true;
    TZefStream stream;
    if (!LoadDataFile(path, stream, QByteArray(), quiet))
        return false;
    const TZefDatabaseInfo a = ReadHeader(stream);
    const TZefDatabaseInfo b = ReadHeader(stream);
    if (a.kind != kKindLearnDays || b.kind != kKindLearnItems) {
        ReportCorruptedFile(path, quiet);
        return false;
    }
    headerA = a;
    headerB = b;
    learnDays = ReadRecords<TZefLearnDay>(stream, a.count, kLearnDaySize, ReadLearnDay);
    learnItems = ReadRecords<TZefLearnItem>(stream, b.count, kLearnItemSize, ReadLearnItem);
    return true;
}

bool TZefLearnState::SaveLearn(const QString &path, QString *error)
{
    return SaveDataFile(path, LearnStream(), QByteArray(), error);
}

TZefStream TZefLearnState::LearnStream()
{
    headerA.count = qint32(learnDays.size());
    headerB.count = qint32(learnItems.size());
    headerA.version = headerB.version = KindVersion(kKindLearnDays);
    headerA.kind = kKindLearnDays;
    headerB.kind = kKindLearnItems;
    for (TZefDatabaseInfo *h : {&headerA, &headerB})
        if (h->product.isEmpty())
            h->product = QString::fromLatin1(kProductName);
    TZefStream stream;
    stream.data().reserve(qsizetype(256 + learnDays.size() * kLearnDaySize + learnItems.size() * kLearnItemSize));
    WriteHeader(stream, headerA);
    WriteHeader(stream, headerB);
    for (const TZefLearnDay &day : learnDays)
        WriteLearnDay(stream, day);
    for (const TZefLearnItem &item : learnItems)
        WriteLearnItem(stream, item);
    return stream;
}

} // namespace verbo
