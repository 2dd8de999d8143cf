// What the command line asks of a starting process: print its help or version, hand an
// exchange file over to the transfer folder, point out a backup file, or start (in the tray
// with -minimize, or with the on-screen menu with --osd).
#pragma once

#include <QString>
#include <QStringList>

namespace verbo {

struct HandOverPlan {
    enum Kind {
        Start, // no file to hand over: start the program
        ExchangeFile, // .vrx, .vrn, .vrw that exists: copy it into the transfer folder
        BackupFile, // .vrb that exists: tell the learner it is a backup
    };
    Kind kind = Start;
    QString path; // the argument as given
    QString fileName; // its file name part, with extension
    QString extension; // from the last "." of the file name, ASCII lower-case, with the dot
};

// The extension of the file name part: from its last ".", lower-cased in ASCII ("" without a dot).
QString argumentExtension(const QString &argument);
// args are the arguments after the program name.
HandOverPlan planHandOver(const QStringList &args);

// What the arguments of a start ask for, read before anything else happens.
struct ProgramRequest {
    enum Action {
        Run, // start, or hand over to the running program
        ShowHelp, // print text to the standard output and end with 0
        ShowVersion, // the same
        Refuse, // print text to the standard error and end with 2
    };
    Action action = Run;
    bool minimized = false; // "-minimize" or "--minimize", in any letter case: stay in the tray
    bool osd = false; // "--osd": the on-screen menu
    QStringList files; // the file arguments (at most one)
    QString text; // the help, the version, or the reason for refusing followed by the usage
};
// args are the arguments after the program name, as the process got them: options of the
// windowing toolkit (-platform NAME, -style NAME, -reverse, ...) are accepted and passed by;
// any other argument that starts with "-" and is no option of ours is refused ("--" ends
// the options).
ProgramRequest parseProgramArguments(const QStringList &args);

// The name a received exchange file gets in the transfer folder: the file's name up to
// its first ".", "_", the tick number modulo 10000 and the extension. Empty when the name
// is unfit for a file of ours (nothing before the first dot, control characters, bytes
// that are not text).
QString transferFileName(const QString &fileName, const QString &extension, quint64 tick);

struct HandOverResult {
    bool ok = false;
    QString target; // full path of the copy
    QString error; // why it failed (English, for the message box detail)
};
// Copies source into transferDir (created when missing) under transferFileName(); never
// overwrites a file there and never writes outside transferDir: on a taken name the next
// tick numbers are tried. Only a regular file (or a link to one) of at most maxBytes is
// taken; the copy appears whole or not at all and gets the mode of any new file of the
// user (the source's own mode is not carried over).
HandOverResult copyIntoTransfer(const QString &source, const QString &transferDir, quint64 tick,
                                qint64 maxBytes = qint64(256) << 20);

// The message template with its first "%s" (found without regard to case) replaced by fileName.
QString fillFileNameMessage(const QString &messageTemplate, const QString &fileName);

} // namespace verbo
