// The Workbook tab driven through its actions, with queued popup answers and file names:
// pages and their editors, zoom, the highlight marker, the glossary lookup and its marks
// across page switches, the .vrw import and export, the transfer folder, Save As RTF, the
// podcast panel with a spoken MP3, and bad input in the editors.
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/recordops.h"
#include "core/rtf.h"
#include "speech/platform/mp3player.h"
#include "support/voicefixture.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/noteexchange.h"
#include "workspace/pageexchange.h"
#include "workspace/pageformat.h"
#include "workspace/transfer.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/transferwindow.h"
#include "workspace/ui/workbookpage.h"

#include <QAction>
#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMimeData>
#include <QSlider>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace verbo;

namespace {

// Like the import test's helper, but reopenable: open() and close() let a test check what a page
// kept on disk across windows.
struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    std::unique_ptr<GlossaryWindow> window;
    // configText returns this for every number other than 100 and 101.
    QString target = QStringLiteral("EN");

    Workspace()
    {
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        // MyPublicInfo is stored as an empty string before any window reads the values.
        values.setValue(QStringLiteral("MyPublicInfo"), QString());
    }
    WorkbookPage *open()
    {
        // Any earlier window is destroyed before the new one is built, so two windows never work
        // on the same folders at once.
        window.reset();
        WorkspaceEnvironment env;
        env.values = &values;
        env.configText = [this](int n) {
            return n == 100 ? QStringLiteral("Tester") : n == 101 ? QStringLiteral("HU") : target;
        };
        window = std::make_unique<GlossaryWindow>(env, GlossaryWindow::TabWorkbook);
        // The window is shown so that isVisible() on child panels can be true at all; a widget
        // inside a hidden window never counts as visible.
        window->show();
        return window->workbookTab();
    }
    void close()
    {
        window->close();
        // After close() the window is destroyed, and a following open() reads everything back from
        // the folders.
        window.reset();
    }
    GlossaryDocument &glossary() { return window->glossaryTab()->document(); }
    QString path(const char *name) const { return values.getValue(QString::fromLatin1(name)); }
    // Builds a path inside the folder stored under names::TransferDir.
    QString transfer(const QString &file) const { return QDir(path(names::TransferDir)).filePath(file); }
};

// Page titles in grid order, top row first; new pages are expected to appear at the top.
QStringList titles(WorkbookPage *wb)
{
    QStringList list;
    for (int i = 0; i < wb->gridFile->rowCount(); ++i)
        list << wb->gridFile->basic(i).text1;
    return list;
}

// text2 of a word-list row is the word found in the page, while text1 holds the glossary line such
// as "go: menni".
QStringList words(WorkbookPage *wb)
{
    QStringList list;
    for (int i = 0; i < wb->gridWordlist->rowCount(); ++i)
        list << wb->gridWordlist->basic(i).text2;
    return list;
}

void addPage(WorkbookPage *wb, const QString &title, const QString &page, const QString &translation = QString())
{
    wb->wb_new->trigger();
    wb->bookTitle->setText(title);
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the page
    // take the title as if it were typed.
    Q_EMIT wb->bookTitle->textEdited(title);
    // The page text goes into mirrorbookField and the translation into bookField.
    wb->mirrorbookField->insertPlainText(page);
    wb->bookField->insertPlainText(translation);
}

QTextCharFormat formatAt(QTextEdit *editor, int position)
{
    QTextCursor c(editor->document());
    // A cursor's charFormat is that of the character before it, so position + 1 reads the
    // character at position; formatAt(editor, 4) sets the cursor to 5 and reads the "c" of "cat".
    c.setPosition(position + 1);
    return c.charFormat();
}

bool blueAt(QTextEdit *editor, int position)
{
    const QTextCharFormat f = formatAt(editor, position);
    // A lookup mark is underline, bold and kLookupMarkColor together; if any one is missing the
    // character counts as unmarked.
    return f.fontUnderline() && f.fontWeight() == QFont::Bold && f.foreground().color() == kLookupMarkColor;
}

QString lastPopup()
{
    const auto history = PopupTestHook::history();
    // Gives an empty string when no popup has been shown yet.
    return history.isEmpty() ? QString() : history.constLast().text;
}

void runLookup(WorkbookPage *wb)
{
    // One answer per lookup: a lookup that showed no popup would leave it pending and fail
    // cleanup.
    PopupTestHook::queueAnswer(PopupAnswer::Yes); // the job runs to its end
    wb->wb_outdic->trigger();
}

GlossaryEntry entry(const QString &expression, const QString &translation, const QString &derived = QString())
{
    // Only three fields are set; the rest keep their defaults.
    GlossaryEntry e;
    e.expression = expression;
    e.translation = translation;
    e.derived = derived;
    return e;
}

// An ID3v2.3 tag with artist, title and unsynchronised lyrics, in front of mp3.
QByteArray tagged(const QByteArray &mp3, const QByteArray &artist, const QByteArray &title, const QByteArray &lyrics)
{
    // An ID3v2.3 frame: four-letter id, big-endian data size in four bytes, two zero flag bytes,
    // then the data; for 5 bytes of data the size bytes are 0, 0, 0, 5.
    auto frame = [](const char *id, const QByteArray &data) {
        QByteArray f(id);
        const quint32 n = quint32(data.size());
        f += char(n >> 24);
        f += char(n >> 16);
        f += char(n >> 8);
        f += char(n);
        f += QByteArray(2, 0) + data;
        return f;
    };
    // The zero byte in front of each text picks the ID3 text encoding ISO-8859-1; USLT also
    // carries the language "eng" and an empty description ended by a zero byte.
    QByteArray frames = frame("TPE1", QByteArray(1, 0) + artist) + frame("TIT2", QByteArray(1, 0) + title);
    // Without lyrics no USLT frame is written at all.
    if (!lyrics.isEmpty())
        frames += frame("USLT", QByteArray(1, 0) + "eng" + QByteArray(1, 0) + lyrics);
    const quint32 s = quint32(frames.size());
    // "ID3", version 3 revision 0, no flags.
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The tag size is stored in four 7-bit groups; for 200 bytes of frames that gives 0, 0, 1, 72
    // (200 >> 7 is 1, 200 & 0x7F is 72).
    tag += char((s >> 21) & 0x7F);
    tag += char((s >> 14) & 0x7F);
    tag += char((s >> 7) & 0x7F);
    tag += char(s & 0x7F);
    return tag + frames + mp3;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and the whole buffer was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestWorkbookPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void cleanup()
    {
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        PopupTestHook::clear();
        FileDialogTestHook::clear();
        TransferWindow::setTestDriver({});
    }

    void pages()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        // without pages everything is off
        QVERIFY(!wb->wb_outdic->isEnabled() && !wb->wb_export->isEnabled() && !wb->book_del->isEnabled());
        QVERIFY(wb->mirrorbookField->isReadOnly() && wb->bookField->isReadOnly());
        QVERIFY(!wb->panelMP3->isVisible());

        addPage(wb, QStringLiteral("Song"), QStringLiteral("la la"), QStringLiteral("tra la"));
        // A second new page goes on top as "Untitled page" with an empty, writable editor.
        wb->wb_new->trigger();
        QCOMPARE(titles(wb), (QStringList{QStringLiteral("Untitled page"), QStringLiteral("Song")}));
        QVERIFY(wb->mirrorbookField->toPlainText().isEmpty() && !wb->mirrorbookField->isReadOnly());
        QVERIFY(wb->wb_outdic->isEnabled() && wb->wb_highlight->isEnabled());
        // Show Lyrics needs a podcast, and this page has none.
        QVERIFY(!wb->wb_showlyric->isEnabled()); // no podcast

        // Selecting row 1 loads Song's title, page and translation into the editors.
        wb->gridFile->selectRow(1);
        QCOMPARE(wb->bookTitle->text(), QStringLiteral("Song"));
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("la la"));
        QCOMPARE(wb->bookField->toPlainText(), QStringLiteral("tra la"));

        // the pages are there in the next window
        ws.close();
        wb = ws.open();
        QCOMPARE(titles(wb), (QStringList{QStringLiteral("Untitled page"), QStringLiteral("Song")}));
        wb->gridFile->selectRow(1);
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("la la"));

        // deleting asks; Cancel keeps, Yes deletes both files
        const qint32 id = wb->catalog().currentId();
        // Cancel keeps both pages; the second click, with Yes, deletes the selected one.
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        wb->book_del->click();
        QCOMPARE(wb->catalog().count(), 2);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        wb->book_del->click();
        QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected page?"));
        QCOMPARE(titles(wb), QStringList{QStringLiteral("Untitled page")});
        QVERIFY(!QFileInfo::exists(wb->catalog().pageFilePath(id, PageCatalog::Text::Page)));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        wb->book_del->click();
        QVERIFY(titles(wb).isEmpty());
        // With the last page gone, the title is empty and the page editor is read-only again.
        QVERIFY(wb->bookTitle->text().isEmpty() && wb->mirrorbookField->isReadOnly());
    }

    void zoomAndEditors()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        addPage(wb, QStringLiteral("Zoom"), QStringLiteral("text"));
        const double base = wb->mirrorbookField->document()->defaultFont().pointSizeF();
        // Twelve presses are expected to end at 250 and twenty at 40, so the zoom stays between
        // those bounds; both editors scale the base size by zoom / 100, so 250 gives base * 2.5.
        for (int i = 0; i < 12; ++i)
            wb->wb_fontinc->trigger();
        QCOMPARE(wb->catalog().zoom(), 250);
        QCOMPARE(wb->mirrorbookField->document()->defaultFont().pointSizeF(), base * 2.5);
        QCOMPARE(wb->bookField->document()->defaultFont().pointSizeF(), base * 2.5);
        for (int i = 0; i < 20; ++i)
            wb->wb_fontdec->trigger();
        QCOMPARE(wb->catalog().zoom(), 40);
        QCOMPARE(wb->mirrorbookField->document()->defaultFont().pointSizeF(), base * 0.4);
        // what is written is not zoomed: the file reads back at its own size
        wb->wb_new->trigger();
        wb->gridFile->selectRow(1);
        ws.close();
        wb = ws.open();
        // The zoom is not kept across windows, it starts at 100 again.
        QCOMPARE(wb->catalog().zoom(), 100);
        wb->gridFile->selectRow(1);
        QCOMPARE(wb->mirrorbookField->document()->defaultFont().pointSizeF(), base);
        // The character was written while the zoom stood at 40 but reads back at the base size, so
        // the stored text carries no zoomed sizes.
        QCOMPARE(formatAt(wb->mirrorbookField, 1).fontPointSize(), base); // written at 40 %, read at 100 %

        // the translation editor collapses and opens again
        QVERIFY(wb->translationEditorOpen() && wb->wb_note->isChecked());
        wb->wb_note->trigger();
        QVERIFY(!wb->translationEditorOpen() && !wb->wb_note->isChecked());
        // Collapsing the translation editor gives the first splitter pane a size of 0.
        QCOMPARE(wb->splitter2->sizes().value(0), 0);
        // timerTick is called directly instead of waiting for the page's timer.
        wb->timerTick();
        QVERIFY(!wb->flagOwn->isVisible());
        wb->wb_note->trigger();
        QVERIFY(wb->translationEditorOpen() && wb->wb_note->isChecked());
    }

    void lookupMarksAndSwitchingPages()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        // The entries go straight into the glossary document; "went" is a derived form of "go".
        ws.glossary().addEntry(entry(QStringLiteral("cat"), QStringLiteral("macska")));
        ws.glossary().addEntry(entry(QStringLiteral("go"), QStringLiteral("menni"), QStringLiteral("went")));
        addPage(wb, QStringLiteral("Other"), QStringLiteral("nothing here"));
        addPage(wb, QStringLiteral("Cats"), QStringLiteral("The cat went out; concatenate. Cat!"));
        // a yellow marker on "The"
        QTextCursor c(wb->mirrorbookField->document());
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        wb->mirrorbookField->setFocus();
        wb->mirrorbookField->setTextCursor(c);
        QVERIFY(!wb->wb_highlight->isChecked());
        wb->wb_highlight->trigger();
        // The marker drops the selection but keeps its format on the range that c still covers.
        QVERIFY(!wb->mirrorbookField->textCursor().hasSelection());
        QVERIFY(isHighlighted(c));

        runLookup(wb);
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::GlossaryLookup);
        // Words are listed once in text order: "cat" (also for "Cat"), and "went", found through
        // the derived forms of "go".
        QCOMPARE(words(wb), (QStringList{QStringLiteral("cat"), QStringLiteral("went")}));
        QCOMPARE(wb->gridWordlist->basic(1).text1, QStringLiteral("go: menni"));
        QVERIFY(blueAt(wb->mirrorbookField, 4)); // cat
        QVERIFY(blueAt(wb->mirrorbookField, 8)); // went
        // In the default mode only whole words match: "concatenate" runs from 18 to 28, and 22 is
        // the "a" of the "cat" inside it.
        QVERIFY(!blueAt(wb->mirrorbookField, 22)); // inside concatenate
        QVERIFY(blueAt(wb->mirrorbookField, 31)); // Cat
        QVERIFY(!wb->wb_outdic->isChecked());
        // "Contains" marks the inside of words too
        wb->wb_outdict_any->trigger();
        runLookup(wb);
        QVERIFY(blueAt(wb->mirrorbookField, 22));
        wb->wb_outdict_same->trigger();

        // leaving the page takes the blue marks away, the yellow marker stays
        wb->gridFile->selectRow(1);
        QVERIFY(words(wb).isEmpty());
        wb->gridFile->selectRow(0);
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("The cat went out; concatenate. Cat!"));
        QVERIFY(!blueAt(wb->mirrorbookField, 4));
        QTextCursor yellow(wb->mirrorbookField->document());
        // Positions 1 to 2 cover the "h" inside the marked "The".
        yellow.setPosition(1);
        yellow.setPosition(2, QTextCursor::KeepAnchor);
        QVERIFY(isHighlighted(yellow));
        // the marker button shows the marker and takes it away
        wb->mirrorbookField->setTextCursor(yellow);
        QVERIFY(wb->wb_highlight->isChecked());
        wb->wb_highlight->trigger();
        QVERIFY(!isHighlighted(yellow));

        // Clear takes the marks away and empties the list
        runLookup(wb);
        QVERIFY(blueAt(wb->mirrorbookField, 4));
        wb->wb_outdict_clear->trigger();
        QVERIFY(!blueAt(wb->mirrorbookField, 4));
        // Clearing gives the text back the editor's font, expected to be Arial where the mark was.
        QCOMPARE(formatAt(wb->mirrorbookField, 4).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
        QVERIFY(words(wb).isEmpty());

        // a word's description is the status text; double click pronounces it
        runLookup(wb);
        QStringList statuses;
        // Connected after the lookup, so only the status text sent by selecting a word row is
        // recorded.
        connect(wb, &WorkbookPage::statusTextChanged, wb, [&](const QString &t) { statuses << t; });
        wb->gridWordlist->selectRow(1);
        QCOMPARE(statuses.value(0), QStringLiteral("go: menni"));
    }

    void importAndExport()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        addPage(wb, QStringLiteral("Lied"), QStringLiteral("Der Mond ist aufgegangen"), QStringLiteral("The moon"));
        // The podcast path does not exist; the imported copies show later how a missing podcast
        // file looks in the grid.
        wb->catalog().setPodcast(wb->catalog().currentId(), QStringLiteral("/nowhere/lied.mp3"),
                                 QStringLiteral("Claudius - Abendlied"));
        const QString file = ws.home.filePath(QStringLiteral("lied.vrw"));
        FileDialogTestHook::queueFileName(file);
        wb->wb_export->trigger();
        PageFile written;
        // The exported .vrw is read back directly; its preview is the page text.
        QCOMPARE(readPageFile(file, &written), PageFileStatus::Ok);
        QCOMPARE(written.preview, QStringLiteral("Der Mond ist aufgegangen"));
        QCOMPARE(written.entry.podcastCaption, QStringLiteral("Claudius - Abendlied"));

        // the same file twice makes two pages, each with a new id
        for (int i = 0; i < 2; ++i) {
            FileDialogTestHook::queueFileName(file);
            wb->wb_import->trigger();
        }
        QCOMPARE(titles(wb), (QStringList{QStringLiteral("Lied"), QStringLiteral("Lied"), QStringLiteral("Lied")}));
        // The last imported page is selected afterwards, so the editors show its text.
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("Der Mond ist aufgegangen"));
        QCOMPARE(wb->bookField->toPlainText(), QStringLiteral("The moon"));
        QCOMPARE(wb->gridFile->basic(0).text2, QStringLiteral("Claudius - Abendlied"));
        // the podcast's file is missing: picture 133, no player
        QCOMPARE(wb->gridFile->basic(0).image, kPodcastImage + 1);
        QVERIFY(!wb->panelMP3->isVisible());
        QVERIFY(wb->gridFile->basic(0).id != wb->gridFile->basic(1).id);

        // a note is refused by name; a damaged page says so; nothing changes
        QTextDocument noteDoc;
        // A well-formed note file; the import refuses it as not a workbook file and names the file
        // in the message.
        QVERIFY(writeNoteFile(ws.home.filePath(QStringLiteral("a.vrn")),
                              makeNoteFile(QStringLiteral("n"), 1, QString(), writeRtf(&noteDoc), 2)));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        FileDialogTestHook::queueFileName(ws.home.filePath(QStringLiteral("a.vrn")));
        wb->wb_import->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("a.vrn is not a Verbosaurian workbook (.vrw) file!"));
        // A valid page stream cut to its first 120 bytes is expected to be reported as corrupted.
        RecordStream cut(pageFileStream(written).data().left(120));
        QVERIFY(saveDataFile(ws.home.filePath(QStringLiteral("cut.vrw")), cut));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        FileDialogTestHook::queueFileName(ws.home.filePath(QStringLiteral("cut.vrw")));
        wb->wb_import->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("Corrupted Verbosaurian workbook file!"));
        // 5000 bytes of "x" give the same corrupted-file message as the cut page.
        QVERIFY(writeBytes(ws.home.filePath(QStringLiteral("junk.vrw")), QByteArray(5000, 'x')));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        FileDialogTestHook::queueFileName(ws.home.filePath(QStringLiteral("junk.vrw")));
        wb->wb_import->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("Corrupted Verbosaurian workbook file!"));
        // After the three refused imports the page count is still three.
        QCOMPARE(wb->catalog().count(), 3);

        // Save As RTF: title, date, the podcast in orange, the page, 65 hyphens, the translation
        const QString rtfPath = ws.home.filePath(QStringLiteral("lied.rtf"));
        FileDialogTestHook::queueFileName(rtfPath);
        wb->wb_savertf->trigger();
        QFile rtfFile(rtfPath);
        QVERIFY(rtfFile.open(QIODevice::ReadOnly));
        QTextDocument back;
        QVERIFY(readRtf(rtfFile.readAll(), &back).ok());
        const QStringList lines = back.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Lied"));
        QCOMPARE(lines.value(2), QStringLiteral("/nowhere/lied.mp3"));
        QVERIFY(lines.contains(QString(65, QLatin1Char('-'))));
        QCOMPARE(lines.constLast(), QStringLiteral("The moon"));
    }

    void transferFolder()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        // The transfer folder is created by hand before any files are dropped into it.
        QDir().mkpath(ws.path(names::TransferDir));
        auto drop = [&](const QString &name, const QString &title) {
            PageCatalogEntry e;
            e.title = title;
            e.created = 45000;
            QTextDocument doc;
            QTextCursor(&doc).insertText(QStringLiteral("about ") + title);
            QVERIFY(writePageFile(ws.transfer(name),
                                  makePageFile(e, doc.toPlainText(), writeRtf(&doc), writeRtf(&doc), 46000)));
        };
        drop(QStringLiteral("a.vrw"), QStringLiteral("From Anna"));
        // A byte-identical copy under another name, to check that equal pages are listed once.
        QVERIFY(QFile::copy(ws.transfer(QStringLiteral("a.vrw")), ws.transfer(QStringLiteral("a-again.vrw"))));
        drop(QStringLiteral("b.vrw"), QStringLiteral("From Béla"));
        // Not a page file; its error goes into a log popup, answered by the Yes queued below.
        QVERIFY(writeBytes(ws.transfer(QStringLiteral("broken.vrw")), QByteArray("broken")));
        // The flags are recomputed from the folder, and flag 1 is on while page files wait there.
        ws.window->refreshTransferFlags();
        QVERIFY(ws.window->transferFlag(1));
        int shown = 0;
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            ++shown;
            // The two copies count once and the broken file is not listed, which leaves two rows.
            QCOMPARE(w.rowCount(), 2); // the two copies are listed once
            // Ticks the first row; the page list afterwards shows it is "From Anna".
            w.toggleRow(0);
            // Answers the confirmation popup that the window shows when Yes is clicked.
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            w.buttonYesClick();
        });
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // the error log of the broken file
        wb->wb_transfer->trigger();
        QCOMPARE(shown, 1);
        QCOMPARE(titles(wb), QStringList{QStringLiteral("From Anna")});
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("about From Anna"));
        // Afterwards no .vrw file is left in the folder, including the unticked and broken ones,
        // and flag 1 is off again.
        QVERIFY(transferFiles(ws.path(names::TransferDir), QStringLiteral("vrw")).isEmpty());
        QVERIFY(!ws.window->transferFlag(1));
    }

    void podcast()
    {
        // Speech to MP3 may be unavailable on the machine; the test is skipped with its error
        // then.
        const test::SpokenMp3 speech = test::speakToMp3(QStringLiteral("Twinkle twinkle little star."));
        if (speech.mp3.isEmpty())
            QSKIP(qPrintable(speech.error));
        Workspace ws;
        WorkbookPage *wb = ws.open();
        addPage(wb, QStringLiteral("Star"), QStringLiteral("Twinkle"));
        const QString mp3 = ws.home.filePath(QStringLiteral("star.mp3"));
        // The artist is padded with spaces; the expected caption "Jane Taylor - The Star" shows it
        // trimmed.
        QVERIFY(writeBytes(mp3, tagged(speech.mp3, " Jane Taylor ", "The Star", "Twinkle, twinkle,\r\nlittle star")));
        FileDialogTestHook::queueFileName(mp3);
        wb->wb_podcast->trigger();
        QCOMPARE(wb->gridFile->basic(0).text2, QStringLiteral("Jane Taylor - The Star"));
        // kPodcastImage marks a podcast whose file is there and playable, and the player panel
        // appears.
        QCOMPARE(wb->gridFile->basic(0).image, kPodcastImage);
        QVERIFY(wb->panelMP3->isVisible());
        QCOMPARE(wb->mp3Time->text(), QStringLiteral("0:00:00"));
        // The lyrics text is the caption, a blank line, the lyrics, a blank line and the file
        // path, with CRLF line ends.
        QCOMPARE(wb->lyricsText(),
                 QStringLiteral("Jane Taylor - The Star\r\n\r\nTwinkle, twinkle,\r\nlittle star\r\n\r\n") + mp3);
        // the slider: 0 and 1 stand for the start, 201 for the end
        const qint64 length = wb->player()->length();
        // Times are in milliseconds, as playerTimeText shows below.
        QVERIFY(length > 500);
        // Positions 0 and 1 both mean the start, 101 the middle and 201 the end; with a length of
        // 1000, position 101 gives 500.
        QCOMPARE(wb->sliderTime(1), 0);
        QCOMPARE(wb->sliderTime(101), length / 2);
        QCOMPARE(wb->sliderTime(201), length);
        QCOMPARE(wb->sliderPosition(length), 201);
        // 187000 ms is 187 s, 3 min 7 s; 3723000 ms is 1 h 2 min 3 s.
        QCOMPARE(WorkbookPage::playerTimeText(187000), QStringLiteral("0:03:07"));
        QCOMPARE(WorkbookPage::playerTimeText(3723000), QStringLiteral("1:02:03"));

        // Show Lyrics with Paste puts the clipboard into the page
        PopupTestHook::queueAnswer(PopupAnswer::Paste);
        QApplication::clipboard()->setText(QStringLiteral(" lyrics"));
        wb->mirrorbookField->moveCursor(QTextCursor::End);
        wb->wb_showlyric->trigger();
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::CopyPasteText);
        QCOMPARE(wb->mirrorbookField->toPlainText(), QStringLiteral("Twinkle lyrics"));

        // playing, pausing with the blinking time, resuming
        if (!QMediaDevices::defaultAudioOutput().isNull()) {
            wb->mp3PlayButton->click();
            QTRY_COMPARE(wb->player()->status(), Mp3Player::Playing);
            wb->mp3PlayButton->click();
            QCOMPARE(wb->player()->status(), Mp3Player::Paused);
            QStringList visible;
            // After pausing, the time label blinks on the page timer; ten ticks are expected to
            // give 1111000001.
            for (int i = 0; i < 10; ++i) {
                wb->timerTick();
                visible << (wb->mp3Time->isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
            }
            QCOMPARE(visible.join(QString()), QStringLiteral("1111000001"));
            wb->mp3PlayButton->click();
            QCOMPARE(wb->player()->status(), Mp3Player::Playing);
            QVERIFY(wb->mp3Time->isVisible());
            wb->player()->stop();
        }

        // the file moves away: 133 and no player; back again: 132
        const QString moved = ws.home.filePath(QStringLiteral("moved.mp3"));
        QVERIFY(QFile::rename(mp3, moved));
        // A new page is added and the Star page, now row 1, selected again, which checks its
        // podcast file anew.
        wb->wb_new->trigger();
        wb->gridFile->selectRow(1);
        QCOMPARE(wb->gridFile->basic(1).image, kPodcastImage + 1);
        QVERIFY(!wb->panelMP3->isVisible());
        // Choosing the moved file gives the podcast back its kPodcastImage and the panel.
        FileDialogTestHook::queueFileName(moved);
        wb->wb_podcast->trigger();
        QCOMPARE(wb->gridFile->basic(1).image, kPodcastImage);
        QVERIFY(wb->panelMP3->isVisible());

        // a file that is no MP3, and a cut one, leave the panel hidden with 133
        const QString fake = ws.home.filePath(QStringLiteral("fake.mp3"));
        // 4000 bytes of "z" are not an MP3, so the panel stays hidden and the grid shows
        // kPodcastImage + 1.
        QVERIFY(writeBytes(fake, QByteArray(4000, 'z')));
        FileDialogTestHook::queueFileName(fake);
        wb->wb_podcast->trigger();
        QCOMPARE(wb->gridFile->basic(1).image, kPodcastImage + 1);
        QVERIFY(!wb->panelMP3->isVisible());
        const QString cut = ws.home.filePath(QStringLiteral("cut.mp3"));
        // The first 300 bytes of the real MP3; the path is stored as the page's podcast.
        QVERIFY(writeBytes(cut, speech.mp3.left(300)));
        FileDialogTestHook::queueFileName(cut);
        wb->wb_podcast->trigger();
        QVERIFY(wb->catalog().podcastPath(wb->catalog().currentId()) == cut);

        // removing asks, keeps the file and hides the panel
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        wb->wb_removepodcast->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected podcast?"));
        // An image of -1 means no podcast: the caption is cleared and the panel hidden, while the
        // file itself stays on disk.
        QCOMPARE(wb->gridFile->basic(1).image, -1);
        QVERIFY(wb->gridFile->basic(1).text2.isEmpty());
        QVERIFY(!wb->panelMP3->isVisible());
        QVERIFY(QFileInfo::exists(cut));
    }

    void badInputInTheEditors()
    {
        Workspace ws;
        WorkbookPage *wb = ws.open();
        ws.glossary().addEntry(entry(QStringLiteral("a"), QStringLiteral("egy")));
        addPage(wb, QStringLiteral("Big"), QString());
        // a paste stops at the limit; control characters become spaces
        QByteArray binary(200000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7919 % 256);
        auto *mime = new QMimeData;
        mime->setText(QString::fromLatin1(binary));
        // QClipboard takes ownership of the mime data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
        wb->mirrorbookField->paste();
        // The paste is cut to kMaxPageCharacters, and the zero characters are gone from the text.
        QCOMPARE(documentLength(*wb->mirrorbookField->document()), WorkbookPage::kMaxPageCharacters);
        QVERIFY(!wb->mirrorbookField->toPlainText().contains(QChar(0)));
        // The lookup over the cut text has to finish with its popup like any other.
        runLookup(wb);
        // one very long word
        wb->bookField->setPlainText(QString(WorkbookPage::kMaxPageCharacters + 10, QLatin1Char('a')));
        // A new page is added, and reselecting Big, now row 1, reads its translation back cut to
        // the limit.
        wb->wb_new->trigger();
        wb->gridFile->selectRow(1);
        QCOMPARE(documentLength(*wb->bookField->document()), WorkbookPage::kMaxPageCharacters);
        runLookup(wb);
        // a damaged page file opens empty, without a message
        const qint32 id = wb->catalog().currentId();
        wb->gridFile->selectRow(0);
        QVERIFY(writeBytes(wb->catalog().pageFilePath(id, PageCatalog::Text::Page), QByteArray("damaged")));
        const int popups = PopupTestHook::history().size();
        wb->gridFile->selectRow(1);
        QVERIFY(wb->mirrorbookField->toPlainText().isEmpty());
        // Opening the damaged page shows no popup.
        QCOMPARE(PopupTestHook::history().size(), popups);
    }
};

QTEST_MAIN(TestWorkbookPage)
#include "tst_workbookpage.moc"
