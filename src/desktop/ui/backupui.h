// Backup and restore as the learner runs them: the wait cursor, the file dialogs and the
// messages around the backup file of desktop/backupfile.h.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace verbo {

class NamedValues;

// What the backup asks of a file dialog.
struct BackupDialogRequest {
    bool save = false;
    QString caption;
    QString directory; // where the dialog starts
    QString proposedName; // the file name proposed by the save dialog
    QString filter; // "Verbosaurian Backup (*.vrb)"
    QString defaultSuffix; // added to a typed name without one: "vrb"
};

struct BackupEnvironment {
    // The folder and data file paths (AppDir, MyGlossary, BookDir, ...).
    const NamedValues *values = nullptr;
    // The version text written into the backup.
    QString versionText;
    // Reads the learning state again after a restore (may be empty).
    std::function<void()> reloadLearningState;
    // Shows a file dialog and returns the chosen file ("" when cancelled). Empty: the
    // desktop's file dialog. Tests answer here.
    std::function<QString(QWidget *owner, const BackupDialogRequest &request)> chooseFile;
};

// Writes a backup: makes sure the data files exist, builds the backup, offers the save
// dialog and writes the file. Cancelling the dialog writes nothing. True when written.
bool runBackup(QWidget *owner, const BackupEnvironment &env);
// Restores a backup the learner picks, then reloads the learning state. True when done.
bool runRestore(QWidget *owner, const BackupEnvironment &env);

} // namespace verbo
