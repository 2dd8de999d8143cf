// The rows, columns and sort order behind every list of the program (GridView).
#pragma once

#include "core/recordops.h"
#include "core/records.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace verbo {

// Row kinds of a grid, chosen by Setup.
enum GridKind : qint32 {
    KtGridGlossary = 0, // GlossaryEntry rows with sentence child rows, 8 columns
    KtGridTwoText = 1, // two texts, 2 columns
    KtGridWebSearch = 2, // DictionaryRow rows, 6 columns
    KtGridBasic = 3, // BasicRow rows, 4 columns
};

// Visibility modes of a column.
enum ColumnMode : quint8 {
    KtColumnVisible = 0,
    KtColumnHidden = 1,
    KtColumnAlwaysVisible = 2,
    KtColumnNeverShown = 3,
};

// One column as the owner window describes it.
struct GridColumn {
    QString caption;
    qint32 imageIndex = -1; // flag picture shown in the header; negative = none
    qint32 defaultWidth = 0; // 0 or less = none
    quint8 visibility = KtColumnVisible;
    quint8 draggable = 1;
    quint8 sortable = 1; // a header click sorts
    quint8 resizable = 1;
    qint32 textColor = 0; // BGR; 0 or less = the grid's window text colour
    quint8 bold = 0;
    quint8 italic = 0;
};

// Windows colour value ($00BBGGRR) to QColor and back.
QColor colorFromBgr(qint32 bgr);
qint32 bgrFromColor(const QColor &color);
// The tint mix of a row: (2 * base + tint) / 3 per channel, rounded; base when tint <= 0.
qint32 mixRowColor(qint32 base, qint32 tint);

// Column sizing rules of the header menu.
constexpr int kKtMaxFitWidth = 500;
constexpr int kKtNoDefaultWidth = 120;
// "Size to fit": a resizable column takes its content width (at most 500), others their default.
int sizeToFitWidth(bool resizable, int contentWidth, int defaultWidth);
// "Size to default": the default width, or 120 when there is none.
int sizeToDefaultWidth(int defaultWidth);
struct FitColumn {
    bool resizable = true;
    int defaultWidth = 0;
};
// "Fit to screen" over the visible columns in display order; returns their new widths.
std::vector<int> fitColumnsToScreen(const std::vector<FitColumn> &visible, int clientWidth);

// Lines of a multi-line text as the grid shows them: CR LF, CR and LF end a line; a final
// line break adds no empty line.
QStringList textLines(const QString &text);
// A date-time column's text: the program's short date and long time; an unset time is blank.
QString dateTimeText(DateTime value);
// How the text columns compare when sorted: without regard to case, in the order of the
// interface's locale (the root order under the C locale).
QCollator gridTextCollator();

// The part every list shares, whatever its rows are: the columns, the row numbers that
// address rows for their whole life, the sort, the child rows of the main column and the
// item-model plumbing. Each row kind keeps its records in a subclass (GlossaryGridModel,
// TwoTextGridModel, WebSearchGridModel, BasicGridModel); create makes the one for a kind.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    ~GridModel() override;

    // A model of the kind (GridKind; an unknown kind gives basic rows) with its columns.
    static GridModel *create(qint32 kind, QObject *parent = nullptr);
    qint32 kind() const { return m_kind; }
    // Number of columns of the kind (8, 2, 6, 4).
    static int columnsOfKind(qint32 kind);

    const GridColumn &column(int index) const;
    // Applies a column description; false (ignored) for an index beyond the columns.
    bool setColumn(int index, const GridColumn &column);
    // Drops rows and column descriptions, resets the row counter and the sort.
    void restart();

    bool deleteRowNumber(int rowNumber);
    // Removes every row; the row counter and the sort are reset.
    void clear();

    int rowTotal() const { return int(m_rowNumbers.size()); }
    int rowNumberAt(int position) const;
    int positionOfRowNumber(int rowNumber) const;

    // Texts as shown: the top-level cell (an empty text becomes one space) and child lines.
    QString cellText(int position, int column) const;
    virtual QString rawCellText(int position, int column) const = 0;
    virtual int childCount(int position) const;
    virtual QString childText(int position, int child) const;
    // The tint mixed into a row's background (BGR; 0 or less = none).
    virtual qint32 rowTint(int position) const;

    // The column that shows the child rows (the first visible one); set by the view.
    void setMainColumn(int column);
    int mainColumn() const { return m_mainColumn; }

    // Sorting: column -1 = by row number (sorting off).
    void setSort(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Takes a sort state for rows that were added already in that order (no sorting).
    void setPresorted(int column, Qt::SortOrder order);
    // What a header click on column does to the sort: a new column ascending, ascending
    // turns descending, descending turns sorting off.
    void cycleSort(int column);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Top-level position of an index (its parent's for a child row) and its child index (-1).
    static int positionOf(const QModelIndex &index);
    static int subRowOf(const QModelIndex &index);

protected:
    GridModel(qint32 kind, QObject *parent);

    // How a column compares its rows.
    enum class SortKind { Text, Number, ReversedNumber };
    virtual SortKind sortKind(int column) const;
    // The number a numeric column sorts by.
    virtual double sortNumber(int position, int column) const;
    virtual bool hasChildRows(int position) const;
    // Whether any row of the kind can have child rows.
    virtual bool mayHaveChildren() const { return false; }

    // Where a row inserted after the top-level row afterPosition goes (-1 or beyond the
    // rows: at the end).
    int insertionPosition(int afterPosition) const;
    // Opens room for count rows at position and numbers them; the subclass stores its rows
    // for them and then calls endInsertRows. Returns the first row number.
    int openRows(int position, int count);
    // The row storage of a subclass, kept in display order beside the row numbers.
    virtual void eraseRow(int position) = 0;
    virtual void permuteRows(const std::vector<int> &order) = 0;
    virtual void clearRows() = 0;

    // The rows' columns or children changed in place: tells the view.
    void rowChanged(int position);

private:
    void dropRows();
    void removeAt(int position);
    void resort();
    void applyOrder(const std::vector<int> &order);

    qint32 m_kind = KtGridBasic;
    std::vector<GridColumn> m_columns;
    std::vector<qint32> m_rowNumbers; // in display order
    mutable std::vector<qint32> m_positionCache; // row number -> position; empty when stale
    int m_nextRowNumber = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_mainColumn = 0;
};

// Reorders values by order (order[i] = the old position of the value that goes to i).
template <class V>
void permuteByOrder(V &values, const std::vector<int> &order)
{
    if (values.empty())
        return;
    V sorted;
    sorted.reserve(values.size());
    for (int from : order)
        sorted.push_back(std::move(values[size_t(from)]));
    values.swap(sorted);
}

} // namespace verbo
