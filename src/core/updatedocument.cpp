/*
 * Helpers for the update service that do no network work. They build request paths from the
 * configured address and language codes, check and stamp the update document the server sends, and
 * convert the news page to its stored form. They also read the stored document back into an
 * UpdateOffer. All XML goes through the local parse helper, which rejects empty bodies and
 * documents without a root element. Versions, news time stamps and reminder times are compared as
 * UTF-8 byte texts, never as numbers.
 */
#include "core/updatedocument.h"

#include "core/datetime.h"
#include "core/namedvalues.h"
#include "core/publicinfo.h"
#include "core/randomsource.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QUrl>

#include <pugixml.hpp>

#include <sstream>

namespace verbo {

namespace {

QString twoLetters(const QString &code)
{
    const QString c = code.trimmed();
    // Example: " de " gives "de", while "deu" or an empty code gives "**".
    return c.size() == 2 ? c : QStringLiteral("**");
}

bool parse(pugi::xml_document &doc, const QByteArray &body)
{
    if (body.isEmpty())
        return false;
    const pugi::xml_parse_result result =
        doc.load_buffer(body.constData(), size_t(body.size()), pugi::parse_default | pugi::parse_declaration);
    return bool(result) && doc.document_element();
}

QByteArray attributeBytes(const pugi::xml_node &node, const char *name)
{
    // A missing attribute yields an empty array, so readers get "" rather than a failure.
    return QByteArray(node.attribute(name).value());
}

// Texts of the document are stored in the system's 8-bit code page in the original; here
// they are kept as UTF-8, which the comparisons treat byte by byte alike for ASCII versions.
void setAttribute(pugi::xml_node node, const char *name, const QString &value)
{
    pugi::xml_attribute a = node.attribute(name);
    // An existing attribute is overwritten in place, and otherwise one is appended to the node.
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

bool isHex64(const QByteArray &text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace

QString serviceAddress(const NamedValues &values)
{
    QString url = values.getValue(QLatin1String(kServerUrlName)).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url.isEmpty() ? QLatin1String(kDefaultServerUrl) : url;
}

QString languagePair(const QString &nativeLanguage, const QString &targetLanguage)
{
    return twoLetters(nativeLanguage) + twoLetters(targetLanguage);
}

QString serviceRequestPath(const QString &command, const ServiceQuery &query)
{
    // The language codes go through the query encoding (the "*" stays as it is).
    const QString lng = QString::fromLatin1(
        QUrl::toPercentEncoding(languagePair(query.nativeLanguage, query.targetLanguage), QByteArrayLiteral("*")));
    // Example: command "getupdate", uid 5, installation 7, build 100, native "DE", target "" gives
    // "/update/usercenter.php?getupdate&uid=5&u=7&ver=100&lng=DE**".
    return QStringLiteral("/update/usercenter.php?") + command + QStringLiteral("&uid=") + QString::number(query.uid) +
           QStringLiteral("&u=") + QString::number(query.installationNumber) + QStringLiteral("&ver=") +
           QString::number(query.buildNumber) + QStringLiteral("&lng=") + lng;
}

FetchedUpdate inspectUpdateDocument(const QByteArray &body)
{
    FetchedUpdate out;
    pugi::xml_document doc;
    if (!parse(doc, body)) {
        out.error = QStringLiteral("the update information is not an XML document");
        return out;
    }
    const pugi::xml_node news = doc.document_element().child("news");
    if (!news) {
        out.error = QStringLiteral("the update information has no news element");
        return out;
    }
    out.newsTimestamp = QString::fromUtf8(news.attribute("timestamp").value());
    // ok is set only after both checks pass, and a missing timestamp attribute leaves
    // newsTimestamp empty.
    out.ok = true;
    return out;
}

bool newsDue(const QString &newsDownloaded, const QString &newsTimestamp, bool newsFileExists)
{
    // Byte-wise text comparison: an empty newsDownloaded is below any non-empty time stamp and so
    // is due. An equal stamp is not due.
    return !newsFileExists || newsDownloaded.toUtf8() < newsTimestamp.toUtf8();
}

QByteArray stampUpdateDocument(const QByteArray &body, const QString &downloaded, const QString &newsDownloaded)
{
    pugi::xml_document doc;
    if (!parse(doc, body))
        return {};
    pugi::xml_node root = doc.document_element();
    pugi::xml_node news = root.child("news");
    if (!news)
        return {};
    setAttribute(root, "downloaded", downloaded);
    setAttribute(news, "downloaded", newsDownloaded);
    // Written as UTF-8: a declaration that names another encoding is corrected.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration && n.attribute("encoding"))
            n.attribute("encoding").set_value("UTF-8");
    std::ostringstream out;
    // format_raw writes the tree without added indentation or line breaks.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray newsFileBytes(const QByteArray &body)
{
    auto encoding = QStringConverter::encodingForData(body);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CR LF is handled before lone CR, so "a\r\nb" and "a\rb" both become "a\nb" rather than
    // gaining an empty line.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Lines joined by CR LF, as a text list writes them (the last one ends with CR LF too).
    QString joined = lines.join(QLatin1String("\r\n"));
    // A body that already ended with a line break splits into a trailing empty line and so already
    // ends with CR LF. Example: "a\rb" becomes "a\r\nb\r\n".
    if (!joined.endsWith(QLatin1String("\r\n")))
        joined += QLatin1String("\r\n");
    // FF FE is the UTF-16LE byte order mark that precedes the encoded text.
    QByteArray bytes("\xFF\xFE", 2);
    QStringEncoder encode(QStringConverter::Utf16LE);
    bytes += QByteArray(encode(joined));
    return bytes;
}

bool readUpdateDocument(const QString &path, UpdateOffer *out)
{
    QFile file(path);
    // A failed read leaves *out untouched, because it is assigned only at the end.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > 4 * kMaxUpdateDocumentBytes)
        return false;
    pugi::xml_document doc;
    if (!parse(doc, file.readAll()))
        return false;
    UpdateOffer offer;
    const pugi::xml_node root = doc.document_element();
    // Without an application element the version is empty, no urls are found and the file size is
    // 0.
    const pugi::xml_node app = root.child("application");
    const pugi::xml_node news = root.child("news");
    offer.info.downloaded = attributeBytes(root, "downloaded");
    offer.info.version = attributeBytes(app, "version");
    bool ok = false;
    const int size = QByteArray(app.attribute("filesize").value()).trimmed().toInt(&ok);
    // A file size that is not a number, or is zero or negative, is stored as 0.
    offer.info.fileSize = ok && size > 0 ? size : 0;
    for (pugi::xml_node url = app.child("url"); url; url = url.next_sibling("url")) {
        const QString text = QString::fromUtf8(url.child_value()).trimmed();
        // Empty url texts are kept, so the list length equals the number of url elements.
        offer.urls.append(text);
    }
    offer.info.urls = offer.urls.join(QLatin1String("\r\n")).toUtf8();
    offer.info.newsTimestamp = attributeBytes(news, "timestamp");
    offer.info.newsDownloaded = attributeBytes(news, "downloaded");
    const QByteArray hash = attributeBytes(app, "sha256").trimmed();
    // Any hash that is not exactly 64 hex digits after trimming leaves sha256 empty.
    if (isHex64(hash))
        offer.sha256 = hash.toLower();
    *out = std::move(offer);
    return true;
}

bool versionHigher(const QByteArray &a, const QByteArray &b) { return a > b; }

void recordOfferedVersion(const QString &publicInfoPath, const QByteArray &version, const QString &versionText,
                          const QDateTime &now)
{
    // Nothing is written unless the offered version sorts after the running version text.
    if (publicInfoPath.isEmpty() || !versionHigher(version, versionText.toUtf8()))
        return;
    if (readPublicInfo(publicInfoPath, 4).toUtf8() == version)
        return;
    // The time is written before the version, and both are skipped when entry 4 already holds this
    // version.
    writePublicInfo(publicInfoPath, 6, timeStampText(now));
    writePublicInfo(publicInfoPath, 4, QString::fromUtf8(version));
}

bool reminderDue(const QString &versionText, const QString &offeredVersion, const QString &lastReminder,
                 const QDateTime &now)
{
    if (!(versionText.toUtf8() < offeredVersion.toUtf8()))
        return false;
    // The reminder is due when the time one day ago sorts after the last reminder's stamp. An
    // empty last reminder always passes.
    return timeStampText(now.addDays(-1)).toUtf8() > lastReminder.toUtf8();
}

QString chooseUpdateUrl(const QStringList &urls, RandomSource &random)
{
    // An empty list returns "" without asking the random source.
    if (urls.isEmpty())
        return QString();
    // The index is requested between 0 and the last position of the list.
    return urls.at(random.uniform(0, int(urls.size()) - 1));
}

QString updateDownloadName(const QString &url, const QString &version)
{
    // Letters, digits, ".", "-" and "_" only, never starting with "." or "-".
    const auto clean = [](const QString &name) {
        QString safe;
        for (QChar c : name)
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                c == QLatin1Char('_'))
                safe += c;
        while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char('-')))
            safe.remove(0, 1);
        // The name is capped at 120 characters and kept only if a letter or digit remains, so a
        // name such as "..-" gives "".
        safe = safe.left(120);
        static const QRegularExpression alnum(QStringLiteral("[A-Za-z0-9]"));
        return safe.contains(alnum) ? safe : QString();
    };
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    // The path is percent-decoded first, e.g. "/dl/Setup%20v2.exe" gives "Setup v2.exe", which
    // cleans to "Setupv2.exe". A backslash part is cut off next.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name = clean(name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1));
    if (name.isEmpty())
        name =
            QStringLiteral("VerbosaurianSetup_") + clean(QString(version).replace(QLatin1Char('.'), QLatin1Char('_')));
    return name;
}

QString updateDateLine(const QByteArray &downloaded)
{
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(downloaded), QStringLiteral("yyyyMMddHHmmss"));
    // Only a 14-character stamp in the yyyyMMddHHmmss layout that parses to a valid time is
    // formatted. Anything else gives "".
    if (downloaded.size() != 14 || !when.isValid())
        return QString();
    return formatShortDateLongTime(when);
}

} // namespace verbo
