// The Workbook tab's glossary lookup: the page searched for every expression and derived
// form of the glossary inside the popup, the marks, the words list and Clear.
#include "workspace/ui/workbookpage.h"

#include "core/popupjob.h"
#include "speech/platform/voiceslots.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/pageformat.h"
#include "workspace/ui/plainpasteedit.h"

#include <QAction>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace verbo {

// Marks the glossary's expressions in the page editor and fills the words list with what was
// found. lookupPage clones the editor's document, takes its lowercased searchable text, resets the
// clone's format and runs the index search on that text. It then marks the returned ranges on the
// clone and installs the clone as the editor's document, restoring the selection, scroll position
// and modified flag. showLookupResult turns the found term ids into list rows sorted by the list's
// collator. glossaryLookup runs lookupPage inside a progress popup, and clearLookup resets the
// live page's format and empties the list.
LookupResult WorkbookPage::lookupPage(const std::function<bool(qsizetype done)> &shouldStop)
{
    // Holding this shared pointer keeps the index alive for the whole search and for the
    // showLookupResult call at the end, even if m_lookup moves on to another index meanwhile.
    const std::shared_ptr<const LookupIndex> index = m_lookup.current();
    QTextDocument *page = mirrorbookField->document();
    // The selection, scroll value and modified flag are captured now because they belong to the
    // old document, which setDocument replaces further down.
    const QTextCursor before = mirrorbookField->textCursor();
    const int anchor = before.anchor(), position = before.position();
    const int scroll = mirrorbookField->verticalScrollBar()->value();
    const bool modified = page->isModified();

    // the page is marked in a hidden copy that then replaces it, so the editor lays it out once
    std::unique_ptr<QTextDocument> hidden(page->clone());
    // The text comes from the clone, so the mark ranges the search returns are positions in the
    // same document that markRanges formats.
    const QString text = lookupLowerCase(searchableText(*hidden));
    // This is the same reset clearLookup uses, so marks from an earlier lookup are gone before new
    // ones are drawn; the size is kPagePoints scaled by the zoom percentage, so zoom 150 gives 1.5
    // times kPagePoints.
    resetTextFormat(hidden.get(), kPagePoints * m_catalog.zoom() / 100.0);
    // The list is emptied before the search starts, so no stale words stay visible while the
    // progress callback processes events.
    gridWordlist->clear();
    const LookupResult result =
        index->search(text, wb_outdict_any->isChecked() ? LookupMode::Contains : LookupMode::ExactMatch, shouldStop);
    markRanges(hidden.get(), result.marks);

    // release gives up the unique_ptr's ownership; setParent then makes the editor the Qt parent
    // that deletes the document.
    QTextDocument *shown = hidden.release();
    shown->setParent(mirrorbookField);
    // The flag stays set if the page was already modified, and it is also set whenever at least
    // one mark was made.
    shown->setModified(modified || !result.marks.empty());
    mirrorbookField->setDocument(shown);
    QTextCursor restored(shown);
    // Both ends are clamped to the new document's length, so an anchor of 500 in a page of length
    // 420 lands at 420.
    const int length = documentLength(*shown);
    restored.setPosition(std::clamp(anchor, 0, length));
    // Setting the anchor first and then the position with KeepAnchor restores the selection in its
    // original direction.
    restored.setPosition(std::clamp(position, 0, length), QTextCursor::KeepAnchor);
    mirrorbookField->setTextCursor(restored);
    // The old scroll value is put back after the cursor is set, so the view returns to where it
    // was.
    mirrorbookField->verticalScrollBar()->setValue(scroll);
    showLookupResult(*index, result);
    return result;
}

// Builds one row per term id in result.terms: the description goes in text1, which wordChanged
// shows in the status line, and the written form goes in text2, which speakWord pronounces.
void WorkbookPage::showLookupResult(const LookupIndex &index, const LookupResult &result)
{
    gridWordlist->clear();
    struct Word {
        QString written, description;
    };
    std::vector<Word> words;
    words.reserve(result.terms.size());
    for (int term : result.terms)
        words.push_back({index.term(term).written, index.description(term)});
    // in the order the list would sort its word column
    const QCollator collator = gridTextCollator();
    std::stable_sort(words.begin(), words.end(),
                     [&](const Word &a, const Word &b) { return collator.compare(a.written, b.written) < 0; });
    int id = 0;
    for (const Word &w : words) {
        BasicRow row;
        // Ids are numbered 1, 2, 3… in sorted order; an image of -1 leaves the row without a
        // picture.
        row.id = ++id;
        row.image = -1;
        row.text1 = w.description;
        row.text2 = w.written;
        gridWordlist->addBasic(row);
    }
    // The first row is selected only when the list is not empty.
    if (gridWordlist->rowCount() > 0)
        gridWordlist->selectRow(0);
}

void WorkbookPage::glossaryLookup()
{
    // Nothing happens when no page is current, that is, when the id is below zero.
    if (m_catalog.currentId() < 0)
        return;
    PopupOptions options;
    options.job.run = [this](PopupJobContext &context) {
        // The total is never below 1, so the percentage below cannot divide by zero; for example,
        // done 250 of a total of 1000 gives 25.
        const qsizetype total = std::max<qsizetype>(1, documentLength(*mirrorbookField->document()));
        context.setProgressMaximum(100);
        context.setProgress(0);
        // wb_outdic is shown checked only while the lookup runs and is made uncheckable again once
        // it ends.
        wb_outdic->setCheckable(true);
        wb_outdic->setChecked(true);
        lookupPage([&](qsizetype done) {
            context.setProgress(int(done * 100 / total));
            // Processing events keeps the popup responsive and lets its stop request register;
            // returning stopRequested ends the search.
            context.processEvents();
            return context.stopRequested();
        });
        context.setProgress(100);
        wb_outdic->setChecked(false);
        wb_outdic->setCheckable(false);
        context.wait(500);
    };
    showPopup(window(), QString(), 0, 0, PopupKind::GlossaryLookup, options);
}

void WorkbookPage::clearLookup()
{
    if (m_catalog.currentId() < 0)
        return;
    const QTextCursor cursor = mirrorbookField->textCursor();
    // The live document is reset in place, and the cursor saved just before is set again
    // afterwards; the page is marked modified even when it had no marks.
    resetTextFormat(mirrorbookField->document(), kPagePoints * m_catalog.zoom() / 100.0);
    mirrorbookField->document()->setModified(true);
    mirrorbookField->setTextCursor(cursor);
    gridWordlist->clear();
}

// Rows outside the list are ignored; otherwise the row's description (text1) goes to the status
// line.
void WorkbookPage::wordChanged(int row)
{
    if (row < 0 || row >= gridWordlist->rowCount())
        return;
    Q_EMIT statusTextChanged(gridWordlist->basic(row).text1);
}

// Speaks the written form (text2) of the focused row and skips blank words.
void WorkbookPage::speakWord()
{
    const int row = gridWordlist->focusedRow();
    if (row < 0)
        return;
    const QString word = gridWordlist->basic(row).text2;
    if (word.trimmed().isEmpty())
        return;
    // The environment's speak function takes priority over voiceSlots; when both are null, nothing
    // is spoken.
    if (m_env.speak)
        m_env.speak(word);
    else if (m_env.voiceSlots)
        m_env.voiceSlots->speakExpression(word);
}

} // namespace verbo
