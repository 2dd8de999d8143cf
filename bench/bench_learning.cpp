// Speed of the learning engine on a large learner: 100,000 expressions, ten years of days.
#include "core/randomsource.h"
#include "learning/achievements.h"
#include "learning/learningglossary.h"
#include "learning/learningstate.h"
#include "learning/lesson.h"
#include "learning/linechart.h"
#include "learning/statistics.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace verbo;

namespace {

constexpr int kExpressions = 100000;
// This gives ten years of days; with the weekly gap the last date is 41000 + 3649 + 521 = 45170.
constexpr int kDays = 3650;

struct Learner {
    std::vector<GlossaryEntry> glossary;
    LearningState state;
    Learner()
    {
        // A fixed seed, so every run builds the same learner.
        StdRandomSource random(42);
        glossary.reserve(kExpressions);
        for (int i = 1; i <= kExpressions; ++i) {
            GlossaryEntry g;
            g.id = i;
            g.expression = QStringLiteral("expression %1").arg(i);
            g.translation = QStringLiteral("translation %1").arg(i);
            g.created = 40000 + i / 100;
            glossary.push_back(g);
        }
        // syncLearnItems gets a copy, so glossary stays as built whatever the call does to its
        // argument.
        auto copy = glossary;
        state.syncLearnItems(copy);
        // A third practised, with scores spread over the whole range.
        for (auto &item : state.learnItems)
            for (auto &s : item.score)
                if (random.uniform(0, 2) == 0)
                    s = random.uniform(kMinScore, kMaxScore);
        for (int d = 0; d < kDays; ++d) {
            LearningDay day;
            // Example: d = 6 gives 41006 and d = 7 gives 41008, leaving 41007 out.
            day.date = 41000 + d + (d / 7); // a day off every week
            day.netTimeMs = random.uniform(0, 3600000);
            for (auto &t : day.task) {
                t.asked = random.uniform(0, 60);
                // correct never exceeds asked, and points follow from correct at 90 each.
                t.correct = random.uniform(0, t.asked);
                t.points = t.correct * 90;
            }
            for (auto &c : day.levelCount)
                c = random.uniform(0, 20000);
            state.learnDays.push_back(day);
        }
    }
};

Learner &theLearner()
{
    // Built on first use and shared: its construction happens outside every timed loop, and every
    // benchmark reads the same learner.
    static Learner learner;
    return learner;
}

void BM_NewLesson(benchmark::State &st)
{
    Learner &l = theLearner();
    // Seeded once outside the loop, so each iteration continues the same random sequence rather
    // than repeating it.
    StdRandomSource random(7);
    for (auto _ : st)
        benchmark::DoNotOptimize(newLesson(l.glossary, l.state, 0, 45000, random));
}
BENCHMARK(BM_NewLesson)->Unit(benchmark::kMillisecond);

void BM_RefreshAchievements(benchmark::State &st)
{
    Learner &l = theLearner();
    for (auto _ : st)
        benchmark::DoNotOptimize(computeAchievements(l.state.learnDays));
}
BENCHMARK(BM_RefreshAchievements)->Unit(benchmark::kMillisecond);

void BM_MonthSeries(benchmark::State &st)
{
    Learner &l = theLearner();
    // The series runs to the last recorded day, within that day's month.
    const QDate last = learnDayToDate(l.state.learnDays.back().date);
    for (auto _ : st)
        benchmark::DoNotOptimize(monthSeries(l.state.learnDays, last.year(), last.month(), last.day()));
}
BENCHMARK(BM_MonthSeries)->Unit(benchmark::kMillisecond);

void BM_RecountLevels(benchmark::State &st)
{
    Learner &l = theLearner();
    // The counts go into this local day, kept alive by DoNotOptimize; the learner's own learnDays
    // are not passed in.
    LearningDay day;
    for (auto _ : st) {
        l.state.recountLevels(day);
        benchmark::DoNotOptimize(day.levelCount);
    }
}
BENCHMARK(BM_RecountLevels)->Unit(benchmark::kMillisecond);

void BM_LineChart(benchmark::State &st)
{
    Learner &l = theLearner();
    const QDate last = learnDayToDate(l.state.learnDays.back().date);
    // Computed once outside the loop, so only LineChart::draw is timed.
    const MonthSeries series = monthSeries(l.state.learnDays, last.year(), last.month(), 31);
    for (auto _ : st)
        benchmark::DoNotOptimize(LineChart::draw(series));
}
BENCHMARK(BM_LineChart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication with the offscreen platform; no widgets are created here.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
