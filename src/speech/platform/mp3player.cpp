/*
 * Plays an MP3 held in memory on the default audio output and tracks the playback position.
 * Loading reads the whole file or stream, takes artist, title and lyrics from its tags, then opens
 * the bytes in the decoder. play() builds a PcmSource over the decoder and a QAudioSink that pulls
 * decoded PCM from it. Position comes from the sink's processed time since the last seek, minus
 * what still waits in its buffer, added to the seek base. A timer reports the position while
 * playing, and the sink's state signal ends playback through a deferred finishPlay().
 */
#include "speech/platform/mp3player.h"

#include "speech/mp3tags.h"
#include "speech/platform/mp3decoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

namespace verbo {

// Hands decoded PCM to the audio sink, which pulls it as it needs.
class PcmSource : public QIODevice {
public:
    // Borrows the decoder by reference. The player owns both objects and deletes the source in
    // releaseSink(), which the destructor runs before the decoder member is destroyed.
    explicit PcmSource(Mp3Decoder &decoder) : m_decoder(decoder) {}
    // Sequential: the sink reads forward only, and the position changes only through seekMs on the
    // decoder.
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_decoder.atEnd(); }
    // Reports a fixed nonzero count while the decoder has more data, and only the QIODevice's own
    // buffer once the decoder is at its end, so the sink keeps pulling until the end.
    qint64 bytesAvailable() const override { return (m_decoder.atEnd() ? 0 : 16384) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = m_decoder.read(data, maxSize);
        // A negative result from the decoder is passed to the sink as zero bytes read.
        return n < 0 ? 0 : n;
    }
    // Read-only: writes are refused with -1.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Mp3Decoder &m_decoder;
};

// The position timer ticks every 100 ms, but it runs only while playing.
Mp3Player::Mp3Player(QObject *parent) : QObject(parent), m_decoder(std::make_unique<Mp3Decoder>())
{
    m_posTimer = new QTimer(this);
    m_posTimer->setInterval(100);
    connect(m_posTimer, &QTimer::timeout, this, [this] {
        const qint64 pos = position();
        // Reported in steps of 400 ms.
        if (m_lastReported < 0 || qAbs(pos - m_lastReported) >= 400) {
            // Example: after a report at 1200, a tick at 1500 is skipped and a tick at 1610 emits
            // 1610. Because play() sets m_lastReported to -1, the first tick after a start always
            // emits.
            m_lastReported = pos;
            Q_EMIT onPosChanged(pos);
        }
    });
}

Mp3Player::~Mp3Player() { releaseSink(); }

// Called whenever new audio is loaded or the player is closed, so the tags and start position of
// earlier audio never carry over.
void Mp3Player::clearTexts()
{
    m_artist.clear();
    m_title.clear();
    m_syncedLyrics.clear();
    m_lyrics.clear();
    m_lyrics3.clear();
    m_startPosition = 0;
}

// Teardown order matters. The timer stops first so no tick reads a dead sink. The sink is
// disconnected before stop(), so its stateChanged cannot re-enter sinkStateChanged(). The source
// it was reading is deleted only after the sink is gone. m_status is left for the caller to set.
void Mp3Player::releaseSink()
{
    m_posTimer->stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    delete m_source;
    m_source = nullptr;
}

// The status is Closed until the decoder accepts the data, then Stopped. On failure the error text
// is the prefix followed by the decoder's own message.
void Mp3Player::openData(QByteArray data, const QString &errorPrefix)
{
    releaseSink();
    m_status = Closed;
    if (!m_decoder->open(std::move(data))) {
        m_lastError = errorPrefix + m_decoder->errorText();
        return;
    }
    m_status = Stopped;
}

// Reads the whole file into memory so the tags and the audio come from the same bytes. ID3v2 texts
// win. ID3v1 or Lyrics3 only fills an artist or title that v2 left empty, while Lyrics3 lyrics are
// kept in their own field. Example: v2 has title "Song" but no artist, and v1 has artist "X", so
// the result is artist "X", title "Song".
void Mp3Player::loadFile(const QString &path)
{
    clearTexts();
    releaseSink();
    m_decoder->close();
    m_status = Closed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("ID3v2: ") + file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = QStringLiteral("ID3v2: ") + file.errorString();
        return;
    }
    const Id3v2Info v2 = readId3v2(bytes);
    const Id3v1Info v1 = readId3v1(bytes);
    if (v2.exists) {
        m_artist = trimTagText(v2.artist);
        m_title = trimTagText(v2.title);
        m_lyrics = trimTagText(v2.lyrics);
        m_syncedLyrics = trimTagText(v2.syncedLyrics);
    }
    if (v1.exists || v1.hasLyrics3) {
        if (m_artist.isEmpty())
            m_artist = v1.fullArtist();
        if (m_title.isEmpty())
            m_title = v1.fullTitle();
        m_lyrics3 = trimTagText(v1.lyrics3Lyrics);
    }
    openData(bytes, QStringLiteral("Open file: "));
}

void Mp3Player::loadStream(const QByteArray &data)
{
    clearTexts();
    openData(data, QStringLiteral("Open stream: "));
}

// Opens the device read-only if the caller has not opened it. A seekable device is rewound so its
// whole content is read; a sequential one is read from where it stands. No tags are read for
// streams.
void Mp3Player::loadStream(QIODevice &stream)
{
    clearTexts();
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Open stream: ") + stream.errorString();
        return;
    }
    if (!stream.isSequential())
        stream.seek(0);
    openData(stream.readAll(), QStringLiteral("Open stream: "));
}

// Always starts from m_startPosition with a new sink and source, so calling it while playing
// restarts instead of continuing. The output is 16-bit integer PCM at the decoder's rate and
// channel count; if the default device rejects that format, nothing plays.
void Mp3Player::play()
{
    m_lastError.clear();
    if (!m_decoder->isOpen()) {
        m_lastError = QStringLiteral("Play: no audio is open");
        return;
    }
    releaseSink();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        m_lastError = QStringLiteral("Play: no audio output device");
        m_status = Stopped;
        return;
    }
    QAudioFormat format;
    format.setSampleRate(m_decoder->sampleRate());
    format.setChannelCount(m_decoder->channels());
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        m_lastError = QStringLiteral("Play: the audio device does not take this format");
        m_status = Stopped;
        return;
    }
    // The decoder is positioned before the sink starts pulling, and the seek base is set so that
    // position() starts counting at m_startPosition.
    m_decoder->seekMs(m_startPosition);
    m_seekBaseMs = m_startPosition;
    m_source = new PcmSource(*m_decoder);
    m_source->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    m_sink->setVolume(1.0);
    connect(m_sink, &QAudioSink::stateChanged, this, &Mp3Player::sinkStateChanged);
    m_processedAtSeekUs = 0;
    m_sink->start(m_source);
    // An underrun just after start only means the buffer is not filled yet, so only other errors
    // abort.
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
        m_lastError = QStringLiteral("Play: the audio output failed to start");
        releaseSink();
        m_status = Stopped;
        return;
    }
    m_status = Playing;
    m_lastReported = -1;
    m_posTimer->start();
}

// Idle alone is not the end, because the sink also goes idle when it drains faster than it is fed.
// Idle counts as the end only when the decoder has no more data. A stopped sink with an error ends
// playback only while the status is Playing.
void Mp3Player::sinkStateChanged()
{
    if (!m_sink)
        return;
    const QAudio::State state = m_sink->state();
    if (state == QAudio::IdleState && m_decoder->atEnd()) {
        // Deferred: the sink may not be deleted inside its own signal.
        QTimer::singleShot(0, this, &Mp3Player::finishPlay);
    } else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError && m_status == Playing) {
        m_lastError = QStringLiteral("Play: the audio output stopped with an error");
        QTimer::singleShot(0, this, &Mp3Player::finishPlay);
    }
}

// May be queued more than once, so the status check turns later calls into no-ops. It reports a
// final position equal to the length and resets the start to zero before onPlayFinished is
// emitted.
void Mp3Player::finishPlay()
{
    if (m_status != Playing)
        return;
    releaseSink();
    m_status = Stopped;
    m_startPosition = 0;
    Q_EMIT onPosChanged(length());
    Q_EMIT onPlayFinished();
}

// Toggles only between Playing and Paused, and only while a sink exists. The timer stops while
// paused, so no position is reported.
void Mp3Player::pauseResume()
{
    if (!m_sink)
        return;
    if (m_status == Paused) {
        m_sink->resume();
        m_status = Playing;
        m_posTimer->start();
    } else if (m_status == Playing) {
        m_sink->suspend();
        m_status = Paused;
        m_posTimer->stop();
    }
}

// The next play() starts from the beginning. A Closed player stays Closed.
void Mp3Player::stop()
{
    m_startPosition = 0;
    releaseSink();
    if (m_status != Closed)
        m_status = Stopped;
}

void Mp3Player::close()
{
    clearTexts();
    releaseSink();
    m_decoder->close();
    m_status = Closed;
}

// Clamps to 0..length: with a length of 5000, setPosition(7000) stores 5000. Without a sink, only
// the start of the next play() changes. While playing, the decoder seeks and the processed-time
// baseline moves to now. If the seek fails, position() keeps its old timeline.
void Mp3Player::setPosition(qint64 ms)
{
    m_startPosition = qBound<qint64>(0, ms, length());
    if (m_sink && m_decoder->seekMs(m_startPosition)) {
        m_seekBaseMs = m_startPosition;
        m_processedAtSeekUs = m_sink->processedUSecs();
    }
}

qint64 Mp3Player::length() const { return m_decoder->lengthMs(); }

// Without a sink, the stored start is the position. Example: 44100 Hz stereo 16-bit is 4 bytes per
// frame, so 17640 buffered bytes are 4410 frames, which is 100 ms. With 3,000,000 µs processed
// since a seek to 10000 ms, the position is 10000 + 3000 - 100 = 12900, clamped to the length.
qint64 Mp3Player::position() const
{
    if (!m_sink)
        return m_startPosition;
    const QAudioFormat format = m_sink->format();
    const qint64 bufferedBytes = qMax<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
    const qint64 bufferedMs = format.bytesPerFrame() > 0 && format.sampleRate() > 0
                                  ? bufferedBytes / format.bytesPerFrame() * 1000 / format.sampleRate()
                                  : 0;
    const qint64 played = (m_sink->processedUSecs() - m_processedAtSeekUs) / 1000 - bufferedMs;
    return qBound<qint64>(0, m_seekBaseMs + played, length());
}

} // namespace verbo
