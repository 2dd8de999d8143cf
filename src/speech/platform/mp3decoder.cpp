/*
 * Decodes MPEG audio held in memory to signed 16-bit PCM through libmpg123. Handle owns both the
 * library handle and the bytes, and its static read and seek callbacks serve the library from that
 * buffer at pos. open configures the handle, finds the stream format, locks output to it and scans
 * for the length; read, seekMs and positionMs then work on the open handle until close or the next
 * open drops it.
 */
#include "speech/platform/mp3decoder.h"

#include <mpg123.h>

#include <sys/types.h>

#include <cstring>
#include <mutex>

namespace verbo {

struct Mp3Decoder::Handle {
    mpg123_handle *mh = nullptr;
    QByteArray data;
    qint64 pos = 0;

    ~Handle()
    {
        if (mh) {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
    }

    // Copies at most count bytes from pos; returning 0 once the data is used up is how the library
    // sees the end of the file.
    static ssize_t read(void *self, void *buffer, size_t count)
    {
        auto *h = static_cast<Handle *>(self);
        const qint64 n = qMin<qint64>(qint64(count), h->data.size() - h->pos);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, h->data.constData() + h->pos, size_t(n));
        h->pos += n;
        return ssize_t(n);
    }

    // Moves pos like lseek; targets outside the data return -1 and leave pos unchanged.
    static off_t seek(void *self, off_t offset, int whence)
    {
        auto *h = static_cast<Handle *>(self);
        qint64 target = offset;
        if (whence == SEEK_CUR)
            target += h->pos;
        else if (whence == SEEK_END)
            target += h->data.size();
        if (target < 0 || target > h->data.size())
            return -1;
        h->pos = target;
        return off_t(target);
    }
};

Mp3Decoder::Mp3Decoder() = default;
Mp3Decoder::~Mp3Decoder() = default;

bool Mp3Decoder::isOpen() const { return m_handle != nullptr; }

void Mp3Decoder::close()
{
    m_handle.reset();
    m_rate = m_channels = 0;
    m_samples = 0;
    m_atEnd = false;
}

bool Mp3Decoder::open(QByteArray data)
{
    static std::once_flag once;
    // call_once makes the library's global init run only once, even when decoders open on several
    // threads.
    std::call_once(once, [] { mpg123_init(); });
    close();
    m_error.clear();
    auto h = std::make_unique<Handle>();
    h->data = std::move(data);
    int err = MPG123_OK;
    h->mh = mpg123_new(nullptr, &err);
    if (!h->mh) {
        m_error = QString::fromLatin1(mpg123_plain_strerror(err));
        return false;
    }
    mpg123_param(h->mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(h->mh, MPG123_RESYNC_LIMIT, 8192, 0);
    // Output is first allowed at every supported rate in mono or stereo 16-bit, so that getformat
    // can report what the stream has.
    mpg123_format_none(h->mh);
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h->mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    const auto fail = [this, &h]() {
        m_error = QString::fromLatin1(mpg123_strerror(h->mh));
        return false;
    };
    if (mpg123_replace_reader_handle(h->mh, &Handle::read, &Handle::seek, nullptr) != MPG123_OK)
        return fail();
    // The Handle pointer passed here stays valid after h is moved into m_handle, since only the
    // owning pointer moves; on any failure h is destroyed and its destructor closes the library
    // handle.
    if (mpg123_open_handle(h->mh, h.get()) != MPG123_OK)
        return fail();
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h->mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
        m_error = QStringLiteral("no MPEG audio found");
        return false;
    }
    // Output is locked to the first format found so later frames are converted to it; the scan
    // reads through the data to give an exact length in samples per channel.
    mpg123_format_none(h->mh);
    mpg123_format(h->mh, rate, channels, MPG123_ENC_SIGNED_16);
    mpg123_scan(h->mh);
    const off_t length = mpg123_length(h->mh);
    m_rate = int(rate);
    m_channels = channels;
    m_samples = length > 0 ? qint64(length) : 0;
    m_handle = std::move(h);
    m_atEnd = false;
    return true;
}

// E.g. 66150 samples at 22050 Hz give 3000 ms.
qint64 Mp3Decoder::lengthMs() const { return m_rate > 0 ? m_samples * 1000 / m_rate : 0; }

qint64 Mp3Decoder::read(char *out, qint64 maxBytes)
{
    if (!m_handle || m_atEnd)
        return 0;
    qint64 total = 0;
    // A few rounds so that frames the decoder skips (junk, a new format) do not end the stream.
    for (int round = 0; round < 64 && total == 0; ++round) {
        size_t done = 0;
        const int rc = mpg123_read(m_handle->mh, reinterpret_cast<unsigned char *>(out), size_t(maxBytes), &done);
        total += qint64(done);
        if (rc == MPG123_DONE) {
            m_atEnd = true;
            break;
        }
        // A new format or a plain OK with no bytes tries again; NEED_MORE means the buffer ran
        // out, which is the end for in-memory data.
        if (rc == MPG123_NEW_FORMAT || rc == MPG123_OK)
            continue;
        if (rc == MPG123_NEED_MORE) {
            m_atEnd = true;
            break;
        }
        m_error = QString::fromLatin1(mpg123_strerror(m_handle->mh));
        m_atEnd = true;
        // Bytes already decoded are returned instead of -1; m_atEnd makes later calls return 0.
        return total > 0 ? total : -1;
    }
    return total;
}

bool Mp3Decoder::seekMs(qint64 ms)
{
    if (!m_handle)
        return false;
    // The time is clamped to the length and then turned into a sample, e.g. 1500 ms at 22050 Hz
    // gives 33075.
    const off_t sample = off_t(qBound<qint64>(0, ms, lengthMs()) * m_rate / 1000);
    if (mpg123_seek(m_handle->mh, sample, SEEK_SET) < 0) {
        m_error = QString::fromLatin1(mpg123_strerror(m_handle->mh));
        return false;
    }
    // Clearing m_atEnd lets read continue after the end had been reached.
    m_atEnd = false;
    return true;
}

qint64 Mp3Decoder::positionMs() const
{
    if (!m_handle || m_rate <= 0)
        return 0;
    const off_t sample = mpg123_tell(m_handle->mh);
    // mpg123_tell counts samples; 0 or a negative error value reads as position 0.
    return sample > 0 ? qint64(sample) * 1000 / m_rate : 0;
}

} // namespace verbo
