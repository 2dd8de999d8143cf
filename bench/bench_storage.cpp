// Speed and memory of the data files with a glossary of 100,000 expressions: saving and
// loading against the bare compression and cipher work on the same bytes, the peak
// memory while saving, and the learning-state housekeeping at scale.
#include "core/cipher.h"
#include "core/compression.h"
#include "core/datafile.h"
#include "learning/learningstate.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <random>
#include <time.h>

// ---- heap accounting: every malloc of the process goes through here ---------------------
extern "C" {
// The glibc allocator entry points, which the replacements below call so they can wrap malloc and
// free without calling themselves.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {
// Counted only while a peak is being measured, so that timings stay unaffected.
std::atomic<bool> g_counting{false};
// g_heap is the running total of usable bytes counted since the last reset, and g_peak is the
// highest total seen; the save benchmark resets both to zero before a measured save.
std::atomic<long long> g_heap{0}, g_peak{0};
// Adds delta to the running total, then raises the peak with a compare-exchange loop, which
// reloads peak on failure and stops once the stored peak is at least now. For example, a total of
// 100 plus 50 gives 150, which replaces a peak of 120.
void account(long long delta)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const long long now = g_heap.fetch_add(delta) + delta;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

extern "C" {
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    // Counts malloc_usable_size rather than n, so the later free subtracts exactly what was added.
    if (p && g_counting.load(std::memory_order_relaxed))
        account((long long)malloc_usable_size(p));
    return p;
}
void *calloc(size_t a, size_t b)
{
    void *p = __libc_calloc(a, b);
    if (p)
        account((long long)malloc_usable_size(p));
    return p;
}
void *realloc(void *old, size_t n)
{
    // The old block's size is read before the call because realloc may free or move it, and only
    // the difference is counted: 24 usable bytes grown to 40 adds 16. When realloc(old, 0) returns
    // null, the old block was released, so its size is subtracted.
    const long long before = old ? (long long)malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    if (p)
        account((long long)malloc_usable_size(p) - before);
    else if (n == 0 && old)
        account(-before);
    return p;
}
void free(void *p)
{
    // The size must be read before __libc_free, because it cannot be read from a freed block.
    if (p && g_counting.load(std::memory_order_relaxed))
        account(-(long long)malloc_usable_size(p));
    __libc_free(p);
}
void *memalign(size_t alignment, size_t n)
{
    void *p = __libc_memalign(alignment, n);
    if (p)
        account((long long)malloc_usable_size(p));
    return p;
}
// Goes through memalign so these blocks are counted the same way.
void *aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void **out, size_t alignment, size_t n)
{
    // On failure, returns ENOMEM and leaves *out unchanged, as posix_memalign does.
    void *p = memalign(alignment, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}

using namespace verbo;

namespace {

// The size of the generated glossary and the record count written in its header.
constexpr int kExpressions = 100000;

// Makes repeatable pseudo-text from a seeded mt19937: the same seed gives the same strings in the
// same order.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : m_rng(seed) {}
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }
    QString text(int minLength, int maxLength)
    {
        static const char16_t *syllables[] = {u"ka",  u"ter", u"ös", u"man", u"li", u"gé", u"wor", u"sch",
                                              u"ung", u"ba",  u"ná", u"rei", u"tö", u"el", u"fi",  u"que"};
        // Syllables, plus a space about one time in five, are appended until the length is
        // reached. The result is then cut to the exact length, since the last syllable can
        // overshoot. The reserve of four covers a three-letter syllable and a space.
        const int length = between(minLength, maxLength);
        QString out;
        out.reserve(length + 4);
        while (out.size() < length) {
            out += QString::fromUtf16(syllables[between(0, 15)]);
            if (between(0, 4) == 0)
                out += QLatin1Char(' ');
        }
        out.truncate(length);
        return out;
    }
    QString lines(int count, int minLength, int maxLength)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << text(minLength, maxLength);
        // Lines are joined with CRLF, the separator the multi-line fields use here.
        return list.join(QStringLiteral("\r\n"));
    }

private:
    std::mt19937 m_rng;
};

const std::vector<GlossaryEntry> &glossary()
{
    // Built once, on the first call, with seed 42 and shared by every benchmark. Every third
    // record gets sentences, every fifth gets derived forms and every fourth gets a comment, so
    // record 0 gets all three.
    static const std::vector<GlossaryEntry> records = [] {
        TextMaker make(42);
        std::vector<GlossaryEntry> out(kExpressions);
        for (int i = 0; i < kExpressions; ++i) {
            GlossaryEntry &g = out[std::size_t(i)];
            g.id = i + 1;
            g.expression = make.text(5, 40);
            g.translation = make.text(5, 60);
            if (i % 3 == 0)
                g.sentences = make.lines(make.between(2, 3), 20, 80);
            if (i % 5 == 0)
                g.derived = make.lines(make.between(1, 3), 5, 30);
            if (i % 4 == 0)
                g.comment = make.text(5, 80);
            g.author = QStringLiteral("Learner");
            g.modifier = QStringLiteral("Learner");
            // Creation times step by 0.01 from 45000, so the records differ in every field.
            g.created = 45000 + i * 0.01;
            g.modified = g.created + 1;
        }
        return out;
    }();
    return records;
}

// The serialized header and records without compression or cipher: the input for the bare
// comparison and the divisor of the memory ratio.
QByteArray recordStream()
{
    RecordStream s;
    FileHeader h = newHeader(kKindGlossary, 45000);
    h.count = kExpressions;
    writeHeader(s, h);
    for (const GlossaryEntry &g : glossary())
        writeGlossaryRecord(s, g);
    return s.data();
}

// Per-thread CPU clock, so time spent by other threads or processes is not counted.
double cpuNow()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time of f: the machines these run on are shared, so wall time says little.
template <class F>
double timeOf(F f)
{
    const double start = cpuNow();
    f();
    return cpuNow() - start;
}

// Saving the glossary (records to stream, deflate, cipher, atomic write) against deflate
// level 6 + Blowfish CBC of the same record stream. The phases are reported one by one:
// the snapshot (records to stream) is what a background save costs the interface thread.
void BM_SaveGlossary(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0.vrs"));
    const QByteArray plain = recordStream();
    double save = 0, bare = 0, snapshot = 0, deflate = 0, cipher = 0, write = 0;
    long long peak = 0;
    for (auto _ : state) {
        // Bare: deflate plus encipher of the ready-made stream, with no record conversion and no
        // file write.
        bare += timeOf([&] {
            QByteArray compressed;
            deflateData(plain, &compressed);
            benchmark::DoNotOptimize(encipherData(compressed));
        });
        FileHeader header = newHeader(kKindGlossary, 45000);
        save += timeOf([&] { saveGlossaryFile(path, header, glossary()); });

        RecordStream stream;
        // The save's phases are run again one at a time. Each phase feeds the next, so deflate
        // works on this snapshot's bytes.
        snapshot += timeOf([&] { stream = glossaryStream(header, glossary()); });
        QByteArray compressed;
        deflate += timeOf([&] { deflateData(stream.data(), &compressed); });
        cipher += timeOf([&] {
            Cipher c;
            c.encrypt(compressed.data(), std::size_t(compressed.size()));
        });
        write += timeOf([&] { writeFileAtomically(path, compressed); });

        // The same save again, with the heap counted.
        g_heap = 0;
        g_peak = 0;
        g_counting = true;
        saveGlossaryFile(path, header, glossary());
        g_counting = false;
        peak = std::max(peak, g_peak.load());
    }
    const double n = double(state.iterations());
    state.counters["stream_MB"] = plain.size() / 1e6;
    state.counters["ratio_to_bare"] = save / bare;
    // The peak heap as a multiple of the stream size: for example, 30 MB at peak over a 10 MB
    // stream gives 3.0.
    state.counters["peak_over_stream"] = double(peak) / double(plain.size());
    state.counters["save_ms"] = save / n * 1e3;
    state.counters["snapshot_ms"] = snapshot / n * 1e3;
    state.counters["deflate_ms"] = deflate / n * 1e3;
    state.counters["cipher_ms"] = cipher / n * 1e3;
    state.counters["write_ms"] = write / n * 1e3;
}
BENCHMARK(BM_SaveGlossary)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading it (read, decipher, inflate, records) against decipher + inflate of the same bytes.
void BM_LoadGlossary(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0.vrs"));
    FileHeader header = newHeader(kKindGlossary, 45000);
    // The file is written once before the loop, and its bytes are read back so the bare path
    // deciphers and inflates exactly what loading reads.
    saveGlossaryFile(path, header, glossary());
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray packed = file.readAll();
    double load = 0, bare = 0;
    for (auto _ : state) {
        bare += timeOf([&] {
            QByteArray plain;
            // The inflate limit comes from the packed size, as the loading path would bound it.
            inflateData(decipherData(packed), &plain, inflateLimitFor(packed.size()));
            benchmark::DoNotOptimize(plain);
        });
        // Declared outside the timed lambda so that freeing 100,000 records is not timed.
        std::vector<GlossaryEntry> records; // freed outside the timing
        FileHeader h;
        load += timeOf([&] {
            loadGlossaryFile(path, h, records, true);
            benchmark::DoNotOptimize(records);
        });
        // A short load would make the timing meaningless, so the run is reported as failed.
        if (records.size() != std::size_t(kExpressions))
            state.SkipWithError("the glossary did not load");
    }
    state.counters["file_MB"] = packed.size() / 1e6;
    state.counters["ratio_to_bare"] = load / bare;
    state.counters["load_ms"] = load / double(state.iterations()) * 1e3;
    state.counters["bare_ms"] = bare / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_LoadGlossary)->Unit(benchmark::kMillisecond)->Iterations(4);

// Minimal records with ids 1 to n, shuffled with a fixed seed so the glossary order does not
// follow the ids.
std::vector<GlossaryEntry> learningGlossary(int n)
{
    std::vector<GlossaryEntry> out;
    out.reserve(std::size_t(n));
    std::mt19937 rng(7);
    for (int i = 0; i < n; ++i) {
        GlossaryEntry g;
        g.id = i + 1;
        g.expression = QStringLiteral("e");
        g.translation = QStringLiteral("t");
        out.push_back(g);
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// A glossary of n expressions against items of which a tenth are gone and a tenth are new.
void BM_SyncLearnItems(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<GlossaryEntry> source = learningGlossary(n);
    for (auto _ : state) {
        // Copying the glossary and building the items are left out of the timing; only
        // syncLearnItems is measured.
        state.PauseTiming();
        std::vector<GlossaryEntry> glossary = source;
        LearningState learn;
        learn.learnItems.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            LearningItem item;
            // Every tenth item gets an id above n that no record has, so those records have no
            // item. With n = 1000, item 0 gets id 1001, and glossary id 1 is left without an item.
            item.id = i % 10 == 0 ? n + i + 1 : i + 1;
            learn.learnItems.push_back(item);
        }
        state.ResumeTiming();
        learn.syncLearnItems(glossary);
        benchmark::DoNotOptimize(learn.learnItems.data());
    }
    // Lets the Complexity fit relate the times to n over the runs at 1000, 10000 and 100000.
    state.SetComplexityN(n);
}
BENCHMARK(BM_SyncLearnItems)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RecountLevels(benchmark::State &state)
{
    const int n = int(state.range(0));
    LearningState learn;
    std::mt19937 rng(3);
    learn.learnItems.resize(std::size_t(n));
    for (LearningItem &item : learn.learnItems)
        for (qint32 &s : item.score)
            s = int(rng() % 4) == 0 ? kUnseenScore : int(rng() % 46) - 10;
    // The same day is recounted on every iteration.
    LearningDay day;
    for (auto _ : state) {
        learn.recountLevels(day);
        benchmark::DoNotOptimize(day.levelCount);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RecountLevels)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
