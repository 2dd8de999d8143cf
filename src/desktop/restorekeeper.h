// The learner's files kept aside while a restore writes over them.
//
// A restore first makes a folder "restore-kept-<time>" in the data folder and writes into
// it a small journal (atomically) that lists what the restore is about to do: the data
// files it copies there, the data files it will create, the page and note files it moves
// into its "pages" and "notes" subfolders and the page and note files it will write. The
// journal's state line says how far the restore got:
//
//     keeping   copies and moves are under way; nothing of the backup is written yet
//     writing   the backup's entries are being written
//     rollback  the written page and note files are gone; the kept files go back
//     done      the restore completed; the folder only needs removing
//
// When the program starts after a restore that did not end, the folder is found and the
// learner's previous files are put back (recoverInterruptedRestores). Only names that a
// restore can produce are acted on: the four data files a backup holds and 16-digit
// hexadecimal page and note names; everything else in such a folder is left alone. Other
// files in the page and note folders are not the program's and stay where they are.
#pragma once

#include "desktop/backupfile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace verbo {

// The points of a restore, for tests that stop it dead there as a crash would.
enum class RestoreStep {
    FolderMade, // the kept folder exists, its journal not yet
    Journalled, // the journal is written (state keeping)
    DataCopied, // one data file was copied aside (index: which)
    FileMoved, // one page or note file was moved aside (index: which)
    Writing, // the journal says writing; nothing is written yet
    EntryWritten, // one entry of the backup was written (index: which)
    Completed, // the journal says done; the folder is still there
};
using RestoreStepHook = std::function<void(RestoreStep step, int index)>;

class RestoreKeeper {
public:
    RestoreKeeper(const BackupPaths &paths, RestoreStepHook hook = {});

    // Sets the learner's files aside before a restore writes targets (paths relative to
    // the data folder, as backupTargetPath gives them): copies of the data files among
    // them, and every page and note file moved out of its folder. On failure what was
    // done is undone where possible and *error says what went wrong.
    bool keep(const QStringList &targets, QString *error);
    // The entries may be written now.
    bool startWriting(QString *error);
    // The restore completed: the kept files are no longer needed.
    void complete();
    // Puts the learner's previous files back. False (the folder stays, with its journal)
    // when a file could not be moved back.
    bool rollBack(QString *error = nullptr);

    QString folder() const { return m_folder; }

private:
    const BackupPaths &m_paths;
    RestoreStepHook m_hook;
    QString m_folder;
    // What the journal lists; filled by Keep.
    QStringList m_copies, m_created, m_notes, m_pages, m_writtenNotes, m_writtenPages;
    bool writeJournal(const char *state, QString *error);
    void step(RestoreStep s, int index = 0)
    {
        if (m_hook)
            m_hook(s, index);
    }
};

enum class RestoreRecovery {
    Nothing, // no folder of an interrupted restore
    Cleaned, // leftovers of completed restores were removed
    RolledBack, // an unfinished restore was undone: the learner's previous files are back
    Failed, // an unfinished restore could not be undone completely (see *error)
};

// Run at start-up before any data file is read: undoes every restore that did not end
// and removes the folders of those that did.
RestoreRecovery recoverInterruptedRestores(const BackupPaths &paths, QString *error = nullptr);

} // namespace verbo
