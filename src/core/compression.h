// The compression layer of the data files: one zlib stream (RFC 1950).
#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace verbo {

// Level 6, window bits 15, memory level 9; on errors the same again, then Huffman-only,
// then stored blocks. False only when every attempt failed.
bool deflateData(const QByteArray &plain, QByteArray *compressed);
// For the calling thread only: its compressions leave one core to the rest of the program
// (a writer in the background while the learner types). Large inputs are otherwise spread
// over every core.
void setCompressionSparesOneCore(bool spare);

// Inflates one complete zlib stream (bytes after its end are ignored). False, with *plain
// cleared, for a damaged or truncated stream or when the result would exceed limit bytes.
bool inflateData(const QByteArray &compressed, QByteArray *plain, qint64 limit);

// Inflates one zlib stream piece by piece, for readers that consume the plain bytes as
// they come instead of holding all of them.
class InflateStream {
public:
    // input fills buffer with up to max compressed bytes and returns how many: 0 at the
    // end of the input, -1 when it failed. limit bounds the plain bytes (zlib bombs).
    using Input = std::function<qsizetype(char *buffer, qsizetype max)>;
    InflateStream(Input input, qint64 limit);
    ~InflateStream();
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    // Appends up to want plain bytes to out (fewer only at the end). False when nothing
    // more comes: the stream ended or failed.
    bool read(QByteArray &out, qsizetype want);
    // Inflates what is left, dropping it. True when the stream ended soundly (checksum
    // included) within the limit.
    bool finish();
    bool failed() const { return m_failed; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    Input m_input;
    qint64 m_limit;
    qint64 m_total = 0;
    bool m_ended = false;
    bool m_failed = false;
};

// The bound used for data files: generous for real data, far below what a zlib bomb asks.
qint64 inflateLimitFor(qint64 compressedSize);

} // namespace verbo
