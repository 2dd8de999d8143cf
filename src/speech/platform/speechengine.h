// The speech component: speaks texts with the speech voices installed on the machine and
// plays downloaded voice files. It never raises: the text of its last failure stays in
// lastError().
#pragma once

#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVoice>

#include <functional>

class QTextToSpeech;

namespace verbo {

class Mp3Player;

// The text handed to a speech engine: wrapped in an emph element when an emphasis level
// other than "none" is set and the engine reads speech markup, else the bare text.
QString emphasizedText(const QString &text, const QString &emphasize, bool engineReadsMarkup);

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    // engine: a Qt TextToSpeech engine name; empty picks defaultEngine(). The engine is
    // loaded and its voices enumerated at the first call that needs them (voiceNames,
    // Voice, setVoice, Speak, engineName), so that creating the component costs nothing.
    explicit SpeechEngine(const QString &engine = QString(), QObject *parent = nullptr);
    ~SpeechEngine() override;

    // "speechd" when speech-dispatcher is installed, else "flite".
    static QString defaultEngine();
    QString engineName() const;
    bool engineReadsMarkup() const { return false; }

    const QStringList &voiceNames() const;
    // The voices as a learner picks them: "name (language, gender)", in the order of
    // voiceNames. The gender's word comes from genderText (empty: left out).
    // The first voice that speaks a language ("EN", "de"), or an empty text.
    QString voiceOfLanguage(const QString &code) const;
    QStringList voiceLabels(const std::function<QString(QVoice::Gender)> &genderText) const;

    QString voice() const;
    void setVoice(const QString &voice);
    int volume() const { return m_volume; }
    void setVolume(int volume);
    int speed() const { return m_speed; }
    void setSpeed(int speed);
    QString emphasize() const { return m_emphasize; }
    void setEmphasize(const QString &level);
    int flags() const { return m_flags; }
    void setFlags(int flags);

    // Speaks asynchronously; while an utterance is in progress the text waits its turn.
    void speak(const QString &text);
    // Ends the utterance in progress and forgets the waiting ones.
    void stopSpeaking();
    bool isSpeaking() const;

    // Downloaded voice files (see voicefile.h).
    void playVoiceFile(const QString &path);
    void playVoiceStream(const QByteArray &data);

    bool sapiFinished() const { return m_sapiFinished; }
    bool fileFinished() const { return m_fileFinished; }
    QString lastError() const { return m_lastError; }
    Mp3Player *player() const { return m_player; }

Q_SIGNALS:
    // An utterance ended (also when it failed).
    void utteranceFinished();
    // A voice file finished playing.
    void voiceFileFinished();

private:
    struct Utterance {
        QString text;
        int voiceIndex = 0;
        int volume = 100;
        int speed = 0;
    };
    void ensureEngine() const;
    void loadEngine();
    void start(const Utterance &u);
    void speechStateChanged();
    void finishUtterance(bool goOn);

    QTextToSpeech *m_speech = nullptr;
    bool m_engineLoaded = false;
    QString m_engineName;
    QStringList m_voiceNames;
    QList<QVoice> m_voices;
    QList<QLocale> m_voiceLocales;
    QQueue<Utterance> m_waiting;
    bool m_busy = false;
    quint64 m_serial = 0; // counts started utterances
    Mp3Player *m_player = nullptr;

    QString m_lastError;
    bool m_sapiFinished = true;
    bool m_fileFinished = true;
    int m_volume = 100;
    QString m_voice;
    int m_flags = 1;
    QString m_emphasize = QStringLiteral("none");
    int m_speed = 0;
};

} // namespace verbo
