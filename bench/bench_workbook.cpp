// The Workbook with a glossary of 100,000 expressions, half of them with two derived
// forms, and pages of 48,000 characters: building the lookup trie, searching a page
// (the lookup itself), the whole lookup as the learner runs it (copy, search, marking, the
// marked page back in the editor and the words list), and switching between two full pages.
// Targets: building < 300 ms (off the interface thread when the glossary changes), search
// < 50 ms, search with marking < 150 ms, switching pages < 80 ms.
#include "benchglossary.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/namedvalues.h"
#include "widgets/ui/gridview.h"
#include "workspace/glossarylookup.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workbookpage.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

constexpr int kExpressions = 100000;

std::vector<GlossaryEntry> glossaryWithDerivedForms()
{
    std::vector<GlossaryEntry> records = bench::benchGlossary(kExpressions);
    QRandomGenerator rng(11);
    for (size_t i = 0; i < records.size(); i += 2)
        records[i].derived = bench::word(rng, 4, 10) + QLatin1String("\r\n") + bench::word(rng, 4, 10) +
                             QString::number(i) + QLatin1String("\r\n");
    return records;
}

const std::vector<GlossaryEntry> &glossary()
{
    static const std::vector<GlossaryEntry> records = glossaryWithDerivedForms();
    return records;
}

// A page of reading: made-up words with, every eighth word, an expression or a derived form
// of the glossary, in paragraphs; characters long.
QString pageText(int characters, quint32 seed)
{
    QRandomGenerator rng(seed);
    const auto &records = glossary();
    QString text;
    int words = 0;
    while (text.size() < characters) {
        if (++words % 8 == 0) {
            const GlossaryEntry &r = records[rng.bounded(quint32(records.size()))];
            text += r.derived.isEmpty() ? r.expression : r.derived.section(QLatin1String("\r\n"), 0, 0);
        } else {
            text += bench::word(rng, 2, 9);
        }
        text += words % 60 == 0 ? QLatin1String(".\n") : QLatin1String(" ");
    }
    return text.left(characters);
}

struct Fixture {
    QTemporaryDir dir;
    NamedValues values;
    GlossaryDocument document;

    Fixture()
    {
        resolvePaths(values, dir.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        document.edit().setRecords(glossary());
        document.commitBulkChange();
    }
    WorkspaceEnvironment env()
    {
        WorkspaceEnvironment e;
        e.values = &values;
        e.glossary = &document;
        return e;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The tab as the window shows it, with two pages of 48,000 characters.
struct ShownPage {
    WorkbookPage page;
    explicit ShownPage(WorkspaceEnvironment env) : page(std::move(env), &fixture().document)
    {
        page.resize(1000, 700);
        if (page.catalog().count() < 2) {
            for (quint32 seed : {1u, 2u}) {
                page.addPage();
                page.mirrorbookField->setPlainText(pageText(WorkbookPage::kMaxPageCharacters, seed));
                page.bookField->setPlainText(pageText(WorkbookPage::kMaxPageCharacters, seed + 10));
                page.savePage();
            }
            page.gridFile->selectRow(0);
        }
        page.show();
        QCoreApplication::processEvents();
        page.lookupIndex().current();
    }
};

void BM_BuildLookup(benchmark::State &state)
{
    const std::vector<LookupSource> sources = lookupSources(glossary());
    qsizetype terms = 0, nodes = 0;
    for (auto _ : state) {
        const auto index = LookupIndex::build(sources);
        terms = index->termCount();
        nodes = index->nodeCount();
    }
    state.counters["terms"] = double(terms);
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_BuildLookup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchPage(benchmark::State &state)
{
    const auto index = LookupIndex::build(lookupSources(glossary()));
    const QString page = pageText(WorkbookPage::kMaxPageCharacters, 1);
    const LookupMode mode = state.range(0) ? LookupMode::Contains : LookupMode::ExactMatch;
    size_t found = 0, marks = 0;
    for (auto _ : state) {
        const LookupResult r = index->search(lookupLowerCase(page), mode);
        found = r.terms.size();
        marks = r.marks.size();
    }
    state.counters["terms found"] = double(found);
    state.counters["marks"] = double(marks);
}
BENCHMARK(BM_SearchPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LookupWithMarking(benchmark::State &state)
{
    ShownPage shown(fixture().env());
    size_t marks = 0;
    for (auto _ : state) {
        marks = shown.page.lookupPage().marks.size();
        shown.page.mirrorbookField->viewport()->repaint(); // laid out and drawn
    }
    state.counters["marks"] = double(marks);
    state.counters["words"] = shown.page.gridWordlist->rowCount();
}
BENCHMARK(BM_LookupWithMarking)->Unit(benchmark::kMillisecond)->Iterations(10);

// From one full page to the other, each edited so that each is written, as a click on the
// list does.
void BM_SwitchPages(benchmark::State &state)
{
    ShownPage shown(fixture().env());
    WorkbookPage &page = shown.page;
    int row = 1;
    for (auto _ : state) {
        page.mirrorbookField->document()->setModified(true);
        page.bookField->document()->setModified(true);
        page.gridFile->selectRow(row);
        page.mirrorbookField->viewport()->repaint();
        row = 1 - row;
        state.PauseTiming();
        page.catalog().flush(); // the writes themselves happen on the worker thread
        state.ResumeTiming();
    }
    state.counters["characters"] = page.mirrorbookField->document()->characterCount() - 1;
}
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond)->Iterations(20);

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
