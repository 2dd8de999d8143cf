#include "workspace/ui/plainpasteedit.h"

#include <QMimeData>

namespace verbo {

PlainPasteEdit::PlainPasteEdit(QWidget *parent) : QTextEdit(parent) {}

bool PlainPasteEdit::canInsertFromMimeData(const QMimeData *source) const { return source && source->hasText(); }

void PlainPasteEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    // the text takes the format at the caret, never the source's
    cursor.insertText(source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace verbo
