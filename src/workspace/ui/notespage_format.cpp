// The Notes tab's formatting: the toolbar's commands on the editor's selection and the
// toolbar following the selection.
#include "workspace/ui/notespage.h"

#include "workspace/ui/colorpalette.h"
#include "workspace/ui/formatpictures.h"
#include "workspace/ui/plainpasteedit.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace verbo {

// Fills the font list with every family and picks the default family, and the document's default
// font becomes that family at kClearedPoints.
void NotesPage::fillFontList()
{
    const QStringList families = QFontDatabase::families();
    note_fontlist->addItems(families);
    // Arial, or the font the system shows for it
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    // A family not listed in the database falls back to the system's general font.
    m_defaultFamily = families.contains(arial) ? arial : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // findText gives -1 for an unlisted family, which leaves the combo blank; shownFontFamily
    // covers that case.
    note_fontlist->setCurrentIndex(note_fontlist->findText(m_defaultFamily));
    QFont base(m_defaultFamily);
    base.setPointSizeF(kClearedPoints);
    // updateToolbar reads this default font whenever the selection has no size or family of its
    // own.
    note_rtf->document()->setDefaultFont(base);
}

QString NotesPage::shownFontFamily() const
{
    const QString shown = note_fontlist->currentText();
    // A blank combo, as after index -1, yields the default family.
    return shown.isEmpty() ? m_defaultFamily : shown;
}

// An empty editor whose text will be typed in the cleared format.
void NotesPage::resetEditor()
{
    QTextDocument *doc = note_rtf->document();
    // Undo is off while the editor is cleared and formatted, so none of this becomes an undo step;
    // the previous setting is restored afterwards.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    const QTextCharFormat cleared = clearedCharFormat(shownFontFamily());
    QTextCursor cursor(doc);
    // The empty block gets a plain block format, and its character format and the typing format
    // are both the cleared one.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(cleared);
    note_rtf->setTextCursor(cursor);
    note_rtf->setCurrentCharFormat(cleared);
    doc->setUndoRedoEnabled(undo);
    // Marked unmodified after the reset, because clearing and formatting count as changes.
    doc->setModified(false);
    updateToolbar();
}

void NotesPage::updateToolbar()
{
    // Skipped while the catalog loads, without an editor, or when there are no notes.
    if (m_catalog.loading() || !note_rtf || m_catalog.count() == 0)
        return; // without notes the toolbar stays emptied
    const SelectionFormat s = selectionFormat(note_rtf->textCursor(), note_rtf->currentCharFormat());
    const QFont base = note_rtf->document()->defaultFont();
    // While this flag is set, fontChosen and sizeChosen ignore the signals these setters fire, so
    // the toolbar does not write back to the selection.
    m_followingUp = true;
    note_bold->setChecked(s.bold);
    note_italic->setChecked(s.italic);
    note_underline->setChecked(s.underline);
    note_strike->setChecked(s.strike);
    // A size of zero or less takes the default point size rounded; for example, 10.5 becomes 11.
    const int size = s.size > 0 ? s.size : int(std::lround(base.pointSizeF()));
    // Sizes above kMaxFontSize show 0, which sizeChosen treats as empty.
    note_fontsize2->setValue(size <= kMaxFontSize ? size : 0);
    note_bullet->setChecked(s.bullet);
    note_fontlist->setCurrentIndex(note_fontlist->findText(s.family.isEmpty() ? base.family() : s.family));
    (s.alignment == SelectionFormat::Centre  ? note_center
     : s.alignment == SelectionFormat::Right ? note_right
                                             : note_left)
        ->setChecked(true);
    m_followingUp = false;
}

void NotesPage::applyCharFormat(const QTextCharFormat &format)
{
    if (note_rtf->isReadOnly())
        return;
    // Merging changes only the properties set in format and keeps the others.
    note_rtf->mergeCurrentCharFormat(format);
}

void NotesPage::styleClicked(QAction *action)
{
    QTextCharFormat f;
    // The action's checked state after the click decides on or off; an unknown action merges an
    // empty format, which changes nothing.
    const bool on = action->isChecked();
    if (action == note_bold)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (action == note_italic)
        f.setFontItalic(on);
    else if (action == note_underline)
        f.setFontUnderline(on);
    else if (action == note_strike)
        f.setFontStrikeOut(on);
    applyCharFormat(f);
}

void NotesPage::fontChosen(int index)
{
    // Index -1 comes from a cleared combo and applies nothing; focus goes back to the editor
    // afterwards.
    if (m_followingUp || index < 0)
        return;
    QTextCharFormat f;
    f.setFontFamilies({note_fontlist->itemText(index)});
    applyCharFormat(f);
    note_rtf->setFocus();
}

void NotesPage::sizeChosen()
{
    if (m_followingUp)
        return;
    const int size = note_fontsize2->value();
    if (size <= 0)
        return; // an empty size applies nothing
    QTextCharFormat f;
    f.setFontPointSize(size);
    applyCharFormat(f);
}

void NotesPage::alignmentClicked(QAction *action)
{
    if (note_rtf->isReadOnly())
        return;
    note_rtf->setAlignment(action == note_center  ? Qt::AlignHCenter
                           : action == note_right ? Qt::AlignRight
                                                  : Qt::AlignLeft);
    // Re-checks the clicked action so that it stays checked.
    action->setChecked(true);
}

void NotesPage::bulletClicked()
{
    if (note_rtf->isReadOnly())
        return;
    // The button's state after the click decides, and the toolbar is then read again from the
    // selection.
    setBullets(note_rtf->textCursor(), note_bullet->isChecked());
    updateToolbar();
}

void NotesPage::indentClicked(bool increase)
{
    if (note_rtf->isReadOnly())
        return;
    if (increase)
        increaseIndent(note_rtf->textCursor());
    else
        decreaseIndent(note_rtf->textCursor());
}

void NotesPage::clearFormatClicked()
{
    if (note_rtf->isReadOnly())
        return;
    QTextCursor cursor = note_rtf->textCursor();
    // Without a selection, the whole document is cleared and the caret is then put back at its old
    // position.
    const bool whole = !cursor.hasSelection();
    const int caret = cursor.position();
    if (whole)
        cursor.select(QTextCursor::Document);
    clearFormatting(cursor, shownFontFamily());
    if (whole) {
        // the caret stays where it was
        QTextCursor back(note_rtf->document());
        back.setPosition(caret);
        note_rtf->setTextCursor(back);
    }
    // Text typed afterwards also takes the cleared format.
    note_rtf->setCurrentCharFormat(clearedCharFormat(shownFontFamily()));
    updateToolbar();
}

void NotesPage::colorClicked()
{
    QTextCharFormat f;
    // Applies the colour the colour button currently shows.
    f.setForeground(m_textColor);
    applyCharFormat(f);
}

void NotesPage::paletteChosen(const QColor &color)
{
    setTextColor(color);
    colorClicked();
    note_rtf->setFocus();
}

void NotesPage::setTextColor(const QColor &color)
{
    m_textColor = color;
    // The picture is drawn in device pixels, and a ratio below 1 counts as 1; for example, a ratio
    // of 1.5 gives 36×36 pixels shown as 24×24.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    QPixmap picture(QSize(24, 24) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawTextColorPicture(p, color);
    p.end();
    note_color->setIcon(QIcon(picture));
}

} // namespace verbo
