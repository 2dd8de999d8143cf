// The glossary at 100,000 expressions: opening it, the duplicate checks, a search keystroke,
// importing a 100,000-item exchange file and writing one.
#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/glossary.h"
#include "learning/learningstate.h"
#include "workspace/exchange.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace verbo;

namespace {

constexpr int kCount = 100000;
const ExchangeUser kUser{QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("Bench")};

QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    const int n = minLength + int(rng.bounded(maxLength - minLength + 1));
    QString w;
    w.reserve(n);
    for (int i = 0; i < n; ++i)
        w += QLatin1Char(letters[rng.bounded(i == 0 ? 26 : 12)]);
    return w;
}

QString phrase(QRandomGenerator &rng, int words)
{
    QString p;
    for (int i = 0; i < words; ++i) {
        if (i)
            p += QLatin1Char(' ');
        p += word(rng, 2, 9);
    }
    return p;
}

// Realistic records: texts of 5 to 80 characters, a third with sentences, a fifth with
// derived forms, a tenth with a comment. offset shifts the expressions so two glossaries
// overlap in half of them.
std::vector<GlossaryEntry> makeRecords(int count, int offset)
{
    QRandomGenerator rng(42);
    std::vector<GlossaryEntry> records;
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GlossaryEntry r;
        r.id = i + 1;
        QRandomGenerator named(quint32(i + offset)); // the same expression for the same number
        r.expression = phrase(named, 1 + int(named.bounded(3))) + QLatin1Char(' ') + QString::number(i + offset);
        r.translation = phrase(rng, 1 + int(rng.bounded(4)));
        if (i % 3 == 0)
            r.sentences = phrase(rng, 8) + QLatin1String(".\r\n") + phrase(rng, 6) + QLatin1String(".\r\n");
        if (i % 5 == 0)
            r.derived = word(rng, 4, 10) + QLatin1String("\r\n") + word(rng, 4, 10) + QLatin1String("\r\n");
        if (i % 10 == 0)
            r.comment = phrase(rng, 5) + QLatin1String("\r\n");
        r.author = QStringLiteral("Bench");
        r.modifier = r.author;
        r.created = 45000 + i / 1000.0;
        r.modified = r.created;
        records.push_back(std::move(r));
    }
    return records;
}

struct Fixture {
    QTemporaryDir dir;
    QString glossaryPath;
    QString exchangePath;
    LearningState learn;

    Fixture()
    {
        glossaryPath = dir.filePath(QStringLiteral("0.vrs"));
        exchangePath = dir.filePath(QStringLiteral("import.vrx"));
        FileHeader header = newHeader(kKindGlossary);
        saveGlossaryFile(glossaryPath, header, makeRecords(kCount, 0));
        writeGlossaryFile(exchangePath, makeRecords(kCount, kCount / 2), nullptr, kUser, 45000);
        for (int i = 0; i < kCount; i += 2) {
            LearningItem item;
            item.id = i + 1;
            item.score.fill(i % 40);
            learn.learnItems.push_back(item);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Opening the workspace: load with the level bars, then the list rows in expression order.
void BM_LoadAndList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Glossary g;
        g.loadGlossary(f.glossaryPath, levelLookupFor(f.learn));
        std::vector<qsizetype> rows = g.filterIndexes(QString());
        std::sort(rows.begin(), rows.end(),
                  [&g](qsizetype a, qsizetype b) { return g.at(a).expression < g.at(b).expression; });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_LoadAndList)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Glossary g;
        g.loadGlossary(f.glossaryPath, levelLookupFor(f.learn));
        benchmark::DoNotOptimize(g.size());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_DuplicateChecks(benchmark::State &state)
{
    Glossary g;
    g.setRecords(makeRecords(kCount, 0));
    g.isDuplicate(QStringLiteral("warm-up"), -1);
    const QString present = g.at(kCount / 2).expression;
    const QString absent = QStringLiteral("no such expression");
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.isDuplicate(present, -1));
        benchmark::DoNotOptimize(g.indexOfExpression(absent));
    }
}
BENCHMARK(BM_DuplicateChecks)->Unit(benchmark::kNanosecond);

// One keystroke of the search box: the filtered rows in expression order.
void BM_SearchKeystroke(benchmark::State &state)
{
    Glossary g;
    g.setRecords(makeRecords(kCount, 0));
    for (auto _ : state) {
        std::vector<qsizetype> rows = g.filterIndexes(QStringLiteral("ta"));
        std::sort(rows.begin(), rows.end(),
                  [&g](qsizetype a, qsizetype b) { return g.at(a).expression < g.at(b).expression; });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// Importing a 100,000-item file into a 100,000-expression glossary: parse, merge, then
// save as given; the glossary is loaded outside the timing.
template <typename Save>
void runImport(benchmark::State &state, Save save)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        Glossary g;
        g.loadGlossary(f.glossaryPath, nullptr);
        state.ResumeTiming();
        TransferList list;
        const int read = list.parseGlossaryFile(f.exchangePath, kUser);
        mergeItems(g, list.items);
        save(g);
        state.counters["items"] = read;
        state.counters["glossary"] = double(g.size());
    }
}

// The whole import with the file written at once.
void BM_ImportFile(benchmark::State &state)
{
    const QString target = fixture().dir.filePath(QStringLiteral("merged.vrs"));
    runImport(state, [&](Glossary &g) { g.saveGlossary(target); });
}
BENCHMARK(BM_ImportFile)->Unit(benchmark::kMillisecond);

// The same import as the workspace runs it: what the learner waits for is parsing, merging
// and the snapshot; compressing and writing the file go on in the saver's worker (waited
// for outside the timing).
void BM_ImportFileBackgroundSave(benchmark::State &state)
{
    const QString target = fixture().dir.filePath(QStringLiteral("merged-bg.vrs"));
    BackgroundSaver saver;
    runImport(state, [&](Glossary &g) {
        saver.save(target, g.snapshot());
        state.PauseTiming();
        saver.flush();
        state.ResumeTiming();
    });
}
BENCHMARK(BM_ImportFileBackgroundSave)->Unit(benchmark::kMillisecond);

void BM_MergeOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    TransferList list;
    list.parseGlossaryFile(f.exchangePath, kUser);
    for (auto _ : state) {
        state.PauseTiming();
        Glossary g;
        g.loadGlossary(f.glossaryPath, nullptr);
        state.ResumeTiming();
        mergeItems(g, list.items);
        benchmark::DoNotOptimize(g.size());
    }
}
BENCHMARK(BM_MergeOnly)->Unit(benchmark::kMillisecond);

void BM_SaveMerged(benchmark::State &state)
{
    Fixture &f = fixture();
    TransferList list;
    list.parseGlossaryFile(f.exchangePath, kUser);
    Glossary g;
    g.loadGlossary(f.glossaryPath, nullptr);
    mergeItems(g, list.items);
    const QString target = f.dir.filePath(QStringLiteral("saved.vrs"));
    for (auto _ : state)
        benchmark::DoNotOptimize(g.saveGlossary(target));
}
BENCHMARK(BM_SaveMerged)->Unit(benchmark::kMillisecond);

void BM_ParseFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TransferList list;
        benchmark::DoNotOptimize(list.parseGlossaryFile(f.exchangePath, kUser));
    }
}
BENCHMARK(BM_ParseFile)->Unit(benchmark::kMillisecond);

// Exporting the whole 100,000-expression glossary.
void BM_WriteFile(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::vector<GlossaryEntry> records = makeRecords(kCount, 0);
    const QString path = f.dir.filePath(QStringLiteral("export.vrx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeGlossaryFile(path, records, nullptr, kUser, 45000));
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
