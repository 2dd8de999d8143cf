/*
 * Keeps the learner's data, page and note files aside in a timestamped folder while a restore
 * writes over them, then clears that folder or undoes the restore. RestoreKeeper fills its member
 * lists with the plan and writes them out as a journal whose state goes from keeping to writing
 * and then done. Callers must run keep, then startWriting, then either complete or rollBack.
 * JournalContent turns the lists into text and back, and drops every name a restore could not have
 * produced. rollBackFolder does the undoing both for RestoreKeeper::rollBack and for
 * recoverInterruptedRestores at start-up; the latter ranks Failed above RolledBack above Cleaned
 * across all folders.
 */
#include "desktop/restorekeeper.h"

#include "core/datafile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace verbo {

namespace {

// recoverInterruptedRestores looks only at folders in the data folder whose names start with this;
// keep adds the time to it.
const char kFolderPrefix[] = "restore-kept-";
const char kJournalName[] = "journal";
// The first line of every journal; read refuses any file whose first line differs from it byte for
// byte.
const char kJournalTitle[] = "Verbosaurian restore journal 1";
// 16 << 20 is 16,777,216 bytes. read refuses larger files before loading them whole into memory.
constexpr qint64 kMaxJournalSize = 16 << 20;

// Returns false whenever std::rename fails, for example between file systems; each caller then
// reports the name.
bool moveFile(const QString &from, const QString &to)
{
    // rename() replaces the target in one step on the same file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A plain file (not a link, not a folder) at path.
bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    // A link to a file also passes isFile, so links are refused separately.
    return info.isFile() && !info.isSymLink();
}

// The page or note files of dir (16 hexadecimal digits each); other files are not ours.
QStringList pageFilesIn(const QString &dir)
{
    QStringList names;
    // No configured folder yields no names, rather than listing the working directory the way
    // QDir("") would.
    if (dir.isEmpty())
        return names;
    // Hidden and system entries are listed too, so that no page file stays behind. Sorting by name
    // keeps the journal's order stable.
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isBackupHexName(name) && isPlainFile(dir + QLatin1Char('/') + name))
            names.append(name);
    return names;
}

// The names of the data files a backup holds, relative to the data folder ("0.vrs", ...).
QStringList dataFileNames(const BackupPaths &paths)
{
    QStringList names;
    // A relative path that is empty or contains a slash is left out, so only files lying directly
    // in the data folder are named.
    for (const QString &file : {paths.glossary, paths.bookCatalog, paths.noteCatalog, paths.learn}) {
        const QString rel = backupRelativePath(paths.appDir, file);
        if (!rel.isEmpty() && !rel.contains(QLatin1Char('/')))
            names.append(rel);
    }
    return names;
}

// What a journal says, with every name checked: whatever a restore cannot have written
// is dropped.
struct JournalContent {
    // One of keeping, writing, rollback or done; empty when read finds no valid state line.
    QString state;
    // Data file names copied aside or still to be created, page and note files moved aside, and
    // page and note names the restore will write.
    QStringList copies, created, notes, pages, writtenNotes, writtenPages;

    QByteArray text() const
    {
        // Example: state writing with one copy 0.vrs gives the title line, "state writing" and
        // "copy 0.vrs", each ending in a newline.
        QByteArray out = QByteArray(kJournalTitle) + "\nstate " + state.toUtf8() + '\n';
        const auto add = [&out](const char *key, const QStringList &names) {
            for (const QString &name : names)
                out += QByteArray(key) + ' ' + name.toUtf8() + '\n';
        };
        add("copy", copies);
        add("created", created);
        add("note", notes);
        add("page", pages);
        add("write-note", writtenNotes);
        add("write-page", writtenPages);
        return out;
    }
    // Every state change rewrites the whole journal with all lists, not just the state line.
    bool write(const QString &folder, QString *error) const
    {
        return writeFileAtomically(folder + QLatin1Char('/') + QLatin1String(kJournalName), text(), error);
    }

    static bool read(const QString &path, const BackupPaths &paths, JournalContent *out)
    {
        // Checked before opening, so an oversized file or a non-plain file is never read.
        if (!isPlainFile(path) || QFileInfo(path).size() > kMaxJournalSize)
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.isEmpty() || lines.first() != kJournalTitle)
            return false;
        const QStringList dataNames = dataFileNames(paths);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            // A line with no space, or one that starts with a space, has no key and is skipped.
            // This includes the empty piece after the final newline.
            const qsizetype space = line.indexOf(' ');
            if (space <= 0)
                continue;
            const QByteArray key = line.left(space);
            const QString value = QString::fromUtf8(line.mid(space + 1));
            // Unknown states are ignored; when several valid state lines appear, the last one
            // wins.
            if (key == "state" && (value == QLatin1String("keeping") || value == QLatin1String("writing") ||
                                   value == QLatin1String("rollback") || value == QLatin1String("done")))
                out->state = value;
            else if ((key == "copy" || key == "created") && dataNames.contains(value))
                (key == "copy" ? out->copies : out->created).append(value);
            else if (isBackupHexName(value)) {
                if (key == "note")
                    out->notes.append(value);
                else if (key == "page")
                    out->pages.append(value);
                else if (key == "write-note")
                    out->writtenNotes.append(value);
                else if (key == "write-page")
                    out->writtenPages.append(value);
            }
        }
        // A journal without a valid state counts as unreadable, and callers treat the folder as
        // never journalled.
        return !out->state.isEmpty();
    }
};

// Undoes what the journal of folder describes; see the header for the states.
bool rollBackFolder(const QString &folder, const BackupPaths &paths, JournalContent journal, QString *error)
{
    bool ok = true;
    // Only the first failure goes to *error, but work continues, so one stuck file does not keep
    // the others from going back.
    const auto failed = [&ok, error](const QString &what) {
        if (ok && error)
            *error = what;
        ok = false;
    };

    // In state writing, files carrying the restore's names are removed first, before the learner's
    // files can return under those same names.
    if (journal.state == QLatin1String("writing")) {
        // The folders held only the learner's files, all moved aside: what lies there now
        // under the names the restore wrote is the restore's.
        for (const QString &name : std::as_const(journal.writtenNotes))
            QFile::remove(paths.noteDir + QLatin1Char('/') + name);
        for (const QString &name : std::as_const(journal.writtenPages))
            QFile::remove(paths.bookDir + QLatin1Char('/') + name);
        // From here on the names in the folders are the learner's again: a second attempt
        // must not remove them.
        journal.state = QStringLiteral("rollback");
        QString why;
        // If the new state cannot be saved, stop here. The journal still says writing and the
        // notes are still aside, so repeating the removals later is harmless.
        if (!journal.write(folder, &why)) {
            failed(why);
            return false;
        }
    }

    // Reached for state rollback and after the writing step. In state keeping the data files were
    // only copied, so there is nothing to put back.
    if (journal.state == QLatin1String("rollback")) {
        for (const QString &name : std::as_const(journal.copies)) {
            const QString copy = folder + QLatin1Char('/') + name;
            // A copy already moved back by an earlier attempt is no longer there and is skipped,
            // so repeated rollbacks do not fail on it.
            if (isPlainFile(copy) && !moveFile(copy, paths.appDir + QLatin1Char('/') + name))
                failed(QStringLiteral("cannot put back %1").arg(name));
        }
        // Created data files had no earlier version, so removing them restores the state before
        // the restore. A failed removal is not reported.
        for (const QString &name : std::as_const(journal.created))
            QFile::remove(paths.appDir + QLatin1Char('/') + name);
    }

    // Page and note files moved aside go home, whatever the state.
    const auto moveBack = [&](const QStringList &names, const QString &sub, const QString &dir) {
        // The page or note folder may be gone by now and is made again before anything moves into
        // it.
        if (!names.isEmpty() && !QDir().mkpath(dir))
            failed(QStringLiteral("cannot create the folder %1").arg(dir));
        for (const QString &name : names) {
            const QString kept = folder + QLatin1Char('/') + sub + QLatin1Char('/') + name;
            // In state keeping the lists were written before the moves, so names never moved aside
            // are missing here and are skipped.
            if (isPlainFile(kept) && !moveFile(kept, dir + QLatin1Char('/') + name))
                failed(QStringLiteral("cannot put back %1").arg(kept));
        }
    };
    moveBack(journal.notes, QStringLiteral("notes"), paths.noteDir);
    moveBack(journal.pages, QStringLiteral("pages"), paths.bookDir);

    // On any failure the folder and journal stay, so the next start can try again.
    if (ok)
        QDir(folder).removeRecursively();
    return ok;
}

// Whether folder holds any file at all (in any depth).
bool holdsFiles(const QString &folder)
{
    QDir dir(folder);
    if (!dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return true;
    // Links to folders are not followed, so the search stays inside folder.
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        if (holdsFiles(dir.filePath(sub)))
            return true;
    return false;
}

} // namespace

// Only a reference to paths is kept, so paths must outlive the keeper.
RestoreKeeper::RestoreKeeper(const BackupPaths &paths, RestoreStepHook hook) : m_paths(paths), m_hook(std::move(hook))
{
}

// Copies the current member lists into a journal with the given state and writes it into m_folder.
bool RestoreKeeper::writeJournal(const char *state, QString *error)
{
    JournalContent journal;
    journal.state = QString::fromLatin1(state);
    journal.copies = m_copies;
    journal.created = m_created;
    journal.notes = m_notes;
    journal.pages = m_pages;
    journal.writtenNotes = m_writtenNotes;
    journal.writtenPages = m_writtenPages;
    return journal.write(m_folder, error);
}

bool RestoreKeeper::keep(const QStringList &targets, QString *error)
{
    // Times down to milliseconds make clashes rare.
    const QString base = m_paths.appDir + QLatin1Char('/') + QLatin1String(kFolderPrefix) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    m_folder = base;
    // When the name is taken, -2 up to -100 are tried in turn. A failure where nothing exists
    // under the name is a real error and stops at once.
    for (int n = 2; !QDir().mkdir(m_folder); ++n) {
        if (!QFileInfo::exists(m_folder) || n > 100) {
            *error = QStringLiteral("cannot create the folder %1").arg(m_folder);
            m_folder.clear();
            return false;
        }
        m_folder = base + QLatin1Char('-') + QString::number(n);
    }
    // Failing here leaves m_folder set without a journal, so rollBack just removes the folder.
    if (!QDir().mkpath(m_folder + QStringLiteral("/notes")) || !QDir().mkpath(m_folder + QStringLiteral("/pages"))) {
        *error = QStringLiteral("cannot create the folder %1").arg(m_folder);
        return false;
    }
    step(RestoreStep::FolderMade);

    // The plan first, so that a crash at any later point can be undone.
    const QString noteRel = backupRelativePath(m_paths.appDir, m_paths.noteDir);
    const QString bookRel = backupRelativePath(m_paths.appDir, m_paths.bookDir);
    for (const QString &target : targets) {
        const int slash = int(target.indexOf(QLatin1Char('/')));
        // A target without a slash is a data file. An existing one is copied aside; a missing one
        // is listed as created, so a rollback removes it.
        if (slash < 0) {
            (isPlainFile(m_paths.appDir + QLatin1Char('/') + target) ? m_copies : m_created).append(target);
            continue;
        }
        const QString folder = target.left(slash);
        const QString name = target.mid(slash + 1);
        // Targets in any other subfolder are not recorded.
        if (folder == noteRel)
            m_writtenNotes.append(name);
        else if (folder == bookRel)
            m_writtenPages.append(name);
    }
    // Every page and note file is moved, not only those the backup writes, so afterwards the
    // folders hold only the backup's files.
    m_notes = pageFilesIn(m_paths.noteDir);
    m_pages = pageFilesIn(m_paths.bookDir);
    // Nothing has been touched before this point, so a crash before the journal exists loses
    // nothing.
    if (!writeJournal("keeping", error))
        return false;
    step(RestoreStep::Journalled);

    for (int i = 0; i < m_copies.size(); ++i) {
        const QString name = m_copies.at(i);
        // The data files are copied, not moved, so they stay in place until the restore writes
        // over them.
        if (!QFile::copy(m_paths.appDir + QLatin1Char('/') + name, m_folder + QLatin1Char('/') + name)) {
            *error = QStringLiteral("cannot keep a copy of %1").arg(name);
            return false;
        }
        step(RestoreStep::DataCopied, i);
    }
    // Moving the page and note files aside is what empties their folders.
    int moved = 0;
    const auto moveAll = [&](const QStringList &names, const QString &dir, const QString &sub) {
        for (const QString &name : names) {
            if (!moveFile(dir + QLatin1Char('/') + name, m_folder + QLatin1Char('/') + sub + QLatin1Char('/') + name)) {
                *error = QStringLiteral("cannot move %1 aside").arg(dir + QLatin1Char('/') + name);
                return false;
            }
            // The index runs on across both lists: with 3 notes and 2 pages, the steps are
            // numbered 0 to 4.
            step(RestoreStep::FileMoved, moved++);
        }
        return true;
    };
    // If moving the notes fails, the pages are not moved; the journal still lists them, and a
    // rollback skips them.
    return moveAll(m_notes, m_paths.noteDir, QStringLiteral("notes")) &&
           moveAll(m_pages, m_paths.bookDir, QStringLiteral("pages"));
}

bool RestoreKeeper::startWriting(QString *error)
{
    // From this state on, a rollback first removes the files the restore has written.
    if (!writeJournal("writing", error))
        return false;
    step(RestoreStep::Writing);
    return true;
}

void RestoreKeeper::complete()
{
    QString ignored;
    // done is recorded before the folder is removed, so that if removal fails, start-up only
    // deletes the folder. A failed journal write is ignored, and then no Completed step is
    // signalled.
    if (writeJournal("done", &ignored))
        step(RestoreStep::Completed);
    QDir(m_folder).removeRecursively();
    m_folder.clear();
}

bool RestoreKeeper::rollBack(QString *error)
{
    // No folder means keep never ran or already ended: there is nothing to undo.
    if (m_folder.isEmpty())
        return true;
    JournalContent journal;
    const QString journalPath = m_folder + QLatin1Char('/') + QLatin1String(kJournalName);
    if (!JournalContent::read(journalPath, m_paths, &journal)) {
        // Nothing was touched before the journal was written.
        QDir(m_folder).removeRecursively();
        m_folder.clear();
        return true;
    }
    // On failure m_folder stays, so a later call can try again.
    if (!rollBackFolder(m_folder, m_paths, journal, error))
        return false;
    m_folder.clear();
    return true;
}

RestoreRecovery recoverInterruptedRestores(const BackupPaths &paths, QString *error)
{
    // Without a data folder there is nowhere to look.
    if (paths.appDir.isEmpty())
        return RestoreRecovery::Nothing;
    RestoreRecovery result = RestoreRecovery::Nothing;
    const QDir appDir(paths.appDir);
    // Sorted by name, which for these timestamped names means oldest first.
    const QStringList folders =
        appDir.entryList({QLatin1String(kFolderPrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : folders) {
        const QString folder = appDir.filePath(name);
        JournalContent journal;
        if (!JournalContent::read(folder + QLatin1Char('/') + QLatin1String(kJournalName), paths, &journal)) {
            // Made just before a crash (empty), or not ours to judge: a folder that holds
            // files but no journal is left to the learner.
            if (!holdsFiles(folder))
                QDir(folder).removeRecursively();
            else
                qWarning("Verbosaurian: %s has no readable restore journal; left as it is", qPrintable(folder));
            continue;
        }
        // A finished restore needs no undoing; Cleaned is reported only if nothing stronger
        // happened.
        if (journal.state == QLatin1String("done")) {
            QDir(folder).removeRecursively();
            if (result == RestoreRecovery::Nothing)
                result = RestoreRecovery::Cleaned;
            continue;
        }
        QString why;
        // The error names the folder that holds the previous files. When several folders fail, the
        // last one's error is kept.
        if (rollBackFolder(folder, paths, journal, &why)) {
            if (result != RestoreRecovery::Failed)
                result = RestoreRecovery::RolledBack;
        } else {
            result = RestoreRecovery::Failed;
            if (error)
                *error = why + QStringLiteral("; the previous files are in ") + QDir::toNativeSeparators(folder);
        }
    }
    return result;
}

} // namespace verbo
