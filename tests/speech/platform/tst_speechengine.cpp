// Installed voices (flite through Qt TextToSpeech) and voice file playback.
#include "speech/platform/mp3player.h"
#include "speech/platform/speechengine.h"
#include "support/voicefixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QtTest>

using namespace verbo;

namespace {
// A null default output device means the machine has no audio output; the playback tests either
// skip or check the failure path depending on this result.
bool hasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }
} // namespace

class TestKtVoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at test-only locations, so nothing the engine writes lands
    // in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The rows show that markup is added only when the engine accepts markup and the level is
    // neither "none" nor empty; every other case returns the word unchanged.
    void emphasis_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("strong") << "strong" << true << "<emph level=\"strong\">dog</emph>";
        QTest::newRow("none") << "none" << true << "dog";
        QTest::newRow("empty") << "" << true << "dog";
        QTest::newRow("plain engine") << "strong" << false << "dog";
    }
    void emphasis()
    {
        QFETCH(QString, level);
        QFETCH(bool, markup);
        QFETCH(QString, spoken);
        QCOMPARE(emphasizedText(QStringLiteral("dog"), level, markup), spoken);
    }

    void defaultsAndUnknownVoices()
    {
        // A fresh engine starts at volume 100, speed 0, flags 1 and no emphasis, with the first
        // listed voice selected; value(0) makes that an empty name when there are no voices.
        SpeechEngine voice(QStringLiteral("flite"));
        QCOMPARE(voice.volume(), 100);
        QCOMPARE(voice.speed(), 0);
        QCOMPARE(voice.flags(), 1);
        QCOMPARE(voice.emphasize(), QStringLiteral("none"));
        QCOMPARE(voice.voice(), voice.voiceNames().value(0));
        // Choosing a name the engine does not list is accepted silently; the error only appears
        // when speak() runs, and nothing starts playing.
        voice.setVoice(QStringLiteral("No Such Voice"));
        voice.speak(QStringLiteral("hello"));
        QCOMPARE(voice.lastError(), QStringLiteral("Unknown SAPI Voice"));
        QVERIFY(!voice.isSpeaking());

        // An engine that does not exist has no voices and fails the same way.
        SpeechEngine none(QStringLiteral("no-such-engine"));
        QVERIFY(none.voiceNames().isEmpty());
        QVERIFY(none.voice().isEmpty());
        none.speak(QStringLiteral("hello"));
        QCOMPARE(none.lastError(), QStringLiteral("Unknown SAPI Voice"));
    }

    void speaksAndQueues()
    {
        // Real speech needs both the flite engine and an output device, so either one missing
        // skips the test instead of failing it.
        if (!QTextToSpeech::availableEngines().contains(QLatin1String("flite")))
            QSKIP("the flite speech engine is not installed");
        if (!hasAudioOutput())
            QSKIP("no audio output device");
        SpeechEngine voice(QStringLiteral("flite"));
        QVERIFY(!voice.voiceNames().isEmpty());
        QSignalSpy finished(&voice, &SpeechEngine::utteranceFinished);
        voice.speak(QStringLiteral("One."));
        QCOMPARE(voice.lastError(), QString());
        // Right after the first speak() the utterance is still running, so sapiFinished() is
        // false.
        QVERIFY(!voice.sapiFinished());
        voice.speak(QStringLiteral("Two."));
        QVERIFY(voice.isSpeaking());
        // Both are spoken: the second waits for the first instead of cutting it off.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        // sapiFinished() turns true and isSpeaking() false only once both queued utterances have
        // ended.
        QVERIFY(voice.sapiFinished());
        QVERIFY(!voice.isSpeaking());
        QCOMPARE(voice.lastError(), QString());
    }

    void engineStatesGoReadySpeakingReady()
    {
        if (!QTextToSpeech::availableEngines().contains(QLatin1String("flite")) || !hasAudioOutput())
            QSKIP("no flite engine or no audio output device");
        QTextToSpeech tts(QStringLiteral("flite"));
        QList<QTextToSpeech::State> states;
        // Every state change is recorded in order, so the test can check the whole path and not
        // just the final state.
        connect(&tts, &QTextToSpeech::stateChanged, this, [&states](QTextToSpeech::State s) { states.append(s); });
        QCOMPARE(tts.state(), QTextToSpeech::Ready);
        tts.say(QStringLiteral("Ready."));
        // At least two changes ending in Ready mean the engine went somewhere and came back; the
        // check below requires the first recorded change to be Speaking.
        QTRY_VERIFY_WITH_TIMEOUT(states.size() >= 2 && states.last() == QTextToSpeech::Ready, 15000);
        QCOMPARE(states.first(), QTextToSpeech::Speaking);
    }

    void voiceFileFailures_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // Each row pairs a bad input with the prefix its error must start with: a container
        // declaring version 1.1, 100 bytes that are not an archive, and a well-formed container
        // whose 2000 zero bytes cannot be opened as audio.
        QTest::newRow("version") << test::makeVoiceFile("x", QStringLiteral("1.1")) << "Voice: Unsupported version";
        QTest::newRow("garbage") << QByteArray(100, 'g') << "Zip: ";
        QTest::newRow("not mp3") << test::makeVoiceFile(QByteArray(2000, '\0')) << "Play: Open stream: ";
    }
    void voiceFileFailures()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        SpeechEngine voice(QStringLiteral("flite"));
        voice.playVoiceStream(file);
        // Only the prefix is fixed; the rest of the message comes from the failing layer, so it is
        // printed when the check fails.
        QVERIFY2(voice.lastError().startsWith(error), qPrintable(voice.lastError()));
        // Even a failed start leaves the file state finished, so anything waiting on it is not
        // left hanging.
        QVERIFY(voice.fileFinished());
        // A missing path fails at opening, before any decoding, with its own "Open: " prefix.
        voice.playVoiceFile(QStringLiteral("/nonexistent/voice"));
        QVERIFY(voice.lastError().startsWith(QStringLiteral("Open: ")));
    }

    void playsAVoiceFile()
    {
        // The MP3 is produced from synthesized speech; when that is not possible, its error
        // becomes the skip message.
        const test::SpokenMp3 speech = test::speakToMp3(QStringLiteral("The dog barks."));
        if (speech.mp3.isEmpty())
            QSKIP(qPrintable(speech.error));
        SpeechEngine voice(QStringLiteral("flite"));
        QTemporaryDir dir;
        // The file gets a 32-character name, the length the voice service uses for the files it
        // stores.
        const QString path = dir.filePath(QStringLiteral("0123456789abcdef0123456789abcdef"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(test::makeVoiceFile(speech.mp3));
        f.close();
        // Playing decodes the file first, so the player's length is known as soon as this returns;
        // the check below works in integer milliseconds, e.g. 33075 samples at 22050 Hz give 1500.
        voice.playVoiceFile(path);
        // The decoded file has the length of the spoken text.
        QCOMPARE(voice.player()->length(), speech.samples * 1000 / speech.sampleRate);
        // Decoding succeeds without a device; only the start of playback fails, and that message
        // carries "Play: " twice.
        if (!hasAudioOutput()) {
            QCOMPARE(voice.lastError(), QStringLiteral("Play: Play: no audio output device"));
            QSKIP("no audio output device: the failure is clean");
        }
        QCOMPARE(voice.lastError(), QString());
        QVERIFY(!voice.fileFinished());
        // The spy is attached only now, so it counts what follows the restart below.
        QSignalSpy done(&voice, &SpeechEngine::voiceFileFinished);
        // A second start stops the first.
        voice.playVoiceFile(path);
        // The wait allows the whole file plus five seconds; exactly one voiceFileFinished shows
        // that stopping the first start did not report a finish of its own.
        QVERIFY(done.wait(int(voice.player()->length()) + 5000));
        QVERIFY(voice.fileFinished());
        QCOMPARE(done.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKtVoice)
#include "tst_speechengine.moc"
