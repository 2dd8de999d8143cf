// The application's repair of a restore that the end of the program interrupted.
#include "app/application.h"

#include "core/localisation.h"
#include "desktop/restorekeeper.h"
#include "widgets/popupkind.h"

#include <QTimer>

namespace verbo {

void Application::recoverInterruptedRestore()
{
    QString error;
    const RestoreRecovery result = recoverInterruptedRestores(BackupPaths::fromValues(m_values), &error);
    if (result != RestoreRecovery::RolledBack && result != RestoreRecovery::Failed)
        return;
    // The interface language is not loaded yet: the message waits for the start-up to end.
    QTimer::singleShot(0, this, [this, result, error] {
        if (result == RestoreRecovery::RolledBack)
            showPopupMessage(localText(QStringLiteral("[Backup Messages]msgRestoreUndone")), 0, PopupKind::Information);
        else
            showPopupMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QLatin1Char('\n') + error,
                             0, PopupKind::Error);
    });
}

} // namespace verbo
