/*
 * Splits delimited text, with double-quoted fields that may span line breaks and "" standing for a
 * quote, into a VocabularyTable of rows with the line each starts on. It also guesses the
 * delimiter and writes records back in the same form. tableFromText is the common entry point used
 * by readDelimitedText and the Anki reader: it detects a missing delimiter, splits the text,
 * rejects text in which no row splits, marks a header row and suggests a mapping. Any split error
 * clears the rows and keeps only the message.
 */
#include "workspace/delimitedtext.h"

#include "workspace/glossarytext.h"

#include <map>

namespace verbo {

namespace {

bool isLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Steps over the line break at i (CR LF, LF or CR).
qsizetype skipLineBreak(const QString &text, qsizetype i)
{
    if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}

// The message carries the line and kMaxFieldLength as its argument.
ImportMessage fieldTooLong(qsizetype line)
{
    return {QStringLiteral("[Vocabulary Messages]msgFieldTooLong"), line, QString::number(kMaxFieldLength)};
}

QString withoutLastLineBreak(const QString &text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

} // namespace

// With maxRows > 0, splitting stops after that many rows, and a quote left open at the end of the
// text returns the rows so far. detectDelimiter relies on this because it splits a cut-off sample.
VocabularyTable splitDelimitedText(const QString &text, QChar delimiter, qsizetype firstLine, qsizetype maxRows)
{
    VocabularyTable table;
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype line = firstLine;
    QStringList row;
    qsizetype rowLine = line;
    // Returns a copy of the table with the rows and lines emptied and only the error left.
    auto fail = [&](ImportMessage message) {
        table.rows.clear();
        table.lines.clear();
        table.error = std::move(message);
        return table;
    };
    auto endRow = [&] {
        // A line holding a single blank field is dropped, although its line is still counted. A
        // line such as ";" gives two empty fields and is kept.
        const bool blank = row.size() == 1 && row.front().trimmed().isEmpty();
        if (!blank) {
            table.rows.push_back(std::move(row));
            table.lines.push_back(rowLine);
        }
        row = QStringList();
    };
    while (i < n) {
        if (row.isEmpty())
            rowLine = line;
        QString field;
        if (text.at(i) == QLatin1Char('"')) {
            const qsizetype quoteLine = line;
            ++i;
            for (;;) {
                // Each pass copies the text up to the next quote. A doubled quote adds one '"' and
                // starts another pass.
                const qsizetype quote = text.indexOf(QLatin1Char('"'), i);
                const qsizetype end = quote < 0 ? n : quote;
                // Line breaks inside the quotes are counted, so later rows keep their true line
                // numbers; CR LF counts once.
                for (qsizetype k = i; k < end; ++k)
                    if (isLineBreak(text.at(k))) {
                        if (text.at(k) == QLatin1Char('\r') && k + 1 < end && text.at(k + 1) == QLatin1Char('\n'))
                            ++k;
                        ++line;
                    }
                field += QStringView(text).mid(i, end - i);
                // The limit applies to the field gathered so far, and the error names the line
                // where the quote opened.
                if (field.size() > kMaxFieldLength)
                    return fail(fieldTooLong(quoteLine));
                if (quote < 0) {
                    if (maxRows > 0)
                        return table; // only the first rows were wanted
                    return fail({QStringLiteral("[Vocabulary Messages]msgUnclosedQuote"), quoteLine, QString()});
                }
                i = quote + 1;
                // "a""b" inside quotes gives a"b.
                if (i < n && text.at(i) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                    continue;
                }
                break;
            }
            // Only blanks may follow the closing quote before the delimiter or line end.
            while (i < n && text.at(i) != delimiter && !isLineBreak(text.at(i))) {
                if (text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('\t'))
                    return fail({QStringLiteral("[Vocabulary Messages]msgTextAfterQuote"), line, QString()});
                ++i;
            }
        } else {
            qsizetype end = i;
            while (end < n && text.at(end) != delimiter && !isLineBreak(text.at(end)))
                ++end;
            // An unquoted field runs up to the delimiter or line break.
            if (end - i > kMaxFieldLength)
                return fail(fieldTooLong(line));
            field = text.mid(i, end - i);
            i = end;
        }
        row << field;
        // The text ends right after a field; the row is finished below without a line break.
        if (i >= n)
            break;
        if (text.at(i) == delimiter) {
            ++i;
            // "a;" with ';' as the delimiter gives the fields "a" and "".
            if (i >= n)
                row << QString(); // a delimiter at the very end: one more empty field
            continue;
        }
        // a line break ends the row
        i = skipLineBreak(text, i);
        ++line;
        endRow();
        if (maxRows > 0 && qsizetype(table.rows.size()) >= maxRows)
            return table;
    }
    // The last row when the text has no final line break.
    if (!row.isEmpty())
        endRow();
    return table;
}

// Tries tab, semicolon and comma on the first 256 Ki characters and at most 100 rows. The score is
// the number of rows that split, plus the number of rows with the most common field count when
// that count is above 1. Ten rows of three comma-separated fields score 10 + 10 = 20 for comma; a
// candidate that splits no row is skipped. Ties keep the earlier candidate, and a null character
// means none split.
QChar detectDelimiter(const QString &text)
{
    const QString head = text.left(256 * 1024);
    QChar best;
    qsizetype bestScore = 0;
    for (QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const VocabularyTable t = splitDelimitedText(head, candidate, 1, 100);
        std::map<qsizetype, qsizetype> counts;
        qsizetype split = 0;
        for (const QStringList &row : t.rows) {
            ++counts[row.size()];
            split += row.size() > 1;
        }
        if (split == 0)
            continue;
        qsizetype modal = 0, modalRows = 0;
        // The map lists sizes in ascending order, and the comparison is strict, so the smaller
        // field count wins between equal row counts.
        for (const auto &[size, rows] : counts)
            if (rows > modalRows) {
                modal = size;
                modalRows = rows;
            }
        const qsizetype score = split + (modal > 1 ? modalRows : 0);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

QString delimiterText(QChar delimiter)
{
    if (delimiter == QLatin1Char('\t'))
        return QStringLiteral("Tab");
    return QLatin1Char('"') + delimiter + QLatin1Char('"');
}

// Accepts "tab", "comma" and "semicolon" in any case and with surrounding blanks, or "," and ";".
// Anything else returns false and leaves *delimiter untouched.
bool parseDelimiterName(const QString &name, QChar *delimiter)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("tab") || n == QLatin1String("\t"))
        *delimiter = QLatin1Char('\t');
    else if (n == QLatin1String("comma") || n == QLatin1String(","))
        *delimiter = QLatin1Char(',');
    else if (n == QLatin1String("semicolon") || n == QLatin1String(";"))
        *delimiter = QLatin1Char(';');
    else
        return false;
    return true;
}

VocabularyTable tableFromText(const QString &text, QChar delimiter, qsizetype firstLine)
{
    if (delimiter.isNull()) {
        delimiter = detectDelimiter(text);
        if (delimiter.isNull()) {
            VocabularyTable table;
            table.error = {QStringLiteral("[Vocabulary Messages]msgNoDelimiterFound"), 0, QString()};
            return table;
        }
    }
    VocabularyTable table = splitDelimitedText(text, delimiter, firstLine);
    if (!table.error.isEmpty())
        return table;
    bool split = false;
    for (const QStringList &row : table.rows)
        if (row.size() > 1) {
            split = true;
            break;
        }
    // Rows that are all single fields mean the delimiter never occurred. Text with no rows at all
    // passes as an empty table.
    if (!split && !table.rows.empty()) {
        table.rows.clear();
        table.lines.clear();
        table.error = {QStringLiteral("[Vocabulary Messages]msgNoDelimiter"), 0, delimiterText(delimiter)};
        return table;
    }
    if (!table.rows.empty()) {
        // The first row counts as a header when any of its cells names a field.
        for (const QString &cell : table.rows.front())
            if (fieldForColumnName(cell) >= 0) {
                table.firstRowIsHeader = true;
                break;
            }
    }
    // The mapping is suggested from the header names, or from the column count alone when there is
    // no header.
    table.mapping = suggestMapping(table.firstRowIsHeader ? table.rows.front() : QStringList(), table.columnCount());
    return table;
}

VocabularyTable readDelimitedText(const QByteArray &bytes, QChar delimiter, TextEncoding encoding)
{
    const DecodedText decoded = decodeImportText(bytes, encoding);
    if (!decoded.error.isEmpty()) {
        VocabularyTable table;
        table.error = decoded.error;
        return table;
    }
    return tableFromText(decoded.text, delimiter, 1);
}

QString quoteDelimitedField(const QString &field, QChar delimiter)
{
    // A leading or trailing space also forces quotes, as does a line break, a quote or the
    // delimiter. say "hi" is written as "say ""hi""".
    const bool quote = field.contains(delimiter) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
    if (!quote)
        return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Writes a header row of field names, ends every line with CR LF, removes trailing line breaks
// from each field and returns UTF-8.
QByteArray writeDelimitedText(const std::vector<GlossaryEntry> &records, QChar delimiter, const QSet<qint32> *ids)
{
    QString text;
    const QStringList header = {QStringLiteral("Expression"), QStringLiteral("Translation"), QStringLiteral("Comment"),
                                QStringLiteral("Derived forms"), QStringLiteral("Sentences")};
    text += header.join(delimiter) + QLatin1String("\r\n");
    for (const GlossaryEntry &r : records) {
        if (ids && !ids->contains(r.id))
            continue;
        const QString *fields[] = {&r.expression, &r.translation, &r.comment, &r.derived, &r.sentences};
        for (int f = 0; f < 5; ++f) {
            if (f > 0)
                text += delimiter;
            text += quoteDelimitedField(withoutLastLineBreak(*fields[f]), delimiter);
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

} // namespace verbo
