// The small audio component: plays MP3 data from a file or from memory on the default
// audio output, and reads the file's tags before opening it. It never raises: the text of
// its last failure stays in lastError().
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAudioSink;
class QIODevice;
class QTimer;

namespace verbo {

class Mp3Decoder;
class PcmSource;

class Mp3Player : public QObject {
    Q_OBJECT
public:
    enum Status { Closed, Stopped, Playing, Paused };
    Q_ENUM(Status)

    explicit Mp3Player(QObject *parent = nullptr);
    ~Mp3Player() override;

    void loadFile(const QString &path);
    void loadStream(const QByteArray &data);
    void loadStream(QIODevice &stream);
    void play();
    void pauseResume();
    void stop();
    void close();
    void setPosition(qint64 ms);

    qint64 length() const; // milliseconds
    qint64 position() const; // milliseconds
    Status status() const { return m_status; }

    QString lastError() const { return m_lastError; }
    QString artist() const { return m_artist; }
    QString title() const { return m_title; }
    QString syncedLyrics() const { return m_syncedLyrics; }
    QString lyrics() const { return m_lyrics; }
    QString lyrics3Text() const { return m_lyrics3; }

Q_SIGNALS:
    void onPosChanged(qint64 ms);
    void onPlayFinished();

private:
    void clearTexts();
    void openData(QByteArray data, const QString &errorPrefix);
    void releaseSink();
    void sinkStateChanged();
    void finishPlay();

    std::unique_ptr<Mp3Decoder> m_decoder;
    PcmSource *m_source = nullptr;
    QAudioSink *m_sink = nullptr;
    QTimer *m_posTimer = nullptr;
    Status m_status = Closed;
    qint64 m_startPosition = 0;
    qint64 m_seekBaseMs = 0;
    qint64 m_processedAtSeekUs = 0;
    qint64 m_lastReported = -1;
    QString m_lastError, m_artist, m_title, m_syncedLyrics, m_lyrics, m_lyrics3;
};

} // namespace verbo
