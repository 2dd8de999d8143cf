// The text of a bug report: what went wrong, on which computer and with which settings,
// and the e-mail message that carries it to the support. Gathering the facts of this
// computer is here too; showing and sending the report is the window's.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace verbo {

// The support's mailbox that bug reports go to.
inline constexpr char kSupportAddress[] = "support@verbosaurian.net";

struct BugReportFacts {
    QDateTime time;
    QString versionText;
    QString type = QStringLiteral("unhandled exception"); // a crash names its signal
    QString window; // object name of the window that reports (wndZefGlossary)
    QString component; // object name of the object that failed ("-" when unknown)
    QString className; // its class
    QString message; // the error's message (line breaks become "|")
    // The computer: system and kernel, processor with memory and screen, toolkit version,
    // text encoding with keyboard layout, locale names.
    QString system;
    QString hardware;
    QString toolkit;
    QString encoding;
    QString locale;
    QString dataFolder;
    QString programPath;
    // Configuration values 101, 102, 103, 106, 107, 108, 109.
    QString nativeLanguage, targetLanguage, interfaceLanguage, voiceMode, autoDownload, firstVoice, secondVoice;
};

// The facts of this computer (lines 11 to 15 of the report) and the program's path.
void gatherComputerFacts(BugReportFacts *facts);
// The report: 25 lines joined by CR LF, with every run of spaces cut to one.
QString bugReportText(const BugReportFacts &facts);
// Replaces "  " by " " until no two spaces stand together.
QString collapseDoubleSpaces(QString text);
// Base64 of bytes with CR LF before every 76 characters (also before the first).
QByteArray wrappedBase64(const QByteArray &bytes);
QString bugMailSubject(const QString &versionText);
// The body of the mail: the report, then the report again as a Base64 attachment section.
QString bugMailBody(const QString &reportText);

} // namespace verbo
