/*
 * Tests the rules behind the preference dialog, each as a plain function over a Config built on a
 * fresh NamedValues or over plain lists. Language rules turn "Name [CODE]" items into codes, sort
 * and search language choices, and limit the interface languages to those with a language file
 * beside the program. Voice rules convert the stored mode, download flag and voice names into a
 * VoiceSelection and write them back. The last tests cover the hotkey key caps, the four user
 * command rows with their defaults, and how a user command path is resolved to a URL, a program or
 * a document and handed to a replaceable opener.
 */
#include "core/config.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "desktop/preferencerules.h"
#include "desktop/usercommand.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

namespace {

LanguageList lang(const char *code, const char *name, int flag)
{
    // The third field is left empty; only the code, the name and the flag index are used by these
    // tests.
    return {QByteArray(code), QByteArray(name), QByteArray(), flag};
}

} // namespace

class TestPreferenceRules : public QObject {
    Q_OBJECT

    test::TestHome m_home;

private Q_SLOTS:
    // The English texts are loaded once, because the default user command titles are compared as
    // English strings.
    void initTestCase() { loadLanguage(QStringLiteral("EN")); }

    void languageItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << "Hungarian [HU]"
                               << "HU";
        // The code is taken from the last bracketed part, so "[x]" inside the name is skipped and
        // the result is "ES".
        QTest::newRow("brackets in the name") << "Foo [x] Bar [ES]"
                                              << "ES";
        QTest::newRow("no bracket") << "English"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void languageItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QCOMPARE(languageItemCode(item), code);
    }

    void languageChoicesAreSortedAndFoundWithoutCase()
    {
        const std::vector<LanguageList> list = {lang("HU", "Hungarian", 14), lang("DE", "German", 12),
                                                lang("EN", "English", 3), lang("ES", "Spanish", 4)};
        // The choices are sorted by name: English, German, Hungarian, Spanish.
        const auto choices = languageChoices(list);
        QCOMPARE(choices.size(), size_t(4));
        QCOMPARE(choices[0].text, QStringLiteral("English [EN]"));
        QCOMPARE(choices[3].text, QStringLiteral("Spanish [ES]"));
        // Each choice keeps its flag index; German, at position 1, keeps 12.
        QCOMPARE(choices[1].flagIndex, 12);
        QCOMPARE(findLanguageChoice(choices, QStringLiteral("hu")), 2);
        // The search ignores case and surrounding spaces, so "hu" finds position 2 and " es "
        // finds position 3.
        QCOMPARE(findLanguageChoice(choices, QStringLiteral(" es ")), 3);
        // An empty code and a code missing from the list both give -1.
        QCOMPARE(findLanguageChoice(choices, QString()), -1);
        QCOMPARE(findLanguageChoice(choices, QStringLiteral("FR")), -1);
    }

    // A language file beside the program adds its language to the interface list only
    // when its name is the two-letter code.
    void interfaceLanguagesFollowTheFilesBesideTheProgram()
    {
        QTemporaryDir folder;
        // Pointing the search at an empty temporary folder means only files created here can
        // count.
        setLanguageFolders({folder.path()});
        const std::vector<LanguageList> list = {lang("DE", "German", 12), lang("EN", "English", 3),
                                                lang("ES", "Spanish", 4), lang("FR", "French", 20)};
        auto codes = [&] {
            QStringList result;
            for (const LanguageChoice &c : interfaceLanguageChoices(list, interfaceLanguages()))
                result << c.code;
            return result;
        };
        // With no files, only EN and ES are offered, and FR never appears.
        QCOMPARE(codes(), (QStringList{"EN", "ES"}));
        // A three-letter name such as "deu" does not count.
        QFile deu(folder.filePath(QStringLiteral("deu.lng")));
        QVERIFY(deu.open(QIODevice::WriteOnly));
        deu.close();
        QCOMPARE(codes(), (QStringList{"EN", "ES"}));
        QFile de(folder.filePath(QStringLiteral("De.LNG")));
        QVERIFY(de.open(QIODevice::WriteOnly));
        de.close();
        // The file name and its extension are matched without case, and DE takes its place in name
        // order between English and Spanish.
        QCOMPARE(codes(), (QStringList{"EN", "DE", "ES"}));
        // Resetting the folders keeps the temporary folder from affecting later tests.
        setLanguageFolders({});
    }

    void voiceSelectionLoads_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("wantMode");
        QTest::addColumn<bool>("wantDownload");
        QTest::addColumn<int>("wantFirst");
        QTest::addColumn<int>("wantSecond");
        QTest::newRow("voice files") << "1"
                                     << "1"
                                     << "Anna"
                                     << "" << 1 << true << 0 << 0;
        QTest::newRow("voice files, manual") << "1"
                                             << ""
                                             << ""
                                             << "" << 1 << false << 0 << 0;
        QTest::newRow("both installed") << "2"
                                        << "1"
                                        << "Bert"
                                        << "Anna" << 2 << false << 2 << 1;
        QTest::newRow("first missing") << "2"
                                       << ""
                                       << "Gone"
                                       << "Bert" << 2 << false << 2 << 0;
        QTest::newRow("second missing") << "2"
                                        << ""
                                        << "Anna"
                                        << "Gone" << 2 << false << 1 << 0;
        QTest::newRow("none installed") << "2"
                                        << ""
                                        << "Gone"
                                        << "" << 0 << false << 0 << 0;
        QTest::newRow("empty names") << "2"
                                     << ""
                                     << ""
                                     << "" << 0 << false << 0 << 0;
        QTest::newRow("no voices") << "0"
                                   << "1"
                                   << "Anna"
                                   << "" << 0 << false << 0 << 0;
        QTest::newRow("unknown mode") << "x"
                                      << "1"
                                      << ""
                                      << "" << 0 << false << 0 << 0;
    }
    void voiceSelectionLoads()
    {
        QFETCH(QString, mode);
        QFETCH(QString, download);
        QFETCH(QString, first);
        QFETCH(QString, second);
        NamedValues values;
        Config config(values);
        config.setConfigText(kCfgVoiceMode, mode);
        config.setConfigText(kCfgAutoDownloadVoices, download);
        config.setConfigText(kCfgFirstVoice, first);
        config.setConfigText(kCfgSecondVoice, second);
        // The installed list given here is what mode 2 names are matched against.
        const VoiceSelection s = loadVoiceSelection(config, {QStringLiteral("Anna"), QStringLiteral("Bert")});
        QTEST(int(s.mode), "wantMode");
        QTEST(s.autoDownload, "wantDownload");
        QTEST(s.first, "wantFirst");
        QTEST(s.second, "wantSecond");
    }

    void voiceSelectionSaves()
    {
        NamedValues values;
        Config config(values);
        // Installed voices with both lists empty: mode 2 with no voices.
        saveVoiceSelection(config, VoiceSelection::Installed, true, QString(), QString());
        // Saving keeps mode "2" even with no voices, although loading it back gives mode 0, and
        // the download flag is written as empty.
        QCOMPARE(config.configText(kCfgVoiceMode), QStringLiteral("2"));
        QCOMPARE(config.configText(kCfgAutoDownloadVoices), QString());
        QCOMPARE(config.configText(kCfgFirstVoice), QString());
        saveVoiceSelection(config, VoiceSelection::Installed, false, QStringLiteral("Anna"), QStringLiteral("Bert"));
        QCOMPARE(config.configText(kCfgSecondVoice), QStringLiteral("Bert"));
        // Voice files drop the installed voices and keep the download choice.
        saveVoiceSelection(config, VoiceSelection::Online, true, QStringLiteral("Anna"), QStringLiteral("Bert"));
        QCOMPARE(config.configText(kCfgVoiceMode), QStringLiteral("1"));
        QCOMPARE(config.configText(kCfgAutoDownloadVoices), QStringLiteral("1"));
        QCOMPARE(config.configText(kCfgFirstVoice), QString());
        QCOMPARE(config.configText(kCfgSecondVoice), QString());
        saveVoiceSelection(config, VoiceSelection::None, true, QStringLiteral("Anna"), QString());
        QCOMPARE(config.configText(kCfgVoiceMode), QStringLiteral("0"));
        // Mode "0" also clears the download flag, even though true was passed.
        QCOMPARE(config.configText(kCfgAutoDownloadVoices), QString());
    }

    void hotkeyKeyCaps()
    {
        QCOMPARE(verbo::hotkeyKeyCaps(0), (QStringList{"Ctrl", "Win", "L"}));
        QCOMPARE(verbo::hotkeyKeyCaps(2), (QStringList{"Alt", "Space"}));
        QCOMPARE(verbo::hotkeyKeyCaps(5), (QStringList{"Ctrl", "0"}));
        // Key caps use the same index range as the menu's hotkey texts: 6 and -1 give an empty
        // list.
        QVERIFY(verbo::hotkeyKeyCaps(6).isEmpty());
        QVERIFY(verbo::hotkeyKeyCaps(-1).isEmpty());
    }

    // A row with a title but no path, or no title, takes both default texts; other rows are
    // kept, trimmed.
    void userCommandDefaults()
    {
        NamedValues values;
        Config config(values);
        config.setConfigText(kCfgUserCommand1Title, QStringLiteral("Mine"));
        config.setConfigText(kCfgUserCommand2Title, QStringLiteral("Radio"));
        config.setConfigText(kCfgUserCommand2Path, QStringLiteral("  https://radio.example/  "));
        config.setConfigText(kCfgUserCommand3Path, QStringLiteral("/usr/bin/true"));
        const UserCommands read = readUserCommands(config);
        // Row 0 has a title but no path, so both its texts fall back to the default.
        QCOMPARE(read[0], defaultUserCommand(0));
        QCOMPARE(read[0].title, QStringLiteral("ESL Podcast"));
        // The path is trimmed on reading as well as on writing.
        QCOMPARE(read[1], (UserCommand{QStringLiteral("Radio"), QStringLiteral("https://radio.example/")}));
        // Row 2 has a path but no title and is also replaced by the default.
        QCOMPARE(read[2], defaultUserCommand(2));
        QCOMPARE(read[3], defaultUserCommand(3));

        UserCommands edited = read;
        edited[3] = {QStringLiteral("Notes"), QString()};
        edited[2] = {QStringLiteral(" Files "), QStringLiteral(" ~/ ")};
        writeUserCommands(config, edited);
        // Writing applies the same rule: row 3, with a title but no path, is stored with the
        // default texts.
        QCOMPARE(config.configText(kCfgUserCommand4Title), defaultUserCommand(3).title);
        QCOMPARE(config.configText(kCfgUserCommand4Path), defaultUserCommand(3).path);
        QCOMPARE(config.configText(kCfgUserCommand3Title), QStringLiteral("Files"));
        QCOMPARE(config.configText(kCfgUserCommand3Path), QStringLiteral("~/"));
    }

    void userCommandTargets()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("run.sh"));
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        for (const QString &path : {script, text}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
        }
        // Only the script is made executable, so the text file resolves as a document rather than
        // a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        struct Case {
            QString path;
            UserCommandTarget::Kind kind;
            QString expect; // the url or the program
        };
        const QList<Case> cases = {
            {QStringLiteral(" https://www.example.org/a?b=1 "), UserCommandTarget::Url,
             QStringLiteral("https://www.example.org/a?b=1")},
            {QStringLiteral("www.example.org"), UserCommandTarget::Url, QStringLiteral("http://www.example.org")},
            {QStringLiteral("mailto:ann@example.org"), UserCommandTarget::Url,
             QStringLiteral("mailto:ann@example.org")},
            {script, UserCommandTarget::Program, script},
            {text, UserCommandTarget::Document, QUrl::fromLocalFile(text).toString()},
            {dir.path(), UserCommandTarget::Document, QUrl::fromLocalFile(dir.path()).toString()},
            {QUrl::fromLocalFile(text).toString(), UserCommandTarget::Document, QUrl::fromLocalFile(text).toString()},
            {QStringLiteral("sh"), UserCommandTarget::Program, QStandardPaths::findExecutable(QStringLiteral("sh"))},
            {QString(), UserCommandTarget::Invalid, QString()},
            {QStringLiteral("   "), UserCommandTarget::Invalid, QString()},
            {QStringLiteral("calc.exe"), UserCommandTarget::Invalid, QString()},
            {QStringLiteral("C:\\Windows\\calc.exe"), UserCommandTarget::Invalid, QString()},
            {dir.filePath(QStringLiteral("missing.txt")), UserCommandTarget::Invalid, QString()},
            {QStringLiteral("file:///no/such/file"), UserCommandTarget::Invalid, QString()},
            // a shell would run the second command; here it is only a name that does not exist
            {QStringLiteral("true; touch pwned"), UserCommandTarget::Invalid, QString()},
        };
        // A failed kind check prints the path, so the failing case can be identified.
        for (const Case &c : cases) {
            const UserCommandTarget t = resolveUserCommand(c.path);
            QVERIFY2(t.kind == c.kind, qPrintable(c.path));
            if (c.kind == UserCommandTarget::Program)
                QCOMPARE(t.program, c.expect);
            else if (c.kind != UserCommandTarget::Invalid)
                QCOMPARE(t.url.toString(), c.expect);
        }

        QList<UserCommandTarget> opened;
        // The opener records each target it is given and refuses documents, so success and failure
        // are both visible through openUserCommand.
        setUserCommandOpener([&](const UserCommandTarget &t) {
            opened << t;
            return t.kind != UserCommandTarget::Document;
        });
        QVERIFY(openUserCommand(QStringLiteral("https://example.org")));
        QVERIFY(!openUserCommand(text)); // the desktop refused it
        // The name resolves to Invalid and openUserCommand fails before it calls the opener, which
        // is why only two targets are recorded.
        QVERIFY(!openUserCommand(QStringLiteral("no-such-program-here"))); // never reaches the desktop
        QCOMPARE(opened.size(), 2);
        // An empty opener resets the hook so later tests do not use this lambda.
        setUserCommandOpener({});
    }
};

QTEST_GUILESS_MAIN(TestPreferenceRules)
#include "tst_preferencerules.moc"
