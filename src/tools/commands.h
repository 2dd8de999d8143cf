// The subcommands of verbosaurian-data. Each gets its arguments as read by the command line
// parser and returns the exit status; messages go to stderr, results to stdout.
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace verbo {
class DataFolderLock;
}

namespace verbo::tool {

// One option of a command: "--name" (a flag) or "--name VALUE".
struct ToolOption {
    const char *name;
    const char *valueName; // null for a flag
    const char *description;
};

// The arguments of one command: the files and values in order, and the options given.
struct CommandArgs {
    QStringList files;
    QHash<QString, QString> options; // name -> value ("" for a flag)

    bool isSet(const char *name) const { return options.contains(QLatin1String(name)); }
    QString value(const char *name) const { return options.value(QLatin1String(name)); }
};

struct ToolCommand {
    const char *name;
    const char *arguments; // e.g. "FILE"
    const char *summary; // one line for the list of commands
    const char *details; // what the command does, for its own --help
    QList<ToolOption> options;
    int (*run)(const CommandArgs &args);
};

int runDump(const CommandArgs &args);
int runWrite(const CommandArgs &args);

// Prints "verbosaurian-data: " + message to stderr.
void printError(const QString &message);
// Prints the usage line of a command to stderr after a wrong call and returns 2.
int usageError(const char *command);
// Takes the data folder for the command (see core/datafolderlock.h); null, with the reason
// printed, while the program or another command holds it.
std::unique_ptr<DataFolderLock> lockDataFolder(const QString &appDir);
// Writes bytes to stdout and flushes it; false when they did not all go out.
bool writeStdout(const QByteArray &bytes);
// Reads the standard input up to maxBytes; false (the reason printed) when it cannot be
// read or holds more.
bool readStdin(qint64 maxBytes, QByteArray *bytes);
// Whether path (not "-") names an existing file to read; prints "no such file" or "not a
// file" when not.
bool checkInputFile(const QString &path);

} // namespace verbo::tool
