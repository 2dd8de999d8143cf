// Generation of voice files in a bounded pool of worker threads. The database says what
// is to be done: the pool takes the oldest queued phrase whenever a worker is free, and
// records the outcome when the worker is done. Nothing of it runs in the thread that
// answers requests, apart from the bookkeeping.
#pragma once

#include "server/serverstore.h"
#include "server/voicegenerator.h"

#include <QObject>
#include <QThreadPool>

namespace verbo::server {

class GenerationPool : public QObject {
    Q_OBJECT
public:
    // tempRoot: where files are written before they are moved below voiceRoot.
    GenerationPool(ServerStore &store, IVoiceGenerator &generator, const QString &voiceRoot, const QString &tempRoot,
                   int workers, QObject *parent = nullptr);
    // Waits for the voices being generated; their outcome is not recorded, so the next
    // start finds them (see ServerStore::recoverInterrupted).
    ~GenerationPool() override;

    // Settles what a previous run left generating; call once before the first kick().
    int recover();
    // Starts queued phrases while workers are free.
    void kick();
    int busyWorkers() const { return m_busy; }
    int workers() const { return m_workers; }

Q_SIGNALS:
    void phraseDone(qint64 id, bool ok, const QString &error);

private:
    void finished(const Phrase &phrase, bool ok, const QString &error);

    ServerStore &m_store;
    IVoiceGenerator &m_generator;
    QString m_root;
    QString m_tempRoot;
    int m_workers;
    int m_busy = 0;
    bool m_stopping = false;
    QThreadPool m_pool;
};

} // namespace verbo::server
