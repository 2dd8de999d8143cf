// Online dictionaries: reading the carried definitions and building the list offered for a
// lookup direction (target: the list in well under 5 ms).
#include "workspace/dictionarydefinitions.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace verbo;

namespace {

// Each round builds a fresh DictionaryDefinitions, so every load starts from an empty object;
// DoNotOptimize keeps the load's result from being discarded.
void BM_LoadDefinitions(benchmark::State &state)
{
    for (auto _ : state) {
        DictionaryDefinitions d;
        QString error;
        benchmark::DoNotOptimize(d.loadBuiltIn(&error));
    }
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

void BM_BuildList(benchmark::State &state)
{
    DictionaryDefinitions d;
    QString error;
    // The definitions are loaded once, outside the loop, so only the building of the list is
    // timed.
    d.loadBuiltIn(&error);
    // Arg(0) and Arg(1) run this benchmark twice, once with testAll false and once true.
    const bool testAll = state.range(0) != 0;
    for (auto _ : state) {
        auto rows = buildDictionaryList(d, QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("[12][40][7]"),
                                        testAll, [](const QString &code) { return int(code.at(0).unicode()); });
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["dictionaries"] = double(d.dictionaries().size());
}
BENCHMARK(BM_BuildList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
