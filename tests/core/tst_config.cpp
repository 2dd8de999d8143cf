#include "core/folders.h"
#include "core/namedvalues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

class TestConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode puts the data folders under $HOME/.qttest, so HOME moves away too.
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
    }

    void namedValuesIgnoreCase()
    {
        NamedValues v;
        QVERIFY(v.SetValue(QStringLiteral("ExportFunc"), QStringLiteral("1")));
        QVERIFY(!v.SetValue(QStringLiteral("EXPORTFUNC"), QStringLiteral("2")));
        QCOMPARE(v.GetValue(QStringLiteral("exportfunc")), QStringLiteral("2"));
        QCOMPARE(v.Names(), QStringList{QStringLiteral("ExportFunc")});
        QCOMPARE(v.Count(), 1);
        // Letters outside ASCII fold too.
        v.SetValue(QStringLiteral("Árvíz"), QStringLiteral("x"));
        QCOMPARE(v.GetValue(QStringLiteral("áRVÍZ")), QStringLiteral("x"));
    }

    void namedValueDefaults()
    {
        NamedValues v;
        QCOMPARE(v.GetValue(QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(!v.Contains(QStringLiteral("a")));
        QCOMPARE(v.GetValue(QStringLiteral("a"), QStringLiteral("d"), true), QStringLiteral("d"));
        QVERIFY(v.Contains(QStringLiteral("A")));
        QCOMPARE(v.GetValue(QStringLiteral("a"), QStringLiteral("other"), true), QStringLiteral("d"));
        QVERIFY(v.Remove(QStringLiteral("A")));
        QVERIFY(!v.Contains(QStringLiteral("a")));
        // An empty value is a value, not a missing one.
        v.SetValue(QStringLiteral("e"), QString());
        QCOMPARE(v.GetValue(QStringLiteral("e"), QStringLiteral("d")), QString());
    }

    void pathsLiveUnderTheDataFolder()
    {
        NamedValues v;
        ResolvePaths(v);
        const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verbosaurian");
        QVERIFY(root.startsWith(m_home.path()));
        QCOMPARE(v.GetValue(QStringLiteral("AppDir")), root);
        QCOMPARE(v.GetValue(QStringLiteral("MyGlossary")), root + QStringLiteral("/0.vrs"));
        QCOMPARE(v.GetValue(QStringLiteral("MyConfig")), root + QStringLiteral("/4.vrs"));
        QCOMPARE(v.GetValue(QStringLiteral("MyLearn")), root + QStringLiteral("/6.vrs"));
        QCOMPARE(v.GetValue(QStringLiteral("MyPublicInfo")), root + QStringLiteral("/publicinfo.txt"));
        QCOMPARE(v.GetValue(QStringLiteral("TransferDir")), root + QStringLiteral("/Transfer"));
        QCOMPARE(v.GetValue(QStringLiteral("helpdir")), root + QStringLiteral("/help"));
    }

    void ensureFoldersCreatesTheMissingOnes()
    {
        QTemporaryDir dir;
        NamedValues v;
        const QString root = dir.path() + QStringLiteral("/fresh/account/Verbosaurian");
        ResolvePaths(v, root);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/b")));
        QFile keep(root + QStringLiteral("/b/1.rtf"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("note");
        keep.close();
        QVERIFY(EnsureFolders(v));
        for (const QString &name : FolderNames())
            QVERIFY2(QFileInfo(v.GetValue(name)).isDir(), qPrintable(name));
        QVERIFY(QFileInfo(root + QStringLiteral("/b/1.rtf")).size() == 4);
        QVERIFY(EnsureFolders(v));  // a second call finds everything in place
    }

    void ensureFoldersReportsAFileInTheWay()
    {
        QTemporaryDir dir;
        NamedValues v;
        ResolvePaths(v, dir.path());
        QFile blocker(dir.path() + QStringLiteral("/Transfer"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!EnsureFolders(v));
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/help")).isDir());
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Transfer")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
