// The voice catalog of the running program writes in the background; whoever needs its
// file on disk (backup, the end of the process) waits for the write through the application.
#include "core/backgroundsaver.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "speech/voicecatalog.h"
#include "support/applicationfixture.h"

#include <QtTest>

using namespace verbo;

class TestVoiceCatalogFlush : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_data;

    QString catalogPath() const { return m_data->values().getValue(QLatin1String(names::MyVoiceCatalog)); }

    // The texts stored in the catalog file right now.
    QStringList storedTexts() const
    {
        FileHeader header;
        std::vector<VoiceCatalogEntry> entries;
        loadVoiceCatalogFile(catalogPath(), header, entries, true);
        QStringList texts;
        for (const VoiceCatalogEntry &e : entries)
            texts.append(e.text);
        return texts;
    }

    // A catalog large enough that writing it takes a while, then a running application.
    void startWithLargeCatalog()
    {
        NamedValues values;
        resolvePaths(values);
        ensureFolders(values);
        std::vector<VoiceCatalogEntry> entries;
        for (int i = 0; i < 60000; ++i)
            entries.push_back({QStringLiteral("expression number %1").arg(i), "EN", {}, 0});
        FileHeader header = newHeader(kKindVoiceCatalog);
        QVERIFY(saveVoiceCatalogFile(values.getValue(QLatin1String(names::MyVoiceCatalog)), header, entries));
        Config config(values);
        config.setConfigDefaults();
        config.setConfigText(kCfgTargetLanguage, QStringLiteral("EN"));
        QVERIFY(config.saveConfig());

        m_data.start();
        QVERIFY(m_data->voiceCatalog());
        QCOMPARE(m_data->voiceCatalog()->entries().size(), entries.size());
    }

private Q_SLOTS:
    void cleanup()
    {
        m_data.stop();
        QDir(appDataFolder()).removeRecursively();
    }

    void flushSavesWaitsForTheCatalog()
    {
        startWithLargeCatalog();
        QVERIFY(m_data->voiceCatalog()->add(QStringLiteral("brand new")));
        QVERIFY(m_data->flushSaves());
        QCOMPARE(storedTexts().size(), 60001);
        QCOMPARE(storedTexts().last(), QStringLiteral("brand new"));
    }

    void theExitPathWaitsForTheCatalog()
    {
        startWithLargeCatalog();
        QVERIFY(m_data->voiceCatalog()->markSent(QStringLiteral("expression number 5")));
        QVERIFY(m_data->voiceCatalog()->add(QStringLiteral("written at exit")));
        // What SessionWindow::exitNow runs before the process ends without unwinding.
        BackgroundSaver::flushAll();
        QCOMPARE(storedTexts().last(), QStringLiteral("written at exit"));
    }

    void aFailedWriteIsReported()
    {
        startWithLargeCatalog();
        QVERIFY(QFile::remove(catalogPath()));
        QVERIFY(QDir().mkpath(catalogPath())); // a folder where the file belongs
        QVERIFY(m_data->voiceCatalog()->add(QStringLiteral("cannot be written")));
        QVERIFY(!m_data->flushSaves());
        QVERIFY(!m_data->voiceCatalog()->lastSaveError().isEmpty());
    }
};

QTEST_MAIN(TestVoiceCatalogFlush)
#include "tst_voicecatalogflush.moc"
