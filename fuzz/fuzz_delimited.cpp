// Feeds arbitrary bytes to the tab-separated glossary reader (import-tsv). Nothing may
// crash, hang or grow beyond the input's bounds; a text it takes yields items with an
// expression, no control character but line breaks and tabs, and fields the glossary file
// can hold; what export-tsv writes of them is read again without an error.
#include "workspace/glossarytext.h"
#include "workspace/glossarytsv.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const TsvResult result = parseGlossaryTsv(input);
    if (!result.error.isEmpty() && !result.items.empty())
        std::abort();
    for (const GlossaryEntry &item : result.items) {
        if (item.expression.isEmpty())
            std::abort();
        for (const QString *text : {&item.expression, &item.translation, &item.comment, &item.derived, &item.sentences})
            if (!cleanText(*text))
                std::abort();
    }
    // What export-tsv writes of them reads back without an error.
    if (!result.items.empty() && !parseGlossaryTsv(glossaryToTsv(result.items)).error.isEmpty())
        std::abort();
    return 0;
}
