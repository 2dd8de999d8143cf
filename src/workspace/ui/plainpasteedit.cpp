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
    QString text = source->text();
    if (m_maxCharacters > 0) {
        // what the selection frees counts; what goes beyond the limit is not pasted
        const qsizetype room = qsizetype(m_maxCharacters) - (document()->characterCount() - 1) +
                               (cursor.selectionEnd() - cursor.selectionStart());
        if (room <= 0)
            return;
        if (text.size() > room) {
            qsizetype cut = room;
            if (cut > 0 && text.at(cut - 1).isHighSurrogate())
                --cut;
            text.truncate(cut);
        }
    }
    // binary clipboard content: control characters other than tabs and line ends go
    for (QChar &c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    // the text takes the format at the caret, never the source's
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace verbo
