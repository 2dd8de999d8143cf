// The Achievements tab of the Learning Centre: the date and the learner's name, the points
// with their gain since the day before the last day of practice, and the fifteen badges
// (imgBadget00 .. imgBadget14). Hovering over a badge names its achievement in the caption
// line under the badges; leaving it blanks the line.
//
// How the Learning Centre uses it: create one with an Environment pointing at the shared
// learning state and place it on tab 11. Call markStale() whenever the window is activated
// or an exercise run ends, and refreshAchievements() when tab 11 becomes the current tab: it
// redraws only when marked stale. refresh() redraws unconditionally; retranslate() re-reads
// the texts after a change of interface language. Nothing is written to the state.
#pragma once

#include "core/records.h"
#include "learning/achievements.h"
#include "learning/learningstate.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace verbo {

class RefreshProgress;

class AchievementsPage : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        const LearningState *learnState = nullptr; // required
        std::function<QString()> userName; // configuration value 100
        std::function<DateTime()> now; // default: the system clock
    };

    explicit AchievementsPage(Environment env, QWidget *parent = nullptr);

    void markStale() { m_stale = true; }
    bool isStale() const { return m_stale; }
    void refreshAchievements(); // redraws when stale, then clears the mark
    void refresh();
    void retranslate();

    const AchievementSet &achievements() const { return m_result; }
    QString pointsText() const;
    QString pointsGainText() const;
    QString captionText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Environment m_env;
    bool m_stale = true;
    bool m_drawn = false;
    AchievementSet m_result;
    QLabel *m_dateTime = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_coin = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_pointsGain = nullptr;
    std::array<QLabel *, kAchievementCount> m_badges{};
    QLabel *m_caption = nullptr;
    RefreshProgress *m_progress = nullptr;
};

} // namespace verbo
