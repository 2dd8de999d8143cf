// The learner's settings: the numbered values 100..123, kept as texts among the named
// values and stored in the configuration data file (MyConfig).
#pragma once

#include "core/namedvalues.h"
#include "core/records.h"

#include <QString>

#include <functional>

namespace verbo {

// The configuration values by number.
enum ConfigNo : int {
    kCfgUserName = 100, // author and modifier of expressions
    kCfgNativeLanguage = 101, // two-letter code
    kCfgTargetLanguage = 102, // two-letter code of the language being learned
    kCfgInterfaceLanguage = 103, // two-letter code, "EN" by default
    kCfgRunAtLogin = 104, // boolean: start minimised in the tray at desktop login
    kCfgReceiveNews = 105, // boolean: news and update checks
    kCfgVoiceMode = 106, // 0 none, 1 voice files from the server, 2 installed voices
    kCfgAutoDownloadVoices = 107, // boolean
    kCfgFirstVoice = 108, // name of the first installed voice
    kCfgSecondVoice = 109, // name of the second installed voice
    kCfgDictionaryOrder1 = 110, // "[id]" per dictionary, one lookup direction
    kCfgDictionaryOrder2 = 111, // the same for the other direction
    kCfgFlashcardState = 112, // flashcard list state, entries separated by ","
    kCfgUserCommand1Title = 113, // 113, 115, 117, 119: titles of user commands 1..4
    kCfgUserCommand1Path = 114, // 114, 116, 118, 120: their paths (program or web address)
    kCfgUserCommand2Title = 115,
    kCfgUserCommand2Path = 116,
    kCfgUserCommand3Title = 117,
    kCfgUserCommand3Path = 118,
    kCfgUserCommand4Title = 119,
    kCfgUserCommand4Path = 120,
    kCfgOsdHotkeyEnabled = 121, // boolean
    kCfgOsdHotkey = 122, // 0..5
    kCfgTrayLeftClick = 123, // 0 main window .. 5 Learning Centre
};
constexpr int kFirstConfigNo = 100;
constexpr int kLastConfigNo = 123;

// The named-value name of configuration value no: "!", U+0004, "4" and the number.
QString configValueName(int no);

class Config {
public:
    // The values live in values; the data file is the path stored under "MyConfig".
    explicit Config(NamedValues &values);

    // The value, trimmed ("" when unset).
    QString configText(int no) const;
    // True exactly when the trimmed value is "1".
    bool configBool(int no) const;
    // The value as a decimal number; 0 when it is not one.
    int configInt(int no) const;
    void setConfigText(int no, const QString &text);
    void setConfigInt(int no, int n);
    void setConfigBool(int no, bool on);

    // Stores the defaults; the user command defaults come from the current interface
    // language. Values 100, 101, 102 and 108..112 are left as they are.
    void setConfigDefaults();
    // Reads MyConfig over the values, creating it (empty) when missing. False when the
    // file is damaged (the container reports it) or cannot be created; the values then
    // keep what they had.
    bool loadConfig(QString *error = nullptr);
    // Writes all 24 values to MyConfig, then runs the after-save hook and writes public
    // information lines 0, 1 and 2. False (with *error) when the file cannot be written.
    bool saveConfig(QString *error = nullptr);
    // Name, native, target and interface language are all set.
    bool generalOptionsSet() const;
    // Writes lines 0, 1 and 2 of the public information file: values 100, 102 and 101.
    void writePublicIdentity() const;
    // Run after every successful save (the program reloads its voice settings there).
    void setAfterSaveHook(std::function<void()> hook) { m_afterSave = std::move(hook); }

    NamedValues &values() { return m_values; }
    const NamedValues &values() const { return m_values; }

private:
    NamedValues &m_values;
    FileHeader m_header;
    bool m_haveHeader = false;
    std::function<void()> m_afterSave;
};

// The configuration part of the program's start, in order: public information lines 5
// and 3, the defaults, MyConfig over them, public information lines 0..2 and the interface
// language of value 103 (over English). The OSD hotkey and registerShell follow in the
// caller. False when MyConfig was damaged or could not be created (the defaults stay).
bool applyStartupConfiguration(Config &config, const QString &versionText);

// The user's change of interface language: loads English and then code over it, stores
// code as value 103, remembers it for the hand-over messages (writeGuiLanguage) and saves
// the configuration (a failed save leaves its reason in *saveError). False when code
// cannot be read: then the previous language is loaded again and nothing changes. The
// caller then renews the captions it shows.
bool switchLanguage(Config &config, const QString &code, QString *saveError = nullptr);

// The interface language remembered outside the data files (the "GUI" setting), read at
// process start to word the exchange-file messages; "" when none is stored.
QString readGuiLanguage();
void writeGuiLanguage(const QString &code);
// Whether the learner has answered if the program shall start at login. Until then the
// program does not add itself to the desktop's autostart: the first start asks, once.
bool autostartAsked();
void setAutostartAsked(bool asked);

// Whether the learner has been told how to reach the program on a desktop without a tray;
// kept beside the "GUI" setting, so the explanation comes once per user.
bool noTrayHintShown();
void setNoTrayHintShown();

} // namespace verbo
