// The Memorize tab: dealing a question onto the cards on the tab at its design size
// (894 x 607) and on a tab too small for random places (the stored layouts take over),
// listing 100,000 glossary entries for a level, and one tick of the question clock.
// Targets: a deal < 5 ms at the design size and < 30 ms on the small tab, a listing
// < 100 ms, a tick < 1 ms. The list keeps the glossary's expression order between
// listings; "Resorted" is the listing after a change of the whole glossary, which sorts
// it again.
#include "benchmain.h"

#include "core/glossarydocument.h"
#include "core/randomsource.h"
#include "core/recordops.h"
#include "widgets/ui/gridview.h"
#include "workspace/memorizedrill.h"
#include "workspace/ui/memorizepage.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    const int n = minLength + int(rng.bounded(maxLength - minLength + 1));
    QString w;
    for (int i = 0; i < n; ++i)
        w += QLatin1Char(letters[rng.bounded(i == 0 ? 26 : 12)]);
    return w;
}

std::vector<GlossaryEntry> glossary(int count)
{
    QRandomGenerator rng(7);
    std::vector<GlossaryEntry> records;
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GlossaryEntry r;
        r.id = i + 1;
        r.expression = word(rng, 3, 9) + QLatin1Char(' ') + word(rng, 2, 8) + QString::number(i);
        if (i % 10 != 0) // every tenth without a translation
            r.translation = word(rng, 3, 12);
        r.status = levelToStatus(0, i % 6);
        records.push_back(std::move(r));
    }
    return records;
}

struct Tab {
    GlossaryDocument doc;
    qint64 clock = 0;
    std::unique_ptr<MemorizePage> page;

    Tab(int count, QSize size)
    {
        doc.ensureLoaded();
        doc.edit().setRecords(glossary(count));
        doc.commitBulkChange();
        WorkspaceEnvironment env;
        env.tick = [this] { return clock; };
        env.random = std::make_shared<StdRandomSource>(1);
        env.speak = [](const QString &) {};
        page = std::make_unique<MemorizePage>(env, doc);
        page->resize(size);
        page->show();
        page->listMemorizeWords(5);
    }
};

void BM_DealQuestionDesignSize(benchmark::State &state)
{
    Tab tab(1000, QSize(894, 607));
    tab.page->startMemorizing(true);
    int stored = 0;
    for (auto _ : state) {
        tab.page->dealQuestion();
        stored += tab.page->lastPlacing().stored;
    }
    state.counters["stored"] = benchmark::Counter(stored, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DealQuestionDesignSize)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DealQuestionSmallTab(benchmark::State &state)
{
    Tab tab(1000, QSize(640, 440));
    tab.page->startMemorizing(true);
    for (auto _ : state) {
        tab.page->dealQuestion();
        benchmark::DoNotOptimize(tab.page->lastPlacing().stored);
    }
}
BENCHMARK(BM_DealQuestionSmallTab)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ListMemorizeWords100k(benchmark::State &state)
{
    Tab tab(100000, QSize(894, 607));
    int level = 5;
    for (auto _ : state) {
        tab.page->listMemorizeWords(level);
        level = level == 5 ? 2 : 5;
    }
}
BENCHMARK(BM_ListMemorizeWords100k)->Unit(benchmark::kMillisecond)->Iterations(10);

// A change of the whole glossary (an import, a restore): the shown list sorts it again.
void BM_ListMemorizeWords100kResorted(benchmark::State &state)
{
    Tab tab(100000, QSize(894, 607));
    for (auto _ : state) {
        tab.doc.commitBulkChange(); // announced as changed throughout: the shown list follows
        benchmark::DoNotOptimize(tab.page->gridWord->rowCount());
    }
}
BENCHMARK(BM_ListMemorizeWords100kResorted)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WordIndexes100k(benchmark::State &state)
{
    const std::vector<GlossaryEntry> records = glossary(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(memorizeWordIndexes(records, 5));
}
BENCHMARK(BM_WordIndexes100k)->Unit(benchmark::kMillisecond);

void BM_ClockTick(benchmark::State &state)
{
    Tab tab(1000, QSize(894, 607));
    tab.page->startMemorizing(true);
    for (auto _ : state) {
        tab.clock += kClockTickMs;
        tab.page->clockTick();
        if (!tab.page->drill().questionRunning()) {
            state.PauseTiming();
            tab.page->dealQuestion();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // the offscreen platform reports every change of a shown page's size hints
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            qt_message_output(type, context, message);
    });
    return verbo::bench::runGuiBenchmarks(argc, argv);
}
