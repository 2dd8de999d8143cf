// A save killed at any point leaves the data file as it was or as the save made it, never
// half written; what the killed write leaves behind is only a temporary file of our naming,
// which the next start removes.
//
// The test runs itself a second time as the child that saves: two glossaries of a few
// thousand expressions, one after the other, until it is killed.
#include "core/datafile.h"
#include "core/tempfiles.h"

#include <QtTest>

#include <csignal>
#include <cstdio>
#include <random>

using namespace verbo;

namespace {

const char kChildPath[] = "VERBO_SAVING_CHILD_PATH";
constexpr int kRecords = 3000;

std::vector<GlossaryEntry> generation(int number)
{
    std::vector<GlossaryEntry> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        GlossaryEntry &g = records[std::size_t(i)];
        g.id = i + 1;
        g.expression = QStringLiteral("expression %1").arg(i);
        g.translation = QStringLiteral("translation %1 of generation %2").arg(i).arg(number);
        g.sentences = QStringLiteral("A sentence with expression %1.\r\n").arg(i);
        g.author = g.modifier = QStringLiteral("Anna");
        g.created = 45000 + i;
        g.modified = 45000 + number;
    }
    return records;
}

bool sameRecords(const std::vector<GlossaryEntry> &a, const std::vector<GlossaryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].expression != b[i].expression || a[i].translation != b[i].translation ||
            a[i].sentences != b[i].sentences || a[i].modified != b[i].modified)
            return false;
    return true;
}

int saveUntilKilled(const QString &path)
{
    const std::vector<GlossaryEntry> one = generation(1), two = generation(2);
    FileHeader header = newHeader(kKindGlossary, 45000);
    std::printf("ready\n");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n)
        if (!saveGlossaryFile(path, header, n % 2 ? one : two))
            return 1;
}

} // namespace

class TestKillDuringSave : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void fileIsAlwaysOldOrNew()
    {
        const QString path = m_dir.filePath(QStringLiteral("0.vrs"));
        const std::vector<GlossaryEntry> one = generation(1), two = generation(2);
        FileHeader header = newHeader(kKindGlossary, 45000);
        QVERIFY(saveGlossaryFile(path, header, one));

        std::mt19937 random(20240613);
        int cutShort = 0;
        // Forty kills at random moments, and more while none has landed inside a write yet
        // (how often one does depends on how busy the machine is).
        for (int round = 0; round < 40 || (cutShort == 0 && round < 400); ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kChildPath), path);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(child.waitForStarted(10000));
            QVERIFY(child.waitForReadyRead(10000));
            QVERIFY(child.readAll().startsWith("ready"));
            QThread::usleep(random() % 30000);
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            std::vector<GlossaryEntry> records;
            FileHeader read;
            QVERIFY2(loadGlossaryFile(path, read, records, true), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY2(sameRecords(records, one) || sameRecords(records, two),
                     qPrintable(QStringLiteral("round %1: %2 records").arg(round).arg(records.size())));
            const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
            for (const QString &name : left)
                QVERIFY2(name == QLatin1String("0.vrs") || isAtomicTempName(name), qPrintable(name));
            if (left.size() > 1)
                ++cutShort;
            removeTempFiles(m_dir.path());
        }
        // The kills did land inside writes (a temporary file was there), not only between them.
        QVERIFY(cutShort > 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("0.vrs")});
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildPath))
        return saveUntilKilled(qEnvironmentVariable(kChildPath));
    TestKillDuringSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killduringsave.moc"
