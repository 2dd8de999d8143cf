/*
 * Tests OnlineServices against a local fake HTTP server: the update check with its news download,
 * the support form, and the checked package download. init builds a fresh OnlineServices for every
 * test function from OnlineSettings whose callbacks read this fixture's members: the network
 * manager, server URL, query values, stored news stamp and a fixed clock. A test therefore changes
 * behaviour by editing those members or the server's routes. fetch() turns the asynchronous
 * fetchUpdate into a blocking call. The download tests call the free function
 * downloadUpdatePackage directly, with a fake popup job that records progress and signals a
 * cancel.
 */
#include "core/datetime.h"
#include "core/popupjob.h"
#include "desktop/platform/onlineservices.h"
#include "support/fakepopupjob.h"
#include "support/fakeserviceserver.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;
using test::FakeServiceServer;

namespace {

const QByteArray kUpdatePath = "/update/usercenter.php?getupdate";
const QByteArray kNewsPath = "/update/usercenter.php?getnews";

// The news time stamp uses the yyyyMMddhhmmss layout. For example the fixed clock of 2026-02-01
// 08:00 is written as "20260201080000".
QByteArray updateDocument(const QByteArray &newsStamp = "20260101120000")
{
    return "<verbosaurian><application version=\"1.2.0.0\" filesize=\"10\"><url>x</url></application>"
           "<news timestamp=\"" +
           newsStamp + "\"/></verbosaurian>";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a missing file compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOnlineServices : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeServiceServer m_server;
    QNetworkAccessManager m_network;
    // The stored time stamp of the last news download. The services read and write it only through
    // the settings callbacks.
    QString m_newsDownloaded;
    std::unique_ptr<OnlineServices> m_services;
    QString m_native = QStringLiteral("HU");
    // Left empty. The expected lng value "HU**" comes from m_native with this target.
    QString m_target;

    QString updatePath() const { return m_dir.filePath(QStringLiteral("update.xml")); }
    QString newsPath() const { return m_dir.filePath(QStringLiteral("news.htm")); }

    // Waits up to 10 s. False on timeout as well as on a reported failure.
    bool fetch()
    {
        std::optional<bool> result;
        m_services->fetchUpdate([&](bool ok) { result = ok; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
            return false;
        return *result;
    }

private Q_SLOTS:
    // The server listens once for the whole case; routes and the request log are reset in init.
    void initTestCase() { QVERIFY(m_server.listen()); }

    void init()
    {
        QFile::remove(updatePath());
        QFile::remove(newsPath());
        m_server.clearLog();
        m_newsDownloaded.clear();
        m_server.setRoute(kUpdatePath, updateDocument());
        m_server.setRoute(kNewsPath, "<p>news</p>");
        OnlineSettings s;
        // The callbacks capture this, so later changes to m_native, m_newsDownloaded or the server
        // take effect without rebuilding the services.
        s.network = [this] { return &m_network; };
        s.serverUrl = [this] { return m_server.url(); };
        s.query = [this] { return ServiceQuery{123, 45, 1001, m_native, m_target}; };
        s.updatePath = updatePath();
        s.newsPath = newsPath();
        s.newsDownloaded = [this] { return m_newsDownloaded; };
        s.setNewsDownloaded = [this](const QString &t) { m_newsDownloaded = t; };
        // A fixed clock makes every written time stamp predictable.
        s.now = [] { return QDateTime(QDate(2026, 2, 1), QTime(8, 0)); };
        // 1500 ms lets the "hangs" row fail well inside fetch()'s 10 s wait.
        s.requestTimeoutMs = 1500;
        m_services = std::make_unique<OnlineServices>(std::move(s));
    }

    void updateAndNewsAreFetchedAndStored()
    {
        QVERIFY(fetch());
        const auto updates = m_server.requestsTo(kUpdatePath);
        QCOMPARE(updates.size(), 1);
        // The query adds uid, u, ver and lng from ServiceQuery{123, 45, 1001, "HU", ""}. The
        // request must also carry the fixed User-Agent and Accept headers checked below.
        QCOMPARE(updates.first().path, QByteArray(kUpdatePath + "&uid=123&u=45&ver=1001&lng=HU**"));
        QCOMPARE(updates.first().userAgent, QByteArray("Firefox/3.0.4"));
        QCOMPARE(updates.first().accept, QByteArray("text/html, */*"));
        QCOMPARE(m_server.requestsTo(kNewsPath).size(), 1);
        QCOMPARE(m_server.requestsTo(kNewsPath).first().path,
                 QByteArray(kNewsPath + "&uid=123&u=45&ver=1001&lng=HU**"));
        // The stamp starts empty, so the news is downloaded, and then the stamp, the downloaded
        // field and the newsDownloaded field all take the clock's value.
        QCOMPARE(m_newsDownloaded, QStringLiteral("20260201080000"));
        UpdateOffer offer;
        QVERIFY(readUpdateDocument(updatePath(), &offer));
        QCOMPARE(offer.info.downloaded, QByteArray("20260201080000"));
        QCOMPARE(offer.info.newsDownloaded, QByteArray("20260201080000"));
        // The news is stored as UTF-16 little-endian with a byte order mark: FF FE, then '<' and
        // 'p' each followed by a zero byte.
        QVERIFY(readAll(newsPath()).startsWith("\xFF\xFE<\0p\0"));
    }

    void newsIsFetchedOnlyWhenDue()
    {
        QVERIFY(fetch());
        // With the stored stamp equal to the server's and the news file present, no news request
        // is made. Removing the file alone makes the next fetch download the news again.
        m_newsDownloaded = QStringLiteral("20260101120000"); // equal to the server's time stamp
        m_server.clearLog();
        QVERIFY(fetch());
        QCOMPARE(m_server.requestsTo(kNewsPath).size(), 0);
        QFile::remove(newsPath());
        QVERIFY(fetch());
        QCOMPARE(m_server.requestsTo(kNewsPath).size(), 1);
        QVERIFY(QFile::exists(newsPath()));
    }

    void failuresKeepTheOldFiles_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hang");
        // Rows: no news element, truncated XML, HTTP 500, a body of 2 MiB of spaces (2,097,152
        // bytes) before a valid document, and a response that never completes.
        QTest::newRow("no news element") << 200 << QByteArray("<u><application version=\"9\"/></u>") << false;
        QTest::newRow("malformed") << 200 << QByteArray("<u><news timestamp=\"1\"><") << false;
        QTest::newRow("server error") << 500 << updateDocument() << false;
        QTest::newRow("too long") << 200 << QByteArray(2 * 1024 * 1024, ' ') + updateDocument() << false;
        QTest::newRow("hangs") << 200 << QByteArray() << true;
    }
    void failuresKeepTheOldFiles()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hang);
        // A good fetch first writes both files. The stamp is then cleared so the news would be
        // due, yet the failing fetch must leave both files byte for byte as they were.
        QVERIFY(fetch());
        const QByteArray before = readAll(updatePath());
        const QByteArray newsBefore = readAll(newsPath());
        m_server.setRoute(kUpdatePath, FakeServiceServer::Response{status, body, 0, hang});
        m_server.setRoute(kNewsPath, "<p>other news</p>");
        m_newsDownloaded.clear();
        QVERIFY(!fetch());
        QCOMPARE(readAll(updatePath()), before);
        QCOMPARE(readAll(newsPath()), newsBefore);
        // Restores the good route; init also resets it before the next row.
        m_server.setRoute(kUpdatePath, updateDocument());
    }

    void aSecondCheckWaitsForTheFirst()
    {
        // Two overlapping checks must each get a success callback, so answers reaches 2, while the
        // server sees only one update request.
        m_server.setRoute(kUpdatePath, FakeServiceServer::Response{200, updateDocument(), 200});
        int answers = 0;
        m_services->fetchUpdate([&](bool ok) { answers += ok; });
        m_services->fetchUpdate([&](bool ok) { answers += ok; });
        QVERIFY(QTest::qWaitFor([&] { return answers == 2; }, 5000));
        QCOMPARE(m_server.requestsTo(kUpdatePath).size(), 1);
    }

    void supportFormNeedsExactlySent_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("sent");
        // Only a body of exactly "sent" counts as success; a trailing space, another word or an
        // empty body fail.
        QTest::newRow("sent") << QByteArray("sent") << true;
        QTest::newRow("sent with a space") << QByteArray("sent ") << false;
        QTest::newRow("OK") << QByteArray("OK") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void supportFormNeedsExactlySent()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, sent);
        m_server.setRoute("/bin/passport.php", answer);
        std::optional<bool> result;
        m_services->sendSupportMessage(QStringLiteral("ann@example.org"), QStringLiteral("I need help"),
                                       QStringLiteral("H\u00e9lp"), [&](bool ok) { result = ok; });
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        QCOMPARE(*result, sent);
        const auto posts = m_server.requestsTo("/bin/passport.php");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().fieldOrder,
                 (QList<QByteArray>{"cmd", "support_email", "support_subject", "support_msg"}));
        QCOMPARE(posts.first().fields.value("cmd"), QByteArray("supportmail"));
        // The fields must arrive in this order, and é in the message is sent as the UTF-8 bytes C3
        // A9.
        QCOMPARE(posts.first().fields.value("support_msg"), QByteArray("H\xc3\xa9lp"));
    }

    void supportFormTimesOut()
    {
        m_server.setRoute("/bin/passport.php", FakeServiceServer::Response{200, "sent", 0, true});
        // Copies the current settings with a 300 ms support timeout into a second OnlineServices.
        // Against a server that never answers, its callback must report false within 5 s.
        OnlineSettings s = m_services->settings();
        s.supportTimeoutMs = 300;
        OnlineServices services(std::move(s));
        std::optional<bool> result;
        services.sendSupportMessage(QStringLiteral("a@b.c"), QStringLiteral("s"), QStringLiteral("m"),
                                    [&](bool ok) { result = ok; });
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        QCOMPARE(*result, false);
    }

    void downloadIsCheckedBeforeItTakesItsName_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<qint64>("announcedSize");
        QTest::addColumn<bool>("hashMatches");
        QTest::addColumn<bool>("passes");
        // The announced size is always 100,000 bytes. Rows serve 99,999 bytes, 100,001 bytes, or
        // the right bytes against the SHA-256 of "other".
        const QByteArray package(100000, 'p');
        QTest::newRow("good") << package << qint64(package.size()) << true << true;
        QTest::newRow("shorter than announced") << package.left(99999) << qint64(package.size()) << true << false;
        QTest::newRow("longer than announced") << package + "x" << qint64(package.size()) << true << false;
        QTest::newRow("other checksum") << package << qint64(package.size()) << false << false;
    }
    void downloadIsCheckedBeforeItTakesItsName()
    {
        QFETCH(QByteArray, served);
        QFETCH(qint64, announcedSize);
        QFETCH(bool, hashMatches);
        QFETCH(bool, passes);
        const QByteArray package(100000, 'p');
        // The expected hash is the lowercase hex SHA-256 of the 100,000 bytes.
        QByteArray hash = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
        if (!hashMatches)
            hash = QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex();
        m_server.setRoute("/files/", served);
        QTemporaryDir downloads;
        const QString target = downloads.filePath(QStringLiteral("verbosaurian.deb"));
        test::FakePopupJob popup;
        const UpdateDownloadResult r = downloadUpdatePackage(
            &m_network, m_server.url() + QStringLiteral("/files/v.deb"), target, announcedSize, hash, popup);
        QCOMPARE(r.outcome == UpdateDownloadResult::Outcome::Passed, passes);
        QCOMPARE(QFile::exists(target), passes);
        QCOMPARE(popup.maximum, int(announcedSize));
        if (passes)
            QCOMPARE(readAll(target), package);
        else
            QVERIFY(!r.error.isEmpty());
        // nothing else is left in the folder (no partial file)
        QCOMPARE(QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden).size(), passes ? 1 : 0);
    }

    void downloadStopsOnCancel()
    {
        m_server.setRoute("/files/", FakeServiceServer::Response{200, QByteArray(10, 'p'), 0, true});
        QTemporaryDir downloads;
        const QString target = downloads.filePath(QStringLiteral("v.deb"));
        test::FakePopupJob popup;
        // The single-shot timer can only fire if downloadUpdatePackage handles events while it
        // waits, which this test relies on. The server never finishes the response, so only the
        // stop flag ends the download.
        QTimer::singleShot(200, [&] { popup.stop = true; });
        const UpdateDownloadResult r = downloadUpdatePackage(
            &m_network, m_server.url() + QStringLiteral("/files/v.deb"), target, 10, QByteArray(64, 'a'), popup);
        QCOMPARE(int(r.outcome), int(UpdateDownloadResult::Outcome::Stopped));
        // A stopped download leaves the folder empty, with no partial file.
        QVERIFY(QDir(downloads.path()).isEmpty());
    }
};

// QTEST_GUILESS_MAIN gives a QCoreApplication, which is enough for networking.
QTEST_GUILESS_MAIN(TestOnlineServices)
#include "tst_onlineservices.moc"
