/*
 * Helpers for the option pages that hold no state. Language entries are built as name [code] and
 * found again by that bracketed code. Voice choices are translated between Config values and the
 * list indices of the voice page, and hotkey indices map to six fixed captions.
 */
#include "desktop/preferencerules.h"

#include <algorithm>

namespace verbo {

QString languageItemText(const QString &name, const QString &code)
{
    return name + QStringLiteral(" [") + code + QLatin1Char(']');
}

QString languageItemCode(const QString &item)
{
    // Takes the two characters before the last ']', so "Hungarian [HU]" gives "HU". When that
    // bracket sits at position 0 or 1, the result is an empty string.
    const int close = item.lastIndexOf(QLatin1Char(']'));
    if (close < 2)
        return QString();
    return item.mid(close - 2, 2);
}

std::vector<LanguageChoice> languageChoices(const std::vector<LanguageList> &languages)
{
    std::vector<LanguageChoice> choices;
    choices.reserve(languages.size());
    for (const LanguageList &l : languages) {
        const QString code = QString::fromLatin1(l.code);
        choices.push_back({languageItemText(QString::fromLatin1(l.name), code), code, int(l.flagIndex)});
    }
    // A stable, locale-aware sort by the visible text; entries with equal text keep the order of
    // the input list.
    std::stable_sort(choices.begin(), choices.end(), [](const LanguageChoice &a, const LanguageChoice &b) {
        return QString::localeAwareCompare(a.text, b.text) < 0;
    });
    return choices;
}

std::vector<LanguageChoice> interfaceLanguageChoices(const std::vector<LanguageList> &languages,
                                                     const QStringList &interfaceCodes)
{
    std::vector<LanguageChoice> choices = languageChoices(languages);
    // Codes are compared without regard to case, so "hu" in interfaceCodes keeps the HU entry.
    std::erase_if(choices,
                  [&](const LanguageChoice &c) { return !interfaceCodes.contains(c.code, Qt::CaseInsensitive); });
    return choices;
}

int findLanguageChoice(const std::vector<LanguageChoice> &choices, const QString &code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    // The match is on the end of the text, not on the code field. For example, " de " is trimmed
    // to "de" and finds "German [DE]".
    const QString tail = QLatin1Char('[') + wanted + QLatin1Char(']');
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text.endsWith(tail, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

VoiceSelection loadVoiceSelection(const Config &config, const QStringList &voiceNames)
{
    VoiceSelection s;
    // Mode 1 means voice files and mode 2 installed voices; any other value keeps the default
    // None.
    const int mode = config.configInt(kCfgVoiceMode);
    if (mode == 1) {
        s.mode = VoiceSelection::Online;
        s.autoDownload = config.configBool(kCfgAutoDownloadVoices);
    } else if (mode == 2) {
        s.mode = VoiceSelection::Installed;
        // Index in the lists, where entry 0 is the empty one.
        auto find = [&](const QString &name) { return name.isEmpty() ? 0 : int(voiceNames.indexOf(name)) + 1; };
        s.first = find(config.configText(kCfgFirstVoice));
        s.second = find(config.configText(kCfgSecondVoice));
        // For example, with the first voice missing and the second at index 3, the swap leaves
        // first at 3 and second at 0.
        if (s.first == 0 && s.second > 0)
            std::swap(s.first, s.second);
        if (s.first == 0)
            s.mode = VoiceSelection::None;
    }
    return s;
}

void saveVoiceSelection(Config &config, VoiceSelection::Mode mode, bool autoDownload, const QString &firstVoice,
                        const QString &secondVoice)
{
    const bool installed = mode == VoiceSelection::Installed;
    // The mode is written as its enum value (0, 1 or 2), the same numbers loadVoiceSelection()
    // reads.
    config.setConfigInt(kCfgVoiceMode, int(mode));
    config.setConfigText(kCfgFirstVoice, installed ? firstVoice : QString());
    config.setConfigText(kCfgSecondVoice, installed ? secondVoice : QString());
    // Automatic download is stored as true only in Online mode with the box checked, so saving any
    // other mode clears it.
    config.setConfigBool(kCfgAutoDownloadVoices, mode == VoiceSelection::Online && autoDownload);
}

QString hotkeyCaption(int index)
{
    static const char *const captions[kHotkeyCount] = {"Ctrl + Win + L",     "Ctrl + Shift + L",     "Alt + Space",
                                                       "Ctrl + Shift + F12", "Ctrl + Shift + Space", "Ctrl + 0"};
    // An index outside 0..5 gives an empty string.
    return index >= 0 && index < kHotkeyCount ? QLatin1String(captions[index]) : QString();
}

QStringList hotkeyKeyCaps(int index)
{
    const QString caption = hotkeyCaption(index);
    // Splitting on " + " gives the key caps; for example, "Ctrl + Shift + F12" becomes Ctrl, Shift
    // and F12.
    return caption.isEmpty() ? QStringList() : caption.split(QStringLiteral(" + "));
}

} // namespace verbo
