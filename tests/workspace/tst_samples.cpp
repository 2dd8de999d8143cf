// The sample glossaries the program carries: each is a valid exchange file with real content.
#include "workspace/exchange.h"
#include "workspace/samples.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

// Registering SampleKind as a metatype lets sampleForAPair_data use it as a column type and lets
// sampleForAPair read it back with QFETCH.
Q_DECLARE_METATYPE(verbo::SampleKind)

class TestSamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In test mode QStandardPaths hands out test-specific locations, so nothing these tests write
    // can land in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // One row per built-in sample and one per contributed glossary: the resource to load, the
    // learner's target and native codes, and the langpair text the file must declare.
    void everySampleIsAValidGlossary_data()
    {
        QTest::addColumn<int>("resource");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("pair");
        for (const SampleGlossary &s : sampleGlossaries()) {
            // The key is "TARGET|NATIVE" and section() cuts it at the bar. A key such as "ES|*"
            // gives target ES and native ES, because "*" stands for the target language itself.
            const QString target = s.key.section('|', 0, 0);
            QString native = s.key.section('|', 1, 1);
            if (native == "*")
                native = target;
            QTest::newRow(qPrintable(s.key)) << s.resource << target << native << s.key;
        }
        // Contributed glossaries have no key, so their pair is built from target and native, and
        // each row is named after the glossary's action name.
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
        // This is a byte search rather than a parse. The attribute must appear literally with
        // double quotes, e.g. langpair="EN|HU".
        QVERIFY(data.contains(QByteArray(QByteArray("langpair=\"") + pair.toUtf8() + "\"")));

        TransferList list;
        const int count = list.parseGlossaryData(data, {target, native, {}});
        // A sample must hold at least 150 entries, and the failure message shows the count
        // actually read.
        QVERIFY2(count >= 150, qPrintable(QString::number(count)));
        // Every expression once, every one translated; a good share explained further.
        QSet<QString> expressions;
        // These count the entries that have derived forms, a comment and example sentences. Each
        // bool adds 0 or 1.
        int derived = 0, comments = 0, sentences = 0;
        for (const GlossaryEntry &item : list.items) {
            QVERIFY2(!item.translation.isEmpty(), qPrintable(item.expression));
            QVERIFY2(!expressions.contains(item.expression), qPrintable(item.expression));
            expressions.insert(item.expression);
            derived += !item.derived.isEmpty();
            comments += !item.comment.isEmpty();
            sentences += !item.sentences.isEmpty();
        }
        // The thresholds use integer division. With 200 entries at least 50 must have derived
        // forms, 40 comments and 100 sentences.
        QVERIFY(derived >= count / 4);
        QVERIFY(comments >= count / 5);
        QVERIFY(sentences >= count / 2);
        QVERIFY(!list.items.front().author.isEmpty());
        // A learner of another pair cannot take it.
        TransferList other;
        // The same bytes parsed for a JA|KO learner must be refused as a whole, with the
        // wrong-pair code and not a count.
        QCOMPARE(other.parseGlossaryData(data, {"JA", "KO", {}}), int(kParseWrongLanguagePair));
    }

    // Rows with a translated sample, rows with an explained one, and rows with no sample. A
    // missing sample is expected as resource 0 and kind None.
    void sampleForAPair_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("native");
        QTest::addColumn<int>("resource");
        QTest::addColumn<SampleKind>("kind");
        const SampleKind translated = SampleKind::Translations, explained = SampleKind::Explanations;
        QTest::newRow("EN|HU translated") << "EN"
                                          << "HU" << 4215 << translated;
        QTest::newRow("HU|EN translated") << "HU"
                                          << "EN" << 4251 << translated;
        QTest::newRow("EN|ES translated") << "EN"
                                          << "ES" << 4213 << translated;
        QTest::newRow("ES|DE translated") << "ES"
                                          << "DE" << 4232 << translated;
        QTest::newRow("IT|FR translated") << "IT"
                                          << "FR" << 4264 << translated;
        QTest::newRow("FR|IT translated") << "FR"
                                          << "IT" << 4246 << translated;
        QTest::newRow("EN|RU translated") << "EN"
                                          << "RU" << 4002 << translated;
        QTest::newRow("EN|JA explained") << "EN"
                                         << "JA" << 4000 << explained;
        QTest::newRow("DE|RU explained") << "DE"
                                         << "RU" << 4004 << explained;
        QTest::newRow("ES|ES explained") << "ES"
                                         << "ES" << 4006 << explained;
        QTest::newRow("FR|RU none") << "FR"
                                    << "RU" << 0 << SampleKind::None;
        QTest::newRow("HU|HU none") << "HU"
                                    << "HU" << 0 << SampleKind::None;
        // Lower-case codes find nothing even though EN|HU has a sample, so the lookup expects the
        // exact upper-case codes.
        QTest::newRow("lower case none") << "en"
                                         << "hu" << 0 << SampleKind::None;
    }
    void sampleForAPair()
    {
        QFETCH(QString, target);
        QFETCH(QString, native);
        QFETCH(int, resource);
        QFETCH(SampleKind, kind);
        // Both lookups are checked on each row, so resource and kind must agree: a non-zero
        // resource never pairs with None here.
        QCOMPARE(sampleResourceFor(target, native), resource);
        QCOMPARE(sampleKindFor(target, native), kind);
    }

    void contributedCaptions()
    {
        // Exactly three contributed glossaries are expected. Of the first two, only the second
        // carries the " (!)" caption suffix.
        QCOMPARE(contributedGlossaries().size(), size_t(3));
        QVERIFY(contributedGlossaries()[1].caption.endsWith(" (!)"));
        QVERIFY(!contributedGlossaries()[0].caption.endsWith(" (!)"));
    }

    // Every pair of the six languages has its translated sample, and the two directions of a
    // pair are the same table read both ways: the translation of one is the other's expression.
    void translatedSamplesReadBothWays()
    {
        const QStringList languages = sampleLanguages();
        QCOMPARE(languages.size(), 6);
        QSet<int> resources;
        for (const QString &a : languages)
            for (const QString &b : languages) {
                // A plain QString comparison; it skips a language paired with itself and the
                // reversed order, which is handled inside the same pass through ab and ba.
                if (a >= b)
                    continue;
                const int ab = sampleResourceFor(a, b), ba = sampleResourceFor(b, a);
                QCOMPARE(sampleKindFor(a, b), SampleKind::Translations);
                QCOMPARE(sampleKindFor(b, a), SampleKind::Translations);
                // Each direction has its own resource, and neither may already belong to an
                // earlier pair.
                QVERIFY(!resources.contains(ab) && !resources.contains(ba) && ab != ba);
                resources << ab << ba;
                TransferList forward, backward;
                // Each direction is parsed for its own learner. A wrong pair would return the
                // refusal code, which is not ≥ 150.
                QVERIFY(forward.parseGlossaryData(sampleGlossaryData(ab), {a, b, {}}) >= 150);
                QVERIFY(backward.parseGlossaryData(sampleGlossaryData(ba), {b, a, {}}) >= 150);
                // The two lists must have equal size and be index-aligned: entry i of one
                // direction is entry i of the other with its sides swapped.
                QCOMPARE(forward.items.size(), backward.items.size());
                QSet<QString> translations;
                int derived = 0;
                for (size_t i = 0; i < forward.items.size(); ++i) {
                    const GlossaryEntry &f = forward.items[i], &r = backward.items[i];
                    QCOMPARE(f.translation, r.expression);
                    QCOMPARE(r.translation, f.expression);
                    translations.insert(f.translation);
                    derived += !f.derived.isEmpty();
                }
                // Real translations, not one text repeated or the expression copied.
                QVERIFY2(translations.size() > int(forward.items.size()) * 9 / 10, qPrintable(a + b));
                QVERIFY2(derived >= int(forward.items.size()) / 2, qPrintable(a + b));
            }
        // 15 pairs × 2 directions = 30 distinct resources.
        QCOMPARE(resources.size(), 30);
        // No translated sample takes the number of another built-in glossary.
        for (const ContributedGlossary &c : contributedGlossaries())
            QVERIFY(!resources.contains(c.resource));
        // These are the ids sampleForAPair expects for EN|JA, EN|RU, DE|RU and ES|ES, and none of
        // the 30 may reuse them.
        for (int old : {4000, 4002, 4004, 4006})
            QVERIFY(!resources.contains(old));
    }

    void importPutsTheSampleIntoTheTransferFolder()
    {
        // QTemporaryDir deletes itself at the end of the test. The Transfer path under it is not
        // created here, so importSampleGlossary must make it for the file to appear.
        QTemporaryDir home;
        const QString transfer = home.filePath("Verbosaurian/Transfer");
        QString error;
        const QString path = importSampleGlossary("EN", "RU", 0, transfer, 123456, &error);
        QCOMPARE(QFileInfo(path).fileName(), QString("sample_glossary_EN_3456.vrx"));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(transfer).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The written file must be a byte-for-byte copy of the resource.
        QCOMPARE(file.readAll(), sampleGlossaryData(4002));
        // A contributed glossary by its resource.
        const QString contributed = importSampleGlossary("EN", "HU", 4102, transfer, 7, &error);
        QCOMPARE(QFileInfo(contributed).fileName(), QString("sample_glossary_EN_7.vrx"));
        // No sample for the pair: nothing is written and nothing is wrong.
        error.clear();
        // FR|RU has no sample (kind None in sampleForAPair). An empty path with an empty error
        // means nothing to do rather than a failure.
        QVERIFY(importSampleGlossary("FR", "RU", 0, transfer, 1, &error).isEmpty());
        QVERIFY(error.isEmpty());
        // A code that is not a plain language code never becomes part of a path.
        QVERIFY(importSampleGlossary("../EN", "EN", 4000, transfer, 1, &error).isEmpty());
        // Only the two successful imports left files. Neither the FR|RU call nor the "../EN" call
        // wrote anything into the folder.
        QCOMPARE(QDir(transfer).entryList(QDir::Files).size(), 2);
    }
};

// QTEST_GUILESS_MAIN runs the test class under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
