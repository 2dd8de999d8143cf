// The Lesson tab of the Learning Centre: its toolbar (new lesson, speaker, settings), the
// lesson counter, the lesson grid and the icons of the recommended exercises.
#pragma once

#include "core/records.h"
#include "learning/learningrecords.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace verbo {

class GridView;

class LessonPage : public QWidget {
    Q_OBJECT
public:
    explicit LessonPage(QWidget *parent = nullptr);

    // The grid's columns with the flags of the two languages (flag indexes, -1 none).
    void setupGrid(int targetFlag, int nativeFlag);
    void setRows(const std::vector<GlossaryEntry> &rows);
    // Refreshes the level bits of every row from levelOf(id).
    void refreshLevels(const std::function<int(qint32 id)> &levelOf);
    void setRecommended(const std::array<bool, kExerciseCount> &recommended);
    const std::array<bool, kExerciseCount> &recommended() const { return m_recommended; }
    // Lesson rows of all usable expressions.
    void setCounter(int rows, int total);
    // The two voice slots of the speaker's drop-down (either may be null).
    void setVoiceActions(QAction *voice0, QAction *voice1);
    void retranslate();
    // The text le_say pronounces: the selected row's expression or sub-row's text.
    QString lessonSpeech() const { return m_lessonSpeech; }

    QToolBar *toolbarLesson = nullptr;
    QAction *le_shuffle = nullptr;
    QAction *le_say = nullptr;
    QToolButton *buttonSay = nullptr;
    QToolButton *buttonSettings = nullptr;
    QMenu *menuSettings = nullptr;
    // Sound mode: le_mute, le_sounds, le_voices; time filter: le_alltime .. le_last90days.
    QAction *le_mute = nullptr;
    QAction *le_sounds = nullptr;
    QAction *le_voices = nullptr;
    std::array<QAction *, 6> timeFilters{};
    QAction *le_hideexpr = nullptr;
    QLabel *labelCounter = nullptr;
    QLabel *labelHelp = nullptr;
    GridView *gridLesson = nullptr;
    QLabel *labelRecommended = nullptr;
    std::array<QLabel *, kExerciseCount> iconLesson{};

Q_SIGNALS:
    // A double-click on a row or sub-row: say this text now.
    void sayNow(const QString &text);

private:
    void rowChanged(int row, int subRow);
    QString speechOf(int row, int subRow) const;

    QActionGroup *m_soundGroup = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    std::array<bool, kExerciseCount> m_recommended{};
    QString m_lessonSpeech;
    int m_targetFlag = -1;
    int m_nativeFlag = -1;
};

} // namespace verbo
