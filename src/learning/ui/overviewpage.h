// The Overview tab of the Learning Centre: today's panel (date, grade, learning interval and
// net time, the nine exercise counters, the six level counts with their change since the
// previous day of practice), the month calendar, the three level pies and the month chart.
// Hovering over a pie or the chart shows its legend until the mouse leaves.
//
// How the Learning Centre uses it: create one with an Environment pointing at the shared
// learning state and place it on tab 0. Call markStale() whenever the window is activated or
// an exercise run ends, and refreshOverview() when tab 0 is (or becomes) the current tab: it
// redraws only when marked stale. refresh() redraws unconditionally. The tab runs
// ensureToday on the state, so today's record may be appended; currentDate() is the moment of
// the last redraw. retranslate() re-reads the texts after a change of interface language.
#pragma once

#include "core/records.h"
#include "learning/learningstate.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

class QGridLayout;

namespace verbo {

class RefreshProgress;

// A picture that turns into its legend while the mouse is over it.
class LegendPicture : public QLabel {
    Q_OBJECT
public:
    explicit LegendPicture(QWidget *parent = nullptr);
    void setPictures(const QImage &chart, const QImage &legend);
    bool showingLegend() const { return m_hover; }
    const QImage &chart() const { return m_chart; }
    const QImage &legend() const { return m_legend; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showCurrent();
    QImage m_chart;
    QImage m_legend;
    bool m_hover = false;
};

class OverviewPage : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        LearningState *learnState = nullptr; // required; today's record may be appended
        std::function<DateTime()> now; // the current date and time (default: the system clock)
    };

    explicit OverviewPage(Environment env, QWidget *parent = nullptr);

    void markStale() { m_stale = true; }
    bool isStale() const { return m_stale; }
    // Redraws when stale, then clears the mark.
    void refreshOverview();
    void refresh();
    void retranslate();
    DateTime currentDate() const { return m_currentDate; }

    // The level count texts of today's panel (level 0..5): count and change, for tests.
    QString levelText(int level) const;
    QString levelChangeText(int level) const;

private:
    void buildPanel();
    void drawToday(const LearningDay &today);
    void drawCalendar();
    void drawPies(const LearningDay &today);
    void drawLineChart();

    Environment m_env;
    bool m_stale = true;
    DateTime m_currentDate = 0;

    QLabel *m_grade = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_interval = nullptr;
    QLabel *m_time = nullptr;
    std::array<QLabel *, 9> m_taskCounts{};
    std::array<QLabel *, 9> m_taskDone{};
    std::array<QLabel *, 6> m_levelCounts{};
    std::array<QLabel *, 6> m_levelChanges{};
    QLabel *m_month = nullptr;
    std::array<QLabel *, 7> m_dayHeaders{};
    QLabel *m_calendar = nullptr;
    std::array<LegendPicture *, 3> m_pies{};
    std::array<QLabel *, 3> m_pieTexts{};
    LegendPicture *m_lineChart = nullptr;
    RefreshProgress *m_progress = nullptr;
};

} // namespace verbo
