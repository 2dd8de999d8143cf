// The formatting commands of the note editor that work on the document itself: indent
// steps, bullets, clearing and what the toolbar shows for a selection, and the colour
// palette of the text colour button.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <array>

class QTextCursor;

namespace verbo {

// The palette, 10 columns by 7 rows: the cell in column c and row r has entry 10 r + c.
extern const std::array<QRgb, 70> kNotePalette;
constexpr int kNotePaletteColumns = 10;
constexpr int kNotePaletteRows = 7;

// Indents change in steps of 10 points; increasing stops at a first-line indent of 100
// points or more, decreasing below 10.
constexpr double kIndentStepPoints = 10;
constexpr double kIndentLimitPoints = 100;
// Bullets put the paragraph's left indent here.
constexpr double kBulletIndentPoints = 10;
// The size of cleared text.
constexpr double kClearedPoints = 10;

// The first-line indent of the cursor's paragraph in points.
double firstLineIndentPoints(const QTextCursor &cursor);
// The steps, on every paragraph of the selection (the caret's paragraph without one), from
// the value of the cursor's paragraph. False when the limit allowed no step.
bool increaseIndent(QTextCursor cursor);
bool decreaseIndent(QTextCursor cursor);
// Left indent of 10 points and bullets switched on or off, on the selection's paragraphs.
void setBullets(QTextCursor cursor, bool on);
// The format of cleared text: the family, 10 points, black, no style.
QTextCharFormat clearedCharFormat(const QString &family);
// Clears the cursor's selection: its text gets clearedCharFormat, its paragraphs no
// bullets, no indents and left alignment.
void clearFormatting(QTextCursor cursor, const QString &family);

// What the toolbar shows for a selection or caret.
struct SelectionFormat {
    bool bold = false, italic = false, underline = false, strike = false;
    int size = 0; // points, rounded; 0 when unknown
    QString family;
    bool bullet = false;
    enum Alignment { Left, Centre, Right } alignment = Left; // justified counts as left
};
// charFormat is the format for typing at the caret (the editor's current format).
SelectionFormat selectionFormat(const QTextCursor &cursor, const QTextCharFormat &charFormat);

} // namespace verbo
