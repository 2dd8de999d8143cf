// The compression layer of the data files: one zlib stream (RFC 1950).
#pragma once

#include <QByteArray>

namespace verbo {

// Level 6, window bits 15, memory level 9; on errors the same again, then Huffman-only,
// then stored blocks. False only when every attempt failed.
bool DeflateData(const QByteArray &plain, QByteArray *compressed);

// Inflates one complete zlib stream (bytes after its end are ignored). False, with *plain
// cleared, for a damaged or truncated stream or when the result would exceed limit bytes.
bool InflateData(const QByteArray &compressed, QByteArray *plain, qint64 limit);

// The bound used for data files: generous for real data, far below what a zlib bomb asks.
qint64 InflateLimitFor(qint64 compressedSize);

} // namespace verbo
