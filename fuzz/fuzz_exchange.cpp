// Feeds arbitrary bytes to the glossary exchange file reader (.vrx). Nothing may crash,
// hang or grow beyond the input's bounds; every item it takes holds only characters XML
// allows (no control character, however it was written) and fits the glossary file.
#include "workspace/exchange.h"
#include "workspace/glossarytext.h"

#include <cstdint>
#include <cstdlib>

using namespace verbo;

namespace {

bool cleanText(const QString &text)
{
    for (QChar c : text)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) ||
            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return false;
    return text.size() <= kMaxFieldLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const ExchangeUser user{QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("Fuzz")};
    TransferList list;
    const int result = list.parseGlossaryData(input, user);
    if (result < 0 && !list.items.empty())
        std::abort();
    for (const GlossaryEntry &item : list.items) {
        if (item.expression.isEmpty())
            std::abort();
        for (const QString *text :
             {&item.expression, &item.translation, &item.derived, &item.comment, &item.sentences, &item.author})
            if (!cleanText(*text))
                std::abort();
        // The row the transfer window shows for it.
        showInvisibleCharacters(item.expression);
    }
    // A second read of the same bytes adds nothing.
    if (result > 0 && list.parseGlossaryData(input, user) != 0)
        std::abort();
    return 0;
}
