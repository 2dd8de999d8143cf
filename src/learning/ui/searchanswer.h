// The answer controls of exercises 1 and 2: an input that searches the learning glossary
// as the learner types and a grid of the first sixteen matches to pick from.
#pragma once

#include "core/records.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class QLabel;

namespace verbo {

class GridView;
class AnswerEdit;
class SearchGrid;

class SearchAnswer : public QWidget {
    Q_OBJECT
public:
    explicit SearchAnswer(QWidget *parent = nullptr);

    void setCaption(const QString &caption, const QPixmap &flag);
    // The search and the glossary it walks (sorted by the searched field); both outlive this.
    void bind(SearchGrid *search, const std::vector<GlossaryEntry> *glossary);
    // A new question: empty input, the whole list, nothing selected, the input focused.
    void newQuestion();
    // Shows or hides the input, the grid and the labels.
    void setInputsVisible(bool on);
    void setEnabledInput(bool on);

    qint32 chosenId() const;
    int chosenIndex() const;
    // The search text as typed (tests type through this too).
    void typeText(const QString &text);

    QLabel *labelAnswer = nullptr;
    QLabel *flagAnswer = nullptr;
    AnswerEdit *inputAnswer = nullptr;
    QLabel *labelChosen = nullptr;
    QLabel *labelResults = nullptr;
    GridView *gridSearch = nullptr;

Q_SIGNALS:
    // Enter on a selected row, or a double-click on a row.
    void submitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(bool selectFirst);
    void fillGrid();
    void rowChanged(int row);
    void focusInputAtEnd();

    SearchGrid *m_search = nullptr;
    const std::vector<GlossaryEntry> *m_glossary = nullptr;
    bool m_filling = false;
};

} // namespace verbo
