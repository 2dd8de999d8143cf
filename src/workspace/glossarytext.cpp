/*
 * Text helpers for glossary fields: one-per-line fields, finding the expression and its derived
 * forms in sentences, the change-case cycle, share messages, and spelling out invisible format
 * characters. normaliseLines and highlightRanges both build on fieldLines. Matching lowers one
 * UTF-16 unit at a time, so the offsets it finds index the original sentences.
 */
#include "workspace/glossarytext.h"

#include <QStringList>

namespace verbo {

QStringList fieldLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The loop runs up to i == n so that the last line, which has no break after it, is taken too.
    // A CR LF pair leaves an empty piece between CR and LF, and the isEmpty test drops it.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r')) {
            const QString line = text.mid(start, i - start).trimmed();
            if (!line.isEmpty())
                lines.append(line);
            start = i + 1;
        }
    }
    return lines;
}

QString normaliseLines(const QString &text)
{
    QString result;
    const QStringList lines = fieldLines(text);
    for (const QString &line : lines) {
        result += line;
        result += QLatin1String("\r\n");
    }
    return result;
}

namespace {

// Lower case one UTF-16 unit at a time, so positions stay those of the original text.
QString lowerSameLength(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        c = c.toLower();
    return lower;
}

} // namespace

std::vector<std::pair<qsizetype, qsizetype>> highlightRanges(const QString &sentences, const QString &expression,
                                                             const QString &derived)
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    QStringList terms;
    const QString expr = expression.trimmed();
    if (!expr.isEmpty())
        terms << expr;
    terms << fieldLines(derived);
    // Each term is lowered the same way as the sentences, so a match ignores case while at and
    // needle.size() stay an offset and a length in the original text.
    const QString text = lowerSameLength(sentences);
    for (const QString &term : std::as_const(terms)) {
        const QString needle = lowerSameLength(term);
        // Restarting at at + 1 rather than after the match counts overlaps: "aa" in "aaa" gives
        // (0, 2) and (1, 2). A term listed twice adds its ranges twice.
        for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
            ranges.emplace_back(at, needle.size());
    }
    return ranges;
}

QString titleCase(const QString &text)
{
    // Character by character (code points, so letters outside the Basic Multilingual Plane
    // change case too).
    QString result;
    result.reserve(text.size());
    bool first = true; // the first character, or one after a space
    const QList<uint> characters = text.toUcs4();
    for (const uint c : characters) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        const QString lower = one.toLower();
        QString cased = lower;
        if (first) {
            // A few characters (e.g. U+00DF) become two in upper case: they keep their lower form.
            const QString upper = one.toUpper();
            if (upper.toUcs4().size() == 1)
                cased = upper;
        }
        result += cased;
        // Only U+0020 starts a new word; after a tab or a hyphen the next letter stays lower, so
        // "jean-luc" gives "Jean-luc".
        first = c == ' ';
    }
    return result;
}

QString CaseCycle::next(const QString &fieldText)
{
    const QString trimmed = fieldText.trimmed();
    // If the field differs from the remembered base in more than case, new text was typed and the
    // cycle restarts from it. Each pass advances step and stops at the first form that differs
    // from the field. Example: field "Go" at step 0 gives "go" (step 1); the next click on "go"
    // keeps base "Go" and gives "GO". If every form equals the field, four passes bring step back
    // to where it was.
    if (base.toLower() != trimmed.toLower())
        step = 0;
    if (step == 0)
        base = trimmed;
    QString text = trimmed;
    for (int i = 0; i < 4; ++i) {
        step = (step + 1) % 4;
        switch (step) {
        case 0:
            text = base;
            break;
        case 1:
            text = base.toLower();
            break;
        case 2:
            text = base.toUpper();
            break;
        default:
            text = titleCase(base);
            break;
        }
        if (text != trimmed)
            break;
    }
    return text;
}

QByteArray urlEncode(const QString &text) { return text.toUtf8().toPercentEncoding(); }

QString twitterMessage(const QString &target, const QString &expression, const QString &native,
                       const QString &translation, const QString &productLink)
{
    return QLatin1String("@Verbosaurian (") + target + QLatin1String(") ") + expression + QLatin1String(" = (") +
           native + QLatin1String(") ") + translation + QLatin1Char(' ') + productLink;
}

QByteArray twitterShareUrl(const QString &site, const QString &message)
{
    QByteArray url = site.toUtf8();
    while (url.endsWith('/'))
        url.chop(1);
    return url + "/home/?status=" + urlEncode(message);
}

} // namespace verbo

namespace verbo {

bool isInvisibleFormatCharacter(char32_t c)
{
    switch (c) {
    case 0x00AD: // soft hyphen
    case 0x034F: // combining grapheme joiner
    case 0x061C: // Arabic letter mark
    case 0x115F:
    case 0x1160:
    case 0x3164:
    case 0xFFA0: // Hangul fillers
    case 0x180E: // Mongolian vowel separator
    case 0xFEFF: // zero-width no-break space (byte order mark)
        return true;
    default:
        break;
    }
    return (c >= 0x200B && c <= 0x200F) || // zero-width space, joiners, LRM, RLM
           (c >= 0x202A && c <= 0x202E) || // embeddings and overrides
           (c >= 0x2060 && c <= 0x2064) || // word joiner, invisible operators
           (c >= 0x2066 && c <= 0x2069) || // isolates
           (c >= 0xFFF9 && c <= 0xFFFB) || // interlinear annotation
           (c >= 0xE0000 && c <= 0xE007F); // tags
}

QString showInvisibleCharacters(const QString &text)
{
    QString out;
    qsizetype copied = 0; // text before this index is in out already
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar q = text.at(i);
        // The lowest invisible character is U+00AD, so lower units are passed over; surrogates lie
        // above it and are handled below.
        if (q.unicode() < 0xAD)
            continue;
        char32_t c = q.unicode();
        qsizetype length = 1;
        if (q.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(q, text.at(i + 1));
            length = 2;
        }
        if (isInvisibleFormatCharacter(c)) {
            out += QStringView(text).mid(copied, i - copied);
            // Padded to at least four hex digits and upper-cased: U+200B gives "[U+200B]" and the
            // tag U+E0041 gives "[U+E0041]".
            out += QStringLiteral("[U+%1]").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            copied = i + length;
        }
        // Steps over the low surrogate of a pair just read; an unpaired surrogate advances by one
        // unit.
        i += length - 1;
    }
    // Any replacement moves copied past zero, so copied == 0 means nothing was replaced and the
    // input is returned as it is.
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace verbo
