/*
 * Compresses and inflates the zlib streams of the data files. deflateData first tries
 * deflateParallel, which splits large inputs into 1 MiB blocks compressed on several threads and
 * joins them into one zlib stream with its own header and combined Adler-32 trailer; otherwise it
 * falls back to serial deflateOnce runs. inflateData inflates a whole buffer into a growing output
 * capped by a limit, while InflateStream pulls compressed bytes through a callback and hands out
 * plain bytes piece by piece. inflateLimitFor derives such a limit from the compressed size, and a
 * thread-local flag narrows the thread count for the calling thread only.
 */
#include "core/compression.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace verbo {

namespace {

// Per thread, so one thread's setting never changes another thread's compressions.
thread_local bool t_spareOneCore = false;

// Window bits 15 produce the zlib header and trailer; the whole input is fed in one Z_FINISH run.
bool deflateOnce(const QByteArray &plain, QByteArray *compressed, int level, int strategy)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy) != Z_OK)
        return false;
    // Grow the output as needed rather than allocating the worst case up front: saving
    // then needs little more memory than the record stream itself.
    qsizetype capacity = std::max<qsizetype>(64 * 1024, plain.size() / 4);
    compressed->resize(capacity);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    z.avail_in = uInt(plain.size());
    int rc = Z_OK;
    qsizetype produced = 0;
    while (true) {
        z.next_out = reinterpret_cast<Bytef *>(compressed->data() + produced);
        z.avail_out = uInt(capacity - produced);
        rc = deflate(&z, Z_FINISH);
        produced = qsizetype(z.total_out);
        // Z_BUF_ERROR only means the output filled up; any other error ends the attempt.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR))
            break;
        if (z.avail_out == 0) {
            // Growth stops before capacity times 1.5 could pass the int range. Example growth: 64
            // KiB, 96 KiB, 144 KiB.
            if (capacity > std::numeric_limits<int>::max() / 3 * 2 - 64) {
                rc = Z_MEM_ERROR;
                break;
            }
            capacity += capacity / 2;
            compressed->resize(capacity);
        }
    }
    deflateEnd(&z);
    // On failure the output is emptied so a later attempt starts clean.
    if (rc != Z_STREAM_END) {
        compressed->clear();
        return false;
    }
    compressed->resize(produced);
    return true;
}

// Large streams are compressed in blocks on several threads (as pigz does): each block is
// a raw deflate run with the same level, window and memory level, primed with the 32 KiB
// before it and ended on a byte boundary, so the blocks join into one zlib stream that
// inflates exactly like a serial one.
constexpr qsizetype kParallelBlock = 1 << 20;
constexpr qsizetype kParallelMinimum = 4 * kParallelBlock;
constexpr uInt kWindow = 32 * 1024;

// Negative window bits give raw deflate without header or trailer, so blocks can be concatenated;
// the dictionary lets back-references reach into the preceding data as a serial run would.
bool deflateBlock(const char *data, qsizetype size, const char *dictionary, uInt dictionarySize, bool last,
                  QByteArray *out)
{
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = dictionarySize == 0 ||
              deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(dictionary), dictionarySize) == Z_OK;
    if (ok) {
        // deflateBound plus slack holds the worst case, so one deflate call is enough.
        out->resize(qsizetype(deflateBound(&z, uLong(size))) + 16);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z.avail_in = uInt(size);
        z.next_out = reinterpret_cast<Bytef *>(out->data());
        z.avail_out = uInt(out->size());
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // A middle block must consume all input and leave output room, since with avail_out 0
        // after Z_SYNC_FLUSH the flush may be incomplete; only the last block may end the stream.
        ok = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0 && z.avail_out > 0);
        out->resize(qsizetype(z.total_out));
    }
    deflateEnd(&z);
    return ok;
}

bool deflateParallel(const QByteArray &plain, QByteArray *compressed)
{
    // hardware_concurrency may report 0, read as 1; sparing a core on a single-core machine leaves
    // 0 and thus serial compression, as do inputs under 4 MiB.
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    const unsigned cores = t_spareOneCore ? all - 1 : all;
    if (plain.size() < kParallelMinimum || cores < 2)
        return false;
    // Ceiling division: 4.5 MiB gives 5 blocks, the last holding 0.5 MiB.
    const qsizetype blocks = (plain.size() + kParallelBlock - 1) / kParallelBlock;
    std::vector<QByteArray> parts(static_cast<std::size_t>(blocks));
    std::vector<uLong> checks(static_cast<std::size_t>(blocks));
    std::atomic<qsizetype> next{0};
    std::atomic<bool> failed{false};
    const char *base = plain.constData();
    auto work = [&] {
        // Each worker takes the next unclaimed block index; once any block fails, workers stop
        // taking new ones.
        for (qsizetype i = next++; i < blocks && !failed; i = next++) {
            const qsizetype start = i * kParallelBlock;
            const qsizetype size = std::min(kParallelBlock, plain.size() - start);
            // Block 0 has no preceding data; later blocks get the 32 KiB before them.
            const uInt dictionary = start == 0 ? 0 : uInt(std::min<qsizetype>(kWindow, start));
            if (!deflateBlock(base + start, size, base + start - dictionary, dictionary, i == blocks - 1,
                              &parts[std::size_t(i)]))
                failed = true;
            parts[std::size_t(i)].squeeze();
            checks[std::size_t(i)] =
                adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(base + start), uInt(size));
        }
    };
    // At most 8 workers and never more than blocks, the calling thread being one of them. Example:
    // 16 cores and 5 blocks give 4 helpers plus the caller.
    const unsigned helpers = unsigned(std::min<qsizetype>(std::min(cores, 8u), blocks)) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    if (failed)
        return false;

    // Two header bytes plus four trailer bytes.
    qsizetype total = 6;
    for (const QByteArray &part : parts)
        total += part.size();
    compressed->clear();
    compressed->reserve(total);
    compressed->append(char(0x78)).append(char(0x9C)); // 32 KiB window, default level
    uLong check = checks[0];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        compressed->append(parts[i]);
        // Each part is released once copied, keeping peak memory near one copy of the output.
        parts[i] = QByteArray();
        // adler32_combine needs the length of the block being appended: 1 MiB except for the last.
        if (i > 0)
            check = adler32_combine(check, checks[i],
                                    z_off_t(std::min(kParallelBlock, plain.size() - qsizetype(i) * kParallelBlock)));
    }
    // The Adler-32 trailer is stored big-endian.
    char trailer[4] = {char(check >> 24), char(check >> 16), char(check >> 8), char(check)};
    compressed->append(trailer, 4);
    return true;
}

} // namespace

void setCompressionSparesOneCore(bool spare) { t_spareOneCore = spare; }

// Short-circuit: the first attempt that succeeds ends the chain, and each deflateOnce call
// overwrites *compressed.
bool deflateData(const QByteArray &plain, QByteArray *compressed)
{
    return deflateParallel(plain, compressed) || deflateOnce(plain, compressed, 6, Z_DEFAULT_STRATEGY) ||
           deflateOnce(plain, compressed, 6, Z_DEFAULT_STRATEGY) || deflateOnce(plain, compressed, 6, Z_HUFFMAN_ONLY) ||
           deflateOnce(plain, compressed, 0, Z_DEFAULT_STRATEGY);
}

// zlib's inflate state, whether inflateEnd is owed, a 64 KiB input buffer, and whether the
// callback has reported the end.
struct InflateStream::State {
    z_stream z{};
    bool initialised = false;
    QByteArray input;
    bool inputDone = false;
};

InflateStream::InflateStream(Input input, qint64 limit)
    : m_state(std::make_unique<State>()), m_input(std::move(input)), m_limit(limit)
{
    // inflateInit expects the zlib header; a failed init marks the stream failed so read returns
    // false at once.
    m_state->initialised = inflateInit(&m_state->z) == Z_OK;
    m_failed = !m_state->initialised;
    m_state->input.resize(64 * 1024);
}

InflateStream::~InflateStream()
{
    if (m_state->initialised)
        inflateEnd(&m_state->z);
}

// out grows by want first and is cut back to what was produced; bytes produced before a failure
// stay in out although the result is false.
bool InflateStream::read(QByteArray &out, qsizetype want)
{
    if (m_ended || m_failed || want <= 0)
        return false;
    z_stream &z = m_state->z;
    const qsizetype start = out.size();
    out.resize(start + want);
    qsizetype produced = 0;
    while (produced < want) {
        // New input is pulled only once zlib has used all previous bytes; a 0 from the callback
        // leaves avail_in 0 and marks the input done.
        if (z.avail_in == 0 && !m_state->inputDone) {
            const qsizetype n = m_input(m_state->input.data(), m_state->input.size());
            if (n < 0) {
                m_failed = true;
                break;
            }
            if (n == 0)
                m_state->inputDone = true;
            z.next_in = reinterpret_cast<Bytef *>(m_state->input.data());
            z.avail_in = uInt(n);
        }
        z.next_out = reinterpret_cast<Bytef *>(out.data() + start + produced);
        z.avail_out = uInt(want - produced);
        const int rc = inflate(&z, Z_NO_FLUSH);
        produced = want - qsizetype(z.avail_out);
        if (rc == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        // Input done and used up while output room remains means the stream was cut short.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || (z.avail_in == 0 && m_state->inputDone && z.avail_out != 0)) {
            m_failed = true; // damaged, or the input ended before the stream did
            break;
        }
    }
    m_total += produced;
    // The limit is checked after the loop, so one call may append up to want bytes beyond it
    // before failing.
    if (m_total > m_limit)
        m_failed = true;
    out.resize(start + produced);
    return produced > 0 && !m_failed;
}

// Drains in 64 KiB pieces into a scratch buffer whose capacity is reused; the loop ends once read
// sets m_ended or m_failed.
bool InflateStream::finish()
{
    QByteArray scratch;
    while (!m_ended && !m_failed) {
        scratch.resize(0);
        read(scratch, 64 * 1024);
    }
    return m_ended && !m_failed;
}

// Example: 1 MiB compressed allows 16 MiB + 200 MiB = 216 MiB; 10 MiB would allow over 1 GiB and
// is capped at 1 GiB; a negative size counts as 0, giving 16 MiB.
qint64 inflateLimitFor(qint64 compressedSize)
{
    constexpr qint64 kFloor = 16 << 20; // any small file may hold up to 16 MiB
    constexpr qint64 kRatio = 200; // real data compresses far less than this
    constexpr qint64 kCeiling = qint64(1) << 30;
    return std::min(kCeiling, kFloor + kRatio * std::max<qint64>(compressedSize, 0));
}

// Output starts at four times the input (at least 4096, at most limit) and doubles up to limit.
bool inflateData(const QByteArray &compressed, QByteArray *plain, qint64 limit)
{
    plain->clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    z.avail_in = uInt(compressed.size());
    // Start from a guess and grow; never beyond the limit.
    qsizetype capacity = qsizetype(std::min<qint64>(limit, std::max<qint64>(4096, qint64(compressed.size()) * 4)));
    plain->resize(capacity);
    int rc = Z_OK;
    qsizetype produced = 0;
    while (true) {
        if (produced == capacity) {
            // A full buffer already at limit means more output than allowed; Z_MEM_ERROR marks the
            // failure.
            if (capacity >= limit) {
                rc = Z_MEM_ERROR;
                break;
            }
            capacity = qsizetype(std::min<qint64>(limit, qint64(capacity) * 2));
            plain->resize(capacity);
        }
        z.next_out = reinterpret_cast<Bytef *>(plain->data() + produced);
        z.avail_out = uInt(capacity - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = qsizetype(z.total_out);
        // The stream's end stops inflating, so bytes after it are ignored.
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        // No progress with room left in the output means the input ran out.
        if (rc == Z_BUF_ERROR && z.avail_out != 0)
            break; // input ended before the stream did
        if (z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_BUF_ERROR; // truncated
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        plain->clear();
        // Memory of a failed or refused inflate is released at once.
        plain->squeeze();
        return false;
    }
    plain->resize(produced);
    return true;
}

} // namespace verbo
