#include "core/datafile.h"
#include "tools/commands.h"
#include "tools/jsonrecords.h"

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
        PrintError(QStringLiteral("%1: no such file").arg(path));
        return false;
    }
    if (!info.isFile()) {
        PrintError(QStringLiteral("%1: not a file").arg(path));
        return false;
    }
    if (!loadDataFile(path, *stream, QByteArray(), true)) {
        PrintError(QStringLiteral("%1: the data file is damaged: it cannot be deciphered and decompressed "
                                  "(wrong data password, or broken bytes)")
                       .arg(path));
        return false;
    }
    return true;
}

} // namespace

int RunDump(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool raw = args.removeAll(QStringLiteral("--raw")) > 0;
    if (args.size() != 1) {
        PrintError(QStringLiteral("usage: dump [--raw] FILE"));
        return 2;
    }
    RecordStream stream;
    if (!loadPlain(args[0], &stream))
        return 1;
    if (raw)
        return WriteStdout(stream.data()) ? 0 : 1;
    QJsonObject json;
    QString error;
    if (!StreamToJson(stream, &json, &error)) {
        PrintError(args[0] + QStringLiteral(": ") + error + QStringLiteral(" (dump --raw shows its bytes)"));
        return 1;
    }
    return WriteStdout(QJsonDocument(json).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

int RunWrite(const QStringList &args)
{
    if (args.size() != 2) {
        PrintError(QStringLiteral("usage: write KIND FILE < input"));
        return 2;
    }
    bool known = false;
    const qint32 kind = KindFromName(args[0], &known);
    if (!known) {
        PrintError(QStringLiteral("unknown kind \"%1\"").arg(args[0]));
        return 2;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        PrintError(QStringLiteral("cannot read the standard input"));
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
            PrintError(QStringLiteral("the input is not a JSON object: %1 at byte %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset));
            return 1;
        }
        QString error;
        if (!JsonToStream(kind, doc.object(), &stream, &error)) {
            PrintError(error);
            return 1;
        }
    }
    QString error;
    if (!saveDataFile(args[1], stream, QByteArray(), &error)) {
        PrintError(error);
        return 1;
    }
    return 0;
}

} // namespace verbo::tool
