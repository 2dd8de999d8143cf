#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/publicinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

namespace {

QList<QByteArray> fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    return lines;
}

std::vector<TZefConfigCat> storedEntries(const QString &path, TZefDatabaseInfo *header = nullptr)
{
    TZefDatabaseInfo h;
    std::vector<TZefConfigCat> records;
    if (!LoadConfigFile(path, h, records, true))
        return {};
    if (header)
        *header = h;
    return records;
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QStringList m_reported;

    // A fresh data folder with its paths resolved.
    struct Setup {
        QTemporaryDir dir;
        NamedValues values;
        Setup() { ResolvePaths(values, dir.path() + QStringLiteral("/Verbosaurian")); }
        QString path(const char *name) const { return values.GetValue(QLatin1String(name)); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode puts the data folders under $HOME/.qttest, so HOME moves away too.
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        SetCorruptedFileReporter([this](const QString &name) { m_reported << name; });
        QVERIFY(LoadLanguage(QStringLiteral("EN")));
    }

    void init() { m_reported.clear(); }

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

    void configValueNames()
    {
        const QString name = ConfigValueName(104);
        QCOMPARE(name.size(), 6);
        QCOMPARE(name.at(0), QLatin1Char('!'));
        QCOMPARE(name.at(1).unicode(), char16_t(4));
        QCOMPARE(name.mid(2), QStringLiteral("4104"));
    }

    void defaults()
    {
        Setup s;
        Config c(s.values);
        c.SetConfigText(kCfgUserName, QStringLiteral("Ann"));
        c.SetConfigDefaults();
        QCOMPARE(c.ConfigText(kCfgUserName), QStringLiteral("Ann"));
        QVERIFY(!s.values.Contains(ConfigValueName(kCfgNativeLanguage)));
        QVERIFY(!s.values.Contains(ConfigValueName(kCfgFlashcardState)));
        QCOMPARE(c.ConfigText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        QVERIFY(c.ConfigBool(kCfgRunAtLogin));
        QVERIFY(c.ConfigBool(kCfgReceiveNews));
        QCOMPARE(c.ConfigInt(kCfgVoiceMode), 1);
        QCOMPARE(c.ConfigText(kCfgAutoDownloadVoices), QString());
        QCOMPARE(c.ConfigText(kCfgUserCommand1Title), QStringLiteral("ESL Podcast"));
        QCOMPARE(c.ConfigText(kCfgUserCommand3Title), QStringLiteral("Calculator"));
        QVERIFY(!c.ConfigText(kCfgUserCommand4Path).isEmpty());
        QVERIFY(c.ConfigBool(kCfgOsdHotkeyEnabled));
        QCOMPARE(c.ConfigText(kCfgOsdHotkey), QStringLiteral("0"));
        QCOMPARE(c.ConfigText(kCfgTrayLeftClick), QStringLiteral("0"));
        QVERIFY(!c.GeneralOptionsSet());
        c.SetConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        c.SetConfigText(kCfgTargetLanguage, QStringLiteral("  "));
        QVERIFY(!c.GeneralOptionsSet());
        c.SetConfigText(kCfgTargetLanguage, QStringLiteral("ES"));
        QVERIFY(c.GeneralOptionsSet());
    }

    void encodings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("number");
        QTest::newRow("one") << "1" << true << 1;
        QTest::newRow("spaced one") << " 1 " << true << 1;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("word") << "yes" << false << 0;
        QTest::newRow("five") << "5" << false << 5;
    }
    void encodings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(int, number);
        NamedValues v;
        Config c(v);
        v.SetValue(ConfigValueName(kCfgTrayLeftClick), stored);
        QCOMPARE(c.ConfigBool(kCfgTrayLeftClick), on);
        QCOMPARE(c.ConfigInt(kCfgTrayLeftClick), number);
        QCOMPARE(c.ConfigText(kCfgTrayLeftClick), stored.trimmed());
    }

    void firstStartCreatesAnEmptyFileAndSaveWritesAll24()
    {
        Setup s;
        Config c(s.values);
        c.SetConfigDefaults();
        QVERIFY(c.LoadConfig());
        TZefDatabaseInfo header;
        QVERIFY(QFileInfo::exists(s.path("MyConfig")));
        QVERIFY(storedEntries(s.path("MyConfig"), &header).empty());
        QCOMPARE(header.kind, 4);
        QCOMPARE(header.count, 0);

        c.SetConfigText(kCfgUserName, QStringLiteral("  Anna Kovács "));
        QVERIFY(c.SaveConfig());
        const std::vector<TZefConfigCat> entries = storedEntries(s.path("MyConfig"), &header);
        QCOMPARE(int(entries.size()), 24);
        QCOMPARE(header.count, 24);
        QCOMPARE(header.version, QByteArray("1.3"));
        for (int i = 0; i < 24; ++i)
            QCOMPARE(entries[i].key, 100 + i);
        QCOMPARE(entries[0].value, QStringLiteral("Anna Kovács"));
        QCOMPARE(entries[1].value, QString());  // unset values are written empty
        QCOMPARE(entries[3].value, QStringLiteral("EN"));
    }

    void roundTripTrimsAndKeepsDefaultsForMissingKeys()
    {
        Setup s;
        TZefDatabaseInfo header = NewHeader(kKindConfig);
        // An older file: a few entries, one with spaces, one outside the known range.
        const std::vector<TZefConfigCat> old{{100, QStringLiteral(" Ann ")}, {103, QStringLiteral("HU")},
                                             {104, QString()}, {130, QStringLiteral("kept")}};
        QVERIFY(QDir().mkpath(s.path("AppDir")));
        QVERIFY(SaveConfigFile(s.path("MyConfig"), header, old));
        Config c(s.values);
        c.SetConfigDefaults();
        QVERIFY(c.LoadConfig());
        QCOMPARE(c.ConfigText(kCfgUserName), QStringLiteral("Ann"));
        QCOMPARE(c.ConfigText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QVERIFY(!c.ConfigBool(kCfgRunAtLogin));
        QVERIFY(c.ConfigBool(kCfgReceiveNews));  // not in the file: default
        QCOMPARE(c.ConfigText(kCfgUserCommand2Title), QStringLiteral("Español Podcast"));
        QCOMPARE(c.ConfigText(130), QStringLiteral("kept"));

        QVERIFY(c.SaveConfig());
        NamedValues again;
        ResolvePaths(again, s.path("AppDir"));
        Config c2(again);
        QVERIFY(c2.LoadConfig());
        for (int no = kFirstConfigNo; no <= kLastConfigNo; ++no)
            QCOMPARE(c2.ConfigText(no), c.ConfigText(no));
        QVERIFY(m_reported.isEmpty());
    }

    void damagedFileKeepsDefaultsAndIsRewrittenWhole()
    {
        Setup s;
        QVERIFY(QDir().mkpath(s.path("AppDir")));
        QFile bad(s.path("MyConfig"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(700, '\x5a'));
        bad.close();
        Config c(s.values);
        c.SetConfigDefaults();
        QVERIFY(!c.LoadConfig());
        QCOMPARE(m_reported, QStringList{QStringLiteral("4.vrs")});
        QCOMPARE(c.ConfigText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        QVERIFY(c.ConfigBool(kCfgOsdHotkeyEnabled));
        QVERIFY(c.SaveConfig());
        QCOMPARE(int(storedEntries(s.path("MyConfig")).size()), 24);
    }

    void saveWritesPublicIdentityAndRunsTheHook()
    {
        Setup s;
        Config c(s.values);
        int hooks = 0;
        c.SetAfterSaveHook([&hooks] { ++hooks; });
        c.SetConfigDefaults();
        c.SetConfigText(kCfgUserName, QStringLiteral("Ann"));
        c.SetConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        c.SetConfigText(kCfgTargetLanguage, QStringLiteral("ES"));
        QVERIFY(c.SaveConfig());
        QCOMPARE(hooks, 1);
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(ReadPublicInfo(info, 0), QStringLiteral("Ann"));
        QCOMPARE(ReadPublicInfo(info, 1), QStringLiteral("ES"));
        QCOMPARE(ReadPublicInfo(info, 2), QStringLiteral("HU"));
    }

    void saveReportsAnUnwritableFile()
    {
        Setup s;
        QVERIFY(QDir().mkpath(s.path("MyConfig")));  // a folder where the file should be
        Config c(s.values);
        c.SetConfigDefaults();
        QString error;
        QVERIFY(!c.SaveConfig(&error));
        QVERIFY(!error.isEmpty());
    }

    void publicInfoLines()
    {
        Setup s;
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(ReadPublicInfo(info, 2), QString());  // no file yet
        QVERIFY(WritePublicInfo(info, 2, QStringLiteral("két")));
        QVERIFY(WritePublicInfo(info, 8, QStringLiteral("20261213101500")));
        QCOMPARE(fileLines(info).size(), 10);  // nine lines and the end after the last CR LF
        QCOMPARE(fileLines(info).at(2), QByteArray("k\xc3\xa9t\r"));
        for (int line = 3; line <= 7; ++line)
            QCOMPARE(ReadPublicInfo(info, line), QString());
        QCOMPARE(ReadPublicInfo(info, 8), QStringLiteral("20261213101500"));
        QCOMPARE(ReadPublicInfo(info, 9), QString());
        // A text never breaks the numbering of the lines.
        QVERIFY(WritePublicInfo(info, 0, QStringLiteral("two\r\nlines")));
        QCOMPARE(ReadPublicInfo(info, 0), QStringLiteral("two lines"));
        QCOMPARE(ReadPublicInfo(info, 8), QStringLiteral("20261213101500"));
        QVERIFY(!WritePublicInfo(info, -1, QStringLiteral("x")));
        QVERIFY(!WritePublicInfo(info, 1000000000, QStringLiteral("x")));
    }

    void publicInfoStartupStamps()
    {
        Setup s;
        const QString info = s.path("MyPublicInfo");
        const QDateTime first(QDate(2026, 1, 2), QTime(3, 4, 5));
        StampPublicInfoAtStartup(info, QStringLiteral("1.0.0.7"), first);
        StampPublicInfoAtStartup(info, QStringLiteral("1.0.0.8"), first.addDays(3));
        QCOMPARE(ReadPublicInfo(info, 5), QStringLiteral("20260102030405"));
        QCOMPARE(ReadPublicInfo(info, 3), QStringLiteral("1.0.0.8"));
    }

    void startupSequence()
    {
        Setup s;
        {
            Config first(s.values);
            QVERIFY(ApplyStartupConfiguration(first, QStringLiteral("1.0.0.1")));
            QCOMPARE(storedEntries(s.path("MyConfig")).size(), std::size_t(0));
            first.SetConfigText(kCfgUserName, QStringLiteral("Ann"));
            first.SetConfigText(kCfgInterfaceLanguage, QStringLiteral("ES"));
            QVERIFY(first.SaveConfig());
        }
        NamedValues values;
        ResolvePaths(values, s.path("AppDir"));
        Config c(values);
        QVERIFY(ApplyStartupConfiguration(c, QStringLiteral("1.0.0.2")));
        QCOMPARE(c.ConfigText(kCfgUserName), QStringLiteral("Ann"));
        QCOMPARE(LocalText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Salir"));
        // A key Spanish lacks is English, whatever was loaded before.
        QCOMPARE(LocalText(QStringLiteral("[Achievements]shortNameAchieve00")), QStringLiteral("TBB"));
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(ReadPublicInfo(info, 0), QStringLiteral("Ann"));
        QCOMPARE(ReadPublicInfo(info, 3), QStringLiteral("1.0.0.2"));
        QCOMPARE(ReadPublicInfo(info, 5).size(), 14);
        QVERIFY(LoadLanguage(QStringLiteral("EN")));
    }

    void switchLanguage()
    {
        Setup s;
        Config c(s.values);
        c.SetConfigDefaults();
        QVERIFY(SwitchLanguage(c, QStringLiteral("hu")));
        QCOMPARE(c.ConfigText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QCOMPARE(LocalText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Kilépés"));
        QCOMPARE(ReadGuiLanguage(), QStringLiteral("HU"));
        QCOMPARE(storedEntries(s.path("MyConfig")).at(3).value, QStringLiteral("HU"));
        QVERIFY(SwitchLanguage(c, QStringLiteral("EN")));
        QCOMPARE(LocalText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Exit"));
        QCOMPARE(ReadGuiLanguage(), QStringLiteral("EN"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
