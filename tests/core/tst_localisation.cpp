/*
 * Tests the interface language tables. parseLanguageText turns .lng text into "[Section]key"
 * entries. loadLanguage builds the table from the English file and lays the chosen language over
 * it. localText looks keys up without regard to case and reports misses to a handler. The same
 * tests cover where language files are found, Qt's own translations, the calendar settings a
 * language carries, and the list of language names and flag pictures. The loaded language and the
 * language folders are global state. initTestCase points both them and the home folders at a
 * temporary directory, and init resets to English before every test.
 */
#include "core/languages.h"
#include "core/localisation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace verbo;

namespace {

// Reads a Qt resource or a plain file, giving an empty array if it cannot be opened. The tests
// check for that before relying on the content.
QByteArray readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Keys are compared in case-folded form, matching how lookups ignore case. A set smaller than the
// list therefore means some key appears twice.
QSet<QString> foldedKeys(const QList<LanguageEntry> &entries)
{
    QSet<QString> keys;
    for (const LanguageEntry &e : entries)
        keys.insert(e.first.toCaseFolded());
    return keys;
}

} // namespace

class TestLocalisation : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The one folder searched for added .lng files, set in initTestCase and emptied by init.
    QString m_langDir;
    // Every key that localText failed to find since the last init, filled by the missing-key
    // handler.
    QStringList m_missing;

    // The file closes when f goes out of scope, so it is complete before the next loadLanguage
    // call reads it.
    void writeLanguage(const QString &fileName, const QByteArray &content)
    {
        QFile f(m_langDir + QLatin1Char('/') + fileName);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private Q_SLOTS:
    // Runs once before all tests. It must come before any lookup so that no real user or system
    // folder is read.
    void initTestCase()
    {
        // Test mode puts the data folders under $HOME/.qttest, so HOME moves away too.
        qputenv("HOME", m_home.path().toUtf8());
        // QStandardPaths test mode changes the writable locations. Setting it after HOME moves
        // keeps them inside the temporary directory.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        m_langDir = m_home.path() + QStringLiteral("/lang");
        QVERIFY(QDir().mkpath(m_langDir));
        // Restricts added language files to the test folder. The built-in EN, ES and HU tables
        // still come from resources.
        setLanguageFolders({m_langDir});
        // Records misses instead of letting the default handling run, so tests can assert exactly
        // which keys were missing.
        setMissingKeyHandler([this](const QString &key) { m_missing << key; });
    }

    void init()
    {
        m_missing.clear();
        // Removes files left by the previous test, such as a folder or a FIFO named like a
        // language file, so that no test sees another's languages.
        QDir(m_langDir).removeRecursively();
        QVERIFY(QDir().mkpath(m_langDir));
        // Loading English resets the table to plain English, since each test may leave another
        // language loaded.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void englishFileIsWellFormed()
    {
        const QByteArray en = readResource(QStringLiteral(":/lang/en.lng"));
        QVERIFY(!en.isEmpty());
        QVERIFY(!en.startsWith("\xEF\xBB\xBF"));
        // Every line ends with CR LF.
        QCOMPARE(en.count('\n'), en.count("\r\n"));
        const QList<LanguageEntry> entries = parseLanguageText(en);
        QCOMPARE(foldedKeys(entries).size(), entries.size()); // no key twice
        // The table holds exactly the English entries, so every valid key is one that en.lng
        // defines.
        QCOMPARE(languageTableSize(), int(entries.size()));
    }

    void quotedEnglishTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << "[Common Messages]msgErrorOccured"
                               << "Error occurred.";
        QTest::newRow("transfer") << "[Common Messages]msgExportCopiedIntoTransfer"
                                  << "Export file: %s is copied into the transfer folder!";
        // A \n escape in the file becomes a single CR in the text, so two of them give "\r\r".
        QTest::newRow("line breaks") << "[Glossary Messages]msgEmptyExpression"
                                     << "Expression field is required.\r\rYou cannot leave it blank.";
        QTest::newRow("tray") << "[Tray Window]msgRunningInTray"
                              << "Hi, I'm still running in the tray!";
        // The same key name under another section is a separate entry, because the section is part
        // of the key.
        QTest::newRow("same name, other section") << "[Notes Toolbar]menuTransfer_Export_Caption"
                                                  << "Export Note";
        QTest::newRow("quotes inside") << "[Learning Centre Window]labelMoreResults_Caption"
                                       << "Results %d - %d of %d for \"%s\"";
        // Calendar settings live in the same table as ordinary texts.
        QTest::newRow("calendar") << "[Calendar]firstDayOfWeek"
                                  << "0";
    }
    void quotedEnglishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(localText(key), text);
        // A key that is found must not reach the missing-key handler.
        QVERIFY(m_missing.isEmpty());
    }

    void keysIgnoreCase()
    {
        QCOMPARE(localText(QStringLiteral("[COMMON messages]MSGerrorOCCURED")), QStringLiteral("Error occurred."));
        QVERIFY(m_missing.isEmpty());
    }

    void missingKeyGivesX0AndCallsHandler()
    {
        // A miss returns the fixed text "X0" and passes the key to the handler exactly as it was
        // given.
        QCOMPARE(localText(QStringLiteral("[Nowhere]noSuchKey")), QStringLiteral("X0"));
        QCOMPARE(m_missing, QStringList{QStringLiteral("[Nowhere]noSuchKey")});
    }

    void parsingRules()
    {
        // Traced through the parser: comments and lines before any section give nothing. Spaces
        // around a key and its value are trimmed, and \n becomes CR. Only the first '=' splits a
        // line, so "a=b" survives. Empty values and empty names are dropped. "[]" and an unclosed
        // header leave the current section unchanged, so the Hungarian line still belongs to
        // [Common Messages]. A line with invalid UTF-8 is dropped on its own while the next line
        // is kept.
        const QByteArray text =
            "; comment = not an entry\r\n"
            "orphan = before any section\r\n"
            "[Common Messages]\r\n"
            "   msgErrorOccured   =   first\\nsecond\\nthird   \r\n"
            "msgBackupFile=a=b\r\n"
            "msgDownloadingVoices =    \r\n"
            " = no name\r\n"
            "[]\r\n"
            "[ broken header\r\n"
            "no equals sign here\r\n"
            "msgImportSampleGlossary=\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91\n" // LF alone is accepted
            "[Tray Window]\r\n"
            "msgRunningInTray=bad \xff\xfe bytes\r\n"
            "msgAvailableInIdle=kept\r\n";
        const QList<LanguageEntry> entries = parseLanguageText(text);
        const QList<LanguageEntry> expected{
            {QStringLiteral("[Common Messages]msgErrorOccured"), QStringLiteral("first\rsecond\rthird")},
            {QStringLiteral("[Common Messages]msgBackupFile"), QStringLiteral("a=b")},
            {QStringLiteral("[Common Messages]msgImportSampleGlossary"), QStringLiteral("árvíztűrő")},
            {QStringLiteral("[Tray Window]msgAvailableInIdle"), QStringLiteral("kept")},
        };
        QCOMPARE(entries, expected);
    }

    void overlayReplacesKnownKeysOnly()
    {
        const int size = languageTableSize();
        // The overlay holds a known key, a key English lacks, a whole new section, and a line
        // whose bytes are not valid UTF-8.
        writeLanguage(QStringLiteral("xx.lng"), "[Common Messages]\r\nmsgErrorOccured=Hiba\\nt\xc3\xb6rt\xc3\xa9nt\r\n"
                                                "msgNotInEnglish=extra\r\n[Brand New Section]\r\nsomething=else\r\n"
                                                "[Tray Window]\r\nmsgRunningInTray=bad \xc3\x28 text\r\n");
        QVERIFY(loadLanguage(QStringLiteral("XX")));
        // Keys that English does not have are not added, so the table size stays the English size.
        QCOMPARE(languageTableSize(), size);
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("Hiba\rtörtént"));
        // A line that is not UTF-8 leaves the English text in place.
        QCOMPARE(localText(QStringLiteral("[Tray Window]msgRunningInTray")),
                 QStringLiteral("Hi, I'm still running in the tray!"));
        // The overlay's extra key was never added, so looking it up counts as a miss.
        localText(QStringLiteral("[Common Messages]msgNotInEnglish"));
        QCOMPARE(m_missing.size(), 1);
    }

    void switchingShowsEnglishForKeysTheNewLanguageLacks()
    {
        // AA translates both keys, while BB translates only one.
        writeLanguage(QStringLiteral("aa.lng"), "[Common Messages]\r\nmsgErrorOccured=AA error\r\n"
                                                "msgBackupFile=AA backup\r\n");
        writeLanguage(QStringLiteral("bb.lng"), "[Common Messages]\r\nmsgErrorOccured=BB error\r\n");
        QVERIFY(loadLanguage(QStringLiteral("AA")));
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QVERIFY(loadLanguage(QStringLiteral("bb")));
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("BB error"));
        // Each load starts again from English. After AA, EN and then bb, the key BB lacks shows
        // English, not AA's text. The lower-case code "bb" still finds bb.lng.
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgBackupFile")), QStringLiteral("%s is a backup file!"));
    }

    void builtInSwitchHungarianToSpanish()
    {
        const QList<LanguageEntry> en = parseLanguageText(readResource(QStringLiteral(":/lang/en.lng")));
        QVERIFY(loadLanguage(QStringLiteral("HU")));
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QVERIFY(loadLanguage(QStringLiteral("ES")));
        // For every English key that es.lng lacks, the Spanish table must still give the English
        // text rather than a leftover Hungarian one.
        const QSet<QString> es = foldedKeys(parseLanguageText(readResource(QStringLiteral(":/lang/es.lng"))));
        for (const LanguageEntry &e : en)
            if (!es.contains(e.first.toCaseFolded()))
                QCOMPARE(localText(e.first), e.second);
    }

    void builtInTranslationsUseEnglishKeys_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ES") << "ES" << true;
        QTest::newRow("HU") << "HU" << true;
    }
    void builtInTranslationsUseEnglishKeys()
    {
        QFETCH(QString, code);
        QFETCH(bool, complete);
        const QString path = QStringLiteral(":/lang/") + code.toLower() + QStringLiteral(".lng");
        const QByteArray bytes = readResource(path);
        QVERIFY(!bytes.isEmpty());
        // Built-in translations keep the same CR LF line endings as the English file.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        const QSet<QString> en = foldedKeys(parseLanguageText(readResource(QStringLiteral(":/lang/en.lng"))));
        const QList<LanguageEntry> entries = parseLanguageText(bytes);
        const QSet<QString> keys = foldedKeys(entries);
        QCOMPARE(keys.size(), entries.size());
        for (const QString &k : keys)
            QVERIFY2(en.contains(k), qPrintable(k));
        // Complete translations must cover every English key. Others need at least 80 percent:
        // with 500 English keys, keys * 10 >= 4000 requires 400 or more.
        if (complete)
            QCOMPARE(keys.size(), en.size());
        else
            QVERIFY(keys.size() * 10 >= en.size() * 8); // "most keys"
        QVERIFY(loadLanguage(code));
        // Loading a translation never changes the table size, which stays at the English key
        // count.
        QCOMPARE(languageTableSize(), int(en.size()));
    }

    void firstDayOfWeek_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("firstHeader");
        QTest::newRow("monday") << QByteArray("1") << 1 << "Mon";
        QTest::newRow("saturday") << QByteArray("6") << 6 << "Sat";
        // Values outside 0 to 6, negative numbers and words all fall back to 0, Sunday first.
        QTest::newRow("seven") << QByteArray("7") << 0 << "Sun";
        QTest::newRow("negative") << QByteArray("-1") << 0 << "Sun";
        QTest::newRow("text") << QByteArray("Monday") << 0 << "Sun";
    }
    void firstDayOfWeek()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, day);
        QFETCH(QString, firstHeader);
        writeLanguage(QStringLiteral("cc.lng"), "[Calendar]\r\nfirstDayOfWeek=" + value + "\r\n");
        QVERIFY(loadLanguage(QStringLiteral("CC")));
        QCOMPARE(verbo::firstDayOfWeek(), day);
        const QStringList headers = calendarDayHeaders();
        QCOMPARE(headers.size(), 7);
        QCOMPARE(headers.first(), firstHeader);
        // Headers start at the first day, so Sunday sits at (7 - day) % 7. For day 1 that is index
        // 6, for day 6 it is index 1, and for day 0 it is index 0.
        QCOMPARE(headers.at((7 - day) % 7), QStringLiteral("Sun"));
        QCOMPARE(monthName(12), QStringLiteral("December"));
        // Months are numbered 1 to 12, and 13 gives an empty string.
        QCOMPARE(monthName(13), QString());
    }

    void interfaceLanguagesFromTwoLetterFiles()
    {
        writeLanguage(QStringLiteral("de.lng"), "[Common Messages]\r\nmsgErrorOccured=Fehler.\r\n");
        // Only two-letter file names count as languages, so deu.lng is not listed.
        writeLanguage(QStringLiteral("deu.lng"), "[Common Messages]\r\nmsgErrorOccured=Fehler!\r\n");
        // An added HU.lng does not list Hungarian a second time, and fr.txt is ignored because
        // only .lng files count.
        writeLanguage(QStringLiteral("HU.lng"), "");
        writeLanguage(QStringLiteral("fr.txt"), "");
        // Built-in languages come first in their own order, followed by codes found in the
        // folders, upper-cased.
        QCOMPARE(interfaceLanguages(), (QStringList{"EN", "ES", "HU", "DE"}));
        // The code finds its file whatever the case of the file name.
        QVERIFY(loadLanguage(QStringLiteral("DE")));
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("Fehler."));
    }

    // Languages installed for everyone: verbosaurian/lang in each of $XDG_DATA_DIRS.
    void systemLanguageFolders()
    {
        const QString system = m_home.path() + QStringLiteral("/system");
        QVERIFY(QDir().mkpath(system + QStringLiteral("/verbosaurian/lang")));
        QFile f(system + QStringLiteral("/verbosaurian/lang/it.lng"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Common Messages]\r\nmsgErrorOccured=Errore.\r\n");
        f.close();
        const QByteArray before = qgetenv("XDG_DATA_DIRS");
        // The first data dir does not exist, which checks that a missing folder in the list is
        // passed over.
        qputenv("XDG_DATA_DIRS", (m_home.path() + QStringLiteral("/none:") + system).toUtf8());
        // An empty list makes languageFolders work out the default folders from the environment.
        setLanguageFolders({});
        const QStringList folders = languageFolders();
        // The folders and the environment are restored before any assertion. A failing QVERIFY
        // returns at once and would otherwise leave them changed for later tests.
        setLanguageFolders({m_langDir});
        if (before.isNull())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", before);
        QVERIFY2(folders.contains(system + QStringLiteral("/verbosaurian/lang")), qPrintable(folders.join(' ')));
        // The user's own language folder is searched before the system ones.
        QVERIFY(folders.indexOf(system + QStringLiteral("/verbosaurian/lang")) >
                folders.indexOf(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                QStringLiteral("/Verbosaurian/lang")));
        setLanguageFolders(folders);
        QVERIFY(interfaceLanguages().contains(QStringLiteral("IT")));
        QVERIFY(loadLanguage(QStringLiteral("IT")));
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("Errore."));
        setLanguageFolders({m_langDir});
    }

    // Qt's own texts (file dialogs, context menus) follow every switch of the language.
    void toolkitTextsFollowTheLanguage()
    {
        const QString catalogs = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The test skips rather than fails when the system has no Qt translation catalogs.
        if (!QFileInfo::exists(catalogs + QStringLiteral("/qtbase_es.qm")))
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        QVERIFY(loadLanguage(QStringLiteral("ES")));
        // The toolkit language follows the interface language, and loading English clears it to an
        // empty string.
        QCOMPARE(toolkitTranslationLanguage(), QStringLiteral("ES"));
        QCOMPARE(cancel(), QStringLiteral("Cancelar"));
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QVERIFY(loadLanguage(QStringLiteral("HU")));
        QCOMPARE(toolkitTranslationLanguage(), QStringLiteral("HU"));
        QCOMPARE(cancel(), QStringLiteral("M\u00e9gse"));
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QCOMPARE(toolkitTranslationLanguage(), QString());
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        // A language Qt has no catalog for leaves Qt in English.
        writeLanguage(QStringLiteral("xx.lng"), "[Common Messages]\r\nmsgErrorOccured=X.\r\n");
        // XX has no Qt catalog, so the toolkit language is empty and Qt's texts stay English.
        QVERIFY(loadLanguage(QStringLiteral("XX")));
        QCOMPARE(toolkitTranslationLanguage(), QString());
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void unreadableLanguagesKeepEnglish_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no file") << "ZZ";
        QTest::newRow("folder named like a file") << "YY";
        QTest::newRow("pipe named like a file") << "PP";
        // The code resolves to this same folder's de.lng, which exists, yet it must still be
        // refused.
        QTest::newRow("path in code") << "../lang/de";
        QTest::newRow("empty") << "";
    }
    void unreadableLanguagesKeepEnglish()
    {
        QFETCH(QString, code);
        // A folder named yy.lng shadows the code YY.
        QVERIFY(QDir(m_langDir).mkdir(QStringLiteral("yy.lng")));
        // A FIFO named pp.lng, which a plain open for reading would block on until a writer
        // appeared. A failed load must return rather than wait.
        QCOMPARE(::mkfifo(QFile::encodeName(m_langDir + QStringLiteral("/pp.lng")).constData(), 0600), 0);
        writeLanguage(QStringLiteral("de.lng"), "[Common Messages]\r\nmsgErrorOccured=Fehler.\r\n");
        QVERIFY(!loadLanguage(code));
        // After a failed load the English table stays in use.
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("Error occurred."));
    }

    void languageListAndFlags()
    {
        // The list is read from the program's built-in data, not from the language folders.
        const std::vector<LanguageList> list = loadLanguageList();
        QCOMPARE(int(list.size()), 108);
        QSet<int> flags;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Codes must be strictly ascending, which also rules out duplicates.
            if (i > 0)
                QVERIFY(list[i - 1].code < list[i].code);
            QCOMPARE(list[i].code.size(), 2);
            QVERIFY(!list[i].name.isEmpty());
            flags.insert(list[i].flagIndex);
            const QImage flag(flagImagePath(list[i].flagIndex));
            QVERIFY2(!flag.isNull(), list[i].code.constData());
            QCOMPARE(flag.size(), QSize(20, 14));
        }
        QCOMPARE(flags.size(), 108);
        // Flag indexes are zero-based, with each value from 0 to 107 used exactly once.
        QCOMPARE(*std::min_element(flags.begin(), flags.end()), 0);
        QCOMPARE(*std::max_element(flags.begin(), flags.end()), 107);
        // flagIndex gives the zero-based index for an exact code.
        QCOMPARE(flagIndex(list, QStringLiteral("DA")), 0);
        QCOMPARE(flagIndex(list, QStringLiteral("AF")), 8);
        // languageName accepts the lower-case "sg", unlike flagIndex.
        QCOMPARE(languageName(list, QStringLiteral("sg")), QStringLiteral("Sangro"));
        QCOMPARE(flagImagePath(-1), QString());
    }

    // One lookup for every flag picture: the code as it stands, case and spaces included.
    void flagIndexIsExact_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("flag");
        // Only the exact upper-case code matches. Other cases, padding, unknown codes and
        // non-Latin-1 text all give -1.
        QTest::newRow("HU") << "HU" << 14;
        QTest::newRow("hu") << "hu" << -1;
        QTest::newRow("Hu") << "Hu" << -1;
        QTest::newRow("spaces") << " HU " << -1;
        QTest::newRow("unknown") << "XX" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("not Latin-1") << QString::fromUtf8("H\u016e") << -1;
    }
    void flagIndexIsExact()
    {
        QFETCH(QString, code);
        QFETCH(int, flag);
        QCOMPARE(flagIndex(loadLanguageList(), code), flag);
    }

    void languageListSkipsBrokenLines()
    {
        const std::vector<LanguageList> list =
            parseLanguageList("AF;Afrikaans;9\r\nbroken line\r\nXX;No flag;0\r\nYY;Bad;n\r\n zu ; Zulu ; 108 \r\n");
        QCOMPARE(int(list.size()), 2);
        QCOMPARE(list[1].code, QByteArray("ZU"));
        QCOMPARE(list[1].name, QByteArray("Zulu"));
        // Flag numbers in the list are one-based: 108 becomes index 107, in the same way that AF's
        // 9 gives flagIndex 8.
        QCOMPARE(list[1].flagIndex, 107);
    }

    void garbageFileDoesNoHarm()
    {
        QByteArray junk;
        // 200000 bytes of mixed values, many of them not valid UTF-8, followed by a proper
        // section.
        for (int i = 0; i < 200000; ++i)
            junk.append(char((i * 7919) % 251));
        junk.append("\r\n[Common Messages]\r\nmsgErrorOccured=still read\r\n");
        writeLanguage(QStringLiteral("gg.lng"), junk);
        QVERIFY(loadLanguage(QStringLiteral("GG")));
        QCOMPARE(localText(QStringLiteral("[Common Messages]msgErrorOccured")), QStringLiteral("still read"));
        // Keys that the junk file does not define keep their English texts.
        QCOMPARE(localText(QStringLiteral("[Tray Window]msgAvailableInIdle")),
                 QStringLiteral("The OSD menu is only available in idle mode."));
    }
};

QTEST_GUILESS_MAIN(TestLocalisation)
#include "tst_localisation.moc"
