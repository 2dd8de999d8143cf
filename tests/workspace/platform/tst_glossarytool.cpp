// verbosaurian-data's glossary commands (exchange files, delimited text, KVTML, Anki text),
// run as the learner runs them.
#include "core/config.h"
#include "core/datafolderlock.h"
#include "core/folders.h"
#include "core/glossary.h"
#include "workspace/exchange.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace verbo;

namespace {

// Outcome of one tool run: exit status plus stdout and stderr decoded as UTF-8; status -1 with
// empty texts means the tool never started.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TestGlossaryTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_tool;

    // The tool inherits this process's environment, which initTestCase points at the temporary
    // home. Closing stdin even when there is no input lets a tool reading "-" see end of input
    // instead of waiting; the run gets up to 60 s.
    Run run(const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.start(m_tool, args);
        if (!p.waitForStarted(10000))
            return {};
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The glossary file 0.vrs in appDataFolder(), read back after tool runs to see what was
    // stored.
    QString glossaryPath() const { return appDataFolder() + "/0.vrs"; }

    // Loads the glossary from disk on every call, so each check sees what the last tool run wrote
    // rather than an earlier copy.
    Glossary glossary()
    {
        Glossary g;
        g.loadGlossary(glossaryPath(), nullptr, nullptr, true);
        return g;
    }

    // Writes an exchange file into m_home with one entry per expression, translation "t:" plus the
    // expression and one CRLF-ended sentence, author Friend; pair "FROM|TO" is split on '|'. For
    // example ("EN|HU", {"house"}) stores house with translation t:house.
    QString writeExchange(const QString &name, const QString &pair, const QStringList &expressions)
    {
        std::vector<GlossaryEntry> items;
        for (const QString &e : expressions) {
            GlossaryEntry r;
            r.expression = e;
            r.translation = "t:" + e;
            r.sentences = "A sentence with " + e + ".\r\n";
            items.push_back(r);
        }
        const QString path = m_home.filePath(name);
        writeGlossaryFile(path, items, nullptr, {pair.section('|', 0, 0), pair.section('|', 1, 1), "Friend"}, 45000);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tool and this test see the same temporary home, never the real one.
        for (const char *dir : {"data", "config", "runtime"})
            QVERIFY(QDir().mkpath(m_home.filePath(dir)));
        // The runtime folder gets owner-only permissions, as XDG_RUNTIME_DIR requires.
        QFile::setPermissions(m_home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // qputenv changes this process's environment, and every QProcess started later without its
        // own environment inherits it, so the tool sees the same folders.
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("runtime").toUtf8());
        // QT_TESTCASE_BUILDDIR is the test's build folder; the tool is expected one level up,
        // under src.
        m_tool = QStringLiteral(QT_TESTCASE_BUILDDIR "/../src/verbosaurian-data");
        if (!QFile::exists(m_tool))
            QSKIP("verbosaurian-data is not built");

        NamedValues values;
        resolvePaths(values);
        // Paths resolved here are the ones the tool will use, and requiring AppDir to lie under
        // m_home keeps the config and glossary writes below out of the real home.
        QVERIFY(values.getValue(names::AppDir).startsWith(m_home.path()));
        ensureFolders(values);
        Config config(values);
        // A saved config with user Anna, native HU and target EN; the imports below expect EN|HU
        // and EN|* to be accepted and HU|EN to be refused with this setting.
        config.setConfigText(kCfgUserName, "Anna");
        config.setConfigText(kCfgNativeLanguage, "HU");
        config.setConfigText(kCfgTargetLanguage, "EN");
        QString error;
        QVERIFY2(config.saveConfig(&error), qPrintable(error));
    }

    void importMergesAndReportsBadFiles()
    {
        const Run ok = run({"import", writeExchange("a.vrx", "EN|HU", {"house", "tree"})});
        QCOMPARE(ok.status, 0);
        // house and tree are both new: 2 new, 0 updated, leaving 2 entries.
        QVERIFY2(ok.out.contains("2 expression(s) imported: 2 new, 0 updated."), qPrintable(ok.out + ok.err));
        QCOMPARE(glossary().size(), 2);

        // house is already stored and cat is new: 1 new, 1 updated, 3 entries in all, and a '*'
        // second language is accepted.
        const Run again = run({"import", writeExchange("b.vrx", "EN|*", {"house", "cat"})});
        QCOMPARE(again.status, 0);
        QVERIFY(again.out.contains("1 new, 1 updated"));
        const Glossary g = glossary();
        QCOMPARE(g.size(), 3);
        // The author written by writeExchange, Friend, is kept on the stored entry.
        QCOMPARE(g.at(0).author, QString("Friend"));

        // Each refusal exits 1 with its reason on stderr, and the size check after them shows that
        // none of them changed the glossary.
        const Run foreign = run({"import", writeExchange("c.vrx", "HU|EN", {"x"})});
        QCOMPARE(foreign.status, 1);
        QVERIFY2(foreign.err.contains("Inappropriate language pair!"), qPrintable(foreign.err));
        const Run empty = run({"import", writeExchange("d.vrx", "EN|HU", {})});
        QCOMPARE(empty.status, 1);
        QVERIFY(empty.err.contains("The import file is empty!"));
        const Run missing = run({"import", m_home.filePath("none.vrx")});
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.err.contains("none.vrx: no such file"), qPrintable(missing.err));
        QCOMPARE(glossary().size(), 3);

        // The standard input stands for the file.
        QFile piped(writeExchange("e.vrx", "EN|HU", {"cat", "dog"}));
        QVERIFY(piped.open(QIODevice::ReadOnly));
        // "-" makes the tool read the exchange file from stdin; cat is already stored and dog is
        // new: 1 new, 1 updated, giving 4.
        const Run fromStdin = run({"import", "-"}, piped.readAll());
        QCOMPARE(fromStdin.status, 0);
        QVERIFY2(fromStdin.out.contains("1 new, 1 updated"), qPrintable(fromStdin.out + fromStdin.err));
        // An unterminated root element is reported as corrupted, and nothing is imported.
        const Run damagedStdin = run({"import", "-"}, "<verbosaurian_glossary");
        QCOMPARE(damagedStdin.status, 1);
        QVERIFY2(damagedStdin.err.contains("Corrupted Verbosaurian XML file!"), qPrintable(damagedStdin.err));
        QCOMPARE(glossary().size(), 4);
    }

    void exportWritesTheWholeGlossary()
    {
        const QString path = m_home.filePath("out.vrx");
        const Run r = run({"export", path});
        QCOMPARE(r.status, 0);
        TransferList list;
        // parseGlossaryFile returns the number of entries read, which must equal the glossary size
        // so that nothing was left out; the file must also carry langpair EN|HU.
        QCOMPARE(list.parseGlossaryFile(path, {"EN", "HU", {}}), int(glossary().size()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("langpair=\"EN|HU\""));
    }

    void delimitedTextInAndOut()
    {
        // "-" as the target writes to stdout. The header names five columns and rows end in CRLF,
        // so house from the exchange import shows empty comment and derived-forms fields.
        const Run out = run({"export-tsv", "-"});
        QCOMPARE(out.status, 0);
        QVERIFY2(out.out.startsWith("Expression\tTranslation\tComment\tDerived forms\tSentences\r\n"),
                 qPrintable(out.out));
        QVERIFY(out.out.contains("house\tt:house\t\t\tA sentence with house.\r\n"));
        // Three rows: house with quoted multi-line fields and a sixth column, a row without an
        // expression, and tree padded with spaces that must be trimmed.
        const QByteArray input =
            "house\th\xC3\xA1z\t\"note\nline two\"\tHouses\t\"My house is big.\r\nOur house.\"\tsix\n"
            "\t\tno expression\n"
            "  tree \t fa \n";
        const Run in = run({"import-tsv", "-"}, input);
        QCOMPARE(in.status, 0);
        // house and tree are already stored, so both count as updated; the sixth column is
        // reported rather than stored, and the row without an expression is left out.
        QVERIFY2(in.out.contains("2 expression(s) imported: 0 new, 2 updated."), qPrintable(in.out + in.err));
        QVERIFY(in.out.contains("1 column(s) were not imported: #6."));
        QVERIFY(in.out.contains("1 row(s) without an expression were left out."));
        Glossary g = glossary();
        const GlossaryEntry house = g.at(g.indexOfExpression("house"));
        QCOMPARE(house.translation, QString::fromUtf8("ház"));
        // A bare LF inside a quoted field is stored as CRLF, and the comment and sentences fields
        // end in CRLF.
        QCOMPARE(house.comment, QString("note\r\nline two\r\n"));
        QCOMPARE(house.sentences, QString("My house is big.\r\nOur house.\r\n"));
        QCOMPARE(house.author, QString("Friend")); // an existing expression keeps its author
        // The modifier comes from the configured user name.
        QCOMPARE(house.modifier, QString("Anna"));
        QCOMPARE(g.at(g.indexOfExpression("tree")).translation, QString("fa"));

        // Latin-1 when declared, columns in the learner's order, semicolons detected.
        const Run latin = run({"import-csv", "-", "--encoding", "latin-1", "--columns", "translation,-,expression"},
                              "K\xE4se;x;cheese\n");
        // The single byte for ä decodes only because --encoding names Latin-1; the "-" in
        // --columns skips the middle field, and the semicolon delimiter is found without
        // --delimiter.
        QVERIFY2(latin.status == 0, qPrintable(latin.err));
        g = glossary();
        QCOMPARE(g.at(g.indexOfExpression("cheese")).translation, QString::fromUtf8("Käse"));

        // Refusals leave the glossary as it was, and say why.
        const qsizetype size = g.size();
        // Each case must be refused with its message, and the size check after the loop shows that
        // none changed the glossary; the UTF-16 case gives an explicit length of 5 so that the
        // embedded zero byte is kept rather than ending the C string.
        const struct {
            QStringList args;
            QByteArray input;
            const char *message;
        } refusals[] = {
            {{"import-tsv", "-"}, "dog,kutya\ncat,macska\n", "No line of the file holds the delimiter Tab"},
            {{"import-csv", "-"}, "dog\ncat\n", "No line of the file holds a tab, a comma or a semicolon"},
            {{"import-csv", "-"}, "a,b\ncaf\xE9,x\n", "Line 2 is not UTF-8 text"},
            {{"import-csv", "-"}, "a,b\n\"open,x\n", "The quoted field that starts on line 2 is never closed"},
            {{"import-tsv", "-"}, QByteArray("\xff\xfe\x00h\n", 5), "UTF-16"},
            {{"import-csv", "-", "--delimiter", "pipe"}, "a|b\n", "--delimiter: unknown value \"pipe\""},
        };
        for (const auto &r : refusals) {
            const Run bad = run(r.args, r.input);
            // An unknown option value is a usage error with exit 2; refused data exits 1.
            QCOMPARE(bad.status, r.args.contains("pipe") ? 2 : 1);
            QVERIFY2(bad.err.contains(r.message), qPrintable(bad.err));
        }
        QCOMPARE(glossary().size(), size);
    }

    void kvtmlAndAnkiInAndOut()
    {
        const QString kvtml = m_home.filePath("out.kvtml");
        // The KVTML export writes the locale in lower case, en, and the other language by name,
        // Hungarian.
        QCOMPARE(run({"export-kvtml", kvtml}).status, 0);
        QFile f(kvtml);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QVERIFY(written.contains("<locale>en</locale>"));
        QVERIFY(written.contains("<name>Hungarian</name>"));
        const qsizetype size = glossary().size();
        // Importing the export back must update every entry and add none, so the message starts
        // with the full size and "0 new".
        const Run back = run({"import-kvtml", kvtml});
        QVERIFY2(back.status == 0, qPrintable(back.err));
        QVERIFY2(back.out.contains(QString("%1 expression(s) imported: 0 new").arg(size)), qPrintable(back.out));

        const Run anki = run({"export-anki", "-"});
        // Anki text starts with the separator and html headers.
        QVERIFY(anki.out.startsWith("#separator:tab\n#html:true\n"));
        // The import reads the same headers, turns <br> into a space and &amp; into &, so
        // "farkas<br>&amp; eb" is stored as "farkas & eb".
        const Run in = run({"import-anki", "-"}, "#separator:tab\n#html:true\nwolf\tfarkas<br>&amp; eb\n");
        QVERIFY2(in.status == 0, qPrintable(in.err));
        const Glossary g = glossary();
        QCOMPARE(g.at(g.indexOfExpression("wolf")).translation, QString("farkas & eb"));

        const Run bomb =
            run({"import-kvtml", "-"}, "<!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaa\">]><kvtml version=\"2.0\"/>");
        // A document that declares its own entities exits 1, and the message gives the line of the
        // declaration.
        QCOMPARE(bomb.status, 1);
        QVERIFY2(bomb.err.contains("declares its own XML entities (line 1)"), qPrintable(bomb.err));
    }

    // The program holds the data folder for its whole life, whatever runtime folder (session,
    // su, cron) it or the tool runs under; a lock left by a program that died is no obstacle.
    void refusesWhileTheProgramHoldsTheDataFolder()
    {
        // The modification time before the attempts shows afterwards that the refused imports
        // never rewrote the file.
        const qint64 before = QFileInfo(glossaryPath()).lastModified().toMSecsSinceEpoch();
        const QString input = writeExchange("e.vrx", "EN|HU", {"new one"});
        {
            // This process takes the lock as the program would. The tool must refuse both under
            // the same runtime folder and under a fresh one, so the lock does not depend on
            // XDG_RUNTIME_DIR, and it must name this process's pid.
            DataFolderLock program(appDataFolder());
            QCOMPARE(program.tryLock(), DataFolderLock::Result::Locked);
            QTemporaryDir otherRuntime;
            for (const QString &runtime : {m_home.filePath("runtime"), otherRuntime.path()}) {
                QProcess p;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("XDG_RUNTIME_DIR", runtime);
                p.setProcessEnvironment(env);
                p.start(m_tool, {"import", input});
                QVERIFY(p.waitForFinished(30000));
                QCOMPARE(p.exitCode(), 1);
                const QString err = QString::fromUtf8(p.readAllStandardError());
                QVERIFY2(err.contains("the data folder is in use by process " + QString::number(getpid())),
                         qPrintable(err));
            }
            QCOMPARE(QFileInfo(glossaryPath()).lastModified().toMSecsSinceEpoch(), before);
            QCOMPARE(glossary().indexOfExpression("new one"), -1);
        }
        // A lock file left behind by a program that was killed.
        const pid_t child = fork();
        // The forked child takes the lock and ends through _exit, which runs no destructors, so
        // the lock is never released and its file stays behind as a killed program would leave it.
        if (child == 0) {
            DataFolderLock crashed(appDataFolder());
            _exit(crashed.tryLock() == DataFolderLock::Result::Locked ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Exit status 0 means the child did obtain the lock.
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(DataFolderLock::lockFilePath(appDataFolder())));
        // The tool must see that the lock's owner is gone, take over, import, and leave no lock
        // file behind.
        const Run r = run({"import", input});
        QCOMPARE(r.status, 0);
        QVERIFY(glossary().indexOfExpression("new one") >= 0);
        QVERIFY(!QFileInfo::exists(DataFolderLock::lockFilePath(appDataFolder())));
    }
};

QTEST_GUILESS_MAIN(TestGlossaryTool)
#include "tst_glossarytool.moc"
