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
    TZefStream s(bytes);
    const TZefDatabaseInfo h = ReadHeader(s);
    const qsizetype start = s.position();
    auto again = [&] { s.seek(start); };
    ReadRecords<TKtGlossary>(s, h.count, kGlossaryRecordMinSize, ReadGlossaryRecord);
    again();
    ReadRecords<TZefNoteCat>(s, h.count, kNoteCatMinSize, ReadNoteCat);
    again();
    ReadRecords<TZefBookCat>(s, h.count, kBookCatMinSize, ReadBookCat);
    again();
    ReadRecords<TZefVoiceCat>(s, h.count, kVoiceCatMinSize, ReadVoiceCat);
    again();
    ReadRecords<TZefConfigCat>(s, h.count, kConfigCatMinSize, ReadConfigCat);
    again();
    // The learning file: a second header, then days and items.
    const TZefDatabaseInfo b = ReadHeader(s);
    ReadRecords<TZefLearnDay>(s, h.count, kLearnDaySize, ReadLearnDay);
    ReadRecords<TZefLearnItem>(s, b.count, kLearnItemSize, ReadLearnItem);
    again();
    // Exported notes and pages: one entry, then a preview, a fingerprint and documents.
    ReadNoteCat(s);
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
    TZefStream stream;
    if (LoadDataFile(scratchFile(), stream, QByteArray(), true))
        readEveryKind(stream.data());
    return 0;
}
