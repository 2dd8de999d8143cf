// verbosaurian-data: reads and writes the learner's data files from the command line.
#include "core/appinfo.h"
#include "core/datafolderlock.h"
#include "tools/commands.h"
#include "tools/glossarycommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace verbo::tool;

namespace {

// Help lines that runCommand adds under a command's details: kOutHelp for the commands writesOut
// picks, kInHelp for the rest, and kDashHelp for all of them.
const char kInHelp[] = "A FILE of \"-\" is the standard input.";
const char kOutHelp[] = "A FILE of \"-\" is the standard output.";
const char kDashHelp[] = "A file whose name starts with \"-\" is given as ./NAME.";

// Options shared by the import commands; a ToolOption with a null value name becomes a flag, and
// the others take a value named by that text.
const ToolOption kEncoding{"encoding", "auto|utf-8|latin-1", "The text encoding of the file (default: auto)."};
const ToolOption kHeader{"header", nullptr, "The first row names the columns."};
const ToolOption kNoHeader{"no-header", nullptr, "The first row is an expression already."};
const ToolOption kColumns{"columns", "LIST",
                          "The field of every column in order, from expression, translation, comment, derived, "
                          "sentences, and - for a column to leave out; e.g. expression,-,translation."};

// The table is built once, on the first call, as a function-local static, so the pointers
// findCommand returns stay valid until the program ends; the order of the list is the order
// printUsage prints.
const QList<ToolCommand> &commands()
{
    static const QList<ToolCommand> list = {
        {"dump",
         "FILE",
         "print a data file as JSON (--raw: its plain bytes)",
         "Prints the data file FILE as JSON: its header and its records as Verbosaurian reads them.",
         {{"raw", nullptr, "Print the deciphered and decompressed bytes instead of JSON."}},
         runDump},
        {"write",
         "KIND FILE",
         "write a data file of KIND from the JSON on stdin",
         "Reads JSON in the form dump prints from the standard input and writes it to FILE as a data file of "
         "KIND: glossary, voices, notes, pages, config, learn, note (.vrn), page (.vrw), or raw (the input is the "
         "plain record bytes). A file inside the data folder is written only while Verbosaurian is not running.",
         {},
         runWrite},
        {"import",
         "FILE.vrx",
         "merge a glossary exchange file into the glossary",
         "Merges the expressions of a glossary exchange file into the glossary. New expressions are added, "
         "existing ones are updated.",
         {},
         runImport},
        {"export",
         "FILE.vrx",
         "write the whole glossary as an exchange file",
         "Writes the whole glossary as a glossary exchange file.",
         {},
         runExport},
        {"import-csv",
         "FILE",
         "merge delimited text (comma, semicolon or tab separated)",
         "Merges the rows of a delimited text file into the glossary. The delimiter, the encoding and a header row "
         "are detected unless given.",
         {{"delimiter", "tab|comma|semicolon", "The character between the columns (default: detected)."},
          kEncoding,
          kHeader,
          kNoHeader,
          kColumns},
         runImportCsv},
        {"import-tsv",
         "FILE",
         "import-csv with tab separated columns",
         "Merges the rows of a tab separated text file into the glossary.",
         {kEncoding, kHeader, kNoHeader, kColumns},
         runImportTsv},
        {"import-kvtml",
         "FILE.kvtml",
         "merge a KVTML 2 vocabulary file",
         "Merges a KVTML 2 vocabulary file into the glossary; its languages are matched to yours.",
         {},
         runImportKvtml},
        {"import-anki",
         "FILE.txt",
         "merge an Anki notes text file",
         "Merges an Anki notes text file (exported as plain text) into the glossary.",
         {kEncoding},
         runImportAnki},
        {"export-csv",
         "FILE.csv",
         "write the glossary as comma-separated text",
         "Writes the glossary as delimited text, one expression per row, with a header row.",
         {{"delimiter", "tab|comma|semicolon", "The character between the columns (default: comma)."}},
         runExportCsv},
        {"export-tsv",
         "FILE.tsv",
         "export-csv with tab separated columns",
         "Writes the glossary as tab separated text, one expression per row, with a header row.",
         {},
         runExportTsv},
        {"export-kvtml",
         "FILE.kvtml",
         "write the glossary as a KVTML 2 file",
         "Writes the glossary as a KVTML 2 vocabulary file.",
         {},
         runExportKvtml},
        {"export-anki",
         "FILE.txt",
         "write the glossary as an Anki notes text file",
         "Writes the glossary as a text file that Anki imports as notes.",
         {},
         runExportAnki},
    };
    return list;
}

// Linear search by exact, case-sensitive name; nullptr for an unknown name, which main reports and
// usageError passes over.
const ToolCommand *findCommand(const QString &name)
{
    for (const ToolCommand &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Picks the standard-output wording of the FILE help for write and for every command whose name
// begins with "export".
bool writesOut(const ToolCommand &command)
{
    return qstrcmp(command.name, "write") == 0 || QByteArray(command.name).startsWith("export");
}

void printUsage(FILE *to)
{
    std::fprintf(to, "Usage: verbosaurian-data COMMAND [OPTIONS] ARGUMENTS\n"
                     "       verbosaurian-data COMMAND --help\n\nCommands:\n");
    for (const ToolCommand &c : commands()) {
        // The name and arguments are padded to 24 columns before the summary, e.g. "import-csv
        // FILE" (15 characters) gets nine spaces.
        const std::string call = std::string(c.name) + ' ' + c.arguments;
        std::fprintf(to, "  %-24s %s\n", call.c_str(), c.summary);
    }
    std::fprintf(to, "\nA FILE of \"-\" is the standard input or output.\n"
                     "The data password comes from VERBOSAURIAN_DATA_PASSWORD when it is set.\n"
                     "Options:\n  -h, --help     Show this help and end.\n"
                     "  -v, --version  Show the version and end.\n");
}

// E.g. "Usage: verbosaurian-data import-csv [OPTIONS] FILE"; "[OPTIONS]" appears only for a
// command that declares options, so import gives "Usage: verbosaurian-data import FILE.vrx".
QString commandUsage(const ToolCommand &command)
{
    return QStringLiteral("Usage: verbosaurian-data %1%2 %3")
        .arg(QLatin1String(command.name), command.options.isEmpty() ? QString() : QStringLiteral(" [OPTIONS]"),
             QLatin1String(command.arguments));
}

// Parses the arguments of one command (after its name): a refused option or value is
// reported with the command's usage.
int runCommand(const ToolCommand &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    // A single dash with a word, as in -raw, is read as the long option --raw instead of the
    // letters r, a and w.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    parser.addOption(help);
    // An option not registered here is refused by parse below.
    for (const ToolOption &o : command.options) {
        const QString name = QLatin1String(o.name);
        parser.addOption(o.valueName
                             ? QCommandLineOption(name, QLatin1String(o.description), QLatin1String(o.valueName))
                             : QCommandLineOption(name, QLatin1String(o.description)));
    }
    const QString details = QLatin1String(command.details) + QLatin1Char('\n') +
                            QLatin1String(writesOut(command) ? kOutHelp : kInHelp) + QLatin1Char(' ') +
                            QLatin1String(kDashHelp);
    parser.setApplicationDescription(details);

    // QCommandLineParser takes the first element as the program name, so one is put before the
    // arguments that follow the command name.
    if (!parser.parse(QStringList{QStringLiteral("verbosaurian-data")} + arguments)) {
        printError(QLatin1String(command.name) + QStringLiteral(": ") + parser.errorText());
        std::fprintf(stderr, "%s\nTry 'verbosaurian-data %s --help' for more.\n",
                     commandUsage(command).toLocal8Bit().constData(), command.name);
        // Exit code 2 marks a usage error, as in usageError and main; 1 is left for failed output.
        return 2;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The parser's help starts with its own usage line; that line is replaced by commandUsage,
        // and the rest from the first newline on is kept, or nothing when there is no newline.
        const qsizetype eol = text.indexOf(QLatin1Char('\n'));
        text = commandUsage(command) + (eol < 0 ? QString() : text.mid(eol));
        return writeStdout(text.toLocal8Bit()) ? 0 : 1;
    }
    // Only options actually given appear in args.options: a flag maps to an empty string, and a
    // value option maps to its value (the last one when it is repeated). The count of positional
    // arguments is not checked here.
    CommandArgs args;
    args.files = parser.positionalArguments();
    for (const ToolOption &o : command.options) {
        const QString name = QLatin1String(o.name);
        if (parser.isSet(name))
            args.options.insert(name, o.valueName ? parser.value(name) : QString());
    }
    return command.run(args);
}

} // namespace

namespace verbo::tool {

void printError(const QString &message)
{
    std::fprintf(stderr, "verbosaurian-data: %s\n", message.toLocal8Bit().constData());
}

// Always returns 2, so a command can end with return usageError(name); the usage line is printed
// only when the name is found.
int usageError(const char *name)
{
    if (const ToolCommand *command = findCommand(QLatin1String(name)))
        std::fprintf(stderr, "%s\n", commandUsage(*command).toLocal8Bit().constData());
    return 2;
}

// The caller owns the returned lock; nullptr means a message has already been printed.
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
    // Failed, and any result the switch does not list, ends in the generic message with the lock's
    // error text.
    case DataFolderLock::Result::Failed:
        break;
    }
    printError(QStringLiteral("cannot take the data folder: %1").arg(lock->error()));
    return nullptr;
}

// True only when every byte was written and the flush succeeded, so a closed pipe or a full disk
// becomes a failure the caller can report.
bool writeStdout(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// On every failure, *bytes is left empty and a message is printed.
bool readStdin(qint64 maxBytes, QByteArray *bytes)
{
    QFile in;
    bytes->clear();
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read the standard input"));
        return false;
    }
    // A pipe gives its bytes in pieces: read until its end.
    for (;;) {
        // Each read asks for at most 1 MiB and never for more than one byte past maxBytes, so an
        // oversized input is found without reading it whole. E.g. with maxBytes of 8 MiB already
        // read, the next request is one byte; if it arrives, the next request is zero bytes, which
        // returns empty and ends the loop.
        const QByteArray piece = in.read(std::min<qint64>(maxBytes + 1 - bytes->size(), qint64(1) << 20));
        if (piece.isEmpty() || bytes->size() > maxBytes)
            break;
        bytes->append(piece);
    }
    // An empty piece means either the end of input or a read error, so the error state is checked
    // after the loop.
    if (in.error() != QFileDevice::NoError) {
        printError(QStringLiteral("cannot read the standard input: %1").arg(in.errorString()));
        bytes->clear();
        return false;
    }
    if (bytes->size() > maxBytes) {
        printError(QStringLiteral("the standard input holds more than %1 MB").arg(maxBytes >> 20));
        bytes->clear();
        return false;
    }
    return true;
}

// A missing path and one that is not a regular file, such as a directory, each get their own
// message; whether the file can be read is not checked.
bool checkInputFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        return false;
    }
    if (!info.isFile()) {
        printError(QStringLiteral("%1: not a file").arg(path));
        return false;
    }
    return true;
}

} // namespace verbo::tool

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verbosaurian-data"));
    // Global options count only as the first argument; after a command name, runCommand parses
    // everything.
    QStringList args = app.arguments().mid(1);
    // With no arguments, the list goes to standard error with exit code 2, while asked-for help
    // goes to standard output with exit code 0.
    if (args.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        // "help COMMAND" is COMMAND --help.
        if (!args.isEmpty())
            if (const ToolCommand *command = findCommand(args.first()))
                return runCommand(*command, {QStringLiteral("--help")});
        printUsage(stdout);
        return 0;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        std::printf("verbosaurian-data %s\n", verbo::versionText().toLocal8Bit().constData());
        return 0;
    }
    if (const ToolCommand *command = findCommand(name))
        return runCommand(*command, args);
    // A leading dash marks the word as a mistyped option, otherwise as an unknown command.
    printError(name.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option \"%1\"").arg(name)
                                                 : QStringLiteral("unknown command \"%1\"").arg(name));
    printUsage(stderr);
    return 2;
}
