// Voice states of a large glossary against a large voice catalog, what one change of that
// catalog costs the interface thread, and decoding one voice file.
#include "core/datafile.h"
#include "speech/voicecatalog.h"
#include "speech/voicefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace verbo;

namespace {

QByteArray fileName(int i, int voice) { return QByteArray::number(i * 2 + voice).rightJustified(32, '0'); }

// 150,000 catalogued texts in every state (10,000 of them ready with their two files on
// disk) and 100,000 glossary records, each with one sentence line.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<VoiceCatalog> catalog;
    std::vector<GlossaryEntry> glossary;

    Fixture()
    {
        const QString voiceDir = dir.filePath(QStringLiteral("a"));
        QDir().mkpath(voiceDir);
        std::vector<VoiceCatalogEntry> entries;
        entries.reserve(150000);
        for (int i = 0; i < 150000; ++i) {
            VoiceCatalogEntry e{QStringLiteral("expression number %1").arg(i), "EN", {}, double(i % 3)};
            if (i % 15 == 0) {
                e.files = fileName(i, 0) + ',' + fileName(i, 1);
                e.date = 45000;
                for (int v = 0; v < 2; ++v) {
                    QFile f(voiceDir + QLatin1Char('/') + QLatin1String(fileName(i, v)));
                    (void)f.open(QIODevice::WriteOnly);
                }
            }
            entries.push_back(std::move(e));
        }
        FileHeader header = newHeader(kKindVoiceCatalog);
        saveVoiceCatalogFile(dir.filePath(QStringLiteral("1.vrs")), header, entries);
        catalog = std::make_unique<VoiceCatalog>(VoiceCatalog::Options{dir.filePath(QStringLiteral("1.vrs")), voiceDir,
                                                                       [] { return QStringLiteral("EN"); }});
        glossary.resize(100000);
        for (int i = 0; i < 100000; ++i) {
            glossary[std::size_t(i)].expression = QStringLiteral("expression number %1").arg(i * 3 / 2);
            glossary[std::size_t(i)].sentences = QStringLiteral("expression number %1").arg(i + 200000);
        }
    }
};

Fixture &sharedFixture()
{
    static Fixture f;
    return f;
}

void BM_GetVoiceState_100k_vs_150k(benchmark::State &state)
{
    Fixture &fixture = sharedFixture();
    for (auto _ : state) {
        VoiceCatalog::FolderSnapshot snapshot(*fixture.catalog);
        qint32 all = 0;
        for (GlossaryEntry &g : fixture.glossary) {
            getVoiceState(g.status, g.expression, g.sentences, VoiceModeFiles, *fixture.catalog);
            all |= g.status;
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GetVoiceState_100k_vs_150k)->Unit(benchmark::kMillisecond);

// One change (the voice timer marks an entry sent) as the interface thread pays for it: the
// snapshot handed to the worker. The write itself is waited for outside the timing.
void BM_CatalogChange_150k(benchmark::State &state)
{
    VoiceCatalog &catalog = *sharedFixture().catalog;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog.markSent(QStringLiteral("expression number %1").arg(3 * (i++ % 1000) + 1)));
        state.PauseTiming();
        catalog.flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogChange_150k)->Unit(benchmark::kMicrosecond)->Iterations(20);

// An import cataloguing 10,000 new texts in a row into the 150,000-entry catalog: the
// interface thread's part, while the worker keeps writing the file.
void BM_CatalogAdd10k_150k(benchmark::State &state)
{
    VoiceCatalog &catalog = *sharedFixture().catalog;
    static int run = 0;
    for (auto _ : state) {
        ++run;
        for (int i = 0; i < 10000; ++i)
            catalog.add(QStringLiteral("imported %1 %2").arg(run).arg(i));
        state.PauseTiming();
        catalog.flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogAdd10k_150k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole write of the catalog file, for comparison: what a change cost the interface
// thread when it wrote the file itself.
void BM_CatalogWrite_150k(benchmark::State &state)
{
    VoiceCatalog &catalog = *sharedFixture().catalog;
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog.save());
}
BENCHMARK(BM_CatalogWrite_150k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeVoiceFile_30KB(benchmark::State &state)
{
    VoiceInfo info;
    info.version = QStringLiteral("1.0");
    info.audio.resize(30 * 1024);
    QRandomGenerator gen(7);
    for (char &c : info.audio)
        c = char(gen.bounded(256)); // MP3 data hardly compresses
    const QByteArray file = encodeVoiceFile(info);
    for (auto _ : state) {
        const VoiceInfo decoded = decodeVoiceFile(file);
        benchmark::DoNotOptimize(decoded.audio.size());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_DecodeVoiceFile_30KB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
