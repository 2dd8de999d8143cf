// The open and save file dialogs of the workspace. They go through the program's one
// dialog helper, whose FileDialogTestHook answers the next dialog with a queued file name
// (an empty name stands for Cancel).
#pragma once

#include "windows/ui/backupui.h"

#include <QString>

class QWidget;

namespace verbo {

// The chosen file, or an empty text when the learner cancelled. filter uses Qt's form,
// e.g. "Verbosaurian XML (*.vrx)"; defaultSuffix is added when the name has none.
QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &filter, const QString &defaultSuffix);
QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &proposedPath, const QString &filter,
                       const QString &defaultSuffix);

} // namespace verbo
