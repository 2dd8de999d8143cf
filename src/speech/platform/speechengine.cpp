/*
 * Speaks texts through Qt TextToSpeech using a queue of utterances, and plays downloaded voice
 * files through an Mp3Player. The engine is created on the first call that needs it. Loading it
 * enumerates every locale's voices once into three lists (names, voices, locales) that share one
 * index. speak() copies the current voice, volume, speed and emphasis into an Utterance and either
 * starts it or queues it while another is busy. The engine's state signal, or a guard timer, ends
 * each utterance through finishUtterance(), which starts the next waiting one. Voice-file playback
 * is tracked separately by m_fileFinished.
 */
#include "speech/platform/speechengine.h"

#include "speech/platform/mp3player.h"
#include "speech/voicefile.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <QTimer>

namespace verbo {

namespace {
// Purge the waiting utterances before speaking (the speech API's flag value).
constexpr int kFlagPurgeBeforeSpeak = 2;
} // namespace

// Example: level "strong" with an engine that reads markup gives <emph
// level="strong">hello</emph>. An empty level, "none" or an engine without markup returns the text
// unchanged.
QString emphasizedText(const QString &text, const QString &emphasize, bool engineReadsMarkup)
{
    if (!engineReadsMarkup || emphasize.isEmpty() || emphasize == QLatin1String("none"))
        return text;
    return QStringLiteral("<emph level=\"") + emphasize + QStringLiteral("\">") + text + QStringLiteral("</emph>");
}

// speechd is chosen only when both the Qt plugin and the speech-dispatcher executable are found.
// flite is returned without a check, and if its plugin is missing, loadEngine() creates no engine.
QString SpeechEngine::defaultEngine()
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QLatin1String("speechd")) &&
        !QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        return QStringLiteral("speechd");
    return QStringLiteral("flite");
}

// Only the player is created here. When a voice file finishes, m_fileFinished is set before
// voiceFileFinished is emitted, so receivers already see fileFinished() as true.
SpeechEngine::SpeechEngine(const QString &engine, QObject *parent) : QObject(parent), m_engineName(engine)
{
    m_player = new Mp3Player(this);
    connect(m_player, &Mp3Player::onPlayFinished, this, [this] {
        m_fileFinished = true;
        Q_EMIT voiceFileFinished();
    });
}

// Lets const getters load the engine on first use; loading changes only cached state, hence the
// const_cast.
void SpeechEngine::ensureEngine() const
{
    if (!m_engineLoaded)
        const_cast<SpeechEngine *>(this)->loadEngine();
}

// Marks the engine as loaded first, so a failed load is not retried on every call. An unknown
// engine name leaves m_speech null and the voice lists empty, which speak() then reports. The
// first voice found becomes the current one; with no voices, m_voice stays empty.
void SpeechEngine::loadEngine()
{
    m_engineLoaded = true;
    if (m_engineName.isEmpty())
        m_engineName = defaultEngine();
    if (QTextToSpeech::availableEngines().contains(m_engineName)) {
        m_speech = new QTextToSpeech(m_engineName, this);
        connect(m_speech, &QTextToSpeech::stateChanged, this, &SpeechEngine::speechStateChanged);
        // Every voice of every language, enumerated once, in the engine's order.
        const QLocale initial = m_speech->locale();
        for (const QLocale &locale : m_speech->availableLocales()) {
            m_speech->setLocale(locale);
            for (const QVoice &voice : m_speech->availableVoices()) {
                // A voice listed under several locales keeps only its first locale, so the name,
                // voice and locale at one index always belong together.
                if (m_voiceNames.contains(voice.name()))
                    continue;
                m_voiceNames.append(voice.name());
                m_voices.append(voice);
                m_voiceLocales.append(locale);
            }
        }
        // Restores the engine's locale, since the enumeration left it on the last locale visited.
        m_speech->setLocale(initial);
    }
    m_voice = m_voiceNames.value(0);
}

QString SpeechEngine::engineName() const
{
    ensureEngine();
    return m_engineName;
}

const QStringList &SpeechEngine::voiceNames() const
{
    ensureEngine();
    return m_voiceNames;
}

// Only two-letter codes are accepted, trimmed and case-insensitive. Example: "EN " becomes "en"
// and matches a voice whose locale name is "en_GB", comparing the part before "_". The first match
// in enumeration order wins. "eng" gives an empty result.
QString SpeechEngine::voiceOfLanguage(const QString &code) const
{
    ensureEngine();
    const QString wanted = code.trimmed().toLower();
    if (wanted.size() != 2)
        return QString();
    for (qsizetype i = 0; i < m_voiceNames.size(); ++i)
        if (m_voiceLocales.at(i).name().section(QLatin1Char('_'), 0, 0) == wanted)
            return m_voiceNames.at(i);
    return QString();
}

// Example: voice "anna" with locale de_DE and a genderText returning "female" gives "anna (Deutsch
// - Deutschland, female)". The C locale and AnyLanguage get no language part, and with no facts at
// all the bare name is used.
QStringList SpeechEngine::voiceLabels(const std::function<QString(QVoice::Gender)> &genderText) const
{
    ensureEngine();
    QStringList labels;
    for (qsizetype i = 0; i < m_voiceNames.size(); ++i) {
        const QLocale &locale = m_voiceLocales.at(i);
        QStringList facts;
        if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage) {
            QString language = locale.nativeLanguageName();
            if (language.isEmpty())
                language = QLocale::languageToString(locale.language());
            const QString territory = locale.nativeTerritoryName();
            if (!territory.isEmpty())
                language += QStringLiteral(" - ") + territory;
            facts << language;
        }
        const QString gender = genderText ? genderText(m_voices.at(i).gender()) : QString();
        if (!gender.isEmpty())
            facts << gender;
        labels << (facts.isEmpty() ? m_voiceNames.at(i)
                                   : m_voiceNames.at(i) + QStringLiteral(" (") + facts.join(QStringLiteral(", ")) +
                                         QLatin1Char(')'));
    }
    return labels;
}

QString SpeechEngine::voice() const
{
    ensureEngine();
    return m_voice;
}

// The queue is cleared and the engine disconnected before stopping, so the state change caused by
// stop() cannot start another utterance on an object being destroyed.
SpeechEngine::~SpeechEngine()
{
    m_waiting.clear();
    if (m_speech) {
        m_speech->disconnect(this);
        m_speech->stop();
    }
}

// Any name is stored, even one missing from voiceNames; speak() rejects it later.
void SpeechEngine::setVoice(const QString &voice)
{
    ensureEngine();
    if (voice != m_voice)
        m_voice = voice;
}

// Example: setVolume(150) stores 100.
void SpeechEngine::setVolume(int volume)
{
    if (volume != m_volume)
        m_volume = qBound(0, volume, 100);
}

// Range -10..10, which start() maps to a rate of -1.0..1.0.
void SpeechEngine::setSpeed(int speed)
{
    if (speed != m_speed)
        m_speed = qBound(-10, speed, 10);
}

void SpeechEngine::setEmphasize(const QString &level)
{
    if (level != m_emphasize)
        m_emphasize = level;
}

void SpeechEngine::setFlags(int flags)
{
    if (flags != m_flags)
        m_flags = flags;
}

// Counts both the utterance in progress and any still waiting.
bool SpeechEngine::isSpeaking() const { return m_busy || !m_waiting.isEmpty(); }

// The utterance copies the voice index, volume, speed and emphasis at this moment, so setter calls
// made later do not change text already queued. When the purge flag is set, everything in progress
// or waiting is stopped first, so the new text starts at once.
void SpeechEngine::speak(const QString &text)
{
    ensureEngine();
    m_sapiFinished = false;
    const int index = m_voiceNames.indexOf(m_voice);
    if (index < 0 || m_voice.isEmpty()) {
        m_lastError = QStringLiteral("Unknown SAPI Voice");
        return;
    }
    if (!m_speech || m_speech->state() == QTextToSpeech::Error) {
        m_lastError = QStringLiteral("Speak: ") +
                      (m_speech ? m_speech->errorString() : QStringLiteral("the speech engine is not available"));
        m_sapiFinished = true;
        return;
    }
    m_lastError.clear();
    Utterance u{emphasizedText(text, m_emphasize, engineReadsMarkup()), index, m_volume, m_speed};
    if (m_flags & kFlagPurgeBeforeSpeak)
        stopSpeaking();
    if (m_busy) {
        m_waiting.enqueue(u);
        return;
    }
    start(u);
}

// The queue is emptied before stop(), so a state change caused by stopping finds nothing to start
// next.
void SpeechEngine::stopSpeaking()
{
    m_waiting.clear();
    if (m_speech && m_busy)
        m_speech->stop();
    m_busy = false;
    m_sapiFinished = true;
}

// The locale is switched only when it differs, then the stored voice is set. Volume 0..100 maps to
// 0.0..1.0, and speed -10..10 maps to a rate of -1.0..1.0.
void SpeechEngine::start(const Utterance &u)
{
    m_busy = true;
    m_sapiFinished = false;
    if (m_speech->locale() != m_voiceLocales.at(u.voiceIndex))
        m_speech->setLocale(m_voiceLocales.at(u.voiceIndex));
    m_speech->setVoice(m_voices.at(u.voiceIndex));
    m_speech->setVolume(u.volume / 100.0);
    m_speech->setRate(u.speed / 10.0);
    m_speech->say(u.text);
    // An engine that never reports the end must not hold the queue forever.
    const int guardMs = 10000 + int(qMin<qsizetype>(u.text.size(), 100000)) * 200;
    // The serial identifies this utterance. Once a later utterance has started, an earlier guard
    // sees a different serial and does nothing.
    QTimer::singleShot(guardMs, this, [this, serial = ++m_serial] {
        if (m_busy && serial == m_serial) {
            m_lastError = QStringLiteral("Speak: the speech engine did not finish");
            m_speech->stop();
            // stop() may already have ended the utterance through the state signal, so it is
            // finished here only if still busy.
            if (m_busy)
                finishUtterance(true);
        }
    });
}

// Speaking and Paused mean the utterance is still running; any other state ends it. An Error state
// ends it without going on, so the waiting queue is dropped.
void SpeechEngine::speechStateChanged()
{
    const QTextToSpeech::State state = m_speech->state();
    if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused)
        return;
    if (state == QTextToSpeech::Error)
        m_lastError = QStringLiteral("Speak: ") + m_speech->errorString();
    if (m_busy)
        finishUtterance(state != QTextToSpeech::Error);
}

// utteranceFinished is emitted for every ended utterance, including failed ones. Then the next
// waiting one starts if allowed; otherwise the queue is dropped and the component reports that it
// has finished.
void SpeechEngine::finishUtterance(bool goOn)
{
    m_busy = false;
    Q_EMIT utteranceFinished();
    if (goOn && !m_waiting.isEmpty()) {
        start(m_waiting.dequeue());
        return;
    }
    m_waiting.clear();
    m_sapiFinished = true;
}

// The size is checked before reading so an oversized file is never loaded, and the read is capped
// at the same limit.
void SpeechEngine::playVoiceFile(const QString &path)
{
    // Voice files are downloads of at most a megabyte; anything far larger is not one.
    constexpr qint64 kLargestVoiceFile = 16 * kVoiceFileMaxBytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Open: ") + file.errorString();
        return;
    }
    if (file.size() > kLargestVoiceFile) {
        m_lastError = QStringLiteral("Open: the file is too large for a voice file");
        return;
    }
    playVoiceStream(file.read(kLargestVoiceFile));
}

// A file still playing is stopped first. m_fileFinished is set back to true on each failure path.
// On success it becomes true only through the player's onPlayFinished. play() runs only if loading
// left no error text.
void SpeechEngine::playVoiceStream(const QByteArray &data)
{
    if (!m_fileFinished)
        m_player->stop();
    m_fileFinished = false;
    m_lastError.clear();
    const VoiceInfo info = decodeVoiceFile(data);
    if (!info.error.isEmpty()) {
        m_lastError = info.error;
        m_fileFinished = true;
        return;
    }
    m_player->loadStream(info.audio);
    if (m_player->lastError().isEmpty())
        m_player->play();
    if (!m_player->lastError().isEmpty()) {
        m_lastError = QStringLiteral("Play: ") + m_player->lastError();
        m_fileFinished = true;
    }
}

} // namespace verbo
