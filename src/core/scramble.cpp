/*
 * Scrambling XORs each UTF-8 byte with a key that changes after every byte and writes the result
 * as hex. Unscrambling checks the hex and runs the same mix again, which restores the bytes
 * because the key depends only on the byte's position.
 */
#include "core/scramble.h"

#include <QByteArray>

namespace verbo {

namespace {

QByteArray mix(QByteArray bytes)
{
    quint8 key = 0xA7;
    for (char &c : bytes) {
        c = char(quint8(c) ^ key);
        key = quint8(key * 31 + 7);
    }
    return bytes;
}

} // namespace

QString scrambleText(const QString &text) { return QString::fromLatin1(mix(text.toUtf8()).toHex()); }

QString unscrambleText(const QString &scrambled)
{
    const QByteArray hex = scrambled.trimmed().toLatin1();
    if (hex.size() % 2 != 0)
        return QString();
    // Any character outside 0-9, a-f and A-F gives "" here rather than being passed on to fromHex.
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return QString();
    return QString::fromUtf8(mix(QByteArray::fromHex(hex)));
}

} // namespace verbo
