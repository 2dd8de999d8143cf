// Rich Text Format between bytes and a QTextDocument, for the notes and the workbook's
// editors and for documents saved for word processors.
//
// What travels: character styles (bold, italic, underline, strike-out, superscript and
// subscript), font family and size, text and background colours, paragraph alignment,
// first-line, left and right indents, space before and after, bullet and numbered lists,
// tabs, line breaks and any Unicode text. The reader takes RTF from common word
// processors: \uN with its fallback, \'hh in the document's code page (\ansicpg) or in a
// font's character set, Word's list tables and the older \pn paragraph numbering; unknown
// control words are ignored and unknown or ignorable destinations ({\*\...}, pictures,
// objects, headers, the style sheet, ...) are skipped with everything inside them.
//
//     QTextDocument doc;
//     const RtfReadResult r = readRtf(bytes, &doc);   // doc holds what could be read
//     const QByteArray out = writeRtf(&doc);          // reads back to the same document
//
// Reading is bounded whatever the input: groups nested deeper than maxDepth, \bin data
// that runs past the end or more than maxCharacters of text stop the reader with the text
// read so far, and the font, colour and list tables keep at most maxTableEntries entries.
// So reading ends in a time and memory that the limits fix, not the input.
#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace verbo {

struct RtfReadLimits {
    int maxDepth = 200; // group nesting
    qsizetype maxCharacters = 1 << 20; // characters of the document, paragraph ends included
    qsizetype maxParagraphs = 100000; // paragraphs cost far more than characters
    int maxTableEntries = 4096; // fonts, colours, lists and list overrides, each
};

struct RtfReadResult {
    enum Status {
        Complete, // read to the closing brace
        Stopped, // a limit was reached or the data ended early: the document holds what came before
        PlainText, // not RTF: the bytes were taken as plain text (UTF-8, else Windows-1252)
        Empty, // no bytes: an empty document
    };
    Status status = Empty;
    QString problem; // why reading stopped (for logs and tests); empty unless Stopped
    bool ok() const { return status == Complete || status == Empty; }
};

// True when bytes start (after white space) with "{\rtf".
bool looksLikeRtf(const QByteArray &bytes);

// Replaces the document's content with what the bytes hold. The undo history is left off
// while reading and restored to its previous setting.
RtfReadResult readRtf(const QByteArray &bytes, QTextDocument *document, const RtfReadLimits &limits = {});

// The whole document as RTF (code page 1252, characters outside it as \uN?). Runs without
// a font family or size take the document's default font.
QByteArray writeRtf(const QTextDocument *document);

// Appends the whole of source at cursor as new paragraphs with their formats and lists;
// the cursor ends after them. For composing documents (a title over a note).
void appendDocument(QTextCursor &cursor, const QTextDocument &source);

// Conversions between the document's pixels (96 per inch) and the twips (1440 per inch)
// and points of word processors.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace verbo
