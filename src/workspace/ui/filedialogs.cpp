/*
 * Builds a FileDialogRequest from the caller's arguments and hands it to the shared open or save
 * helper, which returns the chosen path.
 */
#include "workspace/ui/filedialogs.h"

namespace verbo {

QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    FileDialogRequest request;
    request.caption = caption;
    request.filter = filter;
    // an existing file is picked as it is named
    Q_UNUSED(defaultSuffix)
    return ChooseOpenFileName(owner, request);
}

QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &proposedPath, const QString &filter,
                       const QString &defaultSuffix)
{
    FileDialogRequest request;
    request.caption = caption;
    request.directory = proposedPath;
    request.filter = filter;
    // Only the save request carries the default suffix; the open request never sets one.
    request.defaultSuffix = defaultSuffix;
    return ChooseSaveFileName(owner, request);
}

} // namespace verbo
