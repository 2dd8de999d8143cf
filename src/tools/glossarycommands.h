// The glossary commands of verbosaurian-data: exchange files and tab-separated lines.
#pragma once

#include <QString>
#include <QStringList>

namespace verbo::tool {

int runImport(const QStringList &args);
int runExport(const QStringList &args);
int runImportTsv(const QStringList &args);
int runExportTsv(const QStringList &args);

} // namespace verbo::tool
