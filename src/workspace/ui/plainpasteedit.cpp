#include "workspace/ui/plainpasteedit.h"

#include <QMimeData>

namespace verbo {

TZefPlainPasteEdit::TZefPlainPasteEdit(QWidget *parent) : QTextEdit(parent)
{
}

bool TZefPlainPasteEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void TZefPlainPasteEdit::insertFromMimeData(const QMimeData *source)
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
