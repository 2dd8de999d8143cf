// Feeds arbitrary bytes to the ID3v2, ID3v1 and Lyrics3 readers.
#include "speech/mp3tags.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const verbo::Id3v2Info v2 = verbo::readId3v2(bytes);
    const verbo::Id3v1Info v1 = verbo::readId3v1(bytes);
    (void)verbo::genreName(v1.genre);
    return v2.title.size() > 1 << 20 ? 1 : 0;
}
