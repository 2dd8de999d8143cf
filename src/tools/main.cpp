// verbosaurian-data: reads and writes the learner's data files from the command line.
#include "core/datafolderlock.h"
#include "tools/commands.h"
#include "tools/glossarycommands.h"

#include <QCoreApplication>

#include <cstdio>
#include <iterator>
#include <string>

using namespace verbo::tool;

namespace {

const ToolCommand kCommands[] = {
    {"dump", "[--raw] FILE", "print a data file as JSON (--raw: its plain bytes)", runDump},
    {"write", "KIND FILE", "write a data file of KIND from the JSON on stdin", runWrite},
    {"import", "FILE.vrx", "merge a glossary exchange file into the glossary", runImport},
    {"export", "FILE.vrx", "write the whole glossary as an exchange file (- for stdout)", runExport},
    {"import-csv", "FILE [OPTIONS]",
     "merge delimited text (--delimiter tab|comma|semicolon, --encoding auto|utf-8|latin-1, --header, --no-header, "
     "--columns expression,translation,comment,derived,sentences)",
     runImportCsv},
    {"import-tsv", "FILE [OPTIONS]", "import-csv with --delimiter tab", runImportTsv},
    {"import-kvtml", "FILE.kvtml", "merge a KVTML 2 vocabulary file", runImportKvtml},
    {"import-anki", "FILE.txt", "merge an Anki notes text file (--encoding as import-csv)", runImportAnki},
    {"export-csv", "FILE.csv", "write the glossary as comma-separated text (--delimiter; - for stdout)", runExportCsv},
    {"export-tsv", "FILE.tsv", "export-csv with --delimiter tab", runExportTsv},
    {"export-kvtml", "FILE.kvtml", "write the glossary as a KVTML 2 file (- for stdout)", runExportKvtml},
    {"export-anki", "FILE.txt", "write the glossary as an Anki notes text file (- for stdout)", runExportAnki},
};

void printUsage(FILE *to)
{
    std::fprintf(to, "Usage: verbosaurian-data COMMAND ARGUMENTS\n\nCommands:\n");
    for (const ToolCommand &c : kCommands) {
        const std::string call = std::string(c.name) + ' ' + c.usage;
        std::fprintf(to, "  %-24s %s\n", call.c_str(), c.summary);
    }
    std::fprintf(to, "\nKINDS: glossary, voices, notes, pages, config, learn, note (.vrn), page (.vrw), raw\n"
                     "The data password comes from VERBOSAURIAN_DATA_PASSWORD when it is set.\n");
}

} // namespace

namespace verbo::tool {

void printError(const QString &message)
{
    std::fprintf(stderr, "verbosaurian-data: %s\n", message.toLocal8Bit().constData());
}

std::unique_ptr<DataFolderLock> lockDataFolder(const QString &appDir)
{
    auto lock = std::make_unique<DataFolderLock>(appDir);
    // A command that writes holds the folder for a moment: wait a little for it.
    switch (lock->tryLock(3000)) {
    case DataFolderLock::Result::Locked:
        return lock;
    case DataFolderLock::Result::Busy:
        printError(QStringLiteral("the data folder is in use by %1. If Verbosaurian is running, quit it first (tray "
                                  "menu, Exit): it keeps the glossary in memory and would overwrite these changes "
                                  "with its next save.")
                       .arg(lock->holder()));
        return nullptr;
    case DataFolderLock::Result::Failed:
        break;
    }
    printError(QStringLiteral("cannot take the data folder: %1").arg(lock->error()));
    return nullptr;
}

bool writeStdout(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace verbo::tool

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
        args[0] == QLatin1String("help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const ToolCommand &c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(args);
    printError(QStringLiteral("unknown command \"%1\"").arg(name));
    printUsage(stderr);
    return 2;
}
