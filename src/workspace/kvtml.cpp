/*
 * Reads and writes KVTML 2 vocabulary files through pugixml. readKvtml checks the size and the raw
 * bytes first, parses while keeping the DOCTYPE, and refuses entity declarations and foreign
 * roots. It then turns each identifier into three columns and each entry into a row, and ends with
 * a suggested mapping; a LineCounter turns parser offsets into the line numbers of its messages.
 * writeKvtml builds a new document with two identifiers, 0 for the target and 1 for the native
 * language, and one entry per selected record. It saves the document indented as UTF-8.
 */
#include "workspace/kvtml.h"

#include <pugixml.hpp>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace verbo {

namespace {

// The text of the node's first character-data child, read as UTF-8; a missing child gives the
// empty string.
QString nodeText(const pugi::xml_node &node) { return QString::fromUtf8(node.child_value()); }

bool sameLanguage(const QString &locale, const QString &code)
{
    // Only the first two characters count, case-insensitively, so locale "en_GB" matches code
    // "EN". An empty code matches nothing, so an unset target or native language never picks a
    // column.
    return !code.isEmpty() && locale.left(2).compare(code.left(2), Qt::CaseInsensitive) == 0;
}

// Counts containers at every depth below parent: two containers, one of them holding a third, give
// 3.
int countContainers(const pugi::xml_node &parent)
{
    int n = 0;
    for (pugi::xml_node c = parent.child("container"); c; c = c.next_sibling("container"))
        n += 1 + countContainers(c);
    return n;
}

// Counts line feeds of bytes up to offsets that only grow.
struct LineCounter {
    // Held by reference, not copied, so the bytes must outlive the counter.
    const QByteArray &bytes;
    qsizetype at = 0;
    qsizetype line = 1;

    // Returns the 1-based line of offset by counting line feeds only between the last offset asked
    // for and this one. Rising offsets in document order therefore cost one pass over the bytes in
    // all. An earlier offset restarts the count from the beginning.
    qsizetype lineOf(qsizetype offset)
    {
        // Offsets outside the bytes are pinned to their ends.
        offset = std::clamp<qsizetype>(offset, 0, bytes.size());
        if (offset < at) {
            at = 0;
            line = 1;
        }
        line += std::count(bytes.constBegin() + at, bytes.constBegin() + offset, '\n');
        at = offset;
        return line;
    }
};

} // namespace

VocabularyTable readKvtml(const QByteArray &bytes, const QString &targetCode, const QString &nativeCode)
{
    VocabularyTable table;
    // Checked before the general limits, which are larger; the detail is the limit in MiB, 64.
    if (bytes.size() > kMaxKvtmlFileSize) {
        table.error = {QStringLiteral("[Vocabulary Messages]msgFileTooLarge"), 0,
                       QString::number(kMaxKvtmlFileSize / (1024 * 1024))};
        return table;
    }
    // Overlong lines are refused here too, before any tree is built.
    if (const ImportMessage m = checkImportBytes(bytes); !m.isEmpty()) {
        table.error = m;
        return table;
    }
    LineCounter lines{bytes};
    pugi::xml_document doc;
    // Entities are never expanded beyond the five predefined ones and character references;
    // the DOCTYPE is kept to be checked.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_doctype);
    // The parser's offset of the failure becomes the line number of the message.
    if (!parsed) {
        table.error = {QStringLiteral("[Vocabulary Messages]msgXmlError"), lines.lineOf(qsizetype(parsed.offset)),
                       QString::fromUtf8(parsed.description())};
        return table;
    }
    // Any DOCTYPE whose text contains ENTITY refuses the file, whether or not the entities are
    // ever used.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype && std::strstr(n.value(), "ENTITY")) {
            table.error = {QStringLiteral("[Vocabulary Messages]msgXmlEntities"), lines.lineOf(n.offset_debug()),
                           QString()};
            return table;
        }
    const pugi::xml_node root = doc.document_element();
    const QString version = QString::fromUtf8(root.attribute("version").value());
    // Only a kvtml root whose version begins with 2 is read: "2.0" passes, while "1.0" and a
    // missing version do not.
    if (std::strcmp(root.name(), "kvtml") != 0 || !version.startsWith(QLatin1Char('2'))) {
        table.error = {QStringLiteral("[Vocabulary Messages]msgNotKvtml"), 0, QString()};
        return table;
    }

    QHash<QString, int> languageOf; // identifier id -> position
    QStringList locales;
    for (pugi::xml_node id = root.child("identifiers").child("identifier"); id; id = id.next_sibling("identifier")) {
        const QString key = QString::fromUtf8(id.attribute("id").value());
        // A repeated identifier id keeps its first declaration; the later ones add no columns.
        if (languageOf.contains(key))
            continue;
        QString name = nodeText(id.child("name")).trimmed();
        const QString locale = nodeText(id.child("locale")).trimmed();
        // An unnamed language is called by its locale, or by "#" and its id when the locale is
        // empty too, so every column has a name.
        if (name.isEmpty())
            name = locale.isEmpty() ? QStringLiteral("#") + key : locale;
        // The language's position times three is the column of its text; its comment and example
        // follow.
        languageOf.insert(key, int(locales.size()));
        locales << locale;
        table.columnNames << name << name + QStringLiteral(": comment") << name + QStringLiteral(": example");
    }
    // A file without identifiers has no columns to read into.
    if (locales.isEmpty()) {
        table.error = {QStringLiteral("[Vocabulary Messages]msgNotKvtml"), 0, QString()};
        return table;
    }
    const int languages = int(locales.size());
    for (pugi::xml_node entry = root.child("entries").child("entry"); entry; entry = entry.next_sibling("entry")) {
        // The line is taken before the cells are read. Successive entries have growing offsets, so
        // the counter never rescans.
        const qsizetype line = lines.lineOf(entry.offset_debug());
        QStringList row;
        // Every row gets all the columns, left empty where the entry has no translation for a
        // language.
        for (int i = 0; i < languages * 3; ++i)
            row << QString();
        for (pugi::xml_node tr = entry.child("translation"); tr; tr = tr.next_sibling("translation")) {
            const auto it = languageOf.constFind(QString::fromUtf8(tr.attribute("id").value()));
            // Translations naming no declared identifier are dropped; a second translation for the
            // same identifier overwrites the first.
            if (it == languageOf.constEnd())
                continue;
            const int base = *it * 3;
            row[base] = nodeText(tr.child("text"));
            row[base + 1] = nodeText(tr.child("comment"));
            QStringList examples;
            for (pugi::xml_node ex = tr.child("example"); ex; ex = ex.next_sibling("example"))
                examples << nodeText(ex);
            // Several examples become one cell, one example per line.
            row[base + 2] = examples.join(QLatin1Char('\n'));
        }
        for (const QString &cell : std::as_const(row))
            if (ImportMessage m = findControlCharacter(cell, line); !m.isEmpty()) {
                table.rows.clear();
                table.lines.clear();
                table.error = m;
                return table;
            }
        table.rows.push_back(std::move(row));
        table.lines.push_back(line);
    }
    // Containers at every depth count towards the note; their grouping of entries is not kept.
    if (const int lessons = countContainers(root.child("lessons")); lessons > 0)
        table.notes << ImportMessage{QStringLiteral("[Vocabulary Messages]msgLessonsIgnored"), lessons, QString()};

    // Without a target match, the first language gives the expression.
    int expression = 0;
    for (int i = 0; i < languages; ++i)
        if (sameLanguage(locales.at(i), targetCode)) {
            expression = i;
            break;
        }
    int translation = -1;
    for (int i = 0; i < languages; ++i)
        if (i != expression && sameLanguage(locales.at(i), nativeCode)) {
            translation = i;
            break;
        }
    // With no native match, the translation falls back to the first language that is not the
    // expression. With only one language there is none, and the field stays unmapped. Example:
    // locales de, en, fr with target "fr" and native "it" give expression 2 (columns 6, 7, 8) and
    // translation 0 (column 0).
    if (translation < 0 && languages > 1)
        translation = expression == 0 ? 1 : 0;
    table.mapping = kNoMapping;
    table.mapping[kFieldExpression] = expression * 3;
    table.mapping[kFieldComment] = expression * 3 + 1;
    table.mapping[kFieldSentences] = expression * 3 + 2;
    if (translation >= 0)
        table.mapping[kFieldTranslation] = translation * 3;
    return table;
}

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

// Drops every trailing CR and LF, then turns each CRLF into LF, so "a\r\nb\r\n" becomes "a\nb"; a
// lone CR inside the text stays.
QString withoutLastLineBreak(const QString &text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// A language without a name is named by its code, and the locale is the code in lower case, so
// "EN" is written as "en".
void addIdentifier(pugi::xml_node identifiers, int id, const KvtmlLanguage &language)
{
    pugi::xml_node node = identifiers.append_child("identifier");
    node.append_attribute("id") = id;
    node.append_child("name").text() = utf8(language.name.isEmpty() ? language.code : language.name).c_str();
    node.append_child("locale").text() = utf8(language.code.toLower()).c_str();
}

} // namespace

QByteArray writeKvtml(const std::vector<GlossaryEntry> &records, const QSet<qint32> *ids, const KvtmlLanguage &target,
                      const KvtmlLanguage &native, const QString &title)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    // The DOCTYPE declares no entities, so readKvtml accepts the files written here.
    doc.append_child(pugi::node_doctype)
        .set_value("kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\"");
    pugi::xml_node root = doc.append_child("kvtml");
    root.append_attribute("version") = "2.0";
    pugi::xml_node info = root.append_child("information");
    info.append_child("generator").text() = "Verbosaurian";
    info.append_child("title").text() = utf8(title).c_str();
    pugi::xml_node identifiers = root.append_child("identifiers");
    addIdentifier(identifiers, 0, target);
    addIdentifier(identifiers, 1, native);
    pugi::xml_node entries = root.append_child("entries");
    int next = 0;
    for (const GlossaryEntry &r : records) {
        // A null ids writes every record; otherwise records outside the set are skipped.
        if (ids && !ids->contains(r.id))
            continue;
        pugi::xml_node entry = entries.append_child("entry");
        // Entry ids count the written entries from 0 and are not the records' own ids.
        entry.append_attribute("id") = next++;
        pugi::xml_node first = entry.append_child("translation");
        first.append_attribute("id") = 0;
        first.append_child("text").text() = utf8(r.expression).c_str();
        // Comment and example elements appear only when they have text; both text elements are
        // always written, even when empty.
        if (!r.comment.isEmpty())
            first.append_child("comment").text() = utf8(withoutLastLineBreak(r.comment)).c_str();
        if (!r.sentences.isEmpty())
            first.append_child("example").text() = utf8(withoutLastLineBreak(r.sentences)).c_str();
        pugi::xml_node second = entry.append_child("translation");
        second.append_attribute("id") = 1;
        second.append_child("text").text() = utf8(r.translation).c_str();
    }
    std::ostringstream out;
    // Indented with one space per level and written as UTF-8.
    doc.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace verbo
