/*
 * Lists, reads and clears the exchange files of the transfer folder. transferFiles is the single
 * listing that the other functions build on. The two scans pass each listed file to a parser or a
 * probe, add new items to the shared TransferList, and collect one transferErrorLine for each file
 * they reject. mergeSelected then copies the chosen list items into a glossary through mergeItems.
 */
#include "workspace/transfer.h"

#include "core/glossary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace verbo {

QStringList transferFiles(const QString &dir, const QString &extension)
{
    QDir folder(dir);
    // Creating a missing folder makes a first run see an empty list instead of a missing
    // directory.
    if (!folder.exists())
        QDir().mkpath(dir);
    folder.setNameFilters({QStringLiteral("*.") + extension});
    // Files only; subfolders whose names match the pattern are left out.
    folder.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Name);
    QStringList paths;
    const QStringList names = folder.entryList();
    for (const QString &name : names)
        paths.append(folder.filePath(name));
    return paths;
}

bool transferFilesWaiting(const QString &dir, const QString &extension)
{
    return !transferFiles(dir, extension).isEmpty();
}

int deleteTransferFiles(const QString &dir, const QString &extension)
{
    int failed = 0;
    // Only entries directly inside the folder are removed; a link is removed, not its target.
    for (const QString &path : transferFiles(dir, extension))
        if (!QFile::remove(path))
            ++failed;
    return failed;
}

QString transferErrorLine(const QString &path, const QString &message)
{
    // For example, path "/tmp/t/a.vrx" with message "bad" gives "a.vrx: bad" followed by CR LF.
    return QFileInfo(path).fileName() + QLatin1String(": ") + message + QLatin1String("\r\n");
}

TransferScan scanTransferFolderGlossaries(const QString &transferDir, const ExchangeUser &user, TransferList &list,
                                          const TextLookupFn &text)
{
    TransferScan scan;
    const QStringList files = transferFiles(transferDir, QStringLiteral("vrx"));
    for (const QString &path : files) {
        ++scan.filesFound;
        // A negative result is an error code. Its message key is translated through text when a
        // lookup is given, and written as the raw key otherwise.
        const int result = list.parseGlossaryFile(path, user);
        if (result < 0)
            scan.errorLog +=
                transferErrorLine(path, text ? text(parseResultMessageKey(result)) : parseResultMessageKey(result));
    }
    // Every listed file is removed after reading, whether it was parsed, rejected or only repeated
    // items; failed removals are ignored.
    for (const QString &path : files)
        QFile::remove(path);
    return scan;
}

DocumentScan scanTransferFolderDocuments(const QString &transferDir, const QString &extension,
                                         const DocumentProbe &probe, const QString &corruptedMessage,
                                         TransferList &list)
{
    DocumentScan scan;
    const QStringList files = transferFiles(transferDir, extension);
    // The item count before the scan shows afterwards whether any file added an item.
    const qsizetype before = qsizetype(list.items.size());
    for (const QString &path : files) {
        ++scan.filesFound;
        TransferDocument document;
        if (!probe || !probe(path, &document)) {
            scan.errorLog += transferErrorLine(path, corruptedMessage);
            continue;
        }
        // Fingerprints are compared with those already in the list, from earlier scans as well as
        // from earlier files of this one.
        if (list.keys.contains(document.fingerprint))
            continue; // a copy of a file listed already
        list.keys.insert(document.fingerprint);
        GlossaryEntry item;
        item.expression = document.title;
        item.translation = document.preview;
        item.comment = path;
        list.items.push_back(std::move(item));
    }
    if (qsizetype(list.items.size()) == before)
        deleteTransferFiles(transferDir, extension);
    return scan;
}

void mergeSelected(Glossary &glossary, const TransferList &list, const std::vector<qsizetype> &selected,
                   const RequestVoicesFn &requestVoices)
{
    std::vector<GlossaryEntry> items;
    items.reserve(selected.size());
    // Indices outside the list are skipped. Items are copied in the order of selected, and an
    // index given twice is merged twice.
    for (qsizetype index : selected)
        if (index >= 0 && index < qsizetype(list.items.size()))
            items.push_back(list.items[size_t(index)]);
    mergeItems(glossary, items, requestVoices);
}

} // namespace verbo
