/*
 * Writes and reads the XML glossary exchange file: one verbosaurian_glossary root whose langpair,
 * timestamp and author attributes are followed by item elements of five fields. Writing escapes
 * text by hand as UTF-8 and saves through QSaveFile. Reading checks the bytes as strict UTF-8,
 * parses with pugixml without decoding references, refuses a DOCTYPE, deep nesting or long
 * attributes, and then decodes each reference itself through appendDecoded so that what it names
 * is checked like the file's bytes. parseGlossaryData gathers a file's new items apart and only
 * adds them to the list's items and keys when the whole file passed; mergeItems then stores such
 * items in a Glossary, updating records of the same expression.
 */
#include "workspace/exchange.h"

#include "core/glossary.h"
#include "core/recordops.h"
#include "workspace/glossarytext.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace verbo {

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kRootName[] = "verbosaurian_glossary";
const char *const kFieldNames[5] = {"expression", "translation", "derived", "comment", "sentences"};

// 1899-12-30, day 0 of a DateTime.
const QDate &epoch()
{
    // DateTime values count days from this day, with the time of day as the fraction.
    static const QDate d(1899, 12, 30);
    return d;
}

bool isValidXmlChar(char32_t c)
{
    // Below U+0020 only tab, line feed and carriage return are XML characters.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Appends text with the characters XML reserves escaped; characters XML cannot carry at all
// (most control characters) are left out.
void appendEscaped(QByteArray &out, const QString &text, bool attribute)
{
    // The escaping works on the UTF-8 bytes; every byte of a multi-byte character is 0x80 or above
    // and passes through the default branch unchanged.
    QByteArray utf8 = text.toUtf8();
    // U+FFFE and U+FFFF are not XML characters either (EF BF BE / EF BF BF).
    if (utf8.contains("\xEF\xBF\xBE") || utf8.contains("\xEF\xBF\xBF"))
        utf8.replace("\xEF\xBF\xBE", "").replace("\xEF\xBF\xBF", "");
    out.reserve(out.size() + utf8.size() + 16);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            // Attribute values are written in double quotes, so only there does a quote need
            // escaping; apostrophes never do.
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        case '\r':
            // In an attribute, whitespace characters are written as references so attribute value
            // normalisation does not turn them into spaces on reading.
            out += attribute ? "&#13;" : "\r";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default:
            if (uchar(c) >= 0x20) // other control characters cannot appear in XML 1.0
                out += c;
            break;
        }
    }
}

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF) that also
// refuses characters XML 1.0 forbids, such as NUL.
bool isCleanUtf8(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const auto *end = p + data.size();
    while (p < end) {
        const unsigned char c = *p;
        // ASCII: only the control characters that XML forbids are refused here.
        if (c < 0x80) {
            if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                return false;
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        // Lead bytes C0 and C1 would only start overlong two-byte forms and F5 and above would go
        // past U+10FFFF, so they fall to the refusal below.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra bytes after the lead byte: for E2 82 at the very end, end - p
        // is 2 and extra 2, so the truncated character is refused.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong three- and four-byte forms are refused by the minimum values; surrogates and
        // values above U+10FFFF by isValidXmlChar.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || !isValidXmlChar(cp))
            return false;
        p += extra + 1;
    }
    return true;
}

// The document is a plain glossary file: no document type declaration (and so no entity
// definitions), no nesting deeper than kMaxExchangeDepth, no oversized attribute.
bool isSafeDocument(const pugi::xml_document &doc)
{
    // The parse keeps the DOCTYPE as a node (parse_doctype), so its presence can be seen and the
    // file refused.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            return false;
    // Iterative walk: a hostile file must not be able to exhaust the stack.
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            // depth counts levels below the document, so the root element sits at depth 1 once the
            // walk descends into it.
            if (depth >= kMaxExchangeDepth)
                return false;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                if (std::strlen(a.value()) > size_t(kMaxExchangeAttribute))
                    return false;
        }
        // Depth-first walk: descend into the first child when there is one.
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Otherwise climb until a node with a next sibling is found; reaching the document itself
        // means the walk is over.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == doc)
                return true;
        }
        if (node)
            node = node.next_sibling();
    }
    return true;
}

// Appends the UTF-8 of code point cp.
void appendUtf8(QByteArray &out, char32_t cp)
{
    // Callers pass only code points isValidXmlChar accepts, so at most four bytes are needed.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Replaces the references of raw character data (the document is parsed without decoding
// them) and appends the result to out. A character reference must name a character XML
// allows: "&#1;", "&#x1b;" (a terminal escape) or "&#0;" (which would cut the text short)
// make the text, and so the file, unfit. Other names than the five XML defines stay as
// written, as before.
bool appendDecoded(QByteArray &out, const char *raw)
{
    static const std::pair<const char *, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const char *p = raw; *p;) {
        const char *amp = std::strchr(p, '&');
        // Text without any further '&' is copied to its end.
        if (!amp) {
            out += p;
            break;
        }
        out.append(p, amp - p);
        const char *semi = std::strchr(amp + 1, ';');
        // An '&' with no ';' after it is kept as written, with the rest of the text.
        if (!semi) {
            out += amp;
            break;
        }
        const std::string_view name(amp + 1, std::size_t(semi - amp - 1));
        p = semi + 1;
        if (!name.empty() && name.front() == '#') {
            // Only a lowercase x marks hexadecimal, as XML writes it; "&#X41;" is refused because
            // X is no decimal digit.
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            // At most eight digits keep the value within char32_t: 99999999 and 0xFFFFFFFF both
            // fit, and isValidXmlChar then refuses what lies beyond U+10FFFF.
            if (digits.empty() || digits.size() > 8)
                return false;
            char32_t cp = 0;
            for (char c : digits) {
                int v = -1;
                if (c >= '0' && c <= '9')
                    v = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    v = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    v = c - 'A' + 10;
                if (v < 0)
                    return false;
                // "&#65;" gives 65, 'A'; "&#x1b;" gives 27, which the next check refuses and with
                // it the whole file.
                cp = cp * (hex ? 16 : 10) + char32_t(v);
            }
            if (!isValidXmlChar(cp))
                return false;
            appendUtf8(out, cp);
            continue;
        }
        bool known = false;
        for (const auto &[entity, c] : kNamed)
            if (name == entity) {
                out += c;
                known = true;
                break;
            }
        // "&nbsp;" and other undefined names are copied with their '&' and ';'.
        if (!known)
            out.append(amp, semi + 1 - amp);
    }
    return true;
}

// The decoded value of an attribute; false when it holds a forbidden character.
bool attributeText(const pugi::xml_attribute &attribute, QString *text)
{
    QByteArray bytes;
    if (!appendDecoded(bytes, attribute.value()))
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

// All character data inside element, in document order, decoded; false when it holds a
// forbidden character.
bool elementText(const pugi::xml_node &element, QString *out)
{
    out->clear();
    // An absent field element reads as empty text, not as a fault.
    if (!element)
        return true;
    QByteArray text;
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata) {
            if (!appendDecoded(text, node.value()))
                return false;
        } else if (node.type() == pugi::node_cdata) {
            // CDATA is never reference-decoded, so "&amp;" inside it stays as written.
            text += node.value(); // taken as written: no references inside
        }
        // Nested elements are walked into, so text inside them counts as part of the field.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            // Climbing back to the field element ends the walk, so siblings of the field are never
            // read.
            if (node == element)
                break;
        }
        if (!node || node == element)
            break;
        node = node.next_sibling();
    }
    *out = QString::fromUtf8(text);
    return true;
}

bool parseDigits(const QString &text, qsizetype from, qsizetype length, int *value)
{
    int v = 0;
    for (qsizetype i = from; i < from + length; ++i) {
        const QChar c = text.at(i);
        // Signs and spaces are refused; callers give ranges within a text whose length they
        // checked.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    *value = v;
    return true;
}

} // namespace

QByteArray glossaryFileTemplate()
{
    // The empty skeleton of a glossary file with no items.
    return QByteArray(kDeclaration) +
           "<verbosaurian_glossary version=\"1.0\" langpair=\"\" timestamp=\"\" author=\"\"/>";
}

QString languagePairText(const QString &target, const QString &native)
{
    const QString t = target.trimmed();
    const QString n = native.trimmed();
    // The same target and native language give "*" for the native: "EN" and "EN" make "EN|*", a
    // form parseGlossaryData accepts.
    return t + QLatin1Char('|') + (n == t ? QStringLiteral("*") : n);
}

QString exchangeTimeStamp(DateTime value)
{
    // Round to the second the same way the stamp is read back.
    const double days = std::floor(value);
    // Rounding can reach 86400 seconds, e.g. a fraction of 0.999999999, which the next lines carry
    // over into the following day at 00:00:00.
    qint64 seconds = qint64(std::llround((value - days) * 86400.0));
    qint64 day = qint64(days);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    const QDate date = epoch().addDays(day);
    // Fourteen digits, year to second; e.g. 1.75 gives the day after the epoch at 180000 for its
    // time part.
    return QString::asprintf("%04d%02d%02d%02d%02d%02d", date.year(), date.month(), date.day(), int(seconds / 3600),
                             int(seconds / 60 % 60), int(seconds % 60));
}

bool parseExchangeTimeStamp(const QString &text, DateTime *value)
{
    // Exactly fourteen characters, all digits, in the form exchangeTimeStamp writes.
    if (text.size() != 14)
        return false;
    int y, mo, d, h, mi, s;
    if (!parseDigits(text, 0, 4, &y) || !parseDigits(text, 4, 2, &mo) || !parseDigits(text, 6, 2, &d) ||
        !parseDigits(text, 8, 2, &h) || !parseDigits(text, 10, 2, &mi) || !parseDigits(text, 12, 2, &s))
        return false;
    // QDate::isValid checks the month and day against the year, so a 30th of February is refused.
    if (y < 1 || !QDate::isValid(y, mo, d) || h > 23 || mi > 59 || s > 59)
        return false;
    *value = double(epoch().daysTo(QDate(y, mo, d))) + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

QByteArray glossaryFileText(const std::vector<GlossaryEntry> &glossary, const QSet<qint32> *ids,
                            const ExchangeUser &user, DateTime now)
{
    QByteArray out(kDeclaration);
    out += "<verbosaurian_glossary version=\"1.0\" langpair=\"";
    appendEscaped(out, languagePairText(user.target, user.native), true);
    out += "\" timestamp=\"";
    out += exchangeTimeStamp(now).toLatin1();
    out += "\" author=\"";
    appendEscaped(out, user.userName.trimmed(), true);
    out += '"';
    bool any = false;
    // ids null writes every record; otherwise only records whose id is in the set.
    for (const GlossaryEntry &record : glossary) {
        if (ids && !ids->contains(record.id))
            continue;
        // The root's start tag is closed only once an item follows, so a file without items ends
        // up as one self-closed element.
        if (!any) {
            out += '>';
            any = true;
        }
        // Field order follows kFieldNames: derived comes before comment.
        const QString *fields[5] = {&record.expression, &record.translation, &record.derived, &record.comment,
                                    &record.sentences};
        out += "<item>";
        for (int f = 0; f < 5; ++f) {
            out += '<';
            out += kFieldNames[f];
            // An empty field is written as an empty element, which reads back as empty text.
            if (fields[f]->isEmpty()) {
                out += "/>";
                continue;
            }
            out += '>';
            appendEscaped(out, *fields[f], false);
            out += "</";
            out += kFieldNames[f];
            out += '>';
        }
        out += "</item>";
    }
    out += any ? "</verbosaurian_glossary>" : "/>";
    return out;
}

bool writeGlossaryFile(const QString &path, const std::vector<GlossaryEntry> &glossary, const QSet<qint32> *ids,
                       const ExchangeUser &user, DateTime now, QString *error)
{
    const QByteArray text = glossaryFileText(glossary, ids, user, now);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

int TransferList::parseGlossaryFile(const QString &path, const ExchangeUser &user)
{
    QFile file(path);
    // A path that is no regular file or is too large is refused before opening.
    if (!QFileInfo(path).isFile() || file.size() > kMaxExchangeFileSize || !file.open(QIODevice::ReadOnly))
        return kParseCorrupted;
    // One byte beyond the limit is read so a file that grew after the size check is still refused.
    const QByteArray data = file.read(kMaxExchangeFileSize + 1);
    if (data.size() > kMaxExchangeFileSize)
        return kParseCorrupted;
    return parseGlossaryData(data, user);
}

int TransferList::parseGlossaryData(const QByteArray &data, const ExchangeUser &user)
{
    if (data.isEmpty() || data.size() > kMaxExchangeFileSize)
        return kParseCorrupted;
    QByteArray body = data;
    // A UTF-8 byte order mark is dropped before the strict byte check.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (!isCleanUtf8(body))
        return kParseCorrupted;

    pugi::xml_document doc;
    // References are decoded here, not by the parser, so that what they name is checked
    // like the bytes of the file are.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_doctype;
    if (!doc.load_buffer(body.constData(), size_t(body.size()), options, pugi::encoding_utf8))
        return kParseCorrupted;
    if (!isSafeDocument(doc))
        return kParseCorrupted;

    const pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), kRootName) != 0)
        return kParseCorrupted;
    const pugi::xml_attribute langpair = root.attribute("langpair");
    const pugi::xml_attribute timestamp = root.attribute("timestamp");
    const pugi::xml_attribute author = root.attribute("author");
    if (!langpair || !timestamp || !author)
        return kParseCorrupted;
    QString stampText, pairText, authorName;
    if (!attributeText(timestamp, &stampText) || !attributeText(langpair, &pairText) ||
        !attributeText(author, &authorName))
        return kParseCorrupted;
    DateTime stamp = 0;
    if (!parseExchangeTimeStamp(stampText, &stamp))
        return kParseCorrupted;

    // The pair is compared in capitals: "en|de" in the file matches a learner with target en and
    // native DE.
    const QString pair = pairText.toUpper();
    const QString target = user.target.trimmed().toUpper();
    const QString native = user.native.trimmed().toUpper();
    if (pair != target + QLatin1Char('|') + native && pair != target + QLatin1String("|*"))
        return kParseWrongLanguagePair;

    // A file is taken whole or not at all: items of a file found faulty further on are not
    // left in the list.
    std::vector<GlossaryEntry> found;
    QSet<QByteArray> foundKeys;
    bool hadItem = false;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Only elements named item (in any case) are read; other children of the root are ignored.
        if (child.type() != pugi::node_element || QString::fromUtf8(child.name()).toLower() != QLatin1String("item"))
            continue;
        GlossaryEntry item;
        QString texts[5];
        for (int f = 0; f < 5; ++f)
            if (!elementText(child.child(kFieldNames[f]), &texts[f]))
                return kParseCorrupted;
        item.expression = texts[0].trimmed();
        item.translation = texts[1].trimmed();
        item.derived = normaliseLines(texts[2]);
        item.comment = normaliseLines(texts[3]);
        item.sentences = normaliseLines(texts[4]);
        // A text the glossary file could not read back would spoil every record after it.
        for (const QString *field : std::initializer_list<const QString *>{
                 &item.expression, &item.translation, &item.derived, &item.comment, &item.sentences, &authorName})
            if (field->size() > kMaxFieldLength)
                return kParseCorrupted;
        // Each item takes the file's author as author and modifier and its time stamp as created
        // and modified.
        item.author = authorName;
        item.modifier = authorName;
        item.created = stamp;
        item.modified = stamp;
        // Items without an expression are skipped and do not count as items for kParseEmpty.
        if (item.expression.isEmpty())
            continue;
        hadItem = true;
        QByteArray key = expressionKey(item);
        // An expression already in the list (keys) or earlier in this file is skipped; a file
        // whose items are all known returns 0 rather than kParseEmpty.
        if (keys.contains(key) || foundKeys.contains(key))
            continue;
        foundKeys.insert(std::move(key));
        found.push_back(std::move(item));
    }
    if (!hadItem)
        return kParseEmpty;
    // Only here, after the whole file passed, do the list's keys and items change.
    keys.unite(foundKeys);
    items.insert(items.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    // The result is the number of items added, which is never negative, unlike the kParse codes.
    return int(found.size());
}

void mergeItems(Glossary &glossary, const std::vector<GlossaryEntry> &items, const RequestVoicesFn &requestVoices)
{
    glossary.reserve(glossary.size() + qsizetype(items.size()));
    for (const GlossaryEntry &source : items) {
        GlossaryEntry item = source;
        // Flags and row colour from the source never carry over into the glossary.
        item.flags = 0;
        item.rowColor = 0;
        const qsizetype b = glossary.indexOfExpression(item.expression);
        if (b < 0) {
            // A new expression gets a fresh id from the glossary header and a zero status.
            item.id = newId(glossary.header);
            item.status = 0;
        } else {
            const GlossaryEntry &existing = glossary.at(b);
            item.id = existing.id;
            // An existing record keeps its id, creation time and author, and only the status bits
            // in mask 0x3E0 (bits 5 to 9).
            item.status = existing.status & 0x3E0;
            item.created = existing.created;
            item.author = existing.author;
        }
        if (requestVoices)
            requestVoices(item);
        if (b < 0)
            glossary.appendRecord(item);
        else
            glossary.replaceAt(b, item);
    }
}

QString parseResultMessageKey(int result)
{
    switch (result) {
    case kParseCorrupted:
        return QStringLiteral("[Glossary Messages]msgCorruptedFile");
    case kParseWrongLanguagePair:
        return QStringLiteral("[Glossary Messages]msgInappropriateLanguagePair");
    case kParseEmpty:
        return QStringLiteral("[Glossary Messages]msgEmptyImportFile");
    default:
        // Counts of added items and any other value have no message key.
        return {};
    }
}

} // namespace verbo
