// A report of a crash for the next start. While armed, a fatal signal (a segmentation
// fault, a bus error, an illegal instruction, a division by zero, an abort) writes the text
// prepared beforehand, with the signal named in its type line, into a file of the data
// folder, and the process then ends as the signal asks. The handler does only what is safe
// inside a signal handler: it opens the file relative to a folder opened at arming time and
// writes a buffer that was filled in advance.
#pragma once

#include <QString>

namespace verbo {

inline constexpr char kCrashReportFile[] = "crashreport.txt";

// Opens the folder and installs the handlers (once per process; false when the folder
// cannot be opened).
bool armCrashReport(const QString &folder);
bool crashReportArmed();
// The report written on a crash: head comes before the type line, tail after it.
void setCrashReportText(const QString &head, const QString &tail);
// The type line the handler writes for a signal ("type : fatal signal 11 (SIGSEGV)").
QString crashTypeLine(int signalNumber);

} // namespace verbo
