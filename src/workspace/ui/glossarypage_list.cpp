// The Glossary tab's list: loading and saving the glossary, rebuilding the list for the
// search box, the counter and following the focused row.
#include "workspace/ui/glossarypage.h"

#include "core/backgroundsaver.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace verbo {

QString GlossaryPage::glossaryPath() const
{
    return m_env.values ? m_env.values->getValue(QStringLiteral("MyGlossary")) : QString();
}

void GlossaryPage::loadGlossary()
{
    const QString path = glossaryPath();
    QString error;
    forgetListOrder();
    // a change of this window may still be on its way to the file
    if (m_saver)
        m_saver->flush();
    if (!path.isEmpty() && !m_glossary.loadGlossary(path, m_env.levelOf, &error, true))
        showError(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + error);
    if (!m_glossary.isEmpty())
        m_sampleOffer = false;
    forceRebuild();
    loadBufferFromCurrentRow();
    fillDetailView();
    highlightSentences();
}

// The one place the glossary is written: after every change.
bool GlossaryPage::saveGlossary()
{
    const QString path = glossaryPath();
    forgetListOrder(); // every change of the glossary is saved at once
    if (!path.isEmpty()) {
        if (!m_saver) {
            m_saver = std::make_unique<BackgroundSaver>();
            m_saver->setErrorHandler([this](const QString &, const QString &error) {
                showError(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") +
                          error);
            });
        }
        m_saver->save(path, m_glossary.snapshot());
    }
    if (!m_editor.editing()) {
        loadBufferFromCurrentRow();
        fillDetailView();
        highlightSentences();
    }
    return !path.isEmpty();
}

bool GlossaryPage::flushSaves() { return m_saver ? m_saver->flush() : true; }

qint32 GlossaryPage::voiceBits(const GlossaryEntry &record) const
{
    qint32 status = record.status;
    if (m_env.voiceCatalog)
        getVoiceState(status, record.expression, record.sentences, voiceMode(), *m_env.voiceCatalog);
    else
        status &= ~0x1F;
    return status;
}

// The record as its row shows it: the voice bits are recomputed on the way.
GlossaryEntry GlossaryPage::listedRecord(qsizetype index)
{
    GlossaryEntry record = m_glossary.at(index);
    const qint32 status = voiceBits(record);
    if (status != record.status) {
        m_glossary.setStatus(index, status);
        record.status = status;
    }
    return record;
}

namespace {

// A copy with text of its own.
QString fresh(const QString &text) { return text.isEmpty() ? QString() : QString(text.constData(), text.size()); }

} // namespace

void GlossaryPage::forgetListOrder()
{
    m_search.clear();
    m_listRows.clear();
    m_listRows.shrink_to_fit();
}

// Lists every record sorted by the grid and remembers that order.
void GlossaryPage::buildSortedOrder()
{
    gridGloss->clear();
    std::vector<GlossaryEntry> rows;
    rows.reserve(size_t(m_glossary.size()));
    for (qsizetype i = 0; i < m_glossary.size(); ++i)
        rows.push_back(listedRecord(i));
    gridGloss->addGlossaryRows(std::move(rows));
    gridGloss->setSort(1, Qt::AscendingOrder);
    // rows are numbered in array order, so a row's number is its array position
    const GridModel *model = gridGloss->gridModel();
    std::vector<qsizetype> order;
    order.reserve(size_t(model->rowCount()));
    m_listRows.clear();
    m_listRows.reserve(size_t(model->rowCount()));
    for (int position = 0; position < model->rowCount(); ++position) {
        const GlossaryEntry &row = model->glossaryRef(position);
        order.push_back(row.rowNumber);
        GlossaryEntry copy = row;
        for (QString *text : {&copy.expression, &copy.derived, &copy.sentences, &copy.translation, &copy.comment,
                              &copy.author, &copy.modifier})
            *text = fresh(*text);
        m_listRows.push_back(std::move(copy));
    }
    m_search.build(m_glossary.records(), std::move(order));
}

void GlossaryPage::rebuildList(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_glossary.clearMarks();
    bool listedAll = false;
    if (!m_search.isBuilt()) {
        buildSortedOrder();
        listedAll = true;
    }
    if (!filter.isEmpty() || !listedAll) {
        gridGloss->clear();
        const std::vector<qsizetype> &listed = m_search.listed(filter);
        const std::vector<qsizetype> &order = m_search.order();
        std::vector<GlossaryEntry> rows;
        rows.reserve(listed.size());
        for (qsizetype p : listed) {
            GlossaryEntry &kept = m_listRows[size_t(p)];
            const qint32 status = voiceBits(kept);
            if (status != kept.status) {
                kept.status = status;
                m_glossary.setStatus(order[size_t(p)], status);
            }
            rows.push_back(kept);
            rows.back().flags &= ~1;
            rows.back().rowColor = 0;
        }
        gridGloss->addGlossaryRows(std::move(rows));
        gridGloss->setPresorted(1, Qt::AscendingOrder);
    }
    gridGloss->selectFirst();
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
    rebuildList(inputSearch && searchBoxShown() ? inputSearch->text().trimmed() : QString());
}

QString GlossaryPage::counterText() const
{
    const int focused = gridGloss->focusedRow();
    return QStringLiteral("%1 / %2 (%3)")
        .arg(focused < 0 ? 0 : focused + 1)
        .arg(gridGloss->rowCount())
        .arg(m_glossary.size());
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
    const GlossaryEntry record = gridGloss->glossary(row);
    m_editor.loadBuffer(&record);
}

void GlossaryPage::gridGlossRowChange(int row, int subRow)
{
    updateCounter();
    if (row < 0) {
        m_cellText.clear();
    } else if (subRow < 0) {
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
    width = std::clamp(width, 0, int(kSearchWidth));
    inputSearch->setFixedWidth(width);
    m_searchBox->setVisible(width > 0);
    if (opening && width == kSearchWidth) {
        searchTimer.stop();
        inputSearch->setFocus();
    } else if (!opening && width == 0) {
        searchTimer.stop();
        inputSearch->clear();
        rebuildList(QString());
    }
}

bool GlossaryPage::searchBoxShown() const { return m_searchBox && m_searchBox->isVisible(); }

void GlossaryPage::searchTextChanged()
{
    if (searchBoxShown())
        guarded("inputSearchChange", [this] { rebuildList(inputSearch->text().trimmed()); });
}

} // namespace verbo
