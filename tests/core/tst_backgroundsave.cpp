// Data files written on a worker thread: coalescing, flushing, failures and crashes.
#include "core/backgroundsaver.h"
#include "core/datafile.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <future>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace verbo;

namespace {

// A record stream of about bytes bytes; random texts keep it from compressing well.
QByteArray streamOf(int tag, qsizetype bytes = 64)
{
    RecordStream s;
    FileHeader h = newHeader(kKindGlossary, 45000);
    h.lastId = tag;
    writeHeader(s, h);
    QString text(qMax<qsizetype>(1, bytes / 2), Qt::Uninitialized);
    QRandomGenerator rng{quint32(tag)};
    for (QChar &c : text)
        c = QChar(char16_t(0x41 + rng.bounded(0x5000)));
    s.writeWide(text);
    return s.data();
}

// The tag of the stream stored at path, -1 when it cannot be read.
int storedTag(const QString &path)
{
    RecordStream s;
    if (!QFileInfo::exists(path) || !loadDataFile(path, s, QByteArray(), true))
        return -1;
    return readHeader(s).lastId;
}

} // namespace

class TestBackgroundSave : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void writesTheNewestSnapshotOfEachPath()
    {
        BackgroundSaver saver;
        QSignalSpy saved(&saver, &BackgroundSaver::saved);
        // The first, large snapshot is still being written while the others arrive: of
        // those only the newest reaches the disk.
        saver.save(path("0.vrs"), streamOf(1, 8 << 20));
        for (int tag = 2; tag <= 10; ++tag)
            saver.save(path("0.vrs"), streamOf(tag));
        saver.save(path("1.vrs"), streamOf(50));
        QVERIFY(saver.flush());
        QVERIFY(!saver.busy());
        QCOMPARE(storedTag(path("0.vrs")), 10);
        QCOMPARE(storedTag(path("1.vrs")), 50);
        QStringList written;
        for (const QList<QVariant> &signal : saved)
            written << signal.at(0).toString();
        QCOMPARE(written.count(path("1.vrs")), 1);
        QVERIFY(written.count(path("0.vrs")) <= 2);
        // The worker leaves no temporary files behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void reportsOnTheOwningThreadWithoutFlush()
    {
        BackgroundSaver saver;
        QSignalSpy saved(&saver, &BackgroundSaver::saved);
        QThread *mine = QThread::currentThread();
        QThread *seen = nullptr;
        connect(&saver, &BackgroundSaver::saved, this, [&] { seen = QThread::currentThread(); });
        saver.save(path("2.vrs"), streamOf(7));
        QVERIFY(saved.wait(5000));
        QCOMPARE(seen, mine);
        QCOMPARE(storedTag(path("2.vrs")), 7);
    }

    void failedSaveKeepsTheOldFile()
    {
        QVERIFY(saveDataFile(path("0.vrs"), RecordStream(streamOf(1))));
        BackgroundSaver saver;
        QStringList errors;
        saver.setErrorHandler([&](const QString &p, const QString &error) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            errors << p << error;
        });
        // A file size limit makes writing the new, larger file fail part way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        saver.save(path("0.vrs"), streamOf(2, 256 * 1024));
        const bool ok = saver.flush();
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(0), path("0.vrs"));
        QVERIFY(!errors.at(1).isEmpty());
        QCOMPARE(storedTag(path("0.vrs")), 1);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The next save goes through.
        saver.save(path("0.vrs"), streamOf(3));
        QVERIFY(saver.flush());
        QCOMPARE(storedTag(path("0.vrs")), 3);
    }

    void crashWhileWritingLeavesAWholeFile()
    {
        const QString file = path("0.vrs");
        QVERIFY(saveDataFile(file, RecordStream(streamOf(1))));
        const QByteArray big = streamOf(2, 6 << 20);
        // The process dies at different moments of the write; the file is always either
        // the old one or the new one, never a part.
        for (int delayMs : {0, 2, 10, 40, 150}) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                BackgroundSaver saver;
                saver.save(file, big);
                usleep(useconds_t(delayMs) * 1000);
                raise(SIGKILL);
                _exit(0);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
            const int tag = storedTag(file);
            QVERIFY2(tag == 1 || tag == 2, qPrintable(QStringLiteral("after %1 ms").arg(delayMs)));
        }
    }

    void flushAllWaitsForEverySaver()
    {
        BackgroundSaver a, b;
        a.save(path("3.vrs"), streamOf(4, 2 << 20));
        b.save(path("4.vrs"), streamOf(5, 2 << 20));
        BackgroundSaver::flushAll();
        QVERIFY(!a.busy() && !b.busy());
        QCOMPARE(storedTag(path("3.vrs")), 4);
        QCOMPARE(storedTag(path("4.vrs")), 5);
    }

    void destroyingTheSaverWritesWhatWaits()
    {
        {
            BackgroundSaver saver;
            saver.save(path("6.vrs"), streamOf(8, 1 << 20));
            saver.save(path("6.vrs"), streamOf(9));
        }
        QCOMPARE(storedTag(path("6.vrs")), 9);
    }

    void withdrawLetsGoOfAWaitingSnapshotOnly()
    {
        BackgroundSaver saver;
        // The worker is held in the first write while the second snapshot waits.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<void> started;
        saver.save(path("7.vrs"), [&started, released] {
            started.set_value();
            released.wait();
            return RecordStream(streamOf(10));
        });
        started.get_future().wait();
        auto held = std::make_shared<int>(0);
        saver.save(path("8.vrs"), [held] { return RecordStream(streamOf(11)); });
        QCOMPARE(held.use_count(), 2);
        QVERIFY(!saver.withdraw(path("7.vrs"))); // already being written
        QVERIFY(saver.withdraw(path("8.vrs")));
        QCOMPARE(held.use_count(), 1); // its data is let go at once
        QVERIFY(!saver.withdraw(path("8.vrs")));
        release.set_value();
        QVERIFY(saver.flush());
        QCOMPARE(storedTag(path("7.vrs")), 10);
        QVERIFY(!QFileInfo::exists(path("8.vrs")));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundSave)
#include "tst_backgroundsave.moc"
