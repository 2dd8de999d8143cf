/*
 * Tests the configuration layer: case-insensitive NamedValues, path resolution and folder
 * creation, Config defaults and value encodings, saving and loading the config data file, the
 * public info text file, the startup sequence and language switching. initTestCase moves HOME and
 * the XDG folders into m_home and turns on QStandardPaths test mode, so no test touches a real
 * user folder. It also installs a corrupted-file reporter that fills m_reported, which init
 * empties before every test. Each file-writing test builds its own Setup, so tests share no files.
 * The loaded language is process-wide, so tests that change it load EN again before they end.
 */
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

// Splits on LF only, so each line written with CR LF keeps its trailing CR, and a file ending in
// LF yields one last empty element. A file that cannot be opened gives an empty list.
QList<QByteArray> fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    return lines;
}

// Passes true as the last argument, the flag the data-file tests use for loads that report
// nothing, so inspecting a file never adds to m_reported. On failure it returns no entries and
// leaves *header untouched.
std::vector<ConfigEntry> storedEntries(const QString &path, FileHeader *header = nullptr)
{
    FileHeader h;
    std::vector<ConfigEntry> records;
    if (!loadConfigFile(path, h, records, true))
        return {};
    if (header)
        *header = h;
    return records;
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Names handed to the corrupted-file reporter. init clears the list, so each test sees only
    // its own reports.
    QStringList m_reported;

    // A fresh data folder with its paths resolved.
    struct Setup {
        QTemporaryDir dir;
        NamedValues values;
        // Resolving against an explicit root puts every path inside this object's temporary
        // folder. Nothing is created here, so tests that write files directly call mkpath on
        // AppDir first.
        Setup() { resolvePaths(values, dir.path() + QStringLiteral("/Verbosaurian")); }
        // Looks up one resolved path by name, such as "MyConfig" or "MyPublicInfo".
        QString path(const char *name) const { return values.getValue(QLatin1String(name)); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode puts the data folders under $HOME/.qttest, so HOME moves away too.
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        // The XDG variables are redirected as well, so any data or config lookup also lands under
        // m_home.
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        // The lambda captures this. It stays valid because the test object outlives every test.
        setCorruptedFileReporter([this](const QString &name) { m_reported << name; });
        // English is the baseline language that startupSequence and switchLanguage return to.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void init() { m_reported.clear(); }

    // setValue returns true only for a new name. Writing "EXPORTFUNC" replaces the value but keeps
    // the first spelling, which is why names() still lists "ExportFunc".
    void namedValuesIgnoreCase()
    {
        NamedValues v;
        QVERIFY(v.setValue(QStringLiteral("ExportFunc"), QStringLiteral("1")));
        QVERIFY(!v.setValue(QStringLiteral("EXPORTFUNC"), QStringLiteral("2")));
        QCOMPARE(v.getValue(QStringLiteral("exportfunc")), QStringLiteral("2"));
        QCOMPARE(v.names(), QStringList{QStringLiteral("ExportFunc")});
        QCOMPARE(v.count(), 1);
        // Letters outside ASCII fold too.
        v.setValue(QStringLiteral("Árvíz"), QStringLiteral("x"));
        QCOMPARE(v.getValue(QStringLiteral("áRVÍZ")), QStringLiteral("x"));
    }

    // With the third argument true, getValue stores the default it returns. A later call with a
    // different default then gets the stored "d", not "other".
    void namedValueDefaults()
    {
        NamedValues v;
        QCOMPARE(v.getValue(QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(!v.contains(QStringLiteral("a")));
        QCOMPARE(v.getValue(QStringLiteral("a"), QStringLiteral("d"), true), QStringLiteral("d"));
        QVERIFY(v.contains(QStringLiteral("A")));
        QCOMPARE(v.getValue(QStringLiteral("a"), QStringLiteral("other"), true), QStringLiteral("d"));
        QVERIFY(v.remove(QStringLiteral("A")));
        QVERIFY(!v.contains(QStringLiteral("a")));
        // An empty value is a value, not a missing one.
        v.setValue(QStringLiteral("e"), QString());
        QCOMPARE(v.getValue(QStringLiteral("e"), QStringLiteral("d")), QString());
    }

    // Without a root, resolvePaths uses GenericDataLocation plus "/Verbosaurian". The startsWith
    // check shows test mode and HOME really moved it. The file numbers match the header kinds seen
    // elsewhere: 0 glossary, 4 config, 6 learning. "helpdir" is found whatever its stored case.
    void pathsLiveUnderTheDataFolder()
    {
        NamedValues v;
        resolvePaths(v);
        const QString root =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verbosaurian");
        QVERIFY(root.startsWith(m_home.path()));
        QCOMPARE(v.getValue(QStringLiteral("AppDir")), root);
        QCOMPARE(v.getValue(QStringLiteral("MyGlossary")), root + QStringLiteral("/0.vrs"));
        QCOMPARE(v.getValue(QStringLiteral("MyConfig")), root + QStringLiteral("/4.vrs"));
        QCOMPARE(v.getValue(QStringLiteral("MyLearn")), root + QStringLiteral("/6.vrs"));
        QCOMPARE(v.getValue(QStringLiteral("MyPublicInfo")), root + QStringLiteral("/publicinfo.txt"));
        QCOMPARE(v.getValue(QStringLiteral("TransferDir")), root + QStringLiteral("/Transfer"));
        QCOMPARE(v.getValue(QStringLiteral("helpdir")), root + QStringLiteral("/help"));
    }

    // The root sits three levels below the temporary folder, so ensureFolders must create missing
    // parents. The 4-byte note must survive untouched, and a second call on complete folders must
    // still succeed.
    void ensureFoldersCreatesTheMissingOnes()
    {
        QTemporaryDir dir;
        NamedValues v;
        const QString root = dir.path() + QStringLiteral("/fresh/account/Verbosaurian");
        resolvePaths(v, root);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/b")));
        QFile keep(root + QStringLiteral("/b/1.rtf"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("note");
        keep.close();
        QVERIFY(ensureFolders(v));
        for (const QString &name : folderNames())
            QVERIFY2(QFileInfo(v.getValue(name)).isDir(), qPrintable(name));
        QVERIFY(QFileInfo(root + QStringLiteral("/b/1.rtf")).size() == 4);
        QVERIFY(ensureFolders(v)); // a second call finds everything in place
    }

    // A plain file named Transfer stands where a folder belongs. ensureFolders then returns false,
    // but it still creates the other folders and never deletes the file.
    void ensureFoldersReportsAFileInTheWay()
    {
        QTemporaryDir dir;
        NamedValues v;
        resolvePaths(v, dir.path());
        QFile blocker(dir.path() + QStringLiteral("/Transfer"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!ensureFolders(v));
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/help")).isDir());
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Transfer")).isFile());
    }

    // The stored name has a fixed shape: '!', one character with code 4, then the decimal text
    // checked below, six characters in all.
    void configValueNames()
    {
        const QString name = configValueName(kCfgRunAtLogin);
        QCOMPARE(name.size(), 6);
        QCOMPARE(name.at(0), QLatin1Char('!'));
        QCOMPARE(name.at(1).unicode(), char16_t(4));
        QCOMPARE(name.mid(2), QStringLiteral("4104"));
    }

    // setConfigDefaults fills only values that are not set, so the user name set before it
    // survives. The native language and flashcard state get no default at all. generalOptionsSet
    // needs both the native and target languages non-blank: "  " counts as missing.
    void defaults()
    {
        Setup s;
        Config c(s.values);
        c.setConfigText(kCfgUserName, QStringLiteral("Ann"));
        c.setConfigDefaults();
        QCOMPARE(c.configText(kCfgUserName), QStringLiteral("Ann"));
        QVERIFY(!s.values.contains(configValueName(kCfgNativeLanguage)));
        QVERIFY(!s.values.contains(configValueName(kCfgFlashcardState)));
        QCOMPARE(c.configText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        QVERIFY(c.configBool(kCfgRunAtLogin));
        QVERIFY(c.configBool(kCfgReceiveNews));
        QCOMPARE(c.configInt(kCfgVoiceMode), 1);
        QCOMPARE(c.configText(kCfgAutoDownloadVoices), QString());
        QCOMPARE(c.configText(kCfgUserCommand1Title), QStringLiteral("ESL Podcast"));
        QCOMPARE(c.configText(kCfgUserCommand3Title), QStringLiteral("Calculator"));
        QVERIFY(!c.configText(kCfgUserCommand4Path).isEmpty());
        QVERIFY(c.configBool(kCfgOsdHotkeyEnabled));
        QCOMPARE(c.configText(kCfgOsdHotkey), QStringLiteral("0"));
        QCOMPARE(c.configText(kCfgTrayLeftClick), QStringLiteral("0"));
        QVERIFY(!c.generalOptionsSet());
        c.setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        c.setConfigText(kCfgTargetLanguage, QStringLiteral("  "));
        QVERIFY(!c.generalOptionsSet());
        c.setConfigText(kCfgTargetLanguage, QStringLiteral("ES"));
        QVERIFY(c.generalOptionsSet());
    }

    // Each row feeds one stored text to the three readers. The numbers show that configBool is
    // true only when the trimmed text is "1".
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
    // Traced: " 1 " trims to "1", giving true and 1. "5" gives false and 5. "yes" and "" give
    // false and 0. configText always returns the trimmed text.
    void encodings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(int, number);
        NamedValues v;
        Config c(v);
        v.setValue(configValueName(kCfgTrayLeftClick), stored);
        QCOMPARE(c.configBool(kCfgTrayLeftClick), on);
        QCOMPARE(c.configInt(kCfgTrayLeftClick), number);
        QCOMPARE(c.configText(kCfgTrayLeftClick), stored.trimmed());
    }

    // On first start loadConfig creates an empty file whose header has kind 4 and count 0.
    // saveConfig then writes every key from 100 to 123 in order, 24 entries under version "1.3".
    // Values are trimmed, unset ones are written empty, and entry 3 (key 103) holds the interface
    // language.
    void firstStartCreatesAnEmptyFileAndSaveWritesAll24()
    {
        Setup s;
        Config c(s.values);
        c.setConfigDefaults();
        QVERIFY(c.loadConfig());
        FileHeader header;
        QVERIFY(QFileInfo::exists(s.path("MyConfig")));
        QVERIFY(storedEntries(s.path("MyConfig"), &header).empty());
        QCOMPARE(header.kind, 4);
        QCOMPARE(header.count, 0);

        c.setConfigText(kCfgUserName, QStringLiteral("  Anna Kovács "));
        QVERIFY(c.saveConfig());
        const std::vector<ConfigEntry> entries = storedEntries(s.path("MyConfig"), &header);
        QCOMPARE(int(entries.size()), 24);
        QCOMPARE(header.count, 24);
        QCOMPARE(header.version, QByteArray("1.3"));
        for (int i = 0; i < 24; ++i)
            QCOMPARE(entries[i].key, 100 + i);
        QCOMPARE(entries[0].value, QStringLiteral("Anna Kovács"));
        QCOMPARE(entries[1].value, QString()); // unset values are written empty
        QCOMPARE(entries[3].value, QStringLiteral("EN"));
    }

    // Key 104 is stored empty, so RunAtLogin reads false: an explicit empty value overrides the
    // default true. Keys absent from the file keep their defaults. Key 130, outside the known
    // range, is still readable. A second Config with fresh NamedValues on the same folder must
    // load the same texts, with nothing reported.
    void roundTripTrimsAndKeepsDefaultsForMissingKeys()
    {
        Setup s;
        FileHeader header = newHeader(kKindConfig);
        // An older file: a few entries, one with spaces, one outside the known range.
        const std::vector<ConfigEntry> old{{100, QStringLiteral(" Ann ")},
                                           {103, QStringLiteral("HU")},
                                           {104, QString()},
                                           {130, QStringLiteral("kept")}};
        QVERIFY(QDir().mkpath(s.path("AppDir")));
        QVERIFY(saveConfigFile(s.path("MyConfig"), header, old));
        Config c(s.values);
        c.setConfigDefaults();
        QVERIFY(c.loadConfig());
        QCOMPARE(c.configText(kCfgUserName), QStringLiteral("Ann"));
        QCOMPARE(c.configText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QVERIFY(!c.configBool(kCfgRunAtLogin));
        QVERIFY(c.configBool(kCfgReceiveNews)); // not in the file: default
        QCOMPARE(c.configText(kCfgUserCommand2Title), QStringLiteral("Español Podcast"));
        QCOMPARE(c.configText(130), QStringLiteral("kept"));

        QVERIFY(c.saveConfig());
        NamedValues again;
        resolvePaths(again, s.path("AppDir"));
        Config c2(again);
        QVERIFY(c2.loadConfig());
        for (int no = kFirstConfigNo; no <= kLastConfigNo; ++no)
            QCOMPARE(c2.configText(no), c.configText(no));
        QVERIFY(m_reported.isEmpty());
    }

    // 700 filler bytes cannot unpack, so loadConfig returns false and reports the file once, by
    // its bare name. The defaults set before loading stay in force, and the next save rewrites all
    // 24 entries.
    void damagedFileKeepsDefaultsAndIsRewrittenWhole()
    {
        Setup s;
        QVERIFY(QDir().mkpath(s.path("AppDir")));
        QFile bad(s.path("MyConfig"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(700, '\x5a'));
        bad.close();
        Config c(s.values);
        c.setConfigDefaults();
        QVERIFY(!c.loadConfig());
        QCOMPARE(m_reported, QStringList{QStringLiteral("4.vrs")});
        QCOMPARE(c.configText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        QVERIFY(c.configBool(kCfgOsdHotkeyEnabled));
        QVERIFY(c.saveConfig());
        QCOMPARE(int(storedEntries(s.path("MyConfig")).size()), 24);
    }

    void saveWritesPublicIdentityAndRunsTheHook()
    {
        Setup s;
        Config c(s.values);
        int hooks = 0;
        c.setAfterSaveHook([&hooks] { ++hooks; });
        c.setConfigDefaults();
        c.setConfigText(kCfgUserName, QStringLiteral("Ann"));
        c.setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        c.setConfigText(kCfgTargetLanguage, QStringLiteral("ES"));
        QVERIFY(c.saveConfig());
        QCOMPARE(hooks, 1);
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(readPublicInfo(info, 0), QStringLiteral("Ann"));
        QCOMPARE(readPublicInfo(info, 1), QStringLiteral("ES"));
        QCOMPARE(readPublicInfo(info, 2), QStringLiteral("HU"));
    }

    // A folder at the config file's path makes the write fail. The error text must be filled in
    // for the caller.
    void saveReportsAnUnwritableFile()
    {
        Setup s;
        QVERIFY(QDir().mkpath(s.path("MyConfig"))); // a folder where the file should be
        Config c(s.values);
        c.setConfigDefaults();
        QString error;
        QVERIFY(!c.saveConfig(&error));
        QVERIFY(!error.isEmpty());
    }

    void publicInfoLines()
    {
        Setup s;
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(readPublicInfo(info, 2), QString()); // no file yet
        QVERIFY(writePublicInfo(info, 2, QStringLiteral("két")));
        QVERIFY(writePublicInfo(info, 8, QStringLiteral("20261213101500")));
        QCOMPARE(fileLines(info).size(), 10); // nine lines and the end after the last CR LF
        QCOMPARE(fileLines(info).at(2), QByteArray("k\xc3\xa9t\r"));
        for (int line = 3; line <= 7; ++line)
            QCOMPARE(readPublicInfo(info, line), QString());
        QCOMPARE(readPublicInfo(info, 8), QStringLiteral("20261213101500"));
        QCOMPARE(readPublicInfo(info, 9), QString());
        // A text never breaks the numbering of the lines.
        QVERIFY(writePublicInfo(info, 0, QStringLiteral("two\r\nlines")));
        QCOMPARE(readPublicInfo(info, 0), QStringLiteral("two lines"));
        QCOMPARE(readPublicInfo(info, 8), QStringLiteral("20261213101500"));
        // A negative line and a huge one are both refused rather than padded.
        QVERIFY(!writePublicInfo(info, -1, QStringLiteral("x")));
        QVERIFY(!writePublicInfo(info, 1000000000, QStringLiteral("x")));
    }

    void publicInfoStartupStamps()
    {
        Setup s;
        const QString info = s.path("MyPublicInfo");
        const QDateTime first(QDate(2026, 1, 2), QTime(3, 4, 5));
        stampPublicInfoAtStartup(info, QStringLiteral("1.0.0.7"), first);
        stampPublicInfoAtStartup(info, QStringLiteral("1.0.0.8"), first.addDays(3));
        QCOMPARE(readPublicInfo(info, 5), QStringLiteral("20260102030405"));
        QCOMPARE(readPublicInfo(info, 3), QStringLiteral("1.0.0.8"));
    }

    void startupSequence()
    {
        Setup s;
        {
            Config first(s.values);
            // With no config file, the startup step succeeds and leaves an empty file.
            QVERIFY(applyStartupConfiguration(first, QStringLiteral("1.0.0.1")));
            QCOMPARE(storedEntries(s.path("MyConfig")).size(), std::size_t(0));
            first.setConfigText(kCfgUserName, QStringLiteral("Ann"));
            first.setConfigText(kCfgInterfaceLanguage, QStringLiteral("ES"));
            QVERIFY(first.saveConfig());
        }
        NamedValues values;
        resolvePaths(values, s.path("AppDir"));
        Config c(values);
        // A fresh Config on the same folder must pick up the saved name and apply the saved
        // interface language.
        QVERIFY(applyStartupConfiguration(c, QStringLiteral("1.0.0.2")));
        QCOMPARE(c.configText(kCfgUserName), QStringLiteral("Ann"));
        QCOMPARE(localText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Salir"));
        // A key Spanish lacks is English, whatever was loaded before.
        QCOMPARE(localText(QStringLiteral("[Tray Window]windowTray_Caption")), QStringLiteral("Verbosaurian"));
        const QString info = s.path("MyPublicInfo");
        QCOMPARE(readPublicInfo(info, 0), QStringLiteral("Ann"));
        QCOMPARE(readPublicInfo(info, 3), QStringLiteral("1.0.0.2"));
        // The startup stamp is 14 characters long.
        QCOMPARE(readPublicInfo(info, 5).size(), 14);
        // Language is process-wide, so English is restored for the tests that follow.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void switchLanguage()
    {
        Setup s;
        Config c(s.values);
        c.setConfigDefaults();
        // The code "hu" is stored upper-cased. The switch also saves the config file, which is why
        // entry 3 on disk reads "HU".
        QVERIFY(verbo::switchLanguage(c, QStringLiteral("hu")));
        QCOMPARE(c.configText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QCOMPARE(localText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Kilépés"));
        QCOMPARE(readGuiLanguage(), QStringLiteral("HU"));
        QCOMPARE(storedEntries(s.path("MyConfig")).at(3).value, QStringLiteral("HU"));
        // A language that cannot be read changes nothing.
        QVERIFY(!verbo::switchLanguage(c, QStringLiteral("QQ")));
        QCOMPARE(c.configText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QCOMPARE(localText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Kilépés"));
        QCOMPARE(readGuiLanguage(), QStringLiteral("HU"));
        // Switching back to EN also leaves the process in English for later tests.
        QVERIFY(verbo::switchLanguage(c, QStringLiteral("EN")));
        QCOMPARE(localText(QStringLiteral("[Tray Popup Menu]menuTray_Exit_Caption")), QStringLiteral("Exit"));
        QCOMPARE(readGuiLanguage(), QStringLiteral("EN"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
