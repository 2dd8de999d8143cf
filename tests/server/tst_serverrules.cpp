// The server's rules without HTTP: reading forms, refusing bad input without writing
// anything, the life of a phrase from request to files, and a stop in the middle of
// generation.
#include "server/generationpool.h"
#include "server/multipart.h"
#include "server/requesthandler.h"
#include "server/serverdata.h"
#include "server/serveroptions.h"
#include "server/serverstore.h"
#include "server/speakers.h"
#include "server/voicegenerator.h"
#include "server/voicenames.h"
#include "speech/voicefile.h"

#include <QDirIterator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace verbo;
using namespace verbo::server;

namespace {

// Boundary shared by every form built here and by the Content-Type headers. The parser must find
// the same string in both places, so changing it in one place only would make every form
// unreadable.
const QByteArray kBoundary = "boundary_.oOo._MTk2NzE0MDg2OQ==";

// A form as the program's HTTP client writes it.
QByteArray formBody(const QList<QPair<QByteArray, QByteArray>> &fields)
{
    // Each field becomes "--" plus the boundary, CRLF, a Content-Disposition header naming the
    // field, a blank line, the raw value and CRLF. The closing "--boundary--" line follows the
    // last part. For {{"u","1"}} the result is the opening line, the header with name="u", an
    // empty line, "1", then the closing line. Values are not escaped, so a CRLF inside a value
    // stays inside its part.
    QByteArray body;
    for (const auto &f : fields)
        body += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + f.first + "\"\r\n\r\n" + f.second +
                "\r\n";
    return body + "--" + kBoundary + "--\r\n";
}

// Builds the phrase request with all five fields in a fixed order and the boundary quoted. Only
// phrase and langcode are parameters; rows that need a damaged form edit r.body afterwards.
HttpRequest voicePost(const QByteArray &phrase, const QByteArray &langcode = "EN")
{
    HttpRequest r;
    r.method = "POST";
    r.path = "/bin/voicegen.php";
    r.query = "postphrase";
    r.contentType = "multipart/form-data; boundary=\"" + kBoundary + '"';
    r.body = formBody({{"u", "4711"}, {"langcode", langcode}, {"phrase", phrase}, {"ver", "1001"}, {"lng", "HUEN"}});
    r.remote = QStringLiteral("127.0.0.1");
    return r;
}

// Speaks "mp3 of <voice>: <text>" after an optional hold; can play a killed process.
class FakeGenerator : public IVoiceGenerator {
public:
    // Checks run in a fixed order: hold blocks on the gate, then killed wins over failing. Only a
    // successful call increments spoken, so spoken counts voices actually produced. The result
    // names the voice, e.g. "mp3 of en-gb+f3: The dog barks.", so a test can tell which voice made
    // a served file.
    QByteArray speak(const QString &text, const QString &voice, QString *error) override
    {
        if (hold)
            gate.acquire();
        if (killed) {
            *error = QStringLiteral("killed");
            return QByteArray();
        }
        if (failing) {
            *error = QStringLiteral("espeak-ng failed");
            return QByteArray();
        }
        ++spoken;
        return "mp3 of " + voice.toUtf8() + ": " + text.toUtf8();
    }
    // Atomic because speak runs on the pool's worker threads while the test thread sets and reads
    // these.
    std::atomic<bool> hold{false}, killed{false}, failing{false};
    std::atomic<int> spoken{0};
    // Starts with no permits, so with hold set every speak call waits until the test releases
    // permits.
    QSemaphore gate;
};

// Counts regular files in every subfolder. Tests use it to prove nothing was written below the
// voice root.
int filesBelow(const QString &root)
{
    int n = 0;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

// Lets HttpRequest be a QTest data column in refusedVoiceRequestsWriteNothing_data.
Q_DECLARE_METATYPE(verbo::server::HttpRequest)

class TestServerRules : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    DataLayout m_layout;
    // KL is a known code without a voice in the installed list; the handler must refuse it. HU has
    // "hu" installed, so it gets one voice.
    Speakers m_speakers{{QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("KL"), QStringLiteral("DE")},
                        {QStringLiteral("en-us"), QStringLiteral("en-gb"), QStringLiteral("hu"), QStringLiteral("de")}};
    // One generator serves every server a test starts. The pool holds it by reference, and init
    // resets its flags and count.
    FakeGenerator m_generator;
    std::unique_ptr<ServerStore> m_store;
    std::unique_ptr<GenerationPool> m_pool;
    std::unique_ptr<RequestHandler> m_handler;

    // The store is opened first because the pool and the handler are given it by reference.
    // recover runs before any kick, and the final kick starts work that was left over. The
    // callback kicks the pool for each accepted phrase. retryAfterMs decides whether a failed
    // phrase may be asked for again, as failedGenerationIsTriedAgainLater shows with 0 and one
    // hour.
    void startServer(qint64 retryAfterMs = 60000)
    {
        m_store = std::make_unique<ServerStore>(m_layout.database());
        QVERIFY(m_store->open());
        m_pool = std::make_unique<GenerationPool>(*m_store, m_generator, m_layout.voiceRoot(), m_layout.tempRoot(), 2);
        m_pool->recover();
        RequestHandler::Options o{m_layout.dir, m_layout.voiceRoot(), 10000, retryAfterMs};
        m_handler = std::make_unique<RequestHandler>(*m_store, m_speakers, o, [this] { m_pool->kick(); });
        m_pool->kick();
    }
    // Torn down in reverse order: the handler's callback calls the pool, and the pool holds the
    // store by reference. The data folder survives, so a later startServer sees the same database.
    void stopServer()
    {
        m_handler.reset();
        m_pool.reset();
        m_store.reset();
    }
    // Only the body is returned; voice answers come back with status 200 even for refusals.
    QByteArray ask(const QByteArray &phrase, const QByteArray &language = "EN")
    {
        return m_handler->handle(voicePost(phrase, language)).body;
    }
    // Asks until the answer is not "OK" any more.
    QByteArray waitForVoices(const QByteArray &phrase, const QByteArray &language = "EN")
    {
        // Each pass sends a fresh request and waits 10 ms, for at most 500 passes. "OK" means the
        // phrase is not ready yet. If time runs out, "OK" itself is returned and the caller's
        // comparison fails.
        QByteArray a;
        for (int i = 0; i < 500 && (a = ask(phrase, language)) == "OK"; ++i)
            QTest::qWait(10);
        return a;
    }

private Q_SLOTS:
    // Each test function gets a fresh temporary folder with a prepared data folder under "server".
    // The generator's flags are reset because one FakeGenerator lives across all tests.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_layout.dir = m_dir->filePath(QStringLiteral("server"));
        QString error;
        QVERIFY2(prepareDataDir(m_layout, &error), qPrintable(error));
        m_generator.hold = false;
        m_generator.killed = false;
        m_generator.failing = false;
        m_generator.spoken = 0;
        startServer();
    }
    void cleanup() { stopServer(); }

    void readsForms_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // Pairs are joined with ';' in the order the parser returns them, so the parser must keep
        // field order.
        QTest::addColumn<QString>("fields"); // name=value;... or "!" for a refusal
        const QByteArray ct = "multipart/form-data; boundary=" + kBoundary;
        // The quoted boundary is the form the program's client sends; the other rows use it
        // unquoted.
        QTest::newRow("program's form") << QByteArray("multipart/form-data; boundary=\"" + kBoundary + '"')
                                        << formBody({{"u", "1"}, {"phrase", "a b"}}) << "u=1;phrase=a b";
        QTest::newRow("empty value and CRLF inside")
            << ct << formBody({{"a", ""}, {"b", "x\r\ny"}}) << QStringLiteral("a=;b=x\r\ny");
        QTest::newRow("not multipart") << QByteArray("application/x-www-form-urlencoded") << QByteArray("u=1") << "!";
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << formBody({{"u", "1"}}) << "!";
        // The value is never closed by CRLF and a delimiter.
        QTest::newRow("no closing delimiter")
            << ct << QByteArray("--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"u\"\r\n\r\n1") << "!";
        QTest::newRow("part without name")
            << ct
            << QByteArray("--" + kBoundary + "\r\nContent-Disposition: form-data\r\n\r\n1\r\n--" + kBoundary + "--")
            << "!";
        // Parts that carry a filename are refused, not read as a field.
        QTest::newRow("file part")
            << ct
            << QByteArray("--" + kBoundary +
                          "\r\nContent-Disposition: form-data; name=\"u\"; filename=\"x\"\r\n\r\n1\r\n--" + kBoundary +
                          "--")
            << "!";
        // A repeated name is refused outright rather than letting one value win.
        QTest::newRow("repeated field") << ct << formBody({{"u", "1"}, {"u", "2"}}) << "!";
        QTest::newRow("garbage") << ct << QByteArray(3000, '\xff') << "!";
        // An empty body is refused like any form without a closing delimiter.
        QTest::newRow("empty body") << ct << QByteArray() << "!";
    }
    void readsForms()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, fields);
        // The header and the body are passed separately; the boundary comes from the header.
        const FormData form = parseFormData(contentType, body);
        if (fields == QLatin1String("!")) {
            QVERIFY(!form.ok());
            return;
        }
        QVERIFY2(form.ok(), qPrintable(form.error));
        QStringList got;
        for (const FormField &f : form.fields)
            got.append(QString::fromUtf8(f.name + '=' + f.value));
        QCOMPARE(got.join(QLatin1Char(';')), fields);
    }

    // Expected answers: error:4 for a bad phrase, error:2 for an unusable language, error:1 for a
    // malformed request.
    void refusedVoiceRequestsWriteNothing_data()
    {
        QTest::addColumn<HttpRequest>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty phrase") << voicePost("") << QByteArray("error:4");
        QTest::newRow("blank phrase") << voicePost("  \t ") << QByteArray("error:4");
        QTest::newRow("10000 characters") << voicePost(QByteArray(10000, 'a')) << QByteArray("error:4");
        QTest::newRow("control character") << voicePost("a\x1b[2Jb") << QByteArray("error:4");
        QTest::newRow("unknown language") << voicePost("dog", "XX") << QByteArray("error:2");
        // Codes must match exactly; "en" is not taken as "EN".
        QTest::newRow("lower-case code") << voicePost("dog", "en") << QByteArray("error:2");
        QTest::newRow("language without voice") << voicePost("dog", "KL") << QByteArray("error:2");
        QTest::newRow("path as language") << voicePost("dog", "../../etc") << QByteArray("error:2");
        // A lone 0xE9 byte is not valid UTF-8.
        QTest::newRow("not UTF-8") << voicePost("caf\xe9") << QByteArray("error:1");
        HttpRequest r = voicePost("dog");
        // The closing line is 37 bytes (a 31-character boundary plus six), so cutting 20 leaves it
        // broken.
        r.body.chop(20);
        QTest::newRow("malformed multipart") << r << QByteArray("error:1");
        r = voicePost("dog");
        r.body.replace("name=\"u\"", "name=\"x\"");
        QTest::newRow("missing field") << r << QByteArray("error:1");
        r = voicePost("dog");
        // The installation number must be digits only; a semicolon and spaces make it a refusal.
        r.body.replace("4711", "47;rm -rf /");
        QTest::newRow("installation number not a number") << r << QByteArray("error:1");
        r = voicePost("dog");
        // One byte over kMaxRequestBody is refused even though the bytes are not a form at all.
        r.body = QByteArray(kMaxRequestBody + 1, 'x');
        QTest::newRow("huge body") << r << QByteArray("error:1");
    }
    void refusedVoiceRequestsWriteNothing()
    {
        QFETCH(HttpRequest, request);
        QFETCH(QByteArray, answer);
        // Refusals still come back with status 200; the error is in the body.
        const HttpAnswer a = m_handler->handle(request);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, answer);
        // Gives any work that was wrongly queued time to show up in the store, the voice folder or
        // the generator count.
        QTest::qWait(50);
        for (PhraseState s : {PhraseState::Queued, PhraseState::Generating, PhraseState::Ready, PhraseState::Failed})
            QCOMPARE(m_store->countInState(s), 0);
        QCOMPARE(filesBelow(m_layout.voiceRoot()), 0);
        QCOMPARE(m_generator.spoken.load(), 0);
    }

    // The shape is /vcs/<2>/<2>/<28>. The good row names the file
    // "abCD0123456789abcdefghijABCDEFGH"; letter case is kept in every part.
    void downloadPathsAreNeverFilePaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("valid");
        QTest::newRow("good") << QByteArray("/vcs/ab/CD/0123456789abcdefghijABCDEFGH") << true;
        QTest::newRow("dot dot") << QByteArray("/vcs/../../0123456789abcdefghijABCDEFGH") << false;
        QTest::newRow("encoded dots") << QByteArray("/vcs/%2e%2e/ab/0123456789abcdefghijABCDEFGH") << false;
        QTest::newRow("slash in rest") << QByteArray("/vcs/ab/cd/0123456789abcd/fghijABCDEF") << false;
        QTest::newRow("short") << QByteArray("/vcs/ab/cd/0123") << false;
        QTest::newRow("extra part") << QByteArray("/vcs/ab/cd/0123456789abcdefghijABCDEFGH/x") << false;
        QTest::newRow("absolute") << QByteArray("/vcs//etc/passwd") << false;
    }
    void downloadPathsAreNeverFilePaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, valid);
        // Only a well-shaped path yields a name. The GET answers 404 for every row because nothing
        // has been generated yet.
        QCOMPARE(!voiceNameFromPath(path).isEmpty(), valid);
        HttpRequest r;
        r.method = "GET";
        r.path = path;
        QCOMPARE(m_handler->handle(r).status, 404); // no such file either way
        // A freshly made name must pass the same check the download path uses.
        QVERIFY(isVoiceFileName(newVoiceFileName()));
    }

    void phraseIsGeneratedOnceAndServed()
    {
        // The phrase is asked for with spaces around it and then polled without them; both must
        // map to the same phrase.
        QCOMPARE(ask("  The dog barks.  "), QByteArray("OK"));
        const QByteArray names = waitForVoices("The dog barks.");
        const QList<QByteArray> list = names.split(',');
        QCOMPARE(list.size(), 2); // two voices for EN
        // Names come back comma-separated, in the order of the language's voices: en-us first,
        // then en-gb+f3.
        QVERIFY(isVoiceFileName(list[0]) && isVoiceFileName(list[1]) && list[0] != list[1]);
        QCOMPARE(m_generator.spoken.load(), 2);
        // Asked again: the same names, nothing generated again.
        QCOMPARE(ask("The dog barks."), names);
        QCOMPARE(m_generator.spoken.load(), 2);

        HttpRequest get;
        get.method = "GET";
        // The 32-character name is split into two folder levels of two characters and the rest,
        // the inverse of voiceNameFromPath.
        get.path = "/vcs/" + list[1].left(2) + '/' + list[1].mid(2, 2) + '/' + list[1].mid(4);
        const HttpAnswer file = m_handler->handle(get);
        QCOMPARE(file.status, 200);
        // The served bytes must decode as a voice file wrapping exactly what the generator
        // returned for the second voice.
        const VoiceInfo info = decodeVoiceFile(file.body);
        QCOMPARE(info.error, QString());
        QCOMPARE(info.version, QStringLiteral("1.0"));
        QCOMPARE(info.audio, QByteArray("mp3 of en-gb+f3: The dog barks."));

        // One voice for a language that has one; a file removed by hand is made again.
        QCOMPARE(ask("kutya", "HU"), QByteArray("OK"));
        const QByteArray hu = waitForVoices("kutya", "HU");
        QCOMPARE(hu.split(',').size(), 1);
        // After a file is removed by hand, the next ask answers "OK" again, and the phrase ends
        // with the same names, so the file is rebuilt under its old name.
        QVERIFY(QFile::remove(voiceFilePath(m_layout.voiceRoot(), list[0])));
        QCOMPARE(ask("The dog barks."), QByteArray("OK"));
        QCOMPARE(waitForVoices("The dog barks."), names);
    }

    // With a retry delay of 0, a phrase whose generation failed goes to Failed with no files. The
    // next ask queues it again. With a one-hour delay, asking again right after the failure
    // answers error:5.
    void failedGenerationIsTriedAgainLater()
    {
        stopServer();
        startServer(0); // failed phrases may be asked again at once
        m_generator.failing = true;
        QCOMPARE(ask("dog"), QByteArray("OK"));
        // QTRY_COMPARE keeps processing events while it polls, so the pool's work can finish.
        QTRY_COMPARE(m_store->countInState(PhraseState::Failed), 1);
        QCOMPARE(filesBelow(m_layout.voiceRoot()), 0);
        m_generator.failing = false;
        QCOMPARE(ask("dog"), QByteArray("OK"));
        QCOMPARE(waitForVoices("dog").split(',').size(), 2);
        stopServer();
        startServer(3600 * 1000);
        m_generator.failing = true;
        QCOMPARE(ask("cat"), QByteArray("OK"));
        QTRY_COMPARE(m_store->countInState(PhraseState::Failed), 1);
        QCOMPARE(ask("cat"), QByteArray("error:5"));
    }

    // Covers a worker that fails because it was killed and one that finished speaking, both with
    // the server stopped underneath them.
    void stopInTheMiddleFinishesTheJobOnce_data()
    {
        QTest::addColumn<bool>("killedBeforeFiles");
        QTest::newRow("killed while speaking") << true;
        QTest::newRow("stopped after the files") << false;
    }
    void stopInTheMiddleFinishesTheJobOnce()
    {
        QFETCH(bool, killedBeforeFiles);
        // Workers block in speak until released; the store shows one phrase Generating, which
        // counts phrases, not voices.
        m_generator.hold = true;
        QCOMPARE(ask("dog"), QByteArray("OK"));
        QTRY_COMPARE(m_store->countInState(PhraseState::Generating), 1);
        // The stop: the worker is let go while the pool goes away; its outcome is lost.
        m_generator.killed = killedBeforeFiles;
        // Ten permits are more than the two voices need, so no worker is left waiting while the
        // pool is destroyed.
        m_generator.gate.release(10);
        stopServer();
        // Cleared before the restart so the new pool's workers speak normally.
        m_generator.hold = false;
        m_generator.killed = false;
        const int spokenBefore = m_generator.spoken.load();
        // Killed calls are not counted; in the second row both voices were spoken before the stop.
        QCOMPARE(spokenBefore, killedBeforeFiles ? 0 : 2);

        startServer();
        // In the second row the total stays at 2, so the restart must not speak the phrase again.
        // In the first row it must speak both voices.
        const QList<QByteArray> names = waitForVoices("dog").split(',');
        QCOMPARE(names.size(), 2);
        QCOMPARE(m_generator.spoken.load(), 2); // each voice made exactly once in all
        QCOMPARE(filesBelow(m_layout.voiceRoot()), 2);
        QCOMPARE(m_store->countInState(PhraseState::Ready), 1);
    }

    // A message with a terminal escape sequence is refused with 400 and nothing is stored. The
    // clean message is stored with the address trimmed, the UTF-8 subject kept and the CRLF kept.
    // The listing from formatMessages shows the CRLF as a plain line feed.
    void supportMessagesAreStored()
    {
        HttpRequest r;
        r.method = "POST";
        r.path = "/bin/passport.php";
        r.contentType = "multipart/form-data; boundary=" + kBoundary;
        r.remote = QStringLiteral("127.0.0.1");
        r.body = formBody({{"cmd", "supportmail"},
                           {"support_email", " ann@example.org "},
                           {"support_subject", "Grüße"},
                           {"support_msg", "Line one\r\nLine \x1b]0;two"}});
        QCOMPARE(m_handler->handle(r).status, 400); // terminal escape in the text
        QVERIFY(m_store->messages().isEmpty());
        r.body = formBody({{"cmd", "supportmail"},
                           {"support_email", " ann@example.org "},
                           {"support_subject", "Grüße"},
                           {"support_msg", "Line one\r\nLine two"}});
        const HttpAnswer a = m_handler->handle(r);
        QCOMPARE(a.body, QByteArray("sent"));
        const QList<SupportMessage> all = m_store->messages();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].email, QStringLiteral("ann@example.org"));
        QCOMPARE(all[0].subject, QStringLiteral("Grüße"));
        QCOMPARE(all[0].message, QStringLiteral("Line one\r\nLine two"));
        const QString listing = formatMessages(all);
        QVERIFY(listing.contains(QStringLiteral("Subject: Grüße")));
        QVERIFY(listing.contains(QStringLiteral("Line one\nLine two")));

        // Each entry pairs the failure label with the fields of a form that must be refused.
        const QList<QPair<QByteArray, QList<QPair<QByteArray, QByteArray>>>> refused = {
            {"wrong cmd", {{"cmd", "x"}, {"support_email", "a"}, {"support_subject", "b"}, {"support_msg", "c"}}},
            {"missing message", {{"cmd", "supportmail"}, {"support_email", "a"}, {"support_subject", "b"}}},
            {"long subject",
             {{"cmd", "supportmail"},
              {"support_email", "a"},
              {"support_subject", QByteArray(500, 's')},
              {"support_msg", "c"}}},
            {"not UTF-8",
             {{"cmd", "supportmail"}, {"support_email", "a"}, {"support_subject", "b"}, {"support_msg", "\xff\xfe"}}},
        };
        for (const auto &[why, fields] : refused) {
            r.body = formBody(fields);
            const HttpAnswer no = m_handler->handle(r);
            QVERIFY2(no.status == 400 && no.body != "sent", why.constData());
        }
        // A URL-encoded body is refused even with the right command; the stored count stays at
        // one.
        r.body = "cmd=supportmail";
        r.contentType = "application/x-www-form-urlencoded";
        QCOMPARE(m_handler->handle(r).status, 400);
        QCOMPARE(m_store->messages().size(), 1);
    }

    void updateAndNewsAreServedFromTheDataFolder()
    {
        // The folder of a new server is its owner's alone (it keeps the senders' addresses).
        const QFile::Permissions p = QFileInfo(m_layout.dir).permissions();
        // Group and other must have neither read nor write on the data folder; their execute bits
        // are not checked.
        QVERIFY(p.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        HttpRequest r;
        r.method = "GET";
        r.path = "/update/usercenter.php";
        // "%2A" is percent-encoded "*"; the answer's note holds the decoded "lng=HU**".
        r.query = "getupdate&uid=123456&u=4711&ver=1001&lng=HU%2A%2A";
        HttpAnswer a = m_handler->handle(r);
        QCOMPARE(a.status, 200);
        QVERIFY(a.body.contains("<application version=\""));
        QVERIFY(a.body.contains("<news timestamp=\""));
        QVERIFY(a.note.contains(QStringLiteral("lng=HU**")));
        r.query = "getnews&uid=1&u=2&ver=3&lng=HUEN";
        a = m_handler->handle(r);
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith("text/html"));
        // A value that is not what the program sends is refused; so is an unknown request.
        for (const QByteArray q : {"getnews&uid=1;ls", "getnews&lng=H%0AUEN", "getsecret&u=1", "getupdate&u"}) {
            r.query = q;
            QVERIFY2(m_handler->handle(r).status >= 400, q.constData());
        }
        // Without news.htm the news request answers 404. The same request as POST answers 405.
        QFile::remove(m_layout.dir + QStringLiteral("/news.htm"));
        r.query = "getnews&u=1";
        QCOMPARE(m_handler->handle(r).status, 404);
        r.method = "POST";
        QCOMPARE(m_handler->handle(r).status, 405);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        // The data folder is empty by default, which gives two spaces. Command is the enum as an
        // int; "messages" gives 1.
        QTest::addColumn<QString>("expected"); // address:port data workers command, or "!"
        QTest::newRow("defaults") << QStringList{} << "127.0.0.1:8642  0 0";
        QTest::newRow("all") << QStringList{"--listen", "0.0.0.0:9000", "--data", "/srv/v", "--workers", "3"}
                             << "0.0.0.0:9000 /srv/v 3 0";
        // The brackets around an IPv6 address are dropped, so "[::1]:80" gives "::1" and port 80.
        QTest::newRow("equals") << QStringList{"--listen=[::1]:80", "--workers=2"} << "::1:80  2 0";
        QTest::newRow("messages") << QStringList{"messages", "--data", "d"} << "127.0.0.1:8642 d 0 1";
        // Port 70000 is above 65535.
        QTest::newRow("bad port") << QStringList{"--listen", "127.0.0.1:70000"} << "!";
        // Only literal addresses are accepted; a host name is refused.
        QTest::newRow("bad host") << QStringList{"--listen", "example.org:80"} << "!";
        // An explicit 0 is refused even though the default prints as 0.
        QTest::newRow("no workers") << QStringList{"--workers", "0"} << "!";
        QTest::newRow("missing value") << QStringList{"--data"} << "!";
        QTest::newRow("unknown") << QStringList{"--shell"} << "!";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const ServerOptions o = parseServerOptions(args);
        if (expected == QLatin1String("!")) {
            QVERIFY(!o.error.isEmpty());
            return;
        }
        QCOMPARE(o.error, QString());
        QCOMPARE(QStringLiteral("%1:%2 %3 %4 %5")
                     .arg(o.address)
                     .arg(o.port)
                     .arg(o.dataDir)
                     .arg(o.workers)
                     .arg(int(o.command)),
                 expected);
    }

    void espeakLanguagesAndVoices()
    {
        // The header row is skipped, and the language column is taken from each remaining row.
        const QByteArray listing =
            "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
            " 5  de              --/M      German             gmw/de\n"
            " 2  en-gb           --/M      English_(Great_Britain) gmw/en\n"
            " 5  en-us           --/M      English_(America)  gmw/en-US\n"
            " 5  id              --/M      Indonesian         poz/id\n";
        const QSet<QString> offered = parseEspeakLanguages(listing);
        QCOMPARE(offered, (QSet<QString>{"de", "en-gb", "en-us", "id"}));
        // EN gets en-us and the female variant of en-gb. DE gets de twice, plain and as the +f3
        // variant. IN maps to id. HU is a known code, but "hu" is not in this listing.
        const Speakers s({"EN", "DE", "IN", "FR", "HU"}, offered);
        QCOMPARE(s.voices(QStringLiteral("EN")), (QStringList{"en-us", "en-gb+f3"}));
        QCOMPARE(s.voices(QStringLiteral("DE")), (QStringList{"de", "de+f3"}));
        QCOMPARE(s.voices(QStringLiteral("IN")), QStringList{"id"});
        QVERIFY(s.voices(QStringLiteral("FR")).isEmpty()); // neither voice installed
        QVERIFY(s.knowsCode(QStringLiteral("HU")) && s.voices(QStringLiteral("HU")).isEmpty());
    }
};

// Runs on QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestServerRules)
#include "tst_serverrules.moc"
