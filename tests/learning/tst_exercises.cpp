/*
 * Exercises the learning helpers behind the exercise screens: the glossary search grid with its
 * sixteen-row page and result label, the letter-pool and mask checks for typed answers, hidden
 * text, the sign-picture index, countdown timing and the option sets built for choice exercises.
 * Each slot builds its own glossary with the expr and numbered fakes and, where options are drawn,
 * a seeded ScriptedRandom, so no state passes between slots. Data-driven slots pair a _data table
 * with a slot that fetches one row per run. Many rows use characters outside the Basic
 * Multilingual Plane or with combining accents, to pin down counting by character.
 */
#include "learning/exercises.h"
#include "learning/learningglossary.h"

#include "learningfakes.h"

#include <QCryptographicHash>
#include <QtTest>

#include <map>
#include <set>

using namespace verbo;
using namespace verbo::testing;

class TestExercises : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The searches run one after another on the same grid, so each expectation depends on the
    // query before it.
    void searchListsAtMostSixteenMatches()
    {
        std::vector<GlossaryEntry> g;
        // Odd indices get translations such as "B01anana", zero-padded to two digits, and even
        // ones "cherry0", "cherry2" and so on. So "an" hits the twenty odd entries plus "ANT", 21
        // in all, of which only 16 are listed.
        for (int i = 0; i < 40; ++i)
            g.push_back(expr(i + 1, QStringLiteral("x%1").arg(i),
                             i % 2 ? QStringLiteral("B%1anana").arg(i, 2, 10, QLatin1Char('0'))
                                   : QStringLiteral("cherry%1").arg(i)));
        g.push_back(expr(99, "y", "ANT"));
        sortLearningGlossary(g, TextField::Translation);
        SearchGrid grid;
        grid.reset();
        // Surrounding spaces and capitals do not stop the match, since "ANT" is found. With true
        // the first listed row, id 99, becomes selected.
        QVERIFY(grid.search(g, "  An ", true));
        QCOMPARE(grid.total(), 21);
        QCOMPARE(grid.rows().size(), size_t(16));
        QCOMPARE(grid.rows()[0].text, QString("ANT")); // binary order: capitals first
        QCOMPARE(grid.selected(), 0);
        QCOMPARE(grid.chosenId(), 99);
        // The label takes the first and last listed row, the total and the query as searched,
        // trimmed and lowercased: 1, 16, 21 and "an".
        QCOMPARE(grid.resultLabel("Results %d - %d of %d for \"%s\"", "No results"),
                 QString("Results 1 - 16 of 21 for \"an\""));
        QVERIFY(!grid.search(g, "an", true)); // same query: nothing happens
        QVERIFY(grid.search(g, "zzz", true));
        QCOMPARE(grid.chosenId(), kNothingChosen);
        QCOMPARE(grid.resultLabel("Results %d - %d of %d for \"%s\"", "No results"), QString("No results"));
        QCOMPARE(grid.inputTint(), tintInvalid());
        grid.reset();
        QVERIFY(grid.search(g, "", false)); // a new question lists everything, selects nothing
        // An empty query matches all 41 entries, and with false the selection stays at -1.
        QCOMPARE(grid.total(), 41);
        QCOMPARE(grid.selected(), -1);
        QCOMPARE(grid.inputTint(), tintValid());
    }

    void equalNeighboursAppearOnce()
    {
        std::vector<GlossaryEntry> g{expr(1, "Haus", "house"), expr(2, "Heim", "House "), expr(3, "Maus", "mouse")};
        sortLearningGlossary(g, TextField::Translation);
        // Binary order puts "House " first, "house" next: neighbours, so one row.
        SearchGrid grid;
        grid.search(g, "ouse", false);
        // All three translations contain "ouse", yet the total is 2 like the rows, so the total
        // counts merged rows, not matching entries.
        QCOMPARE(grid.rows().size(), size_t(2));
        QCOMPARE(grid.total(), 2);
        SearchGrid byExpression(TextField::Expression);
        byExpression.search(g, "aus", false);
        QCOMPARE(byExpression.total(), 2);
    }

    void resultLabelFillsPlaceholdersOnce()
    {
        // %D is taken as %d, the three numbers fill the first three %d in order and the fourth %d
        // stays literal. The inserted query "q%d%s" is not scanned again.
        QCOMPARE(formatResultLabel("%D-%d/%d \"%s\" %d", 1, 2, 3, "q%d%s"), QString("1-2/3 \"q%d%s\" %d"));
        // Placeholders are filled by kind, not position: %s takes the query and the first %d still
        // takes the first number; unused numbers are dropped.
        QCOMPARE(formatResultLabel("%s: %d", 1, 2, 3, "x"), QString("x: 1"));
    }

    void letterPool_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("pool");
        // The pool lists what is left of the expression as upper-case characters sorted by code
        // point and joined by single spaces; the space sorts first and is shown as "_".
        QTest::newRow("nothing typed") << "Good day"
                                       << "" << true << "_ A D D G O O Y";
        QTest::newRow("g") << "Good day"
                           << "g" << true << "_ A D D O O Y";
        QTest::newRow("gx") << "Good day"
                            << "gx" << false << "_ A D D O O Y";
        // "Good day" holds one space only, so the second typed space fails; g, o, o, d and that
        // space leave A, D and Y.
        QTest::newRow("two spaces") << "Good day"
                                    << "good  " << false << "A D Y";
        QTest::newRow("all, case ignored") << " Good day "
                                           << "GOOD DAY" << true << "";
        QTest::newRow("accent kept") << "café"
                                     << "cafe" << false << "É";
        // A wrong character does not stop the count: the letters typed after it leave the pool.
        QTest::newRow("wrong letter first") << "cat"
                                            << "xc" << false << "A T";
        // Only q is wrong: g, o and d still leave the pool, so checking goes on past a mismatch.
        QTest::newRow("wrong letter between") << "Good day"
                                              << "gqod" << false << "_ A D O Y";
        // Characters, not UTF-16 units: outside the Basic Multilingual Plane, and a letter
        // with a combining accent, are one character each.
        QTest::newRow("emoji") << QString::fromUtf8("a😀b") << "" << true << QString::fromUtf8("A B 😀");
        QTest::newRow("emoji typed") << QString::fromUtf8("a😀b") << QString::fromUtf8("😀") << true << "A B";
        QTest::newRow("half an emoji is no letter")
            << QString::fromUtf8("a😀b") << QString(QChar(0xD83D)) << false << QString::fromUtf8("A B 😀");
        // Compared as UTF-16 units the ideograph would come first, its high surrogate 0xD842 being
        // below 0xFF21; by code point U+FF21 comes first, as expected here.
        QTest::newRow("sorted by code point")
            << QString::fromUtf8("𠮷\uFF21") << "" << true << QString::fromUtf8("\uFF21 𠮷");
        QTest::newRow("combining accent")
            << QString::fromUtf8("cafe\u0301") << "" << true << QString::fromUtf8("A C E\u0301 F");
    }
    void letterPool()
    {
        QFETCH(QString, expression);
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(QString, pool);
        const PoolCheck check = checkLetterPool(expression, input);
        QCOMPARE(check.valid, valid);
        QCOMPARE(check.pool, pool);
    }

    void masks_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("mask");
        // Phase 0 hides the characters at even positions and phase 1 those at odd ones, each shown
        // as "*": "cat" gives *a* and c*t.
        QTest::newRow("cat 0") << "cat" << 0 << "*a*";
        QTest::newRow("cat 1") << "cat" << 1 << "c*t";
        // Spaces show as "_" and take no position: i0 c1 e2 c3 r4 e5 a6 m7. Phase 0 hides i, e, r
        // and a and keeps c, c, e and m, giving *c*_c*e*m.
        QTest::newRow("ice cream 0") << "ice cream" << 0 << "*c*_c*e*m";
        QTest::newRow("ice cream 1") << "ice cream" << 1 << "i*e_*r*a*";
        // The expression as stored: outer spaces stay and show as "_".
        QTest::newRow("outer spaces") << " cat " << 0 << "_*a*_";
        QTest::newRow("emoji 0") << QString::fromUtf8("a😀b") << 0 << QString::fromUtf8("*😀*");
        QTest::newRow("emoji 1") << QString::fromUtf8("😀ab") << 1 << QString::fromUtf8("😀*b");
        QTest::newRow("combining accent")
            << QString::fromUtf8("e\u0301te\u0301") << 1 << QString::fromUtf8("e\u0301*e\u0301");
    }
    void masks()
    {
        QFETCH(QString, expression);
        QFETCH(int, phase);
        QFETCH(QString, mask);
        QCOMPARE(maskOf(expression, phase), mask);
    }

    void maskCheck_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("validated");
        // With phase 0 the mask of "cat" is *a*. A hidden position takes any character but a
        // space, and a shown one must match ignoring case, so "xA" validates 2.
        QTest::newRow("hidden takes any letter") << "cat" << 0 << "xA" << true << 2;
        QTest::newRow("shown must match") << "cat" << 0 << "xb" << false << 1;
        QTest::newRow("hidden refuses a space") << "cat" << 0 << " a" << false << 0;
        QTest::newRow("beyond the end") << "cat" << 0 << "cats" << false << 3;
        QTest::newRow("space at a space") << "ice cream" << 0 << "ice c" << true << 5;
        QTest::newRow("letter at a space") << "ice cream" << 0 << "icex" << false << 3;
        QTest::newRow("empty") << "cat" << 1 << "" << true << 0;
        // The leading space is part of the mask "_*a*", so input that starts with c fails at
        // position 0.
        QTest::newRow("outer space must be typed") << " cat" << 0 << "cat" << false << 0;
        QTest::newRow("outer space typed") << " cat" << 0 << " xaz" << true << 4;
        QTest::newRow("shown character outside the BMP")
            << QString::fromUtf8("𠮷野家") << 0 << QString::fromUtf8("𠮷x家") << false << 1;
        QTest::newRow("hidden character takes one outside the BMP")
            << QString::fromUtf8("野𠮷家") << 1 << QString::fromUtf8("野😀家") << true << 3;
        // Mask *😀*: x, 😀 and z fill the three positions and the second z overruns, so three
        // validate and the input is invalid.
        QTest::newRow("one position per character")
            << QString::fromUtf8("a😀b") << 0 << QString::fromUtf8("x😀zz") << false << 3;
    }
    void maskCheck()
    {
        QFETCH(QString, expression);
        QFETCH(int, phase);
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(int, validated);
        const MaskCheck check = checkMask(expression, input, phase);
        QCOMPARE(check.valid, valid);
        QCOMPARE(check.validated, validated);
        // The highlight covers exactly the mask of the characters validated.
        const QString mask = maskOf(expression, phase);
        QString covered;
        const std::vector<QString> pieces = textCharacters(mask);
        // validated counts characters, so the expected highlight joins that many mask characters.
        // coveredLength is checked through QString::left and so counts UTF-16 units, two for each
        // emoji.
        for (int i = 0; i < validated; ++i)
            covered += pieces[size_t(i)];
        QCOMPARE(mask.left(check.coveredLength), covered);
    }

    void hiddenExpression()
    {
        QCOMPARE(verbo::hiddenExpression("ice cream"), QString("***_*****"));
        QCOMPARE(verbo::hiddenExpression(""), QString());
        QCOMPARE(verbo::hiddenExpression(QString::fromUtf8("𠮷 😀e\u0301")), QString("*_**"));
    }

    void signPictureIndex()
    {
        for (const QString &text : {QString("cat"), QString("Guten Tag"), QString("árvíztűrő"), QString()}) {
            // The expected index keeps the low five bits of the first MD5 byte taken over the
            // Base64 form of the text's UTF-8 bytes, so it lies in 0 to 31.
            const QByteArray digest = QCryptographicHash::hash(text.toUtf8().toBase64(), QCryptographicHash::Md5);
            QCOMPARE(verbo::signPictureIndex(text), quint8(digest[0]) & 31);
        }
    }

    void countdownAndTimeLimit_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("seconds");
        // The values fit rounding the time left of a three-second countdown to the nearest second:
        // 3 − 0.6 = 2.4 gives 2, 3 − 1.4 = 1.6 gives 2, 3 − 2.6 = 0.4 gives 0, and past the end
        // gives 0.
        QTest::newRow("start") << qint64(0) << 3;
        QTest::newRow("0.6 s") << qint64(600) << 2;
        QTest::newRow("1.4 s") << qint64(1400) << 2;
        QTest::newRow("2.6 s") << qint64(2600) << 0;
        QTest::newRow("over") << qint64(9000) << 0;
    }
    void countdownAndTimeLimit()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, seconds);
        QCOMPARE(countdownSeconds(elapsed), seconds);
        // From a start at 1000 ms, exactly 120000 ms elapsed is not yet a timeout and one
        // millisecond more is.
        QVERIFY(!questionTimedOut(1000, 121000));
        QVERIFY(questionTimedOut(1000, 121001));
    }

    void countdownEndsByTimeOrKey()
    {
        Countdown c;
        QVERIFY(!c.running(0));
        c.start(1000);
        QVERIFY(c.running(3999));
        QCOMPARE(c.secondsLeft(1000), 3);
        QVERIFY(!c.running(4000));
        c.start(1000);
        QCOMPARE(c.end(QLatin1Char('k')), QString("k"));
        QVERIFY(!c.running(1500));
        c.start(1000);
        QCOMPARE(c.end(QLatin1Char(' ')), QString());
        QCOMPARE(c.end(QChar(0x1B)), QString());
    }

    void unmatchedOptionsHaveOneSingle()
    {
        // With the seeded source, each of 200 sets has seven options over four ids. The asked id 3
        // shows on one side only and each distractor on both, so exactly one label has no partner.
        auto g = numbered(12);
        ScriptedRandom random(21);
        for (int round = 0; round < 200; ++round) {
            const auto options = buildOptions(kExUnmatched, 3, g, random);
            QCOMPARE(options.size(), size_t(7));
            std::map<qint32, std::set<int>> sides;
            for (const auto &o : options)
                sides[o.id].insert(o.side);
            QCOMPARE(sides.size(), size_t(4));
            for (const auto &[id, s] : sides)
                QCOMPARE(s.size(), size_t(id == 3 ? 1 : 2));
        }
    }

    void relatedOptionsHaveOnePair()
    {
        auto g = numbered(12);
        ScriptedRandom random(22);
        for (int round = 0; round < 200; ++round) {
            const auto options = buildOptions(kExRelated, 5, g, random);
            QCOMPARE(options.size(), size_t(6));
            std::map<qint32, std::set<int>> sides;
            int translations = 0;
            for (const auto &o : options) {
                sides[o.id].insert(o.side);
                translations += o.side == 0;
            }
            QCOMPARE(translations, 3);
            QCOMPARE(sides.size(), size_t(5));
            QCOMPARE(sides[5], (std::set<int>{0, 1}));
        }
    }

    void distractorsAreUniform()
    {
        auto g = numbered(10);
        ScriptedRandom random(23);
        std::map<qint32, int> count;
        std::map<int, int> askedAt;
        const int rounds = 9000;
        for (int round = 0; round < rounds; ++round) {
            // Each set has the asked id 1 plus four of the nine others. Over 9000 rounds each
            // other id is expected 9000 × 4 / 9 = 4000 times, within 300, and the asked option
            // must land at each of the five places more than 900 times.
            const auto options = buildOptions(kExSelectTranslation, 1, g, random);
            QCOMPARE(options.size(), size_t(5));
            for (size_t i = 0; i < options.size(); ++i) {
                ++count[options[i].id];
                if (options[i].id == 1)
                    ++askedAt[int(i)];
            }
        }
        // Each of the nine others is a distractor 4/9 of the time.
        for (qint32 id = 2; id <= 10; ++id)
            QVERIFY2(qAbs(count[id] - rounds * 4 / 9) < rounds / 30, qPrintable(QString::number(count[id])));
        for (int i = 0; i < 5; ++i)
            QVERIFY(askedAt[i] > rounds / 10);
    }

    void optionsNeedEnoughExpressions()
    {
        // With only four entries kExSelectExpression and kExMask get no options, while
        // kExUnmatched still builds seven from the asked id and three distractors.
        auto g = numbered(4);
        ScriptedRandom random(1);
        QVERIFY(buildOptions(kExSelectExpression, 1, g, random).empty());
        QCOMPARE(buildOptions(kExUnmatched, 1, g, random).size(), size_t(7));
        QVERIFY(buildOptions(kExMask, 1, g, random).empty());
        const GlossaryEntry e = expr(1, "Katze", "cat");
        QCOMPARE(optionText(kExSelectTranslation, {1, 0}, e), QString("cat"));
        QCOMPARE(optionText(kExSelectExpression, {1, 1}, e), QString("Katze"));
        QCOMPARE(optionText(kExRelated, {1, 0}, e), QString("cat"));
        QCOMPARE(optionText(kExUnmatched, {1, 1}, e), QString("Katze"));
    }
};

QTEST_GUILESS_MAIN(TestExercises)
#include "tst_exercises.moc"
