// The voice configuration as the application holds it, the user's two voice slots (the
// actions general_voice0 and general_voice1 of every speaker button's menu) and the one
// service that pronounces an expression.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;

namespace verbo {

class SpeechEngine;
class VoiceCatalog;

class VoiceSlots : public QObject {
    Q_OBJECT
public:
    // configText: a configuration value by number (100..123); localText: an interface text.
    VoiceSlots(std::function<QString(int)> configText, std::function<QString(const QString &)> localText,
               QObject *parent = nullptr);

    // The speech component and the catalog, once they exist (both may stay null).
    void setVoice(SpeechEngine *voice) { m_voice = voice; }
    void setCatalog(VoiceCatalog *catalog) { m_catalog = catalog; }
    // Whether the voice server failed to answer its last request (for the fallback's notice).
    void setServerUnreachable(std::function<bool()> unreachable) { m_serverUnreachable = std::move(unreachable); }

    // Reads values 102, 106, 108 and 109 and refreshes the two actions.
    void loadVoiceSettings();
    // Pronounces a text of the target language with the current mode and slot; never
    // starts a request. With voice files, a text whose file is not there yet is spoken by
    // an installed voice of the language, and fallbackNotice says why, once a session.
    void speakExpression(const QString &text);

    int voiceMode() const { return m_mode; }
    QString firstVoiceName() const { return m_first; }
    QString secondVoiceName() const { return m_second; }
    QString targetLanguageCode() const { return m_target; }
    // "Download voice files" is offered only with voice files.
    bool downloadActionEnabled() const { return m_mode == 1; }

    QAction *voice0() const { return m_voice0; }
    QAction *voice1() const { return m_voice1; }

Q_SIGNALS:
    // After loadVoiceSettings: the glossary enables its download action with it.
    void downloadActionEnabledChanged(bool enabled);
    // The first time a voice file was missing and an installed voice spoke instead.
    void fallbackNotice(const QString &text);

private:
    std::function<QString(int)> m_configText;
    std::function<QString(const QString &)> m_localText;
    SpeechEngine *m_voice = nullptr;
    VoiceCatalog *m_catalog = nullptr;
    QActionGroup *m_group;
    QAction *m_voice0;
    QAction *m_voice1;
    int m_mode = 0;
    QString m_first, m_second, m_target;
    std::function<bool()> m_serverUnreachable;
    bool m_fallbackExplained = false;

    void speakWithInstalledVoice(const QString &text);
};

} // namespace verbo
