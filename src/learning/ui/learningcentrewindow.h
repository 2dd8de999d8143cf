// The Learning Centre: a tool window with the overview of the day, the current lesson, one
// tab per exercise type and the achievements. It composes lessons, runs exercises with
// their clock and time limit, tells the learner how each answer went and saves the
// learning state after every answered question.
#pragma once

#include "core/records.h"
#include "core/traylogic.h"
#include "learning/exerciserun.h"
#include "learning/lesson.h"
#include "widgets/toolwindowhooks.h"
#include "widgets/ui/toolwindow.h"

#include <QElapsedTimer>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QTabWidget;
class QTimer;

namespace verbo {

class RandomSource;
class AchievementsPage;
class ExercisePage;
class LearningSounds;
class GlossaryDocument;
class LearningState;
class LearningStore;
class LessonPage;
class OverviewPage;

class LearningCentreWindow : public ToolWindow, public ToolWindowHooks {
    Q_OBJECT
public:
    enum Page { PageOverview = 0, PageLesson = 1, PageFirstExercise = 2, PageAchievements = 11, PageCount = 12 };

    // What the window needs from the rest of the program; only state is required.
    struct Environment {
        // The program's learning state; when set, state is taken from it and every answer
        // is written through it (a failed write is shown in this window).
        LearningStore *store = nullptr;
        LearningState *state = nullptr;
        // The program's glossary: lessons follow its changes while the window is open.
        GlossaryDocument *glossaryDocument = nullptr;
        // Without a document: the glossary file, or these expressions when set.
        QString glossaryPath;
        std::optional<std::vector<GlossaryEntry>> glossary;
        // Without a store: writes the learning state; false with the reason.
        std::function<bool(QString *error)> save;
        std::shared_ptr<RandomSource> random; // default: seeded from the clock
        std::function<qint64()> tick; // monotonic milliseconds
        std::function<DateTime()> now; // local date and time
        std::function<QString(int no)> configText;
        // Speech: 0 none, 1 voice files, 2 installed voices.
        std::function<int()> voiceMode;
        std::function<void(const QString &text)> speak;
        // Whether a correct answer's text can be pronounced (voice files or installed voices).
        std::function<bool(const QString &text)> hasVoice;
        // Sets the voice-file status bits of a lesson row.
        std::function<void(GlossaryEntry &row)> voiceState;
        QAction *voice0 = nullptr;
        QAction *voice1 = nullptr;
        // Plays an answer sound (default: the built-in MP3s).
        std::function<void(int id)> playSound;
        // Runs then after ms while the window stays responsive (default: a timer).
        std::function<void(int ms, std::function<void()> then)> wait;
        // Queues a tray command (delay in ticks, code): the window stops the icon's turning
        // when it is shown and when it switches tabs.
        std::function<void(int delay, int code)> trayCommand;
        // Renews the window's status text.
        std::function<void(QWidget *window)> resetStatusText;
    };

    explicit LearningCentreWindow(Environment env, int page = 0, QWidget *owner = nullptr);
    ~LearningCentreWindow() override;

    // ToolWindowHooks: every tab, the achievements included, can be asked for again.
    bool acceptsPage(int page) const override;
    void selectPage(int page) override;

    void retranslateUi() override;

    // Window state.
    bool running() const;
    int currentExercise() const { return m_run.exercise(); }
    const ExerciseRun &run() const { return m_run; }
    bool countdownActive() const { return m_countdownActive; }
    QString lastSpoken() const { return m_lastSpoken; }
    bool overviewStale() const { return m_overviewStale; }
    bool lessonStale() const { return m_lessonStale; }
    bool achievementsStale() const { return m_achievementsStale; }
    const std::vector<GlossaryEntry> &learningGlossary() const { return m_glossary; }
    const std::vector<GlossaryEntry> &lessonRows() const { return m_lessonRows; }
    SoundMode soundMode() const;

    // The actions of the window.
    void newLesson();
    void startExercise(int k);
    // Books the open question with this answer (chosenId -2 skips it).
    void submitAnswer(const Answer &answer);
    void skip();
    // Say: hands text to the speech when forced or when voices are on; remembers it.
    void say(const QString &text, bool force);
    void playSound(int id);
    // One step of the 100 ms clock and of the countdown of exercise 6.
    void timerClockTimer();
    void timerCountdownTimer();
    // The window became active: the day may have changed, the overview is redrawn.
    void formActivate();

    QTabWidget *ZefTab = nullptr;
    LessonPage *lessonTab = nullptr;
    std::array<ExercisePage *, kExerciseCount> exerciseTabs{};
    OverviewPage *overviewPage = nullptr;
    AchievementsPage *achievementsPage = nullptr;
    QTimer *timerClock = nullptr;
    QTimer *timerCountdown = nullptr;

protected:
    bool queryClose() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void followLearnerData();
    void buildTabs();
    void wireExerciseTab(ExercisePage *tab);
    void applyVoiceMode();
    void tabChanged(int index);
    void showCantLeave();
    void showQuestion();
    void openQuestion();
    void endCountdown(const QString &firstText);
    // Gives the input back after an answer and goes on to the next question or the end.
    void finishAnswer(int k, bool runFinished);
    void endRun();
    void fillQuestionPanel(ExercisePage *tab, const GlossaryEntry &asked);
    void fillOptions(ExercisePage *tab, const Question &q);
    void markOptions(ExercisePage *tab, const AnswerOutcome &out);
    void drawCounters();
    void drawTaskBar(int k);
    void drawClocks();
    void refreshPage(int index);
    qint64 tick() const;
    DateTime now() const;
    QPixmap flagOf(bool target) const;
    int flagIndexOf(bool target) const;
    const GlossaryEntry *recordOf(qint32 id) const;

    Environment m_env;
    LearningState &m_state;
    std::shared_ptr<RandomSource> m_random;
    std::vector<GlossaryEntry> m_glossary;
    bool m_glossaryStale = false; // the document changed; taken over at the next lesson
    std::vector<GlossaryEntry> m_lessonRows;
    ExerciseRun m_run;
    Countdown m_countdown;
    bool m_countdownActive = false;
    bool m_judging = false;
    DateTime m_currentDate = 0;
    bool m_overviewStale = false;
    bool m_lessonStale = false;
    bool m_achievementsStale = false;
    bool m_activatedOnce = false;
    bool m_revertingTab = false;
    int m_shownTab = 0;
    int m_requestedPage = 0;
    QString m_lastSpoken;
    QElapsedTimer m_elapsed;
    LearningSounds *m_sounds = nullptr;
    std::vector<LanguageList> m_languages;
};

} // namespace verbo
