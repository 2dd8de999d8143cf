/*
 * Reads and writes Anki's plain-text notes format on top of the delimited-text reader.
 * readAnkiText decodes the bytes, consumes leading "#key:value" lines while their key is one Anki
 * knows, and hands the rest to tableFromText. It then reduces every cell with ankiHtmlToText when
 * the header or a markup scan says the file holds HTML, and maps columns to glossary fields from
 * the header's names. writeAnkiText writes a fixed header and escapes each field as HTML with
 * htmlField before quoting it for tab-separated rows.
 */
#include "workspace/ankitext.h"

#include "workspace/delimitedtext.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace verbo {

namespace {

// Names are matched after trimming and lowering, so "#separator: Semicolon" gives ';'. The
// single-character test uses the untrimmed value, so " " gives a space. The two characters
// backslash and t give a tab. Any other value returns false and leaves *separator untouched.
bool separatorFromHeader(const QString &value, QChar *separator)
{
    const QString v = value.trimmed().toLower();
    static const std::pair<const char *, char> names[] = {{"tab", '\t'},  {"comma", ','}, {"semicolon", ';'},
                                                          {"space", ' '}, {"pipe", '|'},  {"colon", ':'}};
    for (const auto &[name, c] : names)
        if (v == QLatin1String(name)) {
            *separator = QLatin1Char(c);
            return true;
        }
    if (value.size() == 1 && (value == QLatin1String("\t") || QStringLiteral(",; |:").contains(value))) {
        *separator = value.front();
        return true;
    }
    if (value == QLatin1String("\\t")) {
        *separator = QLatin1Char('\t');
        return true;
    }
    return false;
}

// The caller passes the key lowered, and only these keys make a leading "#" line a header;
// "#hello:world" is read as the first note instead.
bool isHeaderKey(const QString &key)
{
    static const char *const keys[] = {"separator",   "html",        "tags",       "columns",
                                       "notetype",    "deck",        "if matches", "notetype column",
                                       "deck column", "tags column", "guid column"};
    for (const char *k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// Takes the text between '&' and ';'. "#233" is read as decimal and "#xE9" or "#XE9" as hex, both
// giving U+00E9. An empty result tells the caller to keep the '&' as written.
QString decodeEntity(const QString &name)
{
    static const std::pair<const char *, char16_t> named[] = {{"amp", u'&'},  {"lt", u'<'},    {"gt", u'>'},
                                                              {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}};
    for (const auto &[n, c] : named)
        if (name == QLatin1String(n))
            return QString(QChar(c));
    if (name.size() > 1 && name.front() == QLatin1Char('#')) {
        bool ok = false;
        const uint cp =
            name.at(1).toLower() == QLatin1Char('x') ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
        // Controls (but tab and line feed), surrogates and what lies beyond Unicode stay as written.
        if (ok && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && (cp >= 0x20 || cp == '\t' || cp == '\n') &&
            !(cp >= 0x7F && cp < 0xA0))
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
    }
    return QString();
}

// Used only when no "#html:" line decides the question. A cell whose sole markup is a hex entity
// or "&apos;" does not match.
const QRegularExpression &markupPattern()
{
    static const QRegularExpression re(
        QStringLiteral("<(br|div|p|b|i|u|span|font|img|ul|ol|li)\\b[^>]*>|</[a-z]+>|&(nbsp|amp|lt|gt|quot|#\\d+);"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Trailing line breaks are chopped first, so they never turn into a final "<br>".
QString htmlField(const QString &text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    // '&' must be escaped before the others; otherwise the '&' of an added "&lt;" would become
    // "&amp;lt;".
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // Written as an entity so the text is not taken for a sound reference; ankiHtmlToText decodes
    // "&#91;" back to '['.
    t.replace(QLatin1String("[sound:"), QLatin1String("&#91;sound:"));
    // CR LF is replaced before lone LF and CR, so one line break gives one "<br>" rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    t.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    t.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    // A line starting with "#" would be taken for a header line.
    if (t.startsWith(QLatin1Char('#')))
        return QLatin1Char('"') + t + QLatin1Char('"');
    // Quotes and line breaks are already escaped by now, so quoting only happens for a tab or a
    // leading or trailing space.
    return quoteDelimitedField(t, QLatin1Char('\t'));
}

} // namespace

// Text without '<', '&' or '[' cannot hold markup and is returned unchanged.
QString ankiHtmlToText(const QString &html)
{
    bool plain = true;
    for (QChar c : html)
        if (c == QLatin1Char('<') || c == QLatin1Char('&') || c == QLatin1Char('[')) {
            plain = false;
            break;
        }
    if (plain)
        return html;
    // Anki's sound references are part of the markup; a typed "[sound:" comes as "&#91;sound:".
    QString source = html;
    if (source.contains(QLatin1String("[sound:"))) {
        // A reference runs up to the first ']' on the same line; a "[sound:" with no ']' on that
        // line stays.
        static const QRegularExpression sound(QStringLiteral("\\[sound:[^\\]\\n]*\\]"));
        source.remove(sound);
    }
    QString out;
    out.reserve(source.size());
    const qsizetype n = source.size();
    // Adds a line break only after some text and only if none ends the output already.
    // "<div>a</div><div>b</div>" gives "a\nb\n", while "<br>" always adds one, so "a<br><br>b"
    // gives "a\n\nb".
    auto lineBreak = [&out] {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype close = source.indexOf(QLatin1Char('>'), i + 1);
            // '<' starts a tag only when a '>' follows with something in between and the next
            // character is a letter, '/' or '!'. "1<2" keeps its '<'.
            const bool tagLike =
                close > i + 1 && (source.at(i + 1).isLetter() || source.at(i + 1) == QLatin1Char('/') ||
                                  source.at(i + 1) == QLatin1Char('!'));
            if (!tagLike) {
                out += c;
                ++i;
                continue;
            }
            QString tag = source.mid(i + 1, close - i - 1).trimmed().toLower();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (closing)
                tag.remove(0, 1);
            qsizetype nameEnd = 0;
            // The tag name is its leading letters and digits, so "<br/>" and "<BR clear=all>" both
            // give "br".
            while (nameEnd < tag.size() && tag.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QString name = tag.left(nameEnd);
            if (name == QLatin1String("br"))
                out += QLatin1Char('\n');
            else if (name == QLatin1String("div") || name == QLatin1String("p") || name == QLatin1String("li") ||
                     name == QLatin1String("tr"))
                lineBreak();
            i = close + 1;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype semi = source.indexOf(QLatin1Char(';'), i + 1);
            // The entity name may be 1 to 11 characters long; "&amp;" has semi - i = 4.
            if (semi > i + 1 && semi - i <= 12) {
                const QString decoded = decodeEntity(source.mid(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    out += decoded;
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Header lines are read first. tableFromText then splits the remaining text, and the HTML
// reduction and column mapping are applied to its rows.
VocabularyTable readAnkiText(const QByteArray &bytes, TextEncoding encoding)
{
    const DecodedText decoded = decodeImportText(bytes, encoding);
    if (!decoded.error.isEmpty()) {
        VocabularyTable table;
        table.error = decoded.error;
        return table;
    }
    const QString &text = decoded.text;
    QChar separator;
    // Three states: -1 when no "#html:" line was seen, then 0 or 1.
    int html = -1; // unknown
    QString columnsLine;
    QHash<int, QString> metaColumns; // 0-based column -> name
    qsizetype pos = 0, line = 1;
    while (pos < text.size() && text.at(pos) == QLatin1Char('#')) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QString header = text.mid(pos + 1, end - pos - 1);
        if (header.endsWith(QLatin1Char('\r')))
            header.chop(1);
        const qsizetype colon = header.indexOf(QLatin1Char(':'));
        // The key is the text before the first colon. With no colon the key is empty and the test
        // below ends the header.
        const QString key = header.left(std::max<qsizetype>(colon, 0)).trimmed().toLower();
        // pos and line are left at this line, so it is read as data.
        if (colon < 0 || !isHeaderKey(key))
            break; // a note whose first field starts with "#"
        // After a last header line with no line break, pos runs past the end; the split below
        // checks for that.
        pos = end + 1;
        ++line;
        const QString value = header.mid(colon + 1);
        // The result is ignored: an unknown value leaves the separator null, and detection takes
        // over.
        if (key == QLatin1String("separator"))
            separatorFromHeader(value, &separator);
        else if (key == QLatin1String("html"))
            html = value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        else if (key == QLatin1String("columns"))
            columnsLine = value;
        else if (key.endsWith(QLatin1String(" column"))) {
            bool ok = false;
            const int column = value.trimmed().toInt(&ok);
            // A 1-based column number stored 0-based under the key without " column". "#deck
            // column:3" gives metaColumns[2] = "deck".
            if (ok && column >= 1 && column <= 1000)
                metaColumns.insert(column - 1, key.left(key.size() - 7));
        }
    }
    // line is passed on so that messages about rows count the header lines too.
    VocabularyTable table = tableFromText(pos < text.size() ? text.mid(pos) : QString(), separator, line);
    if (!table.error.isEmpty())
        return table;
    // Every Anki row is a note, so any header guess made by tableFromText is undone. Column names
    // come from "#columns:" instead.
    table.firstRowIsHeader = false;
    // Detection runs on the same text tableFromText split, so it finds the delimiter used for the
    // rows, which is then used to split the columns line.
    if (separator.isNull())
        separator = detectDelimiter(text.mid(pos));
    // Without a header line, the first cell that matches markupPattern marks the whole file as
    // HTML.
    if (html < 0) {
        html = 0;
        for (const QStringList &row : table.rows) {
            for (const QString &cell : row)
                if (cell.contains(markupPattern())) {
                    html = 1;
                    break;
                }
            if (html)
                break;
        }
    }
    if (html)
        for (QStringList &row : table.rows)
            for (QString &cell : row)
                cell = ankiHtmlToText(cell);
    const int columns = table.columnCount();
    if (!columnsLine.isEmpty() && !separator.isNull())
        table.columnNames = columnsLine.split(separator);
    for (auto it = metaColumns.constBegin(); it != metaColumns.constEnd(); ++it) {
        // Pads the names with empty ones up to the meta column, then sets a capitalised name, e.g.
        // "Tags", over any name "#columns:" gave.
        while (table.columnNames.size() <= it.key())
            table.columnNames << QString();
        QString name = it.value();
        name[0] = name[0].toUpper();
        table.columnNames[it.key()] = name;
    }
    table.mapping = kNoMapping;
    bool named = false;
    for (int c = 0; c < columns && c < table.columnNames.size(); ++c) {
        const int field = fieldForColumnName(table.columnNames.at(c));
        // Only the first column named for a field gets it, and meta columns never get a field.
        if (field >= 0 && !metaColumns.contains(c) && table.mapping[size_t(field)] < 0) {
            table.mapping[size_t(field)] = c;
            named = true;
        }
    }
    // When no column name matched a field, fields take the non-meta columns in order. With "#deck
    // column:1", columns 2, 3, ... go to fields 0, 1, ....
    if (!named)
        for (int c = 0, field = 0; c < columns && field < kImportFieldCount; ++c)
            if (!metaColumns.contains(c))
                table.mapping[size_t(field++)] = c;
    return table;
}

// With ids null, every record is written; rows end in LF and the result is UTF-8.
QByteArray writeAnkiText(const std::vector<GlossaryEntry> &records, const QSet<qint32> *ids)
{
    QString text = QStringLiteral("#separator:tab\n#html:true\n#columns:Expression\tTranslation\tComment\tDerived "
                                  "forms\tSentences\n");
    for (const GlossaryEntry &r : records) {
        if (ids && !ids->contains(r.id))
            continue;
        text += htmlField(r.expression) + QLatin1Char('\t') + htmlField(r.translation) + QLatin1Char('\t') +
                htmlField(r.comment) + QLatin1Char('\t') + htmlField(r.derived) + QLatin1Char('\t') +
                htmlField(r.sentences) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace verbo
