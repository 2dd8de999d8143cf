// The open and save file dialogs of the workspace, with a test hook that answers the next
// dialog with a queued file name (an empty name stands for Cancel).
#pragma once

#include <QString>

class QWidget;

namespace verbo {

// The chosen file, or an empty text when the learner cancelled. filter uses Qt's form,
// e.g. "Verbosaurian XML (*.vrx)"; defaultSuffix is added when the name has none.
QString chooseOpenFile(QWidget *owner, const QString &caption, const QString &filter, const QString &defaultSuffix);
QString chooseSaveFile(QWidget *owner, const QString &caption, const QString &proposedPath, const QString &filter,
                       const QString &defaultSuffix);

class FileDialogTestHook {
public:
    // The next dialog returns name at once without showing anything.
    static void queueFileName(const QString &name);
    static int pending();
    static void clear();
};

} // namespace verbo
