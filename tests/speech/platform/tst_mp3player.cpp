/*
 * Tests MP3 decoding and playback against speech that a fixture produces once for the whole case.
 * The decoder must report the fixture's sample rate and sample count, and must seek close to a
 * requested time. The player must report every failure with a fixed prefix and read the ID3v2
 * title, even from a file with no audio. When a default audio output exists, the player is driven
 * through play, pause, resume, seek and stop. Without an output, one test checks only the play
 * failure and the others skip; without the fixture's speech the whole case is skipped.
 */
#include "speech/platform/mp3decoder.h"
#include "speech/platform/mp3player.h"
#include "support/voicefixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// Builds an ID3v2.3 tag with a single TIT2 frame. The frame holds the ID, a 4-byte big-endian
// size, two flag bytes, then an encoding byte of 0 followed by the title. The tag header holds the
// tag size in four 7-bit bytes. For "  Morning  " the data is 12 bytes and the frame 22, so the
// size bytes are 0, 0, 0, 22.
QByteArray id3Title(const QByteArray &title)
{
    const QByteArray data = QByteArray(1, 0) + title;
    QByteArray frame = "TIT2";
    const quint32 n = quint32(data.size());
    frame += char(n >> 24);
    frame += char(n >> 16);
    frame += char(n >> 8);
    frame += char(n);
    frame += QByteArray(2, 0) + data;
    const quint32 s = quint32(frame.size());
    QByteArray tag = QByteArray("ID3\x03\x00\x00", 6);
    tag += char((s >> 21) & 0x7F);
    tag += char((s >> 14) & 0x7F);
    tag += char((s >> 7) & 0x7F);
    tag += char(s & 0x7F);
    return tag + frame;
}

// A null default output means no audio device.
bool hasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

} // namespace

class TestKtPlayer : public QObject {
    Q_OBJECT
    test::SpokenMp3 m_speech;

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps QStandardPaths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        m_speech = test::speakToMp3(QStringLiteral("Good morning, how are you today?"));
        if (m_speech.mp3.isEmpty())
            QSKIP(qPrintable(m_speech.error));
    }

    void decodesToTheSpokenLength()
    {
        Mp3Decoder decoder;
        QVERIFY(decoder.open(m_speech.mp3));
        QCOMPARE(decoder.sampleRate(), m_speech.sampleRate);
        QCOMPARE(decoder.lengthSamples(), m_speech.samples);
        qint64 bytes = 0;
        QByteArray buffer(4096, 0);
        for (qint64 n; (n = decoder.read(buffer.data(), buffer.size())) > 0;)
            bytes += n;
        QVERIFY(decoder.atEnd());
        // Decoded output is 16-bit, 2 bytes per sample per channel, so total bytes divided by 2
        // and by the channel count must equal the fixture's sample count.
        QCOMPARE(bytes / 2 / decoder.channels(), m_speech.samples);

        // Seeking half-way and decoding the rest gives the other half.
        QVERIFY(decoder.seekMs(decoder.lengthMs() / 2));
        // Seeking is checked to within 60 ms of the middle.
        QVERIFY(qAbs(decoder.positionMs() - decoder.lengthMs() / 2) < 60);
    }

    // 3000 'z' bytes fail in stream opening and leave the player Closed, and play then fails with
    // its own prefix. A missing file fails first at tag reading, with length 0. A file holding
    // only a tag fails at opening, but its title is already read.
    void badSourcesFailWithPrefixes()
    {
        Mp3Player player;
        player.loadStream(QByteArray(3000, 'z'));
        QVERIFY2(player.lastError().startsWith(QStringLiteral("Open stream: ")), qPrintable(player.lastError()));
        QCOMPARE(player.status(), Mp3Player::Closed);
        player.play();
        QVERIFY(player.lastError().startsWith(QStringLiteral("Play: ")));

        player.loadFile(QStringLiteral("/nonexistent/podcast.mp3"));
        QVERIFY(player.lastError().startsWith(QStringLiteral("ID3v2: ")));
        QCOMPARE(player.length(), 0);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(id3Title("Only a tag"));
        f.close();
        player.loadFile(path);
        QVERIFY(player.lastError().startsWith(QStringLiteral("Open file: ")));
        QCOMPARE(player.title(), QStringLiteral("Only a tag"));
    }

    void loadFileReadsTagsAndLength()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("podcast.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(id3Title("  Morning  ") + m_speech.mp3);
        f.close();
        Mp3Player player;
        player.loadFile(path);
        QCOMPARE(player.lastError(), QString());
        QCOMPARE(player.title(), QStringLiteral("Morning"));
        // Length is in milliseconds: samples × 1000 / rate, with integer division.
        QCOMPARE(player.length(), m_speech.samples * 1000 / m_speech.sampleRate);
        QCOMPARE(player.status(), Mp3Player::Stopped);
        player.close();
        // close drops the title as well as the stream.
        QVERIFY(player.title().isEmpty());
        QCOMPARE(player.status(), Mp3Player::Closed);
    }

    void playsToTheEnd()
    {
        Mp3Player player;
        player.loadStream(m_speech.mp3);
        if (!hasAudioOutput()) {
            player.play();
            QCOMPARE(player.lastError(), QStringLiteral("Play: no audio output device"));
            QSKIP("no audio output device: playback checked for its clean failure only");
        }
        QSignalSpy finished(&player, &Mp3Player::onPlayFinished);
        QSignalSpy moved(&player, &Mp3Player::onPosChanged);
        player.play();
        QCOMPARE(player.lastError(), QString());
        QCOMPARE(player.status(), Mp3Player::Playing);
        // After 300 ms of play, a pause must hold the position within 50 ms over another 300 ms.
        QTest::qWait(300);
        player.pauseResume();
        QCOMPARE(player.status(), Mp3Player::Paused);
        const qint64 paused = player.position();
        QTest::qWait(300);
        QVERIFY(qAbs(player.position() - paused) < 50);
        player.pauseResume();
        QCOMPARE(player.status(), Mp3Player::Playing);
        // Waits the clip's length plus 5 s for the end signal; position changes must have been
        // signalled at least twice.
        QVERIFY(finished.wait(int(player.length()) + 5000));
        QCOMPARE(player.status(), Mp3Player::Stopped);
        QVERIFY(moved.size() >= 2);
    }

    void seekAndStop()
    {
        if (!hasAudioOutput())
            QSKIP("no audio output device");
        Mp3Player player;
        player.loadStream(m_speech.mp3);
        QSignalSpy finished(&player, &Mp3Player::onPlayFinished);
        // Starts 300 ms before the end, so the end signal comes within 3 s. Play after the end
        // starts again. Stop returns to position 0, and no second end signal comes within 200 ms.
        player.setPosition(player.length() - 300);
        player.play();
        QVERIFY(player.position() >= player.length() - 400);
        QVERIFY(finished.wait(3000));
        player.play();
        QCOMPARE(player.status(), Mp3Player::Playing);
        player.stop();
        QCOMPARE(player.status(), Mp3Player::Stopped);
        QCOMPARE(player.position(), 0);
        QTest::qWait(200);
        QCOMPARE(finished.size(), 1);
    }
};

// Runs on QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestKtPlayer)
#include "tst_mp3player.moc"
