#include "core/config.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/publicinfo.h"

#include <QSettings>
#include <QStandardPaths>

#include <vector>

namespace verbo {

QString ConfigValueName(int no)
{
    return QStringLiteral("!\u00044") + QString::number(no);
}

Config::Config(NamedValues &values) : m_values(values) {}

QString Config::ConfigText(int no) const
{
    return m_values.GetValue(ConfigValueName(no)).trimmed();
}

bool Config::ConfigBool(int no) const
{
    return ConfigText(no) == QLatin1String("1");
}

int Config::ConfigInt(int no) const
{
    bool ok = false;
    const int n = ConfigText(no).toInt(&ok);
    return ok ? n : 0;
}

void Config::SetConfigText(int no, const QString &text)
{
    m_values.SetValue(ConfigValueName(no), text.trimmed());
}

void Config::SetConfigInt(int no, int n)
{
    SetConfigText(no, QString::number(n));
}

void Config::SetConfigBool(int no, bool on)
{
    SetConfigText(no, on ? QStringLiteral("1") : QString());
}

void Config::SetConfigDefaults()
{
    SetConfigText(kCfgInterfaceLanguage, QStringLiteral("EN"));
    SetConfigBool(kCfgRunAtLogin, true);
    SetConfigBool(kCfgReceiveNews, true);
    SetConfigInt(kCfgVoiceMode, 1);
    SetConfigBool(kCfgAutoDownloadVoices, false);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        SetConfigText(kCfgUserCommand1Title + 2 * i,
                      LocalText(QStringLiteral("[Options User Commands]editUserCommand") + n + QStringLiteral("_title")));
        SetConfigText(kCfgUserCommand1Path + 2 * i,
                      LocalText(QStringLiteral("[Options User Commands]editUserCommand") + n + QStringLiteral("_path")));
    }
    SetConfigBool(kCfgOsdHotkeyEnabled, true);
    SetConfigInt(kCfgOsdHotkey, 0);
    SetConfigInt(kCfgTrayLeftClick, 0);
}

bool Config::LoadConfig(QString *error)
{
    const QString path = m_values.GetValue(QLatin1String(names::MyConfig));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no configuration file name");
        return false;
    }
    if (!EnsureConfigFile(path, error))
        return false;
    TZefDatabaseInfo header;
    std::vector<TZefConfigCat> records;
    if (!LoadConfigFile(path, header, records))
        return false;
    m_header = header;
    m_haveHeader = true;
    for (const TZefConfigCat &r : records)
        m_values.SetValue(ConfigValueName(r.key), r.value.trimmed());
    return true;
}

bool Config::SaveConfig(QString *error)
{
    const QString path = m_values.GetValue(QLatin1String(names::MyConfig));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no configuration file name");
        return false;
    }
    EnsureFolders(m_values);
    if (!m_haveHeader) {
        m_header = NewHeader(kKindConfig);
        m_haveHeader = true;
    }
    std::vector<TZefConfigCat> records;
    records.reserve(kLastConfigNo - kFirstConfigNo + 1);
    for (int no = kFirstConfigNo; no <= kLastConfigNo; ++no)
        records.push_back(TZefConfigCat{no, ConfigText(no)});
    if (!SaveConfigFile(path, m_header, records, error))
        return false;
    if (m_afterSave)
        m_afterSave();
    WritePublicIdentity();
    return true;
}

bool Config::GeneralOptionsSet() const
{
    return !ConfigText(kCfgUserName).isEmpty() && !ConfigText(kCfgNativeLanguage).isEmpty()
        && !ConfigText(kCfgTargetLanguage).isEmpty() && !ConfigText(kCfgInterfaceLanguage).isEmpty();
}

void Config::WritePublicIdentity() const
{
    const QString path = m_values.GetValue(QLatin1String(names::MyPublicInfo));
    if (path.isEmpty())
        return;
    WritePublicInfo(path, 0, ConfigText(kCfgUserName));
    WritePublicInfo(path, 1, ConfigText(kCfgTargetLanguage));
    WritePublicInfo(path, 2, ConfigText(kCfgNativeLanguage));
}

bool ApplyStartupConfiguration(Config &config, const QString &versionText)
{
    const QString info = config.Values().GetValue(QLatin1String(names::MyPublicInfo));
    if (!info.isEmpty())
        StampPublicInfoAtStartup(info, versionText);
    config.SetConfigDefaults();
    const bool loaded = config.LoadConfig();
    config.WritePublicIdentity();
    const QString language = config.ConfigText(kCfgInterfaceLanguage);
    LoadLanguage(QStringLiteral("EN"));
    if (!language.isEmpty() && language.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0)
        LoadLanguage(language);
    return loaded;
}

bool SwitchLanguage(Config &config, const QString &code)
{
    const QString c = code.trimmed().toUpper();
    config.SetConfigText(kCfgInterfaceLanguage, c);
    LoadLanguage(QStringLiteral("EN"));
    bool ok = true;
    if (c != QLatin1String("EN"))
        ok = LoadLanguage(c);
    WriteGuiLanguage(c);
    return config.SaveConfig() && ok;
}

namespace {
// $XDG_CONFIG_HOME/Verbosaurian/Verbosaurian.conf
QString guiSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Verbosaurian/Verbosaurian.conf");
}
} // namespace

QString ReadGuiLanguage()
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("GUI")).toString().trimmed();
}

void WriteGuiLanguage(const QString &code)
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("GUI"), code.trimmed());
    s.sync();
}

} // namespace verbo
