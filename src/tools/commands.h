// The subcommands of verbosaurian-data. Each gets the arguments after its name and
// returns the exit status; messages go to stderr, results to stdout.
#pragma once

#include <QStringList>

namespace verbo::tool {

struct TToolCommand {
    const char *name;
    const char *usage; // arguments, e.g. "FILE"
    const char *summary; // one line for the help text
    int (*run)(const QStringList &args);
};

int RunDump(const QStringList &args);
int RunWrite(const QStringList &args);

// Prints "verbosaurian-data: " + message to stderr.
void PrintError(const QString &message);
// Writes bytes to stdout and flushes it; false when they did not all go out.
bool WriteStdout(const QByteArray &bytes);

} // namespace verbo::tool
