/*
 * Keeps numbered configuration entries inside a shared named-value store and moves them to and
 * from the configuration file. Each entry lives under a key built by configValueName from its
 * number and is stored and read back trimmed; the typed getters and setters go through configText
 * and setConfigText. Defaults are set before loadConfig so values from the file overwrite them, as
 * applyStartupConfiguration does; saveConfig writes every number from kFirstConfigNo to
 * kLastConfigNo, then runs the after-save callback and writes the public identity. The interface
 * language and two one-time flags are also kept in a separate settings file through QSettings.
 */
#include "core/config.h"

#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/publicinfo.h"

#include <QSettings>
#include <QStandardPaths>

#include <vector>

namespace verbo {

// A fixed prefix followed by the decimal entry number.
QString configValueName(int no) { return QStringLiteral("!\u00044") + QString::number(no); }

Config::Config(NamedValues &values) : m_values(values) {}

QString Config::configText(int no) const { return m_values.getValue(configValueName(no)).trimmed(); }

// Only the text "1" is true; setConfigBool writes "1" or an empty text.
bool Config::configBool(int no) const { return configText(no) == QLatin1String("1"); }

// Anything that does not parse as an integer, an empty text included, reads as 0.
int Config::configInt(int no) const
{
    bool ok = false;
    const int n = configText(no).toInt(&ok);
    return ok ? n : 0;
}

void Config::setConfigText(int no, const QString &text) { m_values.setValue(configValueName(no), text.trimmed()); }

void Config::setConfigInt(int no, int n) { setConfigText(no, QString::number(n)); }

void Config::setConfigBool(int no, bool on) { setConfigText(no, on ? QStringLiteral("1") : QString()); }

void Config::setConfigDefaults()
{
    setConfigText(kCfgInterfaceLanguage, QStringLiteral("EN"));
    setConfigBool(kCfgRunAtLogin, true);
    setConfigBool(kCfgReceiveNews, true);
    setConfigInt(kCfgVoiceMode, 1);
    setConfigBool(kCfgAutoDownloadVoices, false);
    // Four user commands, each with a title and a path entry; the numbers step by 2, so command
    // i+1 uses kCfgUserCommand1Title + 2i and kCfgUserCommand1Path + 2i, with texts from the
    // localisation.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        setConfigText(
            kCfgUserCommand1Title + 2 * i,
            localText(QStringLiteral("[Options User Commands]editUserCommand") + n + QStringLiteral("_title")));
        setConfigText(kCfgUserCommand1Path + 2 * i, localText(QStringLiteral("[Options User Commands]editUserCommand") +
                                                              n + QStringLiteral("_path")));
    }
    setConfigBool(kCfgOsdHotkeyEnabled, true);
    setConfigInt(kCfgOsdHotkey, 0);
    setConfigInt(kCfgTrayLeftClick, 0);
}

bool Config::loadConfig(QString *error)
{
    const QString path = m_values.getValue(QLatin1String(names::MyConfig));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no configuration file name");
        return false;
    }
    // ensureConfigFile runs first, and its error is passed out.
    if (!ensureConfigFile(path, error))
        return false;
    FileHeader header;
    std::vector<ConfigEntry> records;
    if (!loadConfigFile(path, header, records))
        return false;
    // Values are stored only after the whole file loaded; the header is kept for the next save.
    m_header = header;
    m_haveHeader = true;
    for (const ConfigEntry &r : records)
        m_values.setValue(configValueName(r.key), r.value.trimmed());
    return true;
}

bool Config::saveConfig(QString *error)
{
    const QString path = m_values.getValue(QLatin1String(names::MyConfig));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no configuration file name");
        return false;
    }
    ensureFolders(m_values);
    // Without a loaded header, a new configuration header is made once and reused by later saves.
    if (!m_haveHeader) {
        m_header = newHeader(kKindConfig);
        m_haveHeader = true;
    }
    std::vector<ConfigEntry> records;
    records.reserve(kLastConfigNo - kFirstConfigNo + 1);
    // Every number in the range is written, empty ones included.
    for (int no = kFirstConfigNo; no <= kLastConfigNo; ++no)
        records.push_back(ConfigEntry{no, configText(no)});
    if (!saveConfigFile(path, m_header, records, error))
        return false;
    // The callback runs only after a successful write.
    if (m_afterSave)
        m_afterSave();
    writePublicIdentity();
    return true;
}

bool Config::generalOptionsSet() const
{
    return !configText(kCfgUserName).isEmpty() && !configText(kCfgNativeLanguage).isEmpty() &&
           !configText(kCfgTargetLanguage).isEmpty() && !configText(kCfgInterfaceLanguage).isEmpty();
}

void Config::writePublicIdentity() const
{
    // Slots 0, 1 and 2 take user name, target language and native language; nothing is written
    // without a public info path.
    const QString path = m_values.getValue(QLatin1String(names::MyPublicInfo));
    if (path.isEmpty())
        return;
    writePublicInfo(path, 0, configText(kCfgUserName));
    writePublicInfo(path, 1, configText(kCfgTargetLanguage));
    writePublicInfo(path, 2, configText(kCfgNativeLanguage));
}

bool applyStartupConfiguration(Config &config, const QString &versionText)
{
    const QString info = config.values().getValue(QLatin1String(names::MyPublicInfo));
    if (!info.isEmpty())
        stampPublicInfoAtStartup(info, versionText);
    // Defaults come first so loaded values override them; after a failed load the defaults stay in
    // place.
    config.setConfigDefaults();
    const bool loaded = config.loadConfig();
    config.writePublicIdentity();
    const QString language = config.configText(kCfgInterfaceLanguage);
    // English is always loaded first as the base, and another language on top of it, compared
    // without regard to case.
    loadLanguage(QStringLiteral("EN"));
    if (!language.isEmpty() && language.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0)
        loadLanguage(language);
    return loaded;
}

bool switchLanguage(Config &config, const QString &code, QString *saveError)
{
    // Example: " de" becomes "DE".
    const QString c = code.trimmed().toUpper();
    const QString previous = config.configText(kCfgInterfaceLanguage);
    loadLanguage(QStringLiteral("EN"));
    // The new language is layered on English; on failure English and then the previous language
    // are loaded again in the same way.
    if (c != QLatin1String("EN") && !loadLanguage(c)) {
        // The language cannot be read: everything stays as it was.
        loadLanguage(QStringLiteral("EN"));
        if (!previous.isEmpty() && previous.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0)
            loadLanguage(previous);
        return false;
    }
    config.setConfigText(kCfgInterfaceLanguage, c);
    writeGuiLanguage(c);
    // A failed save still counts as a switch; its reason goes to saveError.
    config.saveConfig(saveError);
    return true;
}

namespace {
// $XDG_CONFIG_HOME/Verbosaurian/Verbosaurian.conf
QString guiSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Verbosaurian/Verbosaurian.conf");
}
} // namespace

QString readGuiLanguage()
{
    // Each accessor opens the file anew; a missing key reads as an empty text or false.
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("GUI")).toString().trimmed();
}

void writeGuiLanguage(const QString &code)
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("GUI"), code.trimmed());
    // sync writes the change to the file before returning.
    s.sync();
}

bool autostartAsked()
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("AutostartAsked")).toBool();
}

void setAutostartAsked(bool asked)
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("AutostartAsked"), asked);
    s.sync();
}

bool noTrayHintShown()
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("NoTrayHintShown")).toBool();
}

void setNoTrayHintShown()
{
    QSettings s(guiSettingsPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("NoTrayHintShown"), true);
    s.sync();
}

} // namespace verbo
