// The sample glossaries the program carries: each is a valid exchange file with real content.
#include "workspace/exchange.h"
#include "workspace/samples.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

class TestSamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everySampleIsAValidGlossary_data()
    {
        QTest::addColumn<int>("resource");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("pair");
        for (const SampleGlossary &s : sampleGlossaries()) {
            const QString target = s.key.section('|', 0, 0);
            QString native = s.key.section('|', 1, 1);
            if (native == "*")
                native = target;
            QTest::newRow(qPrintable(s.key)) << s.resource << target << native << s.key;
        }
        for (const ContributedGlossary &c : contributedGlossaries())
            QTest::newRow(qPrintable(c.actionName)) << c.resource << c.target << c.native << c.target + "|" + c.native;
    }
    void everySampleIsAValidGlossary()
    {
        QFETCH(int, resource);
        QFETCH(QString, target);
        QFETCH(QString, native);
        QFETCH(QString, pair);
        const QByteArray data = sampleGlossaryData(resource);
        QVERIFY2(!data.isEmpty(), "resource missing or damaged");
        QVERIFY(data.contains(QByteArray(QByteArray("langpair=\"") + pair.toUtf8() + "\"")));

        TransferList list;
        const int count = list.parseGlossaryData(data, {target, native, {}});
        QVERIFY2(count >= 150, qPrintable(QString::number(count)));
        // Every expression once, every one translated; a good share explained further.
        QSet<QString> expressions;
        int derived = 0, comments = 0, sentences = 0;
        for (const GlossaryEntry &item : list.items) {
            QVERIFY2(!item.translation.isEmpty(), qPrintable(item.expression));
            QVERIFY2(!expressions.contains(item.expression), qPrintable(item.expression));
            expressions.insert(item.expression);
            derived += !item.derived.isEmpty();
            comments += !item.comment.isEmpty();
            sentences += !item.sentences.isEmpty();
        }
        QVERIFY(derived >= count / 4);
        QVERIFY(comments >= count / 5);
        QVERIFY(sentences >= count / 2);
        QVERIFY(!list.items.front().author.isEmpty());
        // A learner of another pair cannot take it.
        TransferList other;
        QCOMPARE(other.parseGlossaryData(data, {"HU", "FR", {}}), int(kParseWrongLanguagePair));
    }

    void sampleTable()
    {
        QVERIFY(sampleExistsFor("EN"));
        QVERIFY(sampleExistsFor("DE"));
        QVERIFY(sampleExistsFor("ES"));
        QVERIFY(!sampleExistsFor("HU"));
        QVERIFY(!sampleExistsFor("en"));
        QCOMPARE(sampleResourceFor("EN", "DE"), 4001);
        QCOMPARE(sampleResourceFor("EN", "HU"), 4000); // the explained English sample
        QCOMPARE(sampleResourceFor("DE", "EN"), 4005);
        QCOMPARE(sampleResourceFor("ES", "ES"), 4006);
        QCOMPARE(sampleResourceFor("HU", "EN"), 0);
        QCOMPARE(contributedGlossaries().size(), size_t(3));
        QVERIFY(contributedGlossaries()[1].caption.endsWith(" (!)"));
        QVERIFY(!contributedGlossaries()[0].caption.endsWith(" (!)"));
    }

    void importPutsTheSampleIntoTheTransferFolder()
    {
        QTemporaryDir home;
        const QString transfer = home.filePath("Verbosaurian/Transfer");
        QString error;
        const QString path = importSampleGlossary("EN", "RU", 0, transfer, 123456, &error);
        QCOMPARE(QFileInfo(path).fileName(), QString("sample_glossary_EN_3456.vrx"));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(transfer).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), sampleGlossaryData(4002));
        // A contributed glossary by its resource.
        const QString contributed = importSampleGlossary("EN", "HU", 4102, transfer, 7, &error);
        QCOMPARE(QFileInfo(contributed).fileName(), QString("sample_glossary_EN_7.vrx"));
        // No sample for the pair: nothing is written and nothing is wrong.
        error.clear();
        QVERIFY(importSampleGlossary("HU", "EN", 0, transfer, 1, &error).isEmpty());
        QVERIFY(error.isEmpty());
        // A code that is not a plain language code never becomes part of a path.
        QVERIFY(importSampleGlossary("../EN", "EN", 4000, transfer, 1, &error).isEmpty());
        QCOMPARE(QDir(transfer).entryList(QDir::Files).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
