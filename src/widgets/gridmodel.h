// The rows, columns and sort order behind every list of the program (GridView).
#pragma once

#include "core/recordops.h"
#include "core/records.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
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

// A row of a two-text grid.
struct TwoTextRow {
    QString text1;
    QString text2;
    qint32 rowNumber = 0;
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

class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Clears columns and rows, resets the row counter and the sort, and creates the kind's columns.
    void setup(qint32 kind);
    qint32 kind() const { return m_kind; }
    // Number of columns of the kind (8, 2, 6, 4).
    static int columnsOfKind(qint32 kind);

    const GridColumn &column(int index) const;
    // Applies a column description; false (ignored) for an index beyond the columns.
    bool setColumn(int index, const GridColumn &column);

    // Appending returns the new row number.
    int addGlossary(const GlossaryEntry &record);
    int addTwoText(const TwoTextRow &record);
    int addWebSearch(const DictionaryRow &record);
    int addBasic(const BasicRow &record);
    // Appends many glossary rows at once (one insertion for the view); returns the row
    // number of the first, -1 when there is none or the grid is not a glossary grid.
    int addGlossaryRows(std::vector<GlossaryEntry> records);

    // Where glossary rows added by id find their records: the entry with that id, or null
    // when there is none (the row then shows nothing until it is removed). A list of a large
    // glossary shows its records in place this way instead of holding copies of them.
    using GlossarySource = std::function<const GlossaryEntry *(qint32 id)>;
    void setGlossarySource(GlossarySource source);
    // Appends rows that show the source's records with these ids, in this order; returns
    // the row number of the first, -1 when there is none or there is no source. When the
    // caller knows which records have example sentences (hasSentences, one per id), the
    // list is laid out without reading the records.
    int addGlossaryIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences = nullptr);
    // Inserting after the top-level row at position (-1 or beyond the rows: at the end).
    int insertGlossary(int afterPosition, const GlossaryEntry &record);
    int insertBasic(int afterPosition, const BasicRow &record);

    // Records by position (an empty record when out of range).
    GlossaryEntry glossary(int position) const;
    TwoTextRow twoText(int position) const;
    DictionaryRow webSearch(int position) const;
    BasicRow basic(int position) const;
    // Direct access for painting; position must be valid for the model's kind.
    // A row shown from the source answers with the source's record: its rowNumber field is
    // not the row's, ask rowNumberAt for that.
    const GlossaryEntry &glossaryRef(int position) const;
    // The id of the record a glossary row shows (also when the source no longer has it).
    qint32 glossaryIdAt(int position) const;
    const DictionaryRow &webSearchRef(int position) const { return m_web[size_t(position)]; }
    const BasicRow &basicRef(int position) const { return m_basic[size_t(position)]; }

    // Replacing by row number; the row keeps its number. False when no row has it or the
    // record does not fit the kind.
    bool replaceGlossary(int rowNumber, const GlossaryEntry &record);
    bool replaceTwoText(int rowNumber, const TwoTextRow &record);
    bool replaceWebSearch(int rowNumber, const DictionaryRow &record);
    bool replaceBasic(int rowNumber, const BasicRow &record);
    bool deleteRowNumber(int rowNumber);
    // Lets change adjust fields of every glossary row that never change the rows' order or
    // children (the level bars); one change signal for all of them. Rows shown from the
    // source are left to it.
    void updateGlossaryRows(const std::function<void(GlossaryEntry &)> &change);
    // Removes every row; the row counter and the sort are reset.
    void clear();

    int rowTotal() const { return int(m_rowNumbers.size()); }
    int rowNumberAt(int position) const;
    int positionOfRowNumber(int rowNumber) const;

    // Texts as shown: the top-level cell (an empty text becomes one space) and child lines.
    QString cellText(int position, int column) const;
    QString rawCellText(int position, int column) const;
    int childCount(int position) const;
    QString childText(int position, int child) const;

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

private:
    // Drops every row and the sort state; callers wrap it in a model reset.
    void clearRows();
    template <class R>
    int appendRow(std::vector<R> &rows, R record);
    template <class R>
    int insertRow(std::vector<R> &rows, int afterPosition, R record);
    template <class R>
    bool replaceRow(std::vector<R> &rows, int rowNumber, R record);
    void removeAt(int position);
    void resort();
    void applyOrder(const std::vector<int> &order);
    bool hasChildRows(int position) const;

    qint32 m_kind = KtGridBasic;
    std::vector<GridColumn> m_columns;
    // Glossary rows: the id of a record shown from the source, or kOwnRow for a row that
    // holds its record itself (in m_glossOwn by row number).
    static constexpr qint32 kOwnRow = -2147483647 - 1;
    static constexpr qint32 kSomeChildren = -2;
    std::vector<qint32> m_glossIds;
    std::unordered_map<qint32, GlossaryEntry> m_glossOwn;
    GlossarySource m_glossSource;
    GlossaryEntry &ownGlossary(int position);
    std::vector<TwoTextRow> m_two;
    std::vector<DictionaryRow> m_web;
    std::vector<BasicRow> m_basic;
    std::vector<qint32> m_rowNumbers; // in display order, for every kind
    mutable std::vector<qint32> m_childCounts; // glossary: -1 until counted, -2 some (not counted yet)
    mutable std::vector<qint32> m_positionCache; // row number -> position; empty when stale
    int m_nextRowNumber = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_mainColumn = 0;
};

} // namespace verbo
