/*
 * Tests the single-instance socket. The first start under a name becomes Primary and listens,
 * later starts hand their request over and report HandedOver, and the running one emits
 * requestReceived with the request and any activation token. It also covers peers that send junk,
 * a socket file left bound by a crash, a running one that never answers, a runtime folder too deep
 * for a socket path, and a default name tied to the data folder.
 */
#include "core/platform/singleinstance.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace verbo;

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Socket paths live in the temporary folder; tests that use the same tag reach the same
    // server.
    QString name(const char *tag) const { return m_dir.filePath(QString::fromLatin1(tag)); }

private Q_SLOTS:
    void laterStartHandsItsRequestToTheRunningOne()
    {
        // The running program lives in a thread of its own with its own event loop.
        QThread thread;
        thread.start();
        // The first instance lives on the started thread so its server can answer while this
        // thread blocks in the later start calls; its own start runs there through a blocking
        // queued call, so outcome is set before the compare.
        auto *first = new SingleInstance(name("run"));
        first->moveToThread(&thread);
        SingleInstance::Outcome outcome{};
        QMetaObject::invokeMethod(
            first, [&] { outcome = first->start("activate"); }, Qt::BlockingQueuedConnection);
        QCOMPARE(outcome, SingleInstance::Outcome::Primary);
        // Each recorded emission holds the request bytes first and the token second.
        QSignalSpy spy(first, &SingleInstance::requestReceived);

        SingleInstance second(name("run"));
        QCOMPARE(second.start("activate"), SingleInstance::Outcome::HandedOver);
        SingleInstance third(name("run"));
        QCOMPARE(third.start("osd"), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("activate"));
        QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("osd"));

        // A peer that sends garbage is dropped and the server keeps serving.
        QLocalSocket junk;
        junk.connectToServer(name("run"));
        QVERIFY(junk.waitForConnected(2000));
        // A thousand bytes with no line end: the server closes this peer, and the next start is
        // still handed over.
        junk.write(QByteArray(1000, 'x'));
        junk.flush();
        QTRY_COMPARE(junk.state(), QLocalSocket::UnconnectedState);
        SingleInstance fourth(name("run"));
        QCOMPARE(fourth.start("activate"), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(spy.size(), 3);
        // A plain request brings an empty token.
        QCOMPARE(spy.at(2).at(1).toByteArray(), QByteArray());

        // The desktop's activation token travels with the request; one that is not plain
        // text (it would reach the window system) never does, but the request still counts.
        const QByteArray token("kwin-8_2:3f1c.9=");
        QCOMPARE(SingleInstance(name("run")).start(SingleInstance::withActivationToken("osd", token)),
                 SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(spy.size(), 4);
        QCOMPARE(spy.at(3).at(0).toByteArray(), QByteArray("osd"));
        QCOMPARE(spy.at(3).at(1).toByteArray(), token);
        // A token holding a space and a line end, or one 300 bytes long, is left off and only the
        // bare request remains.
        QCOMPARE(SingleInstance::withActivationToken("osd", "a b\n"), QByteArray("osd"));
        QCOMPARE(SingleInstance::withActivationToken("osd", QByteArray(300, 'a')), QByteArray("osd"));
        QLocalSocket forged;
        forged.connectToServer(name("run"));
        QVERIFY(forged.waitForConnected(2000));
        // Written straight to the socket: the request still comes through, but the text after it
        // is not taken as a token.
        forged.write("activate $(rm -rf ~)\n");
        forged.flush();
        QTRY_COMPARE(spy.size(), 5);
        QCOMPARE(spy.at(4).at(0).toByteArray(), QByteArray("activate"));
        QCOMPARE(spy.at(4).at(1).toByteArray(), QByteArray());

        // Deleted on the thread it lives on before that thread ends; afterwards the name can be
        // taken by a new start.
        QMetaObject::invokeMethod(
            first, [first] { delete first; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        // Once it has ended, the next start runs by itself.
        SingleInstance fifth(name("run"));
        QCOMPARE(fifth.start("activate"), SingleInstance::Outcome::Primary);
    }

    void socketLeftByACrashIsReplaced()
    {
        const QByteArray path = QFile::encodeName(name("stale"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd); // bound, never listened: what a crashed process leaves behind
        QVERIFY(QFile::exists(name("stale")));
        SingleInstance instance(name("stale"));
        // Instead of handing over to the dead socket, start takes the name and becomes Primary.
        QCOMPARE(instance.start("activate"), SingleInstance::Outcome::Primary);
    }

    void runningOneThatHangsTimesOut()
    {
        // The first one listens but never runs its event loop while the second waits.
        SingleInstance first(name("hang"));
        QCOMPARE(first.start("activate"), SingleInstance::Outcome::Primary);
        SingleInstance second(name("hang"));
        QElapsedTimer t;
        t.start();
        // The first one never returns to an event loop here, so with a 500 ms limit the second
        // gives up with NoAnswer well within five seconds.
        QCOMPARE(second.start("activate", 500), SingleInstance::Outcome::NoAnswer);
        QVERIFY(t.elapsed() < 5000);
    }

    // A runtime folder too deep for a socket name (107 bytes) must not leave the program
    // unable to listen, or running beside another one.
    void deepRuntimeFolderStillGivesASocket()
    {
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        QString deep = m_dir.filePath(QStringLiteral("runtime"));
        // Adds 18-character parts until the path reaches 140 characters, beyond what a socket path
        // holds.
        while (deep.size() < 140)
            deep += QStringLiteral("/deeper-and-deeper");
        QVERIFY(QDir().mkpath(deep));
        QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), deep);
        // The name is read while the variable points at the deep folder, and the variable is
        // restored before the remaining checks.
        const QString socket = SingleInstance::defaultName();
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        // sun_path also holds the closing NUL, hence the minus one.
        QVERIFY2(QFile::encodeName(socket).size() <= qsizetype(sizeof(sockaddr_un::sun_path) - 1), qPrintable(socket));
        SingleInstance instance(socket);
        QCOMPARE(instance.start("activate"), SingleInstance::Outcome::Primary);
        QVERIFY(instance.errorString().isEmpty());
    }

    void defaultNameDependsOnTheDataFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        // One name with test mode on, one with XDG_DATA_HOME pointing at the temporary folder; the
        // two must differ.
        const QString a = SingleInstance::defaultName();
        QVERIFY(a.contains(QStringLiteral("verbosaurian-")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
        QStandardPaths::setTestModeEnabled(false);
        const QString b = SingleInstance::defaultName();
        QVERIFY(a != b);
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
