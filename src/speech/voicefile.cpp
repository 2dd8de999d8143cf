/*
 * Decodes and encodes voice files. Decoding deciphers, inflates, then reads a wide version string,
 * seven wide texts, two integers and a length-prefixed audio block. Encoding writes the same
 * fields in the same order, deflates and enciphers.
 */
#include "speech/voicefile.h"

#include "core/cipher.h"
#include "core/compression.h"
#include "core/recordstream.h"

namespace verbo {

VoiceInfo decodeVoiceFile(const QByteArray &file, const QByteArray &password)
{
    VoiceInfo info;
    const QByteArray plain = decipherData(file, password);
    // A deciphered size that differs from the input size is treated as a failed decipher.
    if (plain.size() != file.size()) {
        info.error = QStringLiteral("Crypt: the voice file cannot be deciphered");
        return info;
    }
    QByteArray record;
    if (!inflateData(plain, &record, inflateLimitFor(plain.size()))) {
        info.error = QStringLiteral("Zip: the voice file is damaged");
        return info;
    }
    RecordStream stream(std::move(record));
    info.version = stream.readWide();
    if (info.version != QLatin1String(kVoiceFileVersion)) {
        info.error = QStringLiteral("Voice: Unsupported version");
        return info;
    }
    for (QString &text : info.texts)
        text = stream.readWide();
    info.value1 = stream.readInt();
    info.value2 = stream.readInt();
    const qsizetype before = stream.position();
    const qint32 size = stream.readInt();
    // A read that moved fewer than 4 bytes means the length itself was cut off. The length must
    // also fit in what remains, so 500 remaining bytes reject a size of 501.
    if (stream.position() - before != 4 || size < 0 || size > stream.remaining()) {
        info.error = QStringLiteral("Rec: the audio data is truncated");
        return info;
    }
    info.audio = stream.data().mid(stream.position(), size);
    return info;
}

QByteArray encodeVoiceFile(const VoiceInfo &info, const QByteArray &password)
{
    RecordStream stream;
    stream.writeWide(info.version);
    for (const QString &text : info.texts)
        stream.writeWide(text);
    stream.writeInt(info.value1);
    stream.writeInt(info.value2);
    stream.writeInt(qint32(info.audio.size()));
    stream.writeRaw(info.audio.constData(), info.audio.size());
    QByteArray compressed;
    // An empty result tells the caller that compression failed.
    if (!deflateData(stream.data(), &compressed))
        return {};
    return encipherData(compressed, password);
}

} // namespace verbo
