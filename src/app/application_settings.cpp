// The application's folders, configuration, interface language and help pages.
#include "app/application.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/helppages.h"
#include "core/localisation.h"
#include "core/publicinfo.h"
#include "core/serveraddresses.h"
#include "core/shellintegration.h"
#include "core/tempfiles.h"
#include "desktop/platform/autostartportal.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

namespace verbo {

void Application::setupConfiguration()
{
    resolvePaths(m_values);
    ensureFolders(m_values);
    removeStaleTempFiles(m_values);
    recoverInterruptedRestore();
    const QString publicInfo = m_values.getValue(QLatin1String(names::MyPublicInfo));
    stampPublicInfoAtStartup(publicInfo, versionText);
    // A stable number for this installation: its data folder and the time of its first start.
    const QByteArray seed =
        (m_values.getValue(QLatin1String(names::AppDir)) + QLatin1Char('|') + readPublicInfo(publicInfo, 5)).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha1);
    installationNumber = int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffff);

    applyServerAddresses(m_values, readServerAddresses(m_values.getValue(QLatin1String(names::MyServers))));
    m_config.setConfigDefaults();
    m_config.loadConfig();
    m_config.writePublicIdentity();
    if (!loadLanguage(configText(kCfgInterfaceLanguage)))
        loadLanguage(QStringLiteral("EN"));
}

bool Application::switchInterfaceLanguage(const QString &code)
{
    if (code == configText(kCfgInterfaceLanguage))
        return true;
    if (!switchLanguage(m_config, code))
        return false;
    localiseTray();
    ToolWindow::retranslateAll();
    Q_EMIT languageChanged();
    return true;
}

bool Application::prepareHelp()
{
    const QString helpDir = m_values.getValue(QLatin1String(names::HelpDir));
    if (!helpNeedsUnpacking(helpDir, versionText))
        return true;
    QString error;
    if (unpackHelp(builtInHelpPack(), helpDir, versionText, &error))
        return true;
    showPopupMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n") + error, 0,
                     PopupKind::Error);
    return false;
}

PopupAnswer Application::showPopupMessage(const QString &text, int height, PopupKind kind)
{
    return showPopup(nullptr, text, height, 0, kind);
}

void Application::registerDesktop()
{
    if (!m_options.registerShell)
        return;
    ShellOptions shell;
    // An installed program has its file types, menu entry and icons from its package; one run
    // from its build folder puts its own into the learner's home.
    const QStringList environment = QProcess::systemEnvironment();
    shell.desktopFiles = !installedWithDesktopFiles(QCoreApplication::applicationFilePath(), environment);
    shell.iconFolder = QStringLiteral(":/desktop/icons");
    // The program starts at login only once the learner has said so. Inside Flatpak the
    // desktop never reads the sandbox's autostart folder: the Background portal is asked.
    const bool asked = autostartAsked();
    const bool atLogin = asked && configBool(kCfgRunAtLogin);
    const bool flatpak = runningInFlatpak(environment);
    QString error;
    if (!registerShell(atLogin && !flatpak, shell, &error))
        qWarning("Verbosaurian: desktop integration incomplete: %s", qPrintable(error));
    if (flatpak && asked)
        requestAutostart(QDBusConnection::sessionBus(), atLogin,
                         {QStringLiteral("verbosaurian"), QStringLiteral("-minimize")},
                         localText(QStringLiteral("[Options Startup]labelWinStartup_Caption")), this, [](bool done) {
                             if (!done)
                                 qWarning("Verbosaurian: the desktop did not change the start at login");
                         });
    if (!asked) {
        if (configBool(kCfgRunAtLogin))
            QTimer::singleShot(0, this, &Application::askAutostart);
        else
            setAutostartAsked(true); // switched off already: nothing to ask
    }
}

void Application::askAutostart()
{
    if (autostartAsked())
        return;
    // Asked once, whatever the answer; Yes (the default button) keeps the setting's default.
    setAutostartAsked(true);
    const bool yes = showPopupMessage(localText(QStringLiteral("[Options Startup]msgAskAutostart")), 0,
                                      PopupKind::Question) == PopupAnswer::Yes;
    if (yes != configBool(kCfgRunAtLogin)) {
        m_config.setConfigBool(kCfgRunAtLogin, yes);
        m_config.saveConfig();
    }
    registerDesktop();
}

} // namespace verbo
