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

// Merges the chosen items of list into glossary (in list order) with mergeItems.
void mergeSelected(Glossary &glossary, const TransferList &list, const std::vector<qsizetype> &selected,
                   const RequestVoicesFn &requestVoices = {});

} // namespace verbo
