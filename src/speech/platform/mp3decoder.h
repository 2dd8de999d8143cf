// MPEG audio decoding from memory through libmpg123, to signed 16-bit PCM.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace verbo {

class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    // Opens the MP3 data (kept by the decoder); false with errorText() when it is no MPEG audio.
    bool open(QByteArray data);
    void close();
    bool isOpen() const;

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    qint64 lengthSamples() const { return m_samples; }
    qint64 lengthMs() const;

    // Decodes up to maxBytes of interleaved 16-bit samples; 0 at the end, -1 on an error.
    qint64 read(char *out, qint64 maxBytes);
    bool atEnd() const { return m_atEnd; }
    bool seekMs(qint64 ms);
    qint64 positionMs() const;
    QString errorText() const { return m_error; }

    struct Handle;

private:
    std::unique_ptr<Handle> m_handle;
    int m_rate = 0;
    int m_channels = 0;
    qint64 m_samples = 0;
    bool m_atEnd = false;
    QString m_error;
};

} // namespace verbo
