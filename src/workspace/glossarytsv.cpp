/*
 * Converts glossary records to and from tab-separated UTF-8 text. glossaryToTsv escapes each field
 * and ends each record with LF. parseGlossaryTsv first checks the whole text (size, UTF-8, control
 * characters). Then it splits lines and fields, unescapes them and normalises them the way typed
 * fields are.
 */
#include "workspace/glossarytsv.h"

#include "workspace/glossarytext.h"

#include <QStringDecoder>
#include <QStringList>

#include <initializer_list>

namespace verbo {

QString escapeTsvField(const QString &field)
{
    QString text = field;
    // Normalised multi-line fields end in CR LF; that last break is dropped so the record does not
    // end in a dangling "\n", and normaliseLines restores it on reading.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\t");
        } else if (c == QLatin1Char('\r')) {
            // CR LF and a lone CR both become "\n", so a field never holds a raw CR or LF and each
            // record stays one physical line.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // CR LF is one line break
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeTsvField(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A backslash as the last character has nothing after it to escape and is kept as written.
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field.at(++i);
        switch (n.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default: // not an escape: kept as written
            out += c;
            out += n;
            break;
        }
    }
    return out;
}

QByteArray glossaryToTsv(const std::vector<GlossaryEntry> &records)
{
    QString text;
    for (const GlossaryEntry &r : records) {
        text += escapeTsvField(r.expression) + QLatin1Char('\t') + escapeTsvField(r.translation) + QLatin1Char('\t') +
                escapeTsvField(r.comment) + QLatin1Char('\t') + escapeTsvField(r.derived) + QLatin1Char('\t') +
                escapeTsvField(r.sentences) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

TsvResult parseGlossaryTsv(const QByteArray &bytes, qsizetype maxBytes)
{
    TsvResult result;
    // The size is checked before decoding, so an oversized input is never turned into a QString.
    if (bytes.size() > maxBytes) {
        result.error = QStringLiteral("the file is too large");
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.error = QStringLiteral("the file is not UTF-8 text");
        return result;
    }
    // A leading byte order mark decodes to U+FEFF and would otherwise become part of the first
    // expression.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Control characters (a terminal escape, NUL) have no place in a glossary: the
    // exchange files refuse them too.
    for (qsizetype i = 0, line = 1; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Lines are counted by LF, as in the loop below, so the error names the same line number a
        // line-by-line reader would see.
        if (c == '\n')
            ++line;
        else if (c < 0x20 && c != '\t' && c != '\r') {
            result.error = QStringLiteral("line %1 holds the control character U+%2")
                               .arg(line)
                               .arg(QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper());
            return result;
        }
    }
    qsizetype lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        ++lineNumber;
        QString line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a "#" in the very first column marks a comment. A line of tabs and spaces trims to
        // empty and is passed over without being counted in skipped.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 5) {
            result.items.clear();
            result.error = QStringLiteral("line %1 has %2 fields (at most 5: expression, translation, comment, "
                                          "derived forms, sentences)")
                               .arg(lineNumber)
                               .arg(fields.size());
            return result;
        }
        // Absent trailing fields read as empty. Unescaping happens before trimming, so an escaped
        // "\t" at a field's edge is trimmed away with the spaces.
        auto field = [&](int i) { return i < fields.size() ? unescapeTsvField(fields.at(i)) : QString(); };
        GlossaryEntry item;
        item.expression = field(0).trimmed();
        item.translation = field(1).trimmed();
        // The expression and translation are only trimmed, so an escaped line break stays inside
        // them; the three list fields go through normaliseLines.
        item.comment = normaliseLines(field(2));
        item.derived = normaliseLines(field(3));
        item.sentences = normaliseLines(field(4));
        // The limit is tested on the normalised text the glossary would store, and normaliseLines
        // adds CR LF to each line.
        for (const QString *f : std::initializer_list<const QString *>{&item.expression, &item.translation,
                                                                       &item.comment, &item.derived, &item.sentences})
            if (f->size() > kMaxFieldLength) {
                result.items.clear();
                result.error = QStringLiteral("line %1 has a field longer than %2 characters")
                                   .arg(lineNumber)
                                   .arg(kMaxFieldLength);
                return result;
            }
        // Tested after the length check, so an over-long line with no expression still refuses the
        // whole text.
        if (item.expression.isEmpty()) {
            ++result.skipped;
            continue;
        }
        result.items.push_back(std::move(item));
    }
    return result;
}

} // namespace verbo
