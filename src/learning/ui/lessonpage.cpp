/*
 * Builds the lesson tab: a toolbar with shuffle, speaker and settings buttons, a help text and
 * counter, the lesson's glossary grid, and one icon per exercise showing which are recommended.
 * The constructor creates and lays out all widgets and wires the grid: selecting a row stores its
 * speech text, and a double-click also emits sayNow with it. retranslate sets every visible text
 * and also resets the grid's glossary columns from the flags that setupGrid stores, so it must run
 * after those flags change. The remaining methods update single parts of the page from outside.
 */
#include "learning/ui/lessonpage.h"

#include "core/localisation.h"
#include "core/recordops.h"
#include "learning/ui/learningglyphs.h"
#include "learning/ui/learningmenus.h"
#include "widgets/ui/gridview.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Turns the Latin-1 key into a QString and looks it up with localText.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// Makes a checkable action owned by parent. With a group, the QActionGroup (exclusive by default)
// lets only one action of the group be checked.
QAction *checkAction(QObject *parent, const char *name, QActionGroup *group)
{
    auto *a = new QAction(parent);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    if (group)
        group->addAction(a);
    return a;
}

} // namespace

LessonPage::LessonPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabLesson"));

    toolbarLesson = new QToolBar(this);
    toolbarLesson->setObjectName(QStringLiteral("toolbarLesson"));
    toolbarLesson->setIconSize(QSize(22, 22));
    toolbarLesson->setStyleSheet(darkToolButtonStyle());
    le_shuffle = toolbarLesson->addAction(learnGlyph(LearningGlyph::Shuffle), QString());
    le_shuffle->setObjectName(QStringLiteral("le_shuffle"));

    // le_say is not added to the toolbar directly. It is the default action of buttonSay, so the
    // same button can later carry a voice drop-down through setVoiceActions.
    le_say = new QAction(learnGlyph(LearningGlyph::Speaker), QString(), this);
    le_say->setObjectName(QStringLiteral("le_say"));
    buttonSay = new QToolButton(toolbarLesson);
    buttonSay->setObjectName(QStringLiteral("buttonSay"));
    buttonSay->setDefaultAction(le_say);
    buttonSay->setIconSize(QSize(22, 22));
    buttonSay->setAutoRaise(true);
    toolbarLesson->addWidget(buttonSay);

    menuSettings = newSkinnedMenu(this, "menuSettings");
    // Sound mode and time filter are two separate exclusive groups, while le_hideexpr has no group
    // and toggles on its own.
    m_soundGroup = new QActionGroup(this);
    le_mute = checkAction(this, "le_mute", m_soundGroup);
    le_sounds = checkAction(this, "le_sounds", m_soundGroup);
    le_voices = checkAction(this, "le_voices", m_soundGroup);
    m_filterGroup = new QActionGroup(this);
    // The order here matches filterKeys in retranslate, so index i names and labels the same
    // action.
    static const char *const filterNames[6] = {"le_alltime",    "le_last24h",    "le_last7days",
                                               "le_last14days", "le_last30days", "le_last90days"};
    for (int i = 0; i < 6; ++i)
        timeFilters[size_t(i)] = checkAction(this, filterNames[i], m_filterGroup);
    le_hideexpr = checkAction(this, "le_hideexpr", nullptr);
    menuSettings->addAction(le_mute);
    menuSettings->addAction(le_sounds);
    menuSettings->addAction(le_voices);
    menuSettings->addSeparator();
    for (QAction *a : timeFilters)
        menuSettings->addAction(a);
    menuSettings->addSeparator();
    menuSettings->addAction(le_hideexpr);

    buttonSettings = new QToolButton(toolbarLesson);
    buttonSettings->setObjectName(QStringLiteral("le_settings"));
    buttonSettings->setIcon(learnGlyph(LearningGlyph::Settings));
    buttonSettings->setIconSize(QSize(22, 22));
    buttonSettings->setAutoRaise(true);
    // InstantPopup opens the settings menu on any click, since the button has no action of its
    // own.
    buttonSettings->setPopupMode(QToolButton::InstantPopup);
    buttonSettings->setMenu(menuSettings);
    toolbarLesson->addWidget(buttonSettings);

    labelCounter = new QLabel(this);
    labelCounter->setObjectName(QStringLiteral("labelCounter"));
    QFont bold = labelCounter->font();
    bold.setBold(true);
    labelCounter->setFont(bold);
    labelHelp = new QLabel(this);
    labelHelp->setObjectName(QStringLiteral("labelHelp_Lesson"));
    labelHelp->setFont(bold);

    gridLesson = new GridView(this);
    gridLesson->setObjectName(QStringLiteral("gridLesson"));
    gridLesson->setup(KtGridGlossary);

    labelRecommended = new QLabel(this);
    labelRecommended->setObjectName(QStringLiteral("labelRecommendedExercises"));
    labelRecommended->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(toolbarLesson);
    top->addStretch(1);
    top->addWidget(labelHelp);
    top->addWidget(labelCounter);
    auto *icons = new QHBoxLayout;
    icons->setSpacing(8);
    for (int k = 0; k < kExerciseCount; ++k) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("iconLesson%1").arg(k));
        icon->setFixedSize(40, 40);
        icons->addWidget(icon);
        iconLesson[size_t(k)] = icon;
    }
    icons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(gridLesson, 1);
    layout->addWidget(labelRecommended);
    layout->addLayout(icons);

    connect(gridLesson, &GridView::onRowChange, this, &LessonPage::rowChanged);
    // A double-click both stores the speech text and asks for it to be spoken, whereas a plain row
    // change only stores it.
    connect(gridLesson, &GridView::onCellDblClick, this, [this](int row, int subRow, int) {
        m_lessonSpeech = speechOf(row, subRow);
        Q_EMIT sayNow(m_lessonSpeech);
    });
    // The value-initialised array is all false, so every exercise icon starts grey.
    setRecommended({});
    retranslate();
}

void LessonPage::setupGrid(int targetFlag, int nativeFlag)
{
    m_targetFlag = targetFlag;
    m_nativeFlag = nativeFlag;
    gridLesson->setup(KtGridGlossary);
    retranslate(); // the columns with their captions and flags
}

void LessonPage::retranslate()
{
    le_shuffle->setToolTip(text("[Lesson Toolbar]toolbarNewLesson_Hint"));
    le_shuffle->setText(text("[Lesson Toolbar]toolbarNewLesson_Hint"));
    le_say->setToolTip(text("[Common Speaker Button]buttonSpeaker_Hint"));
    buttonSettings->setToolTip(text("[Lesson Toolbar]toolbarSettings_Hint"));
    const QString pad = QStringLiteral("  ");
    le_mute->setText(pad + text("[Lesson Toolbar]menuSettings_Mute_Caption"));
    le_sounds->setText(pad + text("[Lesson Toolbar]menuSettings_Sounds_Caption"));
    le_voices->setText(pad + text("[Lesson Toolbar]menuSettings_SoundsVoices_Caption"));
    static const char *const filterKeys[6] = {"[Common Settings Menu]menuSettings_AllTimes_Caption",
                                              "[Common Settings Menu]menuSettings_Last24Hours_Caption",
                                              "[Common Settings Menu]menuSettings_Last7Days_Caption",
                                              "[Common Settings Menu]menuSettings_Last14Days_Caption",
                                              "[Common Settings Menu]menuSettings_Last30Days_Caption",
                                              "[Common Settings Menu]menuSettings_Last90Days_Caption"};
    for (int i = 0; i < 6; ++i)
        timeFilters[size_t(i)]->setText(pad + text(filterKeys[i]));
    le_hideexpr->setText(pad + text("[Lesson Toolbar]menuSettings_Hide_Caption"));
    labelHelp->setText(text("[Learning Centre Window]labelHelp_Lesson_Caption"));
    labelRecommended->setText(text("[Learning Centre Window]labelRecommendedExercises_Caption"));

    gridLesson->setGlossaryColumns(m_targetFlag, m_nativeFlag);
}

void LessonPage::setRows(const std::vector<GlossaryEntry> &rows)
{
    // Updates are switched off while the grid is refilled, so it repaints once instead of once per
    // row.
    gridLesson->setUpdatesEnabled(false);
    gridLesson->clear();
    for (const GlossaryEntry &row : rows)
        gridLesson->addGlossary(row);
    gridLesson->setUpdatesEnabled(true);
    // The stored speech text belonged to the old rows, so it is dropped. The first row is selected
    // only when there are rows to select.
    m_lessonSpeech.clear();
    if (!rows.empty())
        gridLesson->selectFirst();
}

// For each row, levelToStatus combines the stored status with the level that levelOf gives for the
// row's id. Only rows whose status changes are written back, at their rowNumber, and the viewport
// is repainted once at the end.
void LessonPage::refreshLevels(const std::function<int(qint32 id)> &levelOf)
{
    const int n = gridLesson->rowCount();
    for (int i = 0; i < n; ++i) {
        GlossaryEntry row = gridLesson->glossary(i);
        const qint32 status = levelToStatus(row.status, levelOf(row.id));
        if (status != row.status) {
            row.status = status;
            gridLesson->replaceGlossary(row, row.rowNumber);
        }
    }
    gridLesson->viewport()->update();
}

void LessonPage::setRecommended(const std::array<bool, kExerciseCount> &recommended)
{
    m_recommended = recommended;
    for (int k = 0; k < kExerciseCount; ++k)
        iconLesson[size_t(k)]->setPixmap(QPixmap::fromImage(lessonExerciseIcon(k, recommended[size_t(k)])));
}

void LessonPage::setCounter(int rows, int total)
{
    // For rows = 10 and total = 250 this shows "10 / 250".
    labelCounter->setText(QStringLiteral("%1 / %2").arg(rows).arg(total));
}

// With neither voice set, the drop-down is removed and the button acts as a plain speaker button.
// Otherwise the old menu is deleted and a new one is built from the non-null actions.
// MenuButtonPopup gives it a separate arrow, while a click still triggers le_say.
void LessonPage::setVoiceActions(QAction *voice0, QAction *voice1)
{
    if (!voice0 && !voice1) {
        buttonSay->setMenu(nullptr);
        buttonSay->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    delete buttonSay->menu();
    buttonSay->setMenu(newVoiceMenu(buttonSay, {voice0, voice1}));
    buttonSay->setPopupMode(QToolButton::MenuButtonPopup);
}

void LessonPage::rowChanged(int row, int subRow) { m_lessonSpeech = speechOf(row, subRow); }

// Returns an empty string when there is no row, the model's child text for a sub-row, and
// otherwise the row's expression.
QString LessonPage::speechOf(int row, int subRow) const
{
    if (row < 0)
        return QString();
    if (subRow >= 0)
        return gridLesson->gridModel()->childText(row, subRow);
    return gridLesson->glossary(row).expression;
}

} // namespace verbo
