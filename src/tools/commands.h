// The subcommands of verbosaurian-data. Each gets the arguments after its name and
// returns the exit status; messages go to stderr, results to stdout.
#pragma once

#include <QStringList>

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
// Writes bytes to stdout and flushes it; false when they did not all go out.
bool writeStdout(const QByteArray &bytes);

} // namespace verbo::tool
