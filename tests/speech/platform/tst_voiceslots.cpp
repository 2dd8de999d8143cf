// The voice settings of the application, the two voice slots and speakExpression.
#include "core/datetime.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"
#include "support/voicefixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

class TestVoiceSlots : public QObject {
    Q_OBJECT
    QHash<int, QString> m_config;

    // Configuration is read from m_config by integer key, and the translation function returns the
    // text after the first ']' of its key, so captions and notices compare against bare message
    // names.
    std::unique_ptr<VoiceSlots> makeSlots()
    {
        return std::make_unique<VoiceSlots>([this](int key) { return m_config.value(key); },
                                            [](const QString &key) { return key.section(QLatin1Char(']'), 1); });
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void settings_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("effectiveMode");
        QTest::addColumn<QString>("slot0");
        QTest::addColumn<QString>("slot1");
        // Mode and language are trimmed before use. In mode 2 the slots take the non-blank voice
        // names: a lone second name moves into slot 0 and a repeated name shows once. In mode 1
        // the slots get the voice-file captions when the language has voice files. Lower-case
        // codes, unknown or non-numeric modes and empty results all end in mode 0 with empty
        // slots.
        QTest::newRow("installed, two voices") << "2"
                                               << "EN"
                                               << "kal"
                                               << "awb" << 2 << "kal"
                                               << "awb";
        QTest::newRow("installed, only the second") << " 2 "
                                                    << "EN"
                                                    << ""
                                                    << "awb" << 2 << "awb"
                                                    << "";
        QTest::newRow("installed, same twice") << "2"
                                               << "EN"
                                               << "kal"
                                               << "kal" << 2 << "kal"
                                               << "";
        QTest::newRow("installed, none") << "2"
                                         << "EN"
                                         << " "
                                         << "" << 0 << ""
                                         << "";
        QTest::newRow("files") << "1"
                               << " EN "
                               << "kal"
                               << "" << 1 << "menuSpeaker_VoiceFile01_Caption"
                               << "menuSpeaker_VoiceFile02_Caption";
        QTest::newRow("files, language without voices") << "1"
                                                        << "HU"
                                                        << "kal"
                                                        << "" << 0 << ""
                                                        << "";
        QTest::newRow("files, lower-case language") << "1"
                                                    << "en"
                                                    << ""
                                                    << "" << 0 << ""
                                                    << "";
        QTest::newRow("not a number") << "abc"
                                      << "EN"
                                      << "kal"
                                      << "awb" << 0 << ""
                                      << "";
        QTest::newRow("unknown mode") << "7"
                                      << "EN"
                                      << "kal"
                                      << "awb" << 0 << ""
                                      << "";
    }
    void settings()
    {
        QFETCH(QString, mode);
        QFETCH(QString, language);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, effectiveMode);
        QFETCH(QString, slot0);
        QFETCH(QString, slot1);
        // The row's mode, language and two voice names are stored under the keys that
        // loadVoiceSettings reads.
        m_config = {{106, mode}, {102, language}, {108, first}, {109, second}};
        auto s = makeSlots();
        QSignalSpy download(s.get(), &VoiceSlots::downloadActionEnabledChanged);
        // voice1 is checked before loading, so the checks below show that loading returns the
        // check to voice0.
        s->voice1()->setChecked(true);
        s->loadVoiceSettings();
        QCOMPARE(s->voiceMode(), effectiveMode);
        QCOMPARE(s->firstVoiceName(), slot0);
        QCOMPARE(s->secondVoiceName(), slot1);
        QCOMPARE(s->targetLanguageCode(), language.trimmed());
        QCOMPARE(s->voice0()->isVisible(), !slot0.isEmpty());
        QCOMPARE(s->voice1()->isVisible(), !slot1.isEmpty());
        // Menu captions are padded with two spaces on each side.
        QCOMPARE(s->voice0()->text(), QStringLiteral("  ") + slot0 + QStringLiteral("  "));
        QVERIFY(s->voice0()->isChecked());
        // Loading emits the download-action signal exactly once, enabled only in mode 1.
        QCOMPARE(download.size(), 1);
        QCOMPARE(download.first().first().toBool(), effectiveMode == 1);
    }

    void installedVoiceOfTheCheckedSlot()
    {
        m_config = {{106, QStringLiteral("2")},
                    {102, QStringLiteral("EN")},
                    {108, QStringLiteral("First")},
                    {109, QStringLiteral("Second")}};
        auto s = makeSlots();
        SpeechEngine voice(QStringLiteral("flite"));
        s->setVoice(&voice);
        s->loadVoiceSettings();
        s->voice1()->setChecked(true);
        // A blank expression trims to nothing and is not spoken, so no error is set.
        s->speakExpression(QStringLiteral("   "));
        QVERIFY(voice.lastError().isEmpty()); // blank: nothing spoken
        // The checked slot chooses the voice; since the engine does not list "Second", speaking
        // fails with the unknown-voice error after the name has been set.
        s->speakExpression(QStringLiteral(" dog "));
        QCOMPARE(voice.voice(), QStringLiteral("Second"));
        QCOMPARE(voice.lastError(), QStringLiteral("Unknown SAPI Voice"));
        s->voice0()->setChecked(true);
        s->speakExpression(QStringLiteral("dog"));
        QCOMPARE(voice.voice(), QStringLiteral("First"));
    }

    void voiceFileOfTheCheckedSlot()
    {
        QTemporaryDir dir;
        QString language = QStringLiteral("EN");
        // The catalogue reads the local language variable, so changing that variable later
        // switches the catalogue to another language.
        VoiceCatalog catalog({dir.filePath(QStringLiteral("1.vrs")), dir.filePath(QStringLiteral("a")),
                              [&language] { return language; }});
        QDir().mkpath(catalog.voiceDir());
        // Two 32-character file names, one for each voice slot.
        const QByteArray one(32, 'a'), two(32, 'b');
        const auto write = [&](const QByteArray &name, const QByteArray &bytes) {
            QFile f(catalog.voiceDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The second voice's file is of a version that is never played: its error shows
        // which file was chosen.
        write(one, test::makeVoiceFile(QByteArray(100, '\0')));
        write(two, test::makeVoiceFile("x", QStringLiteral("1.1")));
        catalog.add(QStringLiteral("dog"));
        // dog gets both files in slot order, while cat is catalogued without any.
        catalog.setFiles(QStringLiteral("dog"), one + ',' + two);
        catalog.add(QStringLiteral("cat"));

        m_config = {{106, QStringLiteral("1")}, {102, QStringLiteral("EN")}};
        auto s = makeSlots();
        SpeechEngine voice(QStringLiteral("flite"));
        s->setVoice(&voice);
        s->setCatalog(&catalog);
        s->loadVoiceSettings();
        // Slot 1 plays the second file, whose version error identifies it; slot 0 plays the first,
        // whose zero bytes fail when the audio stream is opened.
        s->voice1()->setChecked(true);
        s->speakExpression(QStringLiteral("dog"));
        QCOMPARE(voice.lastError(), QStringLiteral("Voice: Unsupported version"));
        s->voice0()->setChecked(true);
        s->speakExpression(QStringLiteral("dog"));
        QVERIFY2(voice.lastError().startsWith(QStringLiteral("Play: Open stream: ")), qPrintable(voice.lastError()));

        // Not downloaded: an installed voice of the language speaks instead, and the learner
        // is told why, once.
        const QString fallback = voice.voiceOfLanguage(QStringLiteral("EN"));
        QVERIFY2(!fallback.isEmpty(), "the speech engine has no English voice");
        QSignalSpy notice(s.get(), &VoiceSlots::fallbackNotice);
        // The first fallback emits msgVoiceFileNotYet; speaking cat again emits nothing more.
        s->speakExpression(QStringLiteral("cat"));
        QCOMPARE(voice.voice(), fallback);
        QCOMPARE(notice.size(), 1);
        QCOMPARE(notice.first().first().toString(), QStringLiteral("msgVoiceFileNotYet"));
        s->speakExpression(QStringLiteral("cat"));
        QCOMPARE(notice.size(), 1);

        // With the server out of reach the notice says so.
        auto offline = makeSlots();
        offline->setVoice(&voice);
        offline->setCatalog(&catalog);
        // A server-unreachable callback that returns true changes the notice to
        // msgVoiceServerUnreachable.
        offline->setServerUnreachable([] { return true; });
        offline->loadVoiceSettings();
        QSignalSpy offlineNotice(offline.get(), &VoiceSlots::fallbackNotice);
        offline->speakExpression(QStringLiteral("cat"));
        QCOMPARE(offlineNotice.size(), 1);
        QCOMPARE(offlineNotice.first().first().toString(), QStringLiteral("msgVoiceServerUnreachable"));

        // A language no installed voice speaks stays silent rather than spoken wrongly.
        m_config[102] = QStringLiteral("DE");
        language = QStringLiteral("DE");
        auto german = makeSlots();
        german->setVoice(&voice);
        german->setCatalog(&catalog);
        german->loadVoiceSettings();
        QSignalSpy germanNotice(german.get(), &VoiceSlots::fallbackNotice);
        // An empty stream fails and leaves an error behind, so an unchanged error after speaking
        // shows that neither playback nor speech was started.
        voice.playVoiceStream(QByteArray()); // leaves an error behind
        const QString before = voice.lastError();
        german->speakExpression(QStringLiteral("Katze"));
        // No notice is emitted either, so the learner hears nothing for Katze.
        QCOMPARE(voice.lastError(), before);
        QCOMPARE(germanNotice.size(), 0);
    }
};

QTEST_MAIN(TestVoiceSlots)
#include "tst_voiceslots.moc"
