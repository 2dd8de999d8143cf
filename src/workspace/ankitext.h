// The plain-text notes files of the Anki flashcard program: header lines such as
// "#separator:tab", "#html:true" and "#columns:Front<TAB>Back" above delimited rows whose
// fields may hold HTML.
#pragma once

#include "workspace/importtext.h"

#include <QSet>

namespace verbo {

// Reads the header lines ("#key:value" with a key Anki knows, at the top; a file without them is delimited text with a
// detected separator), the rows, and reduces the fields to text when the file holds HTML: "#html: true", or no such
// line and markup in the fields. Columns the header names as tags, deck, note type or GUID are never suggested for a
// field.
VocabularyTable readAnkiText(const QByteArray &bytes, TextEncoding encoding);

// "[sound:...]" references go, "<br>" and block ends become line breaks, other tags go,
// entities are decoded ("&amp;", "&nbsp;", "&#233;", "&#xE9;"); a "<" or "&" that starts no
// tag or entity is kept.
QString ankiHtmlToText(const QString &html);

// The records (those in ids, or all) with the header lines Anki reads: tab separated, HTML
// fields (line breaks as "<br>"), and the column names.
QByteArray writeAnkiText(const std::vector<GlossaryEntry> &records, const QSet<qint32> *ids = nullptr);

} // namespace verbo
