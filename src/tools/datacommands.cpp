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

// Reads and unpacks path; prints the reason and returns false when it cannot.
bool loadPlain(const QString &path, RecordStream *stream)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        return false;
    }
    if (!info.isFile()) {
        printError(QStringLiteral("%1: not a file").arg(path));
        return false;
    }
    if (!loadDataFile(path, *stream, QByteArray(), true)) {
        printError(QStringLiteral("%1: the data file is damaged: it cannot be deciphered and decompressed "
                                  "(wrong data password, or broken bytes)")
                       .arg(path));
        return false;
    }
    return true;
}

// Whether path names a file inside the learner's data folder (links resolved).
bool insideDataFolder(const QString &path)
{
    const auto resolved = [](const QString &p) {
        const QString canonical = QFileInfo(p).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(p).absoluteFilePath()) : canonical;
    };
    const QString folder = resolved(appDataFolder());
    const QString target = resolved(QFileInfo(path).absolutePath());
    return target == folder || target.startsWith(folder + QLatin1Char('/'));
}

} // namespace

int runDump(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool raw = args.removeAll(QStringLiteral("--raw")) > 0;
    if (args.size() != 1) {
        printError(QStringLiteral("usage: dump [--raw] FILE"));
        return 2;
    }
    RecordStream stream;
    if (!loadPlain(args[0], &stream))
        return 1;
    if (raw)
        return writeStdout(stream.data()) ? 0 : 1;
    QJsonObject json;
    QString error;
    // The records as the program would read them: not more than the file can hold.
    if (!readsBack(stream, QFileInfo(args[0]).size(), &error)) {
        printError(args[0] + QStringLiteral(": the data file is damaged: ") + error +
                   QStringLiteral(" (dump --raw shows its bytes)"));
        return 1;
    }
    if (!streamToJson(stream, &json, &error)) {
        printError(args[0] + QStringLiteral(": ") + error + QStringLiteral(" (dump --raw shows its bytes)"));
        return 1;
    }
    return writeStdout(QJsonDocument(json).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

int runWrite(const QStringList &args)
{
    if (args.size() != 2) {
        printError(QStringLiteral("usage: write KIND FILE < input"));
        return 2;
    }
    bool known = false;
    const qint32 kind = kindFromName(args[0], &known);
    if (!known) {
        printError(QStringLiteral("unknown kind \"%1\"").arg(args[0]));
        return 2;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read the standard input"));
        return 1;
    }
    const QByteArray input = in.readAll();
    RecordStream stream;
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
    // A file of the learner's data folder is written only while no program holds it.
    std::unique_ptr<DataFolderLock> lock;
    if (insideDataFolder(args[1]) && !(lock = lockDataFolder(appDataFolder())))
        return 1;
    QString error;
    if (!saveDataFile(args[1], stream, QByteArray(), &error)) {
        printError(error);
        return 1;
    }
    return 0;
}

} // namespace verbo::tool
