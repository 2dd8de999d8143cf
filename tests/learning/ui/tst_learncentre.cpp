// The Learning Centre driven as a learner would: a full run of every exercise type with a
// right, a wrong, a skipped and a timed-out answer, the refusal to leave during a run, the
// first page, the voice and sound settings, the clock and the saving after every answer.
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/randomsource.h"
#include "learning/exercises.h"
#include "learning/judge.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"
#include "learning/ui/achievementspage.h"
#include "learning/ui/answeredit.h"
#include "learning/ui/exercisepage.h"
#include "learning/ui/learningcentrewindow.h"
#include "learning/ui/lessonpage.h"
#include "learning/ui/optionanswer.h"
#include "learning/ui/overviewpage.h"
#include "learning/ui/puzzlemenu.h"
#include "learning/ui/puzzlepanel.h"
#include "learning/ui/searchanswer.h"
#include "learning/ui/typedanswer.h"
#include "support/textfit.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"

#include "widgets/ui/popupdialog.h"
#include <QHeaderView>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace verbo;

namespace {

// Words that are no part of one another, so a typed word finds only itself.
const char *const kWords[][2] = {
    {"Haus", "house"},   {"Baum", "tree"},      {"Katze", "cat"},     {"Hund", "dog"},
    {"Wasser", "water"}, {"Feuer", "fire"},     {"Brot", "bread"},    {"Milch", "milk"},
    {"Stuhl", "chair"},  {"Fenster", "window"}, {"Schule", "school"}, {"Guten Tag", "good day"},
};

// Builds n glossary entries from the first n rows of kWords, with ids 1 to n, so n may be at most
// the twelve rows there; glossary(4), for example, gives ids 1 to 4, Haus to Hund. Every entry
// gets the same creation stamp.
std::vector<GlossaryEntry> glossary(int n)
{
    std::vector<GlossaryEntry> out;
    for (int i = 0; i < n; ++i) {
        GlossaryEntry g;
        g.id = i + 1;
        g.expression = QString::fromUtf8(kWords[i][0]);
        g.translation = QString::fromUtf8(kWords[i][1]);
        g.created = 46000;
        out.push_back(g);
    }
    return out;
}

// The fake surroundings each window talks to: tick is the millisecond clock and now the calendar
// time, both read at call time. saves counts save calls, and saveFails makes each save fail with
// an error text. The lists record every sound, spoken text and wait. onSound runs inside each
// sound call, so a test can look at the widgets at the moment an answer is told.
struct Recorder {
    // The tests move this clock by hand, for example by 60000 for half a timeout, and then fire
    // the window's timer slot.
    qint64 tick = 1000000;
    DateTime now = 46183.5; // 10 June 2026, noon
    int saves = 0;
    bool saveFails = false;
    int voiceMode = 1;
    QList<int> sounds;
    QStringList spoken;
    QList<int> waits;
    bool timedWait = false; // the window's own timer instead of the recorded wait
    std::function<void()> onSound;
};

// The four ways answer() can close a question.
enum class Reply { Right, Wrong, Skip, Timeout };

} // namespace

// init() resets m_state and m_rec before every test function. m_home is one temporary directory
// for the whole run, holding the data and config paths that initTestCase points at.
class TestLearnCentre : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Each window gets this by pointer, so a test reads the learning days the window wrote
    // straight from here. The windows are locals in each test and go before it.
    LearningState m_state;
    Recorder m_rec;

    // Wires every outside call of the window to m_rec. The lambdas read m_rec when they are
    // called, so changing m_rec after opening still takes effect. The random source has the fixed
    // seed 7, so question order repeats from run to run. page is handed to the constructor;
    // firstActivationShowsRequestedPage shows it only takes effect on the first activation.
    std::unique_ptr<LearningCentreWindow> open(int expressions = 12, int page = 0)
    {
        LearningCentreWindow::Environment env;
        env.state = &m_state;
        env.glossary = glossary(expressions);
        env.random = std::make_shared<StdRandomSource>(7);
        env.tick = [this] { return m_rec.tick; };
        env.now = [this] { return m_rec.now; };
        // Counts every call, failing ones too, and writes the error only when the window passes a
        // place for it.
        env.save = [this](QString *error) {
            ++m_rec.saves;
            if (m_rec.saveFails && error)
                *error = QStringLiteral("disk full");
            return !m_rec.saveFails;
        };
        // Number 101 yields "EN" and every other number "DE".
        env.configText = [](int no) { return no == 101 ? QStringLiteral("EN") : QStringLiteral("DE"); };
        env.voiceMode = [this] { return m_rec.voiceMode; };
        env.speak = [this](const QString &text) { m_rec.spoken << text; };
        // A voice exists for every text, so only the voice mode and muting decide whether anything
        // is spoken.
        env.hasVoice = [](const QString &) { return true; };
        env.playSound = [this](int id) {
            m_rec.sounds << id;
            if (m_rec.onSound)
                m_rec.onSound();
        };
        // Without timedWait, a wait records its length and runs its continuation at once, so the
        // next question is already open when an answer returns. With timedWait, env.wait stays
        // unset.
        if (!m_rec.timedWait)
            env.wait = [this](int ms, const std::function<void()> &then) {
                m_rec.waits << ms;
                then();
            };
        // Shown so that the isVisible checks on the answer controls can hold.
        auto w = std::make_unique<LearningCentreWindow>(std::move(env), page);
        w->show();
        return w;
    }

    // exerciseTabs is indexed by the exercise number counted from 0, the same k the tests use
    // throughout.
    static ExercisePage *tabOf(LearningCentreWindow &w, int k) { return w.exerciseTabs[size_t(k)]; }

    // The index of an option with the asked id (asked = true) or of one with another translation.
    static int optionIndex(LearningCentreWindow &w, bool asked)
    {
        // Returns the first matching option, or -1 when no option fits, for instance when asking
        // for another id and every option carries the asked one.
        const Question &q = w.run().question();
        for (int i = 0; i < int(q.options.size()); ++i) {
            const qint32 id = q.options[size_t(i)].id;
            if (asked ? id == q.askedId : id != q.askedId)
                return i;
        }
        return -1;
    }

    // The first glossary entry with another id than the asked one. Because the kWords entries are
    // not part of one another, typing this text leaves exactly one search row, which answer()
    // checks.
    static QString otherTranslation(LearningCentreWindow &w)
    {
        const Question &q = w.run().question();
        for (const GlossaryEntry &g : w.learningGlossary())
            if (g.id != q.askedId)
                return g.translation;
        return QString();
    }

    static QString otherExpression(LearningCentreWindow &w)
    {
        const Question &q = w.run().question();
        for (const GlossaryEntry &g : w.learningGlossary())
            if (g.id != q.askedId)
                return g.expression;
        return QString();
    }

    // Answers the open question of exercise k through its controls.
    void answer(LearningCentreWindow &w, int k, Reply how)
    {
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        ExercisePage *tab = tabOf(w, k);
        if (how == Reply::Skip) {
            QWidget *focus = tab->search  ? static_cast<QWidget *>(tab->search->inputAnswer)
                             : tab->typed ? static_cast<QWidget *>(tab->typed->inputAnswer)
                                          : static_cast<QWidget *>(tab);
            QTest::keyClick(focus, Qt::Key_Escape);
            return;
        }
        // The first 60000 ms must leave the question open. The further 60001 ms bring the time
        // spent to 120001 ms, past the point where the question closes unanswered.
        if (how == Reply::Timeout) {
            m_rec.tick += 60000;
            w.timerClockTimer();
            QVERIFY(w.run().questionOpen());
            m_rec.tick += 60001;
            w.timerClockTimer();
            return;
        }
        const bool right = how == Reply::Right;
        const GlossaryEntry &asked = w.run().question().asked;
        // The typed word must narrow the grid to one row, so that Return answers with exactly that
        // word.
        if (tab->search) {
            // Exercise 1 searches translations, exercise 2 expressions.
            if (k == kExTypeTranslation)
                tab->search->typeText(right ? asked.translation : otherTranslation(w));
            else
                tab->search->typeText(right ? asked.expression : otherExpression(w));
            QCOMPARE(tab->search->gridSearch->rowCount(), 1);
            QTest::keyClick(tab->search->inputAnswer, Qt::Key_Return);
        } else if (tab->options) {
            const int i = optionIndex(w, right);
            QVERIFY(i >= 0);
            OptionPanel *panel = tab->options->panel(i);
            QVERIFY(panel->isVisible());
            // Right answers are clicked, wrong ones chosen with their number key.
            if (right)
                QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
            else
                QTest::keyClick(&w, Qt::Key(Qt::Key_1 + i));
        } else {
            // The right expression is typed in lower case, so it is judged right regardless of
            // case. "zzz" matches none of kWords.
            tab->typed->typeText(right ? asked.expression.toLower() : QStringLiteral("zzz"));
            QTest::keyClick(tab->typed->inputAnswer, Qt::Key_Return);
        }
    }

    // Exercise 6 flashes the expression first; a key or the end of the countdown opens the input.
    void passCountdown(LearningCentreWindow &w, bool byKey)
    {
        QVERIFY(w.countdownActive());
        QVERIFY(w.running());
        QVERIFY(!w.run().questionOpen());
        TypedAnswer *typed = tabOf(w, kExCountdown)->typed;
        const qint32 askedId = w.run().questions()[size_t(w.run().round())];
        const int gi = findGlossaryRecord(w.learningGlossary(), askedId);
        QVERIFY(gi >= 0);
        QCOMPARE(typed->labelFlash->text(), w.learningGlossary()[size_t(gi)].expression);
        QVERIFY(!typed->inputAnswer->isVisible());
        // A key press ends the countdown and also becomes the first letter of the answer, hence
        // "q".
        if (byKey) {
            QTest::keyClick(typed, Qt::Key_Q);
            QCOMPARE(typed->input(), QStringLiteral("q"));
        } else {
            // After 1400 ms the countdown still shows "2" and runs on; after 3000 ms in all it has
            // ended.
            m_rec.tick += 1400;
            w.timerCountdownTimer();
            QCOMPARE(typed->labelCountdown->text(), QStringLiteral("2"));
            QVERIFY(w.countdownActive());
            m_rec.tick += 1600;
            w.timerCountdownTimer();
        }
        QVERIFY(!w.countdownActive());
        QVERIFY(w.run().questionOpen());
        QVERIFY(typed->inputAnswer->isVisible());
        QCOMPARE(typed->inputAnswer->tint(), tintValid());
    }

private Q_SLOTS:
    // Test mode and the XDG variables keep standard paths inside the temporary directory. English
    // is loaded because the tests compare English texts.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    // Runs before every test function, so the counts of saves, sounds and popup history start from
    // zero each time.
    void init()
    {
        m_state = LearningState();
        m_rec = Recorder();
        PopupTestHook::clear();
    }

    // One row per exercise, named from 1 as the tabs are numbered.
    void fullRunOfEveryExercise_data()
    {
        QTest::addColumn<int>("k");
        for (int k = 0; k < kExerciseCount; ++k)
            QTest::addRow("exercise %d", k + 1) << k;
    }

    // Runs five rounds of exercise k as right, wrong, skipped, timed out and right. It then checks
    // the messages, the sounds, the stored day and the controls left behind. Each answer must save
    // once and move the round on by one.
    void fullRunOfEveryExercise()
    {
        QFETCH(int, k);
        m_rec.voiceMode = 0; // sounds only: every answer has its sound
        auto w = open();
        QCOMPARE(int(w->lessonRows().size()), 12);
        // The exercise tabs follow PageFirstExercise in the order of k.
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageFirstExercise + k);
        ExercisePage *tab = tabOf(*w, k);
        QVERIFY(tab->menu->buttonStart->isEnabled());
        QVERIFY(!tab->menu->buttonGiveUp->isEnabled());
        QVERIFY(!tab->panel || tab->panel->isHidden()); // no empty question box before the first question
        QTest::mouseClick(tab->menu->buttonStart, Qt::LeftButton);
        QVERIFY(w->running());
        QVERIFY(!tab->panel || tab->panel->isVisible());

        // The looks of the option panels when the answer is told.
        QList<int> correctLooks, wrongLooks;
        // The looks are counted when the sound plays, that is after judging and before the next
        // question replaces the panels.
        if (tab->options)
            m_rec.onSound = [&] {
                int correct = 0, wrong = 0;
                for (int i = 0; i < tab->options->count(); ++i) {
                    correct += tab->options->panel(i)->look() == OptionLook::Correct;
                    wrong += tab->options->panel(i)->look() == OptionLook::Wrong;
                }
                correctLooks << correct;
                wrongLooks << wrong;
            };
        const Reply plan[5] = {Reply::Right, Reply::Wrong, Reply::Skip, Reply::Timeout, Reply::Right};
        for (int round = 0; round < 5; ++round) {
            // The countdown exercise alternates: rounds 0, 2 and 4 are passed by a key, and 1 and
            // 3 by the timer.
            if (k == kExCountdown)
                passCountdown(*w, round % 2 == 0);
            QVERIFY(w->run().questionOpen());
            QVERIFY(tab->menu->buttonGiveUp->isEnabled());
            QVERIFY(!tab->menu->buttonStart->isEnabled());
            // The countdown exercise is left out, since its panel shows the flashed expression
            // instead.
            if (tab->panel && k != kExCountdown)
                QCOMPARE(tab->panel->realText(), questionText(k, w->run().question().asked));
            answer(*w, k, plan[round]);
            QCOMPARE(m_rec.saves, round + 1);
            QCOMPARE(w->run().round(), round + 1);
        }

        QVERIFY(!w->running());
        QVERIFY(tab->menu->buttonStart->isEnabled());
        QVERIFY(!tab->menu->buttonGiveUp->isEnabled());
        // All five queued Cancels were used, one message per answer.
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        QList<PopupKind> kinds;
        for (const PopupTestHook::Record &r : PopupTestHook::history())
            kinds << r.kind;
        const PopupKind Right = PopupKind::CorrectAnswer, Wrong = PopupKind::WrongAnswer,
                        Skip = PopupKind::SkippedAnswer;
        // A timeout is reported as a skip, in both the message kind and the sound.
        QCOMPARE(kinds, (QList<PopupKind>{Right, Wrong, Skip, Skip, Right}));
        const QString wrongText = PopupTestHook::history()[1].text;
        QVERIFY2(wrongText.startsWith(QStringLiteral("Wrong! The correct answer is:")), qPrintable(wrongText));
        QVERIFY(PopupTestHook::history()[3].text.startsWith(QStringLiteral("Skipped...")));
        QCOMPARE(m_rec.sounds, (QList<int>{kSoundCorrect, kSoundWrong, kSoundSkipped, kSoundSkipped, kSoundCorrect}));

        // Today's day must exist after the run. Rounds 0 and 4 are the two correct ones out of
        // five asked.
        const LearningDay &day = m_state.learnDays[size_t(m_state.findDay(m_rec.now))];
        QCOMPARE(day.task[size_t(k)].asked, 5);
        QCOMPARE(day.task[size_t(k)].correct, 2);
        // The check expects at least 60 points per right answer for k up to 3 or from 7 on, and
        // 120 otherwise; for k = 5 that is at least 240.
        QVERIFY(day.task[size_t(k)].points >= 2 * (k <= 3 || k >= 7 ? 60 : 120));
        QCOMPARE(tab->counterText(), QStringLiteral("2/5"));
        const auto results = w->run().results();
        QCOMPARE(int(results[0]), int(RoundResult::Correct));
        // Results 2 and 3, the skip and the timeout, are not checked here.
        QCOMPARE(int(results[1]), int(RoundResult::WrongOrSkipped));
        QCOMPARE(int(results[4]), int(RoundResult::Correct));
        if (tab->options) {
            // Exercise 9 marks the partner of a correct answer too; skipped answers mark nothing.
            const int right = k == kExRelated ? 2 : 1;
            QCOMPARE(correctLooks, (QList<int>{right, 0, 0, 0, right}));
            // Only round 1, the wrong answer, marks a panel wrong, and only one.
            QCOMPARE(wrongLooks, (QList<int>{0, 1, 0, 0, 0}));
        }
        // The timed-out question's two minutes count into the day's net time.
        QVERIFY(day.netTimeMs >= 120000);
        QVERIFY(day.firstActivity > 0);
        // The answer controls are gone until the next start.
        if (tab->typed)
            QVERIFY(!tab->typed->inputAnswer->isVisible());
        if (tab->options)
            QCOMPARE(tab->options->count(), 0);
    }

    // During a run, switching tabs and closing the window each raise the same error and leave
    // things as they were. The queued Yes answers are taken by those errors, not obeyed as
    // consent.
    void leavingDuringRunIsRefused()
    {
        auto w = open();
        const int tabIndex = int(LearningCentreWindow::PageFirstExercise) + int(kExSelectTranslation);
        w->ZefTab->setCurrentIndex(tabIndex);
        w->startExercise(kExSelectTranslation);
        QVERIFY(w->running());

        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageLesson);
        QCOMPARE(w->ZefTab->currentIndex(), tabIndex);
        // Asking for another page from the tray leaves the run where it is, without a message.
        w->selectPage(LearningCentreWindow::PageAchievements);
        QCOMPARE(w->ZefTab->currentIndex(), tabIndex);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        // Two messages, from the tab switch and the close; selectPage added none.
        QCOMPARE(PopupTestHook::history().size(), 2);
        for (const PopupTestHook::Record &r : PopupTestHook::history()) {
            QCOMPARE(r.kind, PopupKind::Error);
            QCOMPARE(r.text, QStringLiteral("You can not leave this page before the end of the exercise."));
        }

        // Escape during the run skips the question; it never leaves the window
        for (int round = 0; round < 5; ++round) {
            answer(*w, kExSelectTranslation, Reply::Skip);
            QVERIFY(w->isVisible());
        }
        QVERIFY(!w->running());
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageLesson);
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageLesson));
        // The overview shows the run once it is the current page again.
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageOverview);
        QVERIFY(!w->overviewPage->isStale());
        QVERIFY(w->close());
    }

    // Between runs the empty answer area offers the start; it starts the run like the toolbar.
    void startOfferBetweenRuns()
    {
        // The start prompt shows between runs only: visible before the start, hidden during the
        // run, and back after five skips.
        auto w = open();
        ExercisePage *tab = tabOf(*w, kExUnmatched);
        w->ZefTab->setCurrentIndex(int(LearningCentreWindow::PageFirstExercise) + int(kExUnmatched));
        QVERIFY(tab->buttonStartPrompt->isVisible());
        QCOMPARE(tab->buttonStartPrompt->text(), QStringLiteral("Start exercise"));
        QTest::mouseClick(tab->buttonStartPrompt, Qt::LeftButton);
        QVERIFY(w->running());
        QVERIFY(!tab->buttonStartPrompt->isVisible());
        for (int round = 0; round < 5; ++round)
            answer(*w, kExUnmatched, Reply::Skip);
        QVERIFY(!w->running());
        QVERIFY(tab->buttonStartPrompt->isVisible());
    }

    // The constructor opens on the overview whatever page is asked. The first activation moves to
    // the asked page; a later activation keeps the page the user chose.
    void firstActivationShowsRequestedPage()
    {
        auto w = open(12, LearningCentreWindow::PageAchievements);
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageOverview));
        w->formActivate();
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageAchievements));
        QVERIFY(!w->achievementsPage->isStale());
        // With an empty learning state the achievements show no points.
        QCOMPARE(w->achievementsPage->pointsText(), QStringLiteral("0"));
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageLesson);
        w->formActivate();
        QCOMPARE(w->ZefTab->currentIndex(), int(LearningCentreWindow::PageLesson));
    }

    // The lesson list shows its columns as the glossary list does: the author, modifier and
    // modified columns start hidden, the expressions in bold with the target flag.
    void lessonGridLooksLikeTheGlossaryList()
    {
        // Columns 4, 6 and 7 start hidden; the others shown here start visible.
        auto w = open();
        GridView *grid = w->lessonTab->gridLesson;
        QHeaderView *header = grid->header();
        for (int c : {0, 1, 2, 3, 5})
            QVERIFY2(!header->isSectionHidden(c), qPrintable(QString::number(c)));
        for (int c : {4, 6, 7})
            QVERIFY2(header->isSectionHidden(c), qPrintable(QString::number(c)));
        QVERIFY(grid->column(1).bold);
        QVERIFY(grid->column(1).imageIndex >= 0);
        QCOMPARE(grid->column(1).caption, QStringLiteral("Expression"));
    }

    // The twelve tabs stay side by side, without scroll arrows, at the window's smallest size.
    void tabsFitTheSmallestWindow()
    {
        // processEvents lets the resize be laid out before the tab rectangles are measured. The
        // achievements tab is the last one checked against the widget's width.
        auto w = open();
        w->resize(w->minimumSize());
        QApplication::processEvents();
        QTabBar *bar = w->ZefTab->tabBar();
        QVERIFY2(bar->tabRect(LearningCentreWindow::PageAchievements).right() < w->ZefTab->width(),
                 qPrintable(QStringLiteral("window %1, tabs end at %2")
                                .arg(w->width())
                                .arg(bar->tabRect(LearningCentreWindow::PageAchievements).right())));
        const QRect exercise = bar->tabRect(LearningCentreWindow::PageFirstExercise);
        QVERIFY(exercise.width() <= bar->iconSize().width() + 24); // the picture and a margin
    }

    // In mode 0, sounds are chosen and every voice and speak control is disabled, and the first
    // time filter starts checked. In mode 2, voices are chosen.
    void voiceModeDecidesSoundsAndSpeech()
    {
        m_rec.voiceMode = 0;
        {
            auto w = open();
            QVERIFY(w->lessonTab->le_sounds->isChecked());
            QVERIFY(!w->lessonTab->le_voices->isEnabled());
            QVERIFY(!w->lessonTab->le_say->isEnabled());
            for (ExercisePage *tab : w->exerciseTabs)
                QVERIFY(!tab->menu->buttonSay->isEnabled());
            QVERIFY(w->lessonTab->timeFilters[0]->isChecked());
        }
        m_rec.voiceMode = 2;
        auto w = open();
        QVERIFY(w->lessonTab->le_voices->isChecked());
        // Exercise 1 says the asked expression when the question appears.
        w->startExercise(kExTypeTranslation);
        const QString asked = w->run().question().asked.expression;
        QCOMPARE(m_rec.spoken, QStringList{asked});
        // Together with the next four skips this ends the exercise 1 run, since another exercise
        // can be started only once it is over.
        answer(*w, kExTypeTranslation, Reply::Skip);
        // Exercise 4's correct answer is pronounced instead of the sound.
        for (int round = 1; round < 5; ++round)
            answer(*w, kExTypeTranslation, Reply::Skip);
        m_rec.spoken.clear();
        m_rec.sounds.clear();
        w->startExercise(kExSelectExpression);
        const QString expected = w->run().question().asked.expression;
        answer(*w, kExSelectExpression, Reply::Right);
        QCOMPARE(m_rec.spoken, QStringList{expected});
        QVERIFY(!m_rec.sounds.contains(kSoundCorrect));
        // The speaker button repeats the last text.
        m_rec.spoken.clear();
        QTest::mouseClick(tabOf(*w, kExSelectExpression)->menu->buttonSay, Qt::LeftButton);
        QCOMPARE(m_rec.spoken, QStringList{expected});

        // Muted: no sound, no speech, the messages still come.
        w->lessonTab->le_mute->trigger();
        m_rec.spoken.clear();
        m_rec.sounds.clear();
        const int before = PopupTestHook::history().size();
        answer(*w, kExSelectExpression, Reply::Right);
        answer(*w, kExSelectExpression, Reply::Wrong);
        QVERIFY(m_rec.spoken.isEmpty());
        QVERIFY(m_rec.sounds.isEmpty());
        QCOMPARE(PopupTestHook::history().size(), before + 2);
    }

    // With 590 points already booked, one right answer completes the task and plays its sound; a
    // second right answer in the same run does not play it again.
    void completingTheTaskPlaysItsSoundOnce()
    {
        auto w = open();
        m_state.learnDays[size_t(m_state.findDay(m_rec.now))].task[kExTypeTranslation].points = 590;
        w->startExercise(kExTypeTranslation);
        answer(*w, kExTypeTranslation, Reply::Right);
        QCOMPARE(m_rec.sounds.count(kSoundTaskCompleted), 1);
        // One wait of kCompletionWaitMs follows the completion sound, here run at once by the
        // recorded wait.
        QCOMPARE(m_rec.waits, QList<int>{kCompletionWaitMs}); // voices on and exercise 1
        QCOMPARE(tabOf(*w, kExTypeTranslation)->menu->taskBar().size(), QSize(604, 23));
        answer(*w, kExTypeTranslation, Reply::Right);
        QCOMPARE(m_rec.sounds.count(kSoundTaskCompleted), 1);
    }

    // With the window's own timer, the question stays closed and the input disabled after the
    // completion sound until the wait ends. QTRY then polls for the reopened question for up to
    // 5000 ms more than the wait.
    void theTaskSoundPlaysOutBeforeTheNextQuestion()
    {
        m_rec.timedWait = true;
        auto w = open();
        LearningDay &day = m_state.learnDays[size_t(m_state.findDay(m_rec.now))];
        day.task[kExTypeTranslation].points = 590;
        // Set too, so the second window's first right answer completes exercise 2 and plays the
        // second completion sound.
        day.task[kExSelectTranslation].points = 590;
        w->startExercise(kExTypeTranslation);
        ExercisePage *tab = tabOf(*w, kExTypeTranslation);
        answer(*w, kExTypeTranslation, Reply::Right);
        // the answer returned at once; the window holds the answered question meanwhile
        QCOMPARE(m_rec.sounds.count(kSoundTaskCompleted), 1);
        QVERIFY(!w->run().questionOpen());
        QVERIFY(!tab->search->inputAnswer->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w->run().questionOpen(), kCompletionWaitMs + 5000);
        QVERIFY(tab->search->inputAnswer->isEnabled());
        const int rounds = w->run().round();
        answer(*w, kExTypeTranslation, Reply::Wrong);
        QCOMPARE(w->run().round(), rounds + 1);

        // a window that goes away during the wait takes the wait with it
        auto second = open();
        second->startExercise(kExSelectTranslation);
        answer(*second, kExSelectTranslation, Reply::Right);
        QCOMPARE(m_rec.sounds.count(kSoundTaskCompleted), 2);
        QVERIFY(!second->run().questionOpen());
        second.reset();
        QTest::qWait(kCompletionWaitMs + 300);
    }

    // A day for today with 65000 ms is stored before opening. The clock starts from it at 01:05,
    // that is 65 s, and 10000 ms later shows 01:15. The same day is reused, not added again.
    void clockContinuesFromTheDay()
    {
        LearningDay day;
        day.date = learnDayOf(m_rec.now);
        day.netTimeMs = 65000;
        m_state.learnDays.push_back(day);
        auto w = open();
        w->startExercise(kExLetterPool);
        PuzzleMenu *menu = tabOf(*w, kExLetterPool)->menu;
        QCOMPARE(menu->clockText(), QStringLiteral("01:05"));
        m_rec.tick += 10000;
        w->timerClockTimer();
        QCOMPARE(menu->clockText(), QStringLiteral("01:15"));
        QCOMPARE(m_state.learnDays.size(), size_t(1));
    }

    // Four expressions are too few. The start is refused with one message, which the queued Yes
    // answers, and nothing is saved.
    void tooSmallLessonDoesNotStart()
    {
        auto w = open(4);
        QCOMPARE(int(w->lessonRows().size()), 4);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QTest::mouseClick(tabOf(*w, kExMask)->menu->buttonStart, Qt::LeftButton);
        QVERIFY(!w->running());
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history()[0].text,
                 QStringLiteral("At least 5 expressions and translations needed to start learning."));
        QCOMPARE(m_rec.saves, 0);
    }

    // A failing save raises an error with the text the save returned, after the correct-answer
    // message. The run goes on regardless. The second queued Cancel is for the error.
    void failedSaveIsReported()
    {
        m_rec.saveFails = true;
        auto w = open();
        w->startExercise(kExSelectTranslation);
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        answer(*w, kExSelectTranslation, Reply::Right);
        const auto history = PopupTestHook::history();
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].kind, PopupKind::CorrectAnswer);
        QCOMPARE(history[1].kind, PopupKind::Error);
        QVERIFY(history[1].text.contains(QStringLiteral("disk full")));
        QVERIFY(w->running());
    }

    // While expressions are hidden, the panel shows hiddenExpression of the asked text. The
    // onSound hook captures what is shown at judging time, which must be the full expression.
    void maskedQuestionRevealsAfterJudging()
    {
        auto w = open();
        w->lessonTab->le_hideexpr->trigger();
        w->startExercise(kExSelectTranslation);
        PuzzlePanel *panel = tabOf(*w, kExSelectTranslation)->panel;
        const QString expression = w->run().question().asked.expression;
        QVERIFY(panel->masked());
        QCOMPARE(panel->shownText(), hiddenExpression(expression));
        QString shownWhenJudged;
        m_rec.onSound = [&] { shownWhenJudged = panel->shownText(); };
        answer(*w, kExSelectTranslation, Reply::Wrong);
        QCOMPARE(shownWhenJudged, expression);
        // The next question is masked again.
        QVERIFY(panel->masked());
    }

    // Pictures of the lesson and of questions of every answer-control kind, for looking at.
    void screenshots()
    {
        // Images go to a screenshots folder next to the test binary. The six exercises chosen
        // cover the search, option and typed answer controls. Exercise 3 gets its first two
        // letters typed and exercise 1 the search "o", so the pictures show filled controls. Each
        // run is then ended by five skips, passing any countdown by its timer.
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        auto w = open();
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageLesson);
        QVERIFY(w->grab().save(dir + QStringLiteral("/learn_lesson.png")));
        for (int k : {kExTypeTranslation, kExSelectTranslation, kExLetterPool, kExCountdown, kExMask, kExUnmatched}) {
            w->startExercise(k);
            if (k == kExLetterPool)
                tabOf(*w, k)->typed->typeText(w->run().question().asked.expression.left(2));
            if (k == kExTypeTranslation)
                tabOf(*w, k)->search->typeText(QStringLiteral("o"));
            QVERIFY(w->grab().save(dir + QStringLiteral("/learn_exercise%1.png").arg(k + 1)));
            for (int round = 0; round < 5; ++round) {
                if (w->countdownActive())
                    passCountdown(*w, false);
                answer(*w, k, Reply::Skip);
            }
            QVERIFY(!w->running());
        }
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageOverview);
        QVERIFY(w->grab().save(dir + QStringLiteral("/learn_overview.png")));
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageAchievements);
        QVERIFY(w->grab().save(dir + QStringLiteral("/learn_achievements.png")));
    }

    // The overview's panel texts are whole in every language, and each pie names its slices
    // with their counts without the mouse over it.
    void overviewTextsFitInEveryLanguage_data()
    {
        // Each row gives a language code and the name the pie must use for the low level.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lowLevel");
        QTest::newRow("EN") << QStringLiteral("EN") << QStringLiteral("Low learning level");
        QTest::newRow("ES") << QStringLiteral("ES") << QStringLiteral("Nivel de aprendizaje bajo");
        QTest::newRow("HU") << QStringLiteral("HU") << QStringLiteral("Alacsony tudásszint");
    }
    // Loads the language, opens at a fixed time and waits for the window to be exposed so texts
    // are measured at real sizes. English is loaded again before the first check, so a failing
    // check does not leave another language for later tests. The pie must list the low level with
    // a count of 0.
    void overviewTextsFitInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, lowLevel);
        QVERIFY(loadLanguage(language));
        m_rec.now = toDateTime(QDateTime(QDate(2026, 3, 4), QTime(17, 28, 41)));
        auto w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->ZefTab->setCurrentIndex(LearningCentreWindow::PageOverview);
        w->overviewPage->refresh();
        const QStringList cut = test::cutOffTexts(w->overviewPage);
        loadLanguage(QStringLiteral("EN"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        const auto *pie = w->overviewPage->findChild<QLabel *>(QStringLiteral("labelPie1"));
        QVERIFY(pie && pie->isVisible());
        QVERIFY2(pie->text().contains(lowLevel + QStringLiteral(": <b>0</b>")), qPrintable(pie->text()));
    }

    // The glossary file is 300 bytes of one repeated value, so it cannot be read. The window is
    // given only the path and a clock. The glossary and lesson come out empty and shuffling is
    // disabled, while the stored item with id 7 keeps its scores of 20.
    void unreadableGlossaryKeepsTheScores()
    {
        const QString path = m_home.filePath(QStringLiteral("damaged.vrs"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, '\x5a'));
        file.close();
        LearningItem item;
        item.id = 7;
        item.score.fill(20);
        m_state.learnItems.push_back(item);

        LearningCentreWindow::Environment env;
        env.state = &m_state;
        env.glossaryPath = path;
        env.now = [this] { return m_rec.now; };
        LearningCentreWindow w(std::move(env));
        QVERIFY(w.learningGlossary().empty());
        QVERIFY(w.lessonRows().empty());
        QVERIFY(!w.lessonTab->le_shuffle->isEnabled());
        QCOMPARE(m_state.learnItems.size(), size_t(1));
        QCOMPARE(m_state.learnItems[0].score[0], 20);
    }

    // An empty search lists all twelve entries with nothing chosen. "o" matches several
    // translations and chooses the first row. "xyz" matches none, tints the input invalid, and
    // Return then neither answers nor saves.
    void searchGridKeys()
    {
        auto w = open();
        w->startExercise(kExTypeTranslation);
        SearchAnswer *s = tabOf(*w, kExTypeTranslation)->search;
        QCOMPARE(s->gridSearch->rowCount(), 12);
        QCOMPARE(s->chosenIndex(), -1);
        QCOMPARE(s->labelResults->text(), QStringLiteral("Results 1 - 12 of 12 for \"\""));
        s->typeText(QStringLiteral("o"));
        QVERIFY(s->gridSearch->rowCount() > 1);
        QCOMPARE(s->chosenIndex(), 0);
        s->typeText(QStringLiteral("xyz"));
        QCOMPARE(s->labelResults->text(), QStringLiteral("No results"));
        QCOMPARE(s->chosenId(), kNothingChosen);
        QCOMPARE(s->inputAnswer->tint(), tintInvalid());
        // Enter with nothing chosen books nothing.
        QTest::keyClick(s->inputAnswer, Qt::Key_Return);
        QVERIFY(w->run().questionOpen());
        QCOMPARE(m_rec.saves, 0);

        // Down moves into the list, Up on its first row back to the input with the caret at the end.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        s->typeText(QStringLiteral("o"));
        s->inputAnswer->setFocus();
        s->inputAnswer->setCursorPosition(0);
        QTest::keyClick(s->inputAnswer, Qt::Key_Down);
        QVERIFY(s->gridSearch->hasFocus());
        QTest::keyClick(s->gridSearch, Qt::Key_Up);
        QVERIFY(s->inputAnswer->hasFocus());
        QCOMPARE(s->inputAnswer->cursorPosition(), 1);
        // Enter in the list answers with its selected row.
        QTest::keyClick(s->inputAnswer, Qt::Key_Down);
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        QTest::keyClick(s->gridSearch, Qt::Key_Return);
        QCOMPARE(m_rec.saves, 1);
        QCOMPARE(w->run().round(), 1);
    }
};

// Creates the application and runs the private slots in order. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestLearnCentre)
#include "tst_learncentre.moc"
