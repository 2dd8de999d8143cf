// GridView: the list view of every window. Four row kinds (glossary with sentence child
// rows, two texts, web search, basic), its own colours and painting, a header with a
// column menu, sorting by header click, and events that report rows by position.
#pragma once

#include "widgets/glossarygridmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/recordgridmodels.h"
#include "widgets/ui/gridpictures.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTreeView>

class QMenu;

namespace verbo {

class GlossaryDocument;

class GridHeader;
class GridMenuStyle;

// The eleven header menu captions in the order setMenuCaptions takes them.
enum GridMenuCaption {
    KtMenuColumns,
    KtMenuCurrentColumn,
    KtMenuSizeFit,
    KtMenuSizeDefault,
    KtMenuVisibleColumns,
    KtMenuVisibleSizeFit,
    KtMenuFitToScreen,
    KtMenuVisibleSizeDefault,
    KtMenuAllColumns,
    KtMenuVisibleAllDefault,
    KtMenuVisibleAll,
    KtMenuCaptionCount
};

class GridView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 21;

    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    // Colours are Windows colour values ($00BBGGRR).
    qint32 colorWindow() const { return m_colorWindow; }
    qint32 colorWindowText() const { return m_colorWindowText; }
    qint32 colorHighlight() const { return m_colorHighlight; }
    qint32 colorHighlightText() const { return m_colorHighlightText; }
    qint32 colorAlternate() const { return m_colorAlternate; }
    void setColorWindow(qint32 bgr);
    void setColorWindowText(qint32 bgr);
    void setColorHighlight(qint32 bgr);
    void setColorHighlightText(qint32 bgr);
    void setColorAlternate(qint32 bgr);
    bool headerMenu() const { return m_headerMenu; }
    void setHeaderMenu(bool on) { m_headerMenu = on; }
    bool headerVisible() const { return !isHeaderHidden(); }
    void setHeaderVisible(bool on) { setHeaderHidden(!on); }
    // Pictures of basic rows by their `image` index; the default knows the program's own.
    void setImages(GridImageProvider provider);
    // Flag pictures of web-search rows and of column headers, by flag index.
    void setFlags(GridImageProvider provider);
    // A row image as the grid shows it (at most 18 x 18).
    QPixmap imagePicture(int index) const;
    // A flag as the grid shows it (at most 16 x 16).
    QPixmap flagPicture(int flagIndex) const;

    // Clears columns and rows and sets the grid up for a row kind (GridKind).
    void setup(qint32 kind);
    qint32 kind() const { return m_model->kind(); }
    // Applies a column description to an existing column; others are ignored.
    void setColumn(int index, const GridColumn &column);
    GridColumn column(int index) const { return m_model->column(index); }
    // The eleven captions of the header menu ("[Common Grid Menu]" texts).
    void setMenuCaptions(const QStringList &captions);
    // The captions as the interface language gives them now.
    static QStringList commonMenuCaptions();
    // The eight columns of a glossary list (status, expression, translation, comment,
    // author, created, modifier, modified) as every glossary list shows them, with the
    // captions of the interface language and the two language flags. A column the learner
    // has shown or hidden stays so when this runs again (a change of language).
    void setGlossaryColumns(int targetFlag, int nativeFlag);

    // Rows. Adding returns the new row number; inserting places the row after the focused
    // one (after the parent of a focused child row), at the end when none is focused.
    int addGlossary(const GlossaryEntry &record);
    int insertGlossary(const GlossaryEntry &record);
    int addTwoText(const TwoTextRow &record);
    int addWebSearch(const DictionaryRow &record);
    int addBasic(const BasicRow &record);
    int insertBasic(const BasicRow &record);
    // Records by position; an empty record when there is no such row.
    GlossaryEntry glossary(int position) const;
    TwoTextRow twoText(int position) const;
    DictionaryRow webSearch(int position) const;
    BasicRow basic(int position) const;
    // Replacing by row number (-1 = the focused row); the row keeps its number.
    bool replaceGlossary(const GlossaryEntry &record, int rowNumber = -1);
    bool replaceTwoText(const TwoTextRow &record, int rowNumber = -1);
    bool replaceWebSearch(const DictionaryRow &record, int rowNumber = -1);
    bool replaceBasic(const BasicRow &record, int rowNumber = -1);
    // Deletes the row with the row number (-1 = focused); a deleted focused row passes the
    // focus to the previous row, or to the next when there is none.
    bool deleteRow(int rowNumber = -1);
    void clear();
    int rowCount() const { return m_model->rowTotal(); }
    // Position of the focused row (the parent's for a child row); -1 when none.
    int focusedRow() const;
    // Child index of the focused child row; -1 for a top-level row or none.
    int focusedSubRow() const;
    int focusedColumn() const;
    QString focusedCellText() const;

    // Selecting focuses, selects and shows the row and reports the row change.
    // None works in busy mode (false).
    bool selectFirst();
    bool selectPrevious();
    bool selectNext();
    bool selectLast();
    bool selectRow(int position);
    bool selectRowNumber(int rowNumber);

    // Sorting: column -1 = by row number.
    void setSort(int column, Qt::SortOrder order);
    // Many glossary rows at once, and the sort state of rows added already in that order.
    int addGlossaryRows(std::vector<GlossaryEntry> records);
    void updateGlossaryRows(const std::function<void(GlossaryEntry &)> &change);
    // Glossary rows shown in place from a source of records (see GlossaryGridModel); the
    // source stays with the grid when it is set up again.
    void setGlossarySource(GlossaryGridModel::Source source);
    // The glossary lists of the workspace: rows shown in place from the glossary of doc
    // (which outlives the grid), selected in the lists' orange.
    void showGlossaryOf(const GlossaryDocument *doc);
    int addGlossaryIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences = nullptr);
    void setPresorted(int column, Qt::SortOrder order);
    int sortColumn() const { return m_model->sortColumn(); }
    Qt::SortOrder sortDirection() const { return m_model->sortOrder(); }

    // Busy mode (while the owner edits a row): no header menu, no sorting or dragging by the
    // header, the focused row cannot change, selecting does nothing.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    // Header menu jobs; column is a logical column index.
    void sizeColumnToFit(int column);
    void sizeColumnToDefault(int column);
    void sizeVisibleToFit();
    void sizeVisibleToDefault();
    void fitToScreen();
    void showAllColumns();
    void visibleAllToDefault();
    void setColumnShown(int column, bool shown);
    // Width of the widest content of a column (text, pictures and margins).
    int contentWidth(int column) const;
    // Builds the header menu for the column under the mouse (-1 = none); the caller owns it.
    QMenu *createHeaderMenu(int column);

    GridModel *gridModel() const { return m_model; }
    // The model as its row kind; null when the grid is set up for another kind.
    GlossaryGridModel *glossaryModel() const;
    TwoTextGridModel *twoTextModel() const;
    WebSearchGridModel *webSearchModel() const;
    BasicGridModel *basicModel() const;
    GridHeader *gridHeader() const { return m_header; }
    QFont rowFont(bool bold = false, bool italic = false) const;

Q_SIGNALS:
    void onClick();
    // Row: position of the row (of the parent for a child row); SubRow: child index or -1.
    void onRowChange(int Row, int SubRow);
    // Double click or Enter; Col is the focused column, 0 for a child row.
    void onCellDblClick(int Row, int SubRow, int Col);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    int sizeHintForColumn(int column) const override;

private:
    void headerClicked(int column);
    void headerMenuRequested(const QPoint &pos);
    void columnMoved();
    void applyColumn(int index);
    void reportRowChange();
    void ensureColumnVisible(int column);
    bool focusIndex(const QModelIndex &index);
    QModelIndex focusedTopIndex() const;
    int firstVisibleColumn() const;
    int resolveRowNumber(int rowNumber) const;
    bool sameFocusedRow(const QModelIndex &index) const;
    // painting helpers (gridview_paint.cpp)
    void paintCell(QPainter *p, const QRect &cell, int column, int position, bool main, bool focused) const;
    void paintChild(QPainter *p, const QRect &rowRect, int left, int position, int child, bool focused) const;
    void paintExpandGlyph(QPainter *p, const QRect &area, bool expanded, bool focused) const;
    void paintText(QPainter *p, const QRect &area, const QString &text, const QFont &font, const QColor &color) const;
    QPixmap statusPicture(qint32 status) const;

    GridModel *m_model = nullptr;
    GlossaryGridModel::Source m_glossarySource;
    GridHeader *m_header = nullptr;
    GridMenuStyle *m_menuStyle = nullptr;
    QStringList m_menuCaptions;
    GridImageProvider m_images;
    GridImageProvider m_flags;
    qint32 m_colorWindow = 16777215;
    qint32 m_colorWindowText = 0;
    qint32 m_colorHighlight = 14647357;
    qint32 m_colorHighlightText = 16777215;
    qint32 m_colorAlternate = 15919332;
    bool m_headerMenu = true;
    bool m_busy = false;
    bool m_reporting = true; // false while the grid moves the focus itself
    int m_indent = 0;
    qint64 m_reportedRowNumber = -2; // identity of the row last reported (-1 none)
    int m_reportedSubRow = -2;
    bool m_pressBlocked = false;
    QFont m_fonts[4]; // plain, bold, italic, bold italic
    mutable QHash<qint32, QPixmap> m_statusPictures;
    mutable QHash<int, QPixmap> m_shownFlags;
    mutable QHash<int, QPixmap> m_shownImages;
};

} // namespace verbo
