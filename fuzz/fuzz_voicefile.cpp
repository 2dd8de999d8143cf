// Feeds arbitrary bytes to the voice file decoder, both as a whole file and, so that the
// fuzzer reaches the record reader, as the plain record wrapped in the real layers.
#include "core/datafile.h"
#include "speech/voicefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)verbo::decodeVoiceFile(bytes);
    QByteArray packed;
    if (verbo::packData(bytes, &packed)) {
        const verbo::VoiceInfo info = verbo::decodeVoiceFile(packed);
        if (info.audio.size() > bytes.size())
            __builtin_trap();
    }
    return 0;
}
