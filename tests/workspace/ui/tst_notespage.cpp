// The Notes tab driven through its actions, with queued popup answers and file names:
// adding, choosing, deleting, the formatting toolbar and its follow-up, the 48,000
// character cut, notes kept across windows, the .vrn import and export, Save As RTF, the
// transfer folder's notes and the tray's "New Note".
#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/rtf.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/noteexchange.h"
#include "workspace/noteformat.h"
#include "workspace/transfer.h"
#include "workspace/ui/colorpalette.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/notespage.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/transferwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace verbo;

namespace {

// Each test builds its own Workspace, so the named values, folders and note files live under a
// fresh temporary home and start empty. Members are destroyed in reverse order: the window goes
// first, then the values it points to, then the home directory.
struct Workspace {
    // Declared first, so it is destroyed last, after the window and values that use paths inside
    // it.
    QTemporaryDir home;
    NamedValues values;
    // Declared last, so it is destroyed before values, which the window reaches through
    // env.values.
    std::unique_ptr<GlossaryWindow> window;

    Workspace()
    {
        // Paths are resolved under the temporary home before ensureFolders runs on them.
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        values.setValue(QStringLiteral("MyPublicInfo"), QString());
    }
    // Each call replaces any earlier window with a new GlossaryWindow on the same values. Closing
    // and reopening this way is how notes kept across windows are checked. The returned page
    // belongs to the window and is invalid after the next open or close.
    NotesPage *open(int start = GlossaryWindow::TabNotes)
    {
        // The old window is destroyed before the new one is built on the same values.
        window.reset();
        WorkspaceEnvironment env;
        env.values = &values;
        // The lambda answers number 100 with "Tester", 101 with "HU" and any other number with
        // "EN".
        env.configText = [](int n) {
            return n == 100 ? QStringLiteral("Tester") : n == 101 ? QStringLiteral("HU") : QStringLiteral("EN");
        };
        window = std::make_unique<GlossaryWindow>(env, start);
        window->show(); // laid out as the learner sees it
        return window->notesTab();
    }
    // The window goes as the learner closes it.
    void close()
    {
        window->close();
        window.reset();
    }
    QString path(const char *name) const { return values.getValue(QString::fromLatin1(name)); }
    // Joins a file name to the folder stored under names::TransferDir, where the transfer tests
    // drop their .vrn files.
    QString transfer(const QString &file) const { return QDir(path(names::TransferDir)).filePath(file); }
};

// Gives the grid's text2 column in row order, top row first. The tests expect the newest note on
// top, e.g. {"newer", "older"}.
QStringList titles(NotesPage *notes)
{
    QStringList list;
    for (int i = 0; i < notes->gridNote->rowCount(); ++i)
        list << notes->gridNote->basic(i).text2;
    return list;
}

// A note with a title and a text, as the learner makes it.
void addNote(NotesPage *notes, const QString &title, const QString &text = QString())
{
    // setText does not emit textEdited, which Qt emits only for user edits. The signal is
    // therefore sent by hand so the page reacts as if the learner had typed the title. The text
    // then goes in at the editor's caret.
    notes->note_add->trigger();
    notes->noteTitle->setText(title);
    Q_EMIT notes->noteTitle->textEdited(title);
    notes->note_rtf->insertPlainText(text);
}

QString lastPopup()
{
    // Gives an empty string when no popup has been shown yet.
    const auto history = PopupTestHook::history();
    return history.isEmpty() ? QString() : history.constLast().text;
}

QTextCharFormat formatAt(NotesPage *notes, int position)
{
    // Anchors at position and moves one character forward. A selecting cursor reports the format
    // of the character just before its position, so the result is the format of the character at
    // index position. For example, formatAt(n, 5) in "Der Hund, die Katze" is the 'u' of "Hund".
    QTextCursor c(notes->note_rtf->document());
    c.setPosition(position);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return c.charFormat();
}

void select(NotesPage *notes, int from, int to)
{
    // from is the anchor and to is the caret. Equal values give a bare caret. Setting the cursor
    // on the editor is what makes the toolbar follow it in the checks below.
    QTextCursor c(notes->note_rtf->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    notes->note_rtf->setTextCursor(c);
}

using Step = std::function<void(Workspace &, NotesPage *)>;

} // namespace

// Each slot drives the real NotesPage inside a shown GlossaryWindow. Popup answers and file names
// are queued through test hooks, so no dialog waits for a user.
class TestNotesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's test mode sends standard locations to test folders. The English language is loaded
        // because the popup texts are compared as English strings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void cleanup()
    {
        // A queued answer left unused means a popup the test expected was never shown. All hooks
        // and the transfer driver are then reset so the next slot starts with none queued.
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        PopupTestHook::clear();
        FileDialogTestHook::clear();
        TransferWindow::setTestDriver({});
    }

    // The edge cases of the tab, each on a window with the notes "older" and "newer".
    void edgeCases_data()
    {
        // Each row gives an act step and a check step. edgeCases runs them in turn on a fresh
        // window holding two notes.
        QTest::addColumn<Step>("act");
        QTest::addColumn<Step>("check");
        // The new title comes up selected, so typing would replace "Untitled note". The new note
        // is both the focused row and the catalog's current entry.
        QTest::newRow("a new note is on top and untitled")
            << Step([](Workspace &, NotesPage *n) { n->note_add->trigger(); }) << Step([](Workspace &, NotesPage *n) {
                   QCOMPARE(titles(n), (QStringList{QStringLiteral("Untitled note"), QStringLiteral("newer"),
                                                    QStringLiteral("older")}));
                   QCOMPARE(n->noteTitle->text(), QStringLiteral("Untitled note"));
                   QCOMPARE(n->noteTitle->selectedText(), QStringLiteral("Untitled note"));
                   QCOMPARE(n->gridNote->focusedRow(), 0);
                   QCOMPARE(n->catalog().currentId(), n->catalog().entries().front().id);
                   QVERIFY(n->note_rtf->document()->isEmpty());
                   QVERIFY(!n->note_rtf->isReadOnly());
               });
        // Two deletions, each confirmed with Yes, empty the catalog. Without a note the editor is
        // read-only and the note-bound actions are disabled. Adding, transfer and import stay
        // enabled, and the font list shows no entry.
        QTest::newRow("deleting the last note disables the editor") << Step([](Workspace &, NotesPage *n) {
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            n->note_del->click();
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            n->note_del->click();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected note?"));
            QCOMPARE(n->catalog().count(), 0);
            QCOMPARE(n->gridNote->rowCount(), 0);
            QCOMPARE(n->catalog().currentId(), -1);
            QVERIFY(n->note_rtf->isReadOnly());
            QVERIFY(n->note_rtf->document()->isEmpty());
            QVERIFY(n->noteTitle->text().isEmpty() && !n->noteTitle->isEnabled());
            QVERIFY(n->note_del->isHidden() && n->noteDate->isHidden());
            for (QAction *a :
                 {n->note_bold, n->note_bullet, n->note_indentinc, n->note_clearformat, n->nt_export, n->nt_savertf})
                QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            QVERIFY(n->note_add->isEnabled() && n->nt_transfer->isEnabled() && n->nt_import->isEnabled());
            QVERIFY(!n->note_fontlist->isEnabled() && n->note_fontlist->currentIndex() == -1);
            QCOMPARE(n->note_fontsize2->text(), QStringLiteral(" "));
        });
        // A Cancel answer to the delete question leaves both rows in place.
        QTest::newRow("deleting answered with Cancel keeps the note") << Step([](Workspace &, NotesPage *n) {
            PopupTestHook::queueAnswer(PopupAnswer::Cancel);
            n->note_del->click();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(titles(n), (QStringList{QStringLiteral("newer"), QStringLiteral("older")}));
        });
        // Row 0 holds "newer", so deleting it selects "older" and loads that note's title and
        // text.
        QTest::newRow("deleting the first note shows the next") << Step([](Workspace &, NotesPage *n) {
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            n->note_del->click();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(titles(n), QStringList{QStringLiteral("older")});
            QCOMPARE(n->noteTitle->text(), QStringLiteral("older"));
            QCOMPARE(n->note_rtf->toPlainText(), QStringLiteral("old text"));
        });
        // Twelve steps up stop at 100 points and twelve steps down stop at 0, never below.
        QTest::newRow("indent steps stop at their limits") << Step([](Workspace &, NotesPage *n) {
            for (int i = 0; i < 12; ++i)
                n->note_indentinc->trigger();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(firstLineIndentPoints(n->note_rtf->textCursor()), 100.0);
            for (int i = 0; i < 12; ++i)
                n->note_indentdec->trigger();
            QCOMPARE(firstLineIndentPoints(n->note_rtf->textCursor()), 0.0);
        });
        // The current note holds "new text". Bold and red go on "new" (0 to 3), and bullet and
        // centring go on its block. Clearing with the caret at 5 and no selection still resets
        // index 1 to black, non-bold, 10 points, with no list and left alignment. The caret stays
        // at 5 with no selection.
        QTest::newRow("clearing without a selection keeps the caret") << Step([](Workspace &, NotesPage *n) {
            select(n, 0, 3);
            n->note_bold->trigger();
            n->note_palette->chooseCell(21); // red
            n->note_bullet->trigger();
            n->note_center->trigger();
            QTextCursor caret(n->note_rtf->document());
            caret.setPosition(5);
            n->note_rtf->setTextCursor(caret);
            n->note_clearformat->trigger();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(n->note_rtf->textCursor().position(), 5);
            QVERIFY(!n->note_rtf->textCursor().hasSelection());
            const QTextCharFormat f = formatAt(n, 1);
            QVERIFY(f.fontWeight() < QFont::DemiBold);
            QCOMPARE(f.foreground().color(), QColor(Qt::black));
            QCOMPARE(f.fontPointSize(), 10.0);
            QVERIFY(!n->note_rtf->textCursor().currentList());
            QVERIFY(n->note_left->isChecked() && !n->note_bold->isChecked());
        });
        // A well-formed data file whose header is of the page-export kind is refused. The refusal
        // is an Error popup, which takes the queued Yes, and the two notes stay unchanged.
        QTest::newRow("a page file is no note") << Step([](Workspace &ws, NotesPage *n) {
            const QString page = ws.home.filePath(QStringLiteral("lesson.vrw"));
            RecordStream s;
            FileHeader h = newHeader(kKindPageExport);
            h.count = 1;
            writeHeader(s, h);
            QVERIFY(saveDataFile(page, s));
            FileDialogTestHook::queueFileName(page);
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            n->nt_import->trigger();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(lastPopup(), QStringLiteral("lesson.vrw is not a Verbosaurian note (.vrn) file!"));
            QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::Error);
            QCOMPARE(titles(n), (QStringList{QStringLiteral("newer"), QStringLiteral("older")}));
        });
        // Bytes that are not a data file at all give the corrupted-file message, and the count
        // stays at 2.
        QTest::newRow("a damaged note file") << Step([](Workspace &ws, NotesPage *n) {
            const QString broken = ws.home.filePath(QStringLiteral("broken.vrn"));
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no data file");
            f.close();
            FileDialogTestHook::queueFileName(broken);
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            n->nt_import->trigger();
        }) << Step([](Workspace &, NotesPage *n) {
            QCOMPARE(lastPopup(), QStringLiteral("Corrupted Verbosaurian note file!"));
            QCOMPARE(n->catalog().count(), 2);
        });
        // Pasting 48,000 'x' plus one 'y' replaces "new text", so the editor briefly holds 48,001
        // characters. characterCount counts one extra paragraph separator, hence the -1. Moving to
        // the other row and back saves the note and reloads it cut to 48,000, so the trailing 'y'
        // is lost. The HTML part of the clipboard is ignored.
        QTest::newRow("48,001 pasted characters are saved as 48,000") << Step([](Workspace &, NotesPage *n) {
            n->note_rtf->selectAll();
            auto *mime = new QMimeData;
            mime->setText(QString(NotesPage::kMaxNoteCharacters, QLatin1Char('x')) + QLatin1Char('y'));
            mime->setHtml(QStringLiteral("<b>not taken</b>"));
            QGuiApplication::clipboard()->setMimeData(mime);
            n->note_rtf->paste();
            QCOMPARE(n->note_rtf->document()->characterCount() - 1, NotesPage::kMaxNoteCharacters + 1);
            n->gridNote->selectRow(1); // saves the note and shows the other
            n->gridNote->selectRow(0);
        }) << Step([](Workspace &, NotesPage *n) {
            const QString kept = n->note_rtf->toPlainText();
            QCOMPARE(kept.size(), NotesPage::kMaxNoteCharacters);
            QVERIFY(!kept.contains(QLatin1Char('y')));
            QVERIFY(formatAt(n, 0).fontWeight() < QFont::DemiBold); // pasted as plain text
        });
    }

    // "older" is added before "newer", so "newer" is row 0 and the current note when act runs.
    void edgeCases()
    {
        QFETCH(Step, act);
        QFETCH(Step, check);
        Workspace ws;
        NotesPage *notes = ws.open();
        addNote(notes, QStringLiteral("older"), QStringLiteral("old text"));
        addNote(notes, QStringLiteral("newer"), QStringLiteral("new text"));
        act(ws, notes);
        check(ws, notes);
    }

    // The first note's bold, size 24, colour and right alignment, and the second note's trimmed
    // title, must survive closing the window and opening a new one on the same files.
    void notesLastAcrossWindows()
    {
        Workspace ws;
        NotesPage *notes = ws.open();
        QCOMPARE(notes->catalog().count(), 0);
        QVERIFY(notes->note_rtf->isReadOnly());
        addNote(notes, QStringLiteral("Grammar"), QStringLiteral("Der Hund, die Katze"));
        // Selects "Hund", indices 4 to 8 of "Der Hund, die Katze". The bold, size and colour below
        // all apply to this selection. Right alignment applies to the whole block.
        select(notes, 4, 8);
        notes->note_bold->trigger();
        notes->note_fontsize2->setValue(24); // as the learner spins it
        notes->note_palette->chooseCell(47); // 3333ff
        QCOMPARE(notes->textColor(), QColor(0x33, 0x33, 0xff));
        notes->note_right->trigger();
        QTest::keyClick(notes->noteTitle, Qt::Key_Return); // the title's Enter goes to the editor
        addNote(notes, QStringLiteral("  Words  "), QStringLiteral("Baum – tree"));
        // The surrounding spaces of "  Words  " are trimmed before the title is stored.
        QCOMPARE(notes->catalog().entries().front().title, QStringLiteral("Words"));
        ws.close();

        notes = ws.open();
        // The reopened window lists the newest note first and shows it in the editor.
        QCOMPARE(titles(notes), (QStringList{QStringLiteral("Words"), QStringLiteral("Grammar")}));
        QCOMPARE(notes->note_rtf->toPlainText(), QStringLiteral("Baum – tree"));
        notes->gridNote->selectRow(1);
        QCOMPARE(notes->noteTitle->text(), QStringLiteral("Grammar"));
        QVERIFY(!notes->noteDate->text().isEmpty());
        QCOMPARE(notes->note_rtf->toPlainText(), QStringLiteral("Der Hund, die Katze"));
        const QTextCharFormat hund = formatAt(notes, 5);
        QVERIFY(hund.fontWeight() >= QFont::DemiBold);
        QCOMPARE(hund.fontPointSize(), 24.0);
        QCOMPARE(hund.foreground().color(), QColor(0x33, 0x33, 0xff));
        // Index 1 is the 'e' of "Der", outside the bold selection.
        QVERIFY(formatAt(notes, 1).fontWeight() < QFont::DemiBold);
        QCOMPARE(notes->note_rtf->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // the toolbar follows the caret
        select(notes, 5, 5);
        QVERIFY(notes->note_bold->isChecked());
        QCOMPARE(notes->note_fontsize2->value(), 24);
        QVERIFY(notes->note_right->isChecked() && !notes->note_left->isChecked());
        select(notes, 1, 1);
        QVERIFY(!notes->note_bold->isChecked());
        QCOMPARE(notes->note_fontsize2->value(), 10);
        QCOMPARE(notes->note_fontlist->currentText(), notes->note_rtf->document()->defaultFont().family());
    }

    // Moving the selection only updates the toolbar. If that update wrote formats back into the
    // text, isModified would turn true after the two select calls.
    void toolbarFollowUpAppliesNothing()
    {
        Workspace ws;
        NotesPage *notes = ws.open();
        addNote(notes, QStringLiteral("n"), QStringLiteral("plain text"));
        notes->note_rtf->document()->setModified(false);
        select(notes, 0, 5);
        select(notes, 2, 2);
        QVERIFY(!notes->note_rtf->document()->isModified());
        // a font chosen in the list applies to the selection
        select(notes, 0, 5);
        // The QVERIFY makes the test fail clearly when this family is not installed on the
        // machine.
        const int courier = notes->note_fontlist->findText(QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(courier >= 0);
        notes->note_fontlist->setCurrentIndex(courier);
        // setCurrentIndex does not emit activated, which Qt emits only on user choice. The signal
        // is sent by hand as the learner's pick would send it. Only "plain" (0 to 5) gets the
        // font, so index 7, the 'e' of "text", keeps its old family.
        Q_EMIT notes->note_fontlist->activated(courier);
        QCOMPARE(formatAt(notes, 1).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans Mono")});
        QVERIFY(formatAt(notes, 7).fontFamilies().toStringList() != QStringList{QStringLiteral("DejaVu Sans Mono")});
        // an empty size applies nothing
        notes->note_fontsize2->setValue(0);
        QCOMPARE(formatAt(notes, 1).fontPointSize(), 10.0);
    }

    // An exported .vrn keeps the title, the plain-text preview and the creation time. Importing it
    // adds a second note with a larger id rather than replacing the first. The italic on "go" (0
    // to 2) survives the round trip.
    void exportedNoteComesBackAsANewNote()
    {
        Workspace ws;
        NotesPage *notes = ws.open();
        addNote(notes, QStringLiteral("Irregular verbs"), QStringLiteral("go – went – gone"));
        select(notes, 0, 2);
        notes->note_italic->trigger();
        const qint32 id = notes->catalog().currentId();
        const QString file = ws.home.filePath(QStringLiteral("shared.vrn"));
        FileDialogTestHook::queueFileName(file);
        notes->nt_export->trigger();
        NoteFile exported;
        QCOMPARE(readNoteFile(file, &exported), NoteFileStatus::Ok);
        QCOMPARE(exported.entry.title, QStringLiteral("Irregular verbs"));
        QCOMPARE(exported.preview, QStringLiteral("go – went – gone"));
        QCOMPARE(exported.entry.created, notes->catalog().entries().front().created);

        FileDialogTestHook::queueFileName(file);
        notes->nt_import->trigger();
        QCOMPARE(titles(notes), (QStringList{QStringLiteral("Irregular verbs"), QStringLiteral("Irregular verbs")}));
        QVERIFY(notes->catalog().currentId() > id);
        QCOMPARE(notes->noteTitle->text(), QStringLiteral("Irregular verbs"));
        QCOMPARE(notes->note_rtf->toPlainText(), QStringLiteral("go – went – gone"));
        QVERIFY(formatAt(notes, 0).fontItalic());
        // the imported note is written with the next save, under its new id
        notes->saveNote();
        notes->catalog().flush();
        QTextDocument stored;
        readRtf(notes->catalog().readNoteText(notes->catalog().currentId()), &stored);
        QCOMPARE(stored.toPlainText(), QStringLiteral("go – went – gone"));
    }

    // The RTF holds the title line, the date exactly as the noteDate label shows it, an empty
    // line, and then the note. The title is Arial, bold and 12 points; the date is 8 points and
    // grey.
    void saveAsRtfWritesTitleDateAndNote()
    {
        Workspace ws;
        NotesPage *notes = ws.open();
        addNote(notes, QStringLiteral("Travel: words/phrases"), QStringLiteral("Bahnhof"));
        const QString file = ws.home.filePath(QStringLiteral("travel.rtf"));
        FileDialogTestHook::queueFileName(file);
        notes->nt_savertf->trigger();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTextDocument doc;
        QCOMPARE(readRtf(f.readAll(), &doc).status, RtfReadResult::Complete);
        QCOMPARE(doc.toPlainText(),
                 QStringLiteral("Travel: words/phrases\n") + notes->noteDate->text() + QStringLiteral("\n\nBahnhof"));
        // The first fragment of the first block is the title. The first fragment of the second
        // block is the date.
        const QTextCharFormat title = doc.begin().begin().fragment().charFormat();
        QVERIFY(title.fontWeight() >= QFont::DemiBold);
        QCOMPARE(title.fontPointSize(), 12.0);
        QCOMPARE(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
        const QTextCharFormat date = doc.begin().next().begin().fragment().charFormat();
        QCOMPARE(date.fontPointSize(), 8.0);
        QCOMPARE(date.foreground().color(), QColor(0x80, 0x80, 0x80));
    }

    void transferFolderNotes()
    {
        Workspace ws;
        NotesPage *notes = ws.open();
        QDir().mkpath(ws.path(names::TransferDir));
        // Writes a one-line note file named name into the transfer folder, with the text "about "
        // followed by the title.
        auto drop = [&](const QString &name, const QString &title) {
            QTextDocument doc;
            QTextCursor(&doc).insertText(QStringLiteral("about ") + title);
            QVERIFY(
                writeNoteFile(ws.transfer(name), makeNoteFile(title, 45000, doc.toPlainText(), writeRtf(&doc), 46000)));
        };
        drop(QStringLiteral("a.vrn"), QStringLiteral("From Anna"));
        // a-again.vrn is a byte copy of a.vrn, so the folder holds three files but only two
        // distinct notes.
        QVERIFY(QFile::copy(ws.transfer(QStringLiteral("a.vrn")), ws.transfer(QStringLiteral("a-again.vrn"))));
        drop(QStringLiteral("b.vrn"), QStringLiteral("From Béla"));
        // transferFlag(2) is set after the refresh while .vrn files are waiting. It is cleared
        // once the folder holds none.
        ws.window->refreshTransferFlags();
        QVERIFY(ws.window->transferFlag(2));

        // Yes imports the chosen rows and empties the folder of notes
        int shown = 0;
        // The driver runs in place of the learner when the transfer window opens, and counts how
        // often it was shown. Only row 0, "From Anna", is toggled before Yes. "From Béla" is not
        // imported, yet every .vrn file is removed from the folder.
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            ++shown;
            QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Transfer"));
            QCOMPARE(w.rowCount(), 2); // the two copies are listed once
            QCOMPARE(w.grid->basic(0).text1, QStringLiteral("From Anna"));
            QCOMPARE(w.grid->basic(0).text2, QStringLiteral("about From Anna"));
            QCOMPARE(w.grid->column(0).caption, QStringLiteral("Title"));
            QCOMPARE(w.grid->column(1).caption, QStringLiteral("Content"));
            w.toggleRow(0);
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            w.buttonYesClick();
        });
        notes->nt_transfer->trigger();
        QCOMPARE(shown, 1);
        QCOMPARE(QString(PopupTestHook::history().constLast().text),
                 QStringLiteral("The selected 1 transfer file(s) are imported."));
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::Information);
        QCOMPARE(titles(notes), QStringList{QStringLiteral("From Anna")});
        QCOMPARE(notes->note_rtf->toPlainText(), QStringLiteral("about From Anna"));
        QVERIFY(transferFiles(ws.path(names::TransferDir), QStringLiteral("vrn")).isEmpty());
        QVERIFY(!ws.window->transferFlag(2));

        // Cancel takes nothing and empties the folder too
        drop(QStringLiteral("c.vrn"), QStringLiteral("From Cecil"));
        // Choosing all rows and then Cancel imports nothing, but the folder is still emptied of
        // notes. The count stays at 1.
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            ++shown;
            w.selectAll();
            w.buttonCancelClick();
        });
        notes->nt_transfer->trigger();
        QCOMPARE(shown, 2);
        QCOMPARE(notes->catalog().count(), 1);
        QVERIFY(transferFiles(ws.path(names::TransferDir), QStringLiteral("vrn")).isEmpty());

        // an empty folder says so, and no window is shown
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        notes->nt_transfer->trigger();
        QCOMPARE(shown, 2);
        QCOMPARE(lastPopup(), QStringLiteral("The transfer folder is empty!"));
    }

    // A picture of the tab with a formatted note and its palette, for looking at.
    void screenshots()
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        Workspace ws;
        NotesPage *notes = ws.open();
        addNote(notes, QStringLiteral("Shopping list"), QStringLiteral("Bread, milk"));
        addNote(notes, QStringLiteral("Irregular verbs"));
        // The second note has no text, so this cursor starts at 0 of an empty document. It builds
        // four blocks with formats set directly rather than through the toolbar. The bullet then
        // applies to the block at the caret's final position, the last one.
        QTextCursor c(notes->note_rtf->document());
        QTextCharFormat base = notes->note_rtf->currentCharFormat(), bold = base, italic = base, red = base;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(14);
        italic.setFontItalic(true);
        red.setForeground(QColor(0xcc, 0, 0));
        c.insertText(QStringLiteral("Irregular verbs of the week"), bold);
        c.insertBlock();
        c.insertText(QStringLiteral("go – went – gone"), base);
        c.insertBlock();
        c.insertText(QStringLiteral("see – saw – "), base);
        c.insertText(QStringLiteral("seen"), red);
        c.insertBlock();
        c.insertText(QStringLiteral("Remember: "), italic);
        c.insertText(QStringLiteral("the past participle follows “have”."), base);
        notes->note_rtf->setTextCursor(c);
        notes->note_bullet->trigger();
        // The picture goes to a screenshots folder next to the test executable.
        QVERIFY(ws.window->grab().save(dir + QStringLiteral("/notes.png")));
    }

    void trayNewNoteAddsOneAtOnce()
    {
        Workspace ws;
        // The tray's start mode opens on the Notes tab with a single new untitled note, its title
        // focused and selected.
        NotesPage *notes = ws.open(GlossaryWindow::kStartNewNote);
        QCOMPARE(ws.window->ZefTab->currentWidget(), notes);
        QCOMPARE(titles(notes), QStringList{QStringLiteral("Untitled note")});
        // Focus only reaches a widget once its window is active, so the window is waited for
        // before focusWidget is checked.
        QVERIFY(QTest::qWaitForWindowActive(ws.window.get()));
        QCOMPARE(QApplication::focusWidget(), notes->noteTitle);
        QCOMPARE(notes->noteTitle->selectedText(), QStringLiteral("Untitled note"));
        ws.close();
        // Pending background saves are flushed after the window closes and before the catalog file
        // is read. Exactly one stored entry and a lastId of 1 show that the note was added once.
        BackgroundSaver::flushAll();
        FileHeader header;
        std::vector<NoteCatalogEntry> stored;
        QVERIFY(loadNoteCatalogFile(ws.path(names::MyNoteCatalog), header, stored));
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0].title, QStringLiteral("Untitled note"));
        QCOMPARE(header.lastId, 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot in order. The .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestNotesPage)
#include "tst_notespage.moc"
