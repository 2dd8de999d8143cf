/*
 * Unpacks the manual from a pack of named, zlib-compressed entries into the help folder, and
 * builds such packs. unpackHelp walks the pack entry by entry. It reads each name and size with
 * readU32, checks the name with safeRelativeName, and inflates the content with inflateBounded
 * before writing the file through QSaveFile. Only after every entry is written does it write the
 * version file, whose first line helpNeedsUnpacking compares with the expected version text.
 * buildHelpPack writes the same layout that unpackHelp reads.
 */
#include "core/helppages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

namespace verbo {

namespace {

// Caps the UTF-16 name field at 524288 bytes, that is 262144 code units, before any of it is
// decoded.
constexpr quint32 kMaxNameBytes = 524288;
// Largest inflated size of one entry, 64 MiB; inflateBounded gives up as soon as its output would
// pass it.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// Reads a little-endian 32-bit value at *pos and advances *pos by 4. Returns false, leaving *pos
// as it was, when fewer than 4 bytes remain.
bool readU32(const QByteArray &data, qsizetype *pos, quint32 *value)
{
    if (data.size() - *pos < 4)
        return false;
    *value = qFromLittleEndian<quint32>(data.constData() + *pos);
    *pos += 4;
    return true;
}

// Inflates one zlib stream from in into out in 16 KiB rounds. It fails on a zlib error, on output
// beyond kMaxFileSize, or when the input runs out before the stream ends.
bool inflateBounded(const QByteArray &in, QByteArray *out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    out->clear();
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            return false;
        }
        // What this round wrote into buffer: 16384 minus the room zlib left unused.
        const qsizetype produced = qsizetype(sizeof buffer - zs.avail_out);
        // Checked before appending, so out never grows past the cap: with 64 MiB already out, even
        // one more byte fails.
        if (out->size() + produced > kMaxFileSize) {
            inflateEnd(&zs);
            return false;
        }
        out->append(buffer, produced);
        // Z_OK with no output and no input left means zlib is waiting for bytes that will never
        // come; without this check the loop would spin forever.
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
            inflateEnd(&zs); // truncated stream
            return false;
        }
    }
    inflateEnd(&zs);
    return true;
}

// A relative name of at most one folder and a file, without "." or ".." parts.
bool safeRelativeName(QString name, QString *cleaned)
{
    // Backslashes count as separators too, so "..\\x" is split and refused like "../x".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = name.split(QLatin1Char('/'));
    // More than two parts means deeper nesting: "a/b/c" is refused, while "a/b" and "b" pass.
    if (parts.size() > 2)
        return false;
    for (const QString &part : parts) {
        // An empty part refuses absolute names ("/x" splits into "" and "x") as well as trailing
        // or doubled slashes.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (QChar c : part)
            if (c.unicode() < 0x20 || c == QLatin1Char(':'))
                return false;
    }
    *cleaned = parts.join(QLatin1Char('/'));
    return true;
}

// Sets *error only when the caller passed one and always returns false, so each failure is a
// single return.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

const QStringList &helpTranslations()
{
    static const QStringList codes = {QStringLiteral("es"), QStringLiteral("hu")};
    return codes;
}

QString helpPageName(const QString &languageCode)
{
    // Case and surrounding spaces are ignored: " ES " gives help_glossary_es.htm, while "de" falls
    // back to help_glossary.htm.
    const QString code = languageCode.trimmed().toLower();
    if (helpTranslations().contains(code))
        return QStringLiteral("help_glossary_%1.htm").arg(code);
    return QStringLiteral("help_glossary.htm");
}

bool helpNeedsUnpacking(const QString &helpDir, const QString &versionText)
{
    QFile f(QDir(helpDir).filePath(QStringLiteral("version")));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    // At most 4096 bytes are read, enough for the first line.
    const QByteArray raw = f.read(4096);
    if (raw.isEmpty())
        return true;
    QString text;
    // A file opening with the two bytes unpackHelp writes first is decoded as UTF-16LE after them;
    // anything else is taken as UTF-8.
    if (raw.startsWith("\xff\xfe")) {
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(raw.mid(2));
    } else {
        text = QString::fromUtf8(raw);
    }
    // Only the first line counts, with carriage returns dropped, so the "\r\n" that unpackHelp
    // appends does not make the versions differ.
    const QString first = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return first != versionText;
}

bool unpackHelp(const QByteArray &pack, const QString &helpDir, const QString &versionText, QString *error)
{
    QDir dir(helpDir);
    // The help folder is created with all its parents; entries may add only one sub-folder below
    // it.
    if (!dir.exists() && !QDir().mkpath(helpDir))
        return fail(error, QStringLiteral("The help folder cannot be created."));
    if (pack.isEmpty())
        return fail(error, QStringLiteral("The help pack is empty."));
    qsizetype pos = 0;
    while (pos < pack.size()) {
        quint32 nameBytes = 0, size = 0;
        // The name length must be even, because the name is UTF-16LE, and it must fit inside what
        // remains of the pack.
        if (!readU32(pack, &pos, &nameBytes) || nameBytes > kMaxNameBytes || nameBytes % 2 != 0 ||
            pack.size() - pos < qsizetype(nameBytes))
            return fail(error, QStringLiteral("The help pack is damaged (file name)."));
        const QString rawName = QStringDecoder(QStringDecoder::Utf16LE).decode(pack.mid(pos, nameBytes));
        pos += nameBytes;
        if (!readU32(pack, &pos, &size) || pack.size() - pos < qsizetype(size))
            return fail(error, QStringLiteral("The help pack is damaged (file size)."));
        QString name;
        // The name is checked only after both length fields are read, so a damaged size is
        // reported before a bad name.
        if (!safeRelativeName(rawName, &name))
            return fail(error, QStringLiteral("The help pack names a file outside the help folder."));
        QByteArray content;
        // Only this entry's compressed bytes are handed over, so inflateBounded cannot read into
        // the next entry.
        if (!inflateBounded(pack.mid(pos, size), &content))
            return fail(error, QStringLiteral("The help pack is damaged (content of %1).").arg(name));
        pos += size;
        // safeRelativeName allows at most one slash, so the first section is the only folder to
        // create.
        if (name.contains(QLatin1Char('/'))) {
            const QString sub = name.section(QLatin1Char('/'), 0, 0);
            if (!dir.exists(sub) && !dir.mkdir(sub))
                return fail(error, QStringLiteral("The help folder %1 cannot be created.").arg(sub));
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier copy in place.
        QSaveFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
            return fail(error, QStringLiteral("The help file %1 cannot be written.").arg(name));
    }
    // Written last, so the version file appears only after every entry was written;
    // helpNeedsUnpacking reads it back.
    QSaveFile version(dir.filePath(QStringLiteral("version")));
    QByteArray text("\xff\xfe", 2);
    const QString line = versionText + QStringLiteral("\r\n");
    text.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
    if (!version.open(QIODevice::WriteOnly) || version.write(text) != text.size() || !version.commit())
        return fail(error, QStringLiteral("The help version file cannot be written."));
    return true;
}

QByteArray builtInHelpPack()
{
    // Returns an empty array when the resource is missing, which unpackHelp reports as an empty
    // pack.
    QFile f(QStringLiteral(":/help/help.pak"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray buildHelpPack(const QList<QPair<QString, QByteArray>> &files)
{
    QByteArray pack;
    auto putU32 = [&pack](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        pack.append(b, 4);
    };
    for (const auto &[name, content] : files) {
        // The name length is in bytes, two per UTF-16 code unit, matching the even count that
        // unpackHelp requires.
        putU32(quint32(name.size() * 2));
        pack.append(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        const QByteArray z = qCompress(content, 9).mid(4); // without Qt's length prefix
        putU32(quint32(z.size()));
        pack.append(z);
    }
    return pack;
}

} // namespace verbo
