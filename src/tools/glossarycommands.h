// The glossary commands of verbosaurian-data: exchange files, delimited text (CSV, TSV), KVTML and
// Anki text files.
#pragma once

#include <QString>
#include <QStringList>

namespace verbo::tool {

int runImport(const QStringList &args);
int runExport(const QStringList &args);
int runImportTsv(const QStringList &args);
int runExportTsv(const QStringList &args);
int runImportCsv(const QStringList &args);
int runExportCsv(const QStringList &args);
int runImportKvtml(const QStringList &args);
int runExportKvtml(const QStringList &args);
int runImportAnki(const QStringList &args);
int runExportAnki(const QStringList &args);

} // namespace verbo::tool
