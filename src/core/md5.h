// MD5 message digest (RFC 1321).
#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

namespace verbo {

class Md5 {
public:
    Md5();
    void add(const void *data, std::size_t size);
    void add(const QByteArray &data) { add(data.constData(), std::size_t(data.size())); }
    std::array<std::uint8_t, 16> finish();

    // The digest of data as 32 lower-case hexadecimal digits.
    static QByteArray hex(const QByteArray &data);

private:
    void block(const std::uint8_t *p);
    std::uint32_t m_state[4];
    std::uint64_t m_length = 0; // bytes
    std::uint8_t m_buffer[64];
    std::size_t m_buffered = 0;
};

} // namespace verbo
