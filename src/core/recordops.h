// Small operations on the shared records: identifiers, level bits of the status word,
// content keys, flag pictures and the conversions between catalog entries and grid rows.
#pragma once

#include <functional>

#include "core/records.h"

#include <vector>

namespace verbo {

// The next identifier of the file whose header this is: lastId + 1, kept as the new lastId.
qint32 newId(FileHeader &header);

// Keeps bits 0..4 of status and puts the level bar (level clamped to 0..5) into bits 5..9.
qint32 levelToStatus(qint32 status, int level);
// The level (0..5) of the expression with an id; 0 when it has none. Empty: no levels.
using LevelLookup = std::function<int(qint32 id)>;
// The level (0..5) that the bar in bits 5..9 of status shows.
int levelFromStatus(qint32 status);

// True when text has a character other than white space (a field that shows something).
bool notBlank(const QString &text);
// MD5 of the UTF-8 of expression*derived*translation*comment*sentences, 32 lower-case hex digits.
QByteArray expressionKey(const GlossaryEntry &record);

// Image index of a page row that has a podcast attached.
constexpr qint32 kPodcastImage = 132;

// Note list row: text1 = created as decimal text, text2 = title.
BasicRow noteCatToRow(const NoteCatalogEntry &note);
NoteCatalogEntry rowToNoteCat(const BasicRow &row);
// Page list row: text1 = title, text2 = podcastCaption, text3 = created as short date and
// long time, text4 = created as decimal text + "*" + podcast.
BasicRow bookCatToRow(const PageCatalogEntry &page);
PageCatalogEntry rowToBookCat(const BasicRow &row);

} // namespace verbo
