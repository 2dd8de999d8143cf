/*
 * Converts the unpacked records of Verbosaurian data files to JSON and back, for the dump and
 * write commands. streamToJson reads the header, picks the record type by its kind, and turns each
 * record into an object through the field lists of RecordFields, with hand-written forms for
 * learning days and items. jsonToStream goes the other way. Reader checks each JSON value's type,
 * range and length, keeping only the first error with its path such as "days[2].levelCount[0]".
 * The records are written after the header, whose count is then patched in from the number of
 * records. Fields missing from the JSON become zero or empty.
 */
#include "tools/jsonrecords.h"

#include "core/datafile.h"
#include "core/recordfields.h"
#include "learning/learningfile.h"
#include "workspace/noteexchange.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace verbo::tool {

namespace {

// Maps each byte to the character of the same code, so latin1() turns such a text back into the
// same bytes.
QJsonValue ansi(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

// Reads fields of JSON objects, keeping the first error with the place it occurred.
class Reader {
public:
    // Empty while every read succeeded; fail keeps the first message, so later errors are dropped
    // while later reads still run.
    QString error;

    bool ok() const { return error.isEmpty(); }

    void fail(const QString &where, const QString &what)
    {
        if (error.isEmpty())
            error = where + QStringLiteral(": ") + what;
    }

    QJsonObject object(const QJsonValue &v, const QString &where)
    {
        if (!v.isObject()) {
            fail(where, QStringLiteral("expected an object"));
            return {};
        }
        return v.toObject();
    }

    QJsonArray array(const QJsonObject &o, const char *key, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing or null array counts as empty; any other non-array fails and yields an empty
        // array.
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected an array"));
        return v.toArray();
    }

    qint32 integer(const QJsonValue &v, const QString &where)
    {
        // Missing or null reads as 0 without an error.
        if (v.isUndefined() || v.isNull())
            return 0;
        // The NaN default makes a non-number fail the whole-number test: 3.5 fails on trunc,
        // 2147483648 fails the upper bound, and -2147483648 passes.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::trunc(d) != d || d < std::numeric_limits<qint32>::min() ||
            d > std::numeric_limits<qint32>::max()) {
            fail(where, QStringLiteral("expected a 32-bit whole number"));
            return 0;
        }
        return qint32(d);
    }
    qint32 integer(const QJsonObject &o, const char *key, const QString &where)
    {
        return integer(o.value(QLatin1String(key)), where + QLatin1Char('.') + QLatin1String(key));
    }

    double number(const QJsonObject &o, const char *key, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return 0;
        if (!v.isDouble()) {
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected a number"));
            return 0;
        }
        return v.toDouble();
    }

    // A text field: the file format reads back at most kMaxTextBytes bytes of it.
    QString wide(const QJsonObject &o, const char *key, const QString &where)
    {
        const QString text = anyText(o, key, where);
        // Counts two bytes for each UTF-16 unit, so a 3000-character text is checked as 6000
        // bytes.
        if (text.size() * 2 > kMaxTextBytes)
            tooLong(where, key, text.size() * 2);
        return text;
    }

    QByteArray latin1(const QJsonObject &o, const char *key, const QString &where, bool field = true)
    {
        const QString text = anyText(o, key, where);
        // Any character above 0xFF fails, since only Latin-1 maps each character to one byte.
        for (QChar c : text)
            if (c.unicode() > 0xFF) {
                fail(where + QLatin1Char('.') + QLatin1String(key),
                     QStringLiteral("holds a character that is not in Latin-1"));
                return QByteArray();
            }
        // Only record fields have the length limit; block passes field as false.
        if (field && text.size() > kMaxTextBytes)
            tooLong(where, key, text.size());
        return text.toLatin1();
    }
    // A document stored as a block of its own (no length limit).
    QByteArray block(const QJsonObject &o, const char *key, const QString &where)
    {
        return latin1(o, key, where, false);
    }

private:
    // Missing or null gives an empty text without error; any other non-string fails.
    QString anyText(const QJsonObject &o, const char *key, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return QString();
        if (!v.isString()) {
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected a text"));
            return QString();
        }
        return v.toString();
    }
    void tooLong(const QString &where, const char *key, qsizetype bytes)
    {
        fail(where + QLatin1Char('.') + QLatin1String(key),
             QStringLiteral("is %1 bytes long; a data file holds at most %2 bytes in one text, and the "
                            "program could not read it back")
                 .arg(bytes)
                 .arg(kMaxTextBytes));
    }
};

// The header's count goes into the JSON, but headerFromJson never reads it back; jsonToStream sets
// the count from the records.
QJsonObject headerToJson(const FileHeader &h)
{
    return QJsonObject{{QStringLiteral("version"), ansi(h.version)}, {QStringLiteral("reserved1"), h.reserved1},
                       {QStringLiteral("product"), h.product},       {QStringLiteral("created"), h.created},
                       {QStringLiteral("count"), h.count},           {QStringLiteral("kind"), h.kind},
                       {QStringLiteral("lastId"), h.lastId},         {QStringLiteral("reserved2"), h.reserved2}};
}

FileHeader headerFromJson(Reader &r, const QJsonValue &v, qint32 kind, const QString &where)
{
    // Starting from newHeader(kind), a missing header, or missing version, product and created
    // fields, keep its values; reserved1, lastId and reserved2 are read even when missing and
    // become empty or 0.
    FileHeader h = newHeader(kind);
    if (v.isUndefined() || v.isNull())
        return h;
    const QJsonObject o = r.object(v, where);
    if (o.contains(QLatin1String("version")))
        h.version = r.latin1(o, "version", where);
    h.reserved1 = r.wide(o, "reserved1", where);
    if (o.contains(QLatin1String("product")))
        h.product = r.wide(o, "product", where);
    if (o.contains(QLatin1String("created")))
        h.created = r.number(o, "created", where);
    h.lastId = r.integer(o, "lastId", where);
    h.reserved2 = r.wide(o, "reserved2", where);
    // A kind in the JSON must equal the kind the caller writes, so a dump of one kind cannot be
    // written back as another.
    if (o.contains(QLatin1String("kind")) && r.integer(o, "kind", where) != kind)
        r.fail(where + QStringLiteral(".kind"), QStringLiteral("does not match the kind to write"));
    return h;
}

// toJson and fromJson pick these overloads by member type; Latin-1 byte fields go through ansi in
// both directions.
QJsonValue toJsonValue(qint32 v) { return v; }
QJsonValue toJsonValue(double v) { return v; }
QJsonValue toJsonValue(const QString &v) { return v; }
QJsonValue toJsonValue(const QByteArray &v) { return ansi(v); }

void readField(Reader &r, const QJsonObject &o, const char *key, const QString &w, qint32 &out)
{
    out = r.integer(o, key, w);
}
void readField(Reader &r, const QJsonObject &o, const char *key, const QString &w, double &out)
{
    out = r.number(o, key, w);
}
void readField(Reader &r, const QJsonObject &o, const char *key, const QString &w, QString &out)
{
    out = r.wide(o, key, w);
}
void readField(Reader &r, const QJsonObject &o, const char *key, const QString &w, QByteArray &out)
{
    out = r.latin1(o, key, w);
}

// Walks RecordFields<T>::list, where each entry's member is a variant of member pointers;
// std::visit calls the lambda with the actual pointer type, which picks the toJsonValue overload.
template <class T>
QJsonObject toJson(const T &record)
{
    QJsonObject o;
    for (const RecordField<T> &f : RecordFields<T>::list)
        std::visit([&](auto member) { o.insert(QLatin1String(f.name), toJsonValue(record.*member)); }, f.member);
    return o;
}

// The reverse of toJson: each field is read with the readField overload for its member type, so a
// missing key leaves 0 or an empty text, and errors go to r.
template <class T>
T fromJson(Reader &r, const QJsonObject &o, const QString &w)
{
    T record;
    for (const RecordField<T> &f : RecordFields<T>::list)
        std::visit([&](auto member) { readField(r, o, f.name, w, record.*member); }, f.member);
    return record;
}

// Learning days are converted by hand: levelCount becomes an array of numbers, and each task an
// object with points, asked and correct.
template <>
QJsonObject toJson<LearningDay>(const LearningDay &d)
{
    QJsonArray levels;
    for (qint32 n : d.levelCount)
        levels.append(n);
    QJsonArray tasks;
    for (const LearningTask &t : d.task)
        tasks.append(QJsonObject{{QStringLiteral("points"), t.points},
                                 {QStringLiteral("asked"), t.asked},
                                 {QStringLiteral("correct"), t.correct}});
    return QJsonObject{{QStringLiteral("date"), d.date},
                       {QStringLiteral("firstActivity"), d.firstActivity},
                       {QStringLiteral("lastActivity"), d.lastActivity},
                       {QStringLiteral("netTimeMs"), d.netTimeMs},
                       {QStringLiteral("levelCount"), levels},
                       {QStringLiteral("task"), tasks}};
}

template <>
LearningDay fromJson<LearningDay>(Reader &r, const QJsonObject &o, const QString &w)
{
    LearningDay d;
    d.date = r.number(o, "date", w);
    d.firstActivity = r.number(o, "firstActivity", w);
    d.lastActivity = r.number(o, "lastActivity", w);
    d.netTimeMs = r.integer(o, "netTimeMs", w);
    const QJsonArray levels = r.array(o, "levelCount", w);
    // Extra entries fail, but the ones that fit are still read; with fewer entries, the rest of
    // levelCount stays as d was constructed.
    if (levels.size() > qsizetype(d.levelCount.size()))
        r.fail(w + QStringLiteral(".levelCount"), QStringLiteral("has more than 6 entries"));
    for (qsizetype i = 0; i < levels.size() && i < qsizetype(d.levelCount.size()); ++i)
        d.levelCount[std::size_t(i)] = r.integer(levels[i], w + QStringLiteral(".levelCount[%1]").arg(i));
    const QJsonArray tasks = r.array(o, "task", w);
    if (tasks.size() > qsizetype(d.task.size()))
        r.fail(w + QStringLiteral(".task"), QStringLiteral("has more than 9 entries"));
    for (qsizetype i = 0; i < tasks.size() && i < qsizetype(d.task.size()); ++i) {
        const QString tw = w + QStringLiteral(".task[%1]").arg(i);
        // A task that is not an object fails and is read from an empty object, giving zeros.
        const QJsonObject t = r.object(tasks[i], tw);
        d.task[std::size_t(i)] = {r.integer(t, "points", tw), r.integer(t, "asked", tw), r.integer(t, "correct", tw)};
    }
    return d;
}

template <>
QJsonObject toJson<LearningItem>(const LearningItem &item)
{
    QJsonArray scores;
    for (qint32 s : item.score)
        scores.append(s);
    return QJsonObject{{QStringLiteral("id"), item.id}, {QStringLiteral("score"), scores}};
}

template <>
LearningItem fromJson<LearningItem>(Reader &r, const QJsonObject &o, const QString &w)
{
    LearningItem item;
    item.id = r.integer(o, "id", w);
    const QJsonArray scores = r.array(o, "score", w);
    // Same rule as levelCount: extra scores fail, and the ones that fit are read.
    if (scores.size() > qsizetype(item.score.size()))
        r.fail(w + QStringLiteral(".score"), QStringLiteral("has more than 9 entries"));
    for (qsizetype i = 0; i < scores.size() && i < qsizetype(item.score.size()); ++i)
        item.score[std::size_t(i)] = r.integer(scores[i], w + QStringLiteral(".score[%1]").arg(i));
    return item;
}

template <class T, class ReadFn>
QJsonArray recordsToJson(RecordStream &s, qint32 count, int minSize, ReadFn read)
{
    QJsonArray out;
    // Converts, in order, each record readRecords returns for count and minSize.
    for (const T &record : readRecords<T>(s, count, minSize, read))
        out.append(toJson(record));
    return out;
}

template <class T>
qint32 writeRecords(Reader &r, const QJsonArray &records, const QString &name, RecordStream &s,
                    void (*write)(RecordStream &, const T &))
{
    // Stops at the first error; the return value is the length of the JSON array, whether or not
    // every record was written.
    for (qsizetype i = 0; i < records.size() && r.ok(); ++i) {
        const QString where = name + QStringLiteral("[%1]").arg(i);
        write(s, fromJson<T>(r, r.object(records[i], where), where));
    }
    return qint32(records.size());
}

// Patches the count field of the header that starts at offset.
void patchCount(RecordStream &s, qsizetype headerOffset, qint32 count)
{
    // A second stream walks the header's leading fields to find where count starts: the ANSI
    // version, the wide reserved1 and product texts, and the created date-time.
    RecordStream probe(s.data());
    probe.seek(headerOffset);
    probe.readAnsi();
    probe.readWide();
    probe.readWide();
    probe.readDateTime();
    const qsizetype at = probe.position();
    // Writes count little-endian over the bytes already there: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        s.data()[at + i] = char((quint32(count) >> (8 * i)) & 0xFF);
}

} // namespace

qint32 kindFromName(const QString &name, bool *known)
{
    // "raw" maps to -1 with known set, and an unknown name also gives -1 with known cleared, so
    // callers must look at known, not at the kind.
    static const std::pair<const char *, qint32> kNames[] = {
        {"glossary", kKindGlossary}, {"voices", kKindVoiceCatalog}, {"notes", kKindNoteCatalog},
        {"pages", kKindBookCatalog}, {"config", kKindConfig},       {"learn", kKindLearnDays},
        {"note", kKindNoteExport},   {"page", kKindPageExport},     {"raw", -1}};
    for (auto [n, kind] : kNames)
        if (name == QLatin1String(n)) {
            *known = true;
            return kind;
        }
    *known = false;
    return -1;
}

bool streamToJson(RecordStream &s, QJsonObject *json, QString *error)
{
    const FileHeader h = readHeader(s);
    QJsonObject out;
    // The header has already been read here, so each case starts at the first record.
    switch (h.kind) {
    case kKindGlossary:
        out[QStringLiteral("records")] =
            recordsToJson<GlossaryEntry>(s, h.count, kGlossaryRecordMinSize, readGlossaryRecord);
        break;
    case kKindVoiceCatalog:
        out[QStringLiteral("records")] = recordsToJson<VoiceCatalogEntry>(s, h.count, kVoiceCatMinSize, readVoiceCat);
        break;
    case kKindNoteCatalog:
        out[QStringLiteral("records")] = recordsToJson<NoteCatalogEntry>(s, h.count, kNoteCatMinSize, readNoteCat);
        break;
    case kKindBookCatalog:
        out[QStringLiteral("records")] = recordsToJson<PageCatalogEntry>(s, h.count, kBookCatMinSize, readBookCat);
        break;
    case kKindConfig:
        out[QStringLiteral("records")] = recordsToJson<ConfigEntry>(s, h.count, kConfigCatMinSize, readConfigCat);
        break;
    case kKindNoteExport: {
        // read as the program reads it on import
        s.seek(0);
        // The seek to 0 hands readNoteFileStream the whole stream, header included.
        NoteFile note;
        if (readNoteFileStream(s, &note) != NoteFileStatus::Ok) {
            *error = QStringLiteral("a damaged exported note: its entry, preview, fingerprint or body runs past the "
                                    "end or is too long");
            return false;
        }
        // The note's entry becomes the single element of records, so its JSON has the same shape
        // as a catalogue's.
        out[QStringLiteral("records")] = QJsonArray{toJson(note.entry)};
        out[QStringLiteral("preview")] = note.preview;
        out[QStringLiteral("fingerprint")] = ansi(note.fingerprint);
        out[QStringLiteral("body")] = ansi(note.body);
        break;
    }
    case kKindPageExport: {
        // An exported page is one page catalogue record followed by a preview text, a Latin-1
        // fingerprint and two blobs, the page and its translation, read in this order.
        out[QStringLiteral("records")] = QJsonArray{toJson(readBookCat(s))};
        out[QStringLiteral("preview")] = s.readWide();
        out[QStringLiteral("fingerprint")] = ansi(s.readAnsi());
        out[QStringLiteral("page")] = ansi(s.readBlob());
        out[QStringLiteral("translation")] = ansi(s.readBlob());
        break;
    }
    case kKindLearnDays: {
        // A learning file starts with two headers, the days' and the items', then holds all days
        // followed by all items; each header's count says how many records of its part to read.
        const FileHeader b = readHeader(s);
        if (b.kind != kKindLearnItems) {
            *error = QStringLiteral("the second header of the learning file has kind %1, not 62").arg(b.kind);
            return false;
        }
        out[QStringLiteral("headers")] = QJsonArray{headerToJson(h), headerToJson(b)};
        out[QStringLiteral("days")] = recordsToJson<LearningDay>(s, h.count, kLearnDaySize, readLearnDay);
        out[QStringLiteral("items")] = recordsToJson<LearningItem>(s, b.count, kLearnItemSize, readLearnItem);
        *json = out;
        return true;
    }
    default:
        *error = QStringLiteral("not a Verbosaurian data file of a known kind (kind %1)").arg(h.kind);
        return false;
    }
    out[QStringLiteral("header")] = headerToJson(h);
    *json = out;
    return true;
}

bool jsonToStream(qint32 kind, const QJsonObject &json, RecordStream *stream, QString *error)
{
    Reader r;
    RecordStream &s = *stream;
    s.clear();
    const QString records = QStringLiteral("records");
    if (kind == kKindLearnDays) {
        const QJsonArray headers = r.array(json, "headers", QString());
        if (headers.size() > 2)
            r.fail(QStringLiteral("headers"), QStringLiteral("has more than two entries"));
        // A missing headers array, or one with fewer than two entries, gets newHeader defaults for
        // the absent headers through headerFromJson.
        FileHeader a = headerFromJson(r, headers.size() > 0 ? headers[0] : QJsonValue(), kKindLearnDays,
                                      QStringLiteral("headers[0]"));
        FileHeader b = headerFromJson(r, headers.size() > 1 ? headers[1] : QJsonValue(), kKindLearnItems,
                                      QStringLiteral("headers[1]"));
        const QJsonArray days = r.array(json, "days", QString());
        const QJsonArray items = r.array(json, "items", QString());
        // The counts come from the arrays, and both headers are written before any record, so
        // learning files need no patching.
        a.count = qint32(days.size());
        b.count = qint32(items.size());
        writeHeader(s, a);
        writeHeader(s, b);
        // Both runs share r, so an error in days makes writeRecords skip every item.
        writeRecords(r, days, QStringLiteral("days"), s, writeLearnDay);
        writeRecords(r, items, QStringLiteral("items"), s, writeLearnItem);
    } else {
        // A missing header object keeps the defaults of newHeader(kind).
        FileHeader h = headerFromJson(r, json.value(QLatin1String("header")), kind, QStringLiteral("header"));
        const QJsonArray list = r.array(json, "records", QString());
        // The header goes out before its count is known; patchCount fills it in after the records.
        writeHeader(s, h);
        qint32 count = 0;
        switch (kind) {
        case kKindGlossary:
            count = writeRecords(r, list, records, s, writeGlossaryRecord);
            break;
        case kKindVoiceCatalog:
            count = writeRecords(r, list, records, s, writeVoiceCat);
            break;
        case kKindNoteCatalog:
            count = writeRecords(r, list, records, s, writeNoteCat);
            break;
        case kKindBookCatalog:
            count = writeRecords(r, list, records, s, writeBookCat);
            break;
        case kKindConfig:
            count = writeRecords(r, list, records, s, writeConfigCat);
            break;
        case kKindNoteExport: {
            // laid out as the program exports a note
            if (list.size() != 1)
                r.fail(records, QStringLiteral("an exported note or page holds exactly one record"));
            NoteFile note;
            note.header = h;
            // With an empty records list, which has already failed, the entry stays as constructed
            // and only the texts are still read.
            if (!list.isEmpty())
                note.entry = fromJson<NoteCatalogEntry>(r, r.object(list[0], QStringLiteral("records[0]")),
                                                        QStringLiteral("records[0]"));
            note.preview = r.wide(json, "preview", QString());
            note.fingerprint = r.latin1(json, "fingerprint", QString());
            note.body = r.block(json, "body", QString());
            // noteFileStream builds the whole exported note, header included, so it replaces what
            // was written to s so far.
            s = noteFileStream(note);
            count = 1;
            break;
        }
        case kKindPageExport: {
            if (list.size() != 1)
                r.fail(records, QStringLiteral("an exported note or page holds exactly one record"));
            count = writeRecords(r, list, records, s, writeBookCat);
            s.writeWide(r.wide(json, "preview", QString()));
            s.writeAnsi(r.latin1(json, "fingerprint", QString()));
            s.writeBlob(r.block(json, "page", QString()));
            s.writeBlob(r.block(json, "translation", QString()));
            break;
        }
        default:
            r.fail(QStringLiteral("kind"), QStringLiteral("unknown kind %1").arg(kind));
        }
        // Sets the count of the header at offset 0 to the number of records, which is 1 for
        // exported notes and pages.
        patchCount(s, 0, count);
    }
    if (!r.ok()) {
        *error = r.error;
        return false;
    }
    return true;
}

} // namespace verbo::tool
