/*
 * Lets the learner answer by searching the bound glossary, with each edit of the input running the
 * SearchGrid search. The SearchGrid holds the results and the selection. This widget only mirrors
 * them into a one-column grid, the chosen-text label, the results label and the input tint.
 * Selections made in the grid go back through rowChanged. Nothing searches until bind has supplied
 * both the search and the glossary.
 */
#include "learning/ui/searchanswer.h"

#include "learning/exercises.h"
#include "learning/learningtexts.h"
#include "learning/ui/answeredit.h"
#include "widgets/ui/framededit.h"
#include "widgets/ui/gridview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace verbo {

SearchAnswer::SearchAnswer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("searchAnswer"));
    const AnswerCaption caption = newAnswerCaption(this);
    labelAnswer = caption.caption;
    flagAnswer = caption.flag;
    inputAnswer = new AnswerEdit(this);
    labelChosen = new QLabel(this);
    labelChosen->setObjectName(QStringLiteral("labelChosen"));
    labelChosen->setTextFormat(Qt::PlainText);
    QFont chosen = labelChosen->font();
    chosen.setPointSize(12);
    chosen.setBold(true);
    labelChosen->setFont(chosen);
    labelChosen->setStyleSheet(QStringLiteral("color: #2d5d86;"));
    labelResults = new QLabel(this);
    labelResults->setObjectName(QStringLiteral("labelResults"));
    labelResults->setTextFormat(Qt::PlainText);

    gridSearch = new GridView(this);
    gridSearch->setObjectName(QStringLiteral("gridSearch"));
    gridSearch->setup(KtGridBasic);
    gridSearch->setHeaderVisible(false);
    gridSearch->setHeaderMenu(false);
    // Only the first column is shown, at 600 wide, and the other three are never shown. No column
    // sorts or drags, so a grid row index stays the search's row index.
    for (int c = 0; c < 4; ++c) {
        GridColumn col = gridSearch->column(c);
        col.visibility = c == 0 ? KtColumnAlwaysVisible : KtColumnNeverShown;
        col.sortable = 0;
        col.draggable = 0;
        col.defaultWidth = c == 0 ? 600 : 0;
        gridSearch->setColumn(c, col);
    }
    // Sixteen rows high, plus 4 pixels.
    gridSearch->setMinimumHeight(16 * GridView::kRowHeight + 4);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(12);
    inputRow->addWidget(inputAnswer->frame(), 2);
    inputRow->addWidget(labelChosen, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    layout->addLayout(caption.row);
    layout->addLayout(inputRow);
    layout->addWidget(labelResults);
    layout->addWidget(gridSearch, 1);

    connect(inputAnswer, &QLineEdit::textEdited, this, [this] { search(true); });
    connect(inputAnswer, &QLineEdit::returnPressed, this, [this] {
        if (chosenIndex() >= 0)
            Q_EMIT submitRequested();
    });
    // Down in the input moves to the grid, selecting the first row only if none is chosen yet.
    // With no rows, the focus stays in the input.
    connect(inputAnswer, &AnswerEdit::downPressed, this, [this] {
        if (gridSearch->rowCount() == 0)
            return;
        gridSearch->setFocus();
        if (chosenIndex() < 0)
            gridSearch->selectFirst();
    });
    connect(gridSearch, &GridView::onRowChange, this, [this](int row, int) { rowChanged(row); });
    // Makes the double-clicked row the chosen one before submitting, so the submission refers to
    // that row.
    connect(gridSearch, &GridView::onCellDblClick, this, [this](int row, int, int) {
        if (row < 0)
            return;
        if (chosenIndex() != row)
            rowChanged(row);
        Q_EMIT submitRequested();
    });
    gridSearch->installEventFilter(this);
}

void SearchAnswer::setCaption(const QString &caption, const QPixmap &flag)
{
    labelAnswer->setText(caption);
    flagAnswer->setPixmap(flag);
}

void SearchAnswer::bind(SearchGrid *search, const std::vector<GlossaryEntry> *glossary)
{
    m_search = search;
    m_glossary = glossary;
}

void SearchAnswer::newQuestion()
{
    inputAnswer->clear();
    labelChosen->clear();
    // Resets the search first. search(false) then runs over the empty input without picking a
    // first row.
    if (m_search)
        m_search->reset();
    search(false);
    setInputsVisible(true);
    inputAnswer->setFocus();
}

void SearchAnswer::setInputsVisible(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(flagAnswer), static_cast<QWidget *>(labelAnswer),
                       static_cast<QWidget *>(inputAnswer->frame()), static_cast<QWidget *>(labelChosen),
                       static_cast<QWidget *>(labelResults), static_cast<QWidget *>(gridSearch)})
        w->setVisible(on);
}

void SearchAnswer::setEnabledInput(bool on)
{
    inputAnswer->setEnabled(on);
    gridSearch->setEnabled(on);
}

qint32 SearchAnswer::chosenId() const { return m_search ? m_search->chosenId() : kNothingChosen; }

int SearchAnswer::chosenIndex() const { return m_search ? m_search->selected() : -1; }

void SearchAnswer::typeText(const QString &text)
{
    inputAnswer->setText(text);
    search(true);
}

void SearchAnswer::search(bool selectFirst)
{
    // Nothing happens before bind. A false result from the search leaves the grid, the labels and
    // the tint as they were.
    if (!m_search || !m_glossary)
        return;
    if (!m_search->search(*m_glossary, inputAnswer->text(), selectFirst))
        return;
    fillGrid();
    labelResults->setText(searchResultLabel(*m_search));
    if (m_search->rows().empty())
        labelChosen->clear();
    inputAnswer->setTint(m_search->inputTint());
}

void SearchAnswer::fillGrid()
{
    // m_filling makes rowChanged ignore any row change the grid reports while it is cleared and
    // refilled, so the selection read beforehand is restored afterwards. Updates are paused so the
    // grid is not repainted for each added row.
    m_filling = true;
    const int selected = m_search->selected();
    gridSearch->setUpdatesEnabled(false);
    gridSearch->clear();
    for (const SearchRow &row : m_search->rows()) {
        BasicRow b;
        b.id = row.id;
        b.text1 = row.text;
        gridSearch->addBasic(b);
    }
    gridSearch->setUpdatesEnabled(true);
    m_filling = false;
    if (selected >= 0)
        gridSearch->selectRow(selected);
    else
        gridSearch->clearSelection();
    labelChosen->setText(m_search->selectedText());
}

void SearchAnswer::rowChanged(int row)
{
    if (m_filling || !m_search)
        return;
    // Rows outside the result list, including -1, clear the selection.
    m_search->select(row >= 0 && row < int(m_search->rows().size()) ? row : -1);
    labelChosen->setText(m_search->selectedText());
}

void SearchAnswer::focusInputAtEnd()
{
    inputAnswer->setFocus();
    inputAnswer->setCursorPosition(int(inputAnswer->text().size()));
}

bool SearchAnswer::eventFilter(QObject *watched, QEvent *event)
{
    // Left and Right go back to the input with the cursor at the end. Up and PageUp do so only
    // from the first row, or when no row has focus; otherwise the grid moves as usual. Return and
    // Enter are always consumed and submit only when a row is chosen.
    if (watched == gridSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = gridSearch->focusedRow();
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            focusInputAtEnd();
            return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            if (row <= 0) {
                focusInputAtEnd();
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (chosenIndex() >= 0)
                Q_EMIT submitRequested();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
