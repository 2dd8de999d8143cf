// The voice download popups (VoiceDownload, SingleVoiceDownload) and the voice test's speaker.
#include "core/datetime.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voicehttp.h"
#include "speech/ui/voicepopups.h"
#include "speech/voiceservice.h"
#include "support/fakevoiceserver.h"
#include "widgets/ui/popupdialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

class TestVoicePopups : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::FakeVoiceServer> m_server;
    std::unique_ptr<VoiceCatalog> m_catalog;
    std::unique_ptr<VoiceHttp> m_http;
    std::unique_ptr<VoiceService> m_service;
    // Set by the test hook whenever a popup shows. QPointer turns null once that popup is
    // destroyed, and requestStarting then records -1.
    QPointer<PopupDialog> m_popup;
    // The opacity of the open popup at each voice request, or -1 when none is open.
    QList<double> m_opacityAtRequest;

    GlossaryEntry record(const QString &expression, const QString &sentences = QString())
    {
        GlossaryEntry g;
        g.expression = expression;
        g.sentences = sentences;
        return g;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The XDG homes point into the temporary home, so files that the popups write stay inside
        // it.
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<test::FakeVoiceServer>();
        QVERIFY(m_server->listen());
        m_catalog = std::make_unique<VoiceCatalog>(VoiceCatalog::Options{m_dir->filePath(QStringLiteral("1.vrs")),
                                                                         m_dir->filePath(QStringLiteral("a")),
                                                                         [] { return QStringLiteral("EN"); }});
        m_http = std::make_unique<VoiceHttp>();
        VoiceSettings settings;
        settings.mode = VoiceModeFiles;
        settings.targetLanguage = QStringLiteral("EN");
        settings.nativeLanguage = QStringLiteral("ES");
        settings.serverUrl = m_server->url();
        VoiceHost host;
        // Called before each voice request; it samples the opacity of the current popup.
        host.requestStarting = [this] { m_opacityAtRequest.append(m_popup ? m_popup->windowOpacity() : -1); };
        m_service = std::make_unique<VoiceService>(
            *m_catalog, *m_http, [settings] { return settings; }, host);
        m_opacityAtRequest.clear();
        PopupTestHook::setOnShown([this](PopupDialog &p) { m_popup = &p; });
    }

    void cleanup()
    {
        // Clears the hooks, the installed speaker and the named values so that none of them
        // carries into the next test.
        PopupTestHook::clear();
        setVoiceTestSpeaker({});
        setPopupNamedValues(nullptr);
    }

    void singleDownloadStaysUnseenWithoutRequests()
    {
        // With asking off, dog is added but never requested: it stays not sent, no request starts,
        // and the popup is still recorded once with its caption.
        QCOMPARE(showSingleVoiceDownload(nullptr, *m_service, record(QStringLiteral("dog")), false),
                 PopupAnswer::Cancel);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(m_catalog->countNotSent(), 1);
        QVERIFY(m_opacityAtRequest.isEmpty());
        const auto history = PopupTestHook::history();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().kind, PopupKind::SingleVoiceDownload);
        QCOMPARE(history.first().text, QStringLiteral("Downloading voices..."));
    }

    void singleDownloadShowsItselfWhenItAsks()
    {
        QCOMPARE(
            showSingleVoiceDownload(nullptr, *m_service, record(QStringLiteral("dog"), QStringLiteral("A dog.")), true),
            PopupAnswer::Cancel);
        // The expression and its one sentence line make two requests, both left waiting, and the
        // popup was fully opaque at each.
        QCOMPARE(m_server->voiceRequests().size(), 2);
        QCOMPARE(m_catalog->countWaiting(), 2);
        QCOMPARE(m_opacityAtRequest, (QList<double>{1.0, 1.0}));
        // The service's own hook is back once the popup is gone.
        m_service->host().requestStarting();
        QCOMPARE(m_opacityAtRequest.size(), 3);
        // This call came after the popup closed, so m_popup is null and -1 is recorded.
        QCOMPARE(m_opacityAtRequest.last(), -1.0);
    }

    void batchWalksTheGlossary()
    {
        QList<bool> checked;
        const std::vector<GlossaryEntry> records = {record(QStringLiteral("one")), record(QStringLiteral("two")),
                                                    record(QStringLiteral("three"))};
        QCOMPARE(showBatchVoiceDownload(nullptr, *m_service, records, [&checked](bool on) { checked.append(on); }),
                 PopupAnswer::Cancel);
        // The callback is called twice, with true and then false, and each record gets one
        // request.
        QCOMPARE(checked, (QList<bool>{true, false}));
        QCOMPARE(m_server->voiceRequests().size(), 3);
        QCOMPARE(m_catalog->countWaiting(), 3);
        QCOMPARE(PopupTestHook::history().first().kind, PopupKind::VoiceDownload);
    }

    void batchStopsAtError3AndOnCancel()
    {
        // error:3 on the first text stops the batch: two is never requested and both entries stay
        // not sent.
        m_server->queueAnswer(QStringLiteral("one"), "error:3");
        const std::vector<GlossaryEntry> records = {record(QStringLiteral("one")), record(QStringLiteral("two"))};
        showBatchVoiceDownload(nullptr, *m_service, records);
        QCOMPARE(m_server->voiceRequests().size(), 1); // the flag carries to the next record
        QCOMPARE(m_catalog->countNotSent(), 2);

        m_server->clearLog();
        // A queued Cancel answers the popup before any request goes out.
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        showBatchVoiceDownload(nullptr, *m_service, {record(QStringLiteral("three"))});
        QVERIFY(m_server->requests().isEmpty());
    }

    void voiceTestSpeaksWithTheNamedVoice()
    {
        NamedValues values;
        values.setValue(QStringLiteral("config_test_engine"), QStringLiteral("Not Installed"));
        // The voice test takes the engine name from these named values and writes the text it
        // spoke back into them.
        setPopupNamedValues(&values);
        SpeechEngine voice(QStringLiteral("flite"));
        installVoiceTestSpeaker(voice);
        // Once the popup shows, it gets padded text after 50 ms, runs the test and closes with
        // Yes.
        PopupTestHook::setOnShown([](PopupDialog &p) {
            QTimer::singleShot(50, &p, [&p] {
                p.editVoiceTest->setText(QStringLiteral("  Hello  "));
                p.buttonVoiceTestClick();
                p.buttonYesClick();
            });
        });
        showPopup(nullptr, localText(QStringLiteral("[Voice Test Window]labelVoiceTest_Caption")), 0, 0,
                  PopupKind::VoiceTest);
        // The named voice is applied even though the engine reports an error for it, and the text
        // is stored trimmed.
        QCOMPARE(voice.voice(), QStringLiteral("Not Installed"));
        QCOMPARE(voice.lastError(), QStringLiteral("Unknown SAPI Voice"));
        QCOMPARE(values.getValue(QStringLiteral("config_test_engine_text")), QStringLiteral("Hello"));
    }
};

QTEST_MAIN(TestVoicePopups)
#include "tst_voicepopups.moc"
