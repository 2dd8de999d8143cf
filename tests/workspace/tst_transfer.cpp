// The glossary jobs of the transfer folder.
#include "core/glossary.h"
#include "workspace/exchange.h"
#include "workspace/transfer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

// The learner used throughout: EN target, HU native, named "Me". The same {target, native, name}
// order is used by the brace lists passed to parseGlossaryData.
const ExchangeUser kUser{QStringLiteral("EN"), QStringLiteral("HU"), QStringLiteral("Me")};

// A failing QVERIFY here fails the test but only returns from put(), so the caller carries on with
// a missing file.
void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Builds an exchange file for a pair like "EN|HU". Each translation is the upper-cased expression,
// the author is "Friend", and a "*" native becomes the target, so "EN|*" is written for EN and EN.
QByteArray exported(const QString &pair, const QStringList &expressions)
{
    std::vector<GlossaryEntry> items;
    for (const QString &e : expressions) {
        GlossaryEntry r;
        r.expression = e;
        r.translation = e.toUpper();
        items.push_back(r);
    }
    const QString target = pair.section('|', 0, 0);
    const QString native = pair.section('|', 1, 1);
    return glossaryFileText(items, nullptr, {target, native == "*" ? target : native, "Friend"}, 45000);
}

// Keeps what follows the first ']', so "[Vocabulary Messages]msgCorruptedFile" becomes
// "msgCorruptedFile" and the log compares against bare keys.
QString messageText(const QString &key) { return key.section(']', 1); }

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void scanReadsEveryFileLogsFailuresAndEmptiesTheFolder()
    {
        QTemporaryDir home;
        const QString dir = home.filePath("Transfer");
        QVERIFY(QDir().mkpath(dir));
        put(dir + "/a_good.vrx", exported("EN|HU", {"one", "two"}));
        put(dir + "/b_copy.vrx", exported("EN|HU", {"two", "three"})); // "two" is listed once
        // The upper-case extension must still be matched. The file declares EN for both sides, and
        // its entry is expected to be taken by the EN|HU learner.
        put(dir + "/c_star.VRX", exported("EN|*", {"four"}));
        put(dir + "/d_foreign.vrx", exported("HU|EN", {"x"}));
        // The text breaks off inside its first tag.
        put(dir + "/e_broken.vrx", "<verbosaurian_glossary");
        put(dir + "/f_empty.vrx", exported("EN|HU", {}));
        put(dir + "/note.vrn", "not a glossary");
        QVERIFY(QDir().mkpath(dir + "/folder.vrx"));

        TransferList list;
        const TransferScan scan = scanTransferFolderGlossaries(dir, kUser, list, messageText);
        // 6 counts the files a_ to f_, whether they succeeded or failed; note.vrn and the
        // folder.vrx directory are excluded.
        QCOMPARE(scan.filesFound, 6);
        QStringList expressions;
        for (const GlossaryEntry &item : list.items)
            expressions << item.expression;
        // Entries come in file-name order, and within a file in written order. The repeated "two"
        // from b_copy is dropped, and failed files contribute nothing.
        QCOMPARE(expressions, QStringList({"one", "two", "three", "four"}));
        // Only failures are logged, one "name: key" line each, ended by CRLF and in file-name
        // order.
        QCOMPARE(scan.errorLog, QString("d_foreign.vrx: msgInappropriateLanguagePair\r\n"
                                        "e_broken.vrx: msgCorruptedFile\r\n"
                                        "f_empty.vrx: msgEmptyImportFile\r\n"));
        // Every exchange file is gone, whatever the learner chooses next; nothing else is.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList({"note.vrn"}));
        QVERIFY(QDir(dir + "/folder.vrx").exists());
        // The check matches by extension, so the leftover note.vrn still counts as waiting for
        // "vrn" but nothing is waiting for "vrx".
        QVERIFY(!transferFilesWaiting(dir, "vrx"));
        QVERIFY(transferFilesWaiting(dir, "vrn"));
    }

    void emptyOrMissingFolder()
    {
        QTemporaryDir home;
        const QString dir = home.filePath("new/Transfer");
        TransferList list;
        const TransferScan scan = scanTransferFolderGlossaries(dir, kUser, list, messageText);
        QCOMPARE(scan.filesFound, 0);
        QVERIFY(scan.errorLog.isEmpty());
        // Scanning a folder that does not exist yet reports no files and no errors, and leaves the
        // folder created.
        QVERIFY(QDir(dir).exists()); // created on the way
    }

    void linksAreRemovedButNotTheirTargets()
    {
        QTemporaryDir home;
        const QString dir = home.filePath("Transfer");
        QVERIFY(QDir().mkpath(dir));
        const QString outside = home.filePath("precious.vrx");
        put(outside, exported("EN|HU", {"kept"}));
        // The link inside the folder points at a glossary outside it.
        QVERIFY(QFile::link(outside, dir + "/link.vrx"));
        TransferList list;
        scanTransferFolderGlossaries(dir, kUser, list, messageText);
        // The linked file's one entry is read like any other.
        QCOMPARE(int(list.items.size()), 1);
        QVERIFY(QFile::exists(outside));
        QVERIFY(!QFileInfo(dir + "/link.vrx").isSymLink());
    }

    void selectedItemsAreMerged()
    {
        TransferList list;
        // The count returned equals the number of entries in the file.
        QCOMPARE(list.parseGlossaryData(exported("EN|HU", {"a", "b", "c"}), kUser), 3);
        Glossary glossary;
        // Indices are taken in the order given, and 99 lies past the three entries. The expected
        // result is "c" then "a", with the out-of-range index adding nothing.
        mergeSelected(glossary, list, {2, 0, 99});
        QCOMPARE(glossary.size(), 2);
        QCOMPARE(glossary.at(0).expression, QString("c"));
        QCOMPARE(glossary.at(1).expression, QString("a"));
        // The merged entry keeps the author read from the file, not the learner's name.
        QCOMPARE(glossary.at(1).author, QString("Friend"));
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
