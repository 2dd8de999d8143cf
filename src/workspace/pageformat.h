// The formatting jobs of the workbook's editors that work on the documents themselves:
// the zoom (font sizes scaled in the document, scaled back when it is written), the
// glossary lookup's marks and their removal, the highlight marker and the text limits.
#pragma once

#include "workspace/glossarylookup.h"

#include <QColor>
#include <QString>

#include <vector>

class QTextCursor;
class QTextDocument;

namespace verbo {

// The highlight marker's colour ($00FFFF as BGR).
inline const QColor kHighlightColor(255, 255, 0);
// The lookup's marks: bold, underlined and blue.
inline const QColor kLookupMarkColor(0, 0, 255);
// Cleared text and the lookup's page: Arial 10 points, regular, black.
constexpr double kPagePoints = 10;
QString pageFontFamily();

// Multiplies every font size of the document (and its default font) by factor; the undo
// history is dropped and the modified flag kept.
void scaleFonts(QTextDocument *document, double factor);
// The document's text as the lookup searches it: one character per position of the
// document (paragraph and line ends as LF).
QString searchableText(const QTextDocument &document);
// The whole text in Arial at points, regular and black (backgrounds stay).
void resetTextFormat(QTextDocument *document, double points);
// Marks the ranges bold, underlined and blue.
void markRanges(QTextDocument *document, const std::vector<LookupMark> &marks);
// Removes the lookup's marks: the whole text black, without bold, italic, underline or
// strike-out (fonts, sizes and backgrounds stay).
void removeLookupMarks(QTextDocument *document);
// Paints the selection's background with the highlight colour, or takes it away.
void setHighlight(QTextCursor cursor, bool on);
// True when the selection (at the caret: the character before it) has the highlight colour.
bool isHighlighted(const QTextCursor &cursor);
// Deletes the characters beyond limit; true when something went.
bool cutToLength(QTextDocument *document, int limit);
// The number of characters of the document (paragraph ends between paragraphs count one).
int documentLength(const QTextDocument &document);

} // namespace verbo
