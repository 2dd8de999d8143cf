// Backup and restore as the learner runs them: the wait cursor, the file dialogs and the
// messages around the backup file of windows/backupfile.h.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace verbo {

class NamedValues;

struct BackupEnvironment {
    // The folder and data file paths (AppDir, MyGlossary, BookDir, ...).
    const NamedValues *values = nullptr;
    // The version text written into the backup.
    QString versionText;
    // Reads the learning state again after a restore (may be empty).
    std::function<void()> reloadLearningState;
};

// Writes a backup: makes sure the data files exist, builds the backup, offers the save
// dialog and writes the file. Cancelling the dialog writes nothing. True when written.
bool RunBackup(QWidget *owner, const BackupEnvironment &env);
// Restores a backup the learner picks, then reloads the learning state. True when done.
bool RunRestore(QWidget *owner, const BackupEnvironment &env);

// The open and save dialogs of the program. Tests queue the file names they answer with.
struct FileDialogRequest {
    QString caption;
    QString directory;      // where the dialog starts
    QString proposedName;   // the file name proposed by a save dialog
    QString filter;         // "Verbosaurian Backup (*.vrb)"
    QString defaultSuffix;  // added to a typed name without one, e.g. "vrb"
};
// The chosen file, or an empty text when the learner cancelled.
QString ChooseSaveFileName(QWidget *owner, const FileDialogRequest &request);
QString ChooseOpenFileName(QWidget *owner, const FileDialogRequest &request);

class FileDialogTestHook {
public:
    // The next dialog answers with fileName at once (an empty text cancels it).
    static void queueFileName(const QString &fileName);
    static int pending();
    // The requests of the dialogs asked for since the last clear, oldest first.
    static QList<FileDialogRequest> history();
    static void clear();
};

} // namespace verbo
