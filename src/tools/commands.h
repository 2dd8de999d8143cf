// The subcommands of verbosaurian-data. Each gets the arguments after its name and
// returns the exit status; messages go to stderr, results to stdout.
#pragma once

#include <QStringList>

#include <memory>

namespace verbo {
class DataFolderLock;
}

namespace verbo::tool {

struct ToolCommand {
    const char *name;
    const char *usage; // arguments, e.g. "FILE"
    const char *summary; // one line for the help text
    int (*run)(const QStringList &args);
};

int runDump(const QStringList &args);
int runWrite(const QStringList &args);

// Prints "verbosaurian-data: " + message to stderr.
void printError(const QString &message);
// Takes the data folder for the command (see core/datafolderlock.h); null, with the reason
// printed, while the program or another command holds it.
std::unique_ptr<DataFolderLock> lockDataFolder(const QString &appDir);
// Writes bytes to stdout and flushes it; false when they did not all go out.
bool writeStdout(const QByteArray &bytes);

} // namespace verbo::tool
