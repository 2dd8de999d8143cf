#include "workspace/glossarylookup.h"

#include "core/glossarydocument.h"
#include "core/recordops.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <numeric>

namespace verbo {

namespace {

const char16_t kExtraSeparators[] = {0x0098, 0x017E, 0x00A8, 0x00A9, 0x015E, 0x00AD, 0x00AE, 0x017B};

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

bool isWordSeparator(char16_t c)
{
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

    // the terms, in glossary order, each lower-case form once
    QHash<QString, int> seen;
    seen.reserve(qsizetype(x.m_sources.size() * 2));
    auto take = [&](const QString &written, qint32 record) {
        QString lower = lookupLowerCase(written);
        if (lower.isEmpty() || seen.contains(lower))
            return;
        seen.insert(lower, int(x.m_terms.size()));
        x.m_terms.push_back({std::move(lower), written, record});
    };
    for (size_t r = 0; r < x.m_sources.size(); ++r) {
        const LookupSource &s = x.m_sources[r];
        take(s.expression.trimmed(), qint32(r));
        if (s.derived.isEmpty())
            continue;
        for (QStringView line : QStringView(s.derived).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (!line.isEmpty())
                take(line.toString(), qint32(r));
        }
    }
    seen = QHash<QString, int>();

    // the trie, from the terms in sorted order: each term shares its prefix with the one
    // before it, and the children of a node come in ascending order of their characters
    std::vector<int> order(x.m_terms.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return x.m_terms[size_t(a)].lower < x.m_terms[size_t(b)].lower; });
    struct Edge {
        int parent;
        char16_t c;
        int child;
    };
    std::vector<Edge> edges;
    x.m_termAt.assign(1, -1);
    std::vector<int> path{0};
    const QString *previous = nullptr;
    for (int t : order) {
        const QString &lower = x.m_terms[size_t(t)].lower;
        qsizetype common = 0;
        if (previous) {
            const qsizetype limit = std::min(previous->size(), lower.size());
            while (common < limit && previous->at(common) == lower.at(common))
                ++common;
        }
        path.resize(size_t(common) + 1);
        for (qsizetype k = common; k < lower.size(); ++k) {
            const int node = int(x.m_termAt.size());
            x.m_termAt.push_back(-1);
            edges.push_back({path.back(), lower.at(k).unicode(), node});
            path.push_back(node);
        }
        x.m_termAt[size_t(path.back())] = t;
        previous = &lower;
    }
    const size_t nodes = x.m_termAt.size();

    // the edges grouped by parent (a stable counting sort keeps them sorted by character)
    x.m_edgeStart.assign(nodes + 1, 0);
    for (const Edge &e : edges)
        ++x.m_edgeStart[size_t(e.parent) + 1];
    for (size_t n = 0; n < nodes; ++n)
        x.m_edgeStart[n + 1] += x.m_edgeStart[n];
    x.m_edgeChar.resize(edges.size());
    x.m_edgeTarget.resize(edges.size());
    {
        std::vector<int> fill(x.m_edgeStart.begin(), x.m_edgeStart.end() - 1);
        for (const Edge &e : edges) {
            const int at = fill[size_t(e.parent)]++;
            x.m_edgeChar[size_t(at)] = e.c;
            x.m_edgeTarget[size_t(at)] = e.child;
        }
    }
    edges = std::vector<Edge>();

    // failure and output links, breadth first
    x.m_fail.assign(nodes, 0);
    x.m_output.assign(nodes, -1);
    std::vector<int> queue;
    queue.reserve(nodes);
    queue.push_back(0);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int u = queue[head];
        for (int e = x.m_edgeStart[size_t(u)]; e < x.m_edgeStart[size_t(u) + 1]; ++e) {
            const int v = x.m_edgeTarget[size_t(e)];
            const char16_t c = x.m_edgeChar[size_t(e)];
            int fail = 0;
            if (u != 0) {
                int f = x.m_fail[size_t(u)];
                int t = x.next(f, c);
                while (t < 0 && f != 0) {
                    f = x.m_fail[size_t(f)];
                    t = x.next(f, c);
                }
                fail = t < 0 ? 0 : t;
            }
            x.m_fail[size_t(v)] = fail;
            x.m_output[size_t(v)] = x.m_termAt[size_t(fail)] >= 0 ? fail : x.m_output[size_t(fail)];
            queue.push_back(v);
        }
    }
    return index;
}

int LookupIndex::next(int node, char16_t c) const
{
    const auto begin = m_edgeChar.begin() + m_edgeStart[size_t(node)];
    const auto end = m_edgeChar.begin() + m_edgeStart[size_t(node) + 1];
    const auto it = std::lower_bound(begin, end, c);
    if (it == end || *it != c)
        return -1;
    return m_edgeTarget[size_t(it - m_edgeChar.begin())];
}

// ---- searching -----------------------------------------------------------------------------

LookupResult LookupIndex::search(const QString &text, LookupMode mode,
                                 const std::function<bool(qsizetype done)> &shouldStop, qsizetype chunk) const
{
    LookupResult result;
    if (m_terms.empty() || text.isEmpty())
        return result;
    std::vector<char> found(m_terms.size(), 0);
    std::vector<LookupMark> marks;
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    auto lower = [s](qsizetype i) {
        const char16_t c = s[i].unicode();
        return c < 0x80 ? char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c) : s[i].toLower().unicode();
    };
    const bool exact = mode == LookupMode::ExactMatch;
    int state = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        if (shouldStop && chunk > 0 && i > 0 && i % chunk == 0 && shouldStop(i)) {
            result.stopped = true;
            break;
        }
        const char16_t c = lower(i);
        int t = next(state, c);
        while (t < 0 && state != 0) {
            state = m_fail[size_t(state)];
            t = next(state, c);
        }
        state = t < 0 ? 0 : t;
        for (int o = m_termAt[size_t(state)] >= 0 ? state : m_output[size_t(state)]; o >= 0; o = m_output[size_t(o)]) {
            const int term = m_termAt[size_t(o)];
            const qsizetype length = m_terms[size_t(term)].lower.size();
            const qsizetype start = i - length + 1;
            if (exact && ((start > 0 && !isWordSeparator(s[start - 1].unicode())) ||
                          (i + 1 < n && !isWordSeparator(s[i + 1].unicode()))))
                continue;
            if (!found[size_t(term)]) {
                found[size_t(term)] = 1;
                result.terms.push_back(term);
            }
            marks.push_back({start, i + 1});
        }
    }
    result.searched = i;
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
    if (t.written != r.expression.trimmed())
        text = r.expression + (notBlank(text) ? QStringLiteral(": ") + text : text);
    text = oneLine(text);
    for (int round = 0; round < 3; ++round)
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text.trimmed();
}

// ---- keeping it up to date -----------------------------------------------------------------

// The result of a background build, waiting to be taken on the interface thread.
struct LookupIndexKeeper::Slot {
    QMutex mutex;
    std::shared_ptr<const LookupIndex> index;
    quint64 generation = 0;
    bool ready = false;
};

LookupIndexKeeper::LookupIndexKeeper(QObject *parent)
    : QObject(parent), m_pool(std::make_unique<QThreadPool>()), m_slot(std::make_shared<Slot>())
{
    m_pool->setMaxThreadCount(1);
    m_delay.setSingleShot(true);
    m_delay.setInterval(kRebuildDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { startBuild(); });
}

LookupIndexKeeper::~LookupIndexKeeper() { m_pool->waitForDone(); }

void LookupIndexKeeper::setDocument(GlossaryDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    ++m_generation;
    if (!document)
        return;
    connect(document, &GlossaryDocument::reset, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entriesAdded, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entriesRemoved, this, &LookupIndexKeeper::scheduleRebuild);
    connect(document, &GlossaryDocument::entryChanged, this, &LookupIndexKeeper::scheduleRebuild);
    startBuild();
}

void LookupIndexKeeper::scheduleRebuild()
{
    ++m_generation;
    m_delay.start();
}

void LookupIndexKeeper::startBuild()
{
    m_delay.stop();
    if (!m_document)
        return;
    if (m_building) {
        m_rebuildAfter = true;
        return;
    }
    m_document->ensureLoaded();
    // the records are read here, on their own thread; the worker gets copies
    std::vector<LookupSource> sources = lookupSources(m_document->records());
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
        if (!m_delay.isActive())
            startBuild();
    }
}

void LookupIndexKeeper::waitForBuild()
{
    if (!m_building)
        return;
    m_pool->waitForDone();
    takeResult();
}

std::shared_ptr<const LookupIndex> LookupIndexKeeper::current()
{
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
            m_index = LookupIndex::build({});
        }
        m_indexGeneration = m_generation;
    }
    return m_index;
}

} // namespace verbo
