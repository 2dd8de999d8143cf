// The glossary workspace window with 100,000 expressions: opening it (load, level bars,
// list in expression order), search keystrokes and typing new entries through the shown
// window (key event to painted rows), and adding one expression (the glossary is written in
// the background: the CPU column is what the interface thread pays).
// Targets: opening <= 465 ms, every search keystroke < 15 ms, typing new entries: 95% of
// the keystrokes answered within 50 ms.
#include "benchglossary.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/namedvalues.h"
#include "learning/learningstate.h"
#include "widgets/ui/gridview.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace verbo;

namespace {

constexpr int kCount = 100000;

struct Fixture {
    QTemporaryDir dir;
    NamedValues values;
    LearningState learn;

    Fixture()
    {
        resolvePaths(values, dir.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        const std::vector<GlossaryEntry> records = bench::benchGlossary(kCount);
        for (int i = 0; i < kCount; i += 2) {
            LearningItem item;
            item.id = i + 1;
            item.score.fill(i % 40);
            learn.learnItems.push_back(item);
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

// A window as the learner sees it: shown, the search box open.
struct ShownWindow {
    GlossaryWindow window;
    GlossaryPage *tab;

    explicit ShownWindow(const WorkspaceEnvironment &env) : window(env, 0), tab(window.glossaryTab())
    {
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    void openSearch()
    {
        tab->gl_search->trigger();
        (void)QTest::qWaitFor([this] { return !tab->searchTimer.isActive(); }, 5000);
    }

    // What the learner waits for after a key: the key event and everything it sets off
    // (the filter, the model's signals, the view's layout), the posted events, and the paint.
    double keyPress(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, key, modifiers);
        return finish(timer);
    }
    double keyPress(QWidget *target, char letter)
    {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, letter);
        return finish(timer);
    }
    double finish(const QElapsedTimer &timer)
    {
        QCoreApplication::sendPostedEvents();
        window.repaint();
        return double(timer.nsecsElapsed()) / 1e9;
    }
};

// One search keystroke through the real search box: the first letter (most rows match),
// a second letter, and clearing back to the whole list.
enum class Keystroke { FirstLetter, SecondLetter, Clearing };

void searchKeystroke(benchmark::State &state, Keystroke which)
{
    Fixture &f = fixture();
    ShownWindow shown(f.env());
    shown.openSearch();
    QLineEdit *box = shown.tab->inputSearch;
    int rows = 0;
    for (auto _ : state) {
        const double first = shown.keyPress(box, 'e');
        const double second = shown.keyPress(box, 't');
        if (which == Keystroke::SecondLetter)
            rows = shown.tab->gridGloss->rowCount();
        shown.keyPress(box, Qt::Key_Backspace);
        if (which == Keystroke::FirstLetter)
            rows = shown.tab->gridGloss->rowCount();
        const double clearing = shown.keyPress(box, Qt::Key_Backspace);
        if (which == Keystroke::Clearing)
            rows = shown.tab->gridGloss->rowCount();
        state.SetIterationTime(which == Keystroke::FirstLetter    ? first
                               : which == Keystroke::SecondLetter ? second
                                                                  : clearing);
    }
    state.counters["rows"] = rows;
}

void BM_SearchFirstLetter(benchmark::State &state) { searchKeystroke(state, Keystroke::FirstLetter); }
BENCHMARK(BM_SearchFirstLetter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
void BM_SearchSecondLetter(benchmark::State &state) { searchKeystroke(state, Keystroke::SecondLetter); }
BENCHMARK(BM_SearchSecondLetter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
void BM_SearchClearing(benchmark::State &state) { searchKeystroke(state, Keystroke::Clearing); }
BENCHMARK(BM_SearchClearing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The first search letter after the glossary changed (an expression added elsewhere): the
// list's order has to take the new record in first.
void BM_SearchAfterAChange(benchmark::State &state)
{
    Fixture &f = fixture();
    ShownWindow shown(f.env());
    shown.openSearch();
    QLineEdit *box = shown.tab->inputSearch;
    GlossaryDocument &doc = shown.tab->document();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GlossaryEntry added;
        added.id = doc.glossary().highestId() + 1;
        added.expression = QStringLiteral("elsewhere %1").arg(n++);
        added.translation = QStringLiteral("máshol");
        doc.addEntry(added);
        state.ResumeTiming();
        state.SetIterationTime(shown.keyPress(box, 'e'));
        state.PauseTiming();
        shown.keyPress(box, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    doc.flush();
}
BENCHMARK(BM_SearchAfterAChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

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

// Typing fast into the shown window: a new entry, its expression and translation key by key,
// posted with Enter, one entry after another while the earlier ones are still being written.
// Every keystroke is one sample; the counters give the 95th percentile and the worst.
void BM_TypingNewEntries(benchmark::State &state)
{
    Fixture &f = fixture();
    ShownWindow shown(f.env());
    GlossaryPage *tab = shown.tab;
    std::vector<double> samples, letters, news, posts;
    int n = 0;
    for (auto _ : state) {
        double total = 0;
        auto key = [&](double t) {
            samples.push_back(t);
            total += t;
        };
        auto letter = [&](double t) {
            key(t);
            letters.push_back(t);
        };
        key(shown.keyPress(tab->gridGloss, Qt::Key_N, Qt::ControlModifier));
        news.push_back(samples.back());
        for (QChar c : QStringLiteral("typed %1 word").arg(n++))
            letter(shown.keyPress(tab->inputExpr, c.toLatin1()));
        for (QChar c : QStringLiteral("gepelt szo"))
            letter(shown.keyPress(tab->inputTrans, c.toLatin1()));
        const double post = shown.keyPress(tab->inputTrans, Qt::Key_S, Qt::ControlModifier);
        samples.push_back(post);
        posts.push_back(post);
        state.SetIterationTime(total + post);
    }
    tab->flushSaves();
    auto percentile = [](std::vector<double> &v, int p) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * size_t(p) / 100)] * 1000;
    };
    state.counters["p95_ms"] = percentile(samples, 95);
    state.counters["max_ms"] = percentile(samples, 100);
    state.counters["letter_p95_ms"] = percentile(letters, 95);
    state.counters["new_p50_ms"] = percentile(news, 50);
    state.counters["post_p50_ms"] = percentile(posts, 50);
    state.counters["post_max_ms"] = percentile(posts, 100);
    state.counters["keys"] = double(samples.size());
    state.counters["expressions"] = double(tab->glossary().size());
}
BENCHMARK(BM_TypingNewEntries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
