// The whole program at 100,000 expressions, started as the learner starts it, with every
// window the learner opens on top of the glossary window:
// - opening the glossary window (reading the glossary once, listing it);
// - opening the Learning Centre or the flashcards while the glossary window is open (the
//   entries are in memory already: no file is read);
// - an edit made in one window shown in a second open window;
// - the resident memory of the program with the three windows open.
// Targets: glossary window <= 465 ms, Learning Centre and flashcards < 300 ms each, an edit
// shown in the second window < 20 ms, memory < 250 MB.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "benchglossary.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "learning/ui/flashcardwindow.h"
#include "widgets/ui/gridview.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

constexpr int kCount = 100000;

void writeGlossary()
{
    NamedValues values;
    resolvePaths(values);
    ensureFolders(values);
    const std::vector<GlossaryEntry> records = bench::benchGlossary(kCount);
    FileHeader header = newHeader(kKindGlossary);
    saveGlossaryFile(values.getValue(QLatin1String(names::MyGlossary)), header, records);
}

// Resident memory of this process in bytes.
double residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

struct Program {
    std::unique_ptr<SessionWindow> hidden;
    std::unique_ptr<Application> data;

    Program()
    {
        writeGlossary();
        hidden = std::make_unique<SessionWindow>();
        data = std::make_unique<Application>(hidden.get());
        Application::StartOptions options;
        options.minimized = true;
        options.showTrayIcon = false;
        options.registerShell = false;
        data->create(options);
        data->config().setConfigText(kCfgUserName, QStringLiteral("Bench"));
        data->config().setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        data->config().setConfigText(kCfgTargetLanguage, QStringLiteral("EN"));
    }
    ~Program()
    {
        data.reset();
        hidden.reset();
    }

    QWidget *open(ToolWindowKind kind)
    {
        data->windows().open(kind, 0);
        QWidget *w = data->windows().window(kind);
        if (w)
            (void)QTest::qWaitForWindowExposed(w, 5000);
        return w;
    }

    void close(ToolWindowKind kind)
    {
        if (QWidget *w = data->windows().window(kind)) {
            w->close();
            (void)QTest::qWaitFor([&] { return !data->windows().exists(kind); }, 5000);
        }
    }
};

Program &program()
{
    static Program p;
    return p;
}

void BM_OpenGlossaryWindow(benchmark::State &state)
{
    Program &p = program();
    for (auto _ : state) {
        p.open(ToolWindowKind::Glossary);
        state.PauseTiming();
        p.close(ToolWindowKind::Glossary);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGlossaryWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void openBesideGlossary(benchmark::State &state, ToolWindowKind kind)
{
    Program &p = program();
    p.open(ToolWindowKind::Glossary);
    for (auto _ : state) {
        if (!p.open(kind))
            state.SkipWithError("the window did not open");
        state.PauseTiming();
        p.close(kind);
        state.ResumeTiming();
    }
}

void BM_OpenLearningCentreBesideGlossary(benchmark::State &state)
{
    openBesideGlossary(state, ToolWindowKind::LearningCentre);
}
BENCHMARK(BM_OpenLearningCentreBesideGlossary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFlashcardsBesideGlossary(benchmark::State &state) { openBesideGlossary(state, ToolWindowKind::Flashcards); }
BENCHMARK(BM_OpenFlashcardsBesideGlossary)->Unit(benchmark::kMillisecond)->Iterations(3);

// An expression changed through the flashcards' side (the shared document) and shown in the
// open glossary window's list: the change signals, the row's update and a repaint.
void BM_EditShownInSecondWindow(benchmark::State &state)
{
    Program &p = program();
    auto *glossaryWindow = qobject_cast<GlossaryWindow *>(p.open(ToolWindowKind::Glossary));
    p.open(ToolWindowKind::Flashcards);
    GlossaryDocument &doc = p.data->glossaryDocument();
    GridView *grid = glossaryWindow->glossaryTab()->gridGloss;
    grid->selectRow(5);
    const qint32 id = grid->glossary(5).id;
    int n = 0;
    for (auto _ : state) {
        GlossaryEntry entry = doc.glossary().findById(id);
        entry.translation = QStringLiteral("changed %1").arg(++n);
        doc.replaceEntry(entry);
        glossaryWindow->repaint();
        if (grid->glossary(5).translation != entry.translation)
            state.SkipWithError("the change did not reach the glossary window");
    }
    doc.flush();
}
BENCHMARK(BM_EditShownInSecondWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The program's memory with the glossary window, the Learning Centre and the flashcards open.
void BM_MemoryWithThreeWindows(benchmark::State &state)
{
    Program &p = program();
    for (auto _ : state) {
        p.open(ToolWindowKind::Glossary);
        p.open(ToolWindowKind::LearningCentre);
        p.open(ToolWindowKind::Flashcards);
    }
    state.counters["MB"] = residentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryWithThreeWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // a home of its own: the learner's data stays untouched
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
