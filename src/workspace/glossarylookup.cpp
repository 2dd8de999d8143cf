/*
 * Finds glossary expressions and their derived forms inside a text. lookupSources copies the
 * records; LookupIndex::build lower-cases and deduplicates the candidate terms, sorts them and
 * lays them out as a trie in flat arrays (a 65536-entry root table, then per node its character,
 * its term and the start of its children). search walks that trie from every position of the text,
 * collecting found terms and merged highlight ranges, and description formats one term for
 * display. LookupIndexKeeper rebuilds the index on a one-thread pool after document changes, using
 * generation counters to tell stale indexes and a mutex-guarded Slot to hand results to the
 * interface thread; current builds synchronously when the index is stale.
 */
#include "workspace/glossarylookup.h"

#include "core/glossarydocument.h"
#include "core/recordops.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace verbo {

namespace {

// Code units beyond ASCII that also count as separators; wordSeparators appends them after the
// ASCII ones.
const char16_t kExtraSeparators[] = {0x0098, 0x017E, 0x00A8, 0x00A9, 0x015E, 0x00AD, 0x00AE, 0x017B};

QString oneLine(QString text)
{
    // CR LF is replaced first so that the pair becomes one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

bool isWordSeparator(char16_t c)
{
    // In ASCII every code unit from 0x01 to 0x7F separates except digits and Latin letters: '_'
    // (0x5F) separates, '7' (0x37) does not; 0 never does.
    if ((c >= 0x01 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F))
        return true;
    return std::find(std::begin(kExtraSeparators), std::end(kExtraSeparators), c) != std::end(kExtraSeparators);
}

QString wordSeparators()
{
    QString out;
    for (char16_t c = 1; c < 0x80; ++c)
        if (isWordSeparator(c))
            out += QChar(c);
    for (char16_t c : kExtraSeparators)
        out += QChar(c);
    return out;
}

QString lookupLowerCase(const QString &text)
{
    // Only A to Z are shifted in ASCII; other code units use QChar::toLower one by one, so the
    // result is always as long as the input and search can use one index for both texts.
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = s[i].unicode();
        d[i] = c < 0x80 ? QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) : s[i].toLower();
    }
    return out;
}

std::vector<LookupSource> lookupSources(const std::vector<GlossaryEntry> &records)
{
    std::vector<LookupSource> out;
    out.reserve(records.size());
    for (const GlossaryEntry &r : records)
        out.push_back({r.expression, r.derived, r.translation, r.comment});
    return out;
}

// ---- building ------------------------------------------------------------------------------

std::shared_ptr<const LookupIndex> LookupIndex::build(std::vector<LookupSource> sources)
{
    auto index = std::make_shared<LookupIndex>();
    LookupIndex &x = *index;
    x.m_sources = std::move(sources);

    // the candidates in glossary order: each expression, then its derived forms
    std::vector<LookupTerm> candidates;
    candidates.reserve(x.m_sources.size() * 2);
    // Empty forms are dropped; the record number is the position in sources.
    auto take = [&](QString written, qint32 record) {
        QString lower = lookupLowerCase(written);
        if (!lower.isEmpty())
            candidates.push_back({std::move(lower), std::move(written), record});
    };
    for (size_t r = 0; r < x.m_sources.size(); ++r) {
        const LookupSource &s = x.m_sources[r];
        // Derived forms are split on LF and trimmed, so "walk\r\nwalked" gives the two terms
        // "walk" and "walked".
        take(s.expression.trimmed(), qint32(r));
        if (s.derived.isEmpty())
            continue;
        for (QStringView line : QStringView(s.derived).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (!line.isEmpty())
                take(line.toString(), qint32(r));
        }
    }

    // sorted by the lower-case form; of equal forms the first in glossary order is kept
    struct Key {
        const char16_t *text;
        qsizetype size;
        int candidate;
        std::u16string_view view() const { return {text, size_t(size)}; }
    };
    std::vector<Key> keys;
    keys.reserve(candidates.size());
    for (size_t c = 0; c < candidates.size(); ++c)
        keys.push_back(
            {reinterpret_cast<const char16_t *>(candidates[c].lower.constData()), candidates[c].lower.size(), int(c)});
    // Equal forms are ordered by candidate number, which follows glossary order, so the first of a
    // run is the one kept.
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        const int order = a.view().compare(b.view());
        return order < 0 || (order == 0 && a.candidate < b.candidate);
    });
    std::vector<char> kept(candidates.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i)
        kept[size_t(keys[i].candidate)] = i == 0 || keys[i].view() != keys[i - 1].view();
    std::vector<int> termOf(candidates.size(), -1);
    x.m_terms.reserve(candidates.size());
    qsizetype characters = 0;
    for (size_t c = 0; c < candidates.size(); ++c)
        if (kept[c]) {
            termOf[c] = int(x.m_terms.size());
            characters += candidates[c].lower.size();
            x.m_terms.push_back(std::move(candidates[c])); // the text stays where the keys point
        }
    // the kept terms in sorted order, as (text, size, term), their texts one after the
    // other in one block, so that the levels below read memory in order
    std::vector<char16_t> flat;
    // Reserved to the exact total so later inserts never reallocate and the pointers taken from
    // flat below stay valid.
    flat.reserve(size_t(characters));
    std::vector<Key> sorted;
    sorted.reserve(x.m_terms.size());
    for (const Key &k : keys)
        if (termOf[size_t(k.candidate)] >= 0) {
            sorted.push_back({flat.data() + flat.size(), k.size, termOf[size_t(k.candidate)]});
            flat.insert(flat.end(), k.text, k.text + k.size);
        }
    keys = std::vector<Key>();

    // the trie, level by level: a node stands for the sorted terms [a, b) that share its
    // prefix; its children split them by their next character
    struct Group {
        int a, b;
    };
    // Every node but the root stands for at least one character of a kept term, so there are at
    // most characters + 1 nodes.
    const size_t capacity = size_t(characters) + 1;
    x.m_nodeChar.reserve(capacity);
    x.m_termAt.reserve(capacity);
    x.m_first.reserve(capacity + 1);
    // Node 0 is the root and has no character and no term.
    x.m_nodeChar.push_back(0);
    x.m_termAt.push_back(-1);
    // Nodes are numbered breadth first, so the children of one node are consecutive and, as sorted
    // is ordered, ascending by character; next relies on this for its binary search.
    std::vector<Group> level{{0, int(sorted.size())}}, nextLevel;
    int levelStart = 0;
    for (qsizetype depth = 0; !level.empty(); ++depth) {
        const int nextStart = levelStart + int(level.size());
        x.m_first.resize(size_t(nextStart));
        nextLevel.clear();
        for (size_t i = 0; i < level.size(); ++i) {
            const int node = levelStart + int(i);
            int a = level[i].a;
            const int b = level[i].b;
            // A term as long as the depth ends at this node and, being a prefix of the rest, sorts
            // first in the group; skipping it avoids reading past its end. For "a", "ab", "ac":
            // the root gets child 'a' holding [0,3); that node takes term "a" and gets children
            // 'b' and 'c'.
            if (a < b && sorted[size_t(a)].size == depth)
                x.m_termAt[size_t(node)] = sorted[size_t(a++)].candidate;
            x.m_first[size_t(node)] = nextStart + int(nextLevel.size());
            while (a < b) {
                const char16_t c = sorted[size_t(a)].text[depth];
                int e = a + 1;
                while (e < b && sorted[size_t(e)].text[depth] == c)
                    ++e;
                nextLevel.push_back({a, e});
                x.m_nodeChar.push_back(c);
                x.m_termAt.push_back(-1);
                a = e;
            }
        }
        levelStart = nextStart;
        std::swap(level, nextLevel);
    }
    // the children of node n end where those of node n + 1 begin
    x.m_first.push_back(int(x.m_nodeChar.size()));
    // The root's children are found by direct indexing on the code unit; -1 means no term starts
    // with it.
    x.m_root.assign(0x10000, -1);
    for (int v = x.m_first[0]; v < x.m_first[1]; ++v)
        x.m_root[x.m_nodeChar[size_t(v)]] = v;
    return index;
}

int LookupIndex::next(int node, char16_t c) const
{
    // Other nodes search their children's characters, which are sorted ascending.
    if (node == 0)
        return m_root[c];
    const int first = m_first[size_t(node)];
    const auto begin = m_nodeChar.begin() + first;
    const auto end = m_nodeChar.begin() + m_first[size_t(node) + 1];
    const auto it = std::lower_bound(begin, end, c);
    if (it == end || *it != c)
        return -1;
    return first + int(it - begin);
}

// ---- searching -----------------------------------------------------------------------------

LookupResult LookupIndex::search(const QString &text, LookupMode mode,
                                 const std::function<bool(qsizetype done)> &shouldStop, qsizetype chunk) const
{
    LookupResult result;
    // An empty index or text gives an empty result with searched 0.
    if (m_terms.empty() || text.isEmpty())
        return result;
    std::vector<char> found(m_terms.size(), 0);
    std::vector<LookupMark> marks;
    const QString lowered = lookupLowerCase(text);
    const char16_t *low = reinterpret_cast<const char16_t *>(lowered.constData());
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    const bool exact = mode == LookupMode::ExactMatch;
    qsizetype i = 0;
    // every term that starts at i is found by walking the trie from the root along the text
    for (; i < n; ++i) {
        // shouldStop is asked every chunk positions (never at 0); when it says stop, searched
        // reports how far the text was covered.
        if (shouldStop && chunk > 0 && i > 0 && i % chunk == 0 && shouldStop(i)) {
            result.stopped = true;
            break;
        }
        if (exact && i > 0 && !isWordSeparator(s[i - 1].unicode()))
            continue;
        int node = m_root[low[i]];
        for (qsizetype j = i; node >= 0;) {
            const int term = m_termAt[size_t(node)];
            if (term >= 0 && (!exact || j + 1 == n || isWordSeparator(s[j + 1].unicode()))) {
                if (!found[size_t(term)]) {
                    found[size_t(term)] = 1;
                    result.terms.push_back(term);
                }
                // Every occurrence is marked as [i, j + 1), while each term is listed once, in the
                // order of first finding.
                marks.push_back({i, j + 1});
            }
            if (++j >= n)
                break;
            node = next(node, low[j]);
        }
    }
    result.searched = i;
    // Sorted by start, longer first, then overlapping or touching marks merge: [0,5) and [3,8)
    // give [0,8), and [0,5) and [5,7) give [0,7).
    std::sort(marks.begin(), marks.end(), [](const LookupMark &a, const LookupMark &b) {
        return a.start < b.start || (a.start == b.start && a.end > b.end);
    });
    for (const LookupMark &m : marks) {
        if (!result.marks.empty() && m.start <= result.marks.back().end)
            result.marks.back().end = std::max(result.marks.back().end, m.end);
        else
            result.marks.push_back(m);
    }
    return result;
}

QString LookupIndex::description(int termIndex) const
{
    const LookupTerm &t = term(termIndex);
    const LookupSource &r = m_sources[size_t(t.record)];
    QString text = r.translation;
    if (notBlank(r.comment))
        text += QStringLiteral(" (") + r.comment + QLatin1Char(')');
    text = oneLine(text);
    // A derived form is shown with its expression in front: derived form "went" of "go" translated
    // "aller" gives "go: aller".
    if (t.written != r.expression.trimmed())
        text = r.expression + (notBlank(text) ? QStringLiteral(": ") + text : text);
    text = oneLine(text);
    // Each round halves a run of spaces rounding up, so runs of up to eight spaces become one: 8,
    // 4, 2, 1.
    for (int round = 0; round < 3; ++round)
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text.trimmed();
}

// ---- keeping it up to date -----------------------------------------------------------------

// The result of a background build, waiting to be taken on the interface thread.
struct LookupIndexKeeper::Slot {
    // Shared by pointer with the worker; the mutex guards the three fields between the worker and
    // takeResult.
    QMutex mutex;
    std::shared_ptr<const LookupIndex> index;
    quint64 generation = 0;
    bool ready = false;
};

LookupIndexKeeper::LookupIndexKeeper(QObject *parent)
    : QObject(parent), m_pool(std::make_unique<QThreadPool>()), m_slot(std::make_shared<Slot>())
{
    // One thread, so builds never run at the same time.
    m_pool->setMaxThreadCount(1);
    m_delay.setSingleShot(true);
    m_delay.setInterval(kRebuildDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { startBuild(); });
}

// Waiting here keeps a running worker from outliving the keeper.
LookupIndexKeeper::~LookupIndexKeeper() { m_pool->waitForDone(); }

void LookupIndexKeeper::setDocument(GlossaryDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    // A new document makes any existing index stale.
    ++m_generation;
    if (!document)
        return;
    connect(document, &GlossaryDocument::reset, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entriesAdded, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entriesRemoved, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entryChanged, this, &LookupIndexKeeper::scheduleRebuild);
    // Builds only after someone has asked for the index through prepare or current.
    if (m_wanted)
        startBuild();
}

void LookupIndexKeeper::prepare()
{
    m_wanted = true;
    if (!m_building && (!m_index || m_indexGeneration != m_generation))
        startBuild();
}

void LookupIndexKeeper::scheduleRebuild()
{
    // Every change makes the index stale; restarting the single-shot timer turns a burst of
    // changes into one build after kRebuildDelayMs of quiet.
    ++m_generation;
    if (m_wanted)
        m_delay.start();
}

void LookupIndexKeeper::startBuild()
{
    m_delay.stop();
    if (!m_document)
        return;
    // A request during a build is remembered and run by takeResult.
    if (m_building) {
        m_rebuildAfter = true;
        return;
    }
    m_document->ensureLoaded();
    // the records are read here, on their own thread; the worker gets copies
    std::vector<LookupSource> sources = lookupSources(m_document->records());
    // The index is tagged with the generation of the copied records, so changes made during the
    // build leave it stale.
    const quint64 generation = m_generation;
    m_building = true;
    std::shared_ptr<Slot> slot = m_slot;
    QPointer<LookupIndexKeeper> self(this);
    m_pool->start([sources = std::move(sources), generation, slot, self]() mutable {
        std::shared_ptr<const LookupIndex> built = LookupIndex::build(std::move(sources));
        {
            QMutexLocker lock(&slot->mutex);
            slot->index = std::move(built);
            slot->generation = generation;
            slot->ready = true;
        }
        // the keeper waits for this worker before it goes, so self is alive here
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                // Runs on the keeper's thread through the queue; a keeper already gone is skipped.
                if (self)
                    self->takeResult();
            },
            Qt::QueuedConnection);
    });
}

void LookupIndexKeeper::takeResult()
{
    std::shared_ptr<const LookupIndex> index;
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_slot->mutex);
        // Not ready means the result was already taken, for example by waitForBuild before the
        // queued call arrived.
        if (!m_slot->ready)
            return;
        index = std::move(m_slot->index);
        generation = m_slot->generation;
        m_slot->ready = false;
    }
    m_building = false;
    m_index = std::move(index);
    m_indexGeneration = generation;
    Q_EMIT indexBuilt();
    if (m_rebuildAfter) {
        m_rebuildAfter = false;
        // An active timer will start the build itself when it fires.
        if (!m_delay.isActive())
            startBuild();
    }
}

void LookupIndexKeeper::waitForBuild()
{
    if (!m_building)
        return;
    // Blocks until the worker has stored its result; the queued call arriving later then finds
    // nothing ready.
    m_pool->waitForDone();
    takeResult();
}

std::shared_ptr<const LookupIndex> LookupIndexKeeper::current()
{
    m_wanted = true;
    // A fresh index is returned at once; otherwise a running build is awaited and, if still stale,
    // the index is built here on the calling thread, replacing any pending delayed rebuild.
    if (m_index && m_indexGeneration == m_generation)
        return m_index;
    if (m_building)
        waitForBuild();
    if (!m_index || m_indexGeneration != m_generation) {
        // the glossary changed since the last build: the lookup needs it as it is now
        m_delay.stop();
        m_rebuildAfter = false;
        if (m_document) {
            m_document->ensureLoaded();
            m_index = LookupIndex::build(lookupSources(m_document->records()));
        } else {
            // Without a document the index is empty, and search then returns an empty result.
            m_index = LookupIndex::build({});
        }
        m_indexGeneration = m_generation;
    }
    return m_index;
}

} // namespace verbo
