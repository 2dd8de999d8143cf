/*
 * Turns a phrase into its voice files. EspeakGenerator speaks the text with espeak-ng into a WAV
 * and has lame encode it to MP3. writeVoiceFiles wraps each MP3 with encodeVoiceFile and puts it
 * at voiceFilePath. Each file is written in tempRoot, synced and renamed into place, so a file
 * that exists is whole; voiceFilesComplete relies on this and only checks that every file exists.
 * When a phrase fails, the files this call already wrote are removed.
 */
#include "server/voicegenerator.h"

#include "server/voicenames.h"
#include "speech/voicefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace verbo::server {

namespace {

// Runs program with args (never through a shell), feeding input to its standard input.
bool run(const QString &program, const QStringList &args, const QByteArray &input, QString *error)
{
    // error must not be null: it is written on every failure path.
    QProcess p;
    // Speech is made at a lower priority than the answers to requests.
    p.setChildProcessModifier([] { (void)::nice(10); });
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded. Standard error stays separate for the failure message, which
    // keeps its first 300 bytes.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        *error = program + QStringLiteral(": ") + p.errorString();
        return false;
    }
    p.write(input);
    // Closing the input gives the program end of file, which ends espeak-ng's --stdin read.
    p.closeWriteChannel();
    if (!p.waitForFinished(EspeakGenerator::kProgramTimeoutMs)) {
        // The program is killed and briefly waited for, so no process is left running.
        p.kill();
        p.waitForFinished(5000);
        *error = program + QStringLiteral(": did not finish in time");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(p.readAllStandardError().left(300)).simplified();
        return false;
    }
    return true;
}

} // namespace

EspeakGenerator::EspeakGenerator(const QString &tempRoot, const QString &espeak, const QString &lame)
    : m_tempRoot(tempRoot), m_espeak(espeak), m_lame(lame)
{
}

QByteArray EspeakGenerator::speak(const QString &text, const QString &voice, QString *error)
{
    QDir().mkpath(m_tempRoot);
    // The folder, with the WAV and MP3 in it, is removed when dir goes out of scope.
    QTemporaryDir dir(m_tempRoot + QStringLiteral("/speak-XXXXXX"));
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: ") + dir.errorString();
        return QByteArray();
    }
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("speech.mp3"));
    // The text goes in on standard input, so that it can never be read as an option.
    if (!run(m_espeak, {QStringLiteral("-v"), voice, QStringLiteral("-w"), wav, QStringLiteral("--stdin")},
             text.toUtf8(), error))
        return QByteArray();
    // -V 6 selects lame's variable-bitrate quality level 6.
    if (!run(m_lame, {QStringLiteral("--quiet"), QStringLiteral("-V"), QStringLiteral("6"), wav, mp3}, QByteArray(),
             error))
        return QByteArray();
    QFile f(mp3);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("lame wrote nothing");
        return QByteArray();
    }
    // Reading one byte past the limit lets the caller see that the file is too long without
    // reading all of it.
    const QByteArray data = f.read(kVoiceFileMaxBytes + 1);
    if (data.isEmpty())
        *error = QStringLiteral("lame wrote nothing");
    return data;
}

bool writeVoiceFiles(IVoiceGenerator &generator, const Phrase &phrase, const QString &root, const QString &tempRoot,
                     QString *error)
{
    QDir().mkpath(tempRoot);
    // Voice i is written to name i, so the two lists must pair up.
    if (phrase.voices.size() != phrase.names.size() || phrase.voices.isEmpty()) {
        *error = QStringLiteral("voices and file names do not match");
        return false;
    }
    QStringList written;
    auto fail = [&](const QString &why) {
        for (const QString &path : written)
            QFile::remove(path);
        *error = why;
        return false;
    };
    for (qsizetype i = 0; i < phrase.voices.size(); ++i) {
        const QString path = voiceFilePath(root, phrase.names[i]);
        if (path.isEmpty())
            return fail(QStringLiteral("bad file name"));
        QString why;
        const QByteArray mp3 = generator.speak(phrase.text, phrase.voices[i], &why);
        if (mp3.isEmpty())
            return fail(why);
        VoiceInfo info;
        info.version = QLatin1String(kVoiceFileVersion);
        info.texts = {phrase.text,
                      phrase.language,
                      phrase.voices[i],
                      QStringLiteral("espeak-ng"),
                      QStringLiteral("lame"),
                      QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                      QString()};
        // Position and count of the file within its phrase: the second of two voices gets 2 and 2.
        info.value1 = qint32(i + 1);
        info.value2 = qint32(phrase.voices.size());
        info.audio = mp3;
        const QByteArray bytes = encodeVoiceFile(info);
        if (bytes.size() > kVoiceFileMaxBytes)
            return fail(QStringLiteral("the voice is too long"));
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("cannot make the folder of ") + path);
        // Written in the temporary folder (emptied at every start) and moved into place.
        const QString part = tempRoot + QLatin1Char('/') + QLatin1String(phrase.names[i]) + QStringLiteral(".part");
        QFile out(part);
        const bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
                        out.flush() && ::fsync(out.handle()) == 0;
        out.close();
        if (!ok) {
            QFile::remove(part);
            return fail(QStringLiteral("cannot write ") + part + QStringLiteral(": ") + out.errorString());
        }
        // The .part file is synced before the rename, so the name only ever appears over complete
        // content.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
            QFile::remove(part);
            return fail(QStringLiteral("cannot move the voice into ") + path);
        }
        // Only files fully moved into place are recorded; fail() removes them if a later voice
        // fails.
        written.append(path);
    }
    return true;
}

bool voiceFilesComplete(const Phrase &phrase, const QString &root)
{
    // A phrase without names counts as incomplete rather than as trivially complete.
    if (phrase.names.isEmpty())
        return false;
    for (const QByteArray &name : phrase.names) {
        const QString path = voiceFilePath(root, name);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return false;
    }
    return true;
}

} // namespace verbo::server
