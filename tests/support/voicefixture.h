// Builds real audio for speech tests: espeak-ng speaks a text into a WAV file and lame
// turns it into an MP3; the voice file helpers wrap that MP3 into the downloadable
// voice file format.
#pragma once

#include <QByteArray>
#include <QString>

namespace verbo::test {

struct SpokenMp3 {
    QByteArray mp3; // empty when the tools are missing; see error
    qint64 samples = 0; // samples of the spoken WAV (what a gapless decoder yields)
    int sampleRate = 0;
    QString error;
};

// Cached per text and process: speaking and encoding take a while.
SpokenMp3 speakToMp3(const QString &text);

// A voice file as the voice server writes it, carrying mp3, with the given record version.
QByteArray makeVoiceFile(const QByteArray &mp3, const QString &version = QStringLiteral("1.0"));

} // namespace verbo::test
