// The Learning Centre on a 100,000-expression glossary with three years of practice:
// opening the window (reading the glossary, synchronising the items, composing the lesson)
// and one answered question (judging, booking, saving the learning file, redrawing).
#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/randomsource.h"
#include "learning/exercises.h"
#include "learning/learningstate.h"
#include "learning/ui/learningcentrewindow.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

// The ids run 1..kCount in both the glossary and the learning items, so each learning item has its
// glossary entry.
constexpr int kCount = 100000;
// This gives 1,095 days of history.
constexpr int kDays = 3 * 365;

// Built once (see theFixture) and shared by both benchmarks, so the learning state keeps the
// answers of earlier iterations.
struct Fixture {
    QTemporaryDir dir;
    QString glossaryPath;
    QString learnPath;
    BackgroundSaver saver;
    LearningState state;
    // The window's clock, read through env.tick at each call; BM_AnswerQuestion moves it on by
    // 1500 before every answer.
    qint64 tick = 1000000;

    Fixture()
    {
        glossaryPath = dir.filePath(QStringLiteral("0.vrs"));
        learnPath = dir.filePath(QStringLiteral("6.vrs"));
        QRandomGenerator rng(11);
        std::vector<GlossaryEntry> records;
        records.reserve(kCount);
        for (int i = 0; i < kCount; ++i) {
            GlossaryEntry r;
            r.id = i + 1;
            r.expression = QStringLiteral("expression %1 %2").arg(i).arg(rng.bounded(1000));
            r.translation = QStringLiteral("translation %1").arg(rng.bounded(80000));
            // i / 100 gives a hundred entries per created value: entries 0..99 share 45000, and
            // entry 99999 gets 45999.
            r.created = 45000 + i / 100;
            records.push_back(r);
        }
        FileHeader header = newHeader(kKindGlossary);
        saveGlossaryFile(glossaryPath, header, records);
        for (int i = 0; i < kCount; ++i) {
            LearningItem item;
            item.id = i + 1;
            for (int k = 0; k < kExerciseCount; ++k)
                item.score[size_t(k)] = (i + k) % 5 == 0 ? kUnseenScore : int(rng.bounded(46)) - 10;
            state.learnItems.push_back(item);
        }
        const DateTime today = 46183;
        // d counts down, so learnDays is appended oldest first, from today - 1095 to today - 1.
        for (int d = kDays; d > 0; --d) {
            LearningDay day;
            day.date = today - d;
            day.netTimeMs = 600000;
            for (int k = 0; k < kExerciseCount; ++k)
                day.task[size_t(k)] = {int(rng.bounded(900)), 10, 7};
            state.learnDays.push_back(day);
        }
        state.saveLearn(learnPath);
    }

    std::unique_ptr<LearningCentreWindow> open()
    {
        LearningCentreWindow::Environment env;
        env.state = &state;
        env.glossaryPath = glossaryPath;
        env.random = std::make_shared<StdRandomSource>(3);
        env.tick = [this] { return tick; };
        env.now = [] { return DateTime(46183.5); };
        // As the program does: the snapshot on this thread, the file written by the saver.
        env.save = [this](QString *) {
            saver.save(learnPath, state.learnStream());
            return true;
        };
        env.configText = [](int no) { return no == 101 ? QStringLiteral("EN") : QStringLiteral("DE"); };
        env.voiceMode = [] { return 0; };
        env.playSound = [](int) {};
        // Runs the continuation at once, so no delay the window asks for adds to the measured
        // time.
        env.wait = [](int, const std::function<void()> &then) { then(); };
        auto w = std::make_unique<LearningCentreWindow>(std::move(env), 0);
        w->show();
        return w;
    }
};

Fixture &theFixture()
{
    static Fixture f;
    return f;
}

void BM_OpenLearningCentre(benchmark::State &st)
{
    Fixture &f = theFixture();
    // w is destroyed at the end of each iteration, so closing the previous window is timed along
    // with opening the next.
    for (auto _ : st) {
        auto w = f.open();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.get());
    }
}
BENCHMARK(BM_OpenLearningCentre)->Unit(benchmark::kMillisecond)->Iterations(3);

// One answer of exercise 3 (five options), from the click to the next question.
void BM_AnswerQuestion(benchmark::State &st)
{
    Fixture &f = theFixture();
    auto w = f.open();
    for (auto _ : st) {
        // When no exercise is running (before the first answer, or after one ends), a new one is
        // started with timing paused, so only answering is measured.
        if (!w->running()) {
            st.PauseTiming();
            w->startExercise(kExSelectTranslation);
            st.ResumeTiming();
        }
        f.tick += 1500;
        // Queued before the answer, so a popup the answer brings up is met with Cancel and does
        // not wait for a click.
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        Answer a;
        // Choosing the asked id answers every question correctly.
        a.chosenId = w->run().question().askedId;
        w->submitAnswer(a);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AnswerQuestion)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
