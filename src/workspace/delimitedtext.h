// Delimited text (CSV, TSV and their semicolon cousin) in and out: one reader and one writer
// that quote as RFC 4180 does. A field in double quotes may hold the delimiter, line breaks
// and quotes (written twice); a quote inside an unquoted field is kept as it stands.
//
//     VocabularyTable table = readDelimitedText(bytes, QChar(), TextEncoding::Auto);
//     ImportResult r = tableToItems(table, table.mapping, table.firstRowIsHeader);
#pragma once

#include "workspace/importtext.h"

#include <QSet>

namespace verbo {

// The rows of text split at delimiter; line numbers count from firstLine. Empty lines are
// passed over. An unclosed quote, text after a closing quote and a field too long for the
// glossary refuse the text with the line concerned. maxRows > 0 stops after so many rows
// (a quote left open at that point is no error).
VocabularyTable splitDelimitedText(const QString &text, QChar delimiter, qsizetype firstLine = 1,
                                   qsizetype maxRows = 0);

// Tab, semicolon or comma: the one that splits the first lines most evenly into two or
// more fields; a null QChar when no line holds any of them.
QChar detectDelimiter(const QString &text);
// How a delimiter is named in messages: "Tab", "\",\"", "\";\"".
QString delimiterText(QChar delimiter);
// "tab", "comma", "semicolon" (or the character itself); false for anything else.
bool parseDelimiterName(const QString &name, QChar *delimiter);

// Decodes and splits a whole file. delimiter null: detected. A text in which no line holds
// the delimiter is refused, as it would give one-field items. The first row counts as a
// header when one of its cells names a glossary field; the mapping follows the header,
// else the column order expression, translation, comment, derived forms, sentences.
VocabularyTable readDelimitedText(const QByteArray &bytes, QChar delimiter, TextEncoding encoding);
// Splits already decoded text the same way (the Anki reader after its header lines).
VocabularyTable tableFromText(const QString &text, QChar delimiter, qsizetype firstLine);

// A field as written: in double quotes (inner quotes doubled) when it holds the delimiter,
// a quote, a line break or leading or trailing spaces.
QString quoteDelimitedField(const QString &field, QChar delimiter);

// The records (those whose id is in ids, or all) with a header line "Expression,
// Translation, Comment, Derived forms, Sentences", as UTF-8 with CR LF line ends. The last
// line break of a multi-line field is left out.
QByteArray writeDelimitedText(const std::vector<GlossaryEntry> &records, QChar delimiter,
                              const QSet<qint32> *ids = nullptr);

} // namespace verbo
