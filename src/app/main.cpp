// Verbosaurian: the resident vocabulary trainer.
#include "app/application.h"
#include "app/displaycheck.h"
#include "app/guardedapplication.h"
#include "app/sessionwindow.h"
#include "core/commandline.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/datafolderlock.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/platform/singleinstance.h"
#include "core/shellintegration.h"
#include "widgets/ui/appstyle.h"
#include "workspace/exchange.h"
#include "workspace/platform/webenginepagedriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace verbo;

namespace {

const char kNoDisplay[] = "Verbosaurian needs a graphical desktop session (X11 or Wayland), and none was found: "
                          "DISPLAY and WAYLAND_DISPLAY name no display that answers.";

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Verbosaurian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Verbosaurian"));
}

// The interface language the learner chose last (kept for messages shown before the
// configuration is loaded).
void loadGuiLanguage()
{
    const QString code = readGuiLanguage().trimmed();
    if (code.isEmpty() || !loadLanguage(code))
        loadLanguage(QStringLiteral("EN"));
}

// How the messages of a start reach the learner: a box on the desktop, or the terminal
// when there is no display.
using ShowMessage = std::function<void(const QString &text, bool error)>;

void printMessage(const QString &text, bool error)
{
    std::fprintf(error ? stderr : stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(error ? stderr : stdout);
}

void showBox(const QString &text, bool error)
{
    // Errors go to the terminal too, for a start from a script or a shell.
    if (error)
        printMessage(text, true);
    QMessageBox box(error ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("Verbosaurian"), text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

// An exchange or backup file opened from the file manager: hand it over and end.
int handOver(const HandOverPlan &plan, const ShowMessage &show)
{
    loadGuiLanguage();
    if (plan.kind == HandOverPlan::BackupFile) {
        show(fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgBackupFile")), plan.fileName), false);
        return 0;
    }
    NamedValues values;
    resolvePaths(values);
    ensureFolders(values);
    const quint64 tick = quint64(QDeadlineTimer::current().deadline());
    // No more than the transfer window reads from such a file.
    const qint64 cap = plan.extension == QLatin1String(".vrx") ? kMaxExchangeFileSize : kMaxDataFileSize;
    const HandOverResult result =
        copyIntoTransfer(plan.path, values.getValue(QLatin1String(names::TransferDir)), tick, cap);
    if (!result.ok) {
        show(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + plan.fileName +
                 QStringLiteral(": ") + result.error,
             true);
        return 1;
    }
    show(fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgExportCopiedIntoTransfer")), plan.fileName),
         false);
    return 0;
}

// Without a display the program cannot run, but a received file still goes into the
// transfer folder and a running program still takes the request.
int startWithoutDisplay(int argc, char *argv[], const ProgramRequest &request)
{
    QCoreApplication app(argc, argv);
    setNames();
    const HandOverPlan plan = planHandOver(request.files);
    if (plan.kind != HandOverPlan::Start)
        return handOver(plan, printMessage);
    SingleInstance instance(SingleInstance::defaultName());
    switch (instance.notifyRunning(
        SingleInstance::withActivationToken(request.osd ? "osd" : "activate", qgetenv("XDG_ACTIVATION_TOKEN")))) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "Verbosaurian is already running but does not answer.\n");
        return 1;
    case SingleInstance::Outcome::Primary:
    case SingleInstance::Outcome::Failed:
        break;
    }
    std::fprintf(stderr, "%s\n", kNoDisplay);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The arguments are read first: asking for help or the version starts nothing.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramRequest request = parseProgramArguments(arguments);
    switch (request.action) {
    case ProgramRequest::ShowHelp:
    case ProgramRequest::ShowVersion:
        printMessage(request.text, false);
        return 0;
    case ProgramRequest::Refuse:
        printMessage(request.text, true);
        return 2;
    case ProgramRequest::Run:
        break;
    }

    if (!graphicalSessionAvailable(argc, argv))
        return startWithoutDisplay(argc, argv, request);

    setNames();
    // the workbook's hidden translation page starts its web engine only when first used,
    // but what it needs of the process is set before the application object exists
    verbo::WebEnginePageDriver::prepareEnvironment();
    if (verbo::WebEnginePageDriver::sandboxRefusesUs())
        std::fprintf(stderr, "verbosaurian: running as root, web pages (online dictionaries, translation) stay "
                             "empty unless QTWEBENGINE_DISABLE_SANDBOX=1 is set\n");
    std::optional<GuiStartGuard> guard(std::in_place, QString::fromLatin1(kNoDisplay));
    GuardedApplication app(argc, argv);
    guard.reset();
    QApplication::setApplicationDisplayName(QStringLiteral("Verbosaurian"));
    QApplication::setDesktopFileName(QLatin1String(kDesktopId));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icons/verbosaurian-256.png")));
    installAppStyle();

    // A text the language files lack is named in a plain box; the program goes on.
    setMissingKeyHandler([](const QString &key) {
        QMessageBox::information(nullptr, QStringLiteral("Verbosaurian"), QStringLiteral("Missing lang key: ") + key);
    });

    const HandOverPlan plan = planHandOver(request.files);
    if (plan.kind != HandOverPlan::Start)
        return handOver(plan, showBox);

    // One running program per user: a later start asks the running one to act as on a
    // left click on its tray icon (or to open the on-screen menu) and ends.
    const bool osd = request.osd;
    SingleInstance instance(SingleInstance::defaultName());
    switch (instance.start(
        SingleInstance::withActivationToken(osd ? "osd" : "activate", qgetenv("XDG_ACTIVATION_TOKEN")))) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "Verbosaurian is already running but does not answer.\n");
        return 0;
    case SingleInstance::Outcome::Failed:
        // Running on would leave later starts unable to find this program.
        loadGuiLanguage();
        showBox(
            fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgCannotListen")), instance.errorString()),
            true);
        return 1;
    case SingleInstance::Outcome::Primary:
        break;
    }

    // The data folder itself belongs to this program for its whole life: a program started
    // under another runtime folder (another session, su, a cron job) finds it taken.
    DataFolderLock dataLock(appDataFolder());
    switch (dataLock.tryLock(3000)) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::Busy:
        loadGuiLanguage();
        showBox(
            fillFileNameMessage(localText(QStringLiteral("[Common Messages]msgDataFolderInUse")), dataLock.holder()),
            true);
        return 1;
    case DataFolderLock::Result::Failed:
        loadGuiLanguage();
        showBox(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") +
                    dataLock.error(),
                true);
        return 1;
    }
    // The program ends without unwinding (see SessionWindow::exitNow): the lock goes first.
    SessionWindow::setExitHandler([&dataLock](int code) {
        dataLock.unlock();
        std::fflush(nullptr);
        std::_Exit(code);
    });

    SessionWindow hidden;
    Application data(&hidden);
    hidden.attach(&data);
    GuardedApplication::setExceptionHandler(
        [&data](QObject *receiver, const QString &message) { data.reportException(receiver, message); });
    QObject::connect(&instance, &SingleInstance::requestReceived, &data,
                     [&data](const QByteArray &request, const QByteArray &token) {
                         // the later start's activation token lets the window it asks for take the focus
                         // on Wayland (the platform takes it from here when the window asks to be activated)
                         if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
                             qputenv("XDG_ACTIVATION_TOKEN", token);
                         if (request == "osd")
                             data.runAction(QStringLiteral("tp_osd"));
                         else
                             data.trayLeftClick();
                     });

    Application::StartOptions options;
    options.minimized = request.minimized;
    options.osd = osd;
    options.crashReport = true;
    data.create(options);
    return app.exec();
}
