// The application's speech wiring: the voice slots follow the configuration, the voice
// timer requests and downloads in idle mode only, and the voice test speaks.
#include "app/application.h"
#include "core/config.h"
#include "core/folders.h"
#include "speech/platform/mp3player.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"
#include "speech/voiceservice.h"
#include "support/applicationfixture.h"
#include "support/fakevoiceserver.h"
#include "support/voicefixture.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

using namespace verbo;
using test::FakeVoiceServer;

// Each test starts the application fixture afresh against a fake voice server that init creates
// and cleanup destroys, and cleanup also deletes the application data folder so no configuration
// or voice files carry over to the next test.
class TestDataModuleSpeech : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_data;
    // Recreated in init for every test and reset in cleanup only after the fixture has stopped, so
    // the application never talks to a server that is already gone.
    std::unique_ptr<FakeVoiceServer> m_server;
    // Built once in initTestCase and given to each new server as the default content of every file
    // it hands out.
    QByteArray m_voiceFile;

    // The glossary factory is registered after the start, so it is in place for any later
    // openGlossaryWindow call.
    void start()
    {
        m_data.start();
        // A plain stand-in for the glossary window: only its existence matters here.
        m_data->windows().registerWindow(ToolWindowKind::Glossary, [](int) { return new QWidget; });
    }
    // Sets each numbered option as text and then saves; the save is what makes the application
    // reload its voice settings, so a test that skips it would see stale slots.
    void configure(std::initializer_list<std::pair<int, const char *>> values)
    {
        for (const auto &[no, text] : values)
            m_data->config().setConfigText(no, QLatin1String(text));
        QVERIFY(m_data->config().saveConfig());
    }
    // Runs the main timer up to its next five-minute mark.
    void runFiveMinutes()
    {
        // Rounds the tick count up to the next multiple of 6000, which always lies strictly ahead:
        // at 5999 the target is 6000, and at exactly 6000 it is 12000. A call therefore always
        // crosses a mark, even when the count already sits on one.
        const int target = (m_data->tickCount() / 6000 + 1) * 6000;
        while (m_data->tickCount() < target)
            m_data->mainTimerTick();
    }
    QStringList askedPhrases() const
    {
        QStringList out;
        for (const auto &r : m_server->voiceRequests())
            out.append(QString::fromUtf8(r.fields.value("phrase")));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const test::SpokenMp3 speech = test::speakToMp3(QStringLiteral("The dog barks."));
        // If the synthesiser produces no MP3 here, a fixed 8000-byte filler is used, so the voice
        // file still has content to download and decode.
        m_voiceFile = test::makeVoiceFile(speech.mp3.isEmpty() ? QByteArray(8000, '\x33') : speech.mp3);
    }
    void init()
    {
        m_server = std::make_unique<FakeVoiceServer>();
        // The server must be listening before its url() is handed to the application.
        QVERIFY(m_server->listen());
        m_server->setDefaultFileContent(m_voiceFile);
    }
    void cleanup()
    {
        PopupTestHook::clear();
        m_data.stop();
        m_server.reset();
        QDir(appDataFolder()).removeRecursively();
    }

    void speechPartsExistAfterStart()
    {
        start();
        QVERIFY(m_data->voice());
        QVERIFY(m_data->voiceSlots());
        QVERIFY(m_data->voiceService());
        QVERIFY(m_data->voiceCatalog());
        // The catalog keeps its files in the folder configured as VoiceDir.
        QCOMPARE(m_data->voiceCatalog()->voiceDir(), m_data->values().getValue(QLatin1String(names::VoiceDir)));
    }

    void voiceSlotsFollowTheConfiguration()
    {
        start();
        VoiceSlots *slots = m_data->voiceSlots();
        // Saving the options reloads the voice settings.
        configure({{kCfgTargetLanguage, "EN"}, {kCfgVoiceMode, "2"}, {kCfgFirstVoice, ""}, {kCfgSecondVoice, "kal"}});
        QCOMPARE(slots->voiceMode(), 2);
        // In mode 2 with an empty first voice, only the first slot is shown and it carries the
        // second voice's name, padded with two spaces on each side.
        QCOMPARE(slots->voice0()->text(), QStringLiteral("  kal  "));
        QVERIFY(slots->voice0()->isVisible());
        QVERIFY(!slots->voice1()->isVisible());

        configure({{kCfgVoiceMode, "1"}});
        QCOMPARE(slots->voiceMode(), 1);
        QCOMPARE(slots->voice1()->text(), QStringLiteral("  Voice 2  "));
        // Checking the second slot here lets the final reload show that the check returns to the
        // first slot.
        slots->voice1()->setChecked(true);

        // Opening the glossary reads the settings afresh (and checks the first slot again).
        m_data->config().setConfigText(kCfgTargetLanguage, QStringLiteral("HU"));
        m_data->values().setValue(configValueName(kCfgUserName), QStringLiteral("Ann"));
        m_data->values().setValue(configValueName(kCfgNativeLanguage), QStringLiteral("ES"));
        // General options must be complete, otherwise openGlossaryWindow shows the preferences
        // error instead of opening the window.
        QVERIFY(m_data->generalOptionsSet());
        m_data->openGlossaryWindow(0);
        QVERIFY(m_data->windows().window(ToolWindowKind::Glossary));
        QCOMPARE(slots->voiceMode(), 0);
        QVERIFY(!slots->voice0()->isVisible());
        m_data->windows().window(ToolWindowKind::Glossary)->close();

        m_data->config().setConfigText(kCfgTargetLanguage, QStringLiteral("DE"));
        m_data->reloadVoiceSettings();
        QCOMPARE(slots->voiceMode(), 1);
        QVERIFY(slots->voice0()->isChecked());
    }

    void voiceTimerRequestsPollsAndDownloadsInIdleMode()
    {
        start();
        // Points the voice service at the fake server; the trailing slash is part of the base URL.
        m_data->values().setValue(QLatin1String(kVoiceServerUrlName), m_server->url() + QLatin1Char('/'));
        configure({{kCfgNativeLanguage, "HU"},
                   {kCfgTargetLanguage, "EN"},
                   {kCfgVoiceMode, "1"},
                   {kCfgAutoDownloadVoices, ""}});
        VoiceCatalog *catalog = m_data->voiceCatalog();
        QVERIFY(catalog->add(QStringLiteral("dog")));

        // Without automatic download the five-minute mark sends nothing.
        runFiveMinutes();
        // The wait gives any request time to arrive before the test asserts that none came.
        QTest::qWait(150);
        QVERIFY(m_server->voiceRequests().isEmpty());

        // With it, the first entry not sent is requested; the server accepts it.
        configure({{kCfgAutoDownloadVoices, "1"}});
        runFiveMinutes();
        QTRY_COMPARE(askedPhrases(), QStringList{QStringLiteral("dog")});
        QTRY_COMPARE(catalog->countWaiting(), 1);
        const auto &request = m_server->voiceRequests().first();
        // The language field joins the native and target codes, so HU then EN gives "HUEN".
        QCOMPARE(request.fields.value("lng"), QByteArray("HUEN"));
        QCOMPARE(request.fields.value("u"), QByteArray::number(m_data->installationNumber));

        // While a tool window is open, the voice timer leaves the server alone.
        m_data->values().setValue(configValueName(kCfgUserName), QStringLiteral("Ann"));
        m_data->openGlossaryWindow(0);
        QVERIFY(!m_data->isIdle());
        runFiveMinutes();
        QTest::qWait(150);
        // The count stays at the single earlier request, so the timer sent nothing while the
        // glossary was open.
        QCOMPARE(m_server->voiceRequests().size(), 1);
        m_data->windows().window(ToolWindowKind::Glossary)->close();
        QTRY_VERIFY(m_data->isIdle());

        // Back in idle mode the waiting entry is polled; the server lists its two files.
        runFiveMinutes();
        QTRY_COMPARE(m_server->voiceRequests().size(), 2);
        QTRY_COMPARE(catalog->countWaiting(), 0);
        const VoiceCatalogEntry entry = catalog->lookup(QStringLiteral("dog"));
        // The entry stores its file names comma-separated, in the order the server listed them.
        QCOMPARE(entry.files.split(','), m_server->namesFor(QStringLiteral("dog")));
        for (const QByteArray &name : entry.files.split(','))
            QVERIFY(QFile::exists(catalog->voiceDir() + QLatin1Char('/') + QLatin1String(name)));

        // Pronouncing plays the downloaded file: decoding succeeds (playback itself may
        // lack an audio device here).
        m_data->voiceSlots()->speakExpression(QStringLiteral(" dog "));
        const QString error = m_data->voice()->lastError();
        // An empty error, or one from playback only, means decoding the downloaded file worked.
        QVERIFY2(error.isEmpty() || error.startsWith(QLatin1String("Play: ")), qPrintable(error));
        m_data->voice()->player()->stop();
    }

    void voiceTestSpeaksWithTheChosenVoice()
    {
        start();
        m_data->values().setValue(QStringLiteral("config_test_engine"), QStringLiteral("No Such Voice"));
        // The hook runs when the popup appears: it types, runs the test, then cancels, so the
        // modal showPopup call returns.
        PopupTestHook::setOnShown([](PopupDialog &popup) {
            popup.editVoiceTest->setText(QStringLiteral("hello"));
            popup.buttonVoiceTestClick();
            popup.buttonCancelClick();
        });
        showPopup(nullptr, QString(), 0, 0, PopupKind::VoiceTest);
        QCOMPARE(m_data->voice()->lastError(), QStringLiteral("Unknown SAPI Voice"));
        // The typed text is stored even though the popup was cancelled.
        QCOMPARE(m_data->values().getValue(QStringLiteral("config_test_engine_text")), QStringLiteral("hello"));
    }
};

QTEST_MAIN(TestDataModuleSpeech)
#include "tst_applicationspeech.moc"
