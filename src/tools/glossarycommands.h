// The glossary commands of verbosaurian-data: exchange files and tab-separated lines.
#pragma once

#include <QString>
#include <QStringList>

namespace verbo::tool {

int RunImport(const QStringList &args);
int RunExport(const QStringList &args);
int RunImportTsv(const QStringList &args);
int RunExportTsv(const QStringList &args);

// The local socket the running program listens on; it must match the program's own
// single-instance name (its runtime folder, uid and a tag of the data folder).
QString ProgramSocketPath();
// True when a program answers on that socket.
bool ProgramIsRunning();

} // namespace verbo::tool
