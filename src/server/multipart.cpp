/*
 * Parses a multipart/form-data body into named text fields and stops at the first problem.
 * parseFormData takes the boundary from the Content-Type header and then walks the body one part
 * at a time. For each part it reads the delimiter line, the part's headers up to the blank line,
 * and the value up to the next CRLF-prefixed delimiter. headerParameter reads parameters from both
 * the Content-Type header and each part's Content-Disposition. On any error the result holds only
 * the reason and no fields, so callers check ok() before reading values.
 */
#include "server/multipart.h"

namespace verbo::server {

namespace {

FormData failed(const QString &why)
{
    FormData f;
    f.error = why;
    return f;
}

// The value of parameter key in a header value like `form-data; name="x"`; quoted or not.
// Sets *found when the parameter is present.
QByteArray headerParameter(const QByteArray &header, const QByteArray &key, bool *found)
{
    *found = false;
    const QList<QByteArray> parts = header.split(';');
    // Index 0 is the media type or disposition type itself, so only the parameters after the first
    // ';' are searched, and the first matching key wins.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq <= 0 || p.left(eq).trimmed().toLower() != key)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        // Quotes around the value are removed, so name="a" and name=a both give a.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        *found = true;
        return v;
    }
    return QByteArray();
}

} // namespace

bool FormData::has(const QByteArray &name) const
{
    for (const FormField &f : fields)
        if (f.name == name)
            return true;
    return false;
}

QByteArray FormData::value(const QByteArray &name) const
{
    for (const FormField &f : fields)
        if (f.name == name)
            return f.value;
    return QByteArray();
}

FormData parseFormData(const QByteArray &contentType, const QByteArray &body, int maxFields)
{
    // The type is compared without its parameters and in lower case, so "Multipart/Form-Data;
    // boundary=x" is accepted.
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type != "multipart/form-data")
        return failed(QStringLiteral("not multipart/form-data"));
    bool found = false;
    const QByteArray boundary = headerParameter(contentType, "boundary", &found);
    // RFC 2046: 1 to 70 characters.
    if (!found || boundary.isEmpty() || boundary.size() > 70)
        return failed(QStringLiteral("no boundary"));
    const QByteArray delimiter = "--" + boundary;
    const QByteArray inner = "\r\n" + delimiter;

    // The first delimiter needs no CRLF before it, and anything before it is a preamble that is
    // skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return failed(QStringLiteral("no part"));
    pos += delimiter.size();
    FormData out;
    for (;;) {
        if (body.mid(pos, 2) == "--")
            return out; // closing delimiter; what follows is an epilogue
        // Transport padding, then the line break that ends the delimiter line.
        while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t'))
            ++pos;
        if (body.mid(pos, 2) != "\r\n")
            return failed(QStringLiteral("broken delimiter line"));
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf(inner, pos);
        if (next < 0)
            return failed(QStringLiteral("no closing delimiter"));
        // The blank line must end no later than where the next delimiter's CRLF begins. With
        // name=a followed directly by CRLF CRLF --b, headersEnd is h and next is h+2, which
        // passes. A part whose blank line lies beyond the next delimiter is refused.
        if (headersEnd < 0 || headersEnd + 2 > next)
            return failed(QStringLiteral("part without headers"));
        QByteArray disposition;
        // Header lines are split on LF and trimmed, which also drops the CR. When several
        // Content-Disposition lines appear, the last one counts.
        for (const QByteArray &line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon > 0 && l.left(colon).trimmed().toLower() == "content-disposition")
                disposition = l.mid(colon + 1).trimmed();
        }
        if (disposition.split(';').first().trimmed().toLower() != "form-data")
            return failed(QStringLiteral("part is not form data"));
        bool hasName = false, hasFile = false;
        const QByteArray name = headerParameter(disposition, "name", &hasName);
        // Only the presence of filename matters, so a file part with an empty filename is refused
        // as well.
        headerParameter(disposition, "filename", &hasFile);
        if (!hasName || name.isEmpty())
            return failed(QStringLiteral("part without a name"));
        if (hasFile)
            return failed(QStringLiteral("file parts are not taken"));
        if (out.has(name))
            return failed(QStringLiteral("repeated field"));
        if (out.fields.size() >= maxFields)
            return failed(QStringLiteral("too many fields"));
        const qsizetype valueStart = headersEnd + 4;
        // In the same case, valueStart is h+4 while next is h+2, so the value is taken as empty.
        out.fields.append({name, valueStart <= next ? body.mid(valueStart, next - valueStart) : QByteArray()});
        // This steps over the CRLF and the delimiter, landing on either the "--" of the closing
        // delimiter or the end of the next delimiter line.
        pos = next + inner.size();
    }
}

} // namespace verbo::server
