// The Glossary tab's list: loading and saving the glossary, rebuilding the list for the
// search box, the counter and following the focused row.
#include "workspace/ui/glossarypage.h"

#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QCollator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace verbo {

QString GlossaryPage::glossaryPath() const { return m_doc->path(); }

void GlossaryPage::loadGlossary()
{
    // Dropping the remembered order first makes forceRebuild find it unbuilt, so the list is
    // sorted again from the freshly loaded array through buildSortedOrder instead of reusing
    // positions from an older array.
    forgetListOrder();
    m_doc->ensureLoaded();
    // A glossary that already has entries withdraws the sample glossary offer, which
    // serveSampleOffer only shows while m_sampleOffer is set.
    if (!m_doc->glossary().isEmpty())
        m_sampleOffer = false;
    // Runs after ensureLoaded so the list and counter see the loaded records; forceRebuild also
    // makes rebuildList skip its early return on an unchanged filter.
    forceRebuild();
    loadBufferFromCurrentRow();
    fillDetailView();
    highlightSentences();
}

void GlossaryPage::followDocument()
{
    // Both handlers capture this prefix by value, so the localised text is looked up once, when
    // the signals are connected.
    const QString failed = localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n");
    // A document of its own has nobody else to report a damaged file.
    if (m_ownDocument)
        connect(m_doc, &GlossaryDocument::loadFailed, this,
                [this, failed](const QString &error) { showError(failed + error); });
    // A save error is shown only when this page started the save (origin == this), or, for a
    // document of its own, when the save named no origin; saves started by anything else are not
    // reported here.
    connect(m_doc, &GlossaryDocument::saveFailed, this, [this, failed](const QString &error, QObject *origin) {
        if (origin == this || (m_ownDocument && !origin))
            showError(failed + error);
    });
    // The document's change signals drive incremental list updates; only reset rebuilds the whole
    // list.
    connect(m_doc, &GlossaryDocument::entryChanged, this, &GlossaryPage::showChangedEntry);
    connect(m_doc, &GlossaryDocument::entriesAdded, this, &GlossaryPage::showAddedEntries);
    connect(m_doc, &GlossaryDocument::entriesRemoved, this, &GlossaryPage::showRemovedEntries);
    connect(m_doc, &GlossaryDocument::reset, this, &GlossaryPage::showDocumentReset);
    connect(m_doc, &GlossaryDocument::levelsChanged, this, &GlossaryPage::showLevels);
}

// The voice bits of the records changed: written again, nothing else changed.
void GlossaryPage::saveGlossary()
{
    // Passing this as origin is what lets the saveFailed handler in followDocument show a failure
    // of this save on this page.
    m_doc->save(this);
    refreshAfterChange();
}

void GlossaryPage::refreshAfterChange()
{
    // While an entry is being edited the buffer is left alone so unsaved edits are not replaced by
    // the stored record; edit state and counter still refresh.
    if (!m_editor.editing()) {
        loadBufferFromCurrentRow();
        fillDetailView();
        highlightSentences();
    }
    updateEditState();
    updateCounter();
}

void GlossaryPage::showChangedEntry(qint32 id)
{
    // The remembered order is updated even when m_changing suppresses the list update, so a later
    // rebuild from the order still places the entry correctly.
    keepOrderForChanged(id);
    if (m_changing)
        return;
    // An id no longer in the array gives -1, and then the loop below never runs.
    const qsizetype index = m_doc->glossary().indexOfId(id);
    const GlossaryGridModel *model = gridGloss->glossaryModel();
    // Linear scan for the grid position holding the id; the row number found there is reused so
    // replaceGlossary overwrites that same row.
    for (int position = 0; index >= 0 && position < model->rowCount(); ++position) {
        if (model->idAt(position) != id)
            continue;
        // listedRecord refreshes the voice bits first, which may write a new status into the
        // document.
        GlossaryEntry record = listedRecord(index);
        record.rowNumber = model->rowNumberAt(position);
        gridGloss->replaceGlossary(record, record.rowNumber);
        // the learner is looking at it: the detail view follows unless it is being edited
        if (!m_editor.editing() && m_editor.buffer.id == id)
            refreshAfterChange();
        break;
    }
}

void GlossaryPage::showAddedEntries(const QList<qint32> &ids)
{
    for (qint32 id : ids)
        keepOrderForChanged(id);
    if (m_changing)
        return;
    // Trimmed and lowercased, so a new entry is listed only if its lowercased expression contains
    // the search text; with the box hidden every new entry is listed.
    const QString filter = inputSearch && searchBoxShown() ? inputSearch->text().trimmed().toLower() : QString();
    for (qint32 id : ids) {
        const qsizetype index = m_doc->glossary().indexOfId(id);
        if (index < 0)
            continue;
        // Voice bits are recomputed before the row is added so it shows them from the start.
        refreshVoiceBits(index);
        if (filter.isEmpty() || m_doc->glossary().at(index).expression.toLower().contains(filter))
            gridGloss->addGlossaryIds({id});
    }
    // Adding to an empty list leaves nothing focused; the first row is then selected so the
    // counter and detail view have a current entry.
    if (gridGloss->focusedRow() < 0)
        gridGloss->selectFirst();
    refreshAfterChange();
}

void GlossaryPage::showRemovedEntries(const QList<qint32> &ids)
{
    // Like showChangedEntry, the order is kept in step before the m_changing check.
    keepOrderForRemoved(ids);
    if (m_changing)
        return;
    // For removals made by this page the whole list is rebuilt; showDocumentReset also discards
    // the order that keepOrderForRemoved just adjusted.
    if (m_doc->changeOrigin() == this) {
        // this window's multi delete: the list is built again from its first row
        showDocumentReset();
        return;
    }
    const QSet<qint32> gone(ids.begin(), ids.end());
    const GlossaryGridModel *model = gridGloss->glossaryModel();
    // Walks from the last position back, so deleting a row never shifts a position that is still
    // to be visited.
    for (int position = model->rowCount() - 1; position >= 0; --position)
        if (gone.contains(model->idAt(position)))
            gridGloss->deleteRow(model->rowNumberAt(position));
    // The focused row may have been deleted; focus moves to the first remaining row, if any.
    if (gridGloss->focusedRow() < 0 && gridGloss->rowCount() > 0)
        gridGloss->selectFirst();
    refreshAfterChange();
}

void GlossaryPage::showDocumentReset()
{
    // The order is dropped before the m_changing check so no stale array positions survive a
    // reset, even when the list update is suppressed.
    forgetListOrder();
    if (m_changing)
        return;
    if (!m_doc->glossary().isEmpty())
        m_sampleOffer = false;
    forceRebuild();
    refreshAfterChange();
}

void GlossaryPage::showLevels()
{
    // Only the level bars changed: the listed rows take them over in place.
    const Glossary &glossary = m_doc->glossary();
    // Each listed row keeps its own low five bits and takes every higher bit from the document,
    // e.g. row 0x23 with document status 0x41 becomes 0x03 | 0x40 = 0x43.
    gridGloss->updateGlossaryRows([&glossary](GlossaryEntry &row) {
        const qsizetype index = glossary.indexOfId(row.id);
        if (index >= 0)
            row.status = (row.status & 0x1F) | (glossary.at(index).status & ~0x1F);
    });
    // The buffer takes the new higher bits only while it is not being edited.
    if (!m_editor.editing()) {
        const qsizetype index = glossary.indexOfId(m_editor.buffer.id);
        if (index >= 0)
            m_editor.buffer.status = (m_editor.buffer.status & 0x1F) | (glossary.at(index).status & ~0x1F);
    }
}

bool GlossaryPage::flushSaves() { return m_doc->flush(); }

qint32 GlossaryPage::voiceBits(const GlossaryEntry &record) const
{
    qint32 status = record.status;
    // Without a voice catalog the low five bits are cleared, so no row claims any of them.
    if (m_env.voiceCatalog)
        getVoiceState(status, record.expression, record.sentences, voiceMode(), *m_env.voiceCatalog);
    else
        status &= ~0x1F;
    return status;
}

// The record as its row shows it: the voice bits are recomputed on the way.
GlossaryEntry GlossaryPage::listedRecord(qsizetype index)
{
    // Refreshing before the copy keeps the returned record and the document's record in agreement
    // on the voice bits.
    refreshVoiceBits(index);
    return m_doc->glossary().at(index);
}

void GlossaryPage::refreshVoiceBits(qsizetype index)
{
    const qint32 status = voiceBits(m_doc->glossary().at(index));
    // The document is edited only when the recomputed status differs, so an unchanged record is
    // not written again.
    if (status != m_doc->glossary().at(index).status)
        m_doc->edit().setStatus(index, status);
}

void GlossaryPage::forgetListOrder() { m_search.clear(); }

// The record with id was added or changed: it takes its place in the list's order (the
// grid's order: expressions by the collation, equal ones by array position).
void GlossaryPage::keepOrderForChanged(qint32 id)
{
    // Before the order is first built there is nothing to keep in step; buildSortedOrder will take
    // the current array as it is.
    if (!m_search.isBuilt())
        return;
    const Glossary &glossary = m_doc->glossary();
    const qsizetype index = glossary.indexOfId(id);
    // The entry's old place is dropped first, so a changed expression is reinserted at its new
    // sorted place and never listed twice.
    m_search.removeAt(m_search.positionOfId(id));
    // An id no longer in the array only needs its old place removed.
    if (index < 0)
        return;
    refreshVoiceBits(index);
    // The collator is created on first use and kept; it comes from gridTextCollator so this search
    // compares the way the grid sorted.
    if (!m_collator)
        m_collator = std::make_unique<QCollator>(gridTextCollator());
    const GlossaryEntry &record = glossary.at(index);
    const std::vector<qsizetype> &order = m_search.order();
    // the first list position that sorts after the record
    qsizetype low = 0, high = qsizetype(order.size());
    // Lower-bound search. Example: order apple(4), bear(2), bear(7), cat(1), inserting bear at
    // index 5: mid 2 gives bear(7), equal and 7 > 5 so high = 2; mid 1 gives bear(2), equal and 2
    // < 5 so low = 2; it lands between the two bears.
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const qsizetype other = order[size_t(mid)];
        const int c = m_collator->compare(glossary.at(other).expression, record.expression);
        if (c < 0 || (c == 0 && other < index))
            low = mid + 1;
        else
            high = mid;
    }
    m_search.insertAt(low, index, record);
}

// The records with ids left the array (which is compacted): out of the list, and the array
// positions of the others follow.
void GlossaryPage::keepOrderForRemoved(const QList<qint32> &ids)
{
    if (!m_search.isBuilt())
        return;
    // Collects the removed entries' array positions, read from the order before each entry is
    // taken out.
    std::vector<qsizetype> removed;
    for (qint32 id : ids) {
        const qsizetype position = m_search.positionOfId(id);
        // If any id is missing from the order, the remaining positions cannot be corrected, so the
        // whole order is dropped and rebuilt on the next list rebuild.
        if (position < 0) {
            forgetListOrder(); // not listed: the order does not know the array any more
            return;
        }
        removed.push_back(m_search.order()[size_t(position)]);
        m_search.removeAt(position);
    }
    // Sorted ascending for arrayPositionsRemoved, which moves the other entries' positions down to
    // match the compacted array.
    std::sort(removed.begin(), removed.end());
    m_search.arrayPositionsRemoved(removed);
}

// Lists every record sorted by the grid and remembers that order.
void GlossaryPage::buildSortedOrder()
{
    // Every record is listed with its voice bits refreshed, and the grid's own sort (column 1,
    // ascending) decides the order that m_search then remembers.
    gridGloss->clear();
    const Glossary &glossary = m_doc->glossary();
    std::vector<qint32> ids;
    std::vector<quint8> hasSentences;
    ids.reserve(size_t(glossary.size()));
    hasSentences.reserve(size_t(glossary.size()));
    for (qsizetype i = 0; i < glossary.size(); ++i) {
        refreshVoiceBits(i);
        ids.push_back(glossary.at(i).id);
        // One flag per record, in the same order as ids, telling the grid whether the sentences
        // are not blank.
        hasSentences.push_back(notBlank(glossary.at(i).sentences) ? 1 : 0);
    }
    gridGloss->addGlossaryIds(ids, &hasSentences);
    gridGloss->setSort(1, Qt::AscendingOrder);
    // rows are numbered in array order, so a row's number is its array position
    const GlossaryGridModel *model = gridGloss->glossaryModel();
    std::vector<qsizetype> order;
    order.reserve(size_t(model->rowCount()));
    // Reading the row numbers in display order turns the grid's sort into a list of array
    // positions, e.g. [4, 2, 7, 1].
    for (int position = 0; position < model->rowCount(); ++position)
        order.push_back(model->rowNumberAt(position));
    m_search.build(m_doc->records(), std::move(order));
}

void GlossaryPage::rebuildList(const QString &filter)
{
    // An unchanged filter leaves the list as it is; forceRebuild sets m_filter to "*" to get past
    // this check.
    if (filter == m_filter)
        return;
    m_filter = filter;
    // Marks are cleared in the document before the list is filled again.
    m_doc->edit().clearMarks();
    bool listedAll = false;
    if (!m_search.isBuilt()) {
        buildSortedOrder();
        listedAll = true;
    }
    // When buildSortedOrder has just listed every record with no filter, the grid is already
    // right; otherwise it is refilled from the remembered order.
    if (!filter.isEmpty() || !listedAll) {
        gridGloss->clear();
        // the marks are gone from the document already; the voice bits were taken when the
        // order was built
        const std::vector<qsizetype> &listed = m_search.listed(filter);
        const std::vector<qint32> &allIds = m_search.ids();
        const std::vector<quint8> &allSentences = m_search.hasSentences();
        std::vector<qint32> ids;
        std::vector<quint8> hasSentences;
        ids.reserve(listed.size());
        hasSentences.reserve(listed.size());
        // Each p is a position in the remembered order and indexes both the ids and the sentence
        // flags kept with it.
        for (qsizetype p : listed) {
            ids.push_back(allIds[size_t(p)]);
            hasSentences.push_back(allSentences[size_t(p)]);
        }
        gridGloss->addGlossaryIds(ids, &hasSentences);
        // The ids arrive already in sorted order, so the grid is told it is sorted rather than
        // sorting again.
        gridGloss->setPresorted(1, Qt::AscendingOrder);
    }
    gridGloss->selectFirst();
    // An empty result leaves no row to load from, so the buffer, detail view and highlighting are
    // cleared explicitly.
    if (gridGloss->rowCount() == 0) {
        m_editor.loadBuffer(nullptr);
        fillDetailView();
        highlightSentences();
    }
    updateEditState();
    updateCounter();
}

void GlossaryPage::forceRebuild()
{
    m_filter = QStringLiteral("*");
    // Rebuilds for the current search text, or unfiltered when the search box is hidden.
    rebuildList(inputSearch && searchBoxShown() ? inputSearch->text().trimmed() : QString());
}

QString GlossaryPage::counterText() const
{
    // Shows focused / listed (total), e.g. the third of 12 listed rows in a 40-entry glossary
    // gives "3 / 12 (40)"; with nothing focused the first number is 0.
    const int focused = gridGloss->focusedRow();
    return QStringLiteral("%1 / %2 (%3)")
        .arg(focused < 0 ? 0 : focused + 1)
        .arg(gridGloss->rowCount())
        .arg(m_doc->size());
}

void GlossaryPage::updateCounter()
{
    if (counterPanel)
        counterPanel->setText(counterText());
}

void GlossaryPage::loadBufferFromCurrentRow()
{
    const int row = gridGloss->focusedRow();
    if (row < 0) {
        m_editor.loadBuffer(nullptr);
        return;
    }
    // The buffer is loaded from a local copy of the row's record.
    const GlossaryEntry record = gridGloss->glossary(row);
    m_editor.loadBuffer(&record);
}

void GlossaryPage::gridGlossRowChange(int row, int subRow)
{
    // The counter and m_cellText follow the focus even while editing; only the buffer and detail
    // view wait until editing ends.
    updateCounter();
    if (row < 0) {
        m_cellText.clear();
    } else if (subRow < 0) {
        // A main row gives its expression and a sub row its child text; m_cellText is what
        // gl_sayExecute speaks.
        m_cellText = gridGloss->glossary(row).expression;
    } else {
        m_cellText = gridGloss->gridModel()->childText(row, subRow);
    }
    if (m_editor.editing())
        return;
    loadBufferFromCurrentRow();
    updateEditState();
    fillDetailView();
    highlightSentences();
}

void GlossaryPage::gridGlossDblClick(int, int, int)
{
    // A double click opens the panel unless it is already open or opening, then speaks the clicked
    // cell.
    if (m_panelTarget != kPanelOpen)
        setPanel(true, true);
    gl_sayExecute();
}

void GlossaryPage::gl_searchExecute()
{
    // the action toggles itself before this runs
    m_searchStep = 1;
    searchTimer.start();
}

void GlossaryPage::searchTick()
{
    const bool opening = gl_search->isChecked();
    int width = inputSearch->width() + (opening ? m_searchStep : -m_searchStep);
    ++m_searchStep;
    // The width stays within 0..kSearchWidth, and the box is hidden exactly at 0.
    width = std::clamp(width, 0, int(kSearchWidth));
    inputSearch->setFixedWidth(width);
    m_searchBox->setVisible(width > 0);
    if (opening && width == kSearchWidth) {
        searchTimer.stop();
        inputSearch->setFocus();
    } else if (!opening && width == 0) {
        searchTimer.stop();
        // The box is already hidden, so the search text change from clearing finds searchBoxShown
        // false and does not rebuild; the explicit unfiltered rebuild follows.
        inputSearch->clear();
        rebuildList(QString());
    }
}

bool GlossaryPage::searchBoxShown() const { return m_searchBox && m_searchBox->isVisible(); }

void GlossaryPage::searchTextChanged()
{
    // Text typed while the box is hidden or closing does not filter the list.
    if (searchBoxShown())
        guarded("inputSearchChange", [this] { rebuildList(inputSearch->text().trimmed()); });
}

} // namespace verbo
