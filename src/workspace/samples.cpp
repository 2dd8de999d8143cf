/*
 * Holds the table of built-in sample glossaries and turns one of them into a file in the transfer
 * folder. sampleGlossaries builds a translated entry for each ordered pair of sampleLanguages,
 * with numbers from translatedSampleResource, and then appends fixed entries. sampleFor looks for
 * the exact pair before the target's "*" entry, and sampleResourceFor and sampleKindFor report
 * what it finds. importSampleGlossary reads the compressed Qt resource through sampleGlossaryData,
 * which inflates it with zlib, and writes the result with QSaveFile under a name built from the
 * target code and a clock tick. Each table is a function-local static, built on its first call.
 */
#include "workspace/samples.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <zlib.h>

namespace verbo {

namespace {

// A sample never inflates beyond this; a larger result means a damaged resource.
constexpr qsizetype kMaxSampleSize = 16 * 1024 * 1024;

// Inflates a whole zlib stream in 64 KiB steps, appending each step's output. The data is returned
// only when inflate reports the end of the stream. A failed init, an inflate error, more than
// kMaxSampleSize bytes or input that runs out before the end all give an empty array.
QByteArray inflateZlib(const QByteArray &compressed)
{
    // Zero-initialised so zalloc, zfree and opaque are null, which makes zlib use its default
    // allocators.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    QByteArray out;
    char buffer[65536];
    // zlib's next_in is declared non-const, so the const is cast away; inflate only reads through
    // this pointer.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    int rc = Z_OK;
    // Each pass hands zlib the whole buffer again as fresh output room. Z_STREAM_END, or any error
    // code set below, ends the loop.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // What this pass produced is the buffer size minus the room left, e.g. 65536 - 1000 =
        // 64536 bytes.
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        // The limit is checked after each append, so the output may pass kMaxSampleSize by up to
        // one buffer before the stream is rejected as damaged.
        if (out.size() > kMaxSampleSize) {
            rc = Z_MEM_ERROR;
            break;
        }
        // All input used, output room left and still no stream end means the stream stops short.
        // Setting a data error makes the function return empty rather than a partial glossary.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    // Reached on every path after a successful inflateInit, so zlib's internal state is always
    // released.
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Accepts two or three ASCII letters of either case, e.g. "EN" or "deu". "E1", "ENGL" and an empty
// string fail. The static expression is compiled once.
bool isLanguageCode(const QString &code)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]{2,3}$"));
    return re.match(code).hasMatch();
}

} // namespace

// The order is significant: translatedSampleResource derives resource numbers from these
// positions.
const QStringList &sampleLanguages()
{
    static const QStringList languages = {QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("ES"),
                                          QStringLiteral("FR"), QStringLiteral("HU"), QStringLiteral("IT")};
    return languages;
}

// Worked example: target "DE" (index 1) and native "FR" (index 3) give 4200 + 2*10 + 4 = 4224. An
// unknown code, or the same language twice, gives 0.
int translatedSampleResource(const QString &target, const QString &native)
{
    // 42TN: T and N are the languages' places in sampleLanguages(), counted from 1.
    const qsizetype t = sampleLanguages().indexOf(target), n = sampleLanguages().indexOf(native);
    if (t < 0 || n < 0 || t == n)
        return 0;
    return 4200 + int(t + 1) * 10 + int(n + 1);
}

const std::vector<SampleGlossary> &sampleGlossaries()
{
    // Built by a lambda that runs once. With six languages, the nested loops add 6*6 - 6 = 30
    // translated pairs, target-major, before the fixed entries.
    static const std::vector<SampleGlossary> table = [] {
        std::vector<SampleGlossary> samples;
        for (const QString &target : sampleLanguages())
            for (const QString &native : sampleLanguages())
                if (target != native)
                    samples.push_back({target + QLatin1Char('|') + native, translatedSampleResource(target, native),
                                       SampleKind::Translations});
        // The fixed entries come after the generated ones. The lookup tries every exact key before
        // any "*" key, so their place in the vector does not change the result.
        samples.push_back({QStringLiteral("EN|RU"), 4002, SampleKind::Translations});
        // Explanations in the language learned, for learners of a pair without translations.
        samples.push_back({QStringLiteral("EN|*"), 4000, SampleKind::Explanations});
        samples.push_back({QStringLiteral("DE|*"), 4004, SampleKind::Explanations});
        samples.push_back({QStringLiteral("ES|*"), 4006, SampleKind::Explanations});
        return samples;
    }();
    return table;
}

// Each row gives a resource number, its target and native codes, the action's object name and the
// caption shown for it.
const std::vector<ContributedGlossary> &contributedGlossaries()
{
    static const std::vector<ContributedGlossary> table = {
        {4103, QStringLiteral("EN"), QStringLiteral("ES"), QStringLiteral("spImportGlossary_ENES_1"),
         QStringLiteral("Travel and Everyday English by Lucía Ferrer")},
        {4104, QStringLiteral("EN"), QStringLiteral("ES"), QStringLiteral("spImportGlossary_ENES_2"),
         QStringLiteral("English Idioms and Slang by Tomás Arriaga (!)")},
        {4102, QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("spImportGlossary_ENHU_1"),
         QStringLiteral("Work and Office English by Zsófia Kertész")},
    };
    return table;
}

namespace {

// Two passes, so an exact pair always wins over the target's "*" entry. Examples: "EN","RU" finds
// 4002; "EN","PL" falls back to "EN|*" (4000); "FR","PL" finds nothing. The pointer refers into
// the static table and stays valid.
const SampleGlossary *sampleFor(const QString &target, const QString &native)
{
    const QString exact = target + QLatin1Char('|') + native;
    const QString any = target + QLatin1String("|*");
    for (const SampleGlossary &sample : sampleGlossaries())
        if (sample.key == exact)
            return &sample;
    for (const SampleGlossary &sample : sampleGlossaries())
        if (sample.key == any)
            return &sample;
    return nullptr;
}

} // namespace

int sampleResourceFor(const QString &target, const QString &native)
{
    const SampleGlossary *sample = sampleFor(target, native);
    return sample ? sample->resource : 0;
}

SampleKind sampleKindFor(const QString &target, const QString &native)
{
    const SampleGlossary *sample = sampleFor(target, native);
    return sample ? sample->kind : SampleKind::None;
}

// For example, resource 4224 becomes ":/samples/4224.vrx.z".
QString sampleResourcePath(int resource) { return QStringLiteral(":/samples/%1.vrx.z").arg(resource); }

// A resource that cannot be opened and one that fails to inflate both give an empty array;
// importSampleGlossary reports either as damaged.
QByteArray sampleGlossaryData(int resource)
{
    QFile file(sampleResourcePath(resource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return inflateZlib(file.readAll());
}

// Takes the tick from the milliseconds since the reference of a freshly started QElapsedTimer. The
// overload below takes the tick as an argument, so callers can fix the file name.
QString importSampleGlossary(const QString &target, const QString &native, int resource, const QString &transferDir,
                             QString *error)
{
    QElapsedTimer clock;
    clock.start();
    return importSampleGlossary(target, native, resource, transferDir, clock.msecsSinceReference(), error);
}

QString importSampleGlossary(const QString &target, const QString &native, int resource, const QString &transferDir,
                             qint64 tickMs, QString *error)
{
    // Resource 0 asks for the pair's own sample. If the lookup also gives 0, there is nothing to
    // import, and no error text is set.
    if (resource == 0)
        resource = sampleResourceFor(target, native);
    // The code becomes part of a file name: only plain letters may get there.
    if (resource == 0 || !isLanguageCode(target))
        return {};
    const QByteArray data = sampleGlossaryData(resource);
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("The sample glossary %1 is damaged.").arg(resource);
        return {};
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(transferDir)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1.").arg(transferDir);
        return {};
    }
    // Only the last four digits of the tick are used, e.g. tick 1234567 with target "DE" gives
    // sample_glossary_DE_4567.vrx.
    const QString path =
        QDir(transferDir).filePath(QStringLiteral("sample_glossary_%1_%2.vrx").arg(target).arg(tickMs % 10000));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit() puts it in place. A failed open, a
    // short write or a failed commit leaves no partial file at path.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return path;
}

} // namespace verbo
