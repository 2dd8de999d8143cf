// Voice files: recordings that the voice server generates. From outside in a file is
// enciphered like a data file, then one zlib stream, then a small record that carries the
// MP3 data.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace verbo {

// The only record version that is played.
inline constexpr char kVoiceFileVersion[] = "1.0";
// Larger downloads are refused.
inline constexpr qint64 kVoiceFileMaxBytes = 1000000;

struct VoiceInfo {
    QString version;
    std::array<QString, 7> texts; // read, not interpreted
    qint32 value1 = 0;
    qint32 value2 = 0;
    QByteArray audio; // the MP3 stream
    // "" when decoded; else "Crypt: ", "Zip: " or "Rec: " with the message, or
    // "Voice: Unsupported version".
    QString error;
};

// Decodes the bytes of a voice file; an empty password means the data file password.
VoiceInfo decodeVoiceFile(const QByteArray &file, const QByteArray &password = QByteArray());
// The bytes of a voice file holding info (what the voice server writes).
QByteArray encodeVoiceFile(const VoiceInfo &info, const QByteArray &password = QByteArray());

} // namespace verbo
