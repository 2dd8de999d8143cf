// Feeds arbitrary bytes to the language file reader (.lng, which a learner may drop into
// the language folder) and loads them as a language. Nothing may crash, hang or grow
// beyond the input's bounds; every entry it takes has a "[Section]name" key and a text.
#include "core/localisation.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace verbo;

namespace {

QString scratchFolder()
{
    static const QString folder = [] {
        const char *dir = std::getenv("TMPDIR");
        const QString path =
            QString::fromLocal8Bit(dir ? dir : "/tmp") + QStringLiteral("/verbo-fuzz-lng-%1").arg(::getpid());
        QDir().mkpath(path);
        setLanguageFolders({path});
        setMissingKeyHandler([](const QString &) {});
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<LanguageEntry> entries = parseLanguageText(input);
    for (const LanguageEntry &e : entries)
        if (!e.first.startsWith(QLatin1Char('[')) || !e.first.contains(QLatin1Char(']')) || e.second.isEmpty())
            std::abort();

    // The same bytes as a language of the learner's own, laid over English.
    {
        QFile f(scratchFolder() + QStringLiteral("/ZZ.lng"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(input);
    }
    loadLanguage(QStringLiteral("ZZ"));
    localText(QStringLiteral("[Common Messages]msgErrorOccured"));
    firstDayOfWeek();
    calendarDayHeaders();
    for (int month = 0; month <= 13; ++month)
        monthName(month);
    return 0;
}
