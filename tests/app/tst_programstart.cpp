// The program as the desktop starts it: without a display it says so and still hands a
// request or a received file to a running program; a termination signal leaves through the
// exit path (saves written, the data folder let go); a second program on the same data
// folder, started where the first one cannot be reached, does not run beside it.
#include "core/datafolderlock.h"
#include "core/platform/singleinstance.h"
#include "support/testhome.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using namespace verbo;

class TestProgramStart : public QObject {
    Q_OBJECT

    test::TestHome m_home;
    QString m_program;

    QString dataFolder() const { return m_home.filePath(QStringLiteral("data/Verbosaurian")); }

    QProcessEnvironment environment(bool display) const
    {
        QProcessEnvironment env = m_home.programEnvironment();
        if (!display) {
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
                env.remove(QString::fromLatin1(name));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        return env;
    }

    // Runs the program until it ends, keeping this event loop turning (a program of the
    // test may have to answer it).
    struct Ended {
        int code = -1;
        QByteArray out, err;
    };
    Ended runToEnd(const QStringList &args, const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(m_program, args);
        if (!p.waitForStarted(10000))
            return {};
        QElapsedTimer clock;
        clock.start();
        while (p.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QTest::qWait(20);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // Starts the program in the tray and waits until its start-up is done.
    bool startInTray(QProcess &p, const QProcessEnvironment &env)
    {
        p.setProcessEnvironment(env);
        p.start(m_program, {QStringLiteral("-minimize")});
        if (!p.waitForStarted(10000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // The configuration file is made by the start-up, after the signals are watched.
        while (!QFileInfo::exists(dataFolder() + QStringLiteral("/4.vrs")) && clock.elapsed() < 20000)
            QTest::qWait(20);
        QTest::qWait(300);
        return p.state() == QProcess::Running && QFileInfo::exists(DataFolderLock::lockFilePath(dataFolder()));
    }

    // The socket name the program uses in its environment (data folder outside test mode).
    static QString programSocket()
    {
        QStandardPaths::setTestModeEnabled(false);
        const QString name = SingleInstance::defaultName();
        QStandardPaths::setTestModeEnabled(true);
        return name;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = QStringLiteral(QT_TESTCASE_BUILDDIR "/../src/verbosaurian");
        QVERIFY2(QFileInfo(m_program).isExecutable(), "build the verbosaurian program first");
    }
    void cleanup() { QDir(dataFolder()).removeRecursively(); }

    void withoutADisplayItSaysSoAndEnds()
    {
        QElapsedTimer clock;
        clock.start();
        const Ended r = runToEnd({}, environment(false));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("needs a graphical desktop session"), r.err.constData());
        QVERIFY(!r.err.contains("Reinstalling"));
        QVERIFY(clock.elapsed() < 10000);
    }

    void withoutADisplayAReceivedFileStillGoesToTheTransferFolder()
    {
        const QString file = m_home.filePath(QStringLiteral("My.Words.vrx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<verbosaurian_glossary/>");
        f.close();
        const Ended r = runToEnd({file}, environment(false));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("My.Words.vrx"), r.out.constData());
        const QStringList copied = QDir(dataFolder() + QStringLiteral("/Transfer")).entryList({"My_*.vrx"});
        QCOMPARE(copied.size(), 1);
    }

    void withoutADisplayARequestReachesTheRunningProgram()
    {
        SingleInstance running(programSocket());
        QCOMPARE(running.start("activate"), SingleInstance::Outcome::Primary);
        QSignalSpy requests(&running, &SingleInstance::requestReceived);
        // the launcher's activation token goes with it, for the running program's window
        QProcessEnvironment env = environment(false);
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("launcher-42"));
        const Ended r = runToEnd({QStringLiteral("--osd")}, env);
        QCOMPARE(r.code, 0);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().first().toByteArray(), QByteArray("osd"));
        QCOMPARE(requests.first().at(1).toByteArray(), QByteArray("launcher-42"));
    }

    // Asking for help or the version, or a wrong option, starts nothing and reaches no
    // running program, with a display or without.
    void helpAndVersionStartNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("help") << QStringList{"--help"} << true << 0 << QByteArray("--minimize") << QByteArray();
        QTest::newRow("help, no display")
            << QStringList{"-h"} << false << 0 << QByteArray("Usage: verbosaurian") << QByteArray();
        QTest::newRow("version") << QStringList{"--osd", "--version"} << true << 0 << QByteArray("Verbosaurian 1.")
                                 << QByteArray();
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << true << 2 << QByteArray()
                                 << QByteArray("Unknown option 'frobnicate'");
        QTest::newRow("two files") << QStringList{"a.vrx", "b.vrx"} << false << 2 << QByteArray()
                                   << QByteArray("one file at a time");
    }
    void helpAndVersionStartNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, display);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        SingleInstance running(programSocket());
        QCOMPARE(running.start("activate"), SingleInstance::Outcome::Primary);
        QSignalSpy requests(&running, &SingleInstance::requestReceived);
        const Ended r = runToEnd(args, environment(display));
        QCOMPARE(r.code, code);
        QVERIFY2(r.out.contains(out), r.out.constData());
        QVERIFY2(r.err.contains(err), r.err.constData());
        QTest::qWait(100);
        QCOMPARE(requests.size(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder()));
    }

    void terminationSignalLeavesThroughTheExitPath_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminationSignalLeavesThroughTheExitPath()
    {
        QFETCH(int, number);
        QProcess p;
        QVERIFY(startInTray(p, environment(true)));
        ::kill(pid_t(p.processId()), number);
        QVERIFY(p.waitForFinished(15000));
        // Ended by itself, not by the signal, and the data folder is free again.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(DataFolderLock::lockFilePath(dataFolder())));
    }

    // A program that cannot listen for later starts would let them run beside it: it says
    // why and does not run.
    void socketThatCannotBeListenedOnIsAnError()
    {
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString socket = programSocket();
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", ownRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY2(socket.startsWith(runtime.path()), qPrintable(socket));
        // Something that is no socket and cannot be cleared away stands in its place.
        QVERIFY(QDir().mkpath(socket + QStringLiteral("/taken")));
        QProcessEnvironment env = environment(true);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(m_program, {QStringLiteral("-minimize")});
        QVERIFY(p.waitForStarted(10000));
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("cannot watch for its later starts") && clock.elapsed() < 20000 &&
               p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains(socket.toLocal8Bit()), err.constData());
        // The message waits for the learner; the program itself never started.
        QVERIFY(!QFileInfo::exists(DataFolderLock::lockFilePath(dataFolder())));
        QVERIFY(!QFileInfo::exists(dataFolder() + QStringLiteral("/4.vrs")));
        p.kill();
        p.waitForFinished();
    }

    void secondProgramOnTheSameDataFolderDoesNotRun()
    {
        QProcess first;
        QVERIFY(startInTray(first, environment(true)));
        // Another session: its own runtime folder, so the first program's socket is not found.
        QTemporaryDir runtime;
        QProcessEnvironment other = environment(true);
        other.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess second;
        second.setProcessEnvironment(other);
        second.start(m_program, {QStringLiteral("-minimize")});
        QVERIFY(second.waitForStarted(10000));
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("already running with this data folder") && clock.elapsed() < 20000 &&
               second.state() == QProcess::Running) {
            second.waitForReadyRead(100);
            err += second.readAllStandardError();
        }
        QVERIFY2(err.contains(QByteArray::number(first.processId())), err.constData());
        // The message waits for the learner; the first program holds on meanwhile.
        second.kill();
        second.waitForFinished();
        QCOMPARE(first.state(), QProcess::Running);
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
