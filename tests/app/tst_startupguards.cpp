// What the start-up does before the learner sees anything: every data file it reads that
// turns out damaged is named once (also under another data password), and what writes
// cut short left behind is cleared away.
#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "support/applicationfixture.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"

#include <QtTest>

using namespace verbo;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folders are made first, so files can be planted in folders the start-up has not
    // yet created; a failed QVERIFY here leaves only this helper, and the test records the
    // failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestStartupGuards : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    NamedValues m_values;

    QString data(const char *name) const { return m_values.getValue(QLatin1String(name)); }

private Q_SLOTS:
    // Runs before each test: paths are resolved and the folders made, so data() and writeFile()
    // can be used before the application starts, and the popup history begins empty.
    void init()
    {
        resolvePaths(m_values);
        QVERIFY(ensureFolders(m_values));
        PopupTestHook::clear();
    }
    void cleanup()
    {
        PopupTestHook::clear();
        // The application stops before its data folder is removed, so nothing it still writes
        // lands in the next test.
        m_app.stop();
        QDir(appDataFolder()).removeRecursively();
    }

    void damagedFileIsNamedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // A fixed filler followed by text, long enough not to pass for a short or empty file, and
        // no valid data file of any kind.
        const QByteArray noise = QByteArray(3000, '\x5a') + "not a data file";
        QTest::newRow("configuration") << names::MyConfig << noise;
        QTest::newRow("learning state") << names::MyLearn << noise;
        QTest::newRow("voice catalog") << names::MyVoiceCatalog << noise;
        // A learning file written under another data password (VERBOSAURIAN_DATA_PASSWORD).
        RecordStream learn;
        writeHeader(learn, newHeader(kKindLearnDays));
        writeHeader(learn, newHeader(kKindLearnItems));
        QByteArray other;
        packData(learn.data(), &other, "another password");
        QTest::newRow("learning state under another password") << names::MyLearn << other;
    }
    void damagedFileIsNamedOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = m_values.getValue(name);
        writeFile(path, bytes);
        // Answers the error popup in advance so the start-up is not held waiting for the learner.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        m_app.start();
        // Waits for the first popup, then a short pause shows no second one follows.
        QTRY_COMPARE(PopupTestHook::history().size(), 1);
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 1);
        const PopupTestHook::Record shown = PopupTestHook::history().first();
        QCOMPARE(shown.kind, PopupKind::Error);
        QCOMPARE(shown.text, QStringLiteral("The data file is corrupted: ") + QFileInfo(path).fileName());

        // What could not be read is kept aside, not overwritten, when the state is saved.
        if (name == QLatin1String(names::MyLearn)) {
            QVERIFY(m_app->saveLearningState());
            const QStringList aside =
                QDir(data(names::AppDir)).entryList({QStringLiteral("6.vrs.damaged-*")}, QDir::Files);
            QCOMPARE(aside.size(), 1);
            QCOMPARE(readFile(data(names::AppDir) + QLatin1Char('/') + aside.first()), bytes);
        }
    }

    void aSoundStartNamesNothing()
    {
        m_app.start();
        QTest::qWait(50);
        QCOMPARE(PopupTestHook::history().size(), 0);
    }

    void leftoversOfCutShortWritesGoAtStart()
    {
        const QString app = data(names::AppDir);
        // Each leftover is a dot-named ".tmp-" file with a suffix in the app, note or book folder.
        const QStringList leftovers = {app + "/.0.vrs.tmp-Ab12Cd", app + "/.6.vrs.tmp-Ef34Gh",
                                       data(names::NoteDir) + "/.000000000000001A.tmp-Ij56Kl",
                                       data(names::BookDir) + "/.0000000000000002.tmp-Mn78Op"};
        // These must stay: a ".tmp" name without a suffix, a normal note file, and a ".tmp-" file
        // in the transfer folder, which the clearing leaves alone.
        const QStringList others = {app + "/.0.vrs.tmp", data(names::NoteDir) + "/000000000000001A",
                                    data(names::TransferDir) + "/.w_1.vrx.tmp-Qr90St"};
        for (const QString &f : leftovers + others)
            writeFile(f, "half");
        m_app.start();
        for (const QString &f : leftovers)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        for (const QString &f : others)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
    }
};

QTEST_MAIN(TestStartupGuards)
#include "tst_startupguards.moc"
