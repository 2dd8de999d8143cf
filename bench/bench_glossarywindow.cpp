// The glossary workspace window with 100,000 expressions: opening it (load, level bars,
// list in expression order), one keystroke of the search box rebuilding the list, and
// adding one expression (the glossary is written in the background: the CPU column is
// what the interface thread pays).
// Targets: opening < 1.0 s, a keystroke < 30 ms.
#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"
#include "learning/learningstate.h"
#include "widgets/ui/gridview.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

constexpr int kCount = 100000;

QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    const int n = minLength + int(rng.bounded(maxLength - minLength + 1));
    QString w;
    for (int i = 0; i < n; ++i)
        w += QLatin1Char(letters[rng.bounded(i == 0 ? 26 : 12)]);
    return w;
}

struct Fixture {
    QTemporaryDir dir;
    NamedValues values;
    LearningState learn;

    Fixture()
    {
        resolvePaths(values, dir.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        QRandomGenerator rng(7);
        std::vector<GlossaryEntry> records;
        records.reserve(kCount);
        for (int i = 0; i < kCount; ++i) {
            GlossaryEntry r;
            r.id = i + 1;
            r.expression = word(rng, 3, 9) + QLatin1Char(' ') + word(rng, 2, 8) + QString::number(i);
            r.translation = word(rng, 3, 12);
            if (i % 3 == 0)
                r.sentences = word(rng, 3, 8) + QLatin1Char(' ') + r.expression + QLatin1String(".\r\n");
            r.author = QStringLiteral("Bench");
            r.created = 45000 + i / 1000.0;
            r.modified = r.created;
            records.push_back(std::move(r));
            if (i % 2 == 0) {
                LearningItem item;
                item.id = i + 1;
                item.score.fill(i % 40);
                learn.learnItems.push_back(item);
            }
        }
        FileHeader header = newHeader(kKindGlossary);
        saveGlossaryFile(values.getValue(QLatin1String(names::MyGlossary)), header, records);
        // no sample offer
        values.setValue(QStringLiteral("MyPublicInfo"), QString());
    }

    WorkspaceEnvironment env()
    {
        WorkspaceEnvironment e;
        e.values = &values;
        e.configText = [](int n) {
            return n == 100   ? QStringLiteral("Bench")
                   : n == 101 ? QStringLiteral("HU")
                   : n == 102 ? QStringLiteral("EN")
                              : QString();
        };
        e.levelOf = levelLookupFor(learn);
        return e;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenWorkspace(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        GlossaryWindow window(f.env(), 0);
        benchmark::DoNotOptimize(window.glossaryTab()->gridGloss->rowCount());
    }
}
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing "e", "et", "eta" ... : every keystroke rebuilds the list with the longer filter.
void BM_SearchKeystroke(benchmark::State &state)
{
    Fixture &f = fixture();
    GlossaryWindow window(f.env(), 0);
    GlossaryPage *tab = window.glossaryTab();
    const QStringList filters{QStringLiteral("e"), QStringLiteral("et"), QStringLiteral("eta"), QStringLiteral("et"),
                              QString()};
    int step = 0;
    for (auto _ : state)
        tab->rebuildList(filters.at(step++ % filters.size()));
    state.counters["rows"] = tab->gridGloss->rowCount();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// One expression added and saved through the window, as the learner does it.
void BM_AddExpression(benchmark::State &state)
{
    Fixture &f = fixture();
    GlossaryWindow window(f.env(), 0);
    GlossaryPage *tab = window.glossaryTab();
    int n = 0;
    for (auto _ : state) {
        tab->gl_new->trigger();
        tab->inputExpr->setText(QStringLiteral("added expression %1").arg(n++));
        tab->gl_post->trigger();
        state.PauseTiming();
        tab->flushSaves(); // the write itself happens on the worker thread
        state.ResumeTiming();
    }
    state.counters["expressions"] = double(tab->glossary().size());
}
BENCHMARK(BM_AddExpression)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
