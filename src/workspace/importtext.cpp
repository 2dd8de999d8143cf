/*
 * Reads and decodes files for import and turns a VocabularyTable into glossary records.
 * readImportFile and checkImportBytes bound the file size and the line length. decodeImportText
 * chooses UTF-16, UTF-8 or Latin-1 and refuses malformed text and control characters. tableToItems
 * builds the records through a ColumnMapping, which suggestMapping can propose from header names.
 * It then adds notes about ignored columns and skipped rows and drops exact repeats. Messages
 * carry a key, a number and a detail, which importMessageText fills into the translated text.
 */
#include "workspace/importtext.h"

#include "workspace/glossarytext.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace verbo {

namespace {

// Whole megabytes, rounded down: 1.5 MiB shows as "1".
QString megabytes(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

ImportMessage lineTooLong(qsizetype line)
{
    return {QStringLiteral("[Vocabulary Messages]msgLineTooLong"), line, megabytes(kMaxImportLineBytes)};
}

// Follows the physical lines of bytes fed piece by piece.
struct LineGuard {
    // line is the 1-based number of the line being read, and length counts its bytes so far. Both
    // carry across calls, so a line split between two pieces is measured whole.
    qsizetype line = 1;
    qsizetype length = 0;

    bool feed(const char *data, qsizetype size)
    {
        const char *end = data + size;
        while (data < end) {
            const void *lf = std::memchr(data, '\n', size_t(end - data));
            const qsizetype run = lf ? static_cast<const char *>(lf) - data : end - data;
            length += run;
            // On failure, line still names the line that is too long, and lineTooLong reports it.
            if (length > kMaxImportLineBytes)
                return false;
            if (!lf)
                break;
            ++line;
            length = 0;
            data = static_cast<const char *>(lf) + 1;
        }
        return true;
    }
};

// The offset of the first byte of bytes that does not belong to well-formed UTF-8, or -1.
qsizetype invalidUtf8Offset(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        // C0 and C1 are not accepted as lead bytes because they could only encode values below
        // 0x80. Continuation bytes 0x80..0xBF and bytes from 0xF5 up fall to the else branch.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        for (int k = 1; k <= more; ++k) {
            // A sequence cut off by the end of the bytes, or broken by a byte that is not a
            // continuation byte, is reported at its lead byte.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong three- and four-byte forms, values past U+10FFFF and surrogates are refused: E0
        // 80 80 decodes to 0, which is below 0x800, and ED A0 80 decodes to U+D800.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += more + 1;
    }
    return -1;
}

// Whether every surrogate of text belongs to a pair (the UTF-16 decoder lets a lone one through).
bool wellPaired(const QString &text)
{
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text.at(i);
        // A pair is stepped over as one unit; any surrogate left after that is a high one without
        // a following low one, or a low one alone, and fails.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// A one-line field: its line breaks become spaces, then it is trimmed.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text.trimmed();
}

// normaliseLines, with a short way for the usual field of one line.
QString linesField(const QString &text)
{
    for (QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return normaliseLines(text);
    const QString t = text.trimmed();
    // Same result as normaliseLines for a single line: "  house " gives "house\r\n" and a blank
    // field gives an empty string.
    return t.isEmpty() ? QString() : t + QLatin1String("\r\n");
}

qsizetype lineOfOffset(const QByteArray &bytes, qsizetype offset)
{
    return 1 + std::count(bytes.constBegin(), bytes.constBegin() + offset, '\n');
}

} // namespace

QString importMessageText(const ImportMessage &message, const std::function<QString(const QString &)> &text)
{
    QString out = text ? text(message.key) : message.key;
    // Only the first %d and the first %s are filled, in that order, and %D or %S also match. The
    // detail goes in last, so a "%d" inside it stays as text.
    qsizetype at = out.indexOf(QLatin1String("%d"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        out.replace(at, 2, QString::number(message.number));
    at = out.indexOf(QLatin1String("%s"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        out.replace(at, 2, message.detail);
    return out;
}

bool readImportFile(const QString &path, QByteArray *bytes, ImportMessage *error)
{
    QFile file;
    bytes->clear();
    const bool standardInput = path == QLatin1String("-");
    // The name "-" reads standard input. Any other path must be a regular file before it is
    // opened, so a directory is refused here.
    if (standardInput ? !file.open(stdin, QIODevice::ReadOnly)
                      : !QFileInfo(path).isFile() || (file.setFileName(path), !file.open(QIODevice::ReadOnly))) {
        *error = {QStringLiteral("[Vocabulary Messages]msgCannotRead"), 0, file.errorString()};
        return false;
    }
    LineGuard guard;
    constexpr qsizetype kPiece = 1024 * 1024;
    // Reads in 1 MiB pieces, so a file is refused as soon as a piece crosses a limit. The line
    // check runs first, so a file with both faults reports the line.
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty())
            break;
        if (!guard.feed(piece.constData(), piece.size())) {
            bytes->clear();
            *error = lineTooLong(guard.line);
            return false;
        }
        // Tested before appending, so bytes never exceeds the limit; a file of exactly
        // kMaxImportFileSize bytes is accepted.
        if (bytes->size() + piece.size() > kMaxImportFileSize) {
            bytes->clear();
            *error = {QStringLiteral("[Vocabulary Messages]msgFileTooLarge"), 0, megabytes(kMaxImportFileSize)};
            return false;
        }
        bytes->append(piece);
    }
    // An empty read ends the loop both at end of file and on a read error, and this check tells
    // the two apart.
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        *error = {QStringLiteral("[Vocabulary Messages]msgCannotRead"), 0, file.errorString()};
        return false;
    }
    return true;
}

ImportMessage checkImportBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxImportFileSize)
        return {QStringLiteral("[Vocabulary Messages]msgFileTooLarge"), 0, megabytes(kMaxImportFileSize)};
    LineGuard guard;
    // Applies the same two limits as readImportFile to bytes that did not come through it; an
    // empty message means the bytes pass.
    if (!guard.feed(bytes.constData(), bytes.size()))
        return lineTooLong(guard.line);
    return {};
}

bool parseTextEncoding(const QString &name, TextEncoding *encoding)
{
    // Names are compared after trimming and lower-casing. On an unknown name, encoding is left
    // unchanged.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("auto"))
        *encoding = TextEncoding::Auto;
    else if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        *encoding = TextEncoding::Utf8;
    else if (n == QLatin1String("latin-1") || n == QLatin1String("latin1") || n == QLatin1String("iso-8859-1"))
        *encoding = TextEncoding::Latin1;
    else
        return false;
    return true;
}

ImportMessage findControlCharacter(const QString &text, qsizetype firstLine)
{
    qsizetype line = firstLine;
    const QChar *p = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x20)
            continue;
        // A line break is LF, or a CR not followed by LF, so CR LF counts once and files using
        // bare CRs still get correct line numbers. Tab and CR pass; any other code below 0x20 is
        // reported with its line, as "U+001B".
        if (c == '\n' || (c == '\r' && (i + 1 == n || p[i + 1] != QLatin1Char('\n'))))
            ++line;
        else if (c != '\t' && c != '\r')
            return {QStringLiteral("[Vocabulary Messages]msgControlCharacter"), line,
                    QStringLiteral("U+") + QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper()};
    }
    return {};
}

DecodedText decodeImportText(const QByteArray &bytes, TextEncoding encoding)
{
    DecodedText out;
    if (const ImportMessage m = checkImportBytes(bytes); !m.isEmpty()) {
        out.error = m;
        return out;
    }
    // A UTF-16 byte order mark decides the encoding whatever encoding was asked for, and the two
    // bytes of the mark are not decoded.
    const bool utf16le = bytes.startsWith("\xFF\xFE"), utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) {
        QStringDecoder decoder(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        out.text = decoder.decode(QByteArrayView(bytes).sliced(2));
        // An odd byte count leaves half a code unit and is refused along with decoder errors.
        if (decoder.hasError() || bytes.size() % 2 != 0 || !wellPaired(out.text)) {
            out.text.clear();
            out.error = {QStringLiteral("[Vocabulary Messages]msgInvalidUtf16"), 0, QString()};
            return out;
        }
    } else if (bytes.startsWith("\xEF\xBB\xBF") || encoding != TextEncoding::Latin1) {
        const qsizetype bad = invalidUtf8Offset(bytes);
        if (bad >= 0) {
            out.error = {QStringLiteral("[Vocabulary Messages]msgInvalidUtf8"), lineOfOffset(bytes, bad), QString()};
            return out;
        }
        out.text = QString::fromUtf8(bytes);
    } else {
        out.text = QString::fromLatin1(bytes);
    }
    // fromUtf8 keeps the UTF-8 mark as U+FEFF, so it is removed here.
    if (out.text.startsWith(QChar(0xFEFF)))
        out.text.remove(0, 1);
    out.error = findControlCharacter(out.text);
    // When a control character is found the text is cleared, so the caller gets either text or an
    // error.
    if (!out.error.isEmpty())
        out.text.clear();
    return out;
}

int VocabularyTable::columnCount() const
{
    // The table is as wide as its header or its longest row, whichever is larger, because rows may
    // differ in length.
    qsizetype n = columnNames.size();
    for (const QStringList &row : rows)
        n = std::max(n, row.size());
    return int(n);
}

int fieldForColumnName(const QString &name)
{
    // Each list ends at its nullptr. The trimmed, lower-cased name is compared with each list, and
    // the first field that lists it wins.
    static const char *const names[kImportFieldCount][8] = {
        {"expression", "word", "front", "term", "target", "vocabulary", nullptr},
        {"translation", "back", "meaning", "definition", "native", nullptr},
        {"comment", "comments", "note", "notes", "remark", nullptr},
        {"derived", "derived forms", "forms", "derivatives", nullptr},
        {"sentences", "sentence", "example", "examples", "example sentences", nullptr},
    };
    const QString n = name.trimmed().toLower();
    for (int field = 0; field < kImportFieldCount; ++field)
        for (int i = 0; names[field][i]; ++i)
            if (n == QLatin1String(names[field][i]))
                return field;
    return -1;
}

ColumnMapping suggestMapping(const QStringList &names, int columnCount)
{
    ColumnMapping mapping = kNoMapping;
    std::vector<bool> used(size_t(std::max(columnCount, 0)), false);
    bool anyNamed = false;
    for (int c = 0; c < columnCount && c < names.size(); ++c) {
        const int field = fieldForColumnName(names.at(c));
        // A field takes the first column whose name matches it; later columns with the same name
        // are left unmapped.
        if (field >= 0 && mapping[size_t(field)] < 0) {
            mapping[size_t(field)] = c;
            used[size_t(c)] = true;
            anyNamed = true;
        }
    }
    if (anyNamed)
        return mapping; // the file names its columns: the others are not guessed
    // With no known name, columns are mapped by position. For 3 columns, expression gets 0,
    // translation 1 and comment 2, and the other fields keep their kNoMapping values.
    for (int field = 0, c = 0; field < kImportFieldCount && c < columnCount; ++field, ++c)
        mapping[size_t(field)] = c;
    return mapping;
}

ImportResult tableToItems(const VocabularyTable &table, const ColumnMapping &mapping, bool skipHeader)
{
    ImportResult result;
    if (!table.error.isEmpty()) {
        result.error = table.error;
        return result;
    }
    const int columns = table.columnCount();
    // unmappedFilled marks columns that no field uses but that hold text in some data row; they
    // feed the note on ignored columns.
    std::vector<bool> mapped(size_t(columns), false), unmappedFilled(size_t(columns), false);
    // Mapping entries outside the table's columns are ignored here, and field() reads them as
    // empty.
    for (int c : mapping)
        if (c >= 0 && c < columns)
            mapped[size_t(c)] = true;
    qsizetype skipped = 0;
    result.items.reserve(table.rows.size());
    // With skipHeader the first row is the header: it is neither imported nor counted as content
    // of an unmapped column.
    for (size_t r = skipHeader ? 1 : 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c)
            if (!mapped[size_t(c)] && !unmappedFilled[size_t(c)] && !row.at(c).trimmed().isEmpty())
                unmappedFilled[size_t(c)] = true;
        auto field = [&](int f) {
            const int c = mapping[size_t(f)];
            return c >= 0 && c < row.size() ? row.at(c) : QString();
        };
        GlossaryEntry item;
        item.expression = oneLine(field(kFieldExpression));
        item.translation = oneLine(field(kFieldTranslation));
        item.comment = linesField(field(kFieldComment));
        item.derived = linesField(field(kFieldDerived));
        item.sentences = linesField(field(kFieldSentences));
        for (const QString *f : {&item.expression, &item.translation, &item.comment, &item.derived, &item.sentences})
            if (f->size() > kMaxFieldLength) {
                result.items.clear();
                result.error = {QStringLiteral("[Vocabulary Messages]msgFieldTooLong"), table.lines[r],
                                QString::number(kMaxFieldLength)};
                return result;
            }
        if (item.expression.isEmpty()) {
            ++skipped;
            continue;
        }
        result.items.push_back(std::move(item));
    }
    // The table's own notes come first, then the ignored columns, then the skipped rows.
    result.notes = table.notes;
    const QStringList names = skipHeader && !table.rows.empty() ? table.rows.front() : table.columnNames;
    QStringList left;
    // A column without a name is shown by its 1-based number: index 2 with an empty name becomes
    // "#3".
    for (int c = 0; c < columns; ++c)
        if (unmappedFilled[size_t(c)])
            left << (c < names.size() && !names.at(c).trimmed().isEmpty() ? names.at(c).trimmed()
                                                                          : QLatin1Char('#') + QString::number(c + 1));
    if (!left.isEmpty())
        result.notes << ImportMessage{QStringLiteral("[Vocabulary Messages]msgColumnsIgnored"), left.size(),
                                      left.join(QLatin1String(", "))};
    if (skipped > 0)
        result.notes << ImportMessage{QStringLiteral("[Vocabulary Messages]msgRowsSkipped"), skipped, QString()};
    // Repeats are dropped last, after the skipped count is taken, so the notes do not count them.
    removeRepeatedItems(result.items);
    return result;
}

qsizetype removeRepeatedItems(std::vector<GlossaryEntry> &items)
{
    QSet<QString> seen;
    seen.reserve(qsizetype(items.size()));
    // Joining the fields with U+0000 keeps the keys of ("ab", "c") and ("a", "bc") apart.
    const QChar gap(0); // no field holds it
    auto kept = items.begin();
    // Compacts in place. The first of each identical record moves down to kept, order is kept, and
    // the tail is erased. Items A, B, A leave A, B and return 1. The comparison is exact and
    // case-sensitive.
    for (auto it = items.begin(); it != items.end(); ++it) {
        QString key =
            it->expression + gap + it->derived + gap + it->translation + gap + it->comment + gap + it->sentences;
        if (seen.contains(key))
            continue;
        seen.insert(std::move(key));
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    const qsizetype removed = items.end() - kept;
    items.erase(kept, items.end());
    return removed;
}

void stampImported(std::vector<GlossaryEntry> &items, const QString &userName, DateTime now)
{
    // Every item gets the same name as author and modifier, and the same time as created and
    // modified.
    for (GlossaryEntry &item : items) {
        item.author = userName;
        item.modifier = userName;
        item.created = now;
        item.modified = now;
    }
}

} // namespace verbo
