// The data module's folders, configuration, interface language and help pages.
#include "app/application.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/helppages.h"
#include "core/localisation.h"
#include "core/publicinfo.h"
#include "core/shellintegration.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QFile>

namespace verbo {

void TdmZefData::setupConfiguration()
{
    ResolvePaths(m_values);
    EnsureFolders(m_values);
    recoverInterruptedRestore();
    const QString publicInfo = m_values.GetValue(QLatin1String(names::MyPublicInfo));
    StampPublicInfoAtStartup(publicInfo, versionText);
    // A stable number for this installation: its data folder and the time of its first start.
    const QByteArray seed = (m_values.GetValue(QLatin1String(names::AppDir)) + QLatin1Char('|') +
                             ReadPublicInfo(publicInfo, 5)).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha1);
    installationNumber = int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffff);

    m_config.SetConfigDefaults();
    m_config.LoadConfig();
    m_config.WritePublicIdentity();
    if (!LoadLanguage(configText(kCfgInterfaceLanguage)))
        LoadLanguage(QStringLiteral("EN"));
}

bool TdmZefData::switchInterfaceLanguage(const QString &code)
{
    if (code == configText(kCfgInterfaceLanguage))
        return true;
    if (!SwitchLanguage(m_config, code))
        return false;
    LocaliseTray();
    TwndZefWindow::RetranslateAll();
    Q_EMIT languageChanged();
    return true;
}

bool TdmZefData::prepareHelp()
{
    const QString helpDir = m_values.GetValue(QLatin1String(names::HelpDir));
    if (!HelpNeedsUnpacking(helpDir, versionText))
        return true;
    QString error;
    if (UnpackHelp(BuiltInHelpPack(), helpDir, versionText, &error))
        return true;
    ShowPopupMessage(LocalText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n") + error, 0, 1);
    return false;
}

int TdmZefData::ShowPopupMessage(const QString &text, int height, int kind)
{
    return ShowPopup(nullptr, text, height, 0, kind);
}

void TdmZefData::registerDesktop()
{
    // A data file that cannot be read is named in an error popup.
    SetCorruptedFileReporter([](const QString &fileName) {
        ShowPopup(nullptr,
                  CorruptedFileMessage(LocalText(QStringLiteral("[Common Bug Report]labelCorruptedFile_Caption")), fileName),
                  0, 0, 1);
    });
    if (!m_options.registerShell)
        return;
    ShellOptions shell;
    QFile icon(QStringLiteral(":/images/icons/verbosaurian-256.png"));
    if (icon.open(QIODevice::ReadOnly))
        shell.appIconPng = icon.readAll();
    QString error;
    if (!RegisterShell(configBool(kCfgRunAtLogin), shell, &error))
        qWarning("Verbosaurian: desktop integration incomplete: %s", qPrintable(error));
}

} // namespace verbo
