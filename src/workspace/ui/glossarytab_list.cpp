// The Glossary tab's list: loading and saving the glossary, rebuilding the list for the
// search box, the counter and following the focused row.
#include "workspace/ui/glossarytab.h"

#include "core/backgroundsave.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"
#include "windows/popupkind.h"
#include "windows/ui/ktgrid.h"
#include "windows/ui/popup.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace verbo {

// Returns an empty path when no named-value store is available; LoadGlossary and SaveGlossary both
// treat an empty path as "no file" and skip reading or writing.
QString TfrmZefGlossaryTab::glossaryPath() const
{
    return m_env.values ? m_env.values->GetValue(QStringLiteral("MyGlossary")) : QString();
}

// Reloads the glossary from its file and refreshes everything shown from it. Clearing m_orderValid
// makes the next rebuild sort afresh. A load error is shown, but the list is still rebuilt from
// whatever m_glossary then holds. ForceRebuild has to run before loadBufferFromCurrentRow, because
// the editor buffer is filled from the grid's focused row.
void TfrmZefGlossaryTab::LoadGlossary()
{
    const QString path = glossaryPath();
    QString error;
    m_orderValid = false;
    // a change of this window may still be on its way to the file
    if (m_saver)
        m_saver->flush();
    if (!path.isEmpty() && !m_glossary.LoadGlossary(path, m_env.learnState, &error, true))
        showError(LocalText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + error);
    // Once the glossary has records, the sample offer is withdrawn.
    if (!m_glossary.isEmpty())
        m_sampleOffer = false;
    ForceRebuild();
    loadBufferFromCurrentRow();
    fillDetailView();
    highlightSentences();
}

// The one place the glossary is written: after every change.
bool TfrmZefGlossaryTab::SaveGlossary()
{
    // The background saver is created on the first save that has a path, and its error handler
    // reports a failed write in this window. The return value is false only when there is no path.
    const QString path = glossaryPath();
    m_orderValid = false; // every change of the glossary is saved at once
    if (!path.isEmpty()) {
        if (!m_saver) {
            m_saver = std::make_unique<TZefBackgroundSaver>();
            m_saver->setErrorHandler([this](const QString &, const QString &error) {
                showError(LocalText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + error);
            });
        }
        m_saver->save(path, m_glossary.Snapshot());
    }
    // While the editor is editing, its buffer holds unsaved input. Reloading the buffer from the
    // row would overwrite that input, so the refresh is skipped until editing ends.
    if (!m_editor.editing()) {
        loadBufferFromCurrentRow();
        fillDetailView();
        highlightSentences();
    }
    return !path.isEmpty();
}

// Returns true when nothing has been saved yet, because no saver exists; otherwise it returns
// whatever the saver's flush reports.
bool TfrmZefGlossaryTab::FlushSaves()
{
    return m_saver ? m_saver->flush() : true;
}

// The low five bits of status hold the voice state. With a voice catalog, GetVoiceState recomputes
// them from the expression, the sentences and the voice mode. Without a catalog they are cleared.
qint32 TfrmZefGlossaryTab::voiceBits(const TKtGlossary &record) const
{
    qint32 status = record.status;
    if (m_env.voiceCatalog)
        GetVoiceState(status, record.expression, record.sentences, voiceMode(), *m_env.voiceCatalog);
    else
        status &= ~0x1F;
    return status;
}

// The record as its row shows it: the voice bits are recomputed on the way.
TKtGlossary TfrmZefGlossaryTab::listedRecord(qsizetype index)
{
    TKtGlossary record = m_glossary.at(index);
    const qint32 status = voiceBits(record);
    // The status is written back only when the recomputed bits differ, so unchanged records are
    // left alone.
    if (status != record.status) {
        m_glossary.SetStatus(index, status);
        record.status = status;
    }
    return record;
}

// Lists every record sorted by the grid and remembers that order.
void TfrmZefGlossaryTab::buildSortedOrder()
{
    // Adds all records in array order, lets the grid sort them by column 1 ascending, then reads
    // back the row number at each display position. For example, expressions b, a, c give m_order
    // = 1, 0, 2.
    gridGloss->Clear();
    std::vector<TKtGlossary> rows;
    rows.reserve(size_t(m_glossary.size()));
    for (qsizetype i = 0; i < m_glossary.size(); ++i)
        rows.push_back(listedRecord(i));
    gridGloss->AddGlossaryRows(std::move(rows));
    gridGloss->SetSort(1, Qt::AscendingOrder);
    // rows are numbered in array order, so a row's number is its array position
    m_order.clear();
    m_order.reserve(size_t(m_glossary.size()));
    for (int position = 0; position < gridGloss->RowCount(); ++position)
        m_order.push_back(gridGloss->GridModel()->RowNumberAt(position));
    m_orderValid = true;
}

// The same filter returns at once; ForceRebuild sets "*" to get past this check. When the order
// was stale and the filter is empty, buildSortedOrder has already listed every row, so nothing is
// listed twice. Otherwise FilterIndexes marks the matching records, walking m_order keeps them in
// sorted order, and SetPresorted tells the grid they are already sorted.
void TfrmZefGlossaryTab::RebuildList(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_glossary.ClearMarks();
    bool listedAll = false;
    if (!m_orderValid) {
        buildSortedOrder();
        listedAll = true;
    }
    if (!filter.isEmpty() || !listedAll) {
        gridGloss->Clear();
        const std::vector<qsizetype> shown = m_glossary.FilterIndexes(filter);
        std::vector<char> listed(size_t(m_glossary.size()), 0);
        for (qsizetype index : shown)
            listed[size_t(index)] = 1;
        std::vector<TKtGlossary> rows;
        rows.reserve(shown.size());
        for (qsizetype index : m_order)
            if (index >= 0 && index < m_glossary.size() && listed[size_t(index)])
                rows.push_back(listedRecord(index));
        gridGloss->AddGlossaryRows(std::move(rows));
        gridGloss->SetPresorted(1, Qt::AscendingOrder);
    }
    gridGloss->SelectFirst();
    // An empty list raises no row change, so the editor buffer and the detail view are cleared
    // here directly.
    if (gridGloss->RowCount() == 0) {
        m_editor.LoadBuffer(nullptr);
        fillDetailView();
        highlightSentences();
    }
    updateEditState();
    updateCounter();
}

void TfrmZefGlossaryTab::ForceRebuild()
{
    m_filter = QStringLiteral("*");
    // The search text counts only while the search box is shown; otherwise the list is unfiltered.
    RebuildList(inputSearch && SearchBoxShown() ? inputSearch->text().trimmed() : QString());
}

QString TfrmZefGlossaryTab::CounterText() const
{
    const int focused = gridGloss->FocusedRow();
    // Shows the focused position, the listed rows and all records. For example, focus on row 2
    // with 10 rows listed out of 50 gives "3 / 10 (50)"; with no focus it starts with 0.
    return QStringLiteral("%1 / %2 (%3)").arg(focused < 0 ? 0 : focused + 1).arg(gridGloss->RowCount()).arg(m_glossary.size());
}

void TfrmZefGlossaryTab::updateCounter()
{
    if (counterPanel)
        counterPanel->setText(CounterText());
}

void TfrmZefGlossaryTab::loadBufferFromCurrentRow()
{
    const int row = gridGloss->FocusedRow();
    if (row < 0) {
        m_editor.LoadBuffer(nullptr);
        return;
    }
    const TKtGlossary record = gridGloss->Glossary(row);
    m_editor.LoadBuffer(&record);
}

// Keeps m_cellText on the focused cell: the expression for a main row, the child text for a
// sub-row, and empty with no row. The counter is always updated, but while editing the buffer and
// details are kept as they are.
void TfrmZefGlossaryTab::gridGlossRowChange(int row, int subRow)
{
    updateCounter();
    if (row < 0) {
        m_cellText.clear();
    } else if (subRow < 0) {
        m_cellText = gridGloss->Glossary(row).expression;
    } else {
        m_cellText = gridGloss->GridModel()->ChildText(row, subRow);
    }
    if (m_editor.editing())
        return;
    loadBufferFromCurrentRow();
    updateEditState();
    fillDetailView();
    highlightSentences();
}

void TfrmZefGlossaryTab::gridGlossDblClick(int, int, int)
{
    if (m_panelTarget != kPanelOpen)
        SetPanel(true, true);
    gl_sayExecute();
}

void TfrmZefGlossaryTab::gl_searchExecute()
{
    // the action toggles itself before this runs
    m_searchStep = 1;
    searchTimer.start();
}

// Each tick moves the width by a step that grows by one: 1, then 2, then 3, so n ticks cover
// n(n+1)/2 pixels before the clamp. At full width the search box takes focus. At width 0 the box
// is hidden, its text is cleared and the list is rebuilt unfiltered.
void TfrmZefGlossaryTab::searchTick()
{
    const bool opening = gl_search->isChecked();
    int width = inputSearch->width() + (opening ? m_searchStep : -m_searchStep);
    ++m_searchStep;
    width = std::clamp(width, 0, int(kSearchWidth));
    inputSearch->setFixedWidth(width);
    m_searchBox->setVisible(width > 0);
    if (opening && width == kSearchWidth) {
        searchTimer.stop();
        inputSearch->setFocus();
    } else if (!opening && width == 0) {
        searchTimer.stop();
        inputSearch->clear();
        RebuildList(QString());
    }
}

bool TfrmZefGlossaryTab::SearchBoxShown() const
{
    return m_searchBox && m_searchBox->isVisible();
}

void TfrmZefGlossaryTab::searchTextChanged()
{
    // Runs only while the box is shown, so the clear() made during closing does not filter; the
    // closing tick rebuilds the list itself.
    if (SearchBoxShown())
        guarded("inputSearchChange", [this] { RebuildList(inputSearch->text().trimmed()); });
}

} // namespace verbo
