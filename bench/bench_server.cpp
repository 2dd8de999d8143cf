// verbosaurian-server under load, on the loopback only: 200 clients poll known phrases
// for 30 s (VERBO_BENCH_LOAD_SECONDS) while two workers generate new ones, with the
// latency of the answers and the server's peak memory; and the time to generate one voice
// of a short phrase. Targets: p99 < 50 ms, one voice < 1 s, server < 100 MB.
#include "server/voicegenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <unistd.h>

using namespace verbo;

namespace {

// Separates the parts of the multipart body, so it must not occur inside any field value.
const QByteArray kBoundary = "benchboundary";

// Each field becomes a form-data part, the body ends with the boundary followed by --, and
// Content-Length is the body's size, so the server can find where the request ends.
QByteArray voiceRequest(const QByteArray &phrase, quint16 port)
{
    QByteArray body;
    const QList<QPair<QByteArray, QByteArray>> fields = {
        {"u", "4711"}, {"langcode", "EN"}, {"phrase", phrase}, {"ver", "1001"}, {"lng", "HUEN"}};
    for (const auto &f : fields)
        body += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + f.first + "\"\r\n\r\n" + f.second +
                "\r\n";
    body += "--" + kBoundary + "--\r\n";
    return "POST /bin/voicegen.php?postphrase HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUser-Agent: Firefox/3.0.4\r\nAccept: text/html, */*\r\nContent-Type: multipart/form-data; boundary=" +
           kBoundary + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The server program with its own folder and its log file.
struct Server {
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;

    // Port 0 lets the system pick a free port; the log is then read every 50 ms for up to 20 s to
    // learn it. Returns false if the process ends first or no port appears.
    bool start()
    {
        process.setProgram(QStringLiteral(VERBO_SERVER_PROGRAM));
        process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"),
                              dir.path(), QStringLiteral("--workers"), QStringLiteral("2")});
        // The log goes to a file, as a server's would: read through a pipe here, its lines
        // would compete with the clients for this process's event loop and add to the
        // measured latencies.
        QFile logFile(dir.filePath(QStringLiteral("server.log")));
        process.setStandardErrorFile(logFile.fileName());
        process.start();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QThread::msleep(50);
            QByteArray log;
            if (logFile.open(QIODevice::ReadOnly)) {
                // Only the first 64 KiB of the log is searched for the listening line.
                log = logFile.read(64 * 1024);
                logFile.close();
            }
            const qsizetype at = log.indexOf("listening on http://127.0.0.1:");
            const qsizetype comma = log.indexOf(',', at);
            if (at >= 0 && comma > at) {
                port = quint16(log.mid(at + 30, comma - at - 30).toUInt());
                return port != 0;
            }
            if (process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    // Peak resident memory of the server, in MB.
    double peakMegabytes() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        return -1;
    }
    // Processor time the server has used, in seconds.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // The name in parentheses may hold spaces, so fields are split after the last ')'; index 0
        // is then the state, 11 utime and 12 stime, both in clock ticks.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Ticks to seconds: with 100 ticks per second, utime 150 and stime 50 give 2.0 s.
        return f.size() > 13 ? (f[11].toDouble() + f[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : -1;
    }
    ~Server()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

// One client on one kept-alive connection: a request, its answer, a pause, the next.
class Client : public QObject {
public:
    // latencies and failures are owned by the caller, shared by every client, and must outlive it;
    // the first request goes out once the connection is made.
    Client(quint16 port, std::vector<QByteArray> requests, int pauseMs, std::vector<double> *latencies, int *failures)
        : m_port(port), m_requests(std::move(requests)), m_pauseMs(pauseMs), m_latencies(latencies),
          m_failures(failures)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::connected, this, [this] { send(); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
            ++*m_failures;
            m_busy = false;
        });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    }
    void stop() { m_stopped = true; }

private:
    void send()
    {
        if (m_stopped)
            return;
        // After the connection drops, it is reopened instead of written to; the connected signal
        // then calls send again.
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            m_socket.abort();
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            return;
        }
        m_buffer.clear();
        m_busy = true;
        m_clock.start();
        // Requests are sent round-robin: with 20 requests, the 21st send repeats the first.
        m_socket.write(m_requests[m_next++ % m_requests.size()]);
    }
    void read()
    {
        m_buffer += m_socket.readAll();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Header names are matched case-insensitively through a lowered copy, and an answer
        // without Content-Length is taken as having no body.
        const qsizetype cl = m_buffer.toLower().indexOf("content-length:");
        const qint64 length =
            cl >= 0 ? m_buffer.mid(cl + 15, m_buffer.indexOf("\r\n", cl) - cl - 15).trimmed().toLongLong() : 0;
        // Waits for more data until the header, the blank line and the body have all arrived: with
        // the header ending at 120 and a length of 300, 424 bytes are needed.
        if (m_buffer.size() < end + 4 + length)
            return;
        // The latency is in milliseconds, from the write of the request to the last byte of the
        // answer.
        m_latencies->push_back(double(m_clock.nsecsElapsed()) / 1e6);
        if (!m_buffer.startsWith("HTTP/1.1 200") || m_buffer.mid(end + 4, length) == "OK")
            ++*m_failures; // known phrases answer with their files
        m_busy = false;
        // The next request follows after the pause, so each client has at most one request
        // outstanding.
        QTimer::singleShot(m_pauseMs, this, [this] { send(); });
    }

    QTcpSocket m_socket;
    quint16 m_port;
    std::vector<QByteArray> m_requests;
    int m_pauseMs;
    std::vector<double> *m_latencies;
    int *m_failures;
    QElapsedTimer m_clock;
    QByteArray m_buffer;
    size_t m_next = 0;
    bool m_busy = false;
    bool m_stopped = false;
};

// Sends one request on a fresh connection and returns the answer's body. It returns an empty array
// if the connection fails or no data arrives for 5 s.
QByteArray ask(quint16 port, const QByteArray &phrase)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(5000))
        return QByteArray();
    s.write(voiceRequest(phrase, port));
    QByteArray all;
    while (s.waitForReadyRead(5000)) {
        all += s.readAll();
        const qsizetype end = all.indexOf("\r\n\r\n");
        if (end >= 0) {
            const qsizetype cl = all.toLower().indexOf("content-length:");
            const qint64 length = all.mid(cl + 15, all.indexOf("\r\n", cl) - cl - 15).trimmed().toLongLong();
            if (all.size() >= end + 4 + length)
                return all.mid(end + 4, length);
        }
    }
    return QByteArray();
}

// v is taken by value, so the caller's order is kept. The index is p × size, clamped to the last:
// with 1000 values, p = 0.5 picks index 500 and p = 1.0 clamps to 999, the largest.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_PollingUnderLoad(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIsSet("VERBO_BENCH_LOAD_SECONDS")
                            ? qEnvironmentVariableIntValue("VERBO_BENCH_LOAD_SECONDS")
                            : 30;
    for (auto _ : state) {
        Server server;
        if (!server.start()) {
            state.SkipWithError("the server did not start");
            return;
        }
        // Twenty known phrases, generated before the clients come.
        std::vector<QByteArray> known;
        for (int i = 0; i < 20; ++i)
            known.push_back("Known phrase number " + QByteArray::number(i) + '.');
        for (const QByteArray &p : known)
            ask(server.port, p);
        QElapsedTimer wait;
        wait.start();
        // Each phrase is asked again every 100 ms while the answer is still the bare OK, within
        // 120 s shared by all twenty.
        for (const QByteArray &p : known)
            while (ask(server.port, p) == "OK" && wait.elapsed() < 120000)
                QThread::msleep(100);
        std::vector<QByteArray> requests;
        for (const QByteArray &p : known)
            requests.push_back(voiceRequest(p, server.port));

        // Taken after the warm-up, so the CPU cost per request covers only the load phase.
        const double cpuBefore = server.cpuSeconds();
        std::vector<double> latencies;
        // Room for 20 answers per client per second, twice what the 100 ms pause allows, so the
        // vector is not reallocated during the run.
        latencies.reserve(200 * 20 * seconds);
        int failures = 0;
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 200; ++i) {
            std::vector<QByteArray> mine(requests);
            // Client i starts at phrase i % 20, so the 200 clients begin spread evenly, ten on
            // each phrase.
            std::rotate(mine.begin(), mine.begin() + (i % int(mine.size())), mine.end());
            clients.push_back(std::make_unique<Client>(server.port, mine, 100, &latencies, &failures));
        }
        // The two workers stay busy: a new phrase every 250 ms.
        int fresh = 0;
        QTimer feeder;
        QTcpSocket feed;
        feed.connectToHost(QStringLiteral("127.0.0.1"), server.port);
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            // Answers on the feed connection are read and dropped; fresh counts only requests
            // actually written.
            feed.readAll();
            if (feed.state() == QAbstractSocket::ConnectedState)
                feed.write(
                    voiceRequest("A new phrase to speak, number " + QByteArray::number(++fresh) + '.', server.port));
        });
        feeder.start(250);
        // All clients, the feeder and their sockets run on this thread's event loop for the
        // measured seconds.
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        feeder.stop();
        for (auto &c : clients)
            c->stop();
        state.counters["requests"] = double(latencies.size());
        state.counters["failures"] = failures;
        state.counters["p50_ms"] = percentile(latencies, 0.50);
        state.counters["p99_ms"] = percentile(latencies, 0.99);
        state.counters["max_ms"] = percentile(latencies, 1.0);
        state.counters["new_phrases"] = fresh;
        state.counters["server_peak_MB"] = server.peakMegabytes();
        // Example: 3 s of extra CPU over 150,000 answers gives 20 µs per request.
        state.counters["server_cpu_us_per_request"] =
            latencies.empty() ? 0 : (server.cpuSeconds() - cpuBefore) * 1e6 / double(latencies.size());
        // The clients are destroyed while the server still runs, before it is killed at the end of
        // the iteration.
        clients.clear();
    }
}
BENCHMARK(BM_PollingUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

// One voice of a short phrase: espeak-ng, then lame, as a worker does it.
void BM_GenerateOneVoice(benchmark::State &state)
{
    QTemporaryDir dir;
    server::EspeakGenerator generator(dir.path());
    for (auto _ : state) {
        QString error;
        const QByteArray mp3 =
            generator.speak(QStringLiteral("Good morning, how are you?"), QStringLiteral("en-us"), &error);
        // An empty result stops the benchmark with the generator's error text.
        if (mp3.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        benchmark::DoNotOptimize(mp3.data());
    }
}
BENCHMARK(BM_GenerateOneVoice)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication is enough for the sockets, timers and event loops used here.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
