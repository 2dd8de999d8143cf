// The Online dictionary tab in the real web engine against a local server: the first show
// of the tab until the first dictionary's page is filled (target < 1.5 s), switching to
// the next dictionary until it is filled (target < 500 ms), and the memory the open tab
// adds across the program's and the engine's processes (target < 250 MB).
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "workspace/platform/webenginepagedriver.h"
#include "workspace/ui/dictionarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace verbo;

namespace {

// Every request gets this page: one form with a text input named q, the field that each
// dictionary's fill action in Setup looks for.
const char kPage[] = "<!doctype html><html><body><form action=\"/result\"><input type=\"text\" name=\"q\">"
                     "<input type=\"submit\"></form></body></html>";

// Minimal HTTP responder on the loopback address: on each readyRead it discards what was received,
// writes kPage with a matching Content-Length and Connection: close, then disconnects. Each socket
// deletes itself once it is disconnected.
class Server : public QTcpServer {
public:
    Server()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    const QByteArray body = kPage;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one; site() reads it back to build the
        // dictionary URLs.
        listen(QHostAddress::LocalHost);
    }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

// Resident memory in kB of this process and all its descendants (the engine's processes).
qint64 residentKb()
{
    // Two tables keyed by pid, filled from /proc: the parent pid and the VmRSS value in kB.
    // Directories that cannot be opened as status files, or that lack either field, are skipped.
    QHash<qint64, qint64> parent, rss;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        // The leading newline anchors the match to the start of a line.
        const qsizetype pp = text.indexOf(QLatin1String("\nPPid:"));
        const qsizetype at = text.indexOf(QLatin1String("VmRSS:"));
        if (pp < 0 || at < 0)
            continue;
        // pp + 7 skips the six characters of "\nPPid:" and the separator after them; the rest of
        // that line, trimmed, is the parent pid.
        parent.insert(pid.toLongLong(), text.mid(pp + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong());
        // "VmRSS:" is six characters; the text up to the 'k' of the unit, trimmed, is the number,
        // so "VmRSS:   123456 kB" gives 123456.
        rss.insert(pid.toLongLong(), text.mid(at + 6).section(QLatin1Char('k'), 0, 0).trimmed().toLongLong());
    }
    const qint64 me = ::getpid();
    qint64 total = 0;
    // Each process walks up its parent chain for at most 16 steps and stops at pid 1, at an
    // unknown parent (0) or at this process. Only chains that reach this process are counted. This
    // process itself counts at once, because its pid already equals me.
    for (auto it = rss.constBegin(); it != rss.constEnd(); ++it) {
        qint64 p = it.key();
        for (int depth = 0; depth < 16 && p > 1 && p != me; ++depth)
            p = parent.value(p, 0);
        if (p == me)
            total += it.value();
    }
    return total;
}

// Runs the event loop as the program does until the fill is done (or the time is up).
// QTest::qWaitFor would sleep 10 ms between rounds of events, and the engine's browser side
// lives in this loop: every message between its processes would wait for such a round.
bool waitForFill(DictionaryPage *tab, int timeoutMs)
{
    QEventLoop loop;
    bool done = false;
    // The flag tells a fill apart from a timeout, since both end the loop.
    const QMetaObject::Connection c = QObject::connect(tab, &DictionaryPage::autoFillDone, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The timer's context is the loop, so a timeout that has not fired is dropped when the loop
    // goes away.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return done;
}

// Builds a home of its own under a temporary folder and writes five dictionaries, D1 to D5, each
// for the EN|HU pair. Each one points at /d1 to /d5 on the local server and fills the input named
// q.
struct Setup {
    QTemporaryDir home;
    NamedValues values;
    Server server;
    Setup()
    {
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        values.setValue(QStringLiteral("MyPublicInfo"), QString());
        QString xml = QStringLiteral("<verbosaurian_dictionary>");
        for (int i = 1; i <= 5; ++i)
            xml += QStringLiteral("<dictionary id=\"%1\" name=\"D%1\" langpair=\"EN|HU\"><url>%2/d%1</url>"
                                  "<action tagname=\"input\" attribute=\"name\" attributevalue=\"q\" event=\"fill\"/>"
                                  "</dictionary>")
                       .arg(i)
                       .arg(server.site());
        xml += QStringLiteral("</verbosaurian_dictionary>");
        const QString path = home.filePath(QStringLiteral("d.xml"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(xml.toUtf8());
        // The path of the written XML is stored under the value named by kTestDictionaryXml. It is
        // stored even if the file could not be opened.
        values.setValue(QString::fromLatin1(kTestDictionaryXml), path);
    }
    std::unique_ptr<GlossaryWindow> open()
    {
        WorkspaceEnvironment env;
        env.values = &values;
        // Returns "HU" for 101, "EN" for 102 and "Bench" for every other number.
        env.configText = [](int n) {
            return n == 101 ? QStringLiteral("HU") : n == 102 ? QStringLiteral("EN") : QStringLiteral("Bench");
        };
        // Each call makes a new shown window; the unique_ptr destroys it when the caller drops it,
        // so every iteration starts from a fresh window.
        auto w = std::make_unique<GlossaryWindow>(env, GlossaryWindow::TabGlossary);
        w->show();
        return w;
    }
};

void BM_FirstShowToFilled(benchmark::State &state)
{
    Setup setup;
    qint64 added = 0;
    for (auto _ : state) {
        auto w = setup.open();
        // Memory is sampled after the window is shown but before the dictionary tab opens, so
        // added is what the tab and its engine processes add. Only the last iteration's value is
        // reported.
        const qint64 before = residentKb();
        DictionaryPage *tab = w->dictionaryTab();
        QElapsedTimer clock;
        // The clock starts before the tab switch, so the first show of the tab is part of the
        // measured time.
        clock.start();
        w->ZefTab->setCurrentIndex(GlossaryWindow::TabDictionary);
        tab->inputOnlineSearch->setText(QStringLiteral("house"));
        tab->od_fill->trigger();
        // After SkipWithError the loop is left at once. On a failure the window is not closed
        // here; the unique_ptr still destroys it at the end of the iteration.
        if (!waitForFill(tab, 20000)) {
            state.SkipWithError("the page was not filled");
            break;
        }
        // Manual time covers only the show and the fill, and leaves out the second memory sample
        // and the close.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        added = residentKb() - before;
        w->close();
    }
    state.counters["added_MB"] = double(added) / 1024.0;
}
BENCHMARK(BM_FirstShowToFilled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NextToFilled(benchmark::State &state)
{
    Setup setup;
    auto w = setup.open();
    DictionaryPage *tab = w->dictionaryTab();
    w->ZefTab->setCurrentIndex(GlossaryWindow::TabDictionary);
    tab->inputOnlineSearch->setText(QStringLiteral("house"));
    tab->od_fill->trigger();
    // A failed first fill marks the benchmark skipped before the loop, so the timed loop does not
    // run.
    if (!waitForFill(tab, 20000))
        state.SkipWithError("the first page was not filled");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // When od_next is disabled, od_first is triggered instead, so the 20 iterations always
        // have a next page to fill.
        if (!tab->od_next->isEnabled())
            tab->od_first->trigger();
        else
            tab->od_next->trigger();
        if (!waitForFill(tab, 20000)) {
            state.SkipWithError("the page was not filled");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    w->close();
}
BENCHMARK(BM_NextToFilled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Environment variables are set before QApplication exists, because they have to be in place
    // when it is created. A platform the user already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // the engine's sandbox refuses root (containers, CI); the bench turns it off for itself
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebEnginePageDriver::prepareEnvironment();
    // Test mode points QStandardPaths at test locations, so the run does not touch the user's own
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    loadLanguage(QStringLiteral("EN"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
