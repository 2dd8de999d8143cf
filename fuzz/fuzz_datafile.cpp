// Feeds arbitrary bytes to the data file loader and, as a plain record stream, to the
// readers of every record kind. Nothing may crash, hang or grow beyond the input's bounds.
#include "core/datafile.h"
#include "learning/learningfile.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace verbo;

namespace {

QString scratchFile()
{
    static const QString path = []() -> QString {
        const char *dir = std::getenv("TMPDIR");
        return QString::fromLocal8Bit(dir ? dir : "/tmp") + QStringLiteral("/verbo-fuzz-%1.vrs").arg(::getpid());
    }();
    return path;
}

void readEveryKind(const QByteArray &bytes)
{
    RecordStream s(bytes);
    const FileHeader h = readHeader(s);
    const qsizetype start = s.position();
    auto again = [&] { s.seek(start); };
    readRecords<GlossaryEntry>(s, h.count, kGlossaryRecordMinSize, readGlossaryRecord);
    again();
    readRecords<NoteCatalogEntry>(s, h.count, kNoteCatMinSize, readNoteCat);
    again();
    readRecords<PageCatalogEntry>(s, h.count, kBookCatMinSize, readBookCat);
    again();
    readRecords<VoiceCatalogEntry>(s, h.count, kVoiceCatMinSize, readVoiceCat);
    again();
    readRecords<ConfigEntry>(s, h.count, kConfigCatMinSize, readConfigCat);
    again();
    // The learning file: a second header, then days and items.
    const FileHeader b = readHeader(s);
    readRecords<LearningDay>(s, h.count, kLearnDaySize, readLearnDay);
    readRecords<LearningItem>(s, b.count, kLearnItemSize, readLearnItem);
    again();
    // Exported notes and pages: one entry, then a preview, a fingerprint and documents.
    readNoteCat(s);
    s.readWide();
    s.readAnsi();
    s.readBlob();
    s.readBlob();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    readEveryKind(input);

    // The same bytes as a file on disk.
    {
        QFile f(scratchFile());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(input);
    }
    RecordStream stream;
    if (loadDataFile(scratchFile(), stream, QByteArray(), true))
        readEveryKind(stream.data());
    return 0;
}
