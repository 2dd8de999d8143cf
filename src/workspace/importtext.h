// What every vocabulary text import shares: reading a file with bounded memory, telling its
// encoding from its byte order mark (or the learner's choice), messages with their line
// numbers, and the table of rows that the column mapping turns into glossary items.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace verbo {

// A message of an import or export: a localisation key whose first "%d" takes number and
// whose first "%s" takes detail. An empty key is no message.
struct ImportMessage {
    QString key;
    qsizetype number = 0;
    QString detail;

    bool isEmpty() const { return key.isEmpty(); }
};

// The message's text, looked up with text (the program's localText) and filled in.
QString importMessageText(const ImportMessage &message, const std::function<QString(const QString &)> &text);

// The largest vocabulary file read, and the longest physical line accepted in one.
constexpr qint64 kMaxImportFileSize = 256ll * 1024 * 1024;
constexpr qsizetype kMaxImportLineBytes = 4 * 1024 * 1024;

// Reads a file (or "-" for the standard input) in pieces: a line longer than
// kMaxImportLineBytes or a file beyond kMaxImportFileSize stops the reading with a message,
// so an absurd file never fills the memory. False with *error when refused.
bool readImportFile(const QString &path, QByteArray *bytes, ImportMessage *error);
// The same checks on bytes already in memory; an empty message when they pass.
ImportMessage checkImportBytes(const QByteArray &bytes);

// Auto: a UTF-8 or UTF-16 byte order mark decides, otherwise UTF-8.
enum class TextEncoding { Auto, Utf8, Latin1 };
// "utf-8", "latin-1" (also "iso-8859-1", "latin1") or "auto"; false for anything else.
bool parseTextEncoding(const QString &name, TextEncoding *encoding);

struct DecodedText {
    QString text; // without the byte order mark
    ImportMessage error;
};
// Decodes bytes. Invalid UTF-8 (with no declared encoding) is refused with the line
// holding it; so is a control character other than tab, line feed and carriage return.
DecodedText decodeImportText(const QByteArray &bytes, TextEncoding encoding);

// Where the text of the first control character of text (not tab, LF, CR) is, or an empty
// message when there is none; line numbers start at firstLine.
ImportMessage findControlCharacter(const QString &text, qsizetype firstLine = 1);

// The glossary fields a column can be mapped onto.
enum ImportField : int { kFieldExpression, kFieldTranslation, kFieldComment, kFieldDerived, kFieldSentences };
constexpr int kImportFieldCount = 5;
// For every field, the column it is read from (-1: none).
using ColumnMapping = std::array<int, kImportFieldCount>;
constexpr ColumnMapping kNoMapping = {-1, -1, -1, -1, -1};

// Rows read from a vocabulary file, before they become glossary items.
struct VocabularyTable {
    std::vector<QStringList> rows;
    std::vector<qsizetype> lines; // the line on which each row starts
    QStringList columnNames; // names the file gives its columns (may be empty)
    bool firstRowIsHeader = false; // a guess for delimited text: rows[0] names the columns
    ColumnMapping mapping = kNoMapping; // the suggested mapping
    QList<ImportMessage> notes; // what the reader left out
    ImportMessage error; // the file is refused (rows then empty)

    int columnCount() const;
};

// The field a column name stands for ("Expression", "Back", "Examples", ...), or -1.
int fieldForColumnName(const QString &name);
// Maps named columns onto their fields, and the unnamed rest by position in the order
// expression, translation, comment, derived forms, sentences.
ColumnMapping suggestMapping(const QStringList &names, int columnCount);

struct ImportResult {
    std::vector<GlossaryEntry> items;
    QList<ImportMessage> notes; // columns left out, lines without an expression, ...
    ImportMessage error; // nothing may be imported (items then empty)
};

// Turns the rows (without the first one when skipHeader) into items with the mapping:
// fields trimmed and line-normalised as typed ones are; a row without an expression is
// left out and counted, a row that repeats an earlier one in every field is listed once;
// non-empty columns no field reads are named in a note. A field
// longer than the glossary can hold refuses the whole file.
ImportResult tableToItems(const VocabularyTable &table, const ColumnMapping &mapping, bool skipHeader);

// Removes the items that repeat an earlier one in every text field; returns how many went.
qsizetype removeRepeatedItems(std::vector<GlossaryEntry> &items);

// Stamps author, modifier and times on imported items.
void stampImported(std::vector<GlossaryEntry> &items, const QString &userName, DateTime now);

} // namespace verbo
