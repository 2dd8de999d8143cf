#include "learning/exercises.h"
#include "core/localisation.h"
#include "learning/learningtexts.h"

#include "learningfakes.h"

#include <QtTest>

using namespace verbo;
using namespace verbo::testing;

// The engine's texts come from the English interface table.
class TestLearningTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadLanguage("EN"));
    }

    void messages()
    {
        QCOMPARE(MinimumExpressionsMessage(),
                 QString("At least 5 expressions and translations needed to start learning."));
        const TZefFeedbackTexts f = FeedbackTexts();
        QCOMPARE(f.correct, QString("Correct!"));
        QCOMPARE(f.wrong + ' ' + f.correctAnswerIs, QString("Wrong! The correct answer is:"));
        QCOMPARE(f.skipped, QString("Skipped..."));
        QCOMPARE(ExerciseCompletedText(), QString("Exercise completed"));
    }

    void searchLabel()
    {
        std::vector<TKtGlossary> g{Expr(1, "Banane", "banana"), Expr(2, "Ameise", "ant")};
        SortLearningGlossary(g, TZefTextField::Translation);
        TZefSearchGrid grid;
        grid.Search(g, "An", true);
        QCOMPARE(SearchResultLabel(grid), QString("Results 1 - 2 of 2 for \"an\""));
        grid.Search(g, "x", true);
        QCOMPARE(SearchResultLabel(grid), QString("No results"));
    }

    void legendsAndBadges()
    {
        int slices = 0;
        const auto pie = PieCaptions(1, &slices);
        QCOMPARE(slices, 3);
        QCOMPARE(pie[0], QString("Low learning level"));
        QCOMPARE(PieCaptions(2, &slices)[1], QString("Memorized expressions"));
        QCOMPARE(slices, 2);
        QCOMPARE(LineLegendTexts().progress, QString("Learning progress"));
        TZefAchievement a;
        QCOMPARE(BadgeTexts(5, a).shortName, QString("NGH"));
        QVERIFY(BadgeTexts(5, a).dateText.isEmpty());
        a.levelDate = 46000; // 2025-12-09
        QCOMPARE(BadgeTexts(6, a).shortName, QString("EMFS"));
        QVERIFY(BadgeTexts(6, a).dateText.contains("2025"));
        QCOMPARE(CalendarTitle(2026, 6), QString("June 2026"));
    }
};

QTEST_GUILESS_MAIN(TestLearningTexts)
#include "tst_learningtexts.moc"
