/*
 * Drives GridView through mouse clicks, key presses and direct calls, then checks the signals it
 * emits, the header's state and pixels grabbed from the viewport. The helpers in the anonymous
 * namespace build columns, set up an eight-column glossary layout with round default widths, show
 * the grid and turn header section positions and row rectangles into click points, so the later
 * checks can count on those widths. Most tests spy on onRowChange, which carries a row and a
 * sub-row (-1 for a top-level row), and on onCellDblClick, which adds a column. The painting and
 * menu tests also save pictures beside the test program for a person to look at.
 */
#include "support/gridrows.h"
#include "support/testhome.h"
#include "widgets/ui/gridheader.h"
#include "widgets/ui/gridmenustyle.h"
#include "widgets/ui/gridview.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace verbo;
using test::gridWord;
using test::rowIds;

namespace {

// Fills only the caption, default width, visibility mode and resizable flag; tests that need
// draggable, sortable, bold or an image change the returned copy before passing it to setColumn.
GridColumn column(const QString &caption, int width, quint8 mode = KtColumnVisible, bool resizable = true)
{
    GridColumn c;
    c.caption = caption;
    c.defaultWidth = width;
    c.visibility = mode;
    c.resizable = resizable;
    return c;
}

// A glossary list of the workspace's shape, with round widths the checks below count on.
void setupGlossary(GridView &grid)
{
    // The row kind is set up first and the eight columns follow; the visible widths come to 80 +
    // 100 + 150 + 150 + 150 = 630, which fits the 900-wide grids used below.
    grid.setup(KtGridGlossary);
    // Column 0 is always visible, fixed in width and not draggable; the checks that it keeps 80
    // after fitting and stays first when sections move rely on all three.
    GridColumn status = column("Status", 80, KtColumnAlwaysVisible, false);
    status.draggable = 0;
    grid.setColumn(0, status);
    GridColumn expression = column("Expression", 100);
    expression.bold = 1;
    grid.setColumn(1, expression);
    GridColumn translation = column("Translation", 150);
    translation.textColor = 0x505050;
    grid.setColumn(2, translation);
    grid.setColumn(3, column("Comment", 150));
    // Author, Modifier and Modified start hidden, so five of the eight sections show at first.
    grid.setColumn(4, column("Author", 150, KtColumnHidden));
    grid.setColumn(5, column("Created", 150));
    grid.setColumn(6, column("Modifier", 150, KtColumnHidden));
    grid.setColumn(7, column("Modified", 150, KtColumnHidden));
}

// Shows the grid at size on the screen; false when it never appears.
bool shown(GridView &grid, QSize size)
{
    // The size is set before showing; if the window is never exposed the caller's QVERIFY fails
    // the test.
    grid.resize(size);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

void clickHeader(GridView &grid, int column, Qt::MouseButton button = Qt::LeftButton)
{
    GridHeader *header = grid.gridHeader();
    // Aims at the horizontal middle of the section, 10 pixels down, in the header's viewport
    // coordinates, so the click still lands on the right section after sections move or the view
    // scrolls.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 10);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

QPoint rowPoint(GridView &grid, const QModelIndex &index, int column = 1)
{
    const QRect r = grid.visualRect(index);
    // The x comes from the header section plus 30 pixels and the y from the centre of the index's
    // visual rectangle, so the same helper reaches child rows as well as top-level ones.
    const int x = grid.gridHeader()->sectionViewportPosition(column) + 30;
    return QPoint(x, r.center().y());
}

QColor pixel(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

} // namespace

class TestKtGrid : public QObject {
    Q_OBJECT
    test::TestHome m_home;

private Q_SLOTS:
    void headerClicksSortAndCycleBack()
    {
        GridView grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.addGlossary(gridWord(1, "cherry", 45000));
        grid.addGlossary(gridWord(2, "apple", 45300));
        grid.addGlossary(gridWord(3, "Banana", 45100));

        // Ascending by Expression gives apple, Banana, cherry: "apple" before "Banana" shows that
        // letter case is ignored.
        clickHeader(grid, 1);
        QCOMPARE(rowIds(grid), (QList<int>{2, 3, 1}));
        clickHeader(grid, 1);
        QCOMPARE(rowIds(grid), (QList<int>{1, 3, 2}));
        // A third click on the same column drops the sort, so the rows return to the order they
        // were added in.
        clickHeader(grid, 1);
        QCOMPARE(grid.sortColumn(), -1);
        QCOMPARE(rowIds(grid), (QList<int>{1, 2, 3}));

        clickHeader(grid, 5); // "Created" ascending: the newest first
        QCOMPARE(rowIds(grid), (QList<int>{2, 3, 1}));
        clickHeader(grid, 1, Qt::RightButton); // only the left button sorts
        QCOMPARE(grid.sortColumn(), 5);

        GridColumn unsortable = column("Comment", 150);
        unsortable.sortable = 0;
        // With sortable set to 0 a click on the Comment section leaves the sort on column 5.
        grid.setColumn(3, unsortable);
        clickHeader(grid, 3);
        QCOMPARE(grid.sortColumn(), 5);

        // While busy, header clicks do not sort and sections cannot be moved; setBusy(false) makes
        // them movable again.
        grid.setBusy(true);
        clickHeader(grid, 1);
        QCOMPARE(grid.sortColumn(), 5);
        QVERIFY(!grid.gridHeader()->sectionsMovable());
        grid.setBusy(false);
        QVERIFY(grid.gridHeader()->sectionsMovable());
    }

    void childRowsAndDoubleClickPositions()
    {
        GridView grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.addGlossary(gridWord(1, "alpha", 1));
        grid.addGlossary(gridWord(2, "beta", 2, "First one.\r\nSecond one.\r\nThird one."));
        QSignalSpy changes(&grid, &GridView::onRowChange);
        QSignalSpy doubles(&grid, &GridView::onCellDblClick);

        const QModelIndex parent = grid.gridModel()->index(1, 0);
        // The example text, split at its line breaks, becomes three child rows under the second
        // row.
        QCOMPARE(grid.gridModel()->rowCount(parent), 3);
        grid.expand(parent);
        const QModelIndex second = grid.gridModel()->index(1, 0, parent);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, second, 2));
        QCOMPARE(changes.size(), 1);
        // The spy records (row, sub-row): the second child of row 1.
        QCOMPARE(changes.last(), (QVariantList{1, 1}));
        QCOMPARE(grid.focusedCellText(), QString("Second one."));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, second, 2));
        QCOMPARE(doubles.size(), 1);
        // A double click on a child row reports (row, sub-row, 0), with 0 as the last value
        // although the click was in column 2.
        QCOMPARE(doubles.last(), (QVariantList{1, 1, 0}));

        // a top-level row: its position, -1 and the focused column; Enter does the same
        const QModelIndex first = grid.gridModel()->index(0, 2);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, first, 2));
        QCOMPARE(doubles.last(), (QVariantList{0, -1, 2}));
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
        // Return on the focused row emits a third double click with the same values as the mouse.
        QTest::keyClick(grid.viewport(), Qt::Key_Return);
        QCOMPARE(doubles.size(), 3);
        QCOMPARE(doubles.last(), (QVariantList{0, -1, 2}));

        // the same row again reports nothing; sorting keeps the focused row unreported
        const int before = changes.size();
        // Row 0 is already focused, so selecting it again succeeds without a signal; sorting
        // descending by Expression then puts beta first, and the focus follows alpha (id 1) to
        // position 1, still without a report.
        QVERIFY(grid.selectRow(0));
        grid.setSort(1, Qt::DescendingOrder);
        QCOMPARE(changes.size(), before);
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(grid.glossary(grid.focusedRow()).id, 1);
    }

    void busyModeBlocksEveryChangeOfTheFocusedRow()
    {
        GridView grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.addGlossary(gridWord(1, "one", 1));
        // A plain "\n" also splits the example text, giving the expanded row at least the two
        // children clicked below.
        grid.addGlossary(gridWord(2, "two", 2, "a\nb"));
        grid.addGlossary(gridWord(3, "three", 3));
        QSignalSpy changes(&grid, &GridView::onRowChange);
        const QModelIndex parent = grid.gridModel()->index(1, 0);
        grid.expand(parent);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          rowPoint(grid, grid.gridModel()->index(0, 0, parent), 2));
        QCOMPARE(changes.last(), (QVariantList{1, 0}));

        grid.setBusy(true); // a focused child row passes the focus to its parent
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(grid.focusedSubRow(), -1);
        QCOMPARE(changes.last(), (QVariantList{1, -1}));
        const int reported = changes.size();

        // Clicks on other rows and children, arrow, Home, End and PageDown keys, typing a letter
        // and each select call are all refused while busy; the focus stays on row 1 and no change
        // is reported.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, grid.gridModel()->index(0, 1)));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          rowPoint(grid, grid.gridModel()->index(1, 0, parent), 2));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
            QTest::keyClick(grid.viewport(), key);
        QTest::keyClicks(grid.viewport(), "t");
        QVERIFY(!grid.selectFirst());
        QVERIFY(!grid.selectNext());
        QVERIFY(!grid.selectLast());
        QVERIFY(!grid.selectRow(2));
        QVERIFY(!grid.selectRowNumber(0));
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(grid.focusedSubRow(), -1);
        QCOMPARE(changes.size(), reported);

        // the header offers no menu
        Q_EMIT grid.gridHeader()->customContextMenuRequested(QPoint(120, 10));
        QVERIFY(!QApplication::activePopupWidget());

        // editing the focused row still works
        GlossaryEntry edited = grid.glossary(1);
        edited.expression = "two (edited)";
        QVERIFY(grid.replaceGlossary(edited));
        QCOMPARE(grid.glossary(1).expression, QString("two (edited)"));
        QCOMPARE(grid.glossary(1).rowNumber, 1);

        grid.setBusy(false);
        // Row 1 is expanded, so Down from it moves to its first child, (1, 0).
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
        QCOMPARE(changes.last(), (QVariantList{1, 0}));
        Q_EMIT grid.gridHeader()->customContextMenuRequested(QPoint(120, 10));
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("gridHeaderMenu"));
        // The menu is closed so no popup stays open past the test.
        menu->close();
    }

    // Each row kind has a model of its own: setting a grid up for another kind swaps the
    // model under a shown, focused view, and a glossary source outlives the swap.
    void switchingRowKindsKeepsTheViewWorking()
    {
        GridView grid;
        GlossaryEntry kept;
        kept.id = 5;
        kept.expression = "kept";
        // The source maps an id to a pointer into the test's own entry and answers nullptr for any
        // other id, so addGlossaryIds({5}) finds the entry and yields 0.
        grid.setGlossarySource([&kept](qint32 id) { return id == kept.id ? &kept : nullptr; });
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(600, 300)));
        QCOMPARE(grid.addGlossaryIds({5}), 0);
        QVERIFY(grid.selectFirst());
        QSignalSpy changes(&grid, &GridView::onRowChange);

        // Switching to the basic kind empties the rows; a glossary call now answers -1 and
        // glossary(0) gives an entry with id 0.
        grid.setup(KtGridBasic);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.addGlossaryIds({5}), -1); // not a glossary grid now
        QCOMPARE(grid.glossary(0).id, 0);
        BasicRow b;
        b.id = 7;
        b.text1 = "basic";
        QCOMPARE(grid.addBasic(b), 0);
        QVERIFY(grid.selectFirst());
        QCOMPARE(grid.focusedCellText(), QString("basic"));
        // The first selection in the new model is reported again as (0, -1).
        QCOMPARE(changes.last(), (QVariantList{0, -1}));

        setupGlossary(grid);
        // After the switch back, basic(0) likewise gives id 0, while the glossary source still
        // answers id 5.
        QCOMPARE(grid.basic(0).id, 0);
        QCOMPARE(grid.addGlossaryIds({5}), 0);
        QCOMPARE(grid.glossary(0).expression, QString("kept"));
        QCOMPARE(grid.glossaryModel()->idAt(0), 5);
        QVERIFY(grid.selectFirst());
        QCOMPARE(grid.focusedRow(), 0);
    }

    void deletingAndInsertingAroundTheFocus()
    {
        GridView grid;
        grid.setup(KtGridBasic);
        QVERIFY(shown(grid, QSize(600, 300)));
        for (int id = 1; id <= 4; ++id) {
            BasicRow b;
            b.id = id;
            b.text1 = QString::number(id);
            grid.addBasic(b);
        }
        QSignalSpy changes(&grid, &GridView::onRowChange);
        QVERIFY(grid.selectRow(2));
        BasicRow inserted;
        inserted.id = 9;
        // insertBasic answers 4, the number after the four rows already added, while the new row
        // lands at position 3, just after the focused row; rows are now ids 1, 2, 3, 9, 4.
        QCOMPARE(grid.insertBasic(inserted), 4);
        QCOMPARE(grid.basic(3).id, 9);

        QVERIFY(grid.deleteRow()); // the focused row; the focus goes to the previous row
        // Deleting the focused id 3 at position 2 moves the focus to position 1 (id 2) and reports
        // it.
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(changes.last(), (QVariantList{1, -1}));
        QVERIFY(grid.selectFirst());
        QVERIFY(grid.deleteRow(0)); // the first row: the focus goes to the next
        QCOMPARE(grid.focusedRow(), 0);
        QCOMPARE(grid.basic(0).id, 2);
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
        const int reported = changes.size();
        // Only ids 2, 9 and 4 remain, so there is no position 4: the 4 matches the number
        // insertBasic gave; asking again fails because that number is gone.
        QVERIFY(grid.deleteRow(4)); // not focused: the focus stays, nothing is reported
        QCOMPARE(grid.basic(grid.focusedRow()).id, 2);
        QCOMPARE(changes.size(), reported);
        QVERIFY(!grid.deleteRow(4));
        QVERIFY(grid.deleteRow());
        QVERIFY(grid.deleteRow());
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.focusedRow(), -1);
        // Deleting the last two rows leaves no focus, reported as (-1, -1).
        QCOMPARE(changes.last(), (QVariantList{-1, -1}));

        // after clearing, row numbers start again and the first selection is reported
        grid.clear();
        BasicRow again;
        // After clear() the first row added is numbered 0 again.
        QCOMPARE(grid.addBasic(again), 0);
        QVERIFY(grid.selectFirst());
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
    }

    void headerMenuSizingRules()
    {
        GridView grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(700, 300)));
        // An expression of 400 'W' letters with a short translation, to check both the upper and
        // the lower bound of fitting.
        GlossaryEntry wide = gridWord(1, QString(400, QChar(u'W')), 1);
        wide.translation = "short";
        grid.addGlossary(wide);
        GridHeader *header = grid.gridHeader();

        grid.sizeColumnToFit(1);
        // Fitting stops at 500 pixels although 400 'W' letters are far wider.
        QCOMPARE(header->sectionSize(1), 500);
        grid.sizeColumnToFit(2);
        // A short translation shrinks the column below its default of 150.
        QVERIFY(header->sectionSize(2) < 150);
        // the widest text decides, however many narrow letters another one has
        int widestText = 0;
        for (const char *text : {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWWWW", "mmmmmmmmmmmmmmmmm"}) {
            GlossaryEntry g = gridWord(9, "x", 1);
            g.translation = text;
            grid.addGlossary(g);
            widestText = qMax(widestText, QFontMetrics(grid.rowFont()).horizontalAdvance(text));
        }
        grid.sizeColumnToFit(2);
        // The fitted width is the widest text measured in the row font plus 4 pixels on each side,
        // not the text with the most letters.
        QCOMPARE(header->sectionSize(2), 4 + widestText + 4);
        grid.sizeColumnToFit(0); // not resizable: its default
        QCOMPARE(header->sectionSize(0), 80);
        grid.setColumn(3, column("Comment", 0));
        grid.sizeColumnToDefault(3);
        // A column whose default width is 0 is sized to 120.
        QCOMPARE(header->sectionSize(3), 120);

        // Fitting to the screen spreads the visible sections so their widths add up to the
        // viewport's width, while the fixed status column keeps its 80.
        grid.fitToScreen();
        int total = 0;
        for (int i = 0; i < 8; ++i)
            if (!header->isSectionHidden(i))
                total += header->sectionSize(i);
        QCOMPARE(total, grid.viewport()->width());
        QCOMPARE(header->sectionSize(0), 80);

        // hiding every hideable column leaves the always-visible one
        for (int i = 0; i < 8; ++i)
            grid.setColumnShown(i, false);
        QVERIFY(!header->isSectionHidden(0));
        for (int i = 1; i < 8; ++i)
            QVERIFY(header->isSectionHidden(i));

        GridColumn never = column("Modified", 150, KtColumnNeverShown);
        grid.setColumn(7, never);
        // Every column except the never-shown one is shown again at its default width: 80, 100,
        // 150, and 120 for the Comment column whose default is 0.
        grid.visibleAllToDefault();
        for (int i = 0; i < 7; ++i) {
            QVERIFY(!header->isSectionHidden(i));
            QCOMPARE(header->sectionSize(i), i == 0 ? 80 : (i == 3 ? 120 : (i == 1 ? 100 : 150)));
        }
        QVERIFY(header->isSectionHidden(7));
    }

    void headerMenuStructureAndMeasures()
    {
        GridView grid;
        setupGlossary(grid);
        grid.setColumn(7, column("Modified", 150, KtColumnNeverShown));
        QStringList captions;
        for (int i = 0; i < KtMenuCaptionCount; ++i)
            captions << QStringLiteral("c%1").arg(i);
        grid.setMenuCaptions(captions);

        std::unique_ptr<QMenu> menu(grid.createHeaderMenu(-1));
        const QList<QAction *> items = menu->actions();
        QStringList texts;
        for (QAction *a : items)
            texts << (a->isSeparator() ? "|" + a->text() : a->text());
        // Separators carry captions, shown as headings; the bar marks them in the collected texts.
        QCOMPARE(texts, (QStringList{"c0", "|c1", "c2", "c3", "|c4", "c5", "c6", "c7", "|c8", "c9"}));
        // With no column under the mouse (-1) the column-specific items 2 and 3 are disabled,
        // while item 6 stays enabled.
        QVERIFY(!items.at(2)->isEnabled()); // no column under the mouse
        QVERIFY(!items.at(3)->isEnabled());
        QVERIFY(items.at(6)->isEnabled());

        const QList<QAction *> columns = items.at(0)->menu()->actions();
        QCOMPARE(columns.size(), 7 + 2); // Modified is never shown; separator and Visible All
        QVERIFY(columns.at(0)->isChecked() && !columns.at(0)->isEnabled()); // always visible
        QVERIFY(!columns.at(4)->isChecked() && columns.at(4)->isEnabled()); // hidden Author
        columns.at(4)->trigger();
        QVERIFY(!grid.gridHeader()->isSectionHidden(4));
        // The last entry of the columns submenu, after its separator, takes caption 10.
        QCOMPARE(columns.last()->text(), QString("c10"));

        std::unique_ptr<QMenu> onColumn(grid.createHeaderMenu(2));
        // With column 2 under the mouse the column item is enabled.
        QVERIFY(onColumn->actions().at(2)->isEnabled());

        // measuring: items caption + 30 wide and 22 high (caption + 8 when it is taller than 14),
        // headings text + 10 by text + 8, separators 3
        const auto *style = qobject_cast<GridMenuStyle *>(menu->style());
        QVERIFY(style);
        QFont itemFont("Arial");
        itemFont.setPixelSize(11);
        QFont headingFont = itemFont;
        headingFont.setBold(true);
        const int textHeight = QFontMetrics(itemFont).height();
        // The item height is 22 unless the 11-pixel Arial text is taller than 14, in which case it
        // is the text height plus 8.
        const int itemHeight = textHeight > 14 ? textHeight + 8 : 22;
        QCOMPARE(style->itemSize("Size to fit", false),
                 QSize(QFontMetrics(itemFont).horizontalAdvance("Size to fit") + 30, itemHeight));
        QCOMPARE(style->headingSize("All columns"),
                 QSize(QFontMetrics(headingFont).horizontalAdvance("All columns") + 10,
                       QFontMetrics(headingFont).height() + 8));
        menu->adjustSize();
        QCOMPARE(menu->actionGeometry(items.at(2)).height(), itemHeight);
        QCOMPARE(menu->actionGeometry(items.at(1)).height(), QFontMetrics(headingFont).height() + 8);
        // Index 7 of the columns submenu is its separator, since the seven shown columns come
        // first.
        QCOMPARE(items.at(0)->menu()->actionGeometry(columns.at(7)).height(), GridMenuStyle::kSeparatorHeight);

        // the default captions come from the interface texts
        GridView plain;
        std::unique_ptr<QMenu> common(plain.createHeaderMenu(0));
        // A grid given no captions uses the interface's own texts for the headings.
        QCOMPARE(common->actions().at(0)->text(), QString("Columns"));
        QCOMPARE(common->actions().at(1)->text(), QString("Current column"));

        // a picture of the menu with a highlighted item, to look at
        onColumn->adjustSize();
        // The highlighted item makes the saved picture show the hover look.
        onColumn->setActiveAction(onColumn->actions().at(2));
        onColumn->grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_menu.png");
        QMenu *submenu = onColumn->actions().at(0)->menu();
        submenu->adjustSize();
        submenu->grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_columns.png");
    }

    void draggedColumnsAndTheMainColumn()
    {
        GridView grid;
        setupGlossary(grid);
        grid.addGlossary(gridWord(1, "w", 1, "a sentence"));
        GridHeader *header = grid.gridHeader();
        // the status column may not be dragged, nor may another column pass it
        header->moveSection(header->visualIndex(2), 0);
        QCOMPARE(header->logicalIndex(0), 0);
        header->moveSection(0, 3);
        QCOMPARE(header->logicalIndex(0), 0);
        QCOMPARE(grid.gridModel()->mainColumn(), 0);

        // with a draggable first column, the first visible column shows the child rows
        GridColumn status = grid.column(0);
        status.draggable = 1;
        // With draggable set, Translation may move to the front and becomes the main column and
        // the tree position, so the child row's text appears in column 2.
        grid.setColumn(0, status);
        header->moveSection(header->visualIndex(2), 0);
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(grid.gridModel()->mainColumn(), 2);
        QCOMPARE(grid.treePosition(), 2);
        const QModelIndex parent = grid.gridModel()->index(0, 0);
        QCOMPARE(grid.gridModel()->data(grid.gridModel()->index(0, 2, parent)).toString(), QString("a sentence"));
    }

    void focusedColumnScrollsIntoView()
    {
        GridView grid;
        setupGlossary(grid);
        // At 300 pixels wide the Created column, logical 5, lies beyond the viewport until it is
        // focused.
        QVERIFY(shown(grid, QSize(300, 200)));
        grid.addGlossary(gridWord(1, "one", 45000));
        QVERIFY(grid.selectFirst());
        // Making a cell of column 5 current scrolls horizontally until its whole section lies
        // inside the viewport.
        grid.setCurrentIndex(grid.gridModel()->index(0, 5));
        const int x = grid.gridHeader()->sectionViewportPosition(5);
        QVERIFY(x >= 0);
        QVERIFY(x + grid.gridHeader()->sectionSize(5) <= grid.viewport()->width());
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        // the focus moves across columns with the arrow keys
        QTest::keyClick(grid.viewport(), Qt::Key_Left);
        // Left from column 5 skips the hidden Author column 4 and lands on Comment, 3.
        QCOMPARE(grid.focusedColumn(), 3);
    }

    void paintsGlossaryRows()
    {
        GridView grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(640, 140)));
        GlossaryEntry house = gridWord(1, "house", 45000);
        house.status = 16 | 0xE0; // voice ready, level 3
        house.translation = "Haus";
        house.derived = "houses";
        house.comment = "a building";
        grid.addGlossary(house);
        GlossaryEntry mouse = gridWord(2, "mouse", 45001);
        mouse.status = 1 | 0x20;
        mouse.translation = "Maus";
        mouse.rowColor = 0x8080FF; // marked for deletion
        grid.addGlossary(mouse);
        GlossaryEntry tree = gridWord(3, "tree", 45002, "The tree is tall.\r\nTrees grow.");
        tree.translation = "Baum";
        grid.addGlossary(tree);
        grid.addGlossary(gridWord(4, "sun", 45003));
        // The third row is expanded so its two children take the fourth and fifth places before
        // the fourth row.
        grid.expand(grid.gridModel()->index(2, 0));
        QVERIFY(grid.selectRow(2));

        QCOMPARE(grid.gridHeader()->height(), GridView::kHeaderHeight);
        QCOMPARE(grid.visualRect(grid.gridModel()->index(1, 1)).height(), GridView::kRowHeight);
        const QImage shot = grid.grab().toImage();
        shot.save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_glossary.png");
        const QImage rows = grid.viewport()->grab().toImage();
        // Samples three pixels from the right edge, clear of any text; y 10, 30, 50 and 70 fall on
        // the first four visible rows.
        const int farX = rows.width() - 3;
        // first row (index 0, even): the alternate colour; second: white mixed with the tint
        QCOMPARE(pixel(rows, farX, 10), colorFromBgr(grid.colorAlternate()));
        QCOMPARE(pixel(rows, farX, 30), colorFromBgr(mixRowColor(grid.colorWindow(), 0x8080FF)));
        // The tint 0x8080FF mixed with the window colour comes out as (0xFF, 0xD5, 0xD5).
        QCOMPARE(pixel(rows, farX, 30), QColor(0xFF, 0xD5, 0xD5));
        // the focused row: the highlight picture over the highlight colour (bluish)
        const QColor focused = pixel(rows, farX, 50);
        QVERIFY2(focused.blue() > focused.red() + 80, qPrintable(focused.name()));
        // child rows take their parent's colour (row 2 is even: the alternate colour)
        QCOMPARE(pixel(rows, farX, 70), colorFromBgr(grid.colorAlternate()));
        // status dots of the first row: voice ready (dot 4, top), level bar dots 5..7 (bottom)
        const int sx = 18 + 2; // after the indent
        const QColor ready = pixel(rows, sx + 32 + 3, 2 + 3);
        QVERIFY2(ready.green() > ready.red() + 40 && ready.green() > ready.blue() + 40, qPrintable(ready.name()));
        const QColor level1 = pixel(rows, sx + 3, 2 + 8 + 3);
        QVERIFY2(level1.red() > level1.green() + 60, qPrintable(level1.name()));
        QCOMPARE(pixel(rows, sx + 24 + 3, 2 + 8 + 3), colorFromBgr(grid.colorAlternate())); // level 4 not reached
        QCOMPARE(pixel(rows, sx + 3, 2 + 3), colorFromBgr(grid.colorAlternate())); // no "none" voice dot
        // the hint picture at the right end of the expression column of a row with derived forms
        bool hint = false;
        // Searches the last 18 pixels of the expression column, which starts after the 80-pixel
        // status column and is 100 wide, for any pixel unlike the background.
        for (int x = 80 + 100 - 18; x < 80 + 100; ++x)
            for (int y = 2; y < 18; ++y)
                hint = hint || pixel(rows, x, y) != colorFromBgr(grid.colorAlternate());
        QVERIFY(hint);
        // the bold expression text is drawn in black
        bool dark = false;
        // The expression text starts 4 pixels into its column; a pixel with lightness below 60
        // shows the dark text.
        for (int x = 80 + 4; x < 80 + 40; ++x)
            for (int y = 4; y < 16; ++y)
                dark = dark || pixel(rows, x, y).lightness() < 60;
        QVERIFY(dark);
    }

    void paintsFlagsAndRowImages()
    {
        GridView grid;
        grid.setup(KtGridWebSearch);
        grid.resize(400, 100);
        // The provider paints flag 5 red and any other index blue, so each flag position can be
        // told apart by colour.
        grid.setFlags([](int index) {
            QPixmap flag(16, 11);
            flag.fill(index == 5 ? Qt::red : Qt::blue);
            return flag;
        });
        GridColumn flags = column("", 40);
        // The column's image index 5 puts the red flag into the header section.
        flags.imageIndex = 5;
        grid.setColumn(0, flags);
        DictionaryRow w;
        w.flagFrom = 5;
        w.flagTo = 6;
        grid.addWebSearch(w);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QImage rows = grid.viewport()->grab().toImage();
        // The row's from-flag (5, red) is drawn at x 2 and its to-flag (6, blue) at x 20.
        QCOMPARE(pixel(rows, 2 + 8, 10), QColor(Qt::red));
        QCOMPARE(pixel(rows, 20 + 8, 10), QColor(Qt::blue));
        const QImage header = grid.gridHeader()->grab().toImage();
        QCOMPARE(pixel(header, 5 + 8, 10), QColor(Qt::red)); // the column's flag

        grid.setup(KtGridBasic);
        BasicRow b;
        b.image = 135; // selected check box of the transfer list
        b.text1 = "picked";
        grid.addBasic(b);
        b.image = 9999; // unknown: nothing is drawn
        grid.addBasic(b);
        rows = grid.viewport()->grab().toImage();
        bool drawn = false;
        for (int x = 2; x < 18; ++x)
            drawn = drawn || pixel(rows, x, 9) != colorFromBgr(grid.colorAlternate());
        QVERIFY(drawn);
        // The second row, with an unknown image, shows only the window colour across the image
        // area.
        for (int x = 2; x < 18; ++x)
            QCOMPARE(pixel(rows, x, 29), colorFromBgr(grid.colorWindow()));

        // every row image the program knows, and real flags, in a picture to look at
        for (int image = 132; image <= 137; ++image) {
            b.image = image;
            b.text1 = QStringLiteral("image %1").arg(image);
            grid.addBasic(b);
        }
        grid.resize(400, 200);
        grid.grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_basic.png");
        grid.setup(KtGridWebSearch);
        // An empty function replaces the coloured test flags before the picture with flags 14 and
        // 30 is taken.
        grid.setFlags({});
        grid.setColumn(0, column("", 40));
        grid.setColumn(2, column("Name", 200));
        w.flagFrom = 14;
        w.flagTo = 30;
        w.name = "Dictionary";
        grid.addWebSearch(w);
        grid.grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_websearch.png");
    }
};

QTEST_MAIN(TestKtGrid)
#include "tst_gridview.moc"
