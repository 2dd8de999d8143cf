/*
 * Shows the program's open and save dialogs through one helper, Ask, which records every request
 * in a process-wide hook state and then either returns the oldest queued test answer or shows the
 * real Qt dialog. Tests queue answers with FileDialogTestHook before the code under test asks,
 * then read the recorded requests; clear empties both the queue and the record.
 */
#include "windows/ui/filedialog.h"

#include "core/localisation.h"

#include <QFileDialog>
#include <QQueue>

namespace verbo {

namespace {

struct HookState {
    QQueue<QString> answers;
    QList<FileDialogTestHook::Record> history;
};

// A function-local static, created on first use and shared by every dialog call and by the test
// hook.
HookState &Hook()
{
    static HookState state;
    return state;
}

QString Ask(QWidget *owner, bool save, const QString &filter, const QString &start, const QString &caption)
{
    // An empty caption falls back to the localised open or save title, and that resolved title is
    // what the record holds.
    const QString title = !caption.isEmpty() ? caption
                          : LocalText(save ? QStringLiteral("[Common Dialog]dialogSave_Caption")
                                           : QStringLiteral("[Common Dialog]dialogOpen_Caption"));
    // The request is recorded before the queue is checked, so the history also lists dialogs that
    // a queued answer replaced.
    Hook().history.append({save, title, filter, start});
    if (!Hook().answers.isEmpty())
        return Hook().answers.dequeue();
    return save ? QFileDialog::getSaveFileName(owner, title, start, filter)
                : QFileDialog::getOpenFileName(owner, title, start, filter);
}

} // namespace

QString ChooseFileToOpen(QWidget *owner, const QString &filter, const QString &folder, const QString &caption)
{
    return Ask(owner, false, filter, folder, caption);
}

QString ChooseFileToSave(QWidget *owner, const QString &filter, const QString &suggested, const QString &caption)
{
    return Ask(owner, true, filter, suggested, caption);
}

void FileDialogTestHook::queueFileName(const QString &fileName)
{
    Hook().answers.enqueue(fileName);
}

int FileDialogTestHook::pendingAnswers()
{
    return int(Hook().answers.size());
}

QList<FileDialogTestHook::Record> FileDialogTestHook::history()
{
    return Hook().history;
}

void FileDialogTestHook::clear()
{
    Hook().answers.clear();
    Hook().history.clear();
}

} // namespace verbo
