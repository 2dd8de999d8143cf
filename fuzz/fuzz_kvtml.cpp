// Feeds arbitrary bytes to the KVTML reader (import-kvtml and the workspace's KVTML import).
// Nothing may crash, hang, expand an entity or grow beyond the input's bounds; what it takes
// holds no control character, and what the writer makes of the items reads back the same.
#include "workspace/glossarytext.h"
#include "workspace/kvtml.h"

#include <cstdint>
#include <cstdlib>

using namespace verbo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const VocabularyTable table = readKvtml(input, QStringLiteral("EN"), QStringLiteral("HU"));
    if (!table.error.isEmpty() && !table.rows.empty())
        std::abort();
    const ImportResult result = tableToItems(table, table.mapping, false);
    for (const GlossaryEntry &item : result.items)
        for (const QString *text : {&item.expression, &item.translation, &item.comment, &item.sentences}) {
            if (text->size() > kMaxFieldLength)
                std::abort();
            for (QChar c : *text)
                if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                    std::abort();
        }
    if (result.items.empty())
        return 0;
    const VocabularyTable again =
        readKvtml(writeKvtml(result.items, nullptr, {QStringLiteral("EN"), QStringLiteral("English")},
                             {QStringLiteral("HU"), QStringLiteral("Hungarian")}, QStringLiteral("fuzz")),
                  QStringLiteral("EN"), QStringLiteral("HU"));
    const ImportResult back = tableToItems(again, again.mapping, false);
    if (!back.error.isEmpty() || back.items.size() != result.items.size())
        std::abort();
    for (size_t i = 0; i < back.items.size(); ++i)
        if (back.items[i].expression != result.items[i].expression ||
            back.items[i].translation != result.items[i].translation ||
            back.items[i].comment != result.items[i].comment || back.items[i].sentences != result.items[i].sentences)
            std::abort();
    return 0;
}
