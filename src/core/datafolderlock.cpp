/*
 * Guards the data folder with a QLockFile named verbosaurian.lock inside that folder. The
 * constructor builds the lock; tryLock creates the folder, takes the lock and sorts any failure
 * into Busy or Failed, keeping an English reason in m_error. holder reads the owner's details back
 * from the lock file to build a message. error() describes only the most recent tryLock, which
 * clears it first.
 */
#include "core/datafolderlock.h"

#include <QDir>
#include <QLockFile>

namespace verbo {

DataFolderLock::DataFolderLock(QString appDir)
    : m_appDir(std::move(appDir)), m_lock(std::make_unique<QLockFile>(lockFilePath(m_appDir)))
{
    // Held for a whole session: only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock() = default;

QString DataFolderLock::lockFilePath(const QString &appDir)
{
    return QDir::cleanPath(appDir) + QStringLiteral("/verbosaurian.lock");
}

DataFolderLock::Result DataFolderLock::tryLock(int timeoutMs)
{
    m_error.clear();
    // If this process already holds the lock, tryLock reports Locked again without touching the
    // file.
    if (m_lock->isLocked())
        return Result::Locked;
    if (!QDir().mkpath(m_appDir)) {
        m_error = QStringLiteral("cannot create the data folder %1").arg(QDir::toNativeSeparators(m_appDir));
        return Result::Failed;
    }
    if (m_lock->tryLock(timeoutMs))
        return Result::Locked;
    // LockFailedError means another living process holds the lock; any other error is a problem
    // writing the file.
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return Result::Busy;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no permission to write the lock file %1")
                      .arg(QDir::toNativeSeparators(lockFilePath(m_appDir)));
        return Result::Failed;
    default:
        m_error = QStringLiteral("cannot write the lock file %1").arg(QDir::toNativeSeparators(lockFilePath(m_appDir)));
        return Result::Failed;
    }
}

bool DataFolderLock::isLocked() const { return m_lock->isLocked(); }

void DataFolderLock::unlock() { m_lock->unlock(); }

QString DataFolderLock::holder() const
{
    qint64 pid = 0;
    QString host, program;
    // getLockInfo fails when the lock file cannot be read for its details, and then only a generic
    // phrase is returned.
    if (!m_lock->getLockInfo(&pid, &host, &program))
        return QStringLiteral("another process");
    QString text = QStringLiteral("process %1").arg(pid);
    if (!program.isEmpty())
        text += QStringLiteral(" (%1)").arg(program);
    if (!host.isEmpty())
        text += QStringLiteral(" on %1").arg(host);
    return text;
}

} // namespace verbo
