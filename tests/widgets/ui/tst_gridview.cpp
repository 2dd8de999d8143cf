#include "support/gridrows.h"
#include "support/testhome.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/gridheader.h"
#include "widgets/ui/gridmenustyle.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace verbo;
using test::GridWord;
using test::RowIds;

namespace {

TKtGridColumn column(const QString &caption, int width, quint8 mode = KtColumnVisible, bool resizable = true)
{
    TKtGridColumn c;
    c.caption = caption;
    c.defaultWidth = width;
    c.visibility = mode;
    c.resizable = resizable;
    return c;
}

// A glossary list of the workspace's shape, with round widths the checks below count on.
void setupGlossary(TKtGrid &grid)
{
    grid.Setup(KtGridGlossary);
    TKtGridColumn status = column("Status", 80, KtColumnAlwaysVisible, false);
    status.draggable = 0;
    grid.SetColumn(0, status);
    TKtGridColumn expression = column("Expression", 100);
    expression.bold = 1;
    grid.SetColumn(1, expression);
    TKtGridColumn translation = column("Translation", 150);
    translation.textColor = 0x505050;
    grid.SetColumn(2, translation);
    grid.SetColumn(3, column("Comment", 150));
    grid.SetColumn(4, column("Author", 150, KtColumnHidden));
    grid.SetColumn(5, column("Created", 150));
    grid.SetColumn(6, column("Modifier", 150, KtColumnHidden));
    grid.SetColumn(7, column("Modified", 150, KtColumnHidden));
}

// Shows the grid at size on the screen; false when it never appears.
bool shown(TKtGrid &grid, QSize size)
{
    grid.resize(size);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

void clickHeader(TKtGrid &grid, int column, Qt::MouseButton button = Qt::LeftButton)
{
    TKtGridHeader *header = grid.GridHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 10);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

QPoint rowPoint(TKtGrid &grid, const QModelIndex &index, int column = 1)
{
    const QRect r = grid.visualRect(index);
    const int x = grid.GridHeader()->sectionViewportPosition(column) + 30;
    return QPoint(x, r.center().y());
}

QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

class TestKtGrid : public QObject {
    Q_OBJECT
    test::TestHome home_;

private Q_SLOTS:
    void headerClicksSortAndCycleBack()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.AddGlossary(GridWord(1, "cherry", 45000));
        grid.AddGlossary(GridWord(2, "apple", 45300));
        grid.AddGlossary(GridWord(3, "Banana", 45100));

        clickHeader(grid, 1);
        QCOMPARE(RowIds(grid), (QList<int>{2, 3, 1}));
        clickHeader(grid, 1);
        QCOMPARE(RowIds(grid), (QList<int>{1, 3, 2}));
        clickHeader(grid, 1);
        QCOMPARE(grid.SortColumn(), -1);
        QCOMPARE(RowIds(grid), (QList<int>{1, 2, 3}));

        clickHeader(grid, 5); // "Created" ascending: the newest first
        QCOMPARE(RowIds(grid), (QList<int>{2, 3, 1}));
        clickHeader(grid, 1, Qt::RightButton); // only the left button sorts
        QCOMPARE(grid.SortColumn(), 5);

        TKtGridColumn unsortable = column("Comment", 150);
        unsortable.sortable = 0;
        grid.SetColumn(3, unsortable);
        clickHeader(grid, 3);
        QCOMPARE(grid.SortColumn(), 5);

        grid.SetBusy(true);
        clickHeader(grid, 1);
        QCOMPARE(grid.SortColumn(), 5);
        QVERIFY(!grid.GridHeader()->sectionsMovable());
        grid.SetBusy(false);
        QVERIFY(grid.GridHeader()->sectionsMovable());
    }

    void childRowsAndDoubleClickPositions()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.AddGlossary(GridWord(1, "alpha", 1));
        grid.AddGlossary(GridWord(2, "beta", 2, "First one.\r\nSecond one.\r\nThird one."));
        QSignalSpy changes(&grid, &TKtGrid::OnRowChange);
        QSignalSpy doubles(&grid, &TKtGrid::OnCellDblClick);

        const QModelIndex parent = grid.GridModel()->index(1, 0);
        QCOMPARE(grid.GridModel()->rowCount(parent), 3);
        grid.expand(parent);
        const QModelIndex second = grid.GridModel()->index(1, 0, parent);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, second, 2));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.last(), (QVariantList{1, 1}));
        QCOMPARE(grid.FocusedCellText(), QString("Second one."));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, second, 2));
        QCOMPARE(doubles.size(), 1);
        QCOMPARE(doubles.last(), (QVariantList{1, 1, 0}));

        // a top-level row: its position, -1 and the focused column; Enter does the same
        const QModelIndex first = grid.GridModel()->index(0, 2);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, first, 2));
        QCOMPARE(doubles.last(), (QVariantList{0, -1, 2}));
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
        QTest::keyClick(grid.viewport(), Qt::Key_Return);
        QCOMPARE(doubles.size(), 3);
        QCOMPARE(doubles.last(), (QVariantList{0, -1, 2}));

        // the same row again reports nothing; sorting keeps the focused row unreported
        const int before = changes.size();
        QVERIFY(grid.SelectRow(0));
        grid.SetSort(1, Qt::DescendingOrder);
        QCOMPARE(changes.size(), before);
        QCOMPARE(grid.FocusedRow(), 1);
        QCOMPARE(grid.Glossary(grid.FocusedRow()).id, 1);
    }

    void busyModeBlocksEveryChangeOfTheFocusedRow()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(900, 300)));
        grid.AddGlossary(GridWord(1, "one", 1));
        grid.AddGlossary(GridWord(2, "two", 2, "a\nb"));
        grid.AddGlossary(GridWord(3, "three", 3));
        QSignalSpy changes(&grid, &TKtGrid::OnRowChange);
        const QModelIndex parent = grid.GridModel()->index(1, 0);
        grid.expand(parent);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, grid.GridModel()->index(0, 0, parent), 2));
        QCOMPARE(changes.last(), (QVariantList{1, 0}));

        grid.SetBusy(true); // a focused child row passes the focus to its parent
        QCOMPARE(grid.FocusedRow(), 1);
        QCOMPARE(grid.FocusedSubRow(), -1);
        QCOMPARE(changes.last(), (QVariantList{1, -1}));
        const int reported = changes.size();

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, grid.GridModel()->index(0, 1)));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, grid.GridModel()->index(1, 0, parent), 2));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
            QTest::keyClick(grid.viewport(), key);
        QTest::keyClicks(grid.viewport(), "t");
        QVERIFY(!grid.SelectFirst());
        QVERIFY(!grid.SelectNext());
        QVERIFY(!grid.SelectLast());
        QVERIFY(!grid.SelectRow(2));
        QVERIFY(!grid.SelectRowNumber(0));
        QCOMPARE(grid.FocusedRow(), 1);
        QCOMPARE(grid.FocusedSubRow(), -1);
        QCOMPARE(changes.size(), reported);

        // the header offers no menu
        Q_EMIT grid.GridHeader()->customContextMenuRequested(QPoint(120, 10));
        QVERIFY(!QApplication::activePopupWidget());

        // editing the focused row still works
        TKtGlossary edited = grid.Glossary(1);
        edited.expression = "two (edited)";
        QVERIFY(grid.ReplaceGlossary(edited));
        QCOMPARE(grid.Glossary(1).expression, QString("two (edited)"));
        QCOMPARE(grid.Glossary(1).rowNumber, 1);

        grid.SetBusy(false);
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
        QCOMPARE(changes.last(), (QVariantList{1, 0}));
        Q_EMIT grid.GridHeader()->customContextMenuRequested(QPoint(120, 10));
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("gridHeaderMenu"));
        menu->close();
    }

    void deletingAndInsertingAroundTheFocus()
    {
        TKtGrid grid;
        grid.Setup(KtGridBasic);
        QVERIFY(shown(grid, QSize(600, 300)));
        for (int id = 1; id <= 4; ++id) {
            TKtBasic b;
            b.id = id;
            b.text1 = QString::number(id);
            grid.AddBasic(b);
        }
        QSignalSpy changes(&grid, &TKtGrid::OnRowChange);
        QVERIFY(grid.SelectRow(2));
        TKtBasic inserted;
        inserted.id = 9;
        QCOMPARE(grid.InsertBasic(inserted), 4);
        QCOMPARE(grid.Basic(3).id, 9);

        QVERIFY(grid.DeleteRow()); // the focused row; the focus goes to the previous row
        QCOMPARE(grid.FocusedRow(), 1);
        QCOMPARE(changes.last(), (QVariantList{1, -1}));
        QVERIFY(grid.SelectFirst());
        QVERIFY(grid.DeleteRow(0)); // the first row: the focus goes to the next
        QCOMPARE(grid.FocusedRow(), 0);
        QCOMPARE(grid.Basic(0).id, 2);
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
        const int reported = changes.size();
        QVERIFY(grid.DeleteRow(4)); // not focused: the focus stays, nothing is reported
        QCOMPARE(grid.Basic(grid.FocusedRow()).id, 2);
        QCOMPARE(changes.size(), reported);
        QVERIFY(!grid.DeleteRow(4));
        QVERIFY(grid.DeleteRow());
        QVERIFY(grid.DeleteRow());
        QCOMPARE(grid.RowCount(), 0);
        QCOMPARE(grid.FocusedRow(), -1);
        QCOMPARE(changes.last(), (QVariantList{-1, -1}));

        // after clearing, row numbers start again and the first selection is reported
        grid.Clear();
        TKtBasic again;
        QCOMPARE(grid.AddBasic(again), 0);
        QVERIFY(grid.SelectFirst());
        QCOMPARE(changes.last(), (QVariantList{0, -1}));
    }

    void headerMenuSizingRules()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(700, 300)));
        TKtGlossary wide = GridWord(1, QString(400, QChar(u'W')), 1);
        wide.translation = "short";
        grid.AddGlossary(wide);
        TKtGridHeader *header = grid.GridHeader();

        grid.SizeColumnToFit(1);
        QCOMPARE(header->sectionSize(1), 500);
        grid.SizeColumnToFit(2);
        QVERIFY(header->sectionSize(2) < 150);
        // the widest text decides, however many narrow letters another one has
        int widestText = 0;
        for (const char *text : {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWWWW", "mmmmmmmmmmmmmmmmm"}) {
            TKtGlossary g = GridWord(9, "x", 1);
            g.translation = text;
            grid.AddGlossary(g);
            widestText = qMax(widestText, QFontMetrics(grid.RowFont()).horizontalAdvance(text));
        }
        grid.SizeColumnToFit(2);
        QCOMPARE(header->sectionSize(2), 4 + widestText + 4);
        grid.SizeColumnToFit(0); // not resizable: its default
        QCOMPARE(header->sectionSize(0), 80);
        grid.SetColumn(3, column("Comment", 0));
        grid.SizeColumnToDefault(3);
        QCOMPARE(header->sectionSize(3), 120);

        grid.FitToScreen();
        int total = 0;
        for (int i = 0; i < 8; ++i)
            if (!header->isSectionHidden(i))
                total += header->sectionSize(i);
        QCOMPARE(total, grid.viewport()->width());
        QCOMPARE(header->sectionSize(0), 80);

        // hiding every hideable column leaves the always-visible one
        for (int i = 0; i < 8; ++i)
            grid.SetColumnShown(i, false);
        QVERIFY(!header->isSectionHidden(0));
        for (int i = 1; i < 8; ++i)
            QVERIFY(header->isSectionHidden(i));

        TKtGridColumn never = column("Modified", 150, KtColumnNeverShown);
        grid.SetColumn(7, never);
        grid.VisibleAllToDefault();
        for (int i = 0; i < 7; ++i) {
            QVERIFY(!header->isSectionHidden(i));
            QCOMPARE(header->sectionSize(i), i == 0 ? 80 : (i == 3 ? 120 : (i == 1 ? 100 : 150)));
        }
        QVERIFY(header->isSectionHidden(7));
    }

    void headerMenuStructureAndMeasures()
    {
        TKtGrid grid;
        setupGlossary(grid);
        grid.SetColumn(7, column("Modified", 150, KtColumnNeverShown));
        QStringList captions;
        for (int i = 0; i < KtMenuCaptionCount; ++i)
            captions << QStringLiteral("c%1").arg(i);
        grid.SetMenuCaptions(captions);

        std::unique_ptr<QMenu> menu(grid.CreateHeaderMenu(-1));
        const QList<QAction *> items = menu->actions();
        QStringList texts;
        for (QAction *a : items)
            texts << (a->isSeparator() ? "|" + a->text() : a->text());
        QCOMPARE(texts, (QStringList{"c0", "|c1", "c2", "c3", "|c4", "c5", "c6", "c7", "|c8", "c9"}));
        QVERIFY(!items.at(2)->isEnabled()); // no column under the mouse
        QVERIFY(!items.at(3)->isEnabled());
        QVERIFY(items.at(6)->isEnabled());

        const QList<QAction *> columns = items.at(0)->menu()->actions();
        QCOMPARE(columns.size(), 7 + 2); // Modified is never shown; separator and Visible All
        QVERIFY(columns.at(0)->isChecked() && !columns.at(0)->isEnabled()); // always visible
        QVERIFY(!columns.at(4)->isChecked() && columns.at(4)->isEnabled()); // hidden Author
        columns.at(4)->trigger();
        QVERIFY(!grid.GridHeader()->isSectionHidden(4));
        QCOMPARE(columns.last()->text(), QString("c10"));

        std::unique_ptr<QMenu> onColumn(grid.CreateHeaderMenu(2));
        QVERIFY(onColumn->actions().at(2)->isEnabled());

        // measuring: items caption + 30 wide and 22 high (caption + 8 when it is taller than 14),
        // headings text + 10 by text + 8, separators 3
        const auto *style = qobject_cast<TKtGridMenuStyle *>(menu->style());
        QVERIFY(style);
        QFont itemFont("Arial");
        itemFont.setPixelSize(11);
        QFont headingFont = itemFont;
        headingFont.setBold(true);
        const int textHeight = QFontMetrics(itemFont).height();
        const int itemHeight = textHeight > 14 ? textHeight + 8 : 22;
        QCOMPARE(style->ItemSize("Size to fit", false),
                 QSize(QFontMetrics(itemFont).horizontalAdvance("Size to fit") + 30, itemHeight));
        QCOMPARE(style->HeadingSize("All columns"),
                 QSize(QFontMetrics(headingFont).horizontalAdvance("All columns") + 10,
                       QFontMetrics(headingFont).height() + 8));
        menu->adjustSize();
        QCOMPARE(menu->actionGeometry(items.at(2)).height(), itemHeight);
        QCOMPARE(menu->actionGeometry(items.at(1)).height(), QFontMetrics(headingFont).height() + 8);
        QCOMPARE(items.at(0)->menu()->actionGeometry(columns.at(7)).height(), TKtGridMenuStyle::kSeparatorHeight);

        // the default captions come from the interface texts
        TKtGrid plain;
        std::unique_ptr<QMenu> common(plain.CreateHeaderMenu(0));
        QCOMPARE(common->actions().at(0)->text(), QString("Columns"));
        QCOMPARE(common->actions().at(1)->text(), QString("Current column"));

        // a picture of the menu with a highlighted item, to look at
        onColumn->adjustSize();
        onColumn->setActiveAction(onColumn->actions().at(2));
        onColumn->grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_menu.png");
        QMenu *submenu = onColumn->actions().at(0)->menu();
        submenu->adjustSize();
        submenu->grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_columns.png");
    }

    void draggedColumnsAndTheMainColumn()
    {
        TKtGrid grid;
        setupGlossary(grid);
        grid.AddGlossary(GridWord(1, "w", 1, "a sentence"));
        TKtGridHeader *header = grid.GridHeader();
        // the status column may not be dragged, nor may another column pass it
        header->moveSection(header->visualIndex(2), 0);
        QCOMPARE(header->logicalIndex(0), 0);
        header->moveSection(0, 3);
        QCOMPARE(header->logicalIndex(0), 0);
        QCOMPARE(grid.GridModel()->MainColumn(), 0);

        // with a draggable first column, the first visible column shows the child rows
        TKtGridColumn status = grid.Column(0);
        status.draggable = 1;
        grid.SetColumn(0, status);
        header->moveSection(header->visualIndex(2), 0);
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(grid.GridModel()->MainColumn(), 2);
        QCOMPARE(grid.treePosition(), 2);
        const QModelIndex parent = grid.GridModel()->index(0, 0);
        QCOMPARE(grid.GridModel()->data(grid.GridModel()->index(0, 2, parent)).toString(), QString("a sentence"));
    }

    void focusedColumnScrollsIntoView()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(300, 200)));
        grid.AddGlossary(GridWord(1, "one", 45000));
        QVERIFY(grid.SelectFirst());
        grid.setCurrentIndex(grid.GridModel()->index(0, 5));
        const int x = grid.GridHeader()->sectionViewportPosition(5);
        QVERIFY(x >= 0);
        QVERIFY(x + grid.GridHeader()->sectionSize(5) <= grid.viewport()->width());
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        // the focus moves across columns with the arrow keys
        QTest::keyClick(grid.viewport(), Qt::Key_Left);
        QCOMPARE(grid.FocusedColumn(), 3);
    }

    void paintsGlossaryRows()
    {
        TKtGrid grid;
        setupGlossary(grid);
        QVERIFY(shown(grid, QSize(640, 140)));
        TKtGlossary house = GridWord(1, "house", 45000);
        house.status = 16 | 0xE0; // voice ready, level 3
        house.translation = "Haus";
        house.derived = "houses";
        house.comment = "a building";
        grid.AddGlossary(house);
        TKtGlossary mouse = GridWord(2, "mouse", 45001);
        mouse.status = 1 | 0x20;
        mouse.translation = "Maus";
        mouse.rowColor = 0x8080FF; // marked for deletion
        grid.AddGlossary(mouse);
        TKtGlossary tree = GridWord(3, "tree", 45002, "The tree is tall.\r\nTrees grow.");
        tree.translation = "Baum";
        grid.AddGlossary(tree);
        grid.AddGlossary(GridWord(4, "sun", 45003));
        grid.expand(grid.GridModel()->index(2, 0));
        QVERIFY(grid.SelectRow(2));

        QCOMPARE(grid.GridHeader()->height(), TKtGrid::kHeaderHeight);
        QCOMPARE(grid.visualRect(grid.GridModel()->index(1, 1)).height(), TKtGrid::kRowHeight);
        const QImage shot = grid.grab().toImage();
        shot.save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_glossary.png");
        const QImage rows = grid.viewport()->grab().toImage();
        const int farX = rows.width() - 3;
        // first row (index 0, even): the alternate colour; second: white mixed with the tint
        QCOMPARE(pixel(rows, farX, 10), KtColor(grid.ColorAlternate()));
        QCOMPARE(pixel(rows, farX, 30), KtColor(KtMixRowColor(grid.ColorWindow(), 0x8080FF)));
        QCOMPARE(pixel(rows, farX, 30), QColor(0xFF, 0xD5, 0xD5));
        // the focused row: the highlight picture over the highlight colour (bluish)
        const QColor focused = pixel(rows, farX, 50);
        QVERIFY2(focused.blue() > focused.red() + 80, qPrintable(focused.name()));
        // child rows take their parent's colour (row 2 is even: the alternate colour)
        QCOMPARE(pixel(rows, farX, 70), KtColor(grid.ColorAlternate()));
        // status dots of the first row: voice ready (dot 4, top), level bar dots 5..7 (bottom)
        const int sx = 18 + 2; // after the indent
        const QColor ready = pixel(rows, sx + 32 + 3, 2 + 3);
        QVERIFY2(ready.green() > ready.red() + 40 && ready.green() > ready.blue() + 40, qPrintable(ready.name()));
        const QColor level1 = pixel(rows, sx + 3, 2 + 8 + 3);
        QVERIFY2(level1.red() > level1.green() + 60, qPrintable(level1.name()));
        QCOMPARE(pixel(rows, sx + 24 + 3, 2 + 8 + 3), KtColor(grid.ColorAlternate())); // level 4 not reached
        QCOMPARE(pixel(rows, sx + 3, 2 + 3), KtColor(grid.ColorAlternate()));           // no "none" voice dot
        // the hint picture at the right end of the expression column of a row with derived forms
        bool hint = false;
        for (int x = 80 + 100 - 18; x < 80 + 100; ++x)
            for (int y = 2; y < 18; ++y)
                hint = hint || pixel(rows, x, y) != KtColor(grid.ColorAlternate());
        QVERIFY(hint);
        // the bold expression text is drawn in black
        bool dark = false;
        for (int x = 80 + 4; x < 80 + 40; ++x)
            for (int y = 4; y < 16; ++y)
                dark = dark || pixel(rows, x, y).lightness() < 60;
        QVERIFY(dark);
    }

    void paintsFlagsAndRowImages()
    {
        TKtGrid grid;
        grid.Setup(KtGridWebSearch);
        grid.resize(400, 100);
        grid.SetFlags([](int index) {
            QPixmap flag(16, 11);
            flag.fill(index == 5 ? Qt::red : Qt::blue);
            return flag;
        });
        TKtGridColumn flags = column("", 40);
        flags.imageIndex = 5;
        grid.SetColumn(0, flags);
        TKtWebSearch w;
        w.flagFrom = 5;
        w.flagTo = 6;
        grid.AddWebSearch(w);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QImage rows = grid.viewport()->grab().toImage();
        QCOMPARE(pixel(rows, 2 + 8, 10), QColor(Qt::red));
        QCOMPARE(pixel(rows, 20 + 8, 10), QColor(Qt::blue));
        const QImage header = grid.GridHeader()->grab().toImage();
        QCOMPARE(pixel(header, 5 + 8, 10), QColor(Qt::red)); // the column's flag

        grid.Setup(KtGridBasic);
        TKtBasic b;
        b.image = 135; // selected check box of the transfer list
        b.text1 = "picked";
        grid.AddBasic(b);
        b.image = 9999; // unknown: nothing is drawn
        grid.AddBasic(b);
        rows = grid.viewport()->grab().toImage();
        bool drawn = false;
        for (int x = 2; x < 18; ++x)
            drawn = drawn || pixel(rows, x, 9) != KtColor(grid.ColorAlternate());
        QVERIFY(drawn);
        for (int x = 2; x < 18; ++x)
            QCOMPARE(pixel(rows, x, 29), KtColor(grid.ColorWindow()));

        // every row image the program knows, and real flags, in a picture to look at
        for (int image = 132; image <= 137; ++image) {
            b.image = image;
            b.text1 = QStringLiteral("image %1").arg(image);
            grid.AddBasic(b);
        }
        grid.resize(400, 200);
        grid.grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_basic.png");
        grid.Setup(KtGridWebSearch);
        grid.SetFlags({});
        grid.SetColumn(0, column("", 40));
        grid.SetColumn(2, column("Name", 200));
        w.flagFrom = 14;
        w.flagTo = 30;
        w.name = "Dictionary";
        grid.AddWebSearch(w);
        grid.grab().save(QCoreApplication::applicationDirPath() + "/tst_ktgrid_websearch.png");
    }
};

QTEST_MAIN(TestKtGrid)
#include "tst_gridview.moc"
