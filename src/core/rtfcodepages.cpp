/*
 * Turns RTF code page numbers into 256-entry tables of UTF-16 characters, which the reader indexes
 * one byte at a time, and decodes double-byte pages whole through QStringDecoder. codePageTable is
 * the entry point. Windows-1252 comes from a built-in table; any other page is probed once, built
 * under a mutex and cached for the life of the program, so every reference it returns stays valid.
 * decodeMultiByte relies on the same tables to choose between a table lookup and a full decode.
 * codePageOfCharset maps \fcharset numbers to pages, and windows1252Byte maps characters back to
 * Windows-1252 bytes.
 */
#include "core/rtfcodepages.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <memory>

namespace verbo {

namespace {

// Windows-1252 at 0x80..0x9F (the rest of its upper half is Latin-1); 0 marks a hole.
constexpr char16_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The platform converter's name for a code page. An empty result means the page is not supported,
// and codePageTable then falls back to Windows-1252. Example: 850 gives "IBM850" and 1251 gives
// "windows-1251".
QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 437:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 865:
    case 866:
    case 869:
        return "IBM" + QByteArray::number(codePage);
    case 874:
        return "windows-874";
    case 932:
        return "windows-31j";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return QByteArray();
    }
}

// Pages whose characters can take more than one byte. Their tables are not indexed per byte; their
// text is collected and decoded whole by decodeMultiByte.
bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 65001;
}

// Built once in a function-local static, so no lock is needed. The 0x80..0x9F block is overwritten
// from k1252High, and its holes become U+FFFD.
const CodePageTable &table1252()
{
    static const CodePageTable table = [] {
        CodePageTable t;
        for (int b = 0; b < 256; ++b)
            t.chars[b] = char16_t(b);
        for (int b = 0; b < 32; ++b)
            t.chars[0x80 + b] = k1252High[b] ? k1252High[b] : char16_t(0xFFFD);
        return t;
    }();
    return table;
}

} // namespace

const CodePageTable &codePageTable(int codePage)
{
    // Page 0 and below (no usable \ansicpg, or a font that uses the document's page) also takes
    // the built-in table, without locking.
    if (codePage == 1252 || codePage <= 0)
        return table1252();
    static QMutex mutex;
    static QHash<int, std::shared_ptr<const CodePageTable>> tables;
    QMutexLocker lock(&mutex);
    // Tables are never removed, and each one is held by a shared_ptr, so rehashing the map does
    // not move a table that a caller still references.
    const auto found = tables.constFind(codePage);
    if (found != tables.constEnd())
        return **found;
    const QByteArray name = converterName(codePage);
    QStringDecoder probe(name.isEmpty() ? "-" : name.constData());
    // Unsupported pages, and any new page once more than 64 are cached, are recorded as
    // Windows-1252 so they are not probed again. The no-op deleter keeps the static table from
    // being freed.
    if (name.isEmpty() || !probe.isValid() || tables.size() > 64) {
        tables.insert(codePage, std::shared_ptr<const CodePageTable>(&table1252(), [](const CodePageTable *) {}));
        return table1252();
    }
    auto t = std::make_shared<CodePageTable>();
    t->singleByte = !isDoubleByte(codePage);
    for (int b = 0; b < 256; ++b) {
        // ASCII maps to itself. For double-byte pages every entry is left as the byte itself,
        // because those bytes are only decoded in sequence.
        if (b < 0x80 || !t->singleByte) {
            t->chars[b] = char16_t(b);
            continue;
        }
        // Each high byte is decoded on its own. A byte that gives no character, or more than one
        // UTF-16 unit, becomes U+FFFD.
        QStringDecoder one(name.constData(), QStringDecoder::Flag::Stateless);
        const QString c = one.decode(QByteArray(1, char(b)));
        t->chars[b] = c.size() == 1 ? c.at(0).unicode() : char16_t(0xFFFD);
    }
    tables.insert(codePage, t);
    return *t;
}

QString decodeMultiByte(int codePage, const QByteArray &bytes)
{
    const CodePageTable &table = codePageTable(codePage);
    // Single-byte pages, unknown pages included, are a plain table lookup. A table marked
    // double-byte exists only for a page whose converter was valid, so the decoder below has a
    // real name.
    if (table.singleByte) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar *out = text.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QChar(table.chars[uchar(bytes[i])]);
        return text;
    }
    QStringDecoder decoder(converterName(codePage).constData(), QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

int codePageOfCharset(int charset)
{
    // Example: \fcharset204 gives page 1251. Any charset not listed gives 0, so the reader uses
    // the document's page.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // ANSI, default, symbol and the rest: the document's page
    }
}

uchar windows1252Byte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return uchar(c);
    // A linear search of the 0x80..0x9F block. Zero entries are skipped, so a hole never matches.
    // Characters below 0xA0 that are not in the block, ASCII included, give 0.
    for (int b = 0; b < 32; ++b)
        if (k1252High[b] && k1252High[b] == c)
            return uchar(0x80 + b);
    return 0;
}

} // namespace verbo
