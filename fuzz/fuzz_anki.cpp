// Feeds arbitrary bytes to the Anki notes text reader (import-anki and the workspace's Anki
// import) and its HTML reduction. Nothing may crash, hang or grow beyond the input's bounds;
// what it takes holds no control character, and what the writer makes of the items reads
// back the same.
#include "workspace/ankitext.h"
#include "workspace/glossarytext.h"

#include <cstdint>
#include <cstdlib>

using namespace verbo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString reduced = ankiHtmlToText(QString::fromUtf8(input));
    if (reduced.size() > qsizetype(size) * 2 + 2)
        std::abort();
    const VocabularyTable table = readAnkiText(input, TextEncoding::Auto);
    if (!table.error.isEmpty() && !table.rows.empty())
        std::abort();
    const ImportResult result = tableToItems(table, table.mapping, false);
    for (const GlossaryEntry &item : result.items)
        for (const QString *text : {&item.expression, &item.translation, &item.comment, &item.derived, &item.sentences})
            for (QChar c : *text)
                if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                    std::abort();
    if (result.items.empty())
        return 0;
    const VocabularyTable again = readAnkiText(writeAnkiText(result.items), TextEncoding::Utf8);
    const ImportResult back = tableToItems(again, again.mapping, false);
    if (!back.error.isEmpty() || back.items.size() != result.items.size())
        std::abort();
    for (size_t i = 0; i < back.items.size(); ++i)
        if (back.items[i].expression != result.items[i].expression ||
            back.items[i].translation != result.items[i].translation ||
            back.items[i].comment != result.items[i].comment || back.items[i].derived != result.items[i].derived ||
            back.items[i].sentences != result.items[i].sentences)
            std::abort();
    return 0;
}
