/*
 * Works on the editors' QTextDocuments in place: scaling font sizes for the zoom, plain text for
 * the glossary lookup, lookup marks and their removal, the highlight marker, and length limits.
 * Most edits go through quietEdit, which keeps the modified flag and leaves no undo step.
 * setHighlight and cutToLength edit normally, so the user can undo them. Functions that rewrite
 * formats first collect fragment ranges and only then edit, because editing splits and merges the
 * fragments being walked. documentLength, which leaves out the final paragraph end, is the
 * position range all of them clamp to.
 */
#include "workspace/pageformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace verbo {

QString pageFontFamily() { return QStringLiteral("Arial"); }

namespace {

// Edits the document without undo steps and without changing its modified flag.
template <typename F>
void quietEdit(QTextDocument *document, F &&edit)
{
    const bool modified = document->isModified();
    const bool undo = document->isUndoRedoEnabled();
    // Turning undo off clears the document's undo stack, so the history from before a quiet edit
    // is lost too.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    edit(cursor);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    // The saved flag is restored because format changes would otherwise mark the page as edited
    // and trigger a save.
    document->setModified(modified);
}

void select(QTextCursor &cursor, int from, int to)
{
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
}

} // namespace

void scaleFonts(QTextDocument *document, double factor)
{
    if (factor == 1.0)
        return;
    struct Run {
        int start, end;
        double points;
    };
    // The runs are gathered before editing, because mergeCharFormat splits and merges fragments
    // and would disturb the iteration. Only fragments with an explicit point size are taken; the
    // rest follow the default font, which is scaled separately. For example, a 10-point run with
    // factor 1.15 becomes 11.5 points.
    std::vector<Run> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (format.hasProperty(QTextFormat::FontPointSize))
                runs.push_back({f.position(), f.position() + f.length(), format.fontPointSize()});
        }
    QFont font = document->defaultFont();
    // A font given in pixels reports a point size of -1 and is left as it is.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    quietEdit(document, [&](QTextCursor &cursor) {
        for (const Run &run : runs) {
            select(cursor, run.start, run.end);
            QTextCharFormat size;
            size.setFontPointSize(run.points * factor);
            cursor.mergeCharFormat(size);
        }
    });
    document->setDefaultFont(font);
}

QString searchableText(const QTextDocument &document)
{
    // toRawText keeps each paragraph end (U+2029) and line break (U+2028) as one character.
    // Replacing them one for one keeps every index equal to the document position used by
    // markRanges.
    QString text = document.toRawText();
    for (QChar &c : text)
        if (c.unicode() == QChar::ParagraphSeparator || c.unicode() == QChar::LineSeparator)
            c = QLatin1Char('\n');
    // the raw text ends without the last paragraph's end
    return text;
}

void resetTextFormat(QTextDocument *document, double points)
{
    quietEdit(document, [&](QTextCursor &cursor) {
        cursor.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontFamilies({pageFontFamily()});
        f.setFontPointSize(points);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        f.setForeground(Qt::black);
        // Merging changes only the properties set above, so backgrounds such as the highlight
        // survive.
        cursor.mergeCharFormat(f);
    });
}

void markRanges(QTextDocument *document, const std::vector<LookupMark> &marks)
{
    const int length = documentLength(*document);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setFontUnderline(true);
    f.setForeground(kLookupMarkColor);
    quietEdit(document, [&](QTextCursor &cursor) {
        for (const LookupMark &m : marks) {
            // Marks are clamped to the document, so a stale mark from 5 to 9999 on a 100-character
            // text covers 5 to 100. Empty and reversed ranges are skipped.
            const int from = int(std::clamp<qsizetype>(m.start, 0, length));
            const int to = int(std::clamp<qsizetype>(m.end, 0, length));
            if (from >= to)
                continue;
            select(cursor, from, to);
            cursor.mergeCharFormat(f);
        }
    });
}

void removeLookupMarks(QTextDocument *document)
{
    quietEdit(document, [&](QTextCursor &cursor) {
        cursor.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setForeground(Qt::black);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        cursor.mergeCharFormat(f);
    });
}

void setHighlight(QTextCursor cursor, bool on)
{
    if (!cursor.hasSelection())
        return;
    if (on) {
        QTextCharFormat f;
        f.setBackground(kHighlightColor);
        cursor.mergeCharFormat(f);
        return;
    }
    // the marker goes: the text shows the editor's own background again
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    QTextDocument *document = cursor.document();
    struct Run {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    // Blocks are walked only from the one holding the selection start until a block begins at or
    // after its end. Each fragment is cut to its overlap with the selection: fragment 0..20 with
    // selection 5..10 gives run 5..10.
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int start = std::max(from, f.position()), end = std::min(to, f.position() + f.length());
            if (start < end && f.charFormat().hasProperty(QTextFormat::BackgroundBrush)) {
                QTextCharFormat format = f.charFormat();
                format.clearBackground();
                runs.push_back({start, end, format});
            }
        }
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Run &run : runs) {
        select(edit, run.start, run.end);
        // setCharFormat replaces the whole format because merging cannot remove a property. The
        // run's format is the fragment's own format minus its background, so fonts and colours
        // stay.
        edit.setCharFormat(run.format);
    }
    edit.endEditBlock();
}

bool isHighlighted(const QTextCursor &cursor)
{
    QTextCursor probe(cursor.document());
    // the first character of a selection, the one before the caret without one
    const int at = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    probe.setPosition(std::clamp(at, 0, documentLength(*cursor.document())));
    const QTextCharFormat f = probe.charFormat();
    // Only RGB is compared, so alpha differences are ignored. A background property set to NoBrush
    // does not count as highlighted.
    return f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush &&
           f.background().color().rgb() == kHighlightColor.rgb();
}

bool cutToLength(QTextDocument *document, int limit)
{
    // Example: limit 100 on a 120-character text removes the last 20 characters. Nothing happens
    // at or below the limit.
    if (documentLength(*document) <= limit)
        return false;
    QTextCursor cut(document);
    cut.setPosition(limit);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    return true;
}

// characterCount includes the final paragraph end that cannot be deleted; without it an empty
// document has length 0.
int documentLength(const QTextDocument &document) { return document.characterCount() - 1; }

} // namespace verbo
