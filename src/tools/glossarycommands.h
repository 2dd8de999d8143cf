// The glossary commands of verbosaurian-data: exchange files, delimited text (CSV, TSV), KVTML and
// Anki text files.
#pragma once

#include "tools/commands.h"

namespace verbo::tool {

int runImport(const CommandArgs &args);
int runExport(const CommandArgs &args);
int runImportTsv(const CommandArgs &args);
int runExportTsv(const CommandArgs &args);
int runImportCsv(const CommandArgs &args);
int runExportCsv(const CommandArgs &args);
int runImportKvtml(const CommandArgs &args);
int runExportKvtml(const CommandArgs &args);
int runImportAnki(const CommandArgs &args);
int runExportAnki(const CommandArgs &args);

} // namespace verbo::tool
