/*
 * Assembles and owns one running server. start builds the parts in dependency order: data folder,
 * lock, a fresh temporary folder, store, generator and speakers, worker pool, request handler and
 * HTTP front. It then wakes the pool. The pool and the handler keep references to the store, the
 * handler reaches the pool only through a kick callback, and the front calls the handler through a
 * raw pointer. For that reason the destructor releases the front first and the store last.
 */
#include "server/platform/serverruntime.h"

#include "server/platform/httpfront.h"

#include <QDir>
#include <QThread>

namespace verbo::server {

ServerRuntime::ServerRuntime(std::unique_ptr<IVoiceGenerator> generator, std::unique_ptr<Speakers> speakers,
                             QObject *parent)
    : QObject(parent), m_generator(std::move(generator)), m_speakers(std::move(speakers))
{
}

ServerRuntime::~ServerRuntime()
{
    // Stop taking requests first, then let the workers finish.
    m_http.reset();
    m_handler.reset();
    m_pool.reset();
    m_store.reset();
}

QString ServerRuntime::url() const
{
    const QString host =
        m_address.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_address + QLatin1Char(']') : m_address;
    return QStringLiteral("http://%1:%2").arg(host).arg(m_port);
}

bool ServerRuntime::start(const ServerOptions &options, QString *error, std::FILE *log)
{
    m_layout.dir = options.dataDir.isEmpty() ? defaultDataDir() : options.dataDir;
    if (!prepareDataDir(m_layout, error))
        return false;
    m_lock = std::make_unique<QLockFile>(m_layout.lockFile());
    m_lock->setStaleLockTime(0);
    // tryLock(0) fails at once instead of waiting when another process holds the lock.
    if (!m_lock->tryLock(0)) {
        *error = QStringLiteral("another server uses %1").arg(m_layout.dir);
        return false;
    }
    // What a stopped run left half-written.
    QDir(m_layout.tempRoot()).removeRecursively();
    QDir().mkpath(m_layout.tempRoot());
    m_store = std::make_unique<ServerStore>(m_layout.database());
    QString why;
    if (!m_store->open(&why)) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_layout.database(), why);
        return false;
    }
    if (!m_generator)
        m_generator = std::make_unique<EspeakGenerator>(m_layout.tempRoot());
    if (!m_speakers)
        m_speakers = std::make_unique<Speakers>(Speakers::installed());
    if (m_speakers->languageCount() == 0 && log)
        std::fputs("warning: espeak-ng offers no voice: every voice request will be refused\n", log);
    // A value of 0 or less means one worker per ideal thread, with at least one; for example, 0 on
    // an 8-thread machine gives 8.
    const int workers = options.workers > 0 ? options.workers : qMax(1, QThread::idealThreadCount());
    m_pool =
        std::make_unique<GenerationPool>(*m_store, *m_generator, m_layout.voiceRoot(), m_layout.tempRoot(), workers);
    // Recovery runs before any request can queue phrases, and the pool is kicked only after the
    // port is open.
    m_pool->recover();
    if (log)
        connect(m_pool.get(), &GenerationPool::phraseDone, this, [log](qint64 id, bool ok, const QString &e) {
            if (!ok)
                std::fputs(qPrintable(QStringLiteral("phrase #%1 failed: %2\n").arg(id).arg(e)), log);
        });
    RequestHandler::Options o;
    o.dataDir = m_layout.dir;
    o.voiceRoot = m_layout.voiceRoot();
    GenerationPool *pool = m_pool.get();
    m_handler = std::make_unique<RequestHandler>(*m_store, *m_speakers, o, [pool] { pool->kick(); });
    RequestHandler *handler = m_handler.get();
    m_http = std::make_unique<HttpFront>([handler](const HttpRequest &r) { return handler->handle(r); }, log);
    m_address = options.address;
    m_port = m_http->start(QHostAddress(options.address), options.port, error);
    if (m_port == 0)
        return false;
    m_pool->kick();
    return true;
}

} // namespace verbo::server
