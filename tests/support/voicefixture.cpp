// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/voicefixture.h"

#include "speech/voicefile.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace verbo::test {

namespace {

// Waits up to 60 s. A timeout, a crash or a non-zero exit stores the program name, Qt's error text
// and the program's stderr in error.
bool run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + p.errorString() + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

SpokenMp3 speakToMp3(const QString &text)
{
    // Only successes are cached, because every failure returns before the insert, so a failed text
    // is tried again on the next call.
    static QHash<QString, SpokenMp3> cache;
    if (cache.contains(text))
        return cache.value(text);
    SpokenMp3 out;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("speech.mp3"));
    // espeak-ng writes the WAV file and lame encodes it as VBR with quality 9. The temporary
    // folder and both files go when dir does.
    if (!run(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}, &out.error) ||
        !run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-V"), QStringLiteral("9"), wav, mp3},
             &out.error))
        return out;
    QFile w(wav), m(mp3);
    if (!w.open(QIODevice::ReadOnly) || !m.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("cannot read the encoded speech");
        return out;
    }
    const QByteArray wave = w.readAll();
    // A canonical WAV: find the "fmt " and "data" chunks.
    qsizetype pos = 12;
    int channels = 1, bits = 16;
    // Reading starts at 12, past the RIFF header. Each chunk is a 4-byte id and a little-endian
    // length, padded to an even size. In "fmt " the channels are at offset 10, the rate at 12 and
    // the bits at 22. The data length is capped at the bytes present. For example, 44100 data
    // bytes of mono 16-bit audio give 22050 samples.
    while (pos + 8 <= wave.size()) {
        const QByteArray id = wave.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(wave.constData() + pos + 4);
        if (id == "fmt " && pos + 24 <= wave.size()) {
            channels = qFromLittleEndian<quint16>(wave.constData() + pos + 10);
            out.sampleRate = int(qFromLittleEndian<quint32>(wave.constData() + pos + 12));
            bits = qFromLittleEndian<quint16>(wave.constData() + pos + 22);
        } else if (id == "data") {
            const qint64 bytes = qMin<qint64>(len, wave.size() - pos - 8);
            out.samples = bytes / (channels * bits / 8);
            break;
        }
        pos += 8 + qsizetype(len) + (len & 1);
    }
    out.mp3 = m.readAll();
    cache.insert(text, out);
    return out;
}

QByteArray makeVoiceFile(const QByteArray &mp3, const QString &version)
{
    VoiceInfo info;
    info.version = version;
    // Every text slot is filled with a numbered placeholder: "field 1", "field 2", and so on.
    for (int i = 0; i < int(info.texts.size()); ++i)
        info.texts[std::size_t(i)] = QStringLiteral("field %1").arg(i + 1);
    info.value1 = 1;
    info.value2 = 2;
    info.audio = mp3;
    return encodeVoiceFile(info);
}

} // namespace verbo::test
