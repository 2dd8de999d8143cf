// What the command line asks of a starting process: hand an exchange file over to the
// transfer folder, point out a backup file, or start (in the tray with -minimize).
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
// True when the first argument is "-minimize" in any case.
bool startMinimized(const QStringList &args);
// True when the arguments ask for the on-screen menu of the running program.
bool osdRequested(const QStringList &args);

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
