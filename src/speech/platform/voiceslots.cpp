/*
 * Holds the two voice choices of the speaker menu as two checkable actions in an exclusive group,
 * and routes an expression to speech. loadVoiceSettings() reads the mode and voice names from
 * configuration and shows or hides the actions to match. speakExpression() then speaks with the
 * chosen installed voice in mode 2, or in mode 1 plays the catalog's voice file for the checked
 * slot. When that file is absent, it falls back to an installed voice of the target language.
 * Nothing is spoken while m_voice is unset.
 */
#include "speech/platform/voiceslots.h"

#include "core/config.h"
#include "speech/platform/speechengine.h"
#include "speech/voicecatalog.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>

namespace verbo {

// Both actions start hidden. Because the group is exclusive, checking one unchecks the other.
VoiceSlots::VoiceSlots(std::function<QString(int)> configText, std::function<QString(const QString &)> localText,
                       QObject *parent)
    : QObject(parent), m_configText(std::move(configText)), m_localText(std::move(localText))
{
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    m_voice0 = new QAction(this);
    m_voice0->setObjectName(QStringLiteral("general_voice0"));
    m_voice1 = new QAction(this);
    m_voice1->setObjectName(QStringLiteral("general_voice1"));
    for (QAction *a : {m_voice0, m_voice1}) {
        a->setCheckable(true);
        a->setVisible(false);
        m_group->addAction(a);
    }
}

// Mode 1 is kept only when the target language has online voice files, and then shows the two
// localized slot captions. Mode 2 uses the configured names. For example, an empty first voice
// with second "anna" gives one action, "anna"; two equal names also give one. Any unparsable or
// other mode becomes 0 with both actions hidden. The first action is always checked again.
void VoiceSlots::loadVoiceSettings()
{
    bool ok = false;
    m_mode = m_configText(kCfgVoiceMode).trimmed().toInt(&ok);
    if (!ok)
        m_mode = 0;
    m_first = m_configText(kCfgFirstVoice).trimmed();
    m_second = m_configText(kCfgSecondVoice).trimmed();
    const QString target = m_configText(kCfgTargetLanguage).trimmed();
    if (m_mode == 1) {
        if (isOnlineVoiceLanguage(target)) {
            m_first = m_localText(QStringLiteral("[Common Speaker Menu]menuSpeaker_VoiceFile01_Caption"));
            m_second = m_localText(QStringLiteral("[Common Speaker Menu]menuSpeaker_VoiceFile02_Caption"));
        } else {
            m_mode = 0;
        }
    } else if (m_mode == 2) {
        if (m_first.isEmpty())
            m_first = m_second;
        if (m_first == m_second)
            m_second.clear();
        if (m_first.isEmpty() && m_second.isEmpty())
            m_mode = 0;
    }
    if (m_mode != 1 && m_mode != 2) {
        m_mode = 0;
        m_first.clear();
        m_second.clear();
    }
    m_target = target;
    m_voice0->setText(QStringLiteral("  ") + m_first + QStringLiteral("  "));
    m_voice1->setText(QStringLiteral("  ") + m_second + QStringLiteral("  "));
    m_voice0->setVisible(!m_first.isEmpty());
    m_voice1->setVisible(!m_second.isEmpty());
    m_voice0->setChecked(true);
    // Emitted on every load, whether or not the value changed.
    Q_EMIT downloadActionEnabledChanged(downloadActionEnabled());
}

// Mode 2 needs a visible, checked action and speaks with that action's voice name. Mode 1 picks
// slot 0 or 1 by whether the first action is checked.
void VoiceSlots::speakExpression(const QString &rawText)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty() || m_mode == 0 || !m_voice)
        return;
    if (m_mode == 2) {
        if (m_voice0->isVisible() && m_voice0->isChecked())
            m_voice->setVoice(m_first);
        else if (m_voice1->isVisible() && m_voice1->isChecked())
            m_voice->setVoice(m_second);
        else
            return;
        m_voice->speak(text);
        return;
    }
    // The target language is read again from configuration here rather than taken from m_target.
    if (m_mode != 1 || !m_catalog || !isOnlineVoiceLanguage(m_configText(kCfgTargetLanguage).trimmed()))
        return;
    const int slot = m_voice0->isChecked() ? 0 : 1;
    const VoiceCatalogEntry entry = m_catalog->lookup(text);
    // The entry lists file names separated by commas, and slot 1 takes the second. Example:
    // "a.mp3,b.mp3" with the second action checked gives "b.mp3". value() gives an empty name for
    // a missing slot.
    const QByteArray name = entry.files.split(',').value(slot);
    const QString path = m_catalog->voiceDir() + QLatin1Char('/') + QLatin1String(name);
    if (entry.files.isEmpty() || !isVoiceFileName(name) || !QFileInfo::exists(path)) {
        // no file yet (or the server cannot be reached): no request from here, but the
        // learner still hears the expression
        speakWithInstalledVoice(text);
        return;
    }
    m_voice->playVoiceFile(path);
}

// Switches the speech component's current voice to the target language's voice. The notice is
// emitted only on the first fallback in this object's life. It is worded for an unreachable server
// when m_serverUnreachable is set and says so, and otherwise for a file not yet downloaded.
void VoiceSlots::speakWithInstalledVoice(const QString &text)
{
    const QString voice = m_voice->voiceOfLanguage(m_configText(kCfgTargetLanguage));
    if (voice.isEmpty())
        return; // no installed voice speaks the language: better silent than wrong
    m_voice->setVoice(voice);
    m_voice->speak(text);
    if (m_fallbackExplained)
        return;
    m_fallbackExplained = true;
    const bool unreachable = m_serverUnreachable && m_serverUnreachable();
    Q_EMIT fallbackNotice(m_localText(unreachable ? QStringLiteral("[Common Messages]msgVoiceServerUnreachable")
                                                  : QStringLiteral("[Common Messages]msgVoiceFileNotYet")));
}

} // namespace verbo
