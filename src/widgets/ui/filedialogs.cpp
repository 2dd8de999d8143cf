/*
 * Open and save dialogs that first take answers from a static first-in, first-out queue filled by
 * FileDialogTestHook, returning a queued name without showing a dialog. Save results, queued or
 * chosen, get the default suffix when they have none. Open results are returned as given. An empty
 * name, queued or from a cancelled dialog, comes back empty.
 */
#include "widgets/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QList>

namespace verbo {

namespace {

// One queue is shared by both choosers and the hook; each dialog call consumes the oldest name.
QList<QString> &queued()
{
    static QList<QString> names;
    return names;
}

bool takeQueued(QString *name)
{
    if (queued().isEmpty())
        return false;
    *name = queued().takeFirst();
    return true;
}

// For example, "notes" with suffix "vrx" gives "notes.vrx". "notes.txt" is left as it is, and an
// empty path stays empty, so a cancel survives.
QString withSuffix(QString path, const QString &suffix)
{
    if (!path.isEmpty() && !suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

} // namespace

QString chooseOpenFile(QWidget *owner, const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    QString name;
    if (takeQueued(&name))
        return name;
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog, or one that accepted without a selection, yields an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString chooseSaveFile(QWidget *owner, const QString &caption, const QString &proposedPath, const QString &filter,
                       const QString &defaultSuffix)
{
    QString name;
    if (takeQueued(&name))
        return withSuffix(name, defaultSuffix);
    QFileDialog dialog(owner, caption, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // The suffix is also checked here, in case the dialog returns a name without it.
    return withSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

void FileDialogTestHook::queueFileName(const QString &name) { queued().append(name); }

int FileDialogTestHook::pending() { return int(queued().size()); }

void FileDialogTestHook::clear() { queued().clear(); }

} // namespace verbo
