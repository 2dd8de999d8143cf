#include "core/publicinfo.h"
#include "core/randomsource.h"
#include "core/updatedocument.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

namespace {

const QByteArray kDocument = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                             "<verbosaurian extra=\"kept\">"
                             "<application version=\"1.2.0.0\" filesize=\"1234\" sha256=\""
                             "ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef0123456789\">"
                             "<url> https://a.example/setup.deb </url><url>https://b.example/setup.deb</url>"
                             "</application>"
                             "<news timestamp=\"20260101120000\"/><other>text</other></verbosaurian>";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestUpdateDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queryCarriesTheLanguagePair_data()
    {
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lng");
        QTest::newRow("both") << "HU"
                              << "EN"
                              << "HUEN";
        QTest::newRow("empty target") << "HU"
                                      << ""
                                      << "HU**";
        QTest::newRow("trimmed") << " es "
                                 << "EN "
                                 << "esEN";
        QTest::newRow("three letters") << "ENG"
                                       << "X"
                                       << "****";
    }
    void queryCarriesTheLanguagePair()
    {
        QFETCH(QString, native);
        QFETCH(QString, target);
        QFETCH(QString, lng);
        ServiceQuery q{4294967296ull, 77, 1001, native, target};
        QCOMPARE(serviceRequestPath(QStringLiteral("getnews"), q),
                 QStringLiteral("/update/usercenter.php?getnews&uid=4294967296&u=77&ver=1001&lng=") + lng);
    }

    void documentNeedsItsNewsElement()
    {
        QVERIFY(inspectUpdateDocument(kDocument).ok);
        QCOMPARE(inspectUpdateDocument(kDocument).newsTimestamp, QStringLiteral("20260101120000"));
        QVERIFY(!inspectUpdateDocument("<u><application version=\"2\"/></u>").ok);
        QVERIFY(!inspectUpdateDocument("<u><news").ok);
        QVERIFY(!inspectUpdateDocument("").ok);
        QVERIFY(stampUpdateDocument("<u><application/></u>", "1", "2").isEmpty());
        // a news element without a time stamp is a document all the same
        QCOMPARE(inspectUpdateDocument("<u><news/></u>").newsTimestamp, QString());
    }

    void storedDocumentIsStampedAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("update.xml"));
        const QByteArray stored =
            stampUpdateDocument(kDocument, QStringLiteral("20260202101010"), QStringLiteral("20260101130000"));
        QVERIFY(stored.contains("extra=\"kept\""));
        QVERIFY(stored.contains("<other>text</other>"));
        QVERIFY(stored.contains("encoding=\"UTF-8\""));
        QVERIFY(writeFile(path, stored));
        UpdateOffer offer;
        QVERIFY(readUpdateDocument(path, &offer));
        QCOMPARE(offer.info.downloaded, QByteArray("20260202101010"));
        QCOMPARE(offer.info.version, QByteArray("1.2.0.0"));
        QCOMPARE(offer.info.fileSize, 1234);
        QCOMPARE(offer.urls, (QStringList{"https://a.example/setup.deb", "https://b.example/setup.deb"}));
        QCOMPARE(offer.info.urls, QByteArray("https://a.example/setup.deb\r\nhttps://b.example/setup.deb"));
        QCOMPARE(offer.info.newsTimestamp, QByteArray("20260101120000"));
        QCOMPARE(offer.info.newsDownloaded, QByteArray("20260101130000"));
        QCOMPARE(offer.sha256, QByteArray("abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789"));
        QCOMPARE(updateDateLine(offer.info.downloaded).isEmpty(), false);
        QCOMPARE(updateDateLine("2026"), QString());

        // a file size that is no number, a hash that is no hash
        QVERIFY(writeFile(path, "<r><application version=\"1\" filesize=\"12k\" sha256=\"xyz\"/></r>"));
        QVERIFY(readUpdateDocument(path, &offer));
        QCOMPARE(offer.info.fileSize, 0);
        QVERIFY(offer.sha256.isEmpty());
        QVERIFY(offer.urls.isEmpty());
        QVERIFY(writeFile(path, "<r><application"));
        QVERIFY(!readUpdateDocument(path, &offer));
        QVERIFY(!readUpdateDocument(dir.filePath(QStringLiteral("missing.xml")), &offer));
    }

    void newsIsDueWhenOlderOrMissing_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("due");
        QTest::newRow("equal") << "20260101120000"
                               << "20260101120000" << true << false;
        QTest::newRow("equal but deleted") << "20260101120000"
                                           << "20260101120000" << false << true;
        QTest::newRow("older") << "20251231000000"
                               << "20260101120000" << true << true;
        QTest::newRow("newer") << "20260102000000"
                               << "20260101120000" << true << false;
        QTest::newRow("never fetched") << ""
                                       << "20260101120000" << true << true;
        QTest::newRow("no stamp") << "20260101120000"
                                  << "" << true << false;
    }
    void newsIsDueWhenOlderOrMissing()
    {
        QFETCH(QString, downloaded);
        QFETCH(QString, timestamp);
        QFETCH(bool, fileExists);
        QFETCH(bool, due);
        QCOMPARE(newsDue(downloaded, timestamp, fileExists), due);
    }

    void newsPageIsUtf16WithCrLf()
    {
        const QByteArray bytes = newsFileBytes("<p>Hola \xc3\xa1</p>\n<p>two</p>\r\nthree");
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QStringDecoder decode(QStringConverter::Utf16LE);
        const QString text = decode(bytes.mid(2));
        QCOMPARE(text, QStringLiteral("<p>Hola \u00e1</p>\r\n<p>two</p>\r\nthree\r\n"));
    }

    void versionsCompareAsText()
    {
        QVERIFY(versionHigher("1.0.0.9", "1.0.0.10"));
        QVERIFY(!versionHigher("1.0.0.1", "1.0.0.1"));
        QVERIFY(versionHigher("1.0.0.2", "1.0.0.1"));
        QVERIFY(!versionHigher("", "1.0.0.1"));
    }

    void offeredVersionIsNotedOnce()
    {
        QTemporaryDir dir;
        const QString info = dir.filePath(QStringLiteral("publicinfo.txt"));
        const QDateTime t1(QDate(2026, 3, 1), QTime(10, 0));
        recordOfferedVersion(info, "1.0.0.0", QStringLiteral("1.0.0.1"), t1); // older: nothing
        QCOMPARE(readPublicInfo(info, 4), QString());
        recordOfferedVersion(info, "1.2.0.0", QStringLiteral("1.0.0.1"), t1);
        QCOMPARE(readPublicInfo(info, 4), QStringLiteral("1.2.0.0"));
        QCOMPARE(readPublicInfo(info, 6), QStringLiteral("20260301100000"));
        recordOfferedVersion(info, "1.2.0.0", QStringLiteral("1.0.0.1"), t1.addDays(1)); // seen: line 6 stays
        QCOMPARE(readPublicInfo(info, 6), QStringLiteral("20260301100000"));
    }

    void reminderComesOncePerDay_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("due");
        QTest::newRow("never reminded") << "1.2.0.0"
                                        << "" << true;
        QTest::newRow("an hour ago") << "1.2.0.0"
                                     << "20260301090000" << false;
        QTest::newRow("a day and a second ago") << "1.2.0.0"
                                                << "20260228095959" << true;
        QTest::newRow("exactly a day ago") << "1.2.0.0"
                                           << "20260228100000" << false;
        QTest::newRow("no newer version") << "1.0.0.1"
                                          << "" << false;
        QTest::newRow("none known") << ""
                                    << "" << false;
    }
    void reminderComesOncePerDay()
    {
        QFETCH(QString, offered);
        QFETCH(QString, last);
        QFETCH(bool, due);
        QCOMPARE(reminderDue(QStringLiteral("1.0.0.1"), offered, last, QDateTime(QDate(2026, 3, 1), QTime(10, 0))),
                 due);
    }

    void addressesAreChosenWithEqualChances()
    {
        const QStringList urls{"u1", "u2", "u3"};
        StdRandomSource random(12345);
        QHash<QString, int> counts;
        for (int i = 0; i < 3000; ++i)
            ++counts[chooseUpdateUrl(urls, random)];
        QCOMPARE(counts.size(), 3);
        for (const QString &u : urls)
            QVERIFY2(counts.value(u) > 900 && counts.value(u) < 1100, qPrintable(QString::number(counts.value(u))));
        QCOMPARE(chooseUpdateUrl({}, random), QString());
    }

    void downloadNameIsNeverAPath_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://x.org/files/verbosaurian_1.2.deb"
                               << "verbosaurian_1.2.deb";
        QTest::newRow("query ignored") << "https://x.org/get/setup.tar.gz?id=5"
                                       << "setup.tar.gz";
        QTest::newRow("dot dot") << "https://x.org/a/../../etc/passwd"
                                 << "passwd";
        QTest::newRow("encoded slashes") << "https://x.org/a/..%2F..%2F.bashrc"
                                         << "bashrc";
        QTest::newRow("backslashes") << "https://x.org/a/..%5C..%5Cevil.exe"
                                     << "evil.exe";
        QTest::newRow("only dots") << "https://x.org/a/%2e%2e"
                                   << "VerbosaurianSetup_1_2_0_0";
        QTest::newRow("no path") << "https://x.org"
                                 << "VerbosaurianSetup_1_2_0_0";
        QTest::newRow("odd characters") << "https://x.org/v%20e r$s;i|o`n.deb"
                                        << "version.deb";
    }
    void downloadNameIsNeverAPath()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(updateDownloadName(url, QStringLiteral("1.2.0.0")), name);
        // the version comes from the server too
        QCOMPARE(updateDownloadName(QStringLiteral("https://x.org/"), QStringLiteral("../../x")),
                 QStringLiteral("VerbosaurianSetup_____x"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateDocument)
#include "tst_updatedocument.moc"
