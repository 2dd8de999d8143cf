// The voice settings of the data module, the two voice slots and SpeakExpression.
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

    std::unique_ptr<TZefVoiceSlots> makeSlots()
    {
        return std::make_unique<TZefVoiceSlots>([this](int key) { return m_config.value(key); },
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
        QTest::newRow("installed, two voices") << "2" << "EN" << "kal" << "awb" << 2 << "kal" << "awb";
        QTest::newRow("installed, only the second") << " 2 " << "EN" << "" << "awb" << 2 << "awb" << "";
        QTest::newRow("installed, same twice") << "2" << "EN" << "kal" << "kal" << 2 << "kal" << "";
        QTest::newRow("installed, none") << "2" << "EN" << " " << "" << 0 << "" << "";
        QTest::newRow("files") << "1" << " EN " << "kal" << "" << 1 << "menuSpeaker_VoiceFile01_Caption"
                               << "menuSpeaker_VoiceFile02_Caption";
        QTest::newRow("files, language without voices") << "1" << "HU" << "kal" << "" << 0 << "" << "";
        QTest::newRow("files, lower-case language") << "1" << "en" << "" << "" << 0 << "" << "";
        QTest::newRow("not a number") << "abc" << "EN" << "kal" << "awb" << 0 << "" << "";
        QTest::newRow("unknown mode") << "7" << "EN" << "kal" << "awb" << 0 << "" << "";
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
        m_config = {{106, mode}, {102, language}, {108, first}, {109, second}};
        auto s = makeSlots();
        QSignalSpy download(s.get(), &TZefVoiceSlots::DownloadActionEnabledChanged);
        s->Voice1()->setChecked(true);
        s->LoadVoiceSettings();
        QCOMPARE(s->VoiceMode(), effectiveMode);
        QCOMPARE(s->FirstVoiceName(), slot0);
        QCOMPARE(s->SecondVoiceName(), slot1);
        QCOMPARE(s->TargetLanguageCode(), language.trimmed());
        QCOMPARE(s->Voice0()->isVisible(), !slot0.isEmpty());
        QCOMPARE(s->Voice1()->isVisible(), !slot1.isEmpty());
        QCOMPARE(s->Voice0()->text(), QStringLiteral("  ") + slot0 + QStringLiteral("  "));
        QVERIFY(s->Voice0()->isChecked());
        QCOMPARE(download.size(), 1);
        QCOMPARE(download.first().first().toBool(), effectiveMode == 1);
    }

    void installedVoiceOfTheCheckedSlot()
    {
        m_config = {{106, QStringLiteral("2")}, {102, QStringLiteral("EN")}, {108, QStringLiteral("First")},
                    {109, QStringLiteral("Second")}};
        auto s = makeSlots();
        TKtVoice voice(QStringLiteral("flite"));
        s->SetVoice(&voice);
        s->LoadVoiceSettings();
        s->Voice1()->setChecked(true);
        s->SpeakExpression(QStringLiteral("   "));
        QVERIFY(voice.LastError().isEmpty()); // blank: nothing spoken
        s->SpeakExpression(QStringLiteral(" dog "));
        QCOMPARE(voice.Voice(), QStringLiteral("Second"));
        QCOMPARE(voice.LastError(), QStringLiteral("Unknown SAPI Voice"));
        s->Voice0()->setChecked(true);
        s->SpeakExpression(QStringLiteral("dog"));
        QCOMPARE(voice.Voice(), QStringLiteral("First"));
    }

    void voiceFileOfTheCheckedSlot()
    {
        QTemporaryDir dir;
        QString language = QStringLiteral("EN");
        TZefVoiceCatalog catalog({dir.filePath(QStringLiteral("1.vrs")), dir.filePath(QStringLiteral("a")),
                                  [&language] { return language; }});
        QDir().mkpath(catalog.VoiceDir());
        const QByteArray one(32, 'a'), two(32, 'b');
        const auto write = [&](const QByteArray &name, const QByteArray &bytes) {
            QFile f(catalog.VoiceDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The second voice's file is of a version that is never played: its error shows
        // which file was chosen.
        write(one, test::MakeVoiceFile(QByteArray(100, '\0')));
        write(two, test::MakeVoiceFile("x", QStringLiteral("1.1")));
        catalog.Add(QStringLiteral("dog"));
        catalog.SetFiles(QStringLiteral("dog"), one + ',' + two);
        catalog.Add(QStringLiteral("cat"));

        m_config = {{106, QStringLiteral("1")}, {102, QStringLiteral("EN")}};
        auto s = makeSlots();
        TKtVoice voice(QStringLiteral("flite"));
        s->SetVoice(&voice);
        s->SetCatalog(&catalog);
        s->LoadVoiceSettings();
        s->Voice1()->setChecked(true);
        s->SpeakExpression(QStringLiteral("dog"));
        QCOMPARE(voice.LastError(), QStringLiteral("Voice: Unsupported version"));
        s->Voice0()->setChecked(true);
        s->SpeakExpression(QStringLiteral("dog"));
        QVERIFY2(voice.LastError().startsWith(QStringLiteral("Play: Open stream: ")), qPrintable(voice.LastError()));

        // Not downloaded: silent.
        voice.PlayVoiceStream(QByteArray()); // leaves an error behind
        const QString before = voice.LastError();
        s->SpeakExpression(QStringLiteral("cat"));
        QCOMPARE(voice.LastError(), before);
    }
};

QTEST_MAIN(TestVoiceSlots)
#include "tst_voiceslots.moc"
