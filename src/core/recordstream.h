// A record stream in memory: little-endian numbers and length-prefixed texts, read with
// rules that never fail on damaged data (see ReadWide).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace verbo {

// Longest text length field (in bytes) that reading accepts.
constexpr qint32 kMaxTextBytes = 0x80000;

class RecordStream {
public:
    RecordStream() = default;
    explicit RecordStream(QByteArray bytes) : m_data(std::move(bytes)) {}

    // A stream filled while it is read: source appends about want more bytes of the
    // stream to buffer (fewer only at the end) and returns false once nothing more comes.
    // Bytes already read are dropped from data(), so only a window of the stream is held.
    // expectedSize guesses the whole stream's size (to reserve room for records).
    using Source = std::function<bool(QByteArray &buffer, qsizetype want)>;
    void setSource(Source source, qsizetype expectedSize);

    // The bytes held: the whole stream, or for a filled stream the window not yet dropped.
    QByteArray &data() { return m_data; }
    const QByteArray &data() const { return m_data; }
    qsizetype position() const { return m_base + m_pos; }
    // Moves within the bytes held.
    void seek(qsizetype pos) { m_pos = std::clamp<qsizetype>(pos - m_base, 0, m_data.size()); }
    qsizetype size() const { return m_base + m_data.size(); }
    // Bytes held after the position.
    qsizetype remaining() const { return m_data.size() - m_pos; }
    // remaining(), or for a filled stream the expected rest.
    qsizetype expectedRemaining() const { return std::max(remaining(), m_expected - position()); }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // The same, filling the stream first.
    bool atEnd() { return !ensure(1); }
    void clear()
    {
        m_data.clear();
        m_pos = 0;
        m_base = 0;
        m_source = nullptr;
        m_expected = 0;
        m_overlongAt = -1;
    }

    // Writing appends at the end. A text longer than kMaxTextBytes is written, but reading
    // would drop it and misread everything after it: the stream remembers where the first
    // one starts, and no data file is written from such a stream (see fitsFormat).
    void writeInt(qint32 value);
    void writeDateTime(double value);
    void writeWide(const QString &text);
    void writeAnsi(const QByteArray &text);
    // A length-prefixed block of any size (read back with readBlob).
    void writeBlob(const QByteArray &bytes);
    void writeRaw(const char *bytes, qsizetype size) { m_data.append(bytes, size); }
    // False when a text written was too long to be read back.
    bool fitsFormat() const { return m_overlongAt < 0; }
    // The stream offset of the first such text, -1 when there is none.
    qsizetype overlongTextAt() const { return m_overlongAt; }

    // Past the end numbers read as 0 and texts as empty. A text whose length field lies
    // outside 0..kMaxTextBytes reads as empty and its bytes are not skipped; a text that
    // runs past the end reads as empty; an odd last byte of a wide text is dropped.
    qint32 readInt();
    double readDateTime();
    QString readWide();
    QByteArray readAnsi();
    // readWide that shares previous (no copy) when the stored text is the same: for fields
    // such as the author that repeat from record to record.
    QString readWideLike(const QString &previous);
    // A length-prefixed block of bytes of any size up to the rest of the stream (documents
    // inside exported files); a length that does not fit reads as empty and is not skipped.
    QByteArray readBlob();

private:
    // True when n bytes follow the position, filling the stream as needed.
    bool ensure(qsizetype n) { return m_data.size() - m_pos >= n || (m_source && fill(n)); }
    bool fill(qsizetype n);
    bool readBytes(void *out, qsizetype n);
    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_base = 0; // stream offset of m_data's first byte
    Source m_source;
    qsizetype m_expected = 0;
    qsizetype m_overlongAt = -1;
};

} // namespace verbo
