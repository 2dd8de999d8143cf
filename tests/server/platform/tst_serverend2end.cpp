// The real verbosaurian-server on a free local port, spoken to by the program's own
// clients: voices requested, polled, downloaded, decoded and played; the update document
// and the download it names; a support message; refused input over HTTP; and a server
// killed in the middle of generating that finishes the job after its restart.
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/updatedocument.h"
#include "desktop/platform/onlineservices.h"
#include "speech/platform/mp3player.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voicehttp.h"
#include "speech/voicefile.h"
#include "speech/voiceservice.h"
#include "support/fakepopupjob.h"

#include <QAudioDevice>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QHttpMultiPart>
#include <QMediaDevices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace verbo;

namespace {

// One run of the server program; stopped (killed) when it goes.
class ServerProcess {
public:
    // Starts the server on port 0 so that the system picks a free port, with its data in dataDir
    // and two workers. It then waits up to 20 s for the listening line on standard error. It
    // returns false if the process fails to start, exits first or never says where it listens.
    bool start(const QString &dataDir)
    {
        m_process.setProgram(QStringLiteral(VERBO_SERVER_PROGRAM));
        m_process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"),
                                dataDir, QStringLiteral("--workers"), QStringLiteral("2")});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        // "verbosaurian-server <version> listening on http://127.0.0.1:<port>, ..."
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            // Standard error piles up in m_log, so log() can return everything the server has
            // written for failure messages.
            m_log += m_process.readAllStandardError();
            const qsizetype at = m_log.indexOf("listening on ");
            const qsizetype comma = m_log.indexOf(',', at);
            if (at >= 0 && comma > at) {
                m_url = QString::fromLatin1(m_log.mid(at + 13, comma - at - 13));
                return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            // Each pass waits at most 200 ms, so an exit or the deadline is noticed soon.
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    // Killing and then waiting up to 5 s makes sure the process is gone before a new one uses the
    // same data folder.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ~ServerProcess() { kill(); }
    QString url() const { return m_url; }
    QByteArray log()
    {
        m_log += m_process.readAllStandardError();
        return m_log;
    }

private:
    QProcess m_process;
    QString m_url;
    QByteArray m_log;
};

// Runs a local event loop until the reply finishes or 20 s pass, then returns whatever body was
// read. The reply is only deleted later, so callers can still read its attributes and error.
QByteArray waitFor(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, so the loop runs only while
    // the reply is still running.
    if (reply->isRunning())
        loop.exec();
    reply->deleteLater();
    return reply->readAll();
}

int filesBelow(const QString &root)
{
    int n = 0;
    // Counts regular files in every subfolder, not the folders themselves.
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

class TestServerEnd2End : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_data;
    std::unique_ptr<ServerProcess> m_server;
    QNetworkAccessManager m_net;

    // Posts the fields as multipart/form-data to a path on the current server and returns the
    // answer body.
    QByteArray postForm(const QString &path, const QList<QPair<QByteArray, QByteArray>> &fields)
    {
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &f : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + f.first + '"'));
            part.setBody(f.second);
            multi->append(part);
        }
        QNetworkReply *reply = m_net.post(QNetworkRequest(QUrl(m_server->url() + path)), multi);
        // Parenting the multipart to the reply keeps it alive while it is sent and frees it
        // together with the reply.
        multi->setParent(reply);
        return waitFor(reply);
    }
    QByteArray get(const QString &pathOrUrl, int *status = nullptr)
    {
        // A full URL, such as one named in the update document, is used as it is; a path is
        // appended to the server URL.
        const QUrl url(pathOrUrl.startsWith(QLatin1String("http")) ? pathOrUrl : m_server->url() + pathOrUrl);
        QNetworkReply *reply = m_net.get(QNetworkRequest(url));
        const QByteArray body = waitFor(reply);
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return body;
    }
    // Asks the voice generator for a phrase, with fixed installation, language and version fields;
    // only the phrase varies.
    QByteArray askVoice(const QByteArray &phrase)
    {
        return postForm(QStringLiteral("/bin/voicegen.php?postphrase"),
                        {{"u", "4711"}, {"langcode", "EN"}, {"phrase", phrase}, {"ver", "1001"}, {"lng", "HUEN"}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The server and the program share the password setting.
        qputenv("VERBOSAURIAN_DATA_PASSWORD", "a password of this test");
        loadLanguage(QStringLiteral("EN"));
        // The server keeps its data here; every test and the restart in the last one use the same
        // folder.
        m_data = m_home.filePath(QStringLiteral("server"));
        m_server = std::make_unique<ServerProcess>();
        // One server serves every test, and its standard error becomes the failure message if it
        // does not come up.
        QVERIFY2(m_server->start(m_data), m_server->log().constData());
    }
    void cleanupTestCase() { m_server.reset(); }

    void desktopVoiceClientGetsPlayableVoices()
    {
        QTemporaryDir dir;
        VoiceCatalog catalog(VoiceCatalog::Options{dir.filePath(QStringLiteral("1.vrs")),
                                                   dir.filePath(QStringLiteral("a")),
                                                   [] { return QStringLiteral("EN"); }});
        VoiceHttp http;
        VoiceSettings settings;
        settings.mode = VoiceModeFiles;
        settings.targetLanguage = QStringLiteral("EN");
        settings.nativeLanguage = QStringLiteral("HU");
        settings.autoDownload = true;
        settings.installationNumber = QStringLiteral("4711");
        settings.serverUrl = m_server->url();
        // The service takes its settings from the lambda, so voices come from the test server in
        // file mode with downloading on.
        VoiceService service(catalog, http, [&] { return settings; });

        GlossaryEntry record;
        record.expression = QStringLiteral("dog");
        record.sentences = QStringLiteral("The dog barks.");
        QVERIFY(service.requestVoicesForExpression(record, true));
        QCOMPARE(catalog.countWaiting(), 2); // the server answered "OK" for both texts

        // Polled as the voice timer does, until both texts are ready.
        QByteArray response;
        // At most 150 polls 200 ms apart, about 30 s; each asks for the oldest waiting text, as
        // the voice timer would.
        for (int i = 0; i < 150 && catalog.countWaiting() > 0; ++i) {
            QTest::qWait(200);
            service.requestVoice(catalog.oldestWaiting(), false, response);
        }
        QCOMPARE(catalog.countWaiting(), 0);
        const VoiceCatalogEntry entry = catalog.lookup(QStringLiteral("The dog barks."));
        // The catalog keeps the file names as one comma-separated list, two of them for this
        // sentence.
        const QStringList names = QString::fromLatin1(entry.files).split(QLatin1Char(','));
        QCOMPARE(names.size(), 2);
        for (const QString &name : names) {
            QFile f(catalog.voiceDir() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const VoiceInfo info = decodeVoiceFile(bytes);
            QCOMPARE(info.error, QString());
            QVERIFY(info.audio.size() > 1000);
            // The files decode with the password set in initTestCase and must fail with any other.
            QVERIFY(!decodeVoiceFile(bytes, "another password").error.isEmpty());
        }

        SpeechEngine voice(QStringLiteral("flite"));
        voice.playVoiceFile(catalog.voiceDir() + QLatin1Char('/') + names[0]);
        QVERIFY(voice.player()->length() > 500); // "The dog barks." lasts about a second
        // Without an output device the test stops here, after decoding. With one, playback must
        // finish within the file's length plus 5 s.
        if (QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("no audio output device: decoded, not played");
        QCOMPARE(voice.lastError(), QString());
        QSignalSpy done(&voice, &SpeechEngine::voiceFileFinished);
        QVERIFY(done.wait(int(voice.player()->length()) + 5000));
    }

    void updateDocumentNamesAVerifiedDownload()
    {
        // A new version published in the server's folder.
        QByteArray setup(300000, Qt::Uninitialized);
        // A fixed seed gives the same 300000 bytes on every run, filled as 75000 32-bit words.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(setup.data()), setup.size() / 4);
        QFile f(m_data + QStringLiteral("/download/VerbosaurianSetup_1_0_0_2.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(setup);
        f.close();
        // The hex SHA-256 goes into the document so that the client can check the download against
        // it.
        const QByteArray sha = QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex();
        QFile u(m_data + QStringLiteral("/update.xml"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write("<?xml version=\"1.0\"?><update><application version=\"1.0.0.2\" filesize=\"300000\" sha256=\"" + sha +
                "\"><url>" + m_server->url().toLatin1() +
                "/download/VerbosaurianSetup_1_0_0_2.exe</url></application>"
                "<news timestamp=\"20261214000000\"/></update>");
        u.close();

        // The program's own update client fetches and stores the document and the news.
        QTemporaryDir home;
        QString newsDownloaded;
        OnlineSettings settings;
        settings.network = [this] { return &m_net; };
        settings.serverUrl = [this] { return m_server->url(); };
        settings.query = [] { return ServiceQuery{99, 4711, 1001, QStringLiteral("HU"), QStringLiteral("EN")}; };
        settings.updatePath = home.filePath(QStringLiteral("update.xml"));
        settings.newsPath = home.filePath(QStringLiteral("news.htm"));
        settings.newsDownloaded = [&] { return newsDownloaded; };
        settings.setNewsDownloaded = [&](const QString &t) { newsDownloaded = t; };
        OnlineServices services(settings);
        std::optional<bool> fetched;
        // fetchUpdate answers through the callback, so the optional stays empty until the callback
        // runs; the wait allows 20 s.
        services.fetchUpdate([&](bool ok) { fetched = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(fetched.has_value(), 20000);
        QVERIFY(*fetched);
        UpdateOffer offer;
        // The document is read back from the path where the client stored it, not from the server.
        QVERIFY(readUpdateDocument(settings.updatePath, &offer));
        QCOMPARE(offer.info.version, QByteArray("1.0.0.2"));
        QCOMPARE(offer.info.fileSize, 300000);
        QCOMPARE(offer.sha256, sha);
        QCOMPARE(offer.urls.size(), 1);
        QVERIFY(QFileInfo(settings.newsPath).size() > 0);

        // The download the update page offers is checked against the document's SHA-256.
        test::FakePopupJob popup;
        const QString target = home.filePath(QStringLiteral("VerbosaurianSetup_1_0_0_2.exe"));
        // The download gets the expected size and hash and must pass; the stored bytes must then
        // equal those that were published.
        const UpdateDownloadResult result =
            downloadUpdatePackage(&m_net, offer.urls.first(), target, offer.info.fileSize, offer.sha256, popup);
        QVERIFY2(result.outcome == UpdateDownloadResult::Outcome::Passed, qPrintable(result.error));
        QFile got(target);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), setup);

        int status = 0;
        QVERIFY(get(QStringLiteral("/update/usercenter.php?getnews&uid=99&u=4711&ver=1001&lng=HUEN"), &status)
                    .contains("<html"));
        QCOMPARE(status, 200);
        get(QStringLiteral("/download/..%2Fserver.sqlite"), &status);
        QCOMPARE(status, 404);
        // The server's log shows that the fetch sent the query values set above.
        QVERIFY(m_server->log().contains("getupdate uid=99 u=4711 ver=1001 lng=HUEN"));
    }

    void supportMessageArrivesInTheDatabase()
    {
        QCOMPARE(postForm(QStringLiteral("/bin/passport.php"), {{"cmd", "supportmail"},
                                                                {"support_email", "ann@example.org"},
                                                                {"support_subject", "The voices"},
                                                                {"support_msg", "They are lovely.\r\nAnn"}}),
                 QByteArray("sent"));
        // Running the server program in messages mode on the same data folder prints the stored
        // messages.
        QProcess messages;
        messages.start(QStringLiteral(VERBO_SERVER_PROGRAM),
                       {QStringLiteral("messages"), QStringLiteral("--data"), m_data});
        QVERIFY(messages.waitForFinished(20000));
        QCOMPARE(messages.exitCode(), 0);
        const QString out = QString::fromUtf8(messages.readAllStandardOutput());
        // The CRLF line break sent in the message is printed as a plain newline.
        QVERIFY2(out.contains(QStringLiteral("from ann@example.org")) &&
                     out.contains(QStringLiteral("Subject: The voices")) &&
                     out.contains(QStringLiteral("They are lovely.\nAnn")),
                 qPrintable(out));
    }

    void refusedInputOverHttp()
    {
        // A phrase of 10000 characters and an empty phrase both get error:4; the unknown language
        // code below gets error:2.
        QCOMPARE(askVoice(QByteArray(10000, 'a')), QByteArray("error:4"));
        QCOMPARE(askVoice(""), QByteArray("error:4"));
        QCOMPARE(postForm(QStringLiteral("/bin/voicegen.php?postphrase"),
                          {{"u", "1"}, {"langcode", "XX"}, {"phrase", "x"}, {"ver", "1"}, {"lng", "HUXX"}}),
                 QByteArray("error:2"));
        // A body beyond any request's size is cut off; the server carries on.
        QNetworkRequest big(QUrl(m_server->url() + QStringLiteral("/bin/passport.php")));
        big.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=x"));
        // A 3 MiB body with a multipart type must end with a network error, not with an answer.
        QNetworkReply *reply = m_net.post(big, QByteArray(3 * 1024 * 1024, 'x'));
        waitFor(reply);
        QVERIFY(reply->error() != QNetworkReply::NoError);
        int status = 0;
        get(QStringLiteral("/vcs/aa/bb/../../../server.sqlite"), &status);
        // A climbing path under /vcs is refused with 404 as well.
        QCOMPARE(status, 404);
        const QByteArray after = askVoice("dog");
        // After the refusals the server must still answer: OK while the phrase waits, or its
        // comma-separated file names once they exist.
        QVERIFY2(after == "OK" || after.contains(','), after.constData());
    }

    void killedWhileGeneratingFinishesAfterRestart()
    {
        // Long enough that espeak-ng and lame are still at work when the server is killed.
        QByteArray phrase;
        // The sentence is repeated until the phrase has at least 900 characters; trimmed then
        // drops the trailing space.
        while (phrase.size() < 900)
            phrase += "The quick brown fox jumps over the lazy dog. ";
        phrase = phrase.trimmed();
        QCOMPARE(askVoice(phrase), QByteArray("OK"));
        const QString database = m_data + QStringLiteral("/server.sqlite");
        int state = -1;
        {
            // A separate connection named peek reads the server's database while the server runs.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            // Polls up to 100 times, 20 ms apart, until the phrase reaches state 1.
            for (int i = 0; i < 100 && state != 1; ++i) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT state FROM phrases WHERE text = ?"));
                q.addBindValue(QString::fromLatin1(phrase));
                if (q.exec() && q.next())
                    state = q.value(0).toInt();
                if (state != 1)
                    QTest::qWait(20);
            }
            db.close();
        }
        // The connection's scope has ended, so no QSqlDatabase copy is left when the connection is
        // removed.
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        QCOMPARE(state, 1); // generating
        // The server is killed while the phrase is in state 1; the restarted server on the same
        // data folder must finish it.
        m_server->kill();

        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->start(m_data), m_server->log().constData());
        QByteArray answer;
        // Asks again up to 300 times, 100 ms apart, until the answer is no longer OK.
        for (int i = 0; i < 300 && (answer = askVoice(phrase)) == "OK"; ++i)
            QTest::qWait(100);
        const QList<QByteArray> names = answer.split(',');
        QCOMPARE(names.size(), 2);
        int status = 0;
        // The file is served at /vcs/ followed by the name's first two characters, the next two,
        // then the rest: a name abcdef.ext is fetched from /vcs/ab/cd/ef.ext.
        const QByteArray file = get(QStringLiteral("/vcs/%1/%2/%3")
                                        .arg(QLatin1String(names[0].left(2)), QLatin1String(names[0].mid(2, 2)),
                                             QLatin1String(names[0].mid(4))),
                                    &status);
        QCOMPARE(status, 200);
        QCOMPARE(decodeVoiceFile(file).error, QString());
        // The job finished once: two files for each phrase, nothing half-written left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // COUNT(*) equal to SUM(state = 2) means that every phrase in the table has reached state
        // 2.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), SUM(state = 2) FROM phrases")) && q.next());
        QCOMPARE(q.value(0).toInt(), q.value(1).toInt());
        // The files under vcs must number exactly two for each row of the table.
        QCOMPARE(filesBelow(m_data + QStringLiteral("/vcs")), 2 * q.value(0).toInt());
        // finish releases the query before the connection closes.
        q.finish();
        db.close();
        // No file may remain in tmp after the restart.
        QCOMPARE(filesBelow(m_data + QStringLiteral("/tmp")), 0);
    }
};

QTEST_MAIN(TestServerEnd2End)
#include "tst_serverend2end.moc"
