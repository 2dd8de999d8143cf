// The glossary commands of verbosaurian-data: exchange files and tab-separated lines.
#pragma once

#include <QString>
#include <QStringList>

namespace verbo::tool {

int RunImport(const QStringList &args);
int RunExport(const QStringList &args);
int RunImportTsv(const QStringList &args);
int RunExportTsv(const QStringList &args);

// True when a program answers on its socket (programSocketName).
bool ProgramIsRunning();

} // namespace verbo::tool
