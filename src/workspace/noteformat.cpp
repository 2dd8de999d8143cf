/*
 * Formatting operations done through a QTextCursor. The indent steps read the first-line indent of
 * the cursor's paragraph in points and merge a new value into the selection. Bullets and clearing
 * walk every paragraph the selection touches through forEachBlock, inside one edit block so that
 * one undo reverts them. selectionFormat derives the toolbar state from a character format and the
 * cursor's paragraph.
 */
#include "workspace/noteformat.h"

#include "core/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace verbo {

// There are seven rows of ten colours, stored row by row, so index 10 r + c picks row r and column
// c.
const std::array<QRgb, 70> kNotePalette = {
    0xffffff, 0xffcccc, 0xffcc99, 0xffff99, 0xffffcc, 0x99ff99, 0x99ffff, 0xccffff, 0xccccff, 0xffccff,
    0xcccccc, 0xff6666, 0xff9966, 0xffff66, 0xffff33, 0x66ff99, 0x33ffff, 0x66ffff, 0x9999ff, 0xff99ff,
    0xc0c0c0, 0xff0000, 0xff9900, 0xffcc66, 0xffff00, 0x33ff33, 0x66cccc, 0x33ccff, 0x6666cc, 0xcc66cc,
    0x999999, 0xcc0000, 0xff6600, 0xffcc33, 0xffcc00, 0x33cc00, 0x00cccc, 0x3366ff, 0x6633ff, 0xcc33cc,
    0x666666, 0x990000, 0xcc6600, 0xcc9933, 0x999900, 0x009900, 0x339999, 0x3333ff, 0x6600cc, 0x993399,
    0x333333, 0x660000, 0x993300, 0x996633, 0x666600, 0x006600, 0x336666, 0x000099, 0x333399, 0x663366,
    0x000000, 0x330000, 0x663300, 0x663333, 0x333300, 0x003300, 0x003333, 0x000066, 0x330099, 0x330033,
};

namespace {

// Every paragraph the cursor's selection touches, first to last.
template <class F>
void forEachBlock(const QTextCursor &cursor, F f)
{
    QTextDocument *doc = cursor.document();
    // With no selection, start and end fall in the same block, so only the caret's paragraph is
    // visited. A selection ending right at the start of a paragraph still includes that paragraph.
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    while (block.isValid()) {
        f(block);
        if (block == last)
            break;
        block = block.next();
    }
}

void setFirstLineIndent(QTextCursor &cursor, double points)
{
    QTextBlockFormat f;
    // Points become pixels here. mergeBlockFormat changes only the indent, on every selected
    // paragraph, and keeps their other block settings.
    f.setTextIndent(points * kPixelsPerPoint);
    cursor.mergeBlockFormat(f);
}

} // namespace

double firstLineIndentPoints(const QTextCursor &cursor)
{
    // The value is rounded to two decimals so that pixel conversion noise does not block a step: a
    // stored 99.9999 reads as 100, so increasing stops there.
    return std::round(cursor.blockFormat().textIndent() / kPixelsPerPoint * 100) / 100;
}

bool increaseIndent(QTextCursor cursor)
{
    const double now = firstLineIndentPoints(cursor);
    // Only the cursor's paragraph is checked, and every selected paragraph gets that value plus
    // 10. For example, a caret paragraph at 20 puts all selected paragraphs at 30.
    if (now >= kIndentLimitPoints)
        return false;
    setFirstLineIndent(cursor, now + kIndentStepPoints);
    return true;
}

bool decreaseIndent(QTextCursor cursor)
{
    const double now = firstLineIndentPoints(cursor);
    // A paragraph at 5 points returns false, so the indent never goes below zero.
    if (now < kIndentStepPoints)
        return false;
    setFirstLineIndent(cursor, now - kIndentStepPoints);
    return true;
}

void setBullets(QTextCursor cursor, bool on)
{
    cursor.beginEditBlock();
    QTextBlockFormat indent;
    // The 10-point left margin is merged whether bullets go on or off, so switching them off keeps
    // the margin.
    indent.setLeftMargin(kBulletIndentPoints * kPixelsPerPoint);
    cursor.mergeBlockFormat(indent);
    if (on) {
        // A new disc list is created only when the cursor is not already inside a list.
        if (!cursor.currentList()) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(1);
            cursor.createList(list);
        }
    } else {
        forEachBlock(cursor, [](const QTextBlock &block) {
            if (QTextList *list = block.textList()) {
                list->remove(block);
                QTextBlockFormat f = block.blockFormat();
                // After a block leaves its list, its list-level indent is set to 0; its left
                // margin is kept.
                f.setIndent(0);
                QTextCursor(block).setBlockFormat(f);
            }
        });
    }
    cursor.endEditBlock();
}

QTextCharFormat clearedCharFormat(const QString &family)
{
    QTextCharFormat f;
    // An empty family leaves the family unset rather than naming one.
    if (!family.isEmpty())
        f.setFontFamilies({family});
    f.setFontPointSize(kClearedPoints);
    f.setForeground(QColor(Qt::black));
    return f;
}

void clearFormatting(QTextCursor cursor, const QString &family)
{
    cursor.beginEditBlock();
    const QTextCharFormat cleared = clearedCharFormat(family);
    // Only selected text gets the cleared character format; with a bare caret, only the paragraph
    // settings below change.
    if (cursor.hasSelection())
        cursor.setCharFormat(cleared);
    forEachBlock(cursor, [&cleared](const QTextBlock &block) {
        if (QTextList *list = block.textList())
            list->remove(block);
        QTextCursor c(block);
        // Replacing the whole block format drops margins, indents and alignment, which leaves the
        // paragraph left aligned.
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(cleared);
    });
    cursor.endEditBlock();
}

SelectionFormat selectionFormat(const QTextCursor &cursor, const QTextCharFormat &f)
{
    SelectionFormat s;
    // DemiBold or any heavier weight counts as bold.
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    // A size that is not set gives 0; a set size is rounded, so 10.5 shows as 11.
    s.size = f.fontPointSize() > 0 ? int(std::lround(f.fontPointSize())) : 0;
    const QStringList families = f.fontFamilies().toStringList();
    s.family = families.isEmpty() ? QString() : families.first();
    s.bullet = cursor.currentList() != nullptr;
    // Centre wins first. Right counts only without the justify bit, and everything else, justified
    // text included, stays Left.
    const Qt::Alignment align = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        s.alignment = SelectionFormat::Centre;
    else if ((align & Qt::AlignRight) && !(align & Qt::AlignJustify))
        s.alignment = SelectionFormat::Right;
    return s;
}

} // namespace verbo
