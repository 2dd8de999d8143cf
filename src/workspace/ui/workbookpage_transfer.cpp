// The Workbook tab's exchange: importing .vrw files (chosen or waiting in the transfer
// folder), exporting the current page and saving it as an RTF document.
#include "workspace/ui/workbookpage.h"

#include "core/datafile.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/recordops.h"
#include "core/rtf.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/pageexchange.h"
#include "workspace/pageformat.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/transferwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTextDocument>

#include <memory>

namespace verbo {

namespace {

// Imports and exports single workbook pages. importPageFile reads a .vrw data file, reports
// wrong-kind or corrupted content, then adds a page and fills its title, podcast, list row and
// both editors from the file. exportPage and saveAsRtf work on copies of the two editors with the
// zoom undone, and lookup marks are removed from the page copy only; they then write a page file
// or an RTF document. runTransfer hands importPageFile to a TransferWindow over the transfer
// folder and emits transferDone when that window is gone.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

const char kPageFilter[] = "Verbosaurian Workbook (*.vrw)";
const char kRtfFilter[] = "Rich Text Format (*.rtf)";

// A title as a file name: the characters file systems refuse become spaces.
QString fileNameOf(const QString &title, const QString &fallback)
{
    QString name = title;
    // Control characters below 0x20 and the characters in this set become spaces.
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    // simplified trims the name and collapses runs of spaces, so "  a/b: c  " becomes "a b c".
    name = name.simplified();
    // The fallback is used when nothing is left or the name starts with '.'; otherwise the name is
    // cut to 120 characters.
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? fallback : name.left(120);
}

// A document of the editor without the zoom and the lookup's marks.
std::unique_ptr<QTextDocument> plainCopy(const QTextDocument &doc, int zoom, bool withoutMarks)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Scaling by 100/zoom undoes the editor's zoom, so zoom 125 gives a factor of 0.8.
    scaleFonts(copy.get(), 100.0 / zoom);
    if (withoutMarks)
        removeLookupMarks(copy.get());
    return copy;
}

} // namespace

QString WorkbookPage::documentsFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool WorkbookPage::importPageFile(const QString &path)
{
    RecordStream stream;
    // A file that cannot be loaded shows the corrupted-file message; an Empty stream returns false
    // without any message.
    if (!loadDataFile(path, stream, QByteArray(), true)) {
        showError(text("[Workbook Messages]msgCorruptedFile"));
        return false;
    }
    PageFile file;
    switch (readPageFileStream(stream, &file)) {
    case PageFileStatus::Empty:
        return false;
    case PageFileStatus::WrongKind:
        showError(corruptedFileMessage(text("[Workbook Messages]msgNotWorkbookFile"), QFileInfo(path).fileName()));
        return false;
    case PageFileStatus::Corrupted:
        showError(text("[Workbook Messages]msgCorruptedFile"));
        return false;
    case PageFileStatus::Ok:
        break;
    }
    // The id is read after addPage, so everything below goes to whatever page addPage left
    // current.
    addPage();
    const qint32 id = m_catalog.currentId();
    // The title is cut to kMaxTitleLength before it reaches the catalog, the row and the title
    // field.
    const QString title = file.entry.title.left(kMaxTitleLength);
    m_catalog.setTitle(id, title);
    m_catalog.setPodcast(id, file.entry.podcast, file.entry.podcastCaption);
    replaceCurrentRow([&](BasicRow &row) {
        row.text1 = title;
        row.text2 = file.entry.podcastCaption;
        const int star = row.text4.indexOf(QLatin1Char('*'));
        // Follows the same '*' rule as setPodcast: text before the first '*' is kept, and the
        // podcast path follows the '*'.
        row.text4 = (star < 0 ? row.text4 : row.text4.left(star)) + QLatin1Char('*') + file.entry.podcast;
        row.image = file.entry.podcast.isEmpty() ? -1 : kPodcastImage;
    });
    bookTitle->setText(title);
    // Both editors are filled while the catalog is flagged as loading, and the flag is cleared
    // before selectPage.
    m_catalog.setLoading(true);
    showRtf(mirrorbookField, file.page);
    showRtf(bookField, file.translation);
    m_catalog.setLoading(false);
    // written by the page selection, under the new id
    mirrorbookField->document()->setModified(true);
    bookField->document()->setModified(true);
    selectPage(positionOfId(id));
    return true;
}

void WorkbookPage::exportPage()
{
    const qint32 id = m_catalog.currentId();
    const PageCatalogEntry *entry = m_catalog.entry(id);
    if (!entry)
        return;
    // The page is saved first; the entry pointer read above is then used to build the file.
    savePage();
    // The proposed file is workbook-<id>.vrw in the documents folder, for example workbook-7.vrw.
    const QString proposed = QDir(documentsFolder()).filePath(QStringLiteral("workbook-%1.vrw").arg(id));
    const QString path = chooseSaveFile(window(), text("[Workbook Toolbar]menuTransfer_Export_Caption"), proposed,
                                        QString::fromLatin1(kPageFilter), QStringLiteral("vrw"));
    if (path.isEmpty())
        return;
    const std::unique_ptr<QTextDocument> page = plainCopy(*mirrorbookField->document(), m_catalog.zoom(), true);
    const std::unique_ptr<QTextDocument> translation = plainCopy(*bookField->document(), m_catalog.zoom(), false);
    // The page is passed both as exchange plain text and as RTF, together with the translation's
    // RTF and the current time.
    const PageFile file = makePageFile(*entry, exchangePlainText(*page), writeRtf(page.get()),
                                       writeRtf(translation.get()), nowDateTime());
    QString error;
    if (!writePageFile(path, file, &error))
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
}

void WorkbookPage::saveAsRtf()
{
    const qint32 id = m_catalog.currentId();
    const PageCatalogEntry *entry = m_catalog.entry(id);
    if (!entry)
        return;
    // The file is named after the page title through fileNameOf, falling back to workbook-<id>
    // when no usable name remains.
    const QString name = fileNameOf(entry->title, QStringLiteral("workbook-%1").arg(id));
    const QString path = chooseSaveFile(window(), text("[Workbook Toolbar]menuTransfer_SaveAsRTF_Caption"),
                                        QDir(documentsFolder()).filePath(name + QStringLiteral(".rtf")),
                                        QString::fromLatin1(kRtfFilter), QStringLiteral("rtf"));
    if (path.isEmpty())
        return;
    const std::unique_ptr<QTextDocument> page = plainCopy(*mirrorbookField->document(), m_catalog.zoom(), true);
    const std::unique_ptr<QTextDocument> translation = plainCopy(*bookField->document(), m_catalog.zoom(), false);
    const QByteArray rtf =
        pageRtfExport(entry->title, formatShortDateLongTime(entry->created), entry->podcast, *page, *translation);
    QString error;
    // The RTF is written with writeFileAtomically; any error text follows the common message after
    // a blank line.
    if (!writeFileAtomically(path, rtf, &error))
        showError(text("[Common Messages]msgErrorOccured") + QStringLiteral("\n\n") + error);
}

void WorkbookPage::runTransfer()
{
    bool autoSelect = false;
    // ExportFunc tells the transfer which job runs. ExportFuncAutoSelect is read as on only when
    // it equals "1", and it is removed so it applies to this run only.
    if (m_env.values) {
        m_env.values->setValue(QStringLiteral("ExportFunc"), QString::number(kJobTransferPages));
        autoSelect = m_env.values->getValue(QStringLiteral("ExportFuncAutoSelect")) == QLatin1String("1");
        m_env.values->remove(QStringLiteral("ExportFuncAutoSelect"));
    }
    TransferHost host;
    host.transferDir = transferDir();
    host.probeDocument = probePageFile;
    host.importDocument = [this](const QString &path) { return importPageFile(path); };
    auto transfer =
        std::make_unique<TransferWindow>(kJobTransferPages, QString(), autoSelect, std::move(host), window());
    // The window runs only when it has something to offer; it is destroyed before transferDone is
    // emitted.
    if (!transfer->isEmpty())
        transfer->run();
    transfer.reset();
    Q_EMIT transferDone();
}

} // namespace verbo
