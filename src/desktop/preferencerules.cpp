#include "desktop/preferencerules.h"

#include <algorithm>

namespace verbo {

QString LanguageItemText(const QString &name, const QString &code)
{
    return name + QStringLiteral(" [") + code + QLatin1Char(']');
}

QString LanguageItemCode(const QString &item)
{
    const int close = item.lastIndexOf(QLatin1Char(']'));
    if (close < 2)
        return QString();
    return item.mid(close - 2, 2);
}

std::vector<LanguageChoice> LanguageChoices(const std::vector<TZeflangList> &languages)
{
    std::vector<LanguageChoice> choices;
    choices.reserve(languages.size());
    for (const TZeflangList &l : languages) {
        const QString code = QString::fromLatin1(l.code);
        choices.push_back({LanguageItemText(QString::fromLatin1(l.name), code), code, int(l.flagIndex)});
    }
    std::stable_sort(choices.begin(), choices.end(), [](const LanguageChoice &a, const LanguageChoice &b) {
        return QString::localeAwareCompare(a.text, b.text) < 0;
    });
    return choices;
}

std::vector<LanguageChoice> InterfaceLanguageChoices(const std::vector<TZeflangList> &languages,
                                                     const QStringList &interfaceCodes)
{
    std::vector<LanguageChoice> choices = LanguageChoices(languages);
    std::erase_if(choices, [&](const LanguageChoice &c) { return !interfaceCodes.contains(c.code, Qt::CaseInsensitive); });
    return choices;
}

int FindLanguageChoice(const std::vector<LanguageChoice> &choices, const QString &code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    const QString tail = QLatin1Char('[') + wanted + QLatin1Char(']');
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text.endsWith(tail, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

VoiceSelection LoadVoiceSelection(const Config &config, const QStringList &voiceNames)
{
    VoiceSelection s;
    const int mode = config.ConfigInt(kCfgVoiceMode);
    if (mode == 1) {
        s.mode = VoiceSelection::Online;
        s.autoDownload = config.ConfigBool(kCfgAutoDownloadVoices);
    } else if (mode == 2) {
        s.mode = VoiceSelection::Installed;
        // Index in the lists, where entry 0 is the empty one.
        auto find = [&](const QString &name) { return name.isEmpty() ? 0 : int(voiceNames.indexOf(name)) + 1; };
        s.first = find(config.ConfigText(kCfgFirstVoice));
        s.second = find(config.ConfigText(kCfgSecondVoice));
        if (s.first == 0 && s.second > 0)
            std::swap(s.first, s.second);
        if (s.first == 0)
            s.mode = VoiceSelection::None;
    }
    return s;
}

void SaveVoiceSelection(Config &config, VoiceSelection::Mode mode, bool autoDownload, const QString &firstVoice,
                        const QString &secondVoice)
{
    const bool installed = mode == VoiceSelection::Installed;
    config.SetConfigInt(kCfgVoiceMode, int(mode));
    config.SetConfigText(kCfgFirstVoice, installed ? firstVoice : QString());
    config.SetConfigText(kCfgSecondVoice, installed ? secondVoice : QString());
    config.SetConfigBool(kCfgAutoDownloadVoices, mode == VoiceSelection::Online && autoDownload);
}

QString HotkeyCaption(int index)
{
    static const char *const captions[kHotkeyCount] = {"Ctrl + Win + L",     "Ctrl + Shift + L",     "Alt + Space",
                                                       "Ctrl + Shift + F12", "Ctrl + Shift + Space", "Ctrl + 0"};
    return index >= 0 && index < kHotkeyCount ? QLatin1String(captions[index]) : QString();
}

QStringList HotkeyKeyCaps(int index)
{
    const QString caption = HotkeyCaption(index);
    return caption.isEmpty() ? QStringList() : caption.split(QStringLiteral(" + "));
}

} // namespace verbo
