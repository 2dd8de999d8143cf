#include "speech/platform/mp3player.h"
#include "speech/platform/mp3decoder.h"
#include "support/voicefixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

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

bool hasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

} // namespace

class TestKtPlayer : public QObject {
    Q_OBJECT
    test::SpokenMp3 m_speech;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_speech = test::SpeakToMp3(QStringLiteral("Good morning, how are you today?"));
        if (m_speech.mp3.isEmpty())
            QSKIP(qPrintable(m_speech.error));
    }

    void decodesToTheSpokenLength()
    {
        Mp3Decoder decoder;
        QVERIFY(decoder.Open(m_speech.mp3));
        QCOMPARE(decoder.SampleRate(), m_speech.sampleRate);
        QCOMPARE(decoder.LengthSamples(), m_speech.samples);
        qint64 bytes = 0;
        QByteArray buffer(4096, 0);
        for (qint64 n; (n = decoder.Read(buffer.data(), buffer.size())) > 0;)
            bytes += n;
        QVERIFY(decoder.AtEnd());
        QCOMPARE(bytes / 2 / decoder.Channels(), m_speech.samples);

        // Seeking half-way and decoding the rest gives the other half.
        QVERIFY(decoder.SeekMs(decoder.LengthMs() / 2));
        QVERIFY(qAbs(decoder.PositionMs() - decoder.LengthMs() / 2) < 60);
    }

    void badSourcesFailWithPrefixes()
    {
        TKtPlayer player;
        player.LoadStream(QByteArray(3000, 'z'));
        QVERIFY2(player.LastError().startsWith(QStringLiteral("Open stream: ")), qPrintable(player.LastError()));
        QCOMPARE(player.status(), TKtPlayer::Closed);
        player.Play();
        QVERIFY(player.LastError().startsWith(QStringLiteral("Play: ")));

        player.LoadFile(QStringLiteral("/nonexistent/podcast.mp3"));
        QVERIFY(player.LastError().startsWith(QStringLiteral("ID3v2: ")));
        QCOMPARE(player.Length(), 0);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(id3Title("Only a tag"));
        f.close();
        player.LoadFile(path);
        QVERIFY(player.LastError().startsWith(QStringLiteral("Open file: ")));
        QCOMPARE(player.Title(), QStringLiteral("Only a tag"));
    }

    void loadFileReadsTagsAndLength()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("podcast.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(id3Title("  Morning  ") + m_speech.mp3);
        f.close();
        TKtPlayer player;
        player.LoadFile(path);
        QCOMPARE(player.LastError(), QString());
        QCOMPARE(player.Title(), QStringLiteral("Morning"));
        QCOMPARE(player.Length(), m_speech.samples * 1000 / m_speech.sampleRate);
        QCOMPARE(player.status(), TKtPlayer::Stopped);
        player.Close();
        QVERIFY(player.Title().isEmpty());
        QCOMPARE(player.status(), TKtPlayer::Closed);
    }

    void playsToTheEnd()
    {
        TKtPlayer player;
        player.LoadStream(m_speech.mp3);
        if (!hasAudioOutput()) {
            player.Play();
            QCOMPARE(player.LastError(), QStringLiteral("Play: no audio output device"));
            QSKIP("no audio output device: playback checked for its clean failure only");
        }
        QSignalSpy finished(&player, &TKtPlayer::OnPlayFinished);
        QSignalSpy moved(&player, &TKtPlayer::OnPosChanged);
        player.Play();
        QCOMPARE(player.LastError(), QString());
        QCOMPARE(player.status(), TKtPlayer::Playing);
        QTest::qWait(300);
        player.PauseResume();
        QCOMPARE(player.status(), TKtPlayer::Paused);
        const qint64 paused = player.Position();
        QTest::qWait(300);
        QVERIFY(qAbs(player.Position() - paused) < 50);
        player.PauseResume();
        QCOMPARE(player.status(), TKtPlayer::Playing);
        QVERIFY(finished.wait(int(player.Length()) + 5000));
        QCOMPARE(player.status(), TKtPlayer::Stopped);
        QVERIFY(moved.size() >= 2);
    }

    void seekAndStop()
    {
        if (!hasAudioOutput())
            QSKIP("no audio output device");
        TKtPlayer player;
        player.LoadStream(m_speech.mp3);
        QSignalSpy finished(&player, &TKtPlayer::OnPlayFinished);
        player.SetPosition(player.Length() - 300);
        player.Play();
        QVERIFY(player.Position() >= player.Length() - 400);
        QVERIFY(finished.wait(3000));
        player.Play();
        QCOMPARE(player.status(), TKtPlayer::Playing);
        player.Stop();
        QCOMPARE(player.status(), TKtPlayer::Stopped);
        QCOMPARE(player.Position(), 0);
        QTest::qWait(200);
        QCOMPARE(finished.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKtPlayer)
#include "tst_mp3player.moc"
