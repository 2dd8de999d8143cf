/*
 * Checks the learning overview page and its charts against a fixed learning state and a clock set
 * to 10:30 on 15 March 2026. Each page is built from a pointer to the state and a clock function.
 * refresh fills today's panel and the level counters, and compares those counters with the
 * previous day's record; when today's record is missing, it adds one. refreshOverview redraws only
 * on a new page or after markStale, so changes to the state stay unseen until then. Other cases
 * hover the chart pictures to swap chart and legend, check label contrast inside a ToolWindow,
 * keep line-chart curves inside the plot and draw an empty state.
 */
#include "../learningfakes.h"

#include "core/datetime.h"
#include "learning/linechart.h"
#include "learning/piechart.h"
#include "learning/ui/achievementspage.h"
#include "learning/ui/overviewpage.h"
#include "widgets/ui/toolwindow.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// a function: the epoch behind toDateTime is not ready during static initialisation
DateTime now() { return toDateTime(QDateTime(QDate(2026, 3, 15), QTime(10, 30))); }

// Six expressions: four unseen (level 0), two at level 2; yesterday counted five at level 0
// and one at level 1. Today all nine tasks are done without a mistake.
LearningState practisedState()
{
    // Items 4 and 5 get every score set to 6, which the comment above counts as level 2; items 0
    // to 3 keep what stateFor gives them and count as level 0.
    std::vector<GlossaryEntry> glossary = testing::numbered(6);
    LearningState state = testing::stateFor(glossary);
    for (int i = 4; i < 6; ++i)
        state.learnItems[size_t(i)].score.fill(6);
    LearningDay yesterday;
    // Dates step in whole days, so minus 1 is the 14th; today's recount of levels is compared with
    // this record's levelCount.
    yesterday.date = dateOf(now()) - 1;
    yesterday.levelCount = {5, 1, 0, 0, 0, 0};
    state.learnDays.push_back(yesterday);
    LearningDay today;
    today.date = dateOf(now());
    // DateTime counts in days, so 1.0 / 24 is one hour; this gives the 09:30 - 10:30 interval the
    // first test expects.
    today.firstActivity = now() - 1.0 / 24;
    today.lastActivity = now();
    // 754000 ms is 754 s, that is 12 min 34 s, which is shown as 00:12:34.
    today.netTimeMs = 754000;
    for (auto &t : today.task)
        t = {600, 5, 5};
    // The task labels show the third value over the second, so this task reads 3/5 and is not
    // completed; every other task reads 5/5.
    today.task[2] = {320, 5, 3};
    state.learnDays.push_back(today);
    return state;
}

// When the label is missing, this returns a text that names it, so a failed comparison shows which
// object name was not found instead of dereferencing null.
QString labelText(const QWidget &w, const char *name)
{
    auto *label = w.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

class TestOverviewTab : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode and the XDG variables keep settings and data under the temporary directory.
        // The US English date formats give 03/15/2026 and March 2026 below.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        setupDateFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void todaysPanelShowsCountersAndLevelChanges()
    {
        LearningState state = practisedState();
        OverviewPage tab({&state, [] { return now(); }});
        tab.refresh();
        QCOMPARE(state.learnDays.size(), size_t(2)); // today's record was found, not added
        QCOMPARE(labelText(tab, "labelDate"), QStringLiteral("03/15/2026"));
        QCOMPARE(labelText(tab, "labelTask1"), QStringLiteral("5/5"));
        QCOMPARE(labelText(tab, "labelCompleted1"), QStringLiteral("completed"));
        QCOMPARE(labelText(tab, "labelTask3"), QStringLiteral("3/5"));
        QCOMPARE(labelText(tab, "labelCompleted3"), QStringLiteral("-"));
        QCOMPARE(labelText(tab, "labelLearningTime"), QStringLiteral("Net learning time: 00:12:34"));
        QVERIFY(labelText(tab, "labelLearningInterval").startsWith(QStringLiteral("Learning interval: 09:30 - 10:30")));
        // levels recounted from the items, compared with yesterday's record
        const QStringList counts{"4", "0", "2", "0", "0", "0"};
        // Each change is today's recount minus yesterday's levelCount: 4 - 5 = -1, 0 - 1 = -1, 2 -
        // 0 = +2, and zero on the empty levels.
        const QStringList changes{"(-1)", "(-1)", "(+2)", "(0)", "(0)", "(0)"};
        for (int l = 0; l < 6; ++l) {
            QCOMPARE(tab.levelText(l), counts[l]);
            QCOMPARE(tab.levelChangeText(l), changes[l]);
        }
        // eight tasks completed: no grade
        QVERIFY(tab.findChild<QLabel *>(QStringLiteral("imageGrade"))->isHidden());
        QCOMPARE(labelText(tab, "labelMonth"), QStringLiteral("March 2026"));
    }

    void perfectDayShowsTheGradeAndAFirstDayIsAppended()
    {
        LearningState state = practisedState();
        // Task 3 now reads 5/5 as well, so all nine tasks are done and the grade picture must
        // show.
        state.learnDays[1].task[2] = {600, 5, 5};
        OverviewPage tab({&state, [] { return now(); }});
        tab.refresh();
        QVERIFY(!tab.findChild<QLabel *>(QStringLiteral("imageGrade"))->isHidden());

        // a new day: today's record is created, the interval reads "-", nothing was asked
        OverviewPage later({&state, [] { return now() + 1; }});
        // A refresh one day later appends a third record with no tasks, so task 1 reads 0/0 and
        // level 2 reads (0).
        later.refresh();
        QCOMPARE(state.learnDays.size(), size_t(3));
        QCOMPARE(labelText(later, "labelLearningInterval"), QStringLiteral("Learning interval: -"));
        QCOMPARE(labelText(later, "labelTask1"), QStringLiteral("0/0"));
        QCOMPARE(later.levelChangeText(2), QStringLiteral("(0)"));
    }

    void redrawsOnlyWhenStale()
    {
        LearningState state = practisedState();
        OverviewPage tab({&state, [] { return now(); }});
        // A newly built page starts stale, so the first refreshOverview draws.
        QVERIFY(tab.isStale());
        tab.refreshOverview();
        QVERIFY(!tab.isStale());
        state.learnDays[1].task[0] = {0, 9, 1};
        // The task was changed without markStale, so this call draws nothing and the label still
        // reads 5/5.
        tab.refreshOverview();
        QCOMPARE(labelText(tab, "labelTask1"), QStringLiteral("5/5"));
        tab.markStale();
        tab.refreshOverview();
        // After markStale the redraw picks up {0, 9, 1}, which reads 1/9.
        QCOMPARE(labelText(tab, "labelTask1"), QStringLiteral("1/9"));
    }

    void chartsShowTheirLegendsWhileHovered()
    {
        LearningState state = practisedState();
        OverviewPage tab({&state, [] { return now(); }});
        tab.resize(tab.sizeHint());
        // The page must fit a height of 640 pixels.
        QVERIFY(tab.minimumSizeHint().height() <= 640);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.refresh();
        const QStringList names{"imagePie0", "imagePie1", "imagePie2", "imageLineChart"};
        for (const QString &name : names) {
            auto *picture = tab.findChild<LegendPicture *>(name);
            QVERIFY2(picture, qPrintable(name));
            // Legend and chart must differ; otherwise the swap checked below would pass without
            // happening.
            QVERIFY(picture->legend() != picture->chart());
            QTest::mouseMove(picture, picture->rect().center());
            QTRY_VERIFY2(picture->showingLegend(), qPrintable(name));
            // Both images are converted to one format, so the comparison is of pixels and not of
            // image formats.
            QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     picture->legend());
            // Moving to the page's bottom-left corner leaves the picture, which must bring the
            // chart back.
            QTest::mouseMove(&tab, QPoint(2, tab.height() - 2));
            QTRY_VERIFY2(!picture->showingLegend(), qPrintable(name));
            QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     picture->chart());
        }
        // the pie 0 legend counts the new and the seen expressions
        auto *pie0 = tab.findChild<LegendPicture *>(QStringLiteral("imagePie0"));
        // The values 4 and 2 are the counts of new and seen expressions in the practised state.
        QCOMPARE(pie0->legend(), PieChart::drawLegend(
                                     {QStringLiteral("New expressions"), QStringLiteral("Seen expressions"), QString()},
                                     {4, 2, 0}, 2, {0, 2, 1}));
        // its "Seen" square (second row, centred at 20, 86) has the colour of the seen slice
        const QImage legend = pie0->legend();
        // Masking with 0xffffff compares only the red, green and blue channels and leaves alpha
        // out.
        QCOMPARE(legend.pixelColor(20, 86).rgb() & 0xffffff, QColor(0x37, 0xa4, 0xcf).rgb() & 0xffffff);
        // the progress bar of the redraw goes away shortly after it
        QTRY_VERIFY(tab.findChild<QWidget *>(QStringLiteral("progressOverview"))->isHidden());
        // If VERBO_SCREENSHOTS names a folder, a picture of the page is saved there; if it is
        // unset, nothing is written.
        const QString shot = qEnvironmentVariable("VERBO_SCREENSHOTS");
        if (!shot.isEmpty()) {
            tab.grab().save(shot + QStringLiteral("/overview.png"));
        }
    }

    void bothTabsStayReadableInsideTheDarkFrame()
    {
        // An empty state is enough because only label colours are checked, so neither page is
        // refreshed.
        LearningState state;
        ToolWindow frame;
        auto *overview = new OverviewPage({&state, [] { return now(); }}, frame.clientArea());
        auto *achievements = new AchievementsPage({&state, {}, [] { return now(); }}, frame.clientArea());
        for (QWidget *tab : {static_cast<QWidget *>(overview), static_cast<QWidget *>(achievements)}) {
            const QList<QLabel *> labels = tab->findChildren<QLabel *>();
            QVERIFY(!labels.isEmpty());
            for (QLabel *label : labels) {
                const QColor ink = label->palette().color(label->foregroundRole());
                const QColor ground = tab->palette().color(QPalette::Window);
                // QColor lightness runs from 0 to 255. Each label's ink must be more than 100
                // darker than the page's window colour, otherwise the failure names the label.
                QVERIFY2(ground.lightness() - ink.lightness() > 100, qPrintable(label->objectName()));
            }
        }
    }

    void monthChartCurvesStayInsideThePlot()
    {
        // a flat month that jumps on its last day swings the smooth curve below its points
        MonthSeries series;
        // Fifteen days of zero progress and zero upper value with constant efficiency, then a jump
        // to 40 and 0.8 on the last day.
        series.progress.assign(15, 0.0);
        series.upper.assign(15, 0.0);
        series.efficiency.assign(15, 0.5);
        series.upper.back() = 40;
        series.progress.back() = 0.8;
        series.maximum = 40;
        const QImage chart = LineChart::draw(series);
        const QRect plot = LineChart::plotArea();
        // From two rows below the plot to the bottom of the image, every pixel must be transparent
        // or nearly grey (saturation under 60 of 255), so no coloured curve dips there.
        for (int y = plot.bottom() + 2; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x) {
                const QColor c = chart.pixelColor(x, y);
                QVERIFY2(c.alpha() == 0 || c.saturation() < 60, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void emptyStateDrawsWithoutData()
    {
        LearningState state;
        OverviewPage tab({&state, [] { return now(); }});
        tab.refresh();
        // Refreshing an empty state adds today's record and still draws the calendar.
        QCOMPARE(state.learnDays.size(), size_t(1));
        QCOMPARE(tab.levelText(0), QStringLiteral("0"));
        QVERIFY(!tab.findChild<QLabel *>(QStringLiteral("imageCalendar"))->pixmap().isNull());
    }
};

QTEST_MAIN(TestOverviewTab)
#include "tst_overviewpage.moc"
