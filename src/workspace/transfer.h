// The glossary jobs of the transfer folder: what is waiting there, reading every exchange
// file it holds into one transfer list with an error log, and clearing it afterwards.
#pragma once

#include "workspace/exchange.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace verbo {

class Glossary;

// Looks up an interface text by key (localText in the program).
using TextLookupFn = std::function<QString(const QString &key)>;

// Files (not folders) named "*.<extension>" in dir, compared without regard to case, in
// name order. The folder is created when missing.
QStringList transferFiles(const QString &dir, const QString &extension);
// True when dir holds at least one such file.
bool transferFilesWaiting(const QString &dir, const QString &extension);
// Deletes every such file; returns how many could not be deleted.
int deleteTransferFiles(const QString &dir, const QString &extension);

// "name.vrx: message" followed by CR LF.
QString transferErrorLine(const QString &path, const QString &message);

struct TransferScan {
    int filesFound = 0; // ".vrx" files read
    QString errorLog; // one transferErrorLine per rejected file
};

// Reads every ".vrx" file of transferDir into list (new items only) and then deletes them
// all, whatever the learner chooses next. Rejected files are listed in the error log.
TransferScan scanTransferFolderGlossaries(const QString &transferDir, const ExchangeUser &user, TransferList &list,
                                          const TextLookupFn &text);

// One exchange document (a workbook page or a note) found in the transfer folder, read up
// to its fingerprint.
struct TransferDocument {
    QString title;
    QString preview;
    QByteArray fingerprint;
};
// Reads such a file; false when it counts as corrupted (empty, of another kind, unreadable).
using DocumentProbe = std::function<bool(const QString &path, TransferDocument *document)>;

struct DocumentScan {
    int filesFound = 0; // files of the extension
    QString errorLog; // one transferErrorLine per corrupted file
};

// Reads every "*.<extension>" file of transferDir with probe, in name order. Each file with
// a fingerprint not seen before becomes an item of list (expression: the title,
// translation: the preview, comment: the path); a repeated fingerprint is skipped; a
// corrupted file adds a line with corruptedMessage to the error log. When no file gave an
// item, every file of the extension is deleted at once.
DocumentScan scanTransferFolderDocuments(const QString &transferDir, const QString &extension,
                                         const DocumentProbe &probe, const QString &corruptedMessage,
                                         TransferList &list);

// Merges the chosen items of list into glossary (in list order) with mergeItems.
void mergeSelected(Glossary &glossary, const TransferList &list, const std::vector<qsizetype> &selected,
                   const RequestVoicesFn &requestVoices = {});

} // namespace verbo
