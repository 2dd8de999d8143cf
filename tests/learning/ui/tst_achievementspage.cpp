/*
 * Drives an AchievementsPage over a LearningState built in memory, with the user name and the
 * clock supplied as callbacks so that dates are fixed. The tests check the points shown without
 * practice and the gain since the day before the last one. They also check that recomputation
 * waits for markStale and that hovering each badge names its achievement. Data goes to a temporary
 * directory and dates use US formats, so the shown date text is known in advance.
 */
#include "core/datetime.h"
#include "learning/ui/achievementspage.h"

#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// a function: the epoch behind toDateTime is not ready during static initialisation
DateTime now() { return toDateTime(QDateTime(QDate(2026, 3, 15), QTime(18, 5))); }

// Every task gets askedPerTask questions, all correct, at 100 points each, so ten per task makes a
// day of 90 questions over the nine tasks.
LearningDay day(DateTime date, int askedPerTask)
{
    LearningDay d;
    d.date = date;
    for (auto &t : d.task)
        t = {askedPerTask * 100, askedPerTask, askedPerTask};
    return d;
}

} // namespace

class TestAchievementsTab : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Data lands in a temporary home; the C locale plus US date formats make the date text
        // 03/15/2026 18:05.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        QLocale::setDefault(QLocale::c());
        setupDateFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void noPracticeShowsZeroPointsAndTheUserName()
    {
        LearningState state;
        // The page takes the state, a user-name provider and a clock; refresh fills the texts read
        // below.
        AchievementsPage tab({&state, [] { return QStringLiteral("Ada"); }, [] { return now(); }});
        tab.refresh();
        QCOMPARE(tab.pointsText(), QStringLiteral("0"));
        QCOMPARE(tab.pointsGainText(), QString());
        QCOMPARE(tab.findChild<QLabel *>(QStringLiteral("labelUserName"))->text(), QStringLiteral("Ada"));
        QCOMPARE(tab.findChild<QLabel *>(QStringLiteral("labelDateTime"))->text(), QStringLiteral("03/15/2026 18:05"));
        for (const auto &a : tab.achievements().items)
            QCOMPARE(a.level, 0);
    }

    void gainSinceTheDayBeforeTheLastDayIsShown()
    {
        LearningState state;
        state.learnDays = {day(dateOf(now()) - 2, 10), day(dateOf(now()) - 1, 40)};
        // No user-name provider here; only the clock is needed.
        AchievementsPage tab({&state, {}, [] { return now(); }});
        tab.refresh();
        // 90 + 360 questions: The Busy Bee reached level I on the second day
        QCOMPARE(tab.achievements().items[0].value, qint64(450));
        QCOMPARE(tab.achievements().items[0].level, 1);
        // The snapshot is the value as of the day before the last day: 90, from the first day
        // alone.
        QCOMPARE(tab.achievements().items[0].snapshotValue, qint64(90));
        QVERIFY(tab.pointsGainText().startsWith(QLatin1Char('+')));
        const qint64 gain = tab.achievements().points - tab.achievements().snapshotPoints;
        // The gain is printed with comma grouping and a leading plus.
        QCOMPARE(tab.pointsGainText(), QString(QStringLiteral("+") + groupedNumber(gain, QLatin1Char(','))));
        // not redrawn while not stale
        state.learnDays.push_back(day(dateOf(now()), 10));
        tab.refreshAchievements();
        QCOMPARE(tab.achievements().items[0].value, qint64(450));
        // Only after markStale does refreshAchievements recompute: 450 plus today's 90 gives 540.
        tab.markStale();
        tab.refreshAchievements();
        QCOMPARE(tab.achievements().items[0].value, qint64(540));
    }

    void hoveringABadgeNamesItsAchievement()
    {
        LearningState state;
        state.learnDays = {day(dateOf(now()), 50)};
        AchievementsPage tab({&state, {}, [] { return now(); }});
        // The page is shown and exposed so that the mouse moves reach the badge labels.
        tab.resize(tab.sizeHint());
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.refresh();
        const struct {
            const char *badge;
            const char *name;
        } cases[] = {{"imgBadget00", "The Busy Bee"},
                     {"imgBadget05", "Never Go On Holiday"},
                     {"imgBadget14", "The Perfect Day"}};
        for (const auto &c : cases) {
            auto *badge = tab.findChild<QLabel *>(QLatin1String(c.badge));
            QVERIFY2(badge, c.badge);
            QVERIFY(!badge->pixmap().isNull());
            QTest::mouseMove(badge, badge->rect().center());
            // QTRY waits for the caption to follow the hover; moving to the bottom-left corner,
            // away from every badge, clears it.
            QTRY_COMPARE(tab.captionText(), QLatin1String(c.name));
            QTest::mouseMove(&tab, QPoint(1, tab.height() - 1));
            QTRY_COMPARE(tab.captionText(), QString());
        }
        // Set VERBO_SCREENSHOTS to a directory to save a picture of the page.
        const QString shot = qEnvironmentVariable("VERBO_SCREENSHOTS");
        if (!shot.isEmpty())
            tab.grab().save(shot + QStringLiteral("/achievements.png"));
    }
};

QTEST_MAIN(TestAchievementsTab)
#include "tst_achievementspage.moc"
