// The Notes tab with 1,000 notes, one of them 48,000 characters of formatted text:
// opening that note (read, decipher, parse the RTF, show it), saving it (the interface
// thread's part: the RTF and the hand-over to the background writer), switching between
// two notes of the list, and the tab's first show.
// Targets: opening < 50 ms, saving < 30 ms, switching < 60 ms, first show < 100 ms.
#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"
#include "core/rtf.h"
#include "widgets/ui/gridview.h"
#include "workspace/notecatalog.h"
#include "workspace/ui/notespage.h"
#include "workspace/ui/plainpasteedit.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <memory>

using namespace verbo;

namespace {

constexpr int kNotes = 1000;

// A note as learners write them: paragraphs of words, some bold, italic, coloured or
// larger, some bullet lists; characters characters long.
QByteArray formattedNote(int characters, quint32 seed)
{
    QRandomGenerator rng(seed);
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    int words = 0;
    while (doc.characterCount() < characters) {
        QString word;
        const int n = 2 + int(rng.bounded(8));
        for (int i = 0; i < n; ++i)
            word += QLatin1Char(letters[rng.bounded(i == 0 ? 26 : 12)]);
        QTextCharFormat f = plain;
        switch (rng.bounded(12)) {
        case 0:
            f.setFontWeight(QFont::Bold);
            break;
        case 1:
            f.setFontItalic(true);
            break;
        case 2:
            f.setForeground(QColor(0xcc, 0, 0));
            break;
        case 3:
            f.setFontPointSize(14);
            break;
        default:
            break;
        }
        c.insertText(word, f);
        c.insertText(QStringLiteral(" "), plain);
        if (++words % 14 == 0) {
            c.insertBlock();
            if (rng.bounded(5) == 0) {
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListDisc);
                c.createList(list);
            }
        }
    }
    QTextCursor cut(&doc);
    cut.setPosition(characters);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    return writeRtf(&doc);
}

struct Fixture {
    QTemporaryDir dir;
    NamedValues values;
    qint32 bigId = 0;

    Fixture()
    {
        resolvePaths(values, dir.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        NoteCatalog catalog(values.getValue(QLatin1String(names::MyNoteCatalog)),
                            values.getValue(QLatin1String(names::NoteDir)));
        const QByteArray small = formattedNote(600, 1);
        for (int i = 0; i < kNotes; ++i) {
            const NoteCatalogEntry entry = catalog.addNote(QStringLiteral("Note %1").arg(i));
            catalog.writeNoteText(entry.id, i == kNotes - 1 ? formattedNote(NotesPage::kMaxNoteCharacters, 2) : small);
        }
        bigId = catalog.entries().front().id; // the newest, on top
        catalog.save();
        catalog.flush();
    }

    WorkspaceEnvironment env()
    {
        WorkspaceEnvironment e;
        e.values = &values;
        return e;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The page as the window shows it, on its first note (the big one).
struct ShownPage {
    NotesPage page;
    explicit ShownPage(WorkspaceEnvironment env) : page(std::move(env))
    {
        page.resize(900, 620);
        page.show();
        QCoreApplication::processEvents();
    }
};

void BM_OpenLargeNote(benchmark::State &state)
{
    ShownPage shown(fixture().env());
    NotesPage &page = shown.page;
    for (auto _ : state) {
        page.loadNote();
        page.note_rtf->viewport()->repaint(); // laid out and drawn
    }
    state.counters["characters"] = page.note_rtf->document()->characterCount() - 1;
}
BENCHMARK(BM_OpenLargeNote)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveLargeNote(benchmark::State &state)
{
    ShownPage shown(fixture().env());
    NotesPage &page = shown.page;
    for (auto _ : state) {
        page.note_rtf->document()->setModified(true);
        page.saveNote();
        state.PauseTiming();
        page.catalog().flush(); // the write itself happens on the worker thread
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveLargeNote)->Unit(benchmark::kMillisecond)->Iterations(20);

// From one note of the list to another (each edited, so each is saved), as a click on the
// list does: between two short notes (argument 0), or between the 48,000-character note
// and a short one (argument 1).
void BM_SwitchNotes(benchmark::State &state)
{
    ShownPage shown(fixture().env());
    NotesPage &page = shown.page;
    const int first = state.range(0) ? 0 : 1;
    int row = first;
    for (auto _ : state) {
        page.note_rtf->document()->setModified(true);
        page.gridNote->selectRow(row);
        page.note_rtf->viewport()->repaint();
        row = row == first ? 500 : first;
        state.PauseTiming();
        page.catalog().flush();
        state.ResumeTiming();
    }
    state.counters["notes"] = page.gridNote->rowCount();
}
BENCHMARK(BM_SwitchNotes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        auto shown = std::make_unique<ShownPage>(fixture().env());
        shown->page.repaint();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond)->Iterations(10);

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
