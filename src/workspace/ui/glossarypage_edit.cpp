// The Glossary tab's detail view and its editing: new, edit, save, cancel, delete, the
// field colours, sentence highlighting, change case and the sliding detail panel.
#include "workspace/ui/glossarypage.h"

#include "core/config.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/ui/voicepopups.h"
#include "speech/voicecatalog.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>

namespace verbo {

namespace {

// Colours here are kept with red in the lowest byte and blue in the third, as bgr() reads them.
// This one is the expression field's base while the buffer duplicates another expression.
constexpr qint32 kDuplicateColour = 0xDDDDFF; // light red
constexpr qint32 kFocusColour = 0xE1FFFF; // light yellow

// Takes the low byte as red, the next as green and the third as blue, ignoring higher bits. For
// example, 0xDDDDFF gives red 0xFF, green 0xDD and blue 0xDD, the light red above.
QColor bgr(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

void setBase(QWidget *w, const QColor &colour)
{
    // Only the Base role is touched, and nothing is set when it already holds the colour. Repeated
    // calls from focus events and keystrokes then leave the palette alone.
    QPalette p = w->palette();
    if (p.color(QPalette::Base) == colour)
        return;
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// The multi-line fields show their lines without the last line break.
QString shownLines(const QString &stored)
{
    // "\r\n" becomes "\n" first, so exactly one trailing break is dropped whichever way it was
    // stored. For example, "a\r\nb\r\n" shows as "a\nb", while "a\n\n" shows as "a\n".
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

DetailFields GlossaryPage::viewFields() const
{
    // The same five fields, in the same order, that fillDetailView fills from DetailFields.
    return {inputExpr->text(), inputTrans->text(), inputAlt->toPlainText(), inputMemo->toPlainText(),
            inputSentences->toPlainText()};
}

void GlossaryPage::fillDetailView()
{
    const DetailFields f = m_editor.fillFields();
    // While m_filling is set, any fieldChanged call returns at once, so these setText calls are
    // not copied back into the buffer. The case cycles are reset so the next change-case press
    // starts afresh on the new text.
    m_filling = true;
    inputExpr->setText(f.expression);
    inputExpr->setCursorPosition(0);
    inputTrans->setText(f.translation);
    inputTrans->setCursorPosition(0);
    inputAlt->setPlainText(shownLines(f.derived));
    inputMemo->setPlainText(shownLines(f.comment));
    inputSentences->setPlainText(shownLines(f.sentences));
    m_filling = false;
    m_caseExpr.reset();
    m_caseTrans.reset();
}

void GlossaryPage::takeViewIntoBuffer()
{
    // The view is stamped with the current time, and the grid row at the buffer's row number is
    // replaced, so the list follows each keystroke.
    m_editor.takeFields(viewFields(), nowDateTime());
    gridGloss->replaceGlossary(m_editor.buffer, m_editor.buffer.rowNumber);
}

void GlossaryPage::fieldChanged(QWidget *field)
{
    // Only edits made by the learner while editing count; changes made by filling the view are
    // ignored.
    if (m_filling || !m_editor.editing())
        return;
    // The expression is recoloured because each keystroke can make it a duplicate or stop it being
    // one. The sentences are re-highlighted only when the expression, the derived forms or the
    // sentences change, since those decide the marked ranges.
    guarded("fieldChange", [this, field] {
        takeViewIntoBuffer();
        if (field == inputExpr)
            colourField(inputExpr, true);
        if (field == inputExpr || field == inputAlt || field == inputSentences)
            highlightSentences();
    });
}

void GlossaryPage::colourField(QWidget *field, bool focused)
{
    // The duplicate colour wins over focus, so the warning stays on the expression field after it
    // loses focus.
    QColor colour = focused && m_editor.editing() ? bgr(kFocusColour) : QColor(Qt::white);
    if (field == inputExpr && m_editor.editing() && m_editor.bufferIsDuplicate())
        colour = bgr(kDuplicateColour);
    setBase(field, colour);
}

// The sentences show every occurrence of the expression and of its derived forms in bold,
// underlined blue on plain 9-point black text; the caret stays where it was.
void GlossaryPage::highlightSentences()
{
    // Reformatting changes the sentence document, so m_filling is raised to keep that change out
    // of fieldChanged. The previous value is restored, not false, so a call during filling leaves
    // filling on.
    const bool wasFilling = m_filling;
    m_filling = true;
    QTextDocument *doc = inputSentences->document();
    const QTextCursor old = inputSentences->textCursor();
    // The caret is kept as plain positions and set again at the end, clamped to the reformatted
    // text.
    const int anchor = old.anchor(), position = old.position();

    QTextCursor all(doc);
    // The reset and all the marks form one edit block, so they count as a single undo step.
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(9);
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setForeground(Qt::black);
    // Everything goes back to plain first, so marks for an earlier expression or derived form
    // vanish.
    all.setCharFormat(plain);
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setFontUnderline(true);
    marked.setForeground(QColor(0, 0, 255));
    const QString textNow = doc->toPlainText();
    // Each (start, length) pair from highlightRanges is merged, not set, so the marked text keeps
    // the plain family and size and only gains bold, underline and blue.
    for (const auto &[start, length] : highlightRanges(textNow, inputExpr->text(), inputAlt->toPlainText())) {
        QTextCursor c(doc);
        c.setPosition(int(start));
        c.setPosition(int(start + length), QTextCursor::KeepAnchor);
        c.mergeCharFormat(marked);
    }
    all.endEditBlock();

    QTextCursor restored(doc);
    // characterCount counts the closing paragraph separator, so the last caret position is one
    // less.
    const int end = doc->characterCount() - 1;
    restored.setPosition(std::clamp(anchor, 0, end));
    restored.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    inputSentences->setTextCursor(restored);
    m_filling = wasFilling;
}

void GlossaryPage::updateEditState()
{
    const bool editing = m_editor.editing();
    // An entry counts as marked for deletion when bit 0 of the buffer's flags is set, as
    // gl_delExecute sets it. A marked entry cannot be edited.
    const bool hasRows = gridGloss->rowCount() > 0 && gridGloss->focusedRow() >= 0;
    const bool marked = m_editor.buffer.flags & 1;
    lockImage->setVisible(editing);
    imgNew->setVisible(m_editor.mode == kModeNew);
    imgEdit->setVisible(m_editor.mode == kModeEdit);
    m_badgeColumn->setFixedWidth(editing ? 70 : 35);
    // While editing, every action that would change the list or the document is off, and only post
    // and cancel work.
    if (editing) {
        for (QAction *a : {gl_new, gl_edit, gl_del, gl_search, gl_refresh, gl_import})
            a->setEnabled(false);
        general_massdelete->setEnabled(false);
        inputSearch->setReadOnly(true);
        gl_post->setEnabled(true);
        gl_cancel->setEnabled(true);
    } else {
        gl_new->setEnabled(true);
        gl_edit->setEnabled(hasRows && !marked);
        gl_del->setEnabled(hasRows);
        gl_del->setChecked(marked);
        general_massdelete->setEnabled(!m_doc->glossary().isEmpty());
        // Find stays usable on an empty glossary while a search text remains, so the learner can
        // still clear that filter.
        const bool searchable = !m_doc->glossary().isEmpty() || !inputSearch->text().isEmpty();
        gl_search->setEnabled(searchable);
        inputSearch->setReadOnly(!searchable);
        gl_post->setEnabled(false);
        gl_cancel->setEnabled(false);
        gl_refresh->setEnabled(voiceMode() == 1 && m_env.voiceService);
        gl_import->setEnabled(true);
    }
    // Sharing follows the edit action: it needs a focused, unmarked row and no edit under way.
    gl_twitter->setEnabled(gl_edit->isEnabled());
    syncDeleteButton();
    gl_say->setEnabled(voiceMode() != 0);
    for (QWidget *w :
         {static_cast<QWidget *>(inputExpr), static_cast<QWidget *>(inputTrans), static_cast<QWidget *>(inputAlt),
          static_cast<QWidget *>(inputMemo), static_cast<QWidget *>(inputSentences)}) {
        // The field is made read-only through whichever of the three edit classes it is, and its
        // base is reset to white. While editing, the expression is recoloured just below.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setReadOnly(!editing);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->setReadOnly(!editing);
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            rich->setReadOnly(!editing);
        setBase(w, Qt::white);
    }
    charCapExpr->setEnabled(editing);
    charCapTrans->setEnabled(editing);
    if (editing) {
        inputExpr->setFocus();
        colourField(inputExpr, true);
    }
}

void GlossaryPage::syncDeleteButton()
{
    const bool deletable = gl_del->isEnabled();
    // The combined delete button stays enabled while either single or multi delete is possible, so
    // its menu can still offer Multi Delete.
    m_deleteButton->setEnabled(deletable || general_massdelete->isEnabled());
    m_deleteButton->setChecked(deletable && gl_del->isChecked());
    m_deleteButton->setToolTip(gl_del->toolTip());
    QIcon face = gl_del->icon();
    if (!deletable) {
        // greyed as a disabled button is, though the arrow still offers Multi Delete
        QIcon grey;
        // A grey face is built from the disabled pixmap at each size the icon provides.
        for (const QSize &size : face.availableSizes())
            grey.addPixmap(face.pixmap(size, QIcon::Disabled));
        face = grey;
    }
    m_deleteButton->setIcon(face);
}

// Voice changes affect the say and refresh actions, and both are decided in updateEditState.
void GlossaryPage::updateVoiceActions() { updateEditState(); }

// True as soon as an opening has begun, and throughout a closing until the height is back at
// kPanelClosed.
bool GlossaryPage::panelOpen() const { return EditPanel->height() > kPanelClosed || m_panelTarget == kPanelOpen; }

void GlossaryPage::setPanel(bool open, bool animated)
{
    // The target is set first, and aniTick moves the height toward it.
    m_panelTarget = open ? kPanelOpen : kPanelClosed;
    setAccessibleChecked(detailLabel, open);
    setAccessibleChecked(detailButton, open);
    detailButton->setIcon(workspaceIcon(open ? QStringLiteral("panel_open") : QStringLiteral("panel_closed"), 16));
    if (animated) {
        if (open)
            m_detailBody->show(); // the fields slide in; shutting hides them at the end
        AniTimer.start();
        return;
    }
    // Stopping the timer keeps a running animation from overwriting the height set here. After
    // closing, the list is taller, so the focused row is scrolled back into view.
    AniTimer.stop();
    EditPanel->setFixedHeight(m_panelTarget);
    m_detailBody->setVisible(open);
    if (!open && gridGloss->focusedRow() >= 0)
        gridGloss->scrollTo(gridGloss->currentIndex());
}

void GlossaryPage::aniTick()
{
    // The fixed height also sets the minimum, so the minimum height is the current height. Each
    // tick moves at most 14 px. For example, opening from 23 to 280 takes 18 steps of 14 to reach
    // 275, then one of 5, which is 19 ticks.
    const int h = EditPanel->minimumHeight();
    const int step = std::clamp(m_panelTarget - h, -14, 14);
    EditPanel->setFixedHeight(h + step);
    if (h + step == m_panelTarget) {
        AniTimer.stop();
        m_detailBody->setVisible(m_panelTarget == kPanelOpen);
        if (m_panelTarget == kPanelClosed && gridGloss->focusedRow() >= 0)
            gridGloss->scrollTo(gridGloss->currentIndex());
    }
}

void GlossaryPage::changeCase(QLineEdit *field, CaseCycle &cycle)
{
    if (!m_editor.editing())
        return;
    // The field gets the trimmed text first, then the cycle's next form computed from it.
    const QString trimmed = field->text().trimmed();
    field->setText(trimmed);
    field->setText(cycle.next(trimmed));
}

void GlossaryPage::gl_newExecute()
{
    // beginNew comes before fillDetailView so the view shows the new buffer. The grid row number
    // is stored in the buffer because takeViewIntoBuffer and gl_cancelExecute find the row by it.
    if (m_editor.editing())
        return;
    m_editor.beginNew(nowDateTime());
    fillDetailView();
    highlightSentences();
    m_editor.buffer.rowNumber = gridGloss->insertGlossary(m_editor.buffer);
    gridGloss->selectRowNumber(m_editor.buffer.rowNumber);
    updateEditState();
    gridGloss->setBusy(true);
    updateCounter();
    if (m_panelTarget != kPanelOpen)
        setPanel(true, true);
    // With no values store, the focus is not set at all. While the window is hidden, the request
    // is stored and served later by serveFocusRequest.
    if (m_env.values) {
        if (window()->isVisible()) {
            inputExpr->setFocus();
        } else {
            m_env.values->setValue(QStringLiteral("inputExprSetFocus"), QStringLiteral("1"));
        }
    }
}

void GlossaryPage::serveFocusRequest()
{
    if (!m_env.values || m_env.values->getValue(QStringLiteral("inputExprSetFocus")) != QLatin1String("1"))
        return;
    // The key is removed first so the request is served once. If the new entry is still being
    // edited, the expression field is cleared.
    m_env.values->remove(QStringLiteral("inputExprSetFocus"));
    inputExpr->setFocus();
    if (m_editor.editing())
        inputExpr->clear();
}

void GlossaryPage::gl_editExecute()
{
    // Refused while editing, with no focused row, or for a marked entry. The view is filled from
    // the buffer before beginEdit.
    if (m_editor.editing() || gridGloss->focusedRow() < 0 || (m_editor.buffer.flags & 1))
        return;
    fillDetailView();
    highlightSentences();
    m_editor.beginEdit();
    updateEditState();
    gridGloss->setBusy(true);
    if (m_panelTarget != kPanelOpen)
        setPanel(true, true);
}

void GlossaryPage::gl_postExecute()
{
    if (!m_editor.editing())
        return;
    // The view goes into the buffer first so the checks see the latest text. A refused save stays
    // in edit mode, with the panel opened at once and focus back on the expression.
    takeViewIntoBuffer();
    if (m_editor.bufferIsDuplicate() || m_editor.buffer.expression.isEmpty()) {
        const bool duplicate = m_editor.bufferIsDuplicate();
        showError(localText(duplicate ? QStringLiteral("[Glossary Messages]msgExistingExpression")
                                      : QStringLiteral("[Glossary Messages]msgEmptyExpression")));
        setPanel(true, false);
        inputExpr->setFocus();
        return;
    }
    RequestVoicesFn request;
    // A voice request is passed only with a voice service in voice mode 1. It downloads
    // automatically when that setting is "1".
    if (m_env.voiceService && voiceMode() == 1) {
        const bool download = configValue(kCfgAutoDownloadVoices) == QLatin1String("1");
        request = [this, download](const GlossaryEntry &copy) {
            showSingleVoiceDownload(window(), *m_env.voiceService, copy, download);
        };
    }
    const VoiceStateFn voiceState = [this](qint32 status, const GlossaryEntry &record) {
        GlossaryEntry r = record;
        r.status = status;
        return voiceBits(r);
    };
    // The row number is kept across post and put back, so the same grid row is replaced
    // afterwards.
    const int rowNumber = m_editor.buffer.rowNumber;
    {
        // m_changing stays true only while post runs, and the rollback also resets it if post
        // throws. This marks the document change as one this page shows itself.
        const QScopedValueRollback<bool> showingItHere(m_changing, true);
        m_editor.post(configValue(kCfgUserName), nowDateTime(), request, voiceState, this);
    }
    m_editor.buffer.rowNumber = rowNumber;
    gridGloss->replaceGlossary(m_editor.buffer, rowNumber);
    gridGloss->setBusy(false);
    refreshAfterChange();
}

bool GlossaryPage::settleEditBeforeClose()
{
    if (!m_editor.editing())
        return true;
    const PopupAnswer answer = showPopup(window(), localText(QStringLiteral("[Glossary Messages]msgSaveBeforeClose")),
                                         0, 0, PopupKind::Question);
    // Any answer but Yes keeps the window open. If still editing after the post, the save was
    // refused and has shown why.
    if (answer != PopupAnswer::Yes)
        return false;
    gl_postExecute();
    return !m_editor.editing();
}

void GlossaryPage::gl_cancelExecute()
{
    if (!m_editor.editing())
        return;
    gridGloss->setBusy(false);
    // The row number and mode are read before cancel, since cancel ends the edit. A new entry's
    // row is removed; an edited one gets the returned entry back at its row, and a null return
    // leaves the row as it is.
    const int rowNumber = m_editor.buffer.rowNumber;
    const int wasMode = m_editor.mode;
    const GlossaryEntry *back = m_editor.cancel();
    if (wasMode == kModeNew) {
        gridGloss->deleteRow(rowNumber);
    } else if (back) {
        GlossaryEntry restored = *back;
        restored.rowNumber = rowNumber;
        gridGloss->replaceGlossary(restored, rowNumber);
        gridGloss->selectRowNumber(rowNumber);
    }
    // Reloads the buffer from whatever row now has focus.
    gridGlossRowChange(gridGloss->focusedRow(), -1);
    updateEditState();
    updateCounter();
}

void GlossaryPage::markInDocument(qint32 id, bool marked)
{
    // An id no longer in the glossary is skipped. Unmarking also clears the row colour to 0.
    const qsizetype index = m_doc->glossary().indexOfId(id);
    if (index >= 0)
        m_doc->setMark(index, marked, marked ? kMarkedRowColor : 0);
}

void GlossaryPage::gl_delExecute()
{
    // Triggering the checkable action has toggled it, so a refused delete unchecks it again.
    if (m_editor.editing() || gridGloss->focusedRow() < 0) {
        gl_del->setChecked(false);
        return;
    }
    gridGloss->selectRowNumber(m_editor.buffer.rowNumber);
    GlossaryEntry &b = m_editor.buffer;
    // The entry is marked in the buffer, the grid and the document before the question, so its row
    // shows the marked colour while the learner decides.
    b.flags |= 1;
    b.rowColor = kMarkedRowColor;
    gridGloss->replaceGlossary(b, b.rowNumber);
    markInDocument(b.id, true);
    gl_del->setChecked(true);
    const PopupAnswer answer = showPopup(window(), localText(QStringLiteral("[Glossary Messages]msgDeleteExpression")),
                                         0, 0, PopupKind::Question);
    if (answer == PopupAnswer::Yes) {
        const GlossaryGridModel *model = gridGloss->glossaryModel();
        // Every row with bit 0 set is removed, not just this one. The loop walks from last to
        // first so the positions not yet visited stay valid. The document then drops all its
        // marked entries.
        for (int position = gridGloss->rowCount() - 1; position >= 0; --position)
            if (model->recordRef(position).flags & 1)
                gridGloss->deleteRow(model->rowNumberAt(position));
        {
            const QScopedValueRollback<bool> showingItHere(m_changing, true);
            m_doc->removeMarked(this);
        }
        refreshAfterChange();
        gridGlossRowChange(gridGloss->focusedRow(), -1);
    } else {
        // On No, the mark and colour are cleared again in all three places.
        b.flags &= ~1;
        b.rowColor = 0;
        gridGloss->replaceGlossary(b, b.rowNumber);
        markInDocument(b.id, false);
    }
    gl_del->setChecked(false);
    updateEditState();
    updateCounter();
}

bool GlossaryPage::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the search box closes it, as a second click on Find does.
    if (watched == inputSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && gl_search->isChecked() && gl_search->isEnabled()) {
        // Escape closes the search box only when Find is checked and enabled, and the key is
        // consumed.
        gl_search->trigger();
        return true;
    }
    if (watched == detailLabel && event->type() == QEvent::MouseButtonRelease) {
        // A click on the detail title toggles the panel toward the opposite of its current target,
        // even while it is still sliding.
        setPanel(m_panelTarget != kPanelOpen, true);
        return true;
    }
    // Focus changes in the five fields recolour them only while editing. The events are still
    // passed on afterwards.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (QWidget *w :
             {static_cast<QWidget *>(inputExpr), static_cast<QWidget *>(inputTrans), static_cast<QWidget *>(inputAlt),
              static_cast<QWidget *>(inputMemo), static_cast<QWidget *>(inputSentences)})
            if (watched == w && m_editor.editing())
                colourField(w, event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
