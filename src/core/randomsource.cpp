/*
 * Seeds by folding the 64-bit millisecond clock into 32 bits.
 */
#include "core/randomsource.h"

#include <QDateTime>

namespace verbo {

quint32 StdRandomSource::clockSeed()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return quint32(ms) ^ quint32(ms >> 32);
}

int StdRandomSource::uniform(int lo, int hi)
{
    // Also covers hi == lo.
    if (hi <= lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(m_gen);
}

} // namespace verbo
