#include "core/backgroundsaver.h"

#include "core/compression.h"
#include "core/datafile.h"

#include <QFileInfo>
#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace verbo {

namespace {

std::mutex g_saversMutex;
std::set<BackgroundSaver *> &savers()
{
    static std::set<BackgroundSaver *> all;
    return all;
}

} // namespace

struct BackgroundSaver::Worker {
    struct Job {
        QString path;
        RecordStream plain;
        std::function<RecordStream()> produce; // makes plain on the worker when set
        QByteArray password;
    };
    struct Outcome {
        QString path;
        QString error;
        bool ok = false;
    };

    std::mutex mutex;
    std::condition_variable wake; // the thread waits for work
    std::condition_variable idle; // flush waits for the thread to run dry
    std::deque<QString> order; // paths with a waiting snapshot, oldest first
    QHash<QString, Job> waiting; // the newest snapshot of each of them
    QString writing; // the path being written, empty when none
    std::vector<Outcome> outcomes;
    bool deliveryPosted = false;
    bool stop = false;
    std::thread thread;

    void run(BackgroundSaver *owner)
    {
        // Writing is never urgent next to the learner's typing: a lower priority for this
        // thread (on Linux the call applies to the calling thread; threads it starts inherit
        // it) and one core left to the interface while compressing.
        (void)setpriority(PRIO_PROCESS, 0, 10);
        setCompressionSparesOneCore(true);
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stop || !order.empty(); });
            if (order.empty())
                break; // stopping with nothing left to write
            const QString key = order.front();
            order.pop_front();
            Job job = waiting.take(key);
            writing = key;
            lock.unlock();

            Outcome outcome{job.path, QString(), false};
            if (job.produce) {
                job.plain = job.produce();
                job.produce = nullptr; // lets go of what it copied or shared at once
            }
            outcome.ok = saveDataFile(job.path, job.plain, job.password, &outcome.error);
            job = Job{};

            lock.lock();
            writing.clear();
            outcomes.push_back(std::move(outcome));
            if (!deliveryPosted && !stop) {
                deliveryPosted = true;
                QMetaObject::invokeMethod(
                    owner, [owner] { owner->deliver(); }, Qt::QueuedConnection);
            }
            idle.notify_all();
        }
    }

    void waitIdle()
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return order.empty() && writing.isEmpty(); });
    }
};

BackgroundSaver::BackgroundSaver(QObject *parent) : QObject(parent), m_worker(std::make_unique<Worker>())
{
    std::lock_guard lock(g_saversMutex);
    savers().insert(this);
}

BackgroundSaver::~BackgroundSaver()
{
    {
        std::lock_guard lock(g_saversMutex);
        savers().erase(this);
    }
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stop = true;
    }
    m_worker->wake.notify_all();
    // The thread writes what is still waiting before it ends.
    if (m_worker->thread.joinable())
        m_worker->thread.join();
    // The owner may be half gone by now: failures that nobody asked for through flush()
    // are only logged.
    for (const Worker::Outcome &o : m_worker->outcomes)
        if (!o.ok)
            qWarning("Verbosaurian: %s", qPrintable(o.error));
}

void BackgroundSaver::save(const QString &path, const RecordStream &stream, const QByteArray &password)
{
    queue(path, stream, nullptr, password);
}

void BackgroundSaver::save(const QString &path, std::function<RecordStream()> produce, const QByteArray &password)
{
    queue(path, RecordStream(), std::move(produce), password);
}

void BackgroundSaver::queue(const QString &path, RecordStream plain, std::function<RecordStream()> produce,
                            const QByteArray &password)
{
    Worker::Job job{path, std::move(plain), std::move(produce), password};
    const QString key = QFileInfo(path).absoluteFilePath();
    Worker::Job replaced; // freed outside the lock: it may hold a large copy
    {
        std::lock_guard lock(m_worker->mutex);
        const auto it = m_worker->waiting.find(key);
        if (it == m_worker->waiting.end()) {
            m_worker->order.push_back(key);
            m_worker->waiting.insert(key, std::move(job));
        } else {
            replaced = std::exchange(*it, std::move(job));
        }
        if (!m_worker->thread.joinable())
            m_worker->thread = std::thread([this] { m_worker->run(this); });
    }
    m_worker->wake.notify_one();
}

bool BackgroundSaver::withdraw(const QString &path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    Worker::Job taken; // freed outside the lock
    {
        std::lock_guard lock(m_worker->mutex);
        const auto it = m_worker->waiting.find(key);
        if (it == m_worker->waiting.end())
            return false;
        taken = std::move(*it);
        m_worker->waiting.erase(it);
        m_worker->order.erase(std::find(m_worker->order.begin(), m_worker->order.end(), key));
        if (m_worker->order.empty() && m_worker->writing.isEmpty())
            m_worker->idle.notify_all();
    }
    return true;
}

bool BackgroundSaver::flush()
{
    m_worker->waitIdle();
    return deliver();
}

bool BackgroundSaver::busy() const
{
    std::lock_guard lock(m_worker->mutex);
    return !m_worker->order.empty() || !m_worker->writing.isEmpty();
}

void BackgroundSaver::setErrorHandler(std::function<void(const QString &, const QString &)> handler)
{
    m_onError = std::move(handler);
}

bool BackgroundSaver::deliver()
{
    std::vector<Worker::Outcome> outcomes;
    {
        std::lock_guard lock(m_worker->mutex);
        outcomes.swap(m_worker->outcomes);
        m_worker->deliveryPosted = false;
    }
    bool allWritten = true;
    for (const Worker::Outcome &o : outcomes) {
        if (o.ok) {
            Q_EMIT saved(o.path);
            continue;
        }
        allWritten = false;
        if (m_onError)
            m_onError(o.path, o.error);
        Q_EMIT saveFailed(o.path, o.error);
    }
    return allWritten;
}

void BackgroundSaver::flushAll()
{
    std::vector<BackgroundSaver *> all;
    {
        std::lock_guard lock(g_saversMutex);
        all.assign(savers().begin(), savers().end());
    }
    for (BackgroundSaver *saver : all)
        saver->m_worker->waitIdle();
}

} // namespace verbo
