// Making the voice files of a phrase: speech from espeak-ng, MP3 from lame, wrapped in
// the voice-file container of the program. Runs on the worker threads.
#pragma once

#include "server/serverstore.h"

#include <QByteArray>
#include <QString>

namespace verbo::server {

// Speaks one text in one voice into MP3 data. Must be safe to call from several
// threads at once.
class IVoiceGenerator {
public:
    virtual ~IVoiceGenerator() = default;
    // The MP3 data; empty with *error on failure.
    virtual QByteArray speak(const QString &text, const QString &voice, QString *error) = 0;
};

class EspeakGenerator : public IVoiceGenerator {
public:
    // tempRoot: a folder for the intermediate WAV and MP3 files.
    explicit EspeakGenerator(const QString &tempRoot, const QString &espeak = QStringLiteral("espeak-ng"),
                             const QString &lame = QStringLiteral("lame"));
    QByteArray speak(const QString &text, const QString &voice, QString *error) override;

    // A program that does not finish within this time is killed and the voice fails.
    static constexpr int kProgramTimeoutMs = 60000;

private:
    QString m_tempRoot, m_espeak, m_lame;
};

// Writes every voice file of phrase below root (see voicenames.h), each first into
// tempRoot (on the same file system) and then renamed into place; on failure removes
// those already written and returns false with *error.
bool writeVoiceFiles(IVoiceGenerator &generator, const Phrase &phrase, const QString &root, const QString &tempRoot,
                     QString *error);
// Whether every file of phrase exists below root.
bool voiceFilesComplete(const Phrase &phrase, const QString &root);

} // namespace verbo::server
