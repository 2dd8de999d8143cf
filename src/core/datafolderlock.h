// The data folder belongs to one process at a time: the program for its whole life, or a
// command of verbosaurian-data that writes the learner's files. Two processes writing the
// same files would each overwrite the other's changes with their next save.
//
// The guard is a lock file in the data folder itself (QLockFile: the owner's process id,
// program and host), so it holds whatever runtime folder, session or user switch the
// second process comes from. A lock left by a process that is gone is taken over.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace verbo {

class DataFolderLock {
public:
    // appDir: the data folder (created when missing, so that the lock can be taken).
    explicit DataFolderLock(QString appDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    enum class Result {
        Locked, // this process holds the data folder now
        Busy, // another living process holds it (see holder())
        Failed, // the lock file cannot be written (see error())
    };
    // Tries for up to timeoutMs (0: once) to take the lock.
    Result tryLock(int timeoutMs = 0);
    bool isLocked() const;
    void unlock();

    // Who holds the lock, as far as the lock file says: "process 123 (verbosaurian) on host".
    QString holder() const;
    // Why the lock could not be taken (English).
    QString error() const { return m_error; }

    // The lock file of a data folder.
    static QString lockFilePath(const QString &appDir);

private:
    QString m_appDir;
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

} // namespace verbo
