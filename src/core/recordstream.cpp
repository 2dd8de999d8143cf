/*
 * Writes and reads a little-endian record format: 32-bit ints, doubles as 8 raw bytes, and UTF-16
 * or byte strings, each prefixed with a 32-bit byte count. Writing appends to m_data and records
 * in m_overlongAt where the first overlong text began. Reading consumes m_data from m_pos and
 * pulls more through the Source callback. fill drops consumed bytes and adds them to m_base. A
 * short read moves m_pos to the end and yields 0 or empty.
 */
#include "core/recordstream.h"

#include <QtEndian>

#include <cstring>

namespace verbo {

void RecordStream::writeInt(qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    m_data.append(b, 4);
}

void RecordStream::writeDateTime(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    m_data.append(b, 8);
}

void RecordStream::writeWide(const QString &text)
{
    const qsizetype bytes = text.size() * 2;
    // Overlong text is still written; only the position of the first one, before its count, is
    // kept.
    if (bytes > kMaxTextBytes && m_overlongAt < 0)
        m_overlongAt = size();
    writeInt(qint32(bytes));
    // On a little-endian host the QString buffer already has the stored layout.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        m_data.append(reinterpret_cast<const char *>(text.utf16()), bytes);
    } else {
        for (QChar c : text) {
            char b[2];
            qToLittleEndian<quint16>(c.unicode(), b);
            m_data.append(b, 2);
        }
    }
}

void RecordStream::writeAnsi(const QByteArray &text)
{
    if (text.size() > kMaxTextBytes && m_overlongAt < 0)
        m_overlongAt = size();
    writeInt(qint32(text.size()));
    m_data.append(text);
}

void RecordStream::writeBlob(const QByteArray &bytes)
{
    writeInt(qint32(bytes.size()));
    m_data.append(bytes);
}

void RecordStream::setSource(Source source, qsizetype expectedSize)
{
    m_source = std::move(source);
    m_expected = expectedSize;
}

bool RecordStream::fill(qsizetype n)
{
    constexpr qsizetype kWindow = 64 * 1024;
    // Dropping consumed bytes keeps m_data small; m_base keeps the absolute offset.
    if (m_pos > 0) {
        m_data.remove(0, m_pos);
        m_base += m_pos;
        m_pos = 0;
    }
    while (m_data.size() < n && m_source) {
        // Asks for at least 64 KiB at a time. A false from the source ends it for good.
        if (!m_source(m_data, std::max(kWindow, n - m_data.size())))
            m_source = nullptr;
    }
    return m_data.size() >= n;
}

bool RecordStream::readBytes(void *out, qsizetype n)
{
    if (!ensure(n)) {
        m_pos = m_data.size();
        return false;
    }
    std::memcpy(out, m_data.constData() + m_pos, std::size_t(n));
    m_pos += n;
    return true;
}

qint32 RecordStream::readInt()
{
    char b[4];
    return readBytes(b, 4) ? qFromLittleEndian<qint32>(b) : 0;
}

double RecordStream::readDateTime()
{
    char b[8];
    if (!readBytes(b, 8))
        return 0;
    const quint64 bits = qFromLittleEndian<quint64>(b);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

QString RecordStream::readWide()
{
    const qint32 bytes = readInt();
    // A count of 0 means empty text.
    if (bytes <= 0 || bytes > kMaxTextBytes)
        return QString();
    if (!ensure(bytes)) {
        m_pos = m_data.size();
        return QString();
    }
    // An odd count copies bytes/2 characters but consumes every byte; 5 gives 2 characters and
    // advances 5.
    QString text(bytes / 2, Qt::Uninitialized);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(text.data(), m_data.constData() + m_pos, std::size_t(bytes / 2) * 2);
    } else {
        for (qsizetype i = 0; i < bytes / 2; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(m_data.constData() + m_pos + 2 * i));
    }
    m_pos += bytes;
    return text;
}

QString RecordStream::readWideLike(const QString &previous)
{
    // When the next text equals previous, it is compared in the buffer and previous is returned
    // without decoding. This happens only on little-endian hosts; any miss falls back to readWide.
    if (!previous.isEmpty() && ensure(4 + previous.size() * 2)) {
        const qint32 bytes = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && bytes == previous.size() * 2 &&
            std::memcmp(m_data.constData() + m_pos + 4, previous.utf16(), std::size_t(bytes)) == 0) {
            m_pos += 4 + bytes;
            return previous;
        }
    }
    return readWide();
}

QByteArray RecordStream::readAnsi()
{
    const qint32 bytes = readInt();
    if (bytes <= 0 || bytes > kMaxTextBytes)
        return QByteArray();
    if (!ensure(bytes)) {
        m_pos = m_data.size();
        return QByteArray();
    }
    QByteArray text(m_data.constData() + m_pos, bytes);
    m_pos += bytes;
    return text;
}

QByteArray RecordStream::readBlob()
{
    const qint32 bytes = readInt();
    // Unlike text, a blob has no upper size limit.
    if (bytes <= 0 || !ensure(bytes))
        return QByteArray();
    QByteArray blob(m_data.constData() + m_pos, bytes);
    m_pos += bytes;
    return blob;
}

} // namespace verbo
