// Speed of the glossary grid with 100,000 expressions: filling, sorting by Expression
// (locale-aware) and by Created, and repainting a screenful while scrolling.
// Targets: fill < 150 ms, sort < 250 ms, a screenful < 16 ms.
#include "benchmain.h"
#include "widgets/ui/gridview.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace verbo;

namespace {

constexpr int kRows = 100000;

QString randomWord(QRandomGenerator &random)
{
    // Accented letters are mixed in so the locale-aware sort by Expression has real work to do.
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzáéíóöőúüűñABCDEFGHIJKLMNOPRSTUVZ");
    // Words are 4 to 13 characters long, because bounded(10) yields 0 to 9.
    const int length = 4 + int(random.bounded(10));
    QString word;
    word.reserve(length);
    for (int i = 0; i < length; ++i)
        word += letters.at(int(random.bounded(letters.size())));
    return word;
}

const std::vector<GlossaryEntry> &glossary()
{
    // Built once on the first call from the fixed seed 42, so every benchmark and every run sees
    // the same 100,000 rows.
    static const std::vector<GlossaryEntry> rows = [] {
        QRandomGenerator random(42);
        std::vector<GlossaryEntry> out;
        out.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            GlossaryEntry g;
            g.id = i + 1;
            g.status = int(random.bounded(0x400));
            // Rows whose index is divisible by 3 (0, 3, 6, ...) get a two-word expression; the
            // others get one word.
            g.expression = randomWord(random) + (i % 3 ? QString() : QStringLiteral(" ") + randomWord(random));
            g.translation = randomWord(random);
            if (i % 4 == 0)
                g.comment = randomWord(random) + QStringLiteral("\r\n") + randomWord(random);
            if (i % 5 == 0)
                g.sentences = randomWord(random) + QStringLiteral(" ") + randomWord(random) + QStringLiteral(".\r\n") +
                              randomWord(random) + QStringLiteral(".");
            if (i % 7 == 0)
                g.derived = randomWord(random);
            g.author = QStringLiteral("Learner");
            // Created is a random value from 40000 up to 48000; modified copies it.
            g.created = 40000 + random.bounded(8000.0);
            g.modified = g.created;
            out.push_back(g);
        }
        return out;
    }();
    return rows;
}

// A grid set up as the glossary list, shown off screen.
struct GlossaryGrid {
    GridView grid;
    GlossaryGrid()
    {
        grid.resize(800, 600);
        setup();
        grid.show();
    }
    // Sets the grid up as the glossary list with eight columns. Column 1 is bold, columns 3 to 7
    // are italic, and columns 4, 6 and 7 are hidden.
    void setup()
    {
        grid.setup(KtGridGlossary);
        const int widths[8] = {80, 100, 150, 150, 150, 150, 150, 150};
        for (int i = 0; i < 8; ++i) {
            GridColumn c;
            c.caption = QStringLiteral("Column %1").arg(i);
            c.defaultWidth = widths[i];
            c.bold = i == 1;
            c.italic = i >= 3;
            c.visibility = (i == 4 || i >= 6) ? KtColumnHidden : KtColumnVisible;
            grid.setColumn(i, c);
        }
    }
    void fill()
    {
        for (const GlossaryEntry &g : glossary())
            grid.addGlossary(g);
    }
};

void BM_FillGlossary(benchmark::State &state)
{
    GlossaryGrid g;
    // The shared rows are built here, before the loop, so their one-time cost does not fall into
    // the first timed fill.
    glossary();
    for (auto _ : state) {
        state.PauseTiming();
        // The setup runs with timing paused before each fill; the rows counter reports the grid's
        // row count after the last round.
        g.setup();
        state.ResumeTiming();
        g.fill();
        QCoreApplication::processEvents(); // the view lays the rows out
    }
    state.counters["rows"] = g.grid.rowCount();
}
BENCHMARK(BM_FillGlossary)->Unit(benchmark::kMillisecond)->Iterations(5);

void sortBy(benchmark::State &state, int column)
{
    GlossaryGrid g;
    g.fill();
    g.grid.selectRow(kRows / 2);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Setting the sort column to -1 with timing paused puts the same starting point before
        // each timed sort.
        g.grid.setSort(-1, Qt::AscendingOrder);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        g.grid.setSort(column, Qt::AscendingOrder);
        // Event processing is inside the timing, so the view's work after the sort is counted.
        QCoreApplication::processEvents();
    }
}

void BM_SortByExpression(benchmark::State &state) { sortBy(state, 1); }
BENCHMARK(BM_SortByExpression)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ResortByCreated(benchmark::State &state) { sortBy(state, 5); }
BENCHMARK(BM_ResortByCreated)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollAndRepaintScreenful(benchmark::State &state)
{
    GlossaryGrid g;
    g.fill();
    g.grid.setSort(1, Qt::AscendingOrder);
    // open the sentences of the rows on the way, as a learner reading them would
    for (int i = 0; i < 2000; i += 5)
        g.grid.expand(g.grid.gridModel()->index(i, 0));
    g.grid.selectRow(3);
    QCoreApplication::processEvents();
    QWidget *viewport = g.grid.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = g.grid.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Steps one viewport height at a time through 90 positions, then wraps around. With a
        // 600-pixel viewport the values are 0, 600, ... up to 53400, then 0 again.
        bar->setValue((step++ % 90) * viewport->height());
        QPainter painter(&image);
        // Renders into an offscreen image, so each round times painting one screenful without
        // showing anything.
        viewport->render(&painter);
    }
    // The rows on screen are the viewport height divided by the row height, rounded down.
    state.counters["rows_on_screen"] = viewport->height() / GridView::kRowHeight;
}
BENCHMARK(BM_ScrollAndRepaintScreenful)->Unit(benchmark::kMillisecond);

// The header menu's "Size to fit" over the visible columns measures every row.
void BM_SizeVisibleColumnsToFit(benchmark::State &state)
{
    GlossaryGrid g;
    g.fill();
    // Each round fits the visible columns of the filled grid again.
    for (auto _ : state)
        g.grid.sizeVisibleToFit();
}
BENCHMARK(BM_SizeVisibleColumnsToFit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return verbo::bench::runGuiBenchmarks(argc, argv); }
