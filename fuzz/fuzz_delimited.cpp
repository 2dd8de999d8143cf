// Feeds arbitrary bytes to the delimited text reader (import-csv, import-tsv and the CSV
// import of the workspace). Nothing may crash, hang or grow beyond the input's bounds; a
// text it takes yields items with an expression, no control character but line breaks and
// tabs, and fields the glossary file can hold; what export-csv writes of them reads back
// the same.
#include "workspace/delimitedtext.h"
#include "workspace/glossarytext.h"

#include <cstdint>
#include <cstdlib>

using namespace verbo;

namespace {

bool cleanText(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return text.size() <= kMaxFieldLength;
}

bool sameItems(const std::vector<GlossaryEntry> &a, const std::vector<GlossaryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].expression != b[i].expression || a[i].translation != b[i].translation ||
            a[i].comment != b[i].comment || a[i].derived != b[i].derived || a[i].sentences != b[i].sentences)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (TextEncoding encoding : {TextEncoding::Auto, TextEncoding::Latin1}) {
        const VocabularyTable table = readDelimitedText(input, QChar(), encoding);
        if (!table.error.isEmpty() && !table.rows.empty())
            std::abort();
        if (table.rows.size() != table.lines.size())
            std::abort();
        const ImportResult result = tableToItems(table, table.mapping, table.firstRowIsHeader);
        if (!result.error.isEmpty() && !result.items.empty())
            std::abort();
        for (const GlossaryEntry &item : result.items) {
            if (item.expression.isEmpty())
                std::abort();
            for (const QString *text :
                 {&item.expression, &item.translation, &item.comment, &item.derived, &item.sentences})
                if (!cleanText(*text))
                    std::abort();
        }
        if (result.items.empty())
            continue;
        for (QChar delimiter : {QChar(u','), QChar(u'\t')}) {
            const VocabularyTable again =
                readDelimitedText(writeDelimitedText(result.items, delimiter), delimiter, TextEncoding::Utf8);
            if (!again.error.isEmpty() || !sameItems(tableToItems(again, again.mapping, true).items, result.items))
                std::abort();
        }
    }
    return 0;
}
