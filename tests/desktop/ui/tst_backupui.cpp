/*
 * Tests the backup and restore commands against a data folder and a standard-paths home kept
 * inside a temporary directory. Each call gets a BackupEnvironment that points at the shared
 * NamedValues, counts reloads of the learning state, and answers file dialogs from a queue while
 * recording each request. Popups are captured by PopupTestHook, with queued answers standing in
 * for the user. A backup made on a fresh installation is restored after a note is added, and
 * broken files have to leave the data and the cursor as they were.
 */
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "desktop/ui/backupui.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/popupdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace verbo;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a comparison fails instead of the
    // test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a void helper only returns from the helper, but the failure is still recorded for
    // the running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestBackupUi : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    NamedValues m_values;
    int m_reloads = 0;
    // The queue is consumed from the front, one answer for each dialog the code asks for.
    QStringList m_answers; // the file dialogs' next answers ("" cancels)
    QList<BackupDialogRequest> m_asked;

    BackupEnvironment env()
    {
        BackupEnvironment e;
        e.values = &m_values;
        e.versionText = QStringLiteral("1.0.0.1");
        e.reloadLearningState = [this] { ++m_reloads; };
        // The parent widget is ignored; each request is kept for checking and answered from the
        // queue, and an empty queue also counts as a cancel.
        e.chooseFile = [this](QWidget *, const BackupDialogRequest &r) {
            m_asked.append(r);
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        };
        return e;
    }
    // Gives the path that resolvePaths stored under the given name.
    QString data(const char *name) const { return m_values.getValue(QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode and XDG_DATA_HOME move the standard locations into the temporary folder, away
        // from the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg")).toUtf8());
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        resolvePaths(m_values, m_tmp.filePath(QStringLiteral("data")));
        // The data paths are resolved before the folders are made, since ensureFolders reads them
        // from the same values.
        QVERIFY(ensureFolders(m_values));
    }
    void init()
    {
        // The popup history, the queues and the reload count are reset before each test so that
        // counts start from zero.
        PopupTestHook::clear();
        m_answers.clear();
        m_asked.clear();
        m_reloads = 0;
    }

    void backupThenRestore()
    {
        // A fresh installation: the data files are made, the dialog proposes today's name.
        const QString file = m_tmp.filePath(QStringLiteral("mine"));
        m_answers.append(file + QStringLiteral(".vrb"));
        QVERIFY(runBackup(nullptr, env()));
        // The backup first creates the glossary and learning files that a fresh installation
        // lacks.
        QVERIFY(QFile::exists(data(names::MyGlossary)));
        QVERIFY(QFile::exists(data(names::MyLearn)));
        const BackupDialogRequest asked = m_asked.value(0);
        QVERIFY(asked.save);
        QCOMPARE(asked.proposedName,
                 QStringLiteral("backup_%1.vrb").arg(QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
        QCOMPARE(asked.caption, QStringLiteral("Save As"));
        QCOMPARE(asked.filter, QStringLiteral("Verbosaurian Backup (*.vrb)"));
        const QByteArray backup = readFile(file + QStringLiteral(".vrb"));
        // The file starts with a little-endian 32-bit 3 followed by the three letters "vrb", seven
        // bytes in all.
        QVERIFY(backup.startsWith(QByteArray("\x03\x00\x00\x00vrb", 7)));
        // the finished backup is confirmed with its file name and size
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history().value(0).kind, PopupKind::Information);
        QCOMPARE(PopupTestHook::history().value(0).text,
                 QStringLiteral("The backup is saved: mine.vrb (%1).").arg(QLocale().formattedDataSize(backup.size())));
        // No override cursor may be left behind after the work is done.
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // The restore asks first, naming the backup; Cancel leaves everything as it is.
        writeFile(data(names::NoteDir) + QStringLiteral("/0000000000000001"), "later");
        PopupTestHook::clear();
        m_answers.append(file + QStringLiteral(".vrb"));
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        // The question is answered Cancel, so restoring returns false and touches nothing.
        QVERIFY(!runRestore(nullptr, env()));
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history().value(0).kind, PopupKind::Question);
        QVERIFY(
            PopupTestHook::history().value(0).text.startsWith(QStringLiteral("Restore the backup mine.vrb made on ")));
        QVERIFY(QFile::exists(data(names::NoteDir) + QStringLiteral("/0000000000000001")));
        // A cancelled restore must not reload the learning state.
        QCOMPARE(m_reloads, 0);

        // Yes: a note written after the backup is gone after restoring it.
        PopupTestHook::clear();
        m_answers.append(file + QStringLiteral(".vrb"));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QVERIFY(runRestore(nullptr, env()));
        QCOMPARE(PopupTestHook::history().value(0).kind, PopupKind::Question);
        QCOMPARE(PopupTestHook::history().value(1).text, QStringLiteral("Restore done"));
        QCOMPARE(PopupTestHook::history().value(1).kind, PopupKind::Information);
        QCOMPARE(m_reloads, 1);
        // The restore replaces the note folder instead of merging into it, so the note written
        // after the backup is removed.
        QVERIFY(!QFile::exists(data(names::NoteDir) + QStringLiteral("/0000000000000001")));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void cancelledDialogsDoNothing()
    {
        // An empty answer cancels the file dialog; neither command then shows any popup or reloads
        // anything.
        m_answers.append(QString());
        QVERIFY(!runBackup(nullptr, env()));
        m_answers.append(QString());
        QVERIFY(!runRestore(nullptr, env()));
        QVERIFY(PopupTestHook::history().isEmpty());
        QCOMPARE(m_reloads, 0);
    }

    void programDialogAddsTheExtension()
    {
        BackupEnvironment e = env();
        // Without a chooseFile function the command uses the program's own file dialog, fed here
        // through FileDialogTestHook.
        e.chooseFile = nullptr;
        FileDialogTestHook::clear();
        FileDialogTestHook::queueFileName(m_tmp.filePath(QStringLiteral("typed")));
        QVERIFY(runBackup(nullptr, e));
        // The name typed without an extension is saved with ".vrb" added.
        QVERIFY(QFile::exists(m_tmp.filePath(QStringLiteral("typed.vrb"))));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray good(4, '\0');
        qToLittleEndian(qint32(3), good.data());
        // This is the same seven-byte header that backupThenRestore checks, so the second case
        // gets past it and fails on what follows.
        good += "vrb";
        // A file without the header is rejected with "Restore failed".
        QTest::newRow("not a backup") << QByteArray("<?xml version=\"1.0\"?>") << QStringLiteral("Restore failed");
        QTest::newRow("broken entry") << good +
                                             QByteArray("\x03\0\0\0"
                                                        "1.0",
                                                        7) +
                                             QByteArray(8, '\0') + QByteArray("\x01\0\0\0\x02", 5) +
                                             QByteArray("\x05\0\0\0"
                                                        "0.vrs",
                                                        9) +
                                             QByteArray("\xff\xff\xff\x7f", 4)
                                      << QStringLiteral("Error occurred.");
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = m_tmp.filePath(QStringLiteral("broken.vrb"));
        writeFile(file, bytes);
        const QByteArray glossary = readFile(data(names::MyGlossary));
        m_answers.append(file);
        // The question is answered Yes, so the restore goes past it and reaches the broken data.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QVERIFY(!runRestore(nullptr, env()));
        // Only the beginning of the last popup's text is compared.
        QVERIFY(PopupTestHook::history().last().text.startsWith(message));
        QCOMPARE(PopupTestHook::history().last().kind, PopupKind::Error);
        // The glossary must stay byte for byte as it was before the failed restore.
        QCOMPARE(readFile(data(names::MyGlossary)), glossary);
        QCOMPARE(m_reloads, 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestBackupUi)
#include "tst_backupui.moc"
