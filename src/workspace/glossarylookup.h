// The workbook's glossary lookup: every expression and derived form of the glossary found
// in a page of text. The terms are compiled once into a trie over their lower-case forms;
// a page is searched by walking the trie from each place a term may start (each word start
// for whole words, each character for substrings), so the work follows the page and the
// terms that really occur there, not the size of the glossary. The trie is built again
// only when the glossary changes, off the interface thread (LookupIndexKeeper), while the
// previous one stays in use.
//
//     auto index = LookupIndex::build(lookupSources(document.records()));
//     const LookupResult found = index->search(pageText, LookupMode::ExactMatch);
//     for (int term : found.terms) ... index->term(term).written ...
//     for (const LookupMark &mark : found.marks) ... mark the range ...
#pragma once

#include "core/records.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace verbo {

class GlossaryDocument;

// The characters that bound a whole word: U+0001..U+002F, U+003A..U+0040, U+005B..U+0060,
// U+007B..U+007F and U+0098, U+017E, U+00A8, U+00A9, U+015E, U+00AD, U+00AE, U+017B.
bool isWordSeparator(char16_t c);
// The separators as one text (73 characters).
QString wordSeparators();
// Lower case character by character, so that positions in the result are positions in text.
QString lookupLowerCase(const QString &text);

// What the lookup needs of one glossary record (taken on the interface thread).
struct LookupSource {
    QString expression, derived, translation, comment;
};
std::vector<LookupSource> lookupSources(const std::vector<GlossaryEntry> &records);

struct LookupTerm {
    QString lower; // the search form
    QString written; // as the glossary holds it (trimmed)
    qint32 record = -1; // index of its record in the sources
};

enum class LookupMode {
    ExactMatch, // a whole word: bounded by word separators or the text's ends
    Contains, // any substring
};

// A range of the text to mark: [start, end).
struct LookupMark {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const LookupMark &o) const { return start == o.start && end == o.end; }
};

struct LookupResult {
    std::vector<int> terms; // each term found, once, in the order of first occurrence
    std::vector<LookupMark> marks; // the occurrences, merged where they touch, ascending
    qsizetype searched = 0; // characters of the text searched (all unless stopped)
    bool stopped = false;
};

class LookupIndex {
public:
    // The terms: for each record in order its trimmed expression, then each trimmed line
    // of its derived forms; a term whose lower-case form is empty or already a term is
    // left out.
    static std::shared_ptr<const LookupIndex> build(std::vector<LookupSource> sources);

    const std::vector<LookupTerm> &terms() const { return m_terms; }
    const LookupTerm &term(int index) const { return m_terms[size_t(index)]; }
    int termCount() const { return int(m_terms.size()); }
    qsizetype nodeCount() const { return qsizetype(m_nodeChar.size()); }
    const std::vector<LookupSource> &sources() const { return m_sources; }

    // The words list's description of a term: the translation, the comment in parentheses,
    // and for a derived form the expression first ("go: to move").
    QString description(int term) const;

    // Every occurrence of every term in text (occurrences may overlap). shouldStop is asked
    // every chunk characters; when it answers true the search ends with what it found so far.
    LookupResult search(const QString &text, LookupMode mode,
                        const std::function<bool(qsizetype done)> &shouldStop = {}, qsizetype chunk = 4096) const;

private:
    int next(int node, char16_t c) const;

    std::vector<LookupSource> m_sources;
    std::vector<LookupTerm> m_terms;
    // the trie, its nodes numbered breadth first: the children of node n are the nodes
    // m_first[n] .. m_first[n + 1] - 1, in ascending order of the character m_nodeChar that
    // leads to each; the root's children are also found by character in m_root
    std::vector<int> m_first;
    std::vector<char16_t> m_nodeChar;
    std::vector<int> m_root; // 65536 entries, -1 where the root has no child
    std::vector<int> m_termAt; // the term that ends at the node, -1 when none
};

// Keeps the lookup index of a glossary document up to date: built when first asked for
// and again, in the background and half a second after the last change, whenever the
// document changes. current() answers at once with the newest index built.
class LookupIndexKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kRebuildDelayMs = 500;

    explicit LookupIndexKeeper(QObject *parent = nullptr);
    // Waits for a build under way.
    ~LookupIndexKeeper() override;

    // Follows the document (null: none). Nothing is built until the index is wanted: an
    // index of a large glossary takes tens of megabytes, so it waits for the workbook.
    void setDocument(GlossaryDocument *document);
    // The index will be wanted soon: builds it in the background, and again after every
    // change of the glossary from then on.
    void prepare();
    // The index of the glossary as it is now: the one built in the background when it is
    // up to date, else it is built here and now (after the build under way, if any). From
    // then on the index follows the glossary's changes in the background.
    std::shared_ptr<const LookupIndex> current();
    // The newest index built, without waiting; null while none has been built.
    std::shared_ptr<const LookupIndex> latest() const { return m_index; }
    bool building() const { return m_building; }
    // Waits for the build under way and takes its result.
    void waitForBuild();

Q_SIGNALS:
    void indexBuilt();

private:
    void scheduleRebuild();
    void startBuild();
    void takeResult();
    struct Slot;

    GlossaryDocument *m_document = nullptr;
    std::shared_ptr<const LookupIndex> m_index;
    QTimer m_delay;
    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Slot> m_slot; // where the worker leaves what it built
    quint64 m_generation = 0; // of the document's changes
    quint64 m_indexGeneration = 0; // of the change the newest index reflects
    bool m_building = false;
    bool m_rebuildAfter = false;
    bool m_wanted = false;
};

} // namespace verbo
