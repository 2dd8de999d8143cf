// One process at a time holds the data folder: a second one finds it taken whatever its
// runtime folder, and a lock left by a process that died is taken over.
#include "core/datafolderlock.h"

#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace verbo;

class TestDataFolderLock : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString folder(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A child process that takes the lock of appDir, tells the parent and then waits (to
    // be killed) or ends at once without letting go, as a crash would.
    pid_t holdInChild(const QString &appDir, bool wait)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            DataFolderLock lock(appDir);
            const char ok = lock.tryLock() == DataFolderLock::Result::Locked ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
            while (wait)
                ::pause();
            ::_exit(0); // no unlock: the lock file stays behind
        }
        ::close(ready[1]);
        char ok = '0';
        [[maybe_unused]] const ssize_t n = ::read(ready[0], &ok, 1);
        ::close(ready[0]);
        return ok == '1' ? child : -1;
    }

private Q_SLOTS:
    void secondHolderInOneProcessIsRefused()
    {
        DataFolderLock first(folder("one"));
        QCOMPARE(first.tryLock(), DataFolderLock::Result::Locked);
        QVERIFY(QFileInfo::exists(DataFolderLock::lockFilePath(folder("one"))));
        DataFolderLock second(folder("one"));
        QCOMPARE(second.tryLock(100), DataFolderLock::Result::Busy);
        first.unlock();
        QVERIFY(!QFileInfo::exists(DataFolderLock::lockFilePath(folder("one"))));
        QCOMPARE(second.tryLock(), DataFolderLock::Result::Locked);
    }

    void livingHolderKeepsItAndADeadOneLosesIt()
    {
        const pid_t child = holdInChild(folder("two"), true);
        QVERIFY(child > 0);
        DataFolderLock lock(folder("two"));
        QCOMPARE(lock.tryLock(200), DataFolderLock::Result::Busy);
        QVERIFY2(lock.holder().contains(QString::number(child)), qPrintable(lock.holder()));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QCOMPARE(lock.tryLock(), DataFolderLock::Result::Locked);
    }

    void lockLeftByACrashIsTakenOver()
    {
        const pid_t child = holdInChild(folder("three"), false);
        QVERIFY(child > 0);
        ::waitpid(child, nullptr, 0);
        QVERIFY(QFileInfo::exists(DataFolderLock::lockFilePath(folder("three"))));
        DataFolderLock lock(folder("three"));
        QCOMPARE(lock.tryLock(), DataFolderLock::Result::Locked);
    }

    void folderThatCannotTakeTheLockFails()
    {
        const QString file = folder("plain-file");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DataFolderLock lock(file + QStringLiteral("/data"));
        QCOMPARE(lock.tryLock(), DataFolderLock::Result::Failed);
        QVERIFY(!lock.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
