// The Learning Centre window: creation, tabs, lessons, settings, keyboard and closing.
// Running an exercise lives in learnrun.cpp.
#include "learning/ui/learningcentrewindow.h"

#include "core/glossarydocument.h"
#include "learning/learningstore.h"

#include "core/config.h"
#include "core/datetime.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "core/randomsource.h"
#include "learning/exercises.h"
#include "learning/learningglossary.h"
#include "learning/learningpictures.h"
#include "learning/learningstate.h"
#include "learning/learningtexts.h"
#include "learning/platform/learningsounds.h"
#include "learning/ui/achievementspage.h"
#include "learning/ui/answeredit.h"
#include "learning/ui/exercisepage.h"
#include "learning/ui/learningglyphs.h"
#include "learning/ui/lessonpage.h"
#include "learning/ui/optionanswer.h"
#include "learning/ui/overviewpage.h"
#include "learning/ui/puzzlemenu.h"
#include "learning/ui/puzzlepanel.h"
#include "learning/ui/searchanswer.h"
#include "learning/ui/typedanswer.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridpictures.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// With a store, the store's state replaces whatever state pointer the caller passed; without one,
// the caller must have set state. The window keeps the returned reference for its whole life, so
// the state must outlive the window.
LearningState &requiredState(LearningCentreWindow::Environment &env)
{
    if (env.store)
        env.state = &env.store->state();
    Q_ASSERT(env.state);
    return *env.state;
}

// A missing random source is created once and stored back into the environment, so the environment
// and the window hold the same shared source.
std::shared_ptr<RandomSource> randomOf(LearningCentreWindow::Environment &env)
{
    if (!env.random)
        env.random = std::make_shared<StdRandomSource>(StdRandomSource::clockSeed());
    return env.random;
}

// The style sheet's horizontal padding and the width computed for picture-only tabs both use this
// value, so they stay in step.
constexpr int kTabPadding = 10; // left and right of a tab's caption or picture

// The exercise tabs carry only their numbered picture: they are as wide as the picture
// needs, so all twelve tabs fit side by side even at the window's smallest width.
class LearningTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override { return fitted(index, QTabBar::tabSizeHint(index)); }
    QSize minimumTabSizeHint(int index) const override { return fitted(index, QTabBar::minimumTabSizeHint(index)); }

private:
    // Only tabs with no caption and a picture are narrowed: picture width, padding on both sides
    // and 2 for the 1px border on each side. With the 22-pixel pictures this gives 22 + 20 + 2 =
    // 44. Captioned tabs keep Qt's size.
    QSize fitted(int index, QSize size) const
    {
        if (tabText(index).isEmpty() && !tabIcon(index).isNull())
            size.setWidth(iconSize().width() + 2 * kTabPadding + 2);
        return size;
    }
};

class LearningTabs : public QTabWidget {
public:
    // The custom bar is installed in the constructor, before any tab is added.
    explicit LearningTabs(QWidget *parent) : QTabWidget(parent) { setTabBar(new LearningTabBar(this)); }
};

} // namespace

// The save callback given to the run is used after each answered question. With a store it only
// queues the write and reports success; a failure arrives later through the store's saveFailed
// signal. Without a store it calls the injected save, or reports success with nothing written when
// that is empty.
LearningCentreWindow::LearningCentreWindow(Environment env, int page, QWidget *owner)
    : ToolWindow(owner), m_env(std::move(env)), m_state(requiredState(m_env)), m_random(randomOf(m_env)),
      m_run(m_state, m_glossary, *m_random,
            [this](QString *error) {
                if (m_env.store) {
                    // written in the background; a failure comes back through the store
                    m_env.store->queueSave(this);
                    return true;
                }
                return m_env.save ? m_env.save(error) : true;
            }),
      m_requestedPage(page)
{
    // The elapsed timer is the fallback source of tick() when no tick function is injected.
    m_elapsed.start();
    setObjectName(QStringLiteral("wndLearn"));
    setCaptionButtons(CaptionButtons{true, false, true, false});
    resize(1010, 720);
    m_languages = loadLanguageList();
    m_sounds = new LearningSounds(this);

    // Both timers are only created and connected here; the clock ticks every 100 ms and the
    // countdown every 50 ms once started.
    timerClock = new QTimer(this);
    timerClock->setObjectName(QStringLiteral("timerClock"));
    timerClock->setInterval(100);
    connect(timerClock, &QTimer::timeout, this, &LearningCentreWindow::timerClockTimer);
    timerCountdown = new QTimer(this);
    timerCountdown->setInterval(50);
    connect(timerCountdown, &QTimer::timeout, this, &LearningCentreWindow::timerCountdownTimer);

    // The tabs must exist before the minimum size is taken from the client area's size hint.
    buildTabs();
    // Never smaller than the pages need: the exercise toolbars and answer grids stay whole.
    const QSize frame = size() - clientArea()->size();
    // Frame is the window size minus the client area size, so the minimum covers both the pages
    // and the window's own border.
    setMinimumSize(minimumSize().expandedTo(clientArea()->minimumSizeHint() + frame));

    // The learning glossary and the items that belong to it.
    bool glossaryRead = true;
    // The glossary source is chosen in order: the shared document, then the given expressions,
    // then the file at glossaryPath.
    if (m_env.glossaryDocument) {
        glossaryRead = m_env.glossaryDocument->ensureLoaded();
        m_glossary = learningGlossaryFrom(m_env.glossaryDocument->records());
    } else if (m_env.glossary)
        m_glossary = learningGlossaryFrom(*m_env.glossary);
    else
        glossaryRead = loadLearningGlossary(m_env.glossaryPath, m_glossary);
    // The given expressions are copied into m_glossary, so the environment's copy is released.
    m_env.glossary.reset();
    // A glossary that cannot be read says nothing about which expressions are gone: the
    // learning items stay as they are instead of being dropped with it.
    if (glossaryRead)
        m_state.syncLearnItems(m_glossary);
    else
        m_glossary.clear();
    // Shuffling is off when there is nothing to deal.
    lessonTab->le_shuffle->setEnabled(!m_glossary.empty());
    // Connections to the store and the document are made before the first lesson. From then on,
    // glossary changes only mark m_glossaryStale.
    followLearnerData();
    // The current date and today's day record are set up before the task bars and counters look up
    // today's day.
    m_currentDate = now();
    m_state.ensureToday(m_currentDate);

    for (int k = 0; k < kExerciseCount; ++k)
        drawTaskBar(k);
    drawCounters();
    drawClocks();
    // Both flag indexes are -1 when no configuration lookup is injected.
    lessonTab->setupGrid(flagIndexOf(true), flagIndexOf(false));
    applyVoiceMode();
    // The first time filter starts checked; newLesson reads the filters to choose the lesson's
    // range.
    lessonTab->timeFilters[0]->setChecked(true);
    m_lastSpoken.clear();
    // Captions, tooltips and task bars are localised before the first lesson is composed.
    retranslateUi();
    newLesson();
    // The overview is recorded as shown directly, because the tab may already be current and then
    // no tabChanged call follows.
    ZefTab->setCurrentIndex(PageOverview);
    m_shownTab = PageOverview;
    centreOn(nullptr);
}

LearningCentreWindow::~LearningCentreWindow() = default;

void LearningCentreWindow::buildTabs()
{
    ZefTab = new LearningTabs(clientArea());
    ZefTab->setObjectName(QStringLiteral("ZefTab"));
    ZefTab->setDocumentMode(true);
    ZefTab->setIconSize(QSize(22, 22));
    ZefTab->tabBar()->setExpanding(false);
    // The tab padding comes from kTabPadding, which the narrowing in LearningTabBar assumes.
    ZefTab->tabBar()->setStyleSheet(
        QStringLiteral(
            "QTabBar::tab { color: #1e2a36; background: #d9e1e8; border: 1px solid #8fa2b3; border-bottom: none;"
            " border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 4px %1px; margin-right: 2px;"
            " min-height: 24px; }"
            "QTabBar::tab:selected { background: #ffffff; }"
            "QTabBar::tab:hover:!selected { background: #eef3f7; }")
            .arg(kTabPadding));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(ZefTab);

    // The overview and achievements pages read the same learning state and clock as the window.
    OverviewPage::Environment overview;
    overview.learnState = &m_state;
    overview.now = [this] { return now(); };
    overviewPage = new OverviewPage(std::move(overview), ZefTab);
    overviewPage->setObjectName(QStringLiteral("tabOverview"));
    ZefTab->addTab(overviewPage, QString());

    lessonTab = new LessonPage(ZefTab);
    ZefTab->addTab(lessonTab, QString());
    // Tabs are added in enum order: overview at 0, lesson at 1, exercises from PageFirstExercise,
    // achievements last. Code throughout reaches an exercise's tab as PageFirstExercise + k.
    for (int k = 0; k < kExerciseCount; ++k) {
        auto *tab = new ExercisePage(k, ZefTab);
        exerciseTabs[size_t(k)] = tab;
        ZefTab->addTab(tab, exerciseTabIcon(k), QString());
        wireExerciseTab(tab);
    }
    AchievementsPage::Environment achievements;
    achievements.learnState = &m_state;
    achievements.userName = [this] { return m_env.configText ? m_env.configText(kCfgUserName) : QString(); };
    achievements.now = [this] { return now(); };
    achievementsPage = new AchievementsPage(std::move(achievements), ZefTab);
    achievementsPage->setObjectName(QStringLiteral("tabAchievements"));
    ZefTab->addTab(achievementsPage, QString());
    // Connected only after every tab exists. The first addTab makes tab 0 current, which would
    // otherwise call tabChanged on a half-built window.
    connect(ZefTab, &QTabWidget::currentChanged, this, &LearningCentreWindow::tabChanged);

    // Shuffle and every time filter compose a new lesson.
    connect(lessonTab->le_shuffle, &QAction::triggered, this, &LearningCentreWindow::newLesson);
    for (QAction *a : lessonTab->timeFilters)
        connect(a, &QAction::triggered, this, &LearningCentreWindow::newLesson);
    // Blank lesson speech is never sent to the speech function.
    connect(lessonTab->le_say, &QAction::triggered, this, [this] {
        if (m_env.speak && !lessonTab->lessonSpeech().trimmed().isEmpty())
            m_env.speak(lessonTab->lessonSpeech());
    });
    // Requests from the lesson page are spoken only while le_say is enabled, which applyVoiceMode
    // ties to a voice mode other than 0.
    connect(lessonTab, &LessonPage::sayNow, this, [this](const QString &text) {
        if (m_env.speak && !text.trimmed().isEmpty() && lessonTab->le_say->isEnabled())
            m_env.speak(text);
    });
    lessonTab->setVoiceActions(m_env.voice0, m_env.voice1);
}

void LearningCentreWindow::wireExerciseTab(ExercisePage *tab)
{
    const int k = tab->exercise();
    // k is captured by value, so each tab's start button starts its own exercise.
    tab->menu->onStartClick = [this, k](QObject *) { startExercise(k); };
    tab->menu->onGiveUpClick = [this](QObject *) { skip(); };
    // Forced, so the last spoken text is repeated even when the sound mode is not Voices.
    tab->menu->onSayClick = [this](QObject *) { say(m_lastSpoken, true); };
    tab->menu->setVoiceActions(m_env.voice0, m_env.voice1);
    // Each answer widget (search, options, typed) exists only on the tabs that use it, hence the
    // null checks.
    if (tab->search) {
        tab->search->bind(&m_run.search(), &m_glossary);
        connect(tab->search, &SearchAnswer::submitRequested, this, [this, tab] {
            Answer a;
            a.chosenId = tab->search->chosenId();
            a.chosenExtra = tab->search->chosenIndex();
            submitAnswer(a);
        });
    }
    if (tab->options) {
        // Clicks while no question is open, or with an index outside the current options, are
        // ignored.
        connect(tab->options, &OptionAnswer::optionClicked, this, [this](int index) {
            const Question &q = m_run.question();
            if (!m_run.questionOpen() || index < 0 || index >= int(q.options.size()))
                return;
            Answer a;
            a.chosenId = q.options[size_t(index)].id;
            a.chosenExtra = q.options[size_t(index)].side;
            submitAnswer(a);
        });
    }
    if (tab->typed) {
        connect(tab->typed, &TypedAnswer::submitRequested, this, [this, tab] {
            Answer a;
            a.input = tab->typed->input();
            submitAnswer(a);
        });
        // A key from the typed field ends a running countdown with its first character, or a null
        // QChar when the key has no text, as keyPressEvent does.
        connect(tab->typed, &TypedAnswer::countdownKey, this, [this](const QString &text) {
            if (m_countdownActive)
                endCountdown(m_countdown.end(text.isEmpty() ? QChar() : text.at(0)));
        });
    }
}

// Mode 0 disables every speaking control and falls back to answer sounds. Any other mode checks
// Voices again, so each call overrides the learner's choice.
void LearningCentreWindow::applyVoiceMode()
{
    const int mode = m_env.voiceMode ? m_env.voiceMode() : 0;
    const bool voices = mode != 0;
    lessonTab->le_say->setEnabled(voices);
    for (ExercisePage *tab : exerciseTabs)
        tab->menu->buttonSay->setEnabled(voices);
    lessonTab->le_voices->setEnabled(voices);
    if (voices)
        lessonTab->le_voices->setChecked(true);
    else
        lessonTab->le_sounds->setChecked(true);
}

// Exercise tabs get no caption text, which keeps them picture-only and narrow. Their tooltip and
// accessible name carry the exercise hint.
void LearningCentreWindow::retranslateUi()
{
    setCaption(localText(QStringLiteral("[Tray Popup Menu]menuTray_LearningCentre_Caption")) +
               QStringLiteral(" - Verbosaurian"));
    ZefTab->setTabText(PageOverview, localText(QStringLiteral("[Learning Centre Window]tabOverview_Caption")));
    ZefTab->setTabText(PageLesson, localText(QStringLiteral("[Learning Centre Window]tabLesson_Caption")));
    ZefTab->setTabText(PageAchievements, localText(QStringLiteral("[Learning Centre Window]tabAchievements_Caption")));
    for (int k = 0; k < kExerciseCount; ++k) {
        const QString hint = localText(exerciseHintKey(k));
        ZefTab->setTabToolTip(PageFirstExercise + k, hint);
        // the exercise tabs show only a number: a screen reader names them by the exercise
        ZefTab->tabBar()->setAccessibleTabName(PageFirstExercise + k, QStringLiteral("%1: %2").arg(k + 1).arg(hint));
        ExercisePage *tab = exerciseTabs[size_t(k)];
        tab->menu->setupMenu(hint);
        tab->setStartPromptText(localText(QStringLiteral("[Learning Centre Toolbar]toolbarStart_Hint")));
        // The translation exercise's search field is labelled as a translation with the
        // native-language flag; other search fields and typed fields show the target-language
        // flag.
        if (k == kExTypeTranslation)
            tab->search->setCaption(localText(QStringLiteral("[Glossary Detailed View]labelTranslation_Caption")),
                                    flagOf(false));
        else if (tab->search)
            tab->search->setCaption(localText(QStringLiteral("[Glossary Detailed View]labelExpression_Caption")),
                                    flagOf(true));
        if (tab->typed)
            tab->typed->setCaption(localText(QStringLiteral("[Glossary Detailed View]labelExpression_Caption")),
                                   flagOf(true));
        // The task bar is redrawn because its drawing includes localised text.
        drawTaskBar(k);
    }
    lessonTab->retranslate();
    overviewPage->retranslate();
    achievementsPage->retranslate();
}

// Mute takes precedence over Voices; with neither checked, the mode is Sounds.
SoundMode LearningCentreWindow::soundMode() const
{
    if (lessonTab->le_mute->isChecked())
        return SoundMode::Mute;
    if (lessonTab->le_voices->isChecked())
        return SoundMode::Voices;
    return SoundMode::Sounds;
}

// Save failures carry their origin. Only writes this window queued (queueSave(this)) produce a
// popup, with the reason after the general message when one is given.
void LearningCentreWindow::followLearnerData()
{
    if (m_env.store)
        connect(m_env.store, &LearningStore::saveFailed, this, [this](const QString &error, QObject *origin) {
            if (origin != this)
                return;
            QString text = localText(QStringLiteral("[Common Messages]msgErrorOccured"));
            if (!error.isEmpty())
                text += QStringLiteral("\r\r") + error;
            showPopup(this, text, 0, 0, PopupKind::Error);
        });
    if (!m_env.glossaryDocument)
        return;
    // Every kind of document change only marks the glossary stale; newLesson takes it over when no
    // run is in progress.
    const auto stale = [this] { m_glossaryStale = true; };
    connect(m_env.glossaryDocument, &GlossaryDocument::entryChanged, this, stale);
    connect(m_env.glossaryDocument, &GlossaryDocument::entriesAdded, this, stale);
    connect(m_env.glossaryDocument, &GlossaryDocument::entriesRemoved, this, stale);
    connect(m_env.glossaryDocument, &GlossaryDocument::reset, this, stale);
}

// Because the stale flag is set only by document signals, the document exists whenever it is read
// here.
void LearningCentreWindow::newLesson()
{
    // Expressions changed elsewhere take part from the next lesson on; a run in progress
    // keeps the expressions it was dealt.
    if (m_glossaryStale && !running()) {
        m_glossaryStale = false;
        m_glossary = learningGlossaryFrom(m_env.glossaryDocument->records());
        lessonTab->le_shuffle->setEnabled(!m_glossary.empty());
    }
    // The filter index is the last checked of the six time filters, mapped to a day range through
    // kTimeFilterDays.
    int filter = 0;
    for (int i = 0; i < 6; ++i)
        if (lessonTab->timeFilters[size_t(i)]->isChecked())
            filter = i;
    Lesson lesson = verbo::newLesson(m_glossary, m_state, kTimeFilterDays[size_t(filter)], now(), *m_random);
    // When injected, voiceState sets each row's voice-file status before the rows are shown.
    if (m_env.voiceState)
        for (GlossaryEntry &row : lesson.rows)
            m_env.voiceState(row);
    m_lessonRows = std::move(lesson.rows);
    lessonTab->setRows(m_lessonRows);
    lessonTab->setRecommended(lesson.recommended);
    // The counter shows lesson rows against all learnable expressions.
    lessonTab->setCounter(int(m_lessonRows.size()), int(m_glossary.size()));
    m_lessonStale = false;
}

// Any index from 0 to PageCount - 1 is accepted, the achievements page included.
bool LearningCentreWindow::acceptsPage(int page) const { return page >= 0 && page < PageCount; }

void LearningCentreWindow::selectPage(int page)
{
    // Never away from the tab of a running exercise: that would only bring the refusal up.
    if (!acceptsPage(page) || running() || m_judging)
        return;
    m_requestedPage = page;
    // Brought forward again: the day may have moved on since the pages were drawn.
    m_overviewStale = true;
    m_achievementsStale = true;
    // When the page is already current, no currentChanged follows, so it is refreshed directly;
    // otherwise tabChanged refreshes it.
    if (ZefTab->currentIndex() == page)
        refreshPage(page);
    else
        ZefTab->setCurrentIndex(page);
}

void LearningCentreWindow::tabChanged(int index)
{
    // Switching back below emits currentChanged again; this flag makes that nested call return at
    // once.
    if (m_revertingTab)
        return;
    // For example, while exercise 3 runs, its tab is at index 5. Clicking the lesson tab switches
    // back to 5, then the refusal popup appears.
    if (running() && index != PageFirstExercise + m_run.exercise()) {
        m_revertingTab = true;
        ZefTab->setCurrentIndex(PageFirstExercise + m_run.exercise());
        m_revertingTab = false;
        showCantLeave();
        return;
    }
    if (index == PageLesson && m_lessonStale) {
        // Levels come from the matching learn item; an expression with no learn item shows level
        // 0.
        lessonTab->refreshLevels([this](qint32 id) {
            const int i = m_state.findLearnItem(id);
            return i >= 0 ? overallLevel(m_state.learnItems[size_t(i)]) : 0;
        });
        m_lessonStale = false;
    }
    m_shownTab = index;
    if (m_env.trayCommand)
        m_env.trayCommand(1, TrayStop);
    if (isVisible() && m_env.resetStatusText)
        m_env.resetStatusText(this);
    refreshPage(index);
}

// Both pages are marked stale, but only the one being shown is recomputed now.
void LearningCentreWindow::refreshPage(int index)
{
    if (m_overviewStale)
        overviewPage->markStale();
    if (m_achievementsStale)
        achievementsPage->markStale();
    if (index == PageOverview && m_overviewStale) {
        m_overviewStale = false;
        overviewPage->refreshOverview();
    } else if (index == PageAchievements && m_achievementsStale) {
        m_achievementsStale = false;
        achievementsPage->refreshAchievements();
    }
}

void LearningCentreWindow::showCantLeave()
{
    showPopup(this, localText(QStringLiteral("[Learning Centre Messages]msgCantLeave")), 0, 0, PopupKind::Error);
    // The learner goes on answering where they left off (a refused tab change has moved the
    // focus away with the page that was briefly shown).
    if (!running())
        return;
    ExercisePage *tab = exerciseTabs[size_t(m_run.exercise())];
    QWidget *answer = tab;
    // Focus returns to the visible search input, else the visible typed input, else the exercise
    // tab itself.
    if (tab->search && tab->search->inputAnswer->isVisible())
        answer = tab->search->inputAnswer;
    else if (tab->typed && tab->typed->inputAnswer->isVisible())
        answer = tab->typed->inputAnswer;
    answer->setFocus(Qt::OtherFocusReason);
}

// Each activation marks both pages stale and rolls the day forward, moving a running exercise to
// the new day as well.
void LearningCentreWindow::formActivate()
{
    m_overviewStale = true;
    m_achievementsStale = true;
    m_currentDate = now();
    m_state.ensureToday(m_currentDate);
    if (running())
        m_run.setExerciseDay(m_currentDate);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        // On first activation, a valid requested page other than the overview is selected;
        // tabChanged then refreshes it, so the refresh below is skipped.
        if (m_requestedPage != PageOverview && m_requestedPage >= 0 && m_requestedPage < PageCount) {
            ZefTab->setCurrentIndex(m_requestedPage);
            return;
        }
    }
    refreshPage(ZefTab->currentIndex());
}

bool LearningCentreWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        formActivate();
        break;
    case QEvent::Show:
        if (m_env.trayCommand)
            m_env.trayCommand(1, TrayStop);
        // Desktops that do not activate a new window still get the first page drawn.
        QTimer::singleShot(0, this, [this] {
            if (!m_activatedOnce) {
                m_overviewStale = m_achievementsStale = true;
                refreshPage(ZefTab->currentIndex());
            }
        });
        if (m_env.resetStatusText)
            m_env.resetStatusText(this);
        break;
    default:
        break;
    }
    return ToolWindow::event(event);
}

void LearningCentreWindow::keyPressEvent(QKeyEvent *event)
{
    // A running countdown consumes any key, ending with the key's first character or a null QChar.
    if (m_countdownActive) {
        endCountdown(m_countdown.end(event->text().isEmpty() ? QChar() : event->text().at(0)));
        event->accept();
        return;
    }
    if (running()) {
        ExercisePage *tab = exerciseTabs[size_t(m_run.exercise())];
        // Option keys count only while a question is open and no answer is being judged.
        if (tab->options && m_run.questionOpen() && !m_judging && tab->options->chooseByKey(event->key())) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            skip();
            event->accept();
            return;
        }
        // Return and Enter are consumed during a run and never reach the base window.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
    }
    ToolWindow::keyPressEvent(event);
}

bool LearningCentreWindow::queryClose()
{
    // Closing is refused during a run or while an answer is being judged; the learner is sent back
    // to the answer field.
    if (running() || m_judging) {
        showCantLeave();
        return false;
    }
    return true;
}

void LearningCentreWindow::closeEvent(QCloseEvent *event)
{
    // The timers and sounds stop only if the base class left the close accepted.
    ToolWindow::closeEvent(event);
    if (event->isAccepted()) {
        timerClock->stop();
        timerCountdown->stop();
        m_sounds->stop();
    }
}

void LearningCentreWindow::say(const QString &text, bool force)
{
    // Blank text is neither spoken nor remembered. Other text is remembered even when not spoken,
    // so the forced say button can still repeat it.
    if (text.trimmed().isEmpty())
        return;
    if ((force || soundMode() == SoundMode::Voices) && m_env.speak)
        m_env.speak(text);
    m_lastSpoken = text;
}

// An injected player replaces the built-in sounds completely.
void LearningCentreWindow::playSound(int id)
{
    if (m_env.playSound)
        m_env.playSound(id);
    else
        m_sounds->playSound(id);
}

// Without an injected tick, milliseconds since the window was constructed.
qint64 LearningCentreWindow::tick() const { return m_env.tick ? m_env.tick() : m_elapsed.elapsed(); }

DateTime LearningCentreWindow::now() const { return m_env.now ? m_env.now() : nowDateTime(); }

int LearningCentreWindow::flagIndexOf(bool target) const
{
    // Without a configuration lookup, no flag is shown (-1).
    if (!m_env.configText)
        return -1;
    return flagIndex(m_languages, m_env.configText(target ? kCfgTargetLanguage : kCfgNativeLanguage).trimmed());
}

QPixmap LearningCentreWindow::flagOf(bool target) const
{
    const int index = flagIndexOf(target);
    return index >= 0 ? KtGridPictures::flag(index) : QPixmap();
}

void LearningCentreWindow::drawTaskBar(int k)
{
    const int di = m_state.findDay(m_currentDate);
    // With no record for today, the task bar shows 0 points.
    const qint64 points = di >= 0 ? m_state.learnDays[size_t(di)].task[size_t(k)].points : 0;
    exerciseTabs[size_t(k)]->menu->setTaskBar(verbo::drawTaskBar(points, exerciseCompletedText()));
}

void LearningCentreWindow::drawCounters()
{
    // While a run is in progress, counters follow the run's exercise day rather than the current
    // date.
    const DateTime day = running() ? m_run.exerciseDay() : m_currentDate;
    const int di = m_state.findDay(day);
    for (int k = 0; k < kExerciseCount; ++k) {
        const LearningTask task = di >= 0 ? m_state.learnDays[size_t(di)].task[size_t(k)] : LearningTask();
        exerciseTabs[size_t(k)]->setCounter(task.correct, task.asked);
    }
}

void LearningCentreWindow::drawClocks()
{
    const int di = m_state.findDay(m_currentDate);
    // During a run the run's own net time is shown; otherwise today's stored net time, or 0 when
    // today has no record. Every exercise tab shows the same clock text.
    const qint32 net = running() ? m_run.netTimeMs() : (di >= 0 ? m_state.learnDays[size_t(di)].netTimeMs : 0);
    const QString text = clockTextOf(net);
    for (ExercisePage *tab : exerciseTabs)
        tab->menu->setClock(text);
}

} // namespace verbo
