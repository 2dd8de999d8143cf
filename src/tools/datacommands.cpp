/*
 * Implements the dump and write commands, which turn a data file into JSON or raw bytes on stdout
 * and build one from JSON or raw bytes on stdin. loadPlain reads and unpacks the input into a
 * RecordStream. dump then checks it with readsBack before streamToJson renders it. write goes the
 * other way through jsonToStream, then either packs and checks the stream for stdout, or saves it
 * to a file, taking the data folder lock first when that file lies in the learner's data folder.
 */
#include "core/datafile.h"
#include "core/datafolderlock.h"
#include "core/folders.h"
#include "tools/commands.h"
#include "tools/jsonrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace verbo::tool {

namespace {

// Reads and unpacks path ("-": the standard input); prints the reason and returns false
// when it cannot. *packedSize is the size of what was read.
bool loadPlain(const QString &path, RecordStream *stream, qint64 *packedSize)
{
    QByteArray packed;
    if (path == QLatin1String("-")) {
        if (!readStdin(kMaxDataFileSize, &packed))
            return false;
    } else {
        if (!checkInputFile(path))
            return false;
        QFile file(path);
        if (file.size() > kMaxDataFileSize) {
            printError(QStringLiteral("%1: the data file is damaged: it is larger than any data file").arg(path));
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
            return false;
        }
        // Reads one byte past the limit, so a file that grew after the size check comes through
        // longer than kMaxDataFileSize instead of being cut off at exactly the limit.
        packed = file.read(kMaxDataFileSize + 1);
    }
    *packedSize = packed.size();
    QByteArray plain;
    if (!unpackData(std::move(packed), &plain)) {
        printError(QStringLiteral("%1: the data file is damaged: it cannot be deciphered and decompressed "
                                  "(wrong data password, or broken bytes)")
                       .arg(path == QLatin1String("-") ? QStringLiteral("the standard input") : path));
        return false;
    }
    *stream = RecordStream(std::move(plain));
    return true;
}

// Whether path names a file inside the learner's data folder (links resolved).
bool insideDataFolder(const QString &path)
{
    // A path that does not exist has no canonical form, so it falls back to the cleaned absolute
    // path; links are resolved only for paths that exist.
    const auto resolved = [](const QString &p) {
        const QString canonical = QFileInfo(p).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(p).absoluteFilePath()) : canonical;
    };
    const QString folder = resolved(appDataFolder());
    // The file's folder is compared, not the file itself, so a file that is not written yet is
    // judged by the folder it would go into.
    const QString target = resolved(QFileInfo(path).absolutePath());
    // The added slash keeps a sibling folder such as /home/a/data2 from counting as inside
    // /home/a/data.
    return target == folder || target.startsWith(folder + QLatin1Char('/'));
}

} // namespace

int runDump(const CommandArgs &args)
{
    if (args.files.size() != 1)
        return usageError("dump");
    const QString path = args.files.first();
    RecordStream stream;
    qint64 packedSize = 0;
    if (!loadPlain(path, &stream, &packedSize))
        return 1;
    // --raw writes the unpacked bytes as they are, skipping readsBack and the JSON conversion, so
    // a damaged stream can still be inspected.
    if (args.isSet("raw"))
        return writeStdout(stream.data()) ? 0 : 1;
    QJsonObject json;
    QString error;
    // The records as the program would read them: not more than the file can hold.
    if (!readsBack(stream, packedSize, &error)) {
        printError(path + QStringLiteral(": the data file is damaged: ") + error +
                   QStringLiteral(" (dump --raw shows its bytes)"));
        return 1;
    }
    if (!streamToJson(stream, &json, &error)) {
        printError(path + QStringLiteral(": ") + error + QStringLiteral(" (dump --raw shows its bytes)"));
        return 1;
    }
    return writeStdout(QJsonDocument(json).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

int runWrite(const CommandArgs &args)
{
    if (args.files.size() != 2)
        return usageError("write");
    const QString kindName = args.files.at(0), path = args.files.at(1);
    bool known = false;
    const qint32 kind = kindFromName(kindName, &known);
    if (!known) {
        printError(QStringLiteral("unknown kind \"%1\"").arg(kindName));
        return 2;
    }
    QByteArray input;
    if (!readStdin(kMaxDataFileSize, &input))
        return 1;
    RecordStream stream;
    // kindFromName gives a negative kind only for "raw", whose input is taken as the unpacked
    // record stream itself, with no JSON parsing.
    if (kind < 0) {
        stream = RecordStream(input);
    } else {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(input, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            printError(QStringLiteral("the input is not a JSON object: %1 at byte %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset));
            return 1;
        }
        QString error;
        if (!jsonToStream(kind, doc.object(), &stream, &error)) {
            printError(error);
            return 1;
        }
    }
    QString error;
    if (path == QLatin1String("-")) {
        // The same checks as a write to a file: what the program could not read back is
        // never written.
        QByteArray packed;
        if (!stream.fitsFormat() || !packData(stream.data(), &packed) || !readsBack(stream, packed.size(), &error)) {
            // fitsFormat and packData give no reason, so when error is still empty the message
            // comes from readsBack checked against a packed size of 0.
            if (error.isEmpty())
                readsBack(stream, 0, &error);
            printError(QStringLiteral("cannot write the data file: ") + error);
            return 1;
        }
        return writeStdout(packed) ? 0 : 1;
    }
    // A file of the learner's data folder is written only while no program holds it.
    std::unique_ptr<DataFolderLock> lock;
    // The lock lives until the function returns, so it covers saveDataFile; writes outside the
    // data folder take no lock.
    if (insideDataFolder(path) && !(lock = lockDataFolder(appDataFolder())))
        return 1;
    if (!saveDataFile(path, stream, QByteArray(), &error)) {
        printError(error);
        return 1;
    }
    return 0;
}

} // namespace verbo::tool
