/*
 * Checks that the learning engine's user-facing texts, each returned by a free function, read as
 * expected once English is loaded, and that some of them follow the loaded language and the date
 * format. initTestCase must run first: it enables test paths and loads English. legendsAndBadges
 * changes two pieces of global state, the loaded language and the format settings. It puts both
 * back afterwards, so other checks see the same state initTestCase left.
 */
#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/exercises.h"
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
        // Qt's test mode points QStandardPaths at test locations, so loading a language here
        // leaves the user's own folders alone.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage("EN"));
    }

    void messages()
    {
        QCOMPARE(minimumExpressionsMessage(),
                 QString("At least 5 expressions and translations needed to start learning."));
        const FeedbackTexts f = feedbackTexts();
        QCOMPARE(f.correct, QString("Correct!"));
        // The two parts are separate strings that are joined with one space, so each must carry no
        // trailing or leading blank of its own.
        QCOMPARE(f.wrong + ' ' + f.correctAnswerIs, QString("Wrong! The correct answer is:"));
        QCOMPARE(f.skipped, QString("Skipped..."));
        QCOMPARE(exerciseCompletedText(), QString("Exercise completed"));
    }

    void searchLabel()
    {
        std::vector<GlossaryEntry> g{expr(1, "Banane", "banana"), expr(2, "Ameise", "ant")};
        sortLearningGlossary(g, TextField::Translation);
        SearchGrid grid;
        // "banana" and "ant" both contain the query; the label quotes it in lower case even though
        // "An" was typed.
        grid.search(g, "An", true);
        QCOMPARE(searchResultLabel(grid), QString("Results 1 - 2 of 2 for \"an\""));
        grid.search(g, "x", true);
        // With no hit the label drops the range and count entirely.
        QCOMPARE(searchResultLabel(grid), QString("No results"));
    }

    void legendsAndBadges()
    {
        int slices = 0;
        // The first argument picks the caption set and the out-parameter reports how many slices
        // it has: set 1 gives 3, set 2 gives 2.
        const auto pie = pieCaptions(1, &slices);
        QCOMPARE(slices, 3);
        QCOMPARE(pie[0], QString("Low learning level"));
        QCOMPARE(pieCaptions(2, &slices)[1], QString("Memorized expressions"));
        QCOMPARE(slices, 2);
        QCOMPARE(lineLegendTexts().progress, QString("Learning progress"));
        Achievement a;
        QCOMPARE(badgeTexts(5, a).shortName, QString("NGH"));
        // Without a level date the date text stays empty.
        QVERIFY(badgeTexts(5, a).dateText.isEmpty());
        a.levelDate = 46000; // 2025-12-09
        QCOMPARE(badgeTexts(6, a).shortName, QString("EMFS"));
        // The date format is global, so it is saved here and restored below to keep the German
        // format from reaching later checks.
        const FormatSettings saved = formatSettings();
        setupDateFormats(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(badgeTexts(6, a).dateText, QString("09.12.2025"));
        setFormatSettings(saved);
        QCOMPARE(calendarTitle(2026, 6), QString("June 2026"));
        QVERIFY(loadLanguage(QStringLiteral("HU")));
        // The title follows each language's own order and case: Hungarian puts the year first,
        // Spanish capitalises the month.
        QCOMPARE(calendarTitle(2026, 12), QString("2026. december"));
        QVERIFY(loadLanguage(QStringLiteral("ES")));
        QCOMPARE(calendarTitle(2026, 12), QString("Diciembre de 2026"));
        // English is loaded again so later tests see the language initTestCase set.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }
};

QTEST_GUILESS_MAIN(TestLearningTexts)
#include "tst_learningtexts.moc"
