// Vocabulary files of other programs at 100,000 lines: reading CSV, KVTML and Anki text, and
// the whole CSV import into a 100,000-expression glossary (reading, mapping, the transfer
// list, merging and the snapshot the background save writes).
#include "core/glossary.h"
#include "workspace/ankitext.h"
#include "workspace/delimitedtext.h"
#include "workspace/exchange.h"
#include "workspace/importtext.h"
#include "workspace/kvtml.h"

#include "benchglossary.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace verbo;

namespace {

constexpr int kCount = 100000;

// The glossary's records with every other one changed, half of them new expressions, and a
// comma, a quote or a line break in some fields, as spreadsheets write them.
std::vector<GlossaryEntry> fileRecords()
{
    std::vector<GlossaryEntry> records = bench::benchGlossary(kCount);
    for (size_t i = 0; i < records.size(); ++i) {
        GlossaryEntry &r = records[i];
        if (i % 2)
            r.expression += QStringLiteral(" new");
        if (i % 5 == 0)
            r.translation += QStringLiteral(", \"more\"");
        if (i % 7 == 0)
            r.comment = QStringLiteral("first line\r\nsecond line\r\n");
    }
    return records;
}

const QByteArray &csvFile()
{
    static const QByteArray bytes = writeDelimitedText(fileRecords(), QLatin1Char(','));
    return bytes;
}

void BM_ParseCsv(benchmark::State &state)
{
    const QByteArray &bytes = csvFile();
    for (auto _ : state) {
        const VocabularyTable table = readDelimitedText(bytes, QChar(), TextEncoding::Auto);
        benchmark::DoNotOptimize(table.rows.size());
        state.counters["rows"] = double(table.rows.size());
    }
}
BENCHMARK(BM_ParseCsv)->Unit(benchmark::kMillisecond);

// What the learner waits for between the preview's Yes and the list showing the result.
void BM_ImportCsvIntoGlossary(benchmark::State &state)
{
    const QByteArray &bytes = csvFile();
    const std::vector<GlossaryEntry> glossary = bench::benchGlossary(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        Glossary g;
        g.setRecords(glossary);
        state.ResumeTiming();
        const VocabularyTable table = readDelimitedText(bytes, QChar(), TextEncoding::Auto);
        ImportResult result = tableToItems(table, table.mapping, table.firstRowIsHeader);
        TransferList list;
        list.items = std::move(result.items);
        stampImported(list.items, QStringLiteral("Bench"), 46000);
        mergeItems(g, list.items);
        const auto snapshot = g.snapshot();
        benchmark::DoNotOptimize(&snapshot);
        state.counters["glossary"] = double(g.size());
    }
}
BENCHMARK(BM_ImportCsvIntoGlossary)->Unit(benchmark::kMillisecond);

// The same import, each step timed on its own (milliseconds in the counters).
void BM_ImportCsvSteps(benchmark::State &state)
{
    const QByteArray &bytes = csvFile();
    const std::vector<GlossaryEntry> glossary = bench::benchGlossary(kCount);
    for (auto _ : state) {
        Glossary g;
        g.setRecords(glossary);
        QElapsedTimer t;
        t.start();
        const VocabularyTable table = readDelimitedText(bytes, QChar(), TextEncoding::Auto);
        state.counters["read"] = t.restart();
        ImportResult result = tableToItems(table, table.mapping, table.firstRowIsHeader);
        state.counters["map"] = t.restart();
        TransferList list;
        list.items = std::move(result.items);
        state.counters["list"] = t.restart();
        stampImported(list.items, QStringLiteral("Bench"), 46000);
        mergeItems(g, list.items);
        state.counters["merge"] = t.restart();
        const auto snapshot = g.snapshot();
        state.counters["snap"] = t.restart();
        benchmark::DoNotOptimize(&snapshot);
    }
}
BENCHMARK(BM_ImportCsvSteps)->Unit(benchmark::kMillisecond);

void BM_ParseKvtml(benchmark::State &state)
{
    const QByteArray bytes = writeKvtml(fileRecords(), nullptr, {"EN", "English"}, {"HU", "Hungarian"}, "Bench");
    for (auto _ : state) {
        const VocabularyTable table = readKvtml(bytes, QStringLiteral("EN"), QStringLiteral("HU"));
        benchmark::DoNotOptimize(table.rows.size());
    }
}
BENCHMARK(BM_ParseKvtml)->Unit(benchmark::kMillisecond);

void BM_ParseAnki(benchmark::State &state)
{
    const QByteArray bytes = writeAnkiText(fileRecords());
    for (auto _ : state) {
        const VocabularyTable table = readAnkiText(bytes, TextEncoding::Auto);
        benchmark::DoNotOptimize(table.rows.size());
    }
}
BENCHMARK(BM_ParseAnki)->Unit(benchmark::kMillisecond);

void BM_WriteCsv(benchmark::State &state)
{
    const std::vector<GlossaryEntry> records = fileRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeDelimitedText(records, QLatin1Char(',')).size());
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
