// TKtGrid: the list view of every window. Four row kinds (glossary with sentence child
// rows, two texts, web search, basic), its own colours and painting, a header with a
// column menu, sorting by header click, and events that report rows by position.
#pragma once

#include "widgets/gridmodel.h"
#include "widgets/ui/gridpictures.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTreeView>

class QMenu;

namespace verbo {

class TKtGridHeader;
class TKtGridMenuStyle;

// The eleven header menu captions in the order SetMenuCaptions takes them.
enum TKtGridMenuCaption {
    KtMenuColumns, KtMenuCurrentColumn, KtMenuSizeFit, KtMenuSizeDefault, KtMenuVisibleColumns,
    KtMenuVisibleSizeFit, KtMenuFitToScreen, KtMenuVisibleSizeDefault, KtMenuAllColumns,
    KtMenuVisibleAllDefault, KtMenuVisibleAll, KtMenuCaptionCount
};

class TKtGrid : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 21;

    explicit TKtGrid(QWidget *parent = nullptr);
    ~TKtGrid() override;

    // Colours are Windows colour values ($00BBGGRR).
    qint32 ColorWindow() const { return colorWindow_; }
    qint32 ColorWindowText() const { return colorWindowText_; }
    qint32 ColorHighlight() const { return colorHighlight_; }
    qint32 ColorHighlightText() const { return colorHighlightText_; }
    qint32 ColorAlternate() const { return colorAlternate_; }
    void SetColorWindow(qint32 bgr);
    void SetColorWindowText(qint32 bgr);
    void SetColorHighlight(qint32 bgr);
    void SetColorHighlightText(qint32 bgr);
    void SetColorAlternate(qint32 bgr);
    bool HeaderMenu() const { return headerMenu_; }
    void SetHeaderMenu(bool on) { headerMenu_ = on; }
    bool HeaderVisible() const { return !isHeaderHidden(); }
    void SetHeaderVisible(bool on) { setHeaderHidden(!on); }
    // Pictures of basic rows by their `image` index; the default knows the program's own.
    void SetImages(TKtGridImageProvider provider);
    // Flag pictures of web-search rows and of column headers, by flag index.
    void SetFlags(TKtGridImageProvider provider);
    // A row image as the grid shows it (at most 18 x 18).
    QPixmap ImagePicture(int index) const;
    // A flag as the grid shows it (at most 16 x 16).
    QPixmap FlagPicture(int flagIndex) const;

    // Clears columns and rows and sets the grid up for a row kind (TKtGridKind).
    void Setup(qint32 kind);
    qint32 Kind() const { return model_->Kind(); }
    // Applies a column description to an existing column; others are ignored.
    void SetColumn(int index, const TKtGridColumn &column);
    TKtGridColumn Column(int index) const { return model_->Column(index); }
    // The eleven captions of the header menu ("[Common Grid Menu]" texts).
    void SetMenuCaptions(const QStringList &captions);
    // The captions as the interface language gives them now.
    static QStringList CommonMenuCaptions();
    // The eight columns of a glossary list (status, expression, translation, comment,
    // author, created, modifier, modified) as every glossary list shows them, with the
    // captions of the interface language and the two language flags. A column the learner
    // has shown or hidden stays so when this runs again (a change of language).
    void SetGlossaryColumns(int targetFlag, int nativeFlag);

    // Rows. Adding returns the new row number; inserting places the row after the focused
    // one (after the parent of a focused child row), at the end when none is focused.
    int AddGlossary(const TKtGlossary &record);
    int InsertGlossary(const TKtGlossary &record);
    int AddTwoText(const TKtTwoText &record);
    int AddWebSearch(const TKtWebSearch &record);
    int AddBasic(const TKtBasic &record);
    int InsertBasic(const TKtBasic &record);
    // Records by position; an empty record when there is no such row.
    TKtGlossary Glossary(int position) const { return model_->Glossary(position); }
    TKtTwoText TwoText(int position) const { return model_->TwoText(position); }
    TKtWebSearch WebSearch(int position) const { return model_->WebSearch(position); }
    TKtBasic Basic(int position) const { return model_->Basic(position); }
    // Replacing by row number (-1 = the focused row); the row keeps its number.
    bool ReplaceGlossary(const TKtGlossary &record, int rowNumber = -1);
    bool ReplaceTwoText(const TKtTwoText &record, int rowNumber = -1);
    bool ReplaceWebSearch(const TKtWebSearch &record, int rowNumber = -1);
    bool ReplaceBasic(const TKtBasic &record, int rowNumber = -1);
    // Deletes the row with the row number (-1 = focused); a deleted focused row passes the
    // focus to the previous row, or to the next when there is none.
    bool DeleteRow(int rowNumber = -1);
    void Clear();
    int RowCount() const { return model_->RowCount(); }
    // Position of the focused row (the parent's for a child row); -1 when none.
    int FocusedRow() const;
    // Child index of the focused child row; -1 for a top-level row or none.
    int FocusedSubRow() const;
    int FocusedColumn() const;
    QString FocusedCellText() const;

    // Selecting focuses, selects and shows the row and reports the row change.
    // None works in busy mode (false).
    bool SelectFirst();
    bool SelectPrevious();
    bool SelectNext();
    bool SelectLast();
    bool SelectRow(int position);
    bool SelectRowNumber(int rowNumber);

    // Sorting: column -1 = by row number.
    void SetSort(int column, Qt::SortOrder order);
    // Many glossary rows at once, and the sort state of rows added already in that order.
    int AddGlossaryRows(std::vector<TKtGlossary> records) { return model_->AddGlossaryRows(std::move(records)); }
    void SetPresorted(int column, Qt::SortOrder order);
    int SortColumn() const { return model_->SortColumn(); }
    Qt::SortOrder SortDirection() const { return model_->SortOrder(); }

    // Busy mode (while the owner edits a row): no header menu, no sorting or dragging by the
    // header, the focused row cannot change, selecting does nothing.
    void SetBusy(bool busy);
    bool Busy() const { return busy_; }

    // Header menu jobs; column is a logical column index.
    void SizeColumnToFit(int column);
    void SizeColumnToDefault(int column);
    void SizeVisibleToFit();
    void SizeVisibleToDefault();
    void FitToScreen();
    void ShowAllColumns();
    void VisibleAllToDefault();
    void SetColumnShown(int column, bool shown);
    // Width of the widest content of a column (text, pictures and margins).
    int ContentWidth(int column) const;
    // Builds the header menu for the column under the mouse (-1 = none); the caller owns it.
    QMenu *CreateHeaderMenu(int column);

    TKtGridModel *GridModel() const { return model_; }
    TKtGridHeader *GridHeader() const { return header_; }
    QFont RowFont(bool bold = false, bool italic = false) const;

Q_SIGNALS:
    void OnClick();
    // Row: position of the row (of the parent for a child row); SubRow: child index or -1.
    void OnRowChange(int Row, int SubRow);
    // Double click or Enter; Col is the focused column, 0 for a child row.
    void OnCellDblClick(int Row, int SubRow, int Col);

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
    // painting helpers (ktgridpaint.cpp)
    void paintCell(QPainter *p, const QRect &cell, int column, int position, bool main, bool focused) const;
    void paintChild(QPainter *p, const QRect &rowRect, int left, int position, int child, bool focused) const;
    void paintExpandGlyph(QPainter *p, const QRect &area, bool expanded, bool focused) const;
    void paintText(QPainter *p, const QRect &area, const QString &text, const QFont &font, const QColor &color) const;
    QPixmap statusPicture(qint32 status) const;

    TKtGridModel *model_ = nullptr;
    TKtGridHeader *header_ = nullptr;
    TKtGridMenuStyle *menuStyle_ = nullptr;
    QStringList menuCaptions_;
    TKtGridImageProvider images_;
    TKtGridImageProvider flags_;
    qint32 colorWindow_ = 16777215;
    qint32 colorWindowText_ = 0;
    qint32 colorHighlight_ = 14647357;
    qint32 colorHighlightText_ = 16777215;
    qint32 colorAlternate_ = 15919332;
    bool headerMenu_ = true;
    bool busy_ = false;
    bool reporting_ = true;          // false while the grid moves the focus itself
    int indent_ = 0;
    qint64 reportedRowNumber_ = -2;  // identity of the row last reported (-1 none)
    int reportedSubRow_ = -2;
    bool pressBlocked_ = false;
    QFont fonts_[4];                 // plain, bold, italic, bold italic
    mutable QHash<qint32, QPixmap> statusPictures_;
    mutable QHash<int, QPixmap> shownFlags_;
    mutable QHash<int, QPixmap> shownImages_;
};

} // namespace verbo
