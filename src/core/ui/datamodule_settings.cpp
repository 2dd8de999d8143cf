// The data module's folders, configuration, interface language and help pages.
#include "core/ui/datamodule.h"

#include "core/folders.h"
#include "core/helppages.h"
#include "core/localisation.h"

#include <QMessageBox>

namespace verbo {

namespace {

// Builds a configuration key from a fixed prefix and the number, e.g. 103 gives that prefix
// followed by "103".
QString configName(int no)
{
    return QStringLiteral("!") + QChar(4) + QStringLiteral("4") + QString::number(no);
}

} // namespace

void TdmZefData::setupConfiguration()
{
    // Paths are resolved before the folders are ensured. Defaults for values 103 and 123 are
    // requested before LoadLanguage reads 103, so a configuration without 103 has "EN" as its
    // default.
    ResolvePaths(m_values);
    EnsureFolders(m_values);
    m_values.GetValue(configName(103), QStringLiteral("EN"), true);
    m_values.GetValue(configName(123), QStringLiteral("0"), true);
    LoadLanguage(configText(103));
}

QString TdmZefData::configText(int no) const
{
    return m_values.GetValue(configName(no)).trimmed();
}

bool TdmZefData::switchInterfaceLanguage(const QString &code)
{
    // Asking for the language already stored succeeds without loading anything.
    if (code == configText(103))
        return true;
    if (!LoadLanguage(code)) {
        // On failure the stored language is loaded again, so the loaded texts match value 103,
        // which stays unchanged.
        LoadLanguage(configText(103));
        return false;
    }
    m_values.SetValue(configName(103), code);
    LocaliseTray();
    Q_EMIT languageChanged();
    return true;
}

bool TdmZefData::prepareHelp()
{
    const QString helpDir = m_values.GetValue(QLatin1String(names::HelpDir));
    // Unpacking happens only when HelpNeedsUnpacking reports it for this help folder and version
    // text.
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
    Q_UNUSED(height);
    QMessageBox box(kind == 1 ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("Verbosaurian"), text);
    // Returns 6 when the box closes with Ok and 2 otherwise. The height is ignored, and kind 1
    // selects a warning box.
    return box.exec() == QMessageBox::Ok ? 6 : 2;
}

} // namespace verbo
