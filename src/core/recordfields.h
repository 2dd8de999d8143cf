// The stored fields of the plain records, each with its name, in the order a data file
// stores them: one table for the record readers and writers of the data files and for
// verbosaurian-data, which shows and takes the records as JSON by these names.
#pragma once

#include "core/records.h"
#include "core/recordstream.h"

#include <variant>

namespace verbo {

template <class T>
struct RecordField {
    const char *name;
    std::variant<qint32 T::*, DateTime T::*, QString T::*, QByteArray T::*> member;
};

template <class T>
struct RecordFields; // specialised below for every stored record type

template <>
struct RecordFields<GlossaryEntry> {
    static constexpr RecordField<GlossaryEntry> list[] = {
        {"id", &GlossaryEntry::id},
        {"status", &GlossaryEntry::status},
        {"expression", &GlossaryEntry::expression},
        {"derived", &GlossaryEntry::derived},
        {"sentences", &GlossaryEntry::sentences},
        {"translation", &GlossaryEntry::translation},
        {"comment", &GlossaryEntry::comment},
        {"author", &GlossaryEntry::author},
        {"created", &GlossaryEntry::created},
        {"modifier", &GlossaryEntry::modifier},
        {"modified", &GlossaryEntry::modified},
        {"flags", &GlossaryEntry::flags},
    };
};

template <>
struct RecordFields<NoteCatalogEntry> {
    static constexpr RecordField<NoteCatalogEntry> list[] = {
        {"id", &NoteCatalogEntry::id},
        {"title", &NoteCatalogEntry::title},
        {"created", &NoteCatalogEntry::created},
    };
};

template <>
struct RecordFields<PageCatalogEntry> {
    static constexpr RecordField<PageCatalogEntry> list[] = {
        {"id", &PageCatalogEntry::id},           {"title", &PageCatalogEntry::title},
        {"podcast", &PageCatalogEntry::podcast}, {"podcastCaption", &PageCatalogEntry::podcastCaption},
        {"created", &PageCatalogEntry::created},
    };
};

template <>
struct RecordFields<VoiceCatalogEntry> {
    static constexpr RecordField<VoiceCatalogEntry> list[] = {
        {"text", &VoiceCatalogEntry::text},
        {"language", &VoiceCatalogEntry::language},
        {"files", &VoiceCatalogEntry::files},
        {"date", &VoiceCatalogEntry::date},
    };
};

template <>
struct RecordFields<ConfigEntry> {
    static constexpr RecordField<ConfigEntry> list[] = {{"key", &ConfigEntry::key}, {"value", &ConfigEntry::value}};
};

namespace recordfields {
inline void write(RecordStream &s, qint32 v) { s.writeInt(v); }
inline void write(RecordStream &s, DateTime v) { s.writeDateTime(v); }
inline void write(RecordStream &s, const QString &v) { s.writeWide(v); }
inline void write(RecordStream &s, const QByteArray &v) { s.writeAnsi(v); }
inline void read(RecordStream &s, qint32 &v) { v = s.readInt(); }
inline void read(RecordStream &s, DateTime &v) { v = s.readDateTime(); }
inline void read(RecordStream &s, QString &v) { v = s.readWide(); }
inline void read(RecordStream &s, QByteArray &v) { v = s.readAnsi(); }
} // namespace recordfields

// One record at the stream's position, field by field as the table lists them.
template <class T>
void writeRecordFields(RecordStream &stream, const T &record)
{
    for (const RecordField<T> &f : RecordFields<T>::list)
        std::visit([&](auto member) { recordfields::write(stream, record.*member); }, f.member);
}

template <class T>
T readRecordFields(RecordStream &stream)
{
    T record;
    for (const RecordField<T> &f : RecordFields<T>::list)
        std::visit([&](auto member) { recordfields::read(stream, record.*member); }, f.member);
    return record;
}

} // namespace verbo
