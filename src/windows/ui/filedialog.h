// The file dialogs of the program (open and save), with a hook that lets tests answer
// them without a person.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace verbo {

// Asks for an existing file; "" when the learner cancels. filter uses Qt's form, e.g.
// "Backup (*.vrb)" or "(*)"; caption "" gives "[Common Dialog]dialogOpen_Caption".
QString ChooseFileToOpen(QWidget *owner, const QString &filter, const QString &folder = QString(),
                         const QString &caption = QString());
// Asks for a file name to write; "" when cancelled. suggested is the proposed file (a
// name or a full path); caption "" gives "[Common Dialog]dialogSave_Caption".
QString ChooseFileToSave(QWidget *owner, const QString &filter, const QString &suggested = QString(),
                         const QString &caption = QString());

class FileDialogTestHook {
public:
    // The next dialog answers with fileName at once ("" is Cancel) instead of showing.
    static void queueFileName(const QString &fileName);
    static int pendingAnswers();
    struct Record {
        bool save = false;
        QString caption;
        QString filter;
        QString start;   // folder or suggested file
    };
    // Every dialog asked for since the last clear, oldest first.
    static QList<Record> history();
    static void clear();
};

} // namespace verbo
