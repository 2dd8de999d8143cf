// Tab-separated glossary lines, the plain format other vocabulary tools read and write:
// expression, translation, comment, derived forms, sentences. Inside a field a line break
// is written "\n", a tab "\t", a carriage return "\r" and a backslash "\\".
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace verbo {

// One line per record (UTF-8, LF after each line); multi-line fields without their last
// line break.
QByteArray glossaryToTsv(const std::vector<GlossaryEntry> &records);

struct TsvResult {
    std::vector<GlossaryEntry> items; // fields trimmed and line-normalised like typed ones
    int skipped = 0; // lines without an expression
    QString error; // why the text was refused (items then empty)
};

// Reads tab-separated lines. Empty lines and lines starting with "#" are passed over;
// missing trailing fields are empty; a sixth field or more is refused. Invalid UTF-8, a
// control character other than tab, line feed and carriage return, a field too long for
// the glossary file, or text beyond maxBytes refuses the whole text.
TsvResult parseGlossaryTsv(const QByteArray &text, qsizetype maxBytes = 256ll * 1024 * 1024);

QString escapeTsvField(const QString &field);
QString unescapeTsvField(const QString &field);

} // namespace verbo
