// A restore cut short by the end of the program is undone when the program starts again,
// before any data file is read, and the learner is told once.
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "desktop/backupfile.h"
#include "desktop/restorekeeper.h"
#include "support/applicationfixture.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QtTest>

using namespace verbo;

class TestRestoreRecovery : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;

private Q_SLOTS:
    void cleanup()
    {
        PopupTestHook::clear();
        m_app.stop();
        QDir(appDataFolder()).removeRecursively();
    }

    void unfinishedRestoreIsUndoneBeforeTheFilesAreRead()
    {
        NamedValues values;
        resolvePaths(values);
        ensureFolders(values);
        const BackupPaths paths = BackupPaths::fromValues(values);
        QVERIFY(ensureBackupDataFiles(paths));
        // The learner's configuration: interface in Spanish.
        {
            Config config(values);
            config.setConfigDefaults();
            config.setConfigText(kCfgInterfaceLanguage, QStringLiteral("ES"));
            QVERIFY(config.saveConfig());
        }
        const QByteArray glossary = [&] {
            QFile f(paths.glossary);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // A restore that had begun writing when the program ended.
        {
            RestoreKeeper keeper(paths);
            QString error;
            QVERIFY(keeper.keep({QStringLiteral("0.vrs")}, &error));
            QVERIFY(keeper.startWriting(&error));
            QVERIFY(writeFileAtomically(paths.glossary, "half a glossary"));
        }

        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        m_app.start();
        QFile f(paths.glossary);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), glossary);
        QCOMPARE(QDir(paths.appDir).entryList({QStringLiteral("restore-kept-*")}, QDir::Dirs), QStringList());

        // Told once, in the learner's language, when the start-up is over.
        QTRY_COMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history().first().kind, PopupKind::Information);
        QCOMPARE(PopupTestHook::history().first().text, localText(QStringLiteral("[Backup Messages]msgRestoreUndone")));
        QVERIFY(PopupTestHook::history().first().text.startsWith(QStringLiteral("La última")));
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 1);
    }

    void aNormalStartSaysNothing()
    {
        m_app.start();
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 0);
    }
};

QTEST_MAIN(TestRestoreRecovery)
#include "tst_restorerecovery.moc"
