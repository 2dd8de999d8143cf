// The Notes tab's exchange: importing .vrn files (chosen or waiting in the transfer
// folder), exporting the current note and saving it as an RTF document.
#include "workspace/ui/notespage.h"

#include "core/datafile.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/rtf.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/noteexchange.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/transferwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace verbo {

namespace {

// Looks a key up in the localised texts.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

const char kNoteFilter[] = "Verbosaurian Note (*.vrn)";
const char kRtfFilter[] = "Rich Text Format (*.rtf)";

// A title as a file name: the characters file systems refuse become spaces.
QString fileNameOf(const QString &title, const QString &fallback)
{
    QString name = title;
    // Characters below 0x20 and the reserved characters turn into spaces; for example, "a/b: c"
    // becomes "a b  c", and simplified then makes it "a b c".
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    name = name.simplified();
    // An empty name or one starting with a dot takes the fallback, and longer names are cut to 120
    // characters.
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? fallback : name.left(120);
}

} // namespace

QString NotesPage::documentsFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when there is no documents location.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString NotesPage::chooseNoteFile()
{
    return chooseOpenFile(window(), text("[Notes Toolbar]menuTransfer_Import_Caption"),
                          QString::fromLatin1(kNoteFilter), QStringLiteral("vrn"));
}

bool NotesPage::importNoteFile(const QString &path)
{
    RecordStream stream;
    // An unreadable file and a Corrupted status show the same message, while an Empty status
    // returns false silently.
    if (!loadDataFile(path, stream, QByteArray(), true)) {
        showError(text("[Notes Messages]msgCorruptedFile"));
        return false;
    }
    NoteFile note;
    switch (readNoteFileStream(stream, &note)) {
    case NoteFileStatus::Empty:
        return false;
    case NoteFileStatus::WrongKind:
        showError(corruptedFileMessage(text("[Notes Messages]msgNotNoteFile"), QFileInfo(path).fileName()));
        return false;
    case NoteFileStatus::Corrupted:
        showError(text("[Notes Messages]msgCorruptedFile"));
        return false;
    case NoteFileStatus::Ok:
        break;
    }
    // addNote makes the new note current, so the id read next is its own.
    addNote();
    const qint32 id = m_catalog.currentId();
    // With the loading flag set, updateToolbar and other loading checks skip while showRtf fills
    // the editor.
    m_catalog.setLoading(true);
    const bool read = showRtf(note.body);
    m_catalog.setLoading(false);
    // A body that cannot be shown leaves an empty editor in the cleared format.
    if (!read)
        resetEditor();
    QTextDocument *doc = note_rtf->document();
    doc->setModified(true); // written with the next save, under its new id
    // The title is cut to kMaxTitleLength before it reaches the catalog, the grid and the title
    // field.
    const QString title = note.entry.title.left(kMaxTitleLength);
    m_catalog.setTitle(id, title);
    const int position = gridNote->focusedRow();
    // Only when a grid row has focus does its title column take the new title.
    if (position >= 0) {
        BasicRow row = gridNote->basic(position);
        row.text2 = title;
        gridNote->replaceBasic(row, row.rowNumber);
    }
    noteTitle->setText(title);
    noteTitle->setCursorPosition(0);
    // The caret goes to the start, the view scrolls to the top, and the colour button resets to
    // black.
    note_rtf->setTextCursor(QTextCursor(doc));
    note_rtf->verticalScrollBar()->setValue(0);
    setTextColor(Qt::black);
    focusSoon(note_rtf);
    updateToolbar();
    // The true result counts the file as imported in the transfer window.
    return true;
}

void NotesPage::exportNote()
{
    const qint32 id = m_catalog.currentId();
    const int index = m_catalog.indexOfId(id);
    if (index < 0)
        return;
    // Saves the note before the file dialog opens; the proposed name uses the id, for example
    // note-42.vrn in the documents folder.
    saveNote();
    const QString proposed = QDir(documentsFolder()).filePath(QStringLiteral("note-%1.vrn").arg(id));
    const QString path = chooseSaveFile(window(), text("[Notes Toolbar]menuTransfer_Export_Caption"), proposed,
                                        QString::fromLatin1(kNoteFilter), QStringLiteral("vrn"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const NoteCatalogEntry &entry = m_catalog.entries()[size_t(index)];
    const QTextDocument &doc = *note_rtf->document();
    const NoteFile note =
        makeNoteFile(entry.title, entry.created, exchangePlainText(doc), writeRtf(&doc), nowDateTime());
    QString error;
    if (!writeNoteFile(path, note, &error))
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
}

void NotesPage::saveAsRtf()
{
    const qint32 id = m_catalog.currentId();
    const int index = m_catalog.indexOfId(id);
    if (index < 0)
        return;
    const NoteCatalogEntry &entry = m_catalog.entries()[size_t(index)];
    // The file name comes from the title, or is note-<id> when the title yields none.
    const QString name = fileNameOf(entry.title, QStringLiteral("note-%1").arg(id));
    const QString path = chooseSaveFile(window(), text("[Notes Toolbar]menuTransfer_SaveAsRTF_Caption"),
                                        QDir(documentsFolder()).filePath(name + QStringLiteral(".rtf")),
                                        QString::fromLatin1(kRtfFilter), QStringLiteral("rtf"));
    if (path.isEmpty())
        return;
    const QByteArray rtf = noteRtfExport(entry.title, formatShortDateLongTime(entry.created), *note_rtf->document());
    QString error;
    // Writes the file atomically and shows the error text on failure.
    if (!writeFileAtomically(path, rtf, &error))
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
}

void NotesPage::runTransfer()
{
    bool autoSelect = false;
    if (m_env.values) {
        // Records the job under ExportFunc; the auto select flag counts only as "1" and is removed
        // after one read.
        m_env.values->setValue(QStringLiteral("ExportFunc"), QString::number(kJobTransferNotes));
        autoSelect = m_env.values->getValue(QStringLiteral("ExportFuncAutoSelect")) == QLatin1String("1");
        m_env.values->remove(QStringLiteral("ExportFuncAutoSelect"));
    }
    TransferHost host;
    host.transferDir = transferDir();
    host.probeDocument = probeNoteFile;
    // The window calls back into importNoteFile for each ticked file.
    host.importDocument = [this](const QString &path) { return importNoteFile(path); };
    auto transfer =
        std::make_unique<TransferWindow>(kJobTransferNotes, QString(), autoSelect, std::move(host), window());
    // The window runs only when it found files, and it is destroyed before transferDone is
    // emitted.
    if (!transfer->isEmpty())
        transfer->run();
    transfer.reset();
    Q_EMIT transferDone();
}

} // namespace verbo
