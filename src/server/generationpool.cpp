/*
 * Runs voice generation for queued phrases on a thread pool. kick takes phrases from the store
 * while workers are free. Each worker writes the files and posts its result back to this object's
 * thread, where finished records the state, raises phraseDone and kicks again.
 */
#include "server/generationpool.h"

#include <QMetaObject>

namespace verbo::server {

GenerationPool::GenerationPool(ServerStore &store, IVoiceGenerator &generator, const QString &voiceRoot,
                               const QString &tempRoot, int workers, QObject *parent)
    : QObject(parent), m_store(store), m_generator(generator), m_root(voiceRoot), m_tempRoot(tempRoot),
      m_workers(qMax(1, workers))
{
    // The pool always has at least one worker: a count of 0 or -3 becomes 1.
    m_pool.setMaxThreadCount(m_workers);
}

GenerationPool::~GenerationPool()
{
    // Set first so finished records nothing and kick starts nothing more while waitForDone blocks
    // for the running workers.
    m_stopping = true;
    m_pool.waitForDone();
}

int GenerationPool::recover()
{
    return m_store.recoverInterrupted([this](const Phrase &p) { return voiceFilesComplete(p, m_root); });
}

void GenerationPool::kick()
{
    while (!m_stopping && m_busy < m_workers) {
        std::optional<Phrase> next = m_store.takeNextQueued();
        if (!next)
            return;
        // Counted before the task starts and released only in finished, on this object's thread.
        ++m_busy;
        const Phrase phrase = *next;
        m_pool.start([this, phrase] {
            QString error;
            const bool ok = writeVoiceFiles(m_generator, phrase, m_root, m_tempRoot, &error);
            // Back on the pool's own thread; dropped when the pool is gone by then.
            QMetaObject::invokeMethod(
                this, [this, phrase, ok, error] { finished(phrase, ok, error); }, Qt::QueuedConnection);
        });
    }
}

void GenerationPool::finished(const Phrase &phrase, bool ok, const QString &error)
{
    --m_busy;
    if (m_stopping)
        return;
    m_store.setState(phrase.id, ok ? PhraseState::Ready : PhraseState::Failed, error);
    Q_EMIT phraseDone(phrase.id, ok, error);
    kick();
}

} // namespace verbo::server
