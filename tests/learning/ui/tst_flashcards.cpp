/*
 * Exercises FlashcardWindow through a Host that supplies its glossary, starred-id text, speech,
 * voice mode, clock and a scripted random source. Each test therefore controls what the window
 * loads and can record what it says and stores. Helpers trigger actions by name and read the card
 * text after finishing the slide animation. The tests cover wrapping navigation, slide easing,
 * stars kept across a reopen, filters reset on show, an empty deck, swapped sides, mouse, wheel
 * and keys, opening from the full Application with stars on disk, and disabled speech.
 */
#include "../learningfakes.h"

#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "learning/ui/flashcardview.h"
#include "learning/ui/flashcardwindow.h"
#include "widgets/ui/gridview.h"

#include <QAction>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// a function: the epoch behind toDateTime is not ready during static initialisation
DateTime now() { return toDateTime(QDateTime(QDate(2026, 3, 15), QTime(14, 0))); }

// What the window sees of the rest of the program; the random source keeps the file order.
struct Host {
    // Four entries created 0, 3, 10 and 40 days before now, so the 24-hour, 7-day and 30-day
    // filters keep one, two and three cards.
    std::vector<GlossaryEntry> glossary;
    // Starred ids as the saved text, such as "1,".
    QString stored;
    QStringList spoken;
    // 0 turns pronouncing off, as withoutVoicesNothingIsPronounced checks; 2 leaves it on.
    int voiceMode = 2;
    testing::ScriptedRandom random;

    Host()
    {
        const int ages[] = {0, 3, 10, 40};
        for (int i = 0; i < 4; ++i) {
            GlossaryEntry g = testing::expr(i + 1, QStringLiteral("word%1").arg(i + 1),
                                            QStringLiteral("meaning%1").arg(i + 1), now() - ages[i]);
            // Two lines of sentences give two example sides, so each card has four dots together
            // with the expression and the translation.
            g.sentences = QStringLiteral("first example %1\r\nsecond example %1").arg(i + 1);
            // A derived text that the starred list is expected to drop.
            g.derived = QStringLiteral("forms");
            glossary.push_back(g);
        }
    }

    FlashcardWindow::Environment env()
    {
        FlashcardWindow::Environment e;
        // Every callback captures this Host, and random is handed over as a pointer, so the Host
        // must outlive the window it configures.
        e.loadGlossary = [this] { return glossary; };
        e.loadStarred = [this] { return stored; };
        e.saveStarred = [this](const QString &text) { stored = text; };
        e.speak = [this](const QString &text) { spoken.append(text); };
        e.voiceMode = [this] { return voiceMode; };
        e.defaultStatusText = [] { return QStringLiteral("default status"); };
        e.now = [] { return now(); };
        e.random = &random;
        return e;
    }

    // Keeps the deck in glossary order for the next shuffle of n cards.
    void keepOrder(int n)
    {
        // One scripted value per card, 0 to n-1.
        for (int j = 0; j < n; ++j)
            random.queue({j});
    }
};

void trigger(FlashcardWindow &w, const char *name)
{
    // Actions are looked up by object name; a missing one fails the test, though only this helper
    // returns.
    QAction *a = w.action(QLatin1String(name));
    QVERIFY2(a, name);
    a->trigger();
}

QString shown(const FlashcardWindow &w)
{
    // Ends any slide first, so the text is that of the card now current.
    w.cardView()->finishSlide();
    return w.cardView()->shownText();
}

} // namespace

class TestFlashcards : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // test mode keeps the data under $HOME/.qttest: a home of our own for every run
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        // Config also goes to the temporary home, so saved settings start empty on each run.
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    }

    void nextAndPreviousWrapAround()
    {
        Host host;
        host.keepOrder(4);
        FlashcardWindow w(host.env());
        w.show();
        QCOMPARE(shown(w), QStringLiteral("word1"));
        QCOMPARE(w.cardView()->counter(), QStringLiteral("1/4"));
        // Previous from the first card wraps to the last, and next from there wraps back to the
        // first.
        trigger(w, "fc_prev");
        QCOMPARE(shown(w), QStringLiteral("word4"));
        QCOMPARE(w.cardView()->counter(), QStringLiteral("4/4"));
        trigger(w, "fc_next");
        QCOMPARE(shown(w), QStringLiteral("word1"));
        // expression, translation and two example sentences
        QCOMPARE(w.cardView()->dotCount(), 4);
        QCOMPARE(w.cardView()->currentDot(), 0);
        // Nothing has been revealed yet, so the status shows the default text.
        QCOMPARE(w.statusText(), QStringLiteral("default status"));
    }

    void slidesEaseIntoPlace()
    {
        QCOMPARE(FlashcardView::backEase(0), 0.0);
        QCOMPARE(FlashcardView::backEase(1), 1.0);
        // backEase runs from 0 to 1 but rises above 1 near the end.
        QVERIFY(FlashcardView::backEase(0.8) > 1.0); // overshoots before settling

        Host host;
        FlashcardWindow w(host.env());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cardView()->finishSlide();
        trigger(w, "fc_next");
        // Next starts a slide, which must finish within five seconds and end at the final step
        // kSteps.
        QVERIFY(w.cardView()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!w.cardView()->isAnimating(), 5000);
        QCOMPARE(w.cardView()->step(), FlashcardView::kSteps);
    }

    void starsSurviveAReopen()
    {
        Host host;
        // The stored text holds an unknown id and a non-number, which are ignored, so no card
        // starts starred.
        host.stored = QStringLiteral("99,junk,");
        host.keepOrder(4);
        {
            FlashcardWindow w(host.env());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.starredGrid()->rowCount(), 0);
            QVERIFY(!w.cardView()->starFilled());
            // Clicking inside the star area fills the star of word1.
            QTest::mouseClick(w.cardView(), Qt::LeftButton, {}, w.cardView()->starRect().center());
            QVERIFY(w.cardView()->starFilled());
            QCOMPARE(shown(w), QStringLiteral("word1")); // the star click does not turn the card
            trigger(w, "fc_next");
            // Starring word2 and unstarring it again leaves only word1 in the starred grid.
            w.toggleStar();
            w.toggleStar(); // and off again
            QCOMPARE(w.starredGrid()->rowCount(), 1);
            QCOMPARE(w.starredGrid()->glossary(0).expression, QStringLiteral("word1"));
            // The starred grid keeps no derived text, although the glossary entry had "forms".
            QCOMPARE(w.starredGrid()->glossary(0).derived, QString());
            w.close();
        }
        // Closing the window saved the stars as the id list "1,".
        QCOMPARE(host.stored, QStringLiteral("1,"));

        FlashcardWindow again(host.env());
        again.show();
        QCOMPARE(again.starredGrid()->rowCount(), 1);
        // On reopening, the starred-only filter starts off; triggering it leaves a deck of just
        // word1.
        QVERIFY(!again.action(QStringLiteral("fc_onlystarred"))->isChecked());
        trigger(again, "fc_onlystarred");
        QCOMPARE(again.deck().size(), 1);
        QCOMPARE(shown(again), QStringLiteral("word1"));
        QVERIFY(again.cardView()->starFilled());
        const QString shot = qEnvironmentVariable("VERBO_SCREENSHOTS");
        if (!shot.isEmpty()) {
            again.tabs()->setCurrentIndex(1);
            again.grab().save(shot + QStringLiteral("/flashcards_starred.png"));
            again.tabs()->setCurrentIndex(0);
        }
        // double click in the starred list pronounces the expression
        Q_EMIT again.starredGrid()->onCellDblClick(0, -1, 1);
        QCOMPARE(host.spoken, QStringList{QStringLiteral("word1")});
    }

    void filtersResetOnShow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("cards");
        QTest::newRow("all times") << "fc_alltime" << 4;
        QTest::newRow("last 24 hours") << "fc_last24h" << 1;
        QTest::newRow("last 7 days") << "fc_last7days" << 2;
        QTest::newRow("last 30 days") << "fc_last30days" << 3;
    }

    void filtersResetOnShow()
    {
        QFETCH(QString, filter);
        QFETCH(int, cards);
        Host host;
        FlashcardWindow w(host.env());
        w.show();
        trigger(w, qPrintable(filter));
        QCOMPARE(w.deck().size(), cards);
        QCOMPARE(w.cardView()->counter(), QStringLiteral("1/%1").arg(cards));
        // Hiding and showing again resets the filter to all times and the full deck of four.
        w.hide();
        w.show();
        QVERIFY(w.action(QStringLiteral("fc_alltime"))->isChecked());
        QCOMPARE(w.deck().size(), 4);
    }

    void emptyDeckDoesNothing()
    {
        Host host;
        FlashcardWindow w(host.env());
        w.show();
        trigger(w, "fc_onlystarred"); // nothing is starred
        QVERIFY(w.deck().isEmpty());
        QCOMPARE(w.cardView()->counter(), QStringLiteral("0/0"));
        QCOMPARE(w.cardView()->dotCount(), 0);
        QCOMPARE(shown(w), QString());
        // With no card, shuffle, next, previous and say are all disabled.
        for (const char *name : {"fc_shuffle", "fc_next", "fc_prev", "fc_say"})
            QVERIFY2(!w.action(QLatin1String(name))->isEnabled(), name);
        // On an empty deck, clicks, right clicks and toggling the star must not speak, star
        // anything or change the counter.
        QTest::mouseClick(w.cardView(), Qt::LeftButton, {}, w.cardView()->rect().center());
        QTest::mouseClick(w.cardView(), Qt::RightButton, {}, w.cardView()->rect().center());
        w.toggleStar();
        QVERIFY(host.spoken.isEmpty());
        QCOMPARE(w.starredGrid()->rowCount(), 0);
        QCOMPARE(w.cardView()->counter(), QStringLiteral("0/0"));
    }

    void swapRevealAndSides()
    {
        Host host;
        // Card 2 gets no translation, so it has one side fewer.
        host.glossary[1].translation.clear();
        host.keepOrder(4);
        FlashcardWindow w(host.env());
        w.show();
        // Show-meaning puts the current card's translation in the status text.
        trigger(w, "fc_showmeaning");
        QCOMPARE(w.statusText(), QStringLiteral("meaning1"));
        // Swap makes the translation the first side; the status then shows the expression.
        trigger(w, "fc_swap");
        QCOMPARE(shown(w), QStringLiteral("meaning1"));
        QCOMPARE(w.currentSide(), 1);
        QCOMPARE(w.statusText(), QStringLiteral("word1"));
        // a card without translation shows its expression on its first side
        trigger(w, "fc_next");
        QCOMPARE(shown(w), QStringLiteral("word2"));
        QCOMPARE(w.currentSide(), 0);
        QCOMPARE(w.cardView()->dotCount(), 3);
        trigger(w, "fc_prev");
        // Back on word1, swapping again returns to the expression side.
        trigger(w, "fc_swap");
        QCOMPARE(w.currentSide(), 0);
        QCOMPARE(shown(w), QStringLiteral("word1"));
        // A second show-meaning restores the default status.
        trigger(w, "fc_showmeaning");
        QCOMPARE(w.statusText(), QStringLiteral("default status"));
    }

    void mouseWheelAndKeyboard()
    {
        Host host;
        host.keepOrder(4);
        FlashcardWindow w(host.env());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FlashcardView *view = w.cardView();
        // A left click moves to the next card, and a right click pronounces the side shown.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        QCOMPARE(shown(w), QStringLiteral("word2"));
        QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
        QCOMPARE(host.spoken, QStringList{QStringLiteral("word2")});

        // moving onto the third dot shows the first example sentence, pronounced as itself
        QTest::mouseMove(view, view->dotRect(2).center());
        // QTRY waits for the hover to switch the card to side 2.
        QTRY_COMPARE(w.currentSide(), 2);
        QCOMPARE(shown(w), QStringLiteral("first example 2"));
        QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
        QCOMPARE(host.spoken.last(), QStringLiteral("first example 2"));

        // Sends a vertical wheel event of the given delta at the view centre; 120 is one notch.
        auto wheel = [view](int delta) {
            QWheelEvent e(QPointF(view->rect().center()), view->mapToGlobal(QPointF(view->rect().center())), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &e);
        };
        // A notch down moves forward and a notch up moves back: -120 gives word3, and two notches
        // up return to word1.
        wheel(-120);
        QCOMPARE(shown(w), QStringLiteral("word3"));
        wheel(120);
        wheel(120);
        QCOMPARE(shown(w), QStringLiteral("word1"));
        wheel(60); // half a notch waits for the other half
        QCOMPARE(shown(w), QStringLiteral("word1"));
        // The second half completes the notch, and going back from word1 wraps to word4.
        wheel(60);
        QCOMPARE(shown(w), QStringLiteral("word4"));

        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(shown(w), QStringLiteral("word1"));
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(shown(w), QStringLiteral("word4"));
        // Space turns the card to its meaning; Return then pronounces word4, the expression, not
        // the meaning shown.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(shown(w), QStringLiteral("meaning4"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(host.spoken.last(), QStringLiteral("word4"));

        const QString shot = qEnvironmentVariable("VERBO_SCREENSHOTS");
        if (!shot.isEmpty())
            w.grab().save(shot + QStringLiteral("/flashcards.png"));
    }

    void opensFromTheDataModuleAndKeepsStarsOnDisk()
    {
        // A no-op exit handler keeps the tray exit below from ending the test process.
        SessionWindow::setExitHandler([](int) {});
        // Builds a hidden session window and an Application given its pointer: minimized, with no
        // tray icon and no shell registration.
        auto start = [] {
            auto hidden = std::make_unique<SessionWindow>();
            auto data = std::make_unique<Application>(hidden.get());
            Application::StartOptions options;
            options.minimized = true;
            options.showTrayIcon = false;
            options.registerShell = false;
            data->create(options);
            return std::make_pair(std::move(hidden), std::move(data));
        };
        auto [hidden, data] = start();
        // The glossary path must lie in the temporary home set up in initTestCase.
        QVERIFY(data->values().getValue(QLatin1String(names::MyGlossary)).startsWith(m_home.path()));
        data->config().setConfigText(kCfgUserName, QStringLiteral("Ann"));
        data->config().setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        data->config().setConfigText(kCfgTargetLanguage, QStringLiteral("EN"));
        FileHeader header;
        std::vector<GlossaryEntry> glossary = {testing::expr(7, QStringLiteral("seven"), QStringLiteral("hét")),
                                               testing::expr(9, QStringLiteral("nine"), QStringLiteral("kilenc"))};
        // Writes two expressions to that glossary file before flashcards are opened.
        QVERIFY(saveGlossaryFile(data->values().getValue(QLatin1String(names::MyGlossary)), header, glossary));

        QVERIFY(data->windows().isAvailable(ToolWindowKind::Flashcards));
        data->openFlashcards();
        auto *w = qobject_cast<FlashcardWindow *>(data->windows().window(ToolWindowKind::Flashcards));
        QVERIFY(w);
        QCOMPARE(w->deck().size(), 2);
        w->toggleStar();
        const qint32 starred = w->deck().current()->id;
        // Exit from the tray with the window still open: the star is on disk already.
        data->runAction(QStringLiteral("tp_exit"));
        // The flashcard window still exists after the exit action.
        QVERIFY(data->windows().exists(ToolWindowKind::Flashcards));

        // The Application is destroyed first, while the session window whose pointer it was given
        // is still alive.
        data.reset();
        hidden.reset();
        auto [hidden2, data2] = start();
        // A fresh start reads the star back from the config as "id,".
        QCOMPARE(data2->configText(kCfgFlashcardState), QString::number(starred) + QLatin1Char(','));
        data2->openFlashcards();
        auto *again = qobject_cast<FlashcardWindow *>(data2->windows().window(ToolWindowKind::Flashcards));
        QVERIFY(again);
        QCOMPARE(again->starredGrid()->rowCount(), 1);
        QCOMPARE(again->starredGrid()->glossary(0).id, starred);
        again->close();
        // Closing the window removes it from the window list, which QTRY waits for.
        QTRY_VERIFY(!data2->windows().exists(ToolWindowKind::Flashcards));
    }

    void withoutVoicesNothingIsPronounced()
    {
        Host host;
        host.voiceMode = 0;
        FlashcardWindow w(host.env());
        w.show();
        // Voice mode 0 disables say but not navigation, and a right click then speaks nothing.
        QVERIFY(!w.action(QStringLiteral("fc_say"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("fc_next"))->isEnabled());
        QTest::mouseClick(w.cardView(), Qt::RightButton, {}, w.cardView()->rect().center());
        QVERIFY(host.spoken.isEmpty());
    }
};

QTEST_MAIN(TestFlashcards)
#include "tst_flashcards.moc"
