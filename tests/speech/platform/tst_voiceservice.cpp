// Requests, polls and downloads of voice files against our fake voice server.
#include "core/datetime.h"
#include "core/localisation.h"
#include "speech/platform/voicehttp.h"
#include "speech/voicefile.h"
#include "speech/voiceservice.h"
#include "support/fakevoiceserver.h"
#include "support/voicefixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;
using test::FakeVoiceServer;

namespace {
// This fixed clock is what every test reads through setNowProvider; init() resets it, and tests
// move it forward to make earlier requests look old.
DateTime g_now = 45000.5;
DateTime fixedNow() { return g_now; }
} // namespace

// Each test gets a fresh temporary directory, fake server, catalogue and service from init(), and
// the host callbacks append to the lists below so tests can inspect status lines, tray codes and
// error dialogs.
class TestVoiceService : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeVoiceServer> m_server;
    std::unique_ptr<VoiceCatalog> m_catalog;
    std::unique_ptr<VoiceHttp> m_http;
    std::unique_ptr<VoiceService> m_service;
    VoiceSettings m_settings;
    // This value is returned by the windowsBusy callback; setting it makes the service treat the
    // application as busy.
    bool m_busy = false;
    QStringList m_status;
    QList<int> m_tray;
    QStringList m_errors;
    QByteArray m_voiceFile;

    // Builds a glossary entry carrying just an expression and optional sentence text.
    GlossaryEntry record(const QString &expression, const QString &sentences = QString())
    {
        GlossaryEntry g;
        g.expression = expression;
        g.sentences = sentences;
        return g;
    }
    // Returns the phrases of every voice request the fake server received, in arrival order,
    // decoded from UTF-8.
    QStringList askedPhrases() const
    {
        QStringList out;
        for (const auto &r : m_server->voiceRequests())
            out.append(QString::fromUtf8(r.fields.value("phrase")));
        return out;
    }
    QString voicePath(const QByteArray &name) const
    {
        return m_catalog->voiceDir() + QLatin1Char('/') + QLatin1String(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setNowProvider(&fixedNow);
        loadLanguage(QStringLiteral("EN"));
        const test::SpokenMp3 speech = test::speakToMp3(QStringLiteral("The dog barks."));
        // When speech cannot be synthesized, 8000 filler bytes are wrapped instead, so downloads
        // still carry a complete voice file.
        m_voiceFile = test::makeVoiceFile(speech.mp3.isEmpty() ? QByteArray(8000, '\x33') : speech.mp3);
    }

    void init()
    {
        g_now = 45000.5;
        // Everything is rebuilt, so no catalogue entry, file or server log carries over from one
        // test into the next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<FakeVoiceServer>();
        QVERIFY(m_server->listen());
        m_server->setDefaultFileContent(m_voiceFile);
        m_settings = VoiceSettings{};
        m_settings.mode = VoiceModeFiles;
        m_settings.targetLanguage = QStringLiteral("EN");
        m_settings.nativeLanguage = QStringLiteral("HU");
        m_settings.autoDownload = true;
        m_settings.installationNumber = QStringLiteral("4711");
        m_settings.buildNumber = 1001;
        m_settings.serverUrl = m_server->url();
        // The catalogue keeps its list in 1.vrs and its files under a, and it asks for the target
        // language through a lambda, so a test that changes m_settings also changes the
        // catalogue's language.
        m_catalog = std::make_unique<VoiceCatalog>(VoiceCatalog::Options{m_dir->filePath(QStringLiteral("1.vrs")),
                                                                         m_dir->filePath(QStringLiteral("a")),
                                                                         [this] { return m_settings.targetLanguage; }});
        m_http = std::make_unique<VoiceHttp>();
        m_busy = false;
        m_status.clear();
        m_tray.clear();
        m_errors.clear();
        VoiceHost host;
        host.windowsBusy = [this] { return m_busy; };
        host.statusText = [this](const QString &t) { m_status.append(t); };
        host.trayCommand = [this](int, int code) { m_tray.append(code); };
        host.showError = [this](const QString &t) { m_errors.append(t); };
        // Settings are likewise read through a lambda on each call, which is why tests can change
        // the server URL, native language or autoDownload after construction.
        m_service = std::make_unique<VoiceService>(
            *m_catalog, *m_http, [this] { return m_settings; }, host);
    }

    void requestFormAndAnswerOk()
    {
        QByteArray response;
        // The phrase is sent trimmed, and the raw server answer comes back in response.
        m_service->requestVoice(QStringLiteral("  Grüße  "), false, response);
        QCOMPARE(response, QByteArray("OK"));
        const auto requests = m_server->voiceRequests();
        QCOMPARE(requests.size(), 1);
        const auto &r = requests.first();
        // The form fields must arrive in exactly this order; lng is the native code followed by
        // the target code, so HU and EN give HUEN.
        QCOMPARE(r.fieldOrder, (QList<QByteArray>{"u", "langcode", "phrase", "ver", "lng"}));
        QCOMPARE(r.fields.value("u"), QByteArray("4711"));
        QCOMPARE(r.fields.value("langcode"), QByteArray("EN"));
        QCOMPARE(r.fields.value("phrase"), QStringLiteral("Grüße").toUtf8());
        QCOMPARE(r.fields.value("ver"), QByteArray("1001"));
        QCOMPARE(r.fields.value("lng"), QByteArray("HUEN"));
        QCOMPARE(r.userAgent, QByteArray("Firefox/3.0.4"));
        QCOMPARE(r.accept, QByteArray("text/html, */*"));
        // One request produces tray codes 1 then 3, and a status line made of "->" followed by the
        // trimmed phrase.
        QCOMPARE(m_tray, (QList<int>{1, 3}));
        QCOMPARE(m_status.first(), QStringLiteral("->Grüße"));
        // "OK" for a text that is not catalogued records nothing; for one that is, it waits.
        QCOMPARE(m_catalog->countWaiting(), 0);
        m_catalog->add(QStringLiteral("dog"));
        m_service->requestVoice(QStringLiteral("dog"), false, response);
        // For a catalogued text, OK stamps the entry with the current time and leaves it waiting.
        QCOMPARE(m_catalog->lookup(QStringLiteral("dog")).date, g_now);
        QCOMPARE(m_catalog->countWaiting(), 1);

        // A native code that is not two letters is replaced by two asterisks, so the last field
        // becomes **EN.
        m_settings.nativeLanguage = QStringLiteral("HUN");
        QCOMPARE(m_service->requestForm(QStringLiteral("x")).last().second, QByteArray("**EN"));
    }

    void savingWithoutDownloadOnlyCatalogues()
    {
        // With download off, the call returns false and only catalogues: the expression plus the
        // two non-blank sentences make three not-sent entries.
        QVERIFY(!m_service->requestVoicesForExpression(
            record(QStringLiteral("dog"), QStringLiteral("The dog.\r\n \r\nA dog barks.")), false));
        QCOMPARE(m_catalog->countNotSent(), 3);
        // The first not-sent entry is the first sentence, not the expression.
        QCOMPARE(m_catalog->firstNotSent(), QStringLiteral("The dog."));
        QVERIFY(m_server->requests().isEmpty());
        // A status line of "++" followed by the expression marks the cataloguing.
        QVERIFY(m_status.contains(QStringLiteral("++dog")));
        // Other modes and languages do nothing at all.
        m_settings.targetLanguage = QStringLiteral("HU");
        // With the target language set to HU, the call returns true and sends nothing.
        QVERIFY(m_service->requestVoicesForExpression(record(QStringLiteral("kutya")), true));
        QVERIFY(m_server->requests().isEmpty());
    }

    void requestedOnceAMinuteThenDownloaded()
    {
        const GlossaryEntry dog = record(QStringLiteral("dog"));
        // Two calls at the same moment send one request; after the server's OK the entry waits.
        QVERIFY(m_service->requestVoicesForExpression(dog, true));
        QVERIFY(m_service->requestVoicesForExpression(dog, true));
        QCOMPARE(askedPhrases(), QStringList{QStringLiteral("dog")});
        QCOMPARE(m_catalog->countWaiting(), 1);

        // Moving the clock forward by 2/1440 makes the waiting entry old enough to be asked again,
        // and this time the server answers with file names.
        g_now += 2.0 / 1440.0;
        QVERIFY(m_service->requestVoicesForExpression(dog, true));
        QCOMPARE(askedPhrases().size(), 2);
        const QList<QByteArray> names = m_server->namesFor(QStringLiteral("dog"));
        const VoiceCatalogEntry entry = m_catalog->lookup(QStringLiteral("dog"));
        // The catalogue keeps the returned names as one comma-separated string.
        QCOMPARE(entry.files, names.join(','));
        // Each name is fetched under /vcs/, split after its second and fourth characters: a name
        // starting abcd becomes /vcs/ab/cd/ followed by the other 28 characters.
        QCOMPARE(m_server->downloads(),
                 (QList<QByteArray>{"/vcs/" + names[0].left(2) + '/' + names[0].mid(2, 2) + '/' + names[0].mid(4),
                                    "/vcs/" + names[1].left(2) + '/' + names[1].mid(2, 2) + '/' + names[1].mid(4)}));
        QFile file(voicePath(names[1]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_voiceFile);
        // The stored bytes equal the served file, and they still decode without error.
        QVERIFY(decodeVoiceFile(m_voiceFile).error.isEmpty());
        // The status line shows "*<-", the expression, a {Voice 2} label and the byte size in
        // brackets.
        QVERIFY(m_status.contains(QStringLiteral("*<-dog {Voice 2} [") + QString::number(m_voiceFile.size()) +
                                  QLatin1Char(']')));

        // Ready: no more requests; a deleted file sends it back to not sent.
        VoiceCatalogEntry out;
        QByteArray response;
        // An entry that is ready is not requested again.
        m_service->ensureVoice(QStringLiteral("dog"), true, out, response);
        QCOMPARE(askedPhrases().size(), 2);
        // Removing one downloaded file is enough for lookup to reset the entry's date to 0 and
        // count it as not sent again.
        QVERIFY(QFile::remove(voicePath(names[0])));
        QCOMPARE(m_catalog->lookup(QStringLiteral("dog")).date, 0.0);
        QCOMPARE(m_catalog->countNotSent(), 1);
    }

    void oversizedFileIsRefused()
    {
        m_catalog->add(QStringLiteral("dog"));
        m_catalog->markSent(QStringLiteral("dog"));
        const QList<QByteArray> names = m_server->namesFor(QStringLiteral("dog"));
        // The server answers the poll with both names but serves the second file 5000 bytes beyond
        // kVoiceFileMaxBytes.
        m_server->queueAnswer(QStringLiteral("dog"), names.join(','));
        m_server->setFileContent(names[1], QByteArray(kVoiceFileMaxBytes + 5000, 'x'));
        QByteArray response;
        m_service->requestVoice(QStringLiteral("dog"), false, response);
        QCOMPARE(response, names.join(','));
        QVERIFY(QFile::exists(voicePath(names[0])));
        // The oversized download is dropped while the first file is kept, and the entry stays
        // waiting.
        QVERIFY(!QFile::exists(voicePath(names[1])));
        QCOMPARE(m_catalog->countWaiting(), 1);
        QCOMPARE(QDir(m_catalog->voiceDir()).entryList(QDir::Files).size(), 1); // no temporary left
    }

    void badAnswersRecordNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Each answer is something other than OK or a list of 32-character names: an error, names
        // that are too short, a name with parent-directory steps, 33 characters, an HTML page, and
        // a valid name followed by a bad one.
        QTest::newRow("error") << QByteArray("error:1");
        QTest::newRow("short names") << QByteArray("abc,def");
        QTest::newRow("path in name") << QByteArray("../../../../../../../../../x/evil");
        QTest::newRow("33 characters") << QByteArray(33, 'a');
        QTest::newRow("html") << QByteArray("<html><body>Service unavailable</body></html>");
        QTest::newRow("second name bad") << QByteArray(32, 'a') + ",bad";
    }
    void badAnswersRecordNothing()
    {
        QFETCH(QByteArray, answer);
        m_catalog->add(QStringLiteral("dog"));
        m_server->queueAnswer(QStringLiteral("dog"), answer);
        QByteArray response;
        m_service->requestVoice(QStringLiteral("dog"), false, response);
        // The raw answer is still returned, but the entry stays not sent.
        QCOMPARE(response, answer);
        QCOMPARE(m_catalog->countNotSent(), 1);
        for (const QByteArray &path : m_server->downloads())
            QCOMPARE(path.size(), 5 + 2 + 1 + 2 + 1 + 28);
        const QStringList files = QDir(m_catalog->voiceDir()).entryList(QDir::Files);
        for (const QString &f : files)
            QVERIFY(isVoiceFileName(f.toLatin1()));
        // The name with parent-directory steps must not produce a file outside the voice
        // directory.
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x/evil"))));
    }

    void error3StopsTheBatch()
    {
        // The first phrase sent is the first sentence; an error:3 answer to it ends the whole
        // batch, so the function returns false and all three entries stay not sent.
        m_server->queueAnswer(QStringLiteral("First sentence."), "error:3");
        QVERIFY(!m_service->requestVoicesForExpression(
            record(QStringLiteral("dog"), QStringLiteral("First sentence.\nSecond sentence.")), true));
        QCOMPARE(askedPhrases(), QStringList{QStringLiteral("First sentence.")});
        QCOMPARE(m_catalog->countNotSent(), 3);
    }

    void silentServersLeaveStatesAlone()
    {
        m_catalog->add(QStringLiteral("dog"));
        // A server that does not answer in time...
        m_server->setAnswerDelay(4000);
        // With a 300 ms timeout against a 4000 ms answer delay, the request must give up well
        // before the server answers.
        m_service->setRequestTimeout(300);
        QElapsedTimer clock;
        clock.start();
        QByteArray response;
        m_service->requestVoice(QStringLiteral("dog"), false, response);
        QVERIFY(response.isEmpty());
        QVERIFY(clock.elapsed() < 3000);
        // ...and one that cannot be reached.
        QTcpServer closed;
        // Listening and then closing yields a local port where connections are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        m_settings.serverUrl = QStringLiteral("http://127.0.0.1:") + QString::number(closed.serverPort());
        closed.close();
        m_service->requestVoice(QStringLiteral("dog"), false, response);
        QVERIFY(response.isEmpty());
        // Neither failure changes the entry's state or raises an error dialog.
        QCOMPARE(m_catalog->countNotSent(), 1);
        QVERIFY(m_errors.isEmpty());
    }

    void voiceTimerPollsBeforeSending()
    {
        for (const char *t : {"old", "new", "fresh"})
            m_catalog->add(QString::fromLatin1(t));
        // old is marked sent first and new later, while fresh is never sent.
        g_now = 45000.1;
        m_catalog->markSent(QStringLiteral("old"));
        g_now = 45000.2;
        m_catalog->markSent(QStringLiteral("new"));
        g_now = 45000.5;
        m_server->queueAnswer(QStringLiteral("old"), "OK");
        // This tick polls old, which the server answers with OK, and then sends fresh; new is not
        // asked.
        m_service->voiceTimerTick();
        QCOMPARE(askedPhrases(), (QStringList{QStringLiteral("old"), QStringLiteral("fresh")}));

        // A poll that lists files sends nothing new in the same tick.
        m_catalog->add(QStringLiteral("later"));
        m_server->clearLog();
        // When the poll for new returns file names, the tick sends nothing further, so later stays
        // unsent while old and fresh remain waiting.
        m_server->queueAnswer(QStringLiteral("new"), m_server->namesFor(QStringLiteral("new")).join(','));
        m_service->voiceTimerTick();
        QCOMPARE(askedPhrases(), QStringList{QStringLiteral("new")});
        QCOMPARE(m_catalog->countWaiting(), 2);

        // Busy windows: nothing at all.
        m_server->clearLog();
        m_busy = true;
        // While windows are busy, a tick makes no request at all.
        m_service->voiceTimerTick();
        QVERIFY(m_server->requests().isEmpty());

        // 6000 is the smallest value that counts as due here; with autoDownload off nothing is
        // due, even at 12000.
        QVERIFY(m_service->voiceTimerDue(6000));
        QVERIFY(!m_service->voiceTimerDue(5999));
        m_settings.autoDownload = false;
        QVERIFY(!m_service->voiceTimerDue(12000));
    }

    void busyWindowsAbortBackgroundDownloads()
    {
        m_catalog->add(QStringLiteral("dog"));
        m_catalog->markSent(QStringLiteral("dog"));
        m_server->queueAnswer(QStringLiteral("dog"), m_server->namesFor(QStringLiteral("dog")).join(','));
        m_busy = true;
        QByteArray response;
        // With busy windows, a background request stops after the first download and the entry
        // stays waiting.
        m_service->requestVoice(QStringLiteral("dog"), true, response);
        QCOMPARE(m_catalog->countWaiting(), 1);
        QCOMPARE(m_server->downloads().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestVoiceService)
#include "tst_voiceservice.moc"
