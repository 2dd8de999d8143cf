/*
 * Runs the verbosaurian-data program as a child process and checks it from the outside. JSON given
 * to "write" must come back unchanged from "dump", and files saved by the library's own writers
 * must dump correctly. Bad arguments or input must fail with the expected exit status and message
 * and leave no output file behind. Every test goes through run(), and dump() wraps it for the
 * usual case of parsing a dump as JSON. All files live in one temporary folder shared by every
 * test, and initTestCase must find the program before any test runs.
 */
#include "core/datafile.h"
#include "core/datafolderlock.h"
#include "learning/learningstate.h"
#include "workspace/noteexchange.h"

#include <QtTest>

using namespace verbo;

namespace {

// Outcome of one run of the program: the exit status and the two captured output streams. The
// status is -1 when the process did not end normally.
struct Result {
    int status = -1;
    QByteArray out, err;
};

} // namespace

class TestDataTool : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Absolute path of the program under test, set once by initTestCase.
    QString m_tool;

    // Starts the program with args and env, feeds input to its standard input, then waits up to 30
    // seconds and collects both output streams. Passing env lets a test redirect the program's
    // data folder without touching this process.
    Result run(const QStringList &args, const QByteArray &input = QByteArray(),
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(m_tool, args);
        p.write(input);
        // Closing the channel signals end of input. Without it, a command reading the standard
        // input would block until the timeout.
        p.closeWriteChannel();
        p.waitForFinished(30000);
        // exitCode() only means something after a normal exit. A crash or a process that never
        // started is reported as -1, so it never matches an expected 0, 1 or 2.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // Dumps file and parses the output as one JSON object. On failure it logs the error text, and
    // unparsable output yields an empty object, so the caller's comparison fails with the reason
    // already printed.
    QJsonObject dump(const QString &file)
    {
        const Result r = run({QStringLiteral("dump"), file});
        if (r.status != 0)
            qWarning() << r.err;
        return QJsonDocument::fromJson(r.out).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Points the standard locations at test folders, so nothing here reads or writes the
        // user's real data.
        QStandardPaths::setTestModeEnabled(true);
        // Children inherit systemEnvironment() taken after this call, so no password from the
        // shell that runs the tests reaches the program.
        qunsetenv("VERBOSAURIAN_DATA_PASSWORD");
        // The program is expected in ../src, relative to the folder holding this test binary.
        m_tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/verbosaurian-data");
        QVERIFY2(QFileInfo(m_tool).isExecutable(), "build the verbosaurian-data program first");
    }

    // Each row gives a kind name for "write" and a complete document that roundTrip expects back
    // verbatim. Every field the dump emits must therefore be present with exactly the value dump
    // would print. The rows include non-ASCII text, CRLF line breaks and fractional dates.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("glossary") << "glossary"
                                  << QByteArray(R"({"header":{"version":"1.2","reserved1":"","product":"Verbosaurian",
            "created":45000.25,"count":1,"kind":0,"lastId":9,"reserved2":""},
            "records":[{"id":9,"status":0,"expression":"Hund ✓","derived":"Hunde","sentences":"a\r\nb",
            "translation":"dog","comment":"","author":"A","created":45000.5,"modifier":"B","modified":45001.125,
            "flags":1}]})");
        QTest::newRow("voices") << "voices"
                                << QByteArray(R"({"header":{"version":"1.0","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":1,"lastId":0,"reserved2":""},
            "records":[{"text":"Hund","language":"DE","files":"x.mp3","date":2.5}]})");
        QTest::newRow("notes") << "notes"
                               << QByteArray(R"({"header":{"version":"1.0","reserved1":"","product":"Verbosaurian",
            "created":1,"count":2,"kind":2,"lastId":4,"reserved2":""},
            "records":[{"id":3,"title":"N","created":3.5},{"id":4,"title":"","created":0}]})");
        QTest::newRow("pages") << "pages"
                               << QByteArray(R"({"header":{"version":"1.1","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":3,"lastId":1,"reserved2":""},
            "records":[{"id":1,"title":"T","podcast":"/p.mp3","podcastCaption":"A - T","created":4}]})");
        QTest::newRow("config") << "config"
                                << QByteArray(R"({"header":{"version":"1.3","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":4,"lastId":0,"reserved2":""},
            "records":[{"key":100,"value":"Anna"}]})");
        // Exported notes and pages carry preview, fingerprint and the document text beside the
        // usual header and one record with id -1.
        QTest::newRow("note export") << "note"
                                     << QByteArray(
                                            R"({"header":{"version":"1.0","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":22,"lastId":0,"reserved2":""},
            "records":[{"id":-1,"title":"N","created":3}],"preview":"text","fingerprint":"0123456789abcdef0123456789abcdef",
            "body":"{\\rtf1 x}"})");
        QTest::newRow("page export") << "page"
                                     << QByteArray(
                                            R"({"header":{"version":"1.0","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":23,"lastId":0,"reserved2":""},
            "records":[{"id":-1,"title":"P","podcast":"","podcastCaption":"","created":3}],"preview":"p",
            "fingerprint":"f","page":"{\\rtf1 p}","translation":"{\\rtf1 t}"})");
        // The learn form has a "headers" array holding two headers, kinds 61 and 62, instead of
        // one "header". Its days and items lists take the place of "records".
        QTest::newRow("learn") << "learn"
                               << QByteArray(R"({"headers":[{"version":"1.0","reserved1":"","product":"Verbosaurian",
            "created":1,"count":1,"kind":61,"lastId":0,"reserved2":""},{"version":"1.0","reserved1":"",
            "product":"Verbosaurian","created":1,"count":1,"kind":62,"lastId":0,"reserved2":""}],
            "days":[{"date":46000,"firstActivity":46000.5,"lastActivity":46000.75,"netTimeMs":1000,
            "levelCount":[1,0,0,0,0,0],"task":[{"points":1,"asked":2,"correct":3},{"points":0,"asked":0,"correct":0},
            {"points":0,"asked":0,"correct":0},{"points":0,"asked":0,"correct":0},{"points":0,"asked":0,"correct":0},
            {"points":0,"asked":0,"correct":0},{"points":0,"asked":0,"correct":0},{"points":0,"asked":0,"correct":0},
            {"points":0,"asked":0,"correct":9}]}],
            "items":[{"id":7,"score":[5,-99,-99,-99,-99,-99,-99,-99,35]}]})");
    }
    // Writes each row with the program, dumps the result, and compares the objects. QJsonObject
    // equality ignores key order but not missing or extra keys.
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        // The file name comes from the kind, so rows do not overwrite each other within the shared
        // folder.
        const QString file = m_dir.filePath(kind + QStringLiteral(".vrs"));
        const Result w = run({QStringLiteral("write"), kind, file}, json);
        QVERIFY2(w.status == 0, w.err.constData());
        // An empty dump result from a failed dump also fails here, with the warning from dump()
        // explaining why.
        QCOMPARE(dump(file), QJsonDocument::fromJson(json).object());
    }

    // Files are saved by the library itself and then dumped by the program, so the program's
    // reader is checked against the writers the application uses.
    void dumpsWhatTheProgramWrites()
    {
        LearningState state;
        // Two learn items, and only the second gets an id (5). The dump must list both.
        state.learnItems.resize(2);
        state.learnItems[1].id = 5;
        // The test then expects the first day's levelCount[0] to be 2, matching the two items.
        state.ensureToday(46000.5);
        const QString file = m_dir.filePath(QStringLiteral("6.vrs"));
        QVERIFY(state.saveLearn(file));
        const QJsonObject json = dump(file);
        QCOMPARE(json[QStringLiteral("items")].toArray().size(), 2);
        QCOMPARE(json[QStringLiteral("items")][1][QStringLiteral("id")].toInt(), 5);
        QCOMPARE(json[QStringLiteral("days")][0][QStringLiteral("levelCount")][0].toInt(), 2);
        QCOMPARE(json[QStringLiteral("headers")][1][QStringLiteral("kind")].toInt(), 62);

        // An exported note as the Notes tab writes it, and back through the tool.
        const QString vrn = m_dir.filePath(QStringLiteral("n.vrn"));
        // The note text "a\r\nb" is expected to show up as the preview "a b".
        QVERIFY(writeNoteFile(vrn, makeNoteFile(QStringLiteral("Wörter"), 45000.5, QStringLiteral("a\r\nb"),
                                                "{\\rtf1 a\\par b}", 46000)));
        const QJsonObject note = dump(vrn);
        QCOMPARE(note[QStringLiteral("header")][QStringLiteral("kind")].toInt(), 22);
        QCOMPARE(note[QStringLiteral("records")][0][QStringLiteral("title")].toString(), QStringLiteral("Wörter"));
        QCOMPARE(note[QStringLiteral("records")][0][QStringLiteral("id")].toInt(), -1);
        QCOMPARE(note[QStringLiteral("preview")].toString(), QStringLiteral("a b"));
        QCOMPARE(note[QStringLiteral("body")].toString(), QStringLiteral("{\\rtf1 a\\par b}"));
        const QString copy = m_dir.filePath(QStringLiteral("copy.vrn"));
        // The dumped JSON is fed straight back to "write". Both files are then read with
        // readNoteFile, so fingerprint, body and creation time must survive the trip through the
        // program.
        QCOMPARE(run({QStringLiteral("write"), QStringLiteral("note"), copy}, QJsonDocument(note).toJson()).status, 0);
        NoteFile original, written;
        QCOMPARE(readNoteFile(vrn, &original), NoteFileStatus::Ok);
        QCOMPARE(readNoteFile(copy, &written), NoteFileStatus::Ok);
        QCOMPARE(written.fingerprint, original.fingerprint);
        QCOMPARE(written.body, original.body);
        QCOMPARE(written.entry.created, original.entry.created);

        // Raw bytes of a headerless document.
        QVERIFY(saveDataFile(m_dir.filePath(QStringLiteral("doc")), RecordStream(QByteArray("{\\rtf1 hi}"))));
        // With --raw, a file without a header dumps as its exact stored bytes, with no JSON around
        // them.
        QCOMPARE(run({QStringLiteral("dump"), QStringLiteral("--raw"), m_dir.filePath(QStringLiteral("doc"))}).out,
                 QByteArray("{\\rtf1 hi}"));
    }

    // Through pipes: write to the standard output, dump from the standard input.
    void standardInputAndOutput()
    {
        // Only header.kind, header.product and one expression are given. The write must still
        // succeed, so missing fields are accepted.
        const QByteArray json = R"({"header":{"kind":0,"product":"Verbosaurian"},"records":[{"expression":"a"}]})";
        // "-" as the file name sends the written data to the standard output.
        const Result w = run({QStringLiteral("write"), QStringLiteral("glossary"), QStringLiteral("-")}, json);
        QVERIFY2(w.status == 0, w.err.constData());
        QByteArray plain;
        // The bytes on the standard output must unpack as a data file, not just be non-empty.
        QVERIFY(unpackData(w.out, &plain));
        const Result d = run({QStringLiteral("dump"), QStringLiteral("-")}, w.out);
        QVERIFY2(d.status == 0, d.err.constData());
        const QJsonObject back = QJsonDocument::fromJson(d.out).object();
        QCOMPARE(back[QStringLiteral("records")][0][QStringLiteral("expression")].toString(), QStringLiteral("a"));
        // 100 bytes of 'x' are not a data file. The program must exit with 1 and name the standard
        // input as the damaged source.
        const Result bad = run({QStringLiteral("dump"), QStringLiteral("-")}, QByteArray(100, 'x'));
        QCOMPARE(bad.status, 1);
        QVERIFY2(bad.err.contains("the standard input: the data file is damaged"), bad.err.constData());
    }

    // The command line itself: help, version, and what is refused before anything is read.
    void commandLine_data()
    {
        // Each row lists the arguments, the expected exit status, and substrings expected in
        // stdout and stderr. An empty expected substring matches any output. In these rows, usage
        // errors exit with 2 and failures at run time, such as a missing file, exit with 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("import-csv FILE") << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("verbosaurian-data 1.") << QByteArray();
        QTest::newRow("nothing") << QStringList{} << 2 << QByteArray() << QByteArray("Usage: verbosaurian-data");
        QTest::newRow("command help") << QStringList{"import-csv", "--help"} << 0
                                      << QByteArray("Usage: verbosaurian-data import-csv [OPTIONS] FILE")
                                      << QByteArray();
        QTest::newRow("help command") << QStringList{"help", "dump"} << 0 << QByteArray("--raw") << QByteArray();
        // -h anywhere on the line wins: help is printed and the status is 0, even beside otherwise
        // complete arguments.
        QTest::newRow("help beside arguments")
            << QStringList{"write", "glossary", "x.vrs", "-h"} << 0 << QByteArray("standard output") << QByteArray();
        QTest::newRow("unknown top option")
            << QStringList{"--frob"} << 2 << QByteArray() << QByteArray("unknown option \"--frob\"");
        QTest::newRow("unknown command option")
            << QStringList{"dump", "--frob", "x"} << 2 << QByteArray() << QByteArray("dump: Unknown option 'frob'");
        // An argument starting with a dash is parsed as an option, never as a file name.
        QTest::newRow("dashed name is no file")
            << QStringList{"dump", "-x.vrs"} << 2 << QByteArray() << QByteArray("Unknown option 'x.vrs'");
        // Options are checked per command: --delimiter is refused by export-anki.
        QTest::newRow("option of another command") << QStringList{"export-anki", "--delimiter", "tab", "-"} << 2
                                                   << QByteArray() << QByteArray("Unknown option 'delimiter'");
        QTest::newRow("value missing") << QStringList{"import-csv", "a.csv", "--encoding"} << 2 << QByteArray()
                                       << QByteArray("Missing value after '--encoding'");
        QTest::newRow("too many files") << QStringList{"dump", "a", "b"} << 2 << QByteArray()
                                        << QByteArray("Usage: verbosaurian-data dump [OPTIONS] FILE");
        QTest::newRow("missing file") << QStringList{"import-anki", "/none/x.txt"} << 1 << QByteArray()
                                      << QByteArray("/none/x.txt: no such file");
        QTest::newRow("folder") << QStringList{"dump", "/"} << 1 << QByteArray() << QByteArray("/: not a file");
    }
    // The data folder is redirected to a path that does not exist. It must still not exist
    // afterwards, so neither help nor refused arguments create the data folder.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        // No data folder is touched by any of these.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("cli")));
        const Result r = run(args, QByteArray(), env);
        QCOMPARE(r.status, status);
        QVERIFY2(r.out.contains(out), r.out.constData());
        QVERIFY2(r.err.contains(err), r.err.constData());
        // A failing run prints nothing on the standard output, so its output can never be mistaken
        // for data in a pipe.
        if (status != 0)
            QVERIFY(r.out.isEmpty());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("cli"))));
    }

    // Each row gives arguments, standard input, the expected status, and text the error message
    // must contain. The files the dump rows name are created by errors() before each run.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.vrs"));
        QTest::newRow("damaged") << QStringList{QStringLiteral("dump"), damaged} << QByteArray() << 1
                                 << QStringLiteral("damaged");
        QTest::newRow("missing") << QStringList{QStringLiteral("dump"), m_dir.filePath(QStringLiteral("none"))}
                                 << QByteArray() << 1 << QStringLiteral("no such file");
        QTest::newRow("damaged note") << QStringList{QStringLiteral("dump"), m_dir.filePath(QStringLiteral("cut.vrn"))}
                                      << QByteArray() << 1 << QStringLiteral("a damaged exported note");
        QTest::newRow("headerless") << QStringList{QStringLiteral("dump"), m_dir.filePath(QStringLiteral("doc2"))}
                                    << QByteArray() << 1 << QStringLiteral("--raw");
        const QString out = m_dir.filePath(QStringLiteral("out.vrs"));
        // Every write row targets out.vrs, and errors() checks that this file never appears.
        QTest::newRow("not json") << QStringList{QStringLiteral("write"), QStringLiteral("glossary"), out}
                                  << QByteArray("{oops") << 1 << QStringLiteral("not a JSON object");
        // The error names the offending field by its path, with the record index: the id 1.5 is in
        // records[1].
        QTest::newRow("wrong type") << QStringList{QStringLiteral("write"), QStringLiteral("glossary"), out}
                                    << QByteArray(R"({"records":[{},{"id":1.5}]})") << 1
                                    << QStringLiteral("records[1].id");
        QTest::newRow("wrong kind") << QStringList{QStringLiteral("write"), QStringLiteral("notes"), out}
                                    << QByteArray(R"({"header":{"kind":0}})") << 1 << QStringLiteral("header.kind");
        // A check mark cannot be stored as Latin-1 text in the voices language field.
        QTest::newRow("not latin-1") << QStringList{QStringLiteral("write"), QStringLiteral("voices"), out}
                                     << QByteArray(R"({"records":[{"language":"✓"}]})") << 1
                                     << QStringLiteral("records[0].language");
        // What the program could not read back is never written.
        const QByteArray longText(kMaxTextBytes / 2 + 1, 'w');
        // Builds a JSON document by putting the long text between two literal pieces.
        const auto around = [](const char *before, const QByteArray &text, const char *after) -> QByteArray {
            return QByteArray(before) + text + QByteArray(after);
        };
        // Both over-length rows report the same size, kMaxTextBytes + 2. Here the comment has
        // kMaxTextBytes/2 + 1 characters at two bytes each. In the next row the voice files text
        // has twice as many characters at one byte each.
        QTest::newRow("text too long") << QStringList{QStringLiteral("write"), QStringLiteral("glossary"), out}
                                       << around("{\"records\":[{\"expression\":\"a\"},{\"comment\":\"", longText,
                                                 "\"}]}")
                                       << 1 << QStringLiteral("records[1].comment: is 524290 bytes long");
        QTest::newRow("8-bit text too long") << QStringList{QStringLiteral("write"), QStringLiteral("voices"), out}
                                             << around("{\"records\":[{\"files\":\"", longText + longText, "\"}]}") << 1
                                             << QStringLiteral("records[0].files: is 524290 bytes long");
        // Header texts are held to the same size limit as record texts.
        QTest::newRow("header text too long")
            << QStringList{QStringLiteral("write"), QStringLiteral("notes"), out}
            << around("{\"header\":{\"product\":\"", longText, "\"}}") << 1 << QStringLiteral("header.product");
        // An unknown kind is a usage error (status 2), reported before any input is read.
        QTest::newRow("unknown kind") << QStringList{QStringLiteral("write"), QStringLiteral("x"), out}
                                      << QByteArray("{}") << 2 << QStringLiteral("unknown kind");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frob")} << QByteArray() << 2
                                         << QStringLiteral("unknown command");
    }
    // Recreates the damaged fixtures before every row, then runs the row and checks status,
    // message, empty output and the absence of out.vrs.
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, message);
        // damaged.vrs holds 300 arbitrary bytes that must be reported as damaged.
        QFile bad(m_dir.filePath(QStringLiteral("damaged.vrs")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(300, 'z'));
        bad.close();
        // doc2 is a valid data file without a header. A plain dump refuses it and its message
        // points to --raw.
        QVERIFY(saveDataFile(m_dir.filePath(QStringLiteral("doc2")), RecordStream(QByteArray(200, '\x7f'))));
        // A note export whose title length claims more bytes than the file holds, so reading stops
        // in the middle of a record.
        RecordStream cut;
        writeHeader(cut, newHeader(kKindNoteExport));
        cut.writeInt(-1);
        cut.writeInt(400); // a title longer than what follows
        QVERIFY(saveDataFile(m_dir.filePath(QStringLiteral("cut.vrn")), cut));
        const Result r = run(args, input);
        QCOMPARE(r.status, status);
        // The message is compared after decoding stderr with the local 8-bit codec, since it may
        // contain the non-ASCII file path.
        QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
        // No row may leave a partial or empty out.vrs behind.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out.vrs"))));
    }

    // A note's body is a document of its own: any size goes, and it comes back whole.
    void largeNoteBodyRoundTrips()
    {
        // The body is far longer than the text fields the size limit refuses in errors(), yet the
        // note must still be written and read back byte for byte.
        const QByteArray body = "{rtf " + QByteArray(700000, 'n') + "}";
        const QByteArray json = "{\"header\":{\"kind\":22},\"records\":[{\"id\":-1,\"title\":\"N\",\"created\":3}],"
                                "\"preview\":\"p\",\"fingerprint\":\"0123456789abcdef0123456789abcdef\",\"body\":\"" +
                                body + "\"}";
        const QString file = m_dir.filePath(QStringLiteral("big.vrn"));
        const Result w = run({QStringLiteral("write"), QStringLiteral("note"), file}, json);
        QVERIFY2(w.status == 0, w.err.constData());
        // The body is pure ASCII, so toLatin1 gives back exactly the written bytes.
        QCOMPARE(dump(file)[QStringLiteral("body")].toString().toLatin1(), body);
    }

    // A file of the learner's data folder is written only while no program holds the folder.
    void writingIntoTheDataFolderWaitsForNoOne()
    {
        // The program's data folder is redirected to xdg/Verbosaurian in the temporary folder. The
        // lock taken below, by this test's process, stands in for a running copy of the
        // application.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("xdg")));
        const QString folder = m_dir.filePath(QStringLiteral("xdg/Verbosaurian"));
        DataFolderLock program(folder);
        QCOMPARE(program.tryLock(), DataFolderLock::Result::Locked);
        const QByteArray json = "{\"records\":[{\"key\":100,\"value\":\"Anna\"}]}";
        // The path only reaches the data folder through "sub/..". The program must still see that
        // the file is inside the folder and refuse to write it.
        const Result inside =
            run({QStringLiteral("write"), QStringLiteral("config"), folder + "/sub/../4.vrs"}, json, env);
        QCOMPARE(inside.status, 1);
        QVERIFY2(inside.err.contains("the data folder is in use"), inside.err.constData());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/4.vrs")));
        // A target outside the data folder is written even while the folder is locked.
        const Result outside =
            run({QStringLiteral("write"), QStringLiteral("config"), m_dir.filePath("4.vrs")}, json, env);
        QCOMPARE(outside.status, 0);
        program.unlock();
        // Once the lock is released, the same write into the folder succeeds.
        QCOMPARE(run({QStringLiteral("write"), QStringLiteral("config"), folder + "/4.vrs"}, json, env).status, 0);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/4.vrs")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDataTool)
#include "tst_datatool.moc"
