// The temporary files of writes that were cut short are removed at the next start: only
// files of our own naming, only in the data folder and its own folders.
#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"
#include "core/tempfiles.h"

#include <QtTest>

#include <utime.h>

using namespace verbo;

namespace {

void put(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void age(const QString &path, int seconds)
{
    const time_t when = time(nullptr) - seconds;
    utimbuf times{when, when};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

class TestTempFiles : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("glossary") << ".0.vrs.tmp-a1B2c3" << true;
        QTest::newRow("page") << ".0000000000000002.tmp-XyZ019" << true;
        QTest::newRow("the template itself") << ".0.vrs.tmp-XXXXXX" << true;
        QTest::newRow("the data file") << "0.vrs" << false;
        QTest::newRow("not hidden") << "0.vrs.tmp-a1B2c3" << false;
        QTest::newRow("no name") << "..tmp-a1B2c3" << false;
        QTest::newRow("short random part") << ".0.vrs.tmp-a1B2c" << false;
        QTest::newRow("long random part") << ".0.vrs.tmp-a1B2c34" << false;
        QTest::newRow("odd character") << ".0.vrs.tmp-a1B2_3" << false;
        QTest::newRow("a save file of Qt") << "0.vrs.a1B2c3" << false;
        QTest::newRow("someone's note") << ".notes.tmp" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, ours);
        QCOMPARE(isAtomicTempName(name), ours);
    }

    // What a save leaves when it is killed is exactly what the start removes.
    void leftoverOfAnInterruptedSave()
    {
        const QString folder = m_dir.filePath(QStringLiteral("interrupted"));
        QDir().mkpath(folder);
        const QByteArray temp = atomicTempTemplate(folder + QStringLiteral("/0.vrs"));
        QByteArray name = temp;
        const int fd = ::mkstemp(name.data());
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(isAtomicTempName(QFileInfo(QFile::decodeName(name)).fileName()));
        QCOMPARE(removeTempFiles(folder), 1);
        QCOMPARE(filesIn(folder), QStringList());
    }

    void onlyOursInTheDataFolders()
    {
        NamedValues values;
        resolvePaths(values, m_dir.filePath(QStringLiteral("data")));
        QVERIFY(ensureFolders(values));
        const QString app = values.getValue(QLatin1String(names::AppDir));
        const QString transfer = values.getValue(QLatin1String(names::TransferDir));
        const QString outside = m_dir.filePath(QStringLiteral("outside"));
        const QStringList stale = {app + "/.0.vrs.tmp-aaaaaa", app + "/b/.000000000000001A.tmp-bbbbbb",
                                   app + "/c/.0000000000000002.tmp-cccccc", app + "/a/.x.mp3.tmp-dddddd",
                                   transfer + "/.w_1.vrx.tmp-eeeeee"};
        const QStringList kept = {
            app + "/0.vrs",   app + "/b/000000000000001A",    app + "/c/notes.tmp-cccccc",
            app + "/.hidden", outside + "/.0.vrs.tmp-ffffff", app + "/restore-kept-1/.0.vrs.tmp-gggggg"};
        for (const QString &f : stale + kept)
            put(f);
        for (const QString &f : stale)
            age(f, 3600);
        // A link and a folder of our naming are not files of ours.
        QVERIFY(QFile::link(outside + "/.0.vrs.tmp-ffffff", app + "/.1.vrs.tmp-hhhhhh"));
        QVERIFY(QDir().mkpath(app + "/.2.vrs.tmp-iiiiii"));
        // A hand-over may be copying into the transfer folder right now.
        put(transfer + "/.w_2.vrx.tmp-jjjjjj");

        QCOMPARE(removeStaleTempFiles(values), stale.size());
        for (const QString &f : stale)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        for (const QString &f : kept)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QVERIFY(QFileInfo(app + "/.1.vrs.tmp-hhhhhh").isSymLink());
        QVERIFY(QFileInfo(app + "/.2.vrs.tmp-iiiiii").isDir());
        QVERIFY(QFileInfo::exists(transfer + "/.w_2.vrx.tmp-jjjjjj"));
    }
};

QTEST_GUILESS_MAIN(TestTempFiles)
#include "tst_tempfiles.moc"
