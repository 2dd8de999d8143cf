// Plain value records passed around and stored by the whole program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace verbo {

// Days since 1899-12-30; the fraction is the local time of day.
using DateTime = double;

// One expression of the glossary.
struct GlossaryEntry {
    qint32 id = 0;
    qint32 status = 0; // bits 0..4 pronunciation state, bits 5..9 learning level bar
    QString expression;
    QString derived; // one per line, CR LF between lines
    QString sentences; // one per line
    QString translation;
    QString comment;
    QString author;
    DateTime created = 0;
    QString modifier;
    DateTime modified = 0;
    qint32 rowColor = 0; // BGR tint of the grid row; not stored
    qint32 flags = 0; // bit 0: marked
    qint32 rowNumber = 0; // ordinal given by the grid; not stored
};

// Generic grid row (note list, page list, transfer and learning lists).
struct BasicRow {
    qint32 id = 0;
    qint32 image = -1;
    QString text1, text2, text3, text4;
    qint32 rowNumber = 0;
};

// One online dictionary as a row of the dictionary list.
struct DictionaryRow {
    qint32 flagFrom = 0;
    qint32 flagTo = 0;
    qint32 id = 0;
    QString name;
    QString url;
    qint32 nodeIndex = 0;
    qint32 sortKey = 0;
    QString langPair;
    qint32 rowNumber = 0;
};

// The header at the start of every data file's record stream.
struct FileHeader {
    QByteArray version;
    QString reserved1;
    QString product;
    DateTime created = 0;
    qint32 count = 0;
    qint32 kind = 0;
    qint32 lastId = 0;
    QString reserved2;
};

struct NoteCatalogEntry {
    qint32 id = 0;
    QString title;
    DateTime created = 0;
};

struct PageCatalogEntry {
    qint32 id = 0;
    QString title;
    QString podcast;
    QString podcastCaption;
    DateTime created = 0;
};

struct VoiceCatalogEntry {
    QString text;
    QByteArray language;
    QByteArray files;
    DateTime date = 0;
};

struct ConfigEntry {
    qint32 key = 0;
    QString value;
};

struct UpdateInfo {
    QByteArray downloaded;
    QByteArray version;
    qint32 fileSize = 0;
    QByteArray urls;
    QByteArray newsTimestamp;
    QByteArray newsDownloaded;
};

struct LanguageList {
    QByteArray code;
    QByteArray name;
    QByteArray reserved;
    qint32 flagIndex = -1;
};

} // namespace verbo
