// The sizes of tab captions and menu items: computed from the desktop's menu font and applied
// to every tab bar and menu.
#include "widgets/ui/appstyle.h"

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace verbo;

class TestAppStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontPercents_data()
    {
        QTest::addColumn<double>("menuPointSize");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("menu");
        QTest::newRow("8 points") << 8.0 << 130 << 107;
        QTest::newRow("9 points") << 9.0 << 116 << 95;
        QTest::newRow("10 points") << 10.0 << 104 << 86;
        QTest::newRow("16 points") << 16.0 << 65 << 54;
        QTest::newRow("unknown") << -1.0 << 130 << 107;
        QTest::newRow("zero") << 0.0 << 130 << 107;
    }
    void fontPercents()
    {
        QFETCH(double, menuPointSize);
        QFETCH(int, tab);
        QFETCH(int, menu);
        const FontPercents p = fontPercentsFor(menuPointSize);
        QCOMPARE(p.tab, tab);
        QCOMPARE(p.menu, menu);
    }

    void tabsAndMenusTakeTheirPercentages()
    {
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSizeF(10);
        QApplication::setFont(base);
        for (int call = 0; call < 2; ++call) { // a second call scales the defaults again, not its own result
            const FontPercents p = applyFontPercents();
            QCOMPARE(p.tab, 104);
            QCOMPARE(p.menu, 86);
            // (widgets take the fonts of their class when they are polished, before they show)
            QTabWidget tabs;
            tabs.addTab(new QWidget, QStringLiteral("Glossary"));
            tabs.tabBar()->ensurePolished();
            QCOMPARE(tabs.tabBar()->font().pointSizeF(), 10.4);
            QMenu menu;
            menu.ensurePolished();
            QCOMPARE(menu.font().family(), QStringLiteral("Arial"));
            QCOMPARE(menu.font().pointSizeF(), 8.6);
        }
    }
};

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
