/*
 * Tests the update check, the reminder and the package download against a local FakeServiceServer.
 * The offer is either stored as update.xml in the application data folder or served by the server.
 * Before the application starts, the clock, the URL opener, the download folder and the random
 * source are replaced with test hooks, and popups are answered from PopupTestHook's queue. start()
 * fixes the order: construct, set the hooks, start, then point the server value at the local
 * server.
 */
#include "app/application.h"
#include "core/commandline.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/publicinfo.h"
#include "core/randomsource.h"
#include "core/updatedocument.h"
#include "desktop/ui/preferenceswindow.h"
#include "desktop/ui/updatepage.h"
#include "support/applicationfixture.h"
#include "support/fakeserviceserver.h"
#include "widgets/toolwindowhooks.h"
#include "widgets/ui/popupdialog.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

using namespace verbo;
using test::FakeServiceServer;

namespace {

// Builds the value name for a numbered option; it is used with kCfgReceiveNews below.
QString configName(int no) { return QStringLiteral("!") + QChar(4) + QStringLiteral("4") + QString::number(no); }

// A window with no-op hooks. It is registered for the Glossary kind so that a Glossary window can
// exist without the real one.
class FakeWindow : public QWidget, public ToolWindowHooks {
public:
    explicit FakeWindow(int) {}
    void selectPage(int) override {}
    void refreshFromTray() override {}
};

// The package body. Its size and SHA-256 go into the offer, and the server returns it for download
// routes.
const QByteArray kPackage(30000, 'v');

// withHash false leaves out the sha256 attribute. reminderAsksOnceADay shows that the program then
// hands the address to the browser instead of downloading.
QByteArray offerDocument(const QList<QByteArray> &urls, bool withHash = true, const QByteArray &version = "9.0.0.0")
{
    QByteArray doc = "<verbosaurian><application version=\"" + version + "\" filesize=\"" +
                     QByteArray::number(kPackage.size()) + "\"";
    if (withHash)
        doc += " sha256=\"" + QCryptographicHash::hash(kPackage, QCryptographicHash::Sha256).toHex() + "\"";
    doc += ">";
    for (const QByteArray &u : urls)
        doc += "<url>" + u + "</url>";
    return doc + "</application><news timestamp=\"20260101000000\"/></verbosaurian>";
}

// Counts popups whose text equals text exactly.
int popupsWithText(const QString &text)
{
    int n = 0;
    for (const auto &r : PopupTestHook::history())
        n += r.text == text;
    return n;
}

} // namespace

class TestOnlineUpdates : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    FakeServiceServer m_server;
    QTemporaryDir m_downloads;
    QList<QUrl> m_opened;
    // A fixed clock. The tests move it forward to cross time limits.
    QDateTime m_now = QDateTime(QDate(2026, 3, 1), QTime(10, 0));

    QString appDir() const { return appDataFolder(); }
    QString updateFile() const { return QDir(appDir()).filePath(QStringLiteral("update.xml")); }

    void storeOffer(const QByteArray &doc)
    {
        // The application data folder may not exist yet.
        QDir().mkpath(appDir());
        QFile f(updateFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(doc);
    }

    Application &start()
    {
        Application &data = m_app.construct();
        // These hooks are set between construct and start, so start already uses them; the check
        // of the noted version relies on that.
        data.online.now = [this] { return m_now; };
        data.online.openUrl = [this](const QUrl &u) {
            m_opened.append(u);
            return true;
        };
        data.online.downloadFolder = m_downloads.path();
        // The random source is seeded with 7, so the choice among addresses repeats from run to
        // run.
        data.online.random = std::make_shared<StdRandomSource>(7);
        m_app.start();
        // The server address is set after start, for the checks made afterwards.
        data.values().setValue(QLatin1String(kServerUrlName), m_server.url() + QStringLiteral("/"));
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
#if !VERBO_ONLINE
        QSKIP("built without the update check");
#endif
        QVERIFY(m_server.listen());
    }
    void init()
    {
        PopupTestHook::clear();
        m_opened.clear();
        m_server.clearLog();
        m_server.clearRoutes();
        QDir(m_downloads.path()).removeRecursively();
        QDir().mkpath(m_downloads.path());
    }
    void cleanup()
    {
        m_app.stop();
        QDir(appDir()).removeRecursively();
        PopupTestHook::clear();
    }

    void reminderAsksOnceADay()
    {
        storeOffer(offerDocument({"https://example.org/a.deb"}, false));
        Application &data = start();
        const QString info = data.values().getValue(QLatin1String(names::MyPublicInfo));
        QCOMPARE(readPublicInfo(info, 4), QStringLiteral("9.0.0.0")); // noted at start
        const QString question = localText(QStringLiteral("[Update Messages]msgRefresh"));
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        data.remindUpdate();
        QCOMPARE(popupsWithText(question), 1);
        QVERIFY(data.newVersionAvailable);
        QVERIFY(data.trayAction(QStringLiteral("tp_news"))->text().endsWith(QStringLiteral(" - Download update")));
        // 23 hours after the first question nobody is asked. At 25 hours the question comes again.
        m_now = m_now.addSecs(23 * 3600);
        data.remindUpdate();
        QCOMPARE(popupsWithText(question), 1);
        m_now = m_now.addSecs(2 * 3600);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        data.remindUpdate();
        QCOMPARE(popupsWithText(question), 2);
        // without a checksum the program downloads nothing: the browser gets the address
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.deb"))});
        QVERIFY(m_server.requests().isEmpty());
    }

    // There are 30 rounds of three answers each. Each address should be picked close to the
    // expected 10 times, and 4 to 16 picks are accepted.
    void oneOfThreeAddressesIsDownloadedWithEqualChances()
    {
        m_server.setRoute("/d", kPackage);
        const QByteArray base = m_server.url().toUtf8();
        storeOffer(offerDocument({base + "/d1/v.deb", base + "/d2/v.deb", base + "/d3/v.deb"}));
        Application &data = start();
        const int rounds = 30;
        for (int i = 0; i < rounds; ++i) {
            PopupTestHook::queueAnswer(PopupAnswer::Yes); // the question
            PopupTestHook::queueAnswer(PopupAnswer::Yes); // the download runs to its end
            PopupTestHook::queueAnswer(PopupAnswer::Yes); // the message that it is ready
            data.checkForUpdate(true);
        }
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        int counts[3] = {};
        for (const auto &r : m_server.requests())
            ++counts[r.path.mid(2, 1).toInt() - 1];
        for (int c : counts)
            QVERIFY2(c >= 4 && c <= 16, qPrintable(QString::number(c)));
        QCOMPARE(counts[0] + counts[1] + counts[2], rounds);
        // There are 30 files, yet the ready message naming v.deb appears once, so each later
        // download was saved under a different name.
        QCOMPARE(QDir(m_downloads.path()).entryList(QDir::Files).size(), rounds);
        QCOMPARE(popupsWithText(fillFileNameMessage(localText(QStringLiteral("[Update Messages]msgDownloadDone")),
                                                    QDir(m_downloads.path()).filePath(QStringLiteral("v.deb")))),
                 1);
        // the folder of the package is shown; nothing is started
        QCOMPARE(m_opened.last(), QUrl::fromLocalFile(m_downloads.path()));
    }

    void hostileAddressStaysInTheDownloadFolder()
    {
        m_server.setRoute("/dl/", kPackage);
        // The last path segment holds percent-encoded "../" parts. The file must still land as
        // evil.sh directly in the download folder.
        storeOffer(offerDocument({m_server.url().toUtf8() + "/dl/..%2F..%2F..%2Fevil.sh"}));
        Application &data = start();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        data.startUpdateDownload(nullptr);
        QCOMPARE(QDir(m_downloads.path()).entryList(QDir::Files), QStringList{"evil.sh"});
        QVERIFY(!QFile::exists(QDir(m_downloads.path()).filePath(QStringLiteral("../evil.sh"))));
        QVERIFY(!QFile::exists(QDir(m_downloads.path()).filePath(QStringLiteral("../../evil.sh"))));
        // updateFilename records the path inside the download folder.
        QCOMPARE(data.values().getValue(QStringLiteral("updateFilename")),
                 QDir(m_downloads.path()).filePath(QStringLiteral("evil.sh")));
    }

    void failedDownloadIsDeletedAndReported()
    {
        // The body matches the package only in its first 1000 bytes, so the size fits but the hash
        // does not.
        m_server.setRoute("/dl/", kPackage.left(1000) + QByteArray(kPackage.size() - 1000, 'x'));
        storeOffer(offerDocument({m_server.url().toUtf8() + "/dl/v.deb"}));
        Application &data = start();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        data.startUpdateDownload(nullptr);
        // The mismatched file is removed, an error popup mentioning the checksum follows, and
        // nothing is opened.
        QVERIFY(QDir(m_downloads.path()).isEmpty());
        const auto history = PopupTestHook::history();
        QCOMPARE(history.last().kind, PopupKind::Error);
        QVERIFY(history.last().text.contains(QStringLiteral("checksum")));
        QVERIFY(m_opened.isEmpty());
    }

    void backgroundCheckRunsOnlyWhenAllowed()
    {
        m_server.setRoute("/update/usercenter.php?getupdate", offerDocument({"https://example.org/a.deb"}));
        m_server.setRoute("/update/usercenter.php?getnews", "<p>news</p>");
        Application &data = start();
        m_app.setGeneralOptions(QStringLiteral("Ann"), QStringLiteral("HU"), QString());
        data.windows().registerWindow(ToolWindowKind::Glossary, [](int page) { return new FakeWindow(page); });
        // The news option is empty here, which keeps the timer run below from fetching.
        data.values().setValue(configName(kCfgReceiveNews), QString());
        data.backgroundUpdateCheck(); // the check itself, as the timer runs it
        QTRY_VERIFY(QFile::exists(updateFile()));
        // The request path ends with the language that setGeneralOptions gave.
        QCOMPARE(m_server.requestsTo("/update/usercenter.php?getupdate").first().path.right(8), QByteArray("lng=HU**"));
        QFile::remove(updateFile());
        m_server.clearLog();

        // the timer: at tick 2400 (as at every 216000th) only with news on and no large window open
        const auto runTo2400 = [](Application &app) {
            while (app.tickCount() < 2400)
                app.mainTimerTick();
        };
        runTo2400(data);
        QTest::qWait(300);
        QVERIFY(m_server.requests().isEmpty());

        // With news on but a Glossary window open, 2400 ticks still send nothing.
        Application &busy = start();
        m_app.setGeneralOptions();
        busy.values().setValue(configName(kCfgReceiveNews), QStringLiteral("1"));
        busy.windows().registerWindow(ToolWindowKind::Glossary, [](int page) { return new FakeWindow(page); });
        busy.openGlossaryWindow(0);
        QVERIFY(busy.windows().exists(ToolWindowKind::Glossary));
        runTo2400(busy);
        QTest::qWait(300);
        QVERIFY(m_server.requests().isEmpty());

        // With news on and no window open, tick 2400 fetches the offer without any popup and marks
        // the tray entry.
        Application &idle = start();
        idle.values().setValue(configName(kCfgReceiveNews), QStringLiteral("1"));
        runTo2400(idle);
        QTRY_VERIFY(QFile::exists(updateFile()));
        QTRY_VERIFY(idle.newVersionAvailable);
        QVERIFY(idle.trayAction(QStringLiteral("tp_news"))->text().endsWith(QStringLiteral(" - Download update")));
        QCOMPARE(PopupTestHook::history().size(), 0); // silent
    }

    void brokenServerLeavesTheBackgroundSilent()
    {
        // A stored offer is in place before the server fails with 500.
        storeOffer(offerDocument({"https://example.org/a.deb"}, true, "1.0.0.0"));
        QFile f(updateFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        m_server.setRoute("/update/", FakeServiceServer::Response{500, "oops"});
        Application &data = start();
        data.backgroundUpdateCheck();
        QTRY_VERIFY(!m_server.requests().isEmpty());
        QTest::qWait(200);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // After the failed check, the stored offer is byte for byte unchanged and no new version
        // is flagged.
        QCOMPARE(f.readAll(), before);
        QVERIFY(!data.newVersionAvailable);
        QCOMPARE(PopupTestHook::history().size(), 0);
    }

    void updatePageRefreshesAndOffers()
    {
        m_server.setRoute("/update/usercenter.php?getupdate", offerDocument({"https://example.org/a.deb"}));
        m_server.setRoute("/update/usercenter.php?getnews", "<p>Fresh news</p>");
        Application &data = start();
        PopupTestHook::queueAnswer(PopupAnswer::Cancel); // the offer after the refresh
        // the page opens on the update tab; with no information stored it fetches at once
        data.openPreferences(1);
        auto *prefs = qobject_cast<PreferencesWindow *>(data.windows().window(ToolWindowKind::Preferences));
        QVERIFY(prefs);
        UpdatePage *page = prefs->pageUpdate;
        // The page starts fetching as soon as it opens, because nothing is stored yet.
        QVERIFY(page->refreshing());
        QTRY_VERIFY(!page->refreshing());
        QVERIFY(!page->dateUpdate->text().isEmpty());
        QCOMPARE(page->labelNoUpdate->text(), localText(QStringLiteral("[Update]labelNewVersion_Caption")));
        QVERIFY(page->buttonDownload->isVisibleTo(page));
        QVERIFY(page->browserNews->toPlainText().contains(QStringLiteral("Fresh news")));
        QTRY_COMPARE(popupsWithText(localText(QStringLiteral("[Update Messages]msgRefresh"))), 1);
        QCOMPARE(m_server.requestsTo("/update/usercenter.php?getupdate").size(), 1);
        // fresh information is not fetched again when the tab is turned to
        prefs->selectPage(0);
        prefs->selectPage(1);
        QVERIFY(!page->refreshing());
        prefs->close();
        QTRY_VERIFY(!data.windows().exists(ToolWindowKind::Preferences));
    }
};

QTEST_MAIN(TestOnlineUpdates)
#include "tst_onlineupdates.moc"
