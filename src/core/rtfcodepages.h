// The 8-bit code pages of RTF text: the document's (\ansicpg) and the fonts' character
// sets (\fcharset), decoded through the platform's converters with Windows-1252 built in.
#pragma once

#include <QByteArray>
#include <QString>

namespace verbo {

struct CodePageTable {
    bool singleByte = true; // false: a double-byte page, decoded by decodeMultiByte
    char16_t chars[256] = {};
};

// The table of a Windows code page number (1250, 1252, 932, 10000, ...); unknown pages
// give Windows-1252. Tables are built once and kept.
const CodePageTable &codePageTable(int codePage);
// Bytes of a code page (any kind) as text.
QString decodeMultiByte(int codePage, const QByteArray &bytes);
// The code page of an RTF font character set (\fcharset); 0 for the document's own.
int codePageOfCharset(int charset);
// The Windows-1252 byte of a character above 127, or 0 when it has none.
uchar windows1252Byte(char16_t c);

} // namespace verbo
