// The rules of the option pages that need no window: the language lists of the general
// options, the voice choice, and the hotkey and tray-click choices.
#pragma once

#include "core/config.h"
#include "core/records.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace verbo {

// --- languages

// One entry of a language list: "Hungarian [HU]".
struct LanguageChoice {
    QString text;
    QString code;
    int flagIndex = -1;
};
// name + " [" + code + "]".
QString languageItemText(const QString &name, const QString &code);
// The two characters before the closing bracket of an item; "" when it has none.
QString languageItemCode(const QString &item);
// Every language of the list, sorted by its text.
std::vector<LanguageChoice> languageChoices(const std::vector<LanguageList> &languages);
// Only the languages whose code is one of the interface languages, sorted.
std::vector<LanguageChoice> interfaceLanguageChoices(const std::vector<LanguageList> &languages,
                                                     const QStringList &interfaceCodes);
// The first entry whose text ends with "[" + code + "]" (without regard to case); -1 when
// code is empty or no entry has it.
int findLanguageChoice(const std::vector<LanguageChoice> &choices, const QString &code);

// --- voices

// What the voice page shows. The two voice lists hold an empty entry followed by the
// installed voices: index 0 is "no voice".
struct VoiceSelection {
    enum Mode { None = 0, Online = 1, Installed = 2 };
    Mode mode = None;
    bool autoDownload = false;
    int first = 0;
    int second = 0;
};
// From values 106..109: voice files check the automatic download from 107; installed
// voices select the two voices by name (a voice that is not installed stays unselected,
// a lone second voice moves to the first list, and without a first voice the page shows
// "no pronunciation"); any other mode shows "no pronunciation".
VoiceSelection loadVoiceSelection(const Config &config, const QStringList &voiceNames);
// Writes values 106..109 from the page: the voice names only with installed voices, the
// automatic download only with voice files.
void saveVoiceSelection(Config &config, VoiceSelection::Mode mode, bool autoDownload, const QString &firstVoice,
                        const QString &secondVoice);

// --- hotkeys and the tray click

inline constexpr int kHotkeyCount = 6;
// The captions of the six hotkeys: "Ctrl + Win + L" .. "Ctrl + 0".
QString hotkeyCaption(int index);
// The key caps of a hotkey: {"Ctrl", "Win", "L"}; empty outside 0..5.
QStringList hotkeyKeyCaps(int index);

inline constexpr int kTrayClickCount = 6;

} // namespace verbo
