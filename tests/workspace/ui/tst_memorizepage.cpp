// The Memorize tab of the workspace driven with the mouse, a fake clock and a seeded random
// source: the word list and the level images, the minimum message, whole drills to their
// end, the clock taking cards away, the looks of the cards, a glossary changed during a
// drill, long texts and pronouncing.
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/randomsource.h"
#include "core/recordops.h"
#include "speech/platform/voiceslots.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/memorizepage.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace verbo;

namespace {

// Builds one glossary record. The level goes through levelToStatus with a first argument of 0, so
// a test can put a word at any learning level without setting status bits by hand.
GlossaryEntry entry(qint32 id, const QString &expression, const QString &translation, int level = 0)
{
    GlossaryEntry e;
    e.id = id;
    e.expression = expression;
    e.translation = translation;
    e.status = levelToStatus(0, level);
    return e;
}

// Gives n records with ids 1 to n, expression "word<i>" and translation "szó<i>", all at level 0.
// A card's text can then be checked against its id; words(5) gives the five pairs a drill needs at
// least.
std::vector<GlossaryEntry> words(int n)
{
    std::vector<GlossaryEntry> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(entry(i, QStringLiteral("word%1").arg(i), QStringLiteral("szó%1").arg(i)));
    return out;
}

// Owns everything one test's window needs for the length of the test: a temporary home folder, the
// named values, the glossary document, config texts, a test clock and a log of speech. The window
// is declared last, so it is destroyed first, before the voices, document and values it was handed
// pointers to.
struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    GlossaryDocument doc;
    // Answers configText by number; a number not in the hash gives an empty QString from
    // QHash::value.
    QHash<int, QString> config{
        {100, QStringLiteral("Tester")}, {101, QStringLiteral("HU")}, {102, QStringLiteral("EN")}};
    // Milliseconds returned by tick(). It starts at 1000 and only advance() moves it, so drill
    // timing is exact and the same on every run.
    qint64 clock = 1000;
    // Each text passed to the speak callback, in order, so tests can check what was pronounced and
    // how many times.
    QStringList spoken;
    // Stays null unless a test creates it. open() passes get(), so without it the window gets a
    // null voice-slot pointer.
    std::unique_ptr<VoiceSlots> voices;
    std::unique_ptr<GlossaryWindow> window;

    // Resolves and creates the folders under the temporary directory. It then fills the in-memory
    // glossary in one bulk change before any window exists, so the tab's first list already holds
    // the records.
    explicit Workspace(const std::vector<GlossaryEntry> &records)
    {
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        values.setValue(QStringLiteral("MyPublicInfo"), QString()); // no sample offer
        doc.ensureLoaded(); // a glossary of memory only
        doc.edit().setRecords(records);
        doc.commitBulkChange();
    }
    // Builds the environment and shows the window on the given tab. The random source is seeded
    // with seed, so the asked words and card places repeat from run to run. Returns null if the
    // window is never exposed, and each test turns that into a failure with QVERIFY.
    MemorizePage *open(quint32 seed = 7, int start = GlossaryWindow::TabMemorize)
    {
        WorkspaceEnvironment e;
        e.values = &values;
        e.glossary = &doc;
        e.configText = [this](int n) { return config.value(n); };
        e.tick = [this] { return clock; };
        e.random = std::make_shared<StdRandomSource>(seed);
        e.speak = [this](const QString &text) { spoken << text; };
        e.voiceSlots = voices.get();
        window = std::make_unique<GlossaryWindow>(e, start);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window->memorizeTab();
    }
    // Only valid after open(); before that, window is null.
    MemorizePage *tab() const { return window->memorizeTab(); }
    // Time passes and the workspace's timer ticks.
    void advance(int ms)
    {
        // The clock moves before the tick, so anything the tick reads through tick() sees the new
        // time. For example, advance(700) from 1000 makes tick() return 1700 during that
        // generalTimerTick call.
        clock += ms;
        window->generalTimerTick();
    }
};

// Collects each row's expression in the grid's order; the tests compare this with expected lists.
QStringList listed(MemorizePage *tab)
{
    QStringList rows;
    for (int i = 0; i < tab->gridWord->rowCount(); ++i)
        rows << tab->gridWord->glossary(i).expression;
    return rows;
}

// Lists the cards whose word label is visible, in card order. A newly dealt question shows five,
// and the clock takes wrong ones away one at a time.
QList<int> visibleCards(MemorizePage *tab)
{
    QList<int> cards;
    for (int c = 0; c < kMemorizeCards; ++c)
        if (tab->labelWord[size_t(c)]->isVisible())
            cards << c;
    return cards;
}

// Sends an enter event at (2,2) straight to the widget. Hover handling then runs without moving
// the real mouse and without depending on where the window is.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

// The matching leave event. sendEvent delivers it synchronously, so the next line can check the
// new state.
void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// The current score of the word being asked, read from the drill's scores by the question's
// askedWord index. The whole-drill test uses it to tell whether the next right answer can still
// add a point.
int askedScore(MemorizePage *tab)
{
    const MemorizeDrill &d = tab->drill();
    return d.scores()[size_t(d.question().askedWord)];
}

// Card and index colours are checked through the WindowText role of the label's palette.
QColor textColour(QLabel *label) { return label->palette().color(QPalette::WindowText); }

// Returns the last popup the hook recorded, or a default Record when there is none. A popup that
// never came then fails on comparison instead of reading an empty list.
const PopupTestHook::Record lastPopup()
{
    const auto history = PopupTestHook::history();
    return history.isEmpty() ? PopupTestHook::Record() : history.constLast();
}

} // namespace

class TestMemorizePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to test locations, so the tests leave the user's real
        // folders alone.
        QStandardPaths::setTestModeEnabled(true);
        // Loads the EN texts; the tooltips and messages compared below are the English ones.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    // Runs after every test. Each queued popup answer must have been used, which proves the
    // expected popup really appeared. The history is then cleared, so lastPopup() only sees the
    // next test's popups.
    void cleanup()
    {
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        PopupTestHook::clear();
    }

    // Checks which words each level lists, the row counter, hover previews on the level images,
    // and how the list follows glossary changes made in the tab and outside it.
    void theListFollowsTheLevelAndTheGlossary()
    {
        // apple has no translation. The levels are: cat and zebra 0, dog 1, house 2, tree 5.
        Workspace ws({entry(1, QStringLiteral("zebra"), QStringLiteral("zebra"), 0),
                      entry(2, QStringLiteral("apple"), QString(), 0),
                      entry(3, QStringLiteral("house"), QStringLiteral("ház"), 2),
                      entry(4, QStringLiteral("tree"), QStringLiteral("fa"), 5),
                      entry(5, QStringLiteral("cat"), QStringLiteral("macska"), 0),
                      entry(6, QStringLiteral("dog"), QStringLiteral("kutya"), 1)});
        MemorizePage *tab = ws.open();
        QVERIFY(tab);
        QCOMPARE(ws.window->ZefTab->currentWidget(), tab);
        QCOMPARE(tab->objectName(), QStringLiteral("tabsheet_learning"));
        // level 5 at first: every word with a translation, in expression order
        QCOMPARE(tab->level(), 5);
        QCOMPARE(listed(tab), (QStringList{"cat", "dog", "house", "tree", "zebra"}));
        // The counter reads current row (1-based) / listed rows (words in the glossary). Here that
        // is 1 of 5 listed and 6 in the glossary, because untranslated apple is left out.
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("1 / 5 (6)"));
        QCOMPARE(tab->speakText(), QStringLiteral("cat"));
        QVERIFY(tab->buttonWordLearn->isEnabled());
        QVERIFY(!tab->wl_giveup->isEnabled());
        QCOMPARE(tab->imageLevel[5]->toolTip(), QStringLiteral("Set learning level"));
        QCOMPARE(tab->Image24->toolTip(), QStringLiteral("Set learning level"));

        // selectRow is 0-based, so row 2 (house) shows as 3 and becomes the text to speak.
        tab->gridWord->selectRow(2);
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("3 / 5 (6)"));
        QCOMPARE(tab->speakText(), QStringLiteral("house"));

        // a hover previews a level, leaving shows the level again
        enter(tab->imageLevel[2]);
        QCOMPARE(tab->shownLevel(), 2);
        leave(tab->imageLevel[2]);
        QCOMPARE(tab->shownLevel(), 5);

        // level 0 (the empty area left of the stars) lists only the new words
        QTest::mouseClick(tab->imageLevel[0], Qt::LeftButton);
        QCOMPARE(tab->level(), 0);
        QCOMPARE(tab->shownLevel(), 0);
        QCOMPARE(listed(tab), (QStringList{"cat", "zebra"}));
        // Level 1 adds dog, which sits at level 1, so a level lists the translated words at that
        // level or below.
        QTest::mouseClick(tab->imageLevel[1], Qt::LeftButton);
        QCOMPARE(listed(tab), (QStringList{"cat", "dog", "zebra"}));

        // a change made elsewhere shows at once; the row looked at keeps the focus
        tab->gridWord->selectRow(1);
        // The row selected above is dog. Once ant sorts in before it, dog is at row 3 and the
        // glossary holds 7, and the counter must follow both.
        GlossaryEntry ant = entry(7, QStringLiteral("ant"), QStringLiteral("hangya"), 0);
        ws.doc.addEntry(ant);
        QCOMPARE(listed(tab), (QStringList{"ant", "cat", "dog", "zebra"}));
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("3 / 4 (7)"));

        // a change made while another tab is shown is there when the tab comes back
        ws.window->ZefTab->setCurrentIndex(GlossaryWindow::TabGlossary);
        // Taking dog's translation away must drop it from the list, but only once the Memorize tab
        // is shown again.
        GlossaryEntry dogNow = entry(6, QStringLiteral("dog"), QString(), 1); // its translation went
        ws.doc.replaceEntry(dogNow);
        ws.window->ZefTab->setCurrentIndex(GlossaryWindow::TabMemorize);
        QCOMPARE(listed(tab), (QStringList{"ant", "cat", "zebra"}));

        // an empty list: nothing to start
        QTest::mouseClick(tab->imageLevel[0], Qt::LeftButton);
        // Replaces the whole glossary with one untranslated record. Nothing can be listed, so both
        // start buttons must be disabled.
        ws.doc.edit().setRecords({entry(1, QStringLiteral("x"), QString(), 0)});
        ws.doc.commitBulkChange();
        QCOMPARE(tab->gridWord->rowCount(), 0);
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("0 / 0 (1)"));
        QVERIFY(!tab->buttonWordLearn->isEnabled());
        QVERIFY(!tab->buttonWordMy->isEnabled());
    }

    // The list keeps the glossary's order between changes; after each change it is the
    // order a list built afresh has.
    void theListOrderFollowsChangesLikeAFullSort()
    {
        std::vector<GlossaryEntry> records;
        // Mixed case, an accent, spaces, digits and a leading dash, with several expressions
        // differing only in case, so every kind of tie in the order is reached.
        const QStringList expressions{"pear", "House", "apple",   "house",  "Éclair", "eclair", "zebra", "a b",
                                      "ab",   "Ab",    "10 cats", "2 dogs", "-dash",  "mouse",  "Mouse"};
        for (int i = 0; i < expressions.size(); ++i)
            records.push_back(entry(i + 1, expressions[i], QStringLiteral("t%1").arg(i)));
        Workspace ws(records);
        MemorizePage *tab = ws.open();
        QVERIFY(tab);
        // Builds a separate MemorizePage on the same document, with only configText set, and lists
        // level 5. This gives the order a list built from scratch has, to compare with the live
        // tab after each step-by-step change.
        auto freshList = [&ws] {
            WorkspaceEnvironment e;
            e.configText = [&ws](int n) { return ws.config.value(n); };
            MemorizePage fresh(e, ws.doc);
            fresh.listMemorizeWords(5);
            return listed(&fresh);
        };
        QCOMPARE(listed(tab), freshList());
        ws.doc.addEntry(entry(40, QStringLiteral("HOUSE"), QStringLiteral("x")));
        ws.doc.addEntry(entry(41, QStringLiteral("aardvark"), QStringLiteral("x")));
        QCOMPARE(listed(tab), freshList());
        ws.doc.replaceEntry(entry(3, QStringLiteral("zzz"), QStringLiteral("x"))); // apple moves to the end
        ws.doc.replaceEntry(entry(7, QStringLiteral("PEAR"), QStringLiteral("x"))); // ties with pear
        ws.doc.replaceEntry(entry(1, QStringLiteral("pear"), QStringLiteral("changed"))); // same expression
        QCOMPARE(listed(tab), freshList());
        // Marks ids 2 (House) and 9 (ab) and removes both; removeMarked returns how many went.
        ws.doc.setMark(ws.doc.glossary().indexOfId(2), true, 0);
        ws.doc.setMark(ws.doc.glossary().indexOfId(9), true, 0);
        QCOMPARE(ws.doc.removeMarked(), 2);
        ws.doc.addEntry(entry(42, QStringLiteral("house"), QStringLiteral("x"))); // now after the others
        QCOMPARE(listed(tab), freshList());
    }

    // Four translated words are one too few. Starting shows an error popup, and the page stays on
    // the list with no cards.
    void fewerThanFiveWordsAreRefused()
    {
        Workspace ws(words(4));
        MemorizePage *tab = ws.open();
        QVERIFY(tab);
        // The answer for the expected popup. cleanup() fails if it is left unused, so this also
        // proves the popup appeared.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        QCOMPARE(lastPopup().text,
                 QStringLiteral("At least five expressions and translations needed to start memorizing."));
        QCOMPARE(lastPopup().kind, PopupKind::Error);
        QVERIFY(!tab->drill().running());
        QVERIFY(tab->gridWord->isVisible());
        QVERIFY(tab->buttonWordLearn->isEnabled());
        QVERIFY(!tab->labelAsk->isVisible());
        QVERIFY(visibleCards(tab).isEmpty());
    }

    // A whole drill with the mouse: every question answered right; the press after an
    // answer brings the next question and its release does not answer it.
    void aWholeDrillWithTheMouse()
    {
        Workspace ws(words(5));
        MemorizePage *tab = ws.open(3);
        QVERIFY(tab);
        // Starting hides the list, shows both flags, the question and the cards, and locks both
        // start buttons until the drill ends.
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        const MemorizeDrill &drill = tab->drill();
        QVERIFY(drill.running());
        QVERIFY(drill.askExpression());
        QVERIFY(!tab->gridWord->isVisible());
        QVERIFY(!tab->buttonWordLearn->isEnabled());
        QVERIFY(!tab->buttonWordMy->isEnabled());
        QVERIFY(tab->wl_giveup->isEnabled());
        QVERIFY(tab->flagAsk->isVisible());
        QVERIFY(tab->flagAns->isVisible());
        QVERIFY(tab->labelAsk->isVisible());

        // Counts the questions. The bound of 200 keeps a drill that never ends from hanging the
        // test.
        int questions = 0;
        while (drill.running()) {
            QVERIFY(questions < 200);
            ++questions;
            QCOMPARE(drill.questionNumber(), questions);
            // While a drill runs, the counter shows the question number followed by a dot instead
            // of the row form.
            QCOMPARE(tab->counterPanel2->text(), QString::number(questions) + QLatin1Char('.'));
            // the question (an expression) is shown and spoken; the cards show all five translations
            const qint32 asked = drill.askedId();
            QCOMPARE(tab->questionText(), QStringLiteral("word%1").arg(asked));
            QCOMPARE(tab->labelAsk->text(), tab->questionText());
            QCOMPARE(ws.spoken.last(), tab->questionText());
            QCOMPARE(visibleCards(tab).size(), 5);
            QSet<QString> shown;
            for (int c = 0; c < kMemorizeCards; ++c) {
                QCOMPARE(tab->cardState(c), CardState::Normal);
                shown.insert(tab->labelWord[size_t(c)]->text());
            }
            QCOMPARE(shown, (QSet<QString>{"szó1", "szó2", "szó3", "szó4", "szó5"}));
            const int right = drill.question().rightCard();
            QCOMPARE(tab->cardText(right), QStringLiteral("szó%1").arg(asked));

            // 700 ms is past the point where a click counts (300 ms is ignored, 600 ms counts in
            // the card test) and well under the four seconds at which a card goes.
            ws.advance(700);
            // The clock face for the current second matches the tick count; for example, with 37
            // ticks, clockStage(3) must be 7.
            QCOMPARE(tab->clockStage(drill.ticks() / 10), drill.ticks() % 10);
            // With the total one short of the highest and the asked word under 3 points, this
            // right answer brings the total to the top (15 for five words) and ends the drill with
            // a popup. A Yes is queued for it and the loop stops.
            const bool completes = drill.total() == drill.highestTotal() - 1 && askedScore(tab) < 3;
            if (completes)
                PopupTestHook::queueAnswer(PopupAnswer::Yes);
            QTest::mouseClick(tab->labelWord[size_t(right)], Qt::LeftButton);
            if (completes)
                break;
            QVERIFY(!drill.questionRunning());
            QCOMPARE(tab->cardState(right), CardState::Right);
            // the clock has stopped
            ws.advance(5000);
            QCOMPARE(visibleCards(tab).size(), 5);

            // the next press deals; holding it a second and letting go answers nothing
            const int total = drill.total();
            // The press alone deals the next question. Releasing it a second later must not count
            // as an answer, so the total stays the same.
            QTest::mousePress(tab->labelWord[size_t(right)], Qt::LeftButton);
            QVERIFY(drill.questionRunning());
            ws.advance(1000);
            QTest::mouseRelease(tab->labelWord[size_t(right)], Qt::LeftButton);
            QVERIFY(drill.questionRunning());
            QCOMPARE(drill.total(), total);
        }
        // Starting from 0, each right answer adds at most one point, so reaching 15 needs at least
        // 15 questions.
        QVERIFY(questions >= 15);
        QCOMPARE(lastPopup().text, QStringLiteral("Memorizing completed!"));
        QCOMPARE(lastPopup().kind, PopupKind::Information);
        QVERIFY(!drill.running());
        // back to the list; the result stays on show
        QVERIFY(tab->gridWord->isVisible());
        QVERIFY(visibleCards(tab).isEmpty());
        QVERIFY(tab->buttonWordLearn->isEnabled());
        QVERIFY(!tab->wl_giveup->isEnabled());
        QVERIFY(!tab->flagAns->isVisible());
        QVERIFY(tab->flagAsk->isVisible());
        QVERIFY(tab->labelAsk->isVisible());
        // A perfect drill gives an index of 100 in green and 15/15 points, and the counter goes
        // back to the list's row form.
        QCOMPARE(tab->labelIndex->text(), QStringLiteral("100"));
        QCOMPARE(textColour(tab->labelIndex), QColor(0, 0x6c, 0));
        QCOMPARE(tab->labelPoints->text(), QStringLiteral("15/15"));
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("1 / 5 (5)"));
        // Only the questions were spoken. The cards here show translations, and clicking them adds
        // no speech.
        QCOMPARE(ws.spoken.size(), questions);
    }

    // No card is clicked. At four seconds a wrong card goes and the total drops by one; by 9.9 s
    // only the right card is left and the clock stops.
    void theClockTakesTheWrongCardsAway()
    {
        Workspace ws(words(5));
        MemorizePage *tab = ws.open(11);
        QVERIFY(tab);
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        const MemorizeDrill &drill = tab->drill();
        const MemorizeQuestion q = drill.question();
        // 3950 ms is just short of four seconds: no card has gone yet, second 3's face is at its
        // last stage and second 4's has not begun.
        ws.advance(3950);
        QCOMPARE(visibleCards(tab).size(), 5);
        QCOMPARE(drill.total(), 0);
        QCOMPARE(tab->clockStage(3), 9);
        QCOMPARE(tab->clockStage(4), 0);
        ws.advance(50); // four seconds: a wrong card goes and the word loses a point
        // The card at slotOrder[1] is the first one taken away.
        QVERIFY(!tab->labelWord[size_t(q.slotOrder[1])]->isVisible());
        QCOMPARE(visibleCards(tab).size(), 4);
        QCOMPARE(drill.total(), -1);
        // -1 of 15 points: an index of -7, shown without its sign, in red
        QCOMPARE(tab->labelIndex->text(), QStringLiteral("7"));
        QCOMPARE(textColour(tab->labelIndex), QColor(0x6c, 0, 0));
        QCOMPARE(tab->labelPoints->text(), QStringLiteral("-1/15"));
        // While the question runs, hovering the right card gives it the hover look.
        enter(tab->labelWord[size_t(q.rightCard())]);
        QCOMPARE(tab->cardState(q.rightCard()), CardState::Hover);
        ws.advance(5900); // 9.9 s: only the right card is left and the clock stops
        QCOMPARE(visibleCards(tab), QList<int>{q.rightCard()});
        QVERIFY(!drill.questionRunning());
        // The stopped clock stays at its last stage of second 9.
        QCOMPARE(tab->clockStage(9), 9);
        // After the question has stopped, leaving the card brings back the normal look.
        leave(tab->labelWord[size_t(q.rightCard())]);
        QCOMPARE(tab->cardState(q.rightCard()), CardState::Normal);
        // Ten more seconds take nothing away and cost nothing more.
        ws.advance(10000);
        QCOMPARE(visibleCards(tab), QList<int>{q.rightCard()});
        QCOMPARE(drill.total(), -1);
        // a late click on the right card only brings the next question
        QTest::mouseClick(tab->labelWord[size_t(q.rightCard())], Qt::LeftButton);
        QCOMPARE(drill.questionNumber(), 2);
        QCOMPARE(drill.total(), -1);
        QCOMPARE(visibleCards(tab).size(), 5);
        // The new question starts its clock again from stage 0.
        QCOMPARE(tab->clockStage(9), 0);
    }

    // Starts a drill that asks translations (buttonWordMy), so the cards show expressions. Covers
    // an early click, a wrong click, a repeated click and the right click, each card look and its
    // colour, and the level images during a drill.
    void cardsShowRightWrongAndHover()
    {
        Workspace ws(words(6));
        MemorizePage *tab = ws.open(5);
        QVERIFY(tab);
        // the translation is asked: the cards show expressions, the question is not spoken
        QTest::mouseClick(tab->buttonWordMy, Qt::LeftButton);
        const MemorizeDrill &drill = tab->drill();
        QVERIFY(!drill.askExpression());
        QVERIFY(ws.spoken.isEmpty());
        const MemorizeQuestion q = drill.question();
        QCOMPARE(tab->questionText(), QStringLiteral("szó%1").arg(drill.askedId()));
        QCOMPARE(tab->cardText(q.rightCard()), QStringLiteral("word%1").arg(drill.askedId()));
        // Two different wrong cards and the right one, taken from the question's slot order.
        const int wrong = q.slotOrder[1], other = q.slotOrder[2], right = q.rightCard();

        // too soon after the question appeared: nothing
        ws.advance(300);
        QTest::mouseClick(tab->labelWord[size_t(wrong)], Qt::LeftButton);
        QCOMPARE(drill.total(), 0);
        QCOMPARE(tab->cardState(wrong), CardState::Normal);

        // hover on an active card, and back
        enter(tab->labelWord[size_t(other)]);
        QCOMPARE(tab->cardState(other), CardState::Hover);
        QCOMPARE(textColour(tab->labelWord[size_t(other)]), QColor(0x40, 0x40, 0x40));
        leave(tab->labelWord[size_t(other)]);
        QCOMPARE(tab->cardState(other), CardState::Normal);

        // Now 600 ms after the question appeared, the click counts: the card is marked wrong and
        // one point is lost.
        ws.advance(300);
        QTest::mouseClick(tab->labelWord[size_t(wrong)], Qt::LeftButton);
        QCOMPARE(tab->cardState(wrong), CardState::Wrong);
        QCOMPARE(textColour(tab->labelWord[size_t(wrong)]), QColor(0x60, 0x20, 0x20));
        // A wrong card still shows its own record's expression, found through its id.
        QCOMPARE(tab->cardText(wrong), QStringLiteral("word%1").arg(drill.cardId(wrong)));
        QCOMPARE(drill.total(), -1);
        // a clicked card keeps its look and counts once
        enter(tab->labelWord[size_t(wrong)]);
        QCOMPARE(tab->cardState(wrong), CardState::Wrong);
        QTest::mouseClick(tab->labelWord[size_t(wrong)], Qt::LeftButton);
        QCOMPARE(drill.total(), -1);

        // The right answer gives one point back: -1 + 1 = 0, an index of 0 shown in grey.
        QTest::mouseClick(tab->labelWord[size_t(right)], Qt::LeftButton);
        QCOMPARE(tab->cardState(right), CardState::Right);
        QCOMPARE(textColour(tab->labelWord[size_t(right)]), QColor(0x20, 0x60, 0x20));
        QCOMPARE(drill.total(), 0);
        QCOMPARE(tab->labelIndex->text(), QStringLiteral("0"));
        QCOMPARE(textColour(tab->labelIndex), QColor(0x38, 0x38, 0x38));
        // the clicked expression is spoken and becomes the speaker button's text
        QCOMPARE(ws.spoken, QStringList{tab->cardText(right)});
        QCOMPARE(tab->speakText(), tab->cardText(right));
        // after the answer the other cards stay as they are
        enter(tab->labelWord[size_t(other)]);
        QCOMPARE(tab->cardState(other), CardState::Normal);

        // the level images rest while the drill runs
        QTest::mouseClick(tab->imageLevel[0], Qt::LeftButton);
        enter(tab->imageLevel[2]);
        QCOMPARE(tab->level(), 5);
        QCOMPARE(tab->shownLevel(), 5);

        // stop: back to the list; the question and the score stay on show
        tab->wl_giveup->trigger();
        QVERIFY(!drill.running());
        QVERIFY(tab->gridWord->isVisible());
        QVERIFY(visibleCards(tab).isEmpty());
        QVERIFY(tab->labelAsk->isVisible());
        // 0 of 18, since six words at three points each give 18.
        QCOMPARE(tab->labelPoints->text(), QStringLiteral("0/18"));
        // Stopping early also puts the counter back into the list's row form.
        QCOMPARE(tab->counterPanel2->text(), QStringLiteral("1 / 6 (6)"));
        QTest::mouseClick(tab->imageLevel[0], Qt::LeftButton);
        QCOMPARE(tab->level(), 0);
    }

    // One word is deleted and another changed while a drill runs. The list waits, the cards read
    // the records again at the next question, and the list catches up when the drill stops.
    void aGlossaryChangedDuringADrill()
    {
        Workspace ws(words(5));
        MemorizePage *tab = ws.open(2);
        QVERIFY(tab);
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        const MemorizeDrill &drill = tab->drill();
        // another window deletes a word and changes another one
        const qint32 gone = drill.askedId();
        // The id after gone, wrapping 5 to 1 (5 → 1, 4 → 5), so changed is always a different word
        // of the five.
        const qint32 changed = gone % 5 + 1;
        ws.doc.setMark(ws.doc.glossary().indexOfId(gone), true, 0);
        QCOMPARE(ws.doc.removeMarked(), 1);
        ws.doc.replaceEntry(entry(changed, QStringLiteral("renamed"), QStringLiteral("átnevezve")));
        QCOMPARE(tab->gridWord->rowCount(), 5); // the list waits for the end of the drill
        QVERIFY(drill.running());

        // the next question reads the records again: the deleted one shows an empty text
        ws.advance(9900);
        QTest::mouseClick(tab->labelWord[size_t(drill.question().rightCard())], Qt::LeftButton);
        QCOMPARE(drill.questionNumber(), 2);
        for (int c = 0; c < kMemorizeCards; ++c) {
            const qint32 id = drill.cardId(c);
            if (id == gone)
                QVERIFY(tab->cardText(c).isEmpty());
            else if (id == changed)
                QCOMPARE(tab->cardText(c), QStringLiteral("átnevezve"));
        }
        if (drill.askedId() == gone)
            QVERIFY(tab->questionText().isEmpty());

        // Stopping rebuilds the list: four words, the renamed one among them, and a glossary of 4.
        tab->wl_giveup->trigger();
        QCOMPARE(listed(tab).size(), 4);
        QVERIFY(listed(tab).contains(QStringLiteral("renamed")));
        QVERIFY(tab->counterPanel2->text().endsWith(QStringLiteral(" / 4 (4)")));
    }

    // Shrinking the window to its minimum makes the page shorter than 500. The drill then uses a
    // stored placing, and each card's panel, label and shadow label sit at the place's left/top
    // offset by 0, 15 and 16.
    void aSmallTabTakesAStoredLayout()
    {
        Workspace ws(words(5));
        MemorizePage *tab = ws.open(4);
        QVERIFY(tab);
        ws.window->resize(ws.window->minimumSize());
        // QTRY_VERIFY waits because the resize reaches the layout through queued events.
        QTRY_VERIFY(tab->height() < 500);
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        const CardPlacing &placing = tab->lastPlacing();
        QVERIFY(placing.stored);
        for (int c = 0; c < kMemorizeCards; ++c) {
            const CardPlace &p = placing.places[size_t(c)];
            QCOMPARE(tab->imageWordPanel[size_t(c)]->pos(), QPoint(p.left, p.top));
            QCOMPARE(tab->labelWord[size_t(c)]->pos(), QPoint(p.left + 15, p.top + 15));
            QCOMPARE(tab->labelWordsh[size_t(c)]->pos(), QPoint(p.left + 16, p.top + 16));
        }
    }

    // With a window 200 larger each way the placing is computed, not stored. Every card panel must
    // lie inside the page, below imageWordSep, and no two panels may overlap.
    void cardsOnTheDesignSizeDoNotOverlap()
    {
        Workspace ws(words(8));
        MemorizePage *tab = ws.open(6);
        QVERIFY(tab);
        ws.window->resize(ws.window->width() + 200, ws.window->height() + 200);
        QTRY_VERIFY(tab->height() > 700);
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        QVERIFY(!tab->lastPlacing().stored);
        const QRect page = tab->rect();
        const int top = tab->imageWordSep->geometry().bottom();
        for (int c = 0; c < kMemorizeCards; ++c) {
            const QRect card = tab->imageWordPanel[size_t(c)]->geometry();
            QVERIFY(page.contains(card));
            QVERIFY(card.top() > top);
            for (int d = c + 1; d < kMemorizeCards; ++d)
                QVERIFY(!card.intersects(tab->imageWordPanel[size_t(d)]->geometry()));
        }
    }

    // A 3000-character word with no breaks and 200 repeated words must be cut to the card with an
    // ellipsis and a tooltip, while cardText keeps the whole text.
    void longTextsAreCutToTheCard()
    {
        const QString unbroken(3000, QLatin1Char('m'));
        QStringList many;
        for (int i = 0; i < 200; ++i)
            many << QStringLiteral("word");
        std::vector<GlossaryEntry> records = words(3);
        records.push_back(entry(10, unbroken, QStringLiteral("long one")));
        records.push_back(entry(11, many.join(QLatin1Char(' ')), QStringLiteral("long two")));
        Workspace ws(records);
        MemorizePage *tab = ws.open(9);
        QVERIFY(tab);
        QTest::mouseClick(tab->buttonWordMy, Qt::LeftButton); // the cards show the expressions
        for (int c = 0; c < kMemorizeCards; ++c) {
            QLabel *label = tab->labelWord[size_t(c)];
            const QFontMetrics fm(label->font());
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            // The text block is lines × lineSpacing minus the trailing leading, and it must fit
            // kTextHeight; each line must fit kTextWidth.
            QVERIFY(lines.size() * fm.lineSpacing() - fm.leading() <= MemorizePage::kTextHeight);
            for (const QString &line : lines)
                QVERIFY2(fm.horizontalAdvance(line) <= MemorizePage::kTextWidth, qPrintable(line));
            const qint32 id = tab->drill().cardId(c);
            if (id >= 10) {
                QVERIFY(label->text().endsWith(QChar(0x2026)));
                // The joined text is 200 × 4 letters + 199 spaces = 999 characters.
                QCOMPARE(tab->cardText(c).size(), id == 10 ? 3000 : 999);
                QVERIFY(!label->toolTip().isEmpty());
            } else {
                QCOMPARE(label->text(), tab->cardText(c));
            }
            // The shadow label must carry exactly the same cut text as the card.
            QCOMPARE(tab->labelWordsh[size_t(c)]->text(), label->text());
        }

        // a long question takes two lines of the top band at most
        tab->wl_giveup->trigger();
        QTest::mouseClick(tab->buttonWordLearn, Qt::LeftButton);
        const MemorizeDrill &drill = tab->drill();
        // Right answers until a long word (id 10 or 11) is asked; the bound of 100 keeps the loop
        // finite.
        for (int q = 0; q < 100 && drill.askedId() < 10; ++q) {
            ws.advance(9900);
            QTest::mouseClick(tab->labelWord[size_t(drill.question().rightCard())], Qt::LeftButton);
        }
        QVERIFY(drill.askedId() >= 10);
        const QStringList lines = tab->labelAsk->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() <= 2);
        const QFontMetrics fm(tab->labelAsk->font());
        for (const QString &line : lines)
            QVERIFY(fm.horizontalAdvance(line) <= tab->labelAsk->width());
        QVERIFY(tab->labelAsk->text().endsWith(QChar(0x2026)));
        // The question's tooltip is its first 500 characters.
        QCOMPARE(tab->labelAsk->toolTip(), tab->questionText().left(500));
    }

    // Whitespace runs, CR/LF included, collapse to one space and are trimmed; markup stays literal
    // text; an empty text stays empty.
    void fittingTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("short") << QStringLiteral("house") << QStringLiteral("house");
        QTest::newRow("spaces collapse") << QStringLiteral("  a \r\n b  ") << QStringLiteral("a b");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("markup stays text") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
    }
    void fittingTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitted);
        // A 19-pixel Arial font and a 320×111 box; every row here fits, so nothing is cut.
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(19);
        QCOMPARE(fitTextToBox(text, font, QSize(320, 111)), fitted);
    }

    // The speaker button pronounces the selected row or sentence row, a double click does the
    // same, and the button turns off when there are no voices.
    void theSpeakerButtonAndTheList()
    {
        std::vector<GlossaryEntry> records = words(5);
        // Two CRLF-ended sentences for word1; the grid shows them as child rows under it.
        records[0].sentences = QStringLiteral("The first word1.\r\nThe second word1.\r\n");
        Workspace ws(records);
        // Config entries that VoiceSlots reads; setting 106 to "0" below is what turns the button
        // off.
        ws.config.insert(106, QStringLiteral("2"));
        ws.config.insert(108, QStringLiteral("Test voice"));
        // VoiceSlots reads the same config hash, so changes to ws.config apply when
        // loadVoiceSettings runs again.
        ws.voices = std::make_unique<VoiceSlots>([&ws](int n) { return ws.config.value(n); },
                                                 [](const QString &key) { return localText(key); });
        ws.voices->loadVoiceSettings();
        MemorizePage *tab = ws.open();
        QVERIFY(tab);
        QVERIFY(tab->wl_subsay->isEnabled());
        QCOMPARE(tab->wl_subsay->toolTip(), QStringLiteral("Pronounce"));
        // Row 3, counted from zero, is word4.
        tab->gridWord->selectRow(3);
        tab->wl_subsay->trigger();
        QCOMPARE(ws.spoken, QStringList{QStringLiteral("word4")});
        // a double click pronounces the row too
        const QRect row = tab->gridWord->visualRect(tab->gridWord->model()->index(1, 1));
        QTest::mouseDClick(tab->gridWord->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(ws.spoken.last(), QStringLiteral("word2"));

        // a sentence row gives its sentence
        const QModelIndex parent = tab->gridWord->model()->index(0, 1);
        tab->gridWord->setCurrentIndex(tab->gridWord->model()->index(1, 1, parent));
        QCOMPARE(tab->speakText(), QStringLiteral("The second word1."));
        tab->wl_subsay->trigger();
        QCOMPARE(ws.spoken.last(), QStringLiteral("The second word1."));

        // no voices: the button is off
        ws.config.insert(106, QStringLiteral("0"));
        ws.voices->loadVoiceSettings();
        // The button follows the reloaded voice settings without the window being reopened.
        QVERIFY(!tab->wl_subsay->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include supplies the
// meta-object code Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestMemorizePage)
#include "tst_memorizepage.moc"
