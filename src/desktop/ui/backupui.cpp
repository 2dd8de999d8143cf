/*
 * Runs backup and restore for the learner. Each builds BackupPaths from the configured values,
 * checks the data files, shows a file dialog and reports the outcome in popups. runBackup builds
 * the whole backup in memory before asking where to save it, so a cancelled dialog writes nothing.
 * runRestore reads the chosen file, checks its header, asks for confirmation naming the backup's
 * date, and only then calls restoreBackup. A wait cursor covers the work between dialogs and is
 * released before every dialog or message.
 */
#include "desktop/ui/backupui.h"

#include "core/datafile.h"
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "desktop/backupfile.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/popupdialog.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace verbo {

namespace {

// The wait cursor for the work between the dialogs.
class WaitCursor {
public:
    // Sets the wait cursor; the destructor restores it on every return path.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    // Can be called more than once; m_on makes sure the override cursor is removed only once.
    void release()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// The desktop's dialog through the program's file dialog helper.
QString desktopDialog(QWidget *owner, const BackupDialogRequest &request)
{
    // The save dialog starts at the directory plus the proposed name; the open dialog gets no
    // start directory.
    if (request.save)
        return chooseSaveFile(owner, request.caption, request.directory + QLatin1Char('/') + request.proposedName,
                              request.filter, request.defaultSuffix);
    return chooseOpenFile(owner, request.caption, request.filter, request.defaultSuffix);
}

QString chooseFile(QWidget *owner, const BackupEnvironment &env, bool save)
{
    BackupDialogRequest r;
    r.save = save;
    r.caption = localText(save ? QStringLiteral("[Common Dialog]dialogSave_Caption")
                               : QStringLiteral("[Common Dialog]dialogOpen_Caption"));
    // Starts in Documents, or in the home folder when Documents is missing or not a folder.
    r.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (r.directory.isEmpty() || !QFileInfo(r.directory).isDir())
        r.directory = QDir::homePath();
    r.filter = QStringLiteral("Verbosaurian Backup (*.vrb)");
    r.defaultSuffix = QStringLiteral("vrb");
    if (save)
        r.proposedName = QStringLiteral("backup_") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral(".vrb");
    // A chooseFile set in the environment replaces the desktop dialog.
    return env.chooseFile ? env.chooseFile(owner, r) : desktopDialog(owner, r);
}

void showError(QWidget *owner, const QString &key, const QString &detail)
{
    QString text = localText(key);
    // Any detail goes on its own line below the localised message.
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    showPopup(owner, text, 0, 0, PopupKind::Error);
}

} // namespace

bool runBackup(QWidget *owner, const BackupEnvironment &env)
{
    // Without configured values there are no paths to back up.
    if (!env.values)
        return false;
    const BackupPaths paths = BackupPaths::fromValues(*env.values);
    WaitCursor wait;
    QString error;
    BackupImage image;
    image.version = env.versionText;
    image.created = nowDateTime();
    if (!ensureBackupDataFiles(paths, &error) || !collectBackupEntries(paths, &image.entries, &error)) {
        wait.release();
        showError(owner, QStringLiteral("[Common Messages]msgErrorOccured"), error);
        return false;
    }
    const QByteArray bytes = writeBackupImage(image);
    // Only the serialised bytes are needed from here on.
    image.entries.clear();
    wait.release();

    const QString target = chooseFile(owner, env, true);
    if (target.isEmpty())
        return false;
    WaitCursor writing;
    if (!writeFileAtomically(target, bytes, &error)) {
        writing.release();
        showError(owner, QStringLiteral("[Common Messages]msgErrorOccured"), error);
        return false;
    }
    writing.release();
    // says where the backup went and how large it is
    const QString done = localText(QStringLiteral("[Backup Messages]msgBackupDone"))
                             .replace(QLatin1String("%s"), QFileInfo(target).fileName())
                             .replace(QLatin1String("%d"), QLocale().formattedDataSize(bytes.size()));
    showPopup(owner, done, 0, 0, PopupKind::Information);
    return true;
}

bool runRestore(QWidget *owner, const BackupEnvironment &env)
{
    if (!env.values)
        return false;
    const BackupPaths paths = BackupPaths::fromValues(*env.values);
    QString error;
    {
        WaitCursor wait;
        if (!ensureBackupDataFiles(paths, &error)) {
            wait.release();
            showError(owner, QStringLiteral("[Common Messages]msgErrorOccured"), error);
            return false;
        }
    }
    const QString source = chooseFile(owner, env, false);
    if (source.isEmpty())
        return false;

    WaitCursor wait;
    QFile file(source);
    // A file that opened but is too large is reported without detail; errorString is shown only
    // when opening failed.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kBackupMaxFileSize) {
        wait.release();
        showError(owner, QStringLiteral("[Backup Messages]msgRestoreFailed"),
                  file.isOpen() ? QString() : file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // Everything the learner has now is replaced: ask first, naming the backup's date.
    DateTime created = 0;
    if (!readBackupHeader(bytes, &created)) {
        wait.release();
        showError(owner, QStringLiteral("[Backup Messages]msgRestoreFailed"), QString());
        return false;
    }
    wait.release();
    // A date of zero or less is shown as "?".
    const QString madeOn = created > 0 ? formatShortDateLongTime(created) : QStringLiteral("?");
    const QString question = localText(QStringLiteral("[Backup Messages]msgRestoreAsk"))
                                 .replace(QLatin1String("%s"), QFileInfo(source).fileName())
                                 .replace(QLatin1String("%d"), madeOn);
    // Any answer other than Yes cancels the restore before anything is changed.
    if (showPopup(owner, question, 0, 0, PopupKind::Question) != PopupAnswer::Yes)
        return false;
    WaitCursor restoring;

    // The switch has a case for every RestoreResult, each with its own message.
    const RestoreResult result = restoreBackup(bytes, paths, &error);
    restoring.release();
    switch (result) {
    case RestoreResult::NotABackup:
        showError(owner, QStringLiteral("[Backup Messages]msgRestoreFailed"), QString());
        return false;
    case RestoreResult::Failed:
        showError(owner, QStringLiteral("[Common Messages]msgErrorOccured"), error);
        return false;
    case RestoreResult::Done:
        break;
    }
    showPopup(owner, localText(QStringLiteral("[Backup Messages]msgRestoreDone")), 0, 0, PopupKind::Information);
    // The learning state is reloaded only after a successful restore.
    if (env.reloadLearningState)
        env.reloadLearningState();
    return true;
}

} // namespace verbo
