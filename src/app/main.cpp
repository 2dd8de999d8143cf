// Verbosaurian: the resident vocabulary trainer.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/commandline.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/platform/singleinstance.h"
#include "widgets/ui/appstyle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>

#include <cstdio>

using namespace verbo;

namespace {

// The interface language the learner chose last (kept for messages shown before the
// configuration is loaded).
void loadGuiLanguage()
{
    const QString code = readGuiLanguage().trimmed();
    if (code.isEmpty() || !loadLanguage(code))
        loadLanguage(QStringLiteral("EN"));
}

void showMessage(const QString &text, QMessageBox::Icon icon = QMessageBox::Information)
{
    QMessageBox box(icon, QStringLiteral("Verbosaurian"), text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

// An exchange or backup file opened from the file manager: hand it over and end.
int handOver(const HandOverPlan &plan)
{
    loadGuiLanguage();
    if (plan.kind == HandOverPlan::BackupFile) {
        showMessage(fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgBackupFile")), plan.fileName));
        return 0;
    }
    NamedValues values;
    resolvePaths(values);
    ensureFolders(values);
    const quint64 tick = quint64(QDeadlineTimer::current().deadline());
    const HandOverResult result = copyIntoTransfer(plan.path, values.getValue(QLatin1String(names::TransferDir)), tick);
    if (!result.ok) {
        showMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") +
                        plan.fileName + QStringLiteral(": ") + result.error,
                    QMessageBox::Warning);
        return 1;
    }
    showMessage(
        fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgExportCopiedIntoTransfer")), plan.fileName));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verbosaurian"));
    QApplication::setOrganizationName(QStringLiteral("Verbosaurian"));
    QApplication::setApplicationDisplayName(QStringLiteral("Verbosaurian"));
    QApplication::setDesktopFileName(QStringLiteral("verbosaurian"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icons/verbosaurian-256.png")));
    installAppStyle();

    // A text the language files lack is named in a plain box; the program goes on.
    setMissingKeyHandler([](const QString &key) {
        QMessageBox::information(nullptr, QStringLiteral("Verbosaurian"), QStringLiteral("Missing lang key: ") + key);
    });

    QStringList args = QApplication::arguments();
    args.removeFirst();

    const HandOverPlan plan = planHandOver(args);
    if (plan.kind != HandOverPlan::Start)
        return handOver(plan);

    // One running program per user: a later start asks the running one to act as on a
    // left click on its tray icon (or to open the on-screen menu) and ends.
    const bool osd = osdRequested(args);
    SingleInstance instance(SingleInstance::defaultName());
    switch (instance.start(osd ? "osd" : "activate")) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "Verbosaurian is already running but does not answer.\n");
        return 0;
    case SingleInstance::Outcome::Failed:
        std::fprintf(stderr, "Verbosaurian: cannot watch for later starts; running anyway.\n");
        break;
    case SingleInstance::Outcome::Primary:
        break;
    }

    SessionWindow hidden;
    Application data(&hidden);
    hidden.attach(&data);
    QObject::connect(&instance, &SingleInstance::requestReceived, &data, [&data](const QByteArray &request) {
        if (request == "osd")
            data.runAction(QStringLiteral("tp_osd"));
        else
            data.trayLeftClick();
    });

    Application::StartOptions options;
    options.minimized = startMinimized(args) || osd;
    data.create(options);
    if (osd)
        data.runAction(QStringLiteral("tp_osd"));
    return app.exec();
}
