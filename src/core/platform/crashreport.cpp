/*
 * Writes a crash report into a chosen folder when the process receives a fatal signal.
 * armCrashReport opens the folder once and installs a one-shot handler for five signals, running
 * on an alternate stack. setCrashReportText prepares the head and tail in the buffer the handler
 * is not pointed at, then switches the atomic index to it. The handler writes the head, a type
 * line built by hand and the tail, then re-raises the signal with its default action. Nothing is
 * written until setCrashReportText has been called once.
 */
#include "core/platform/crashreport.h"

#include <QFile>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace verbo {

namespace {

constexpr size_t kBufferSize = 16 * 1024;

// Two buffers: the text is prepared in the one the handler does not read, then the
// handler is pointed at it.
struct ReportBuffer {
    char head[kBufferSize];
    size_t headSize = 0;
    char tail[kBufferSize];
    size_t tailSize = 0;
};
ReportBuffer g_buffers[2];
// Stays -1 until the first setCrashReportText; the handler writes nothing while it is negative.
std::atomic<int> g_current{-1};
// A directory descriptor kept open, so the handler can create the file with openat without
// building a path.
int g_folder = -1;
constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// A separate stack for the handler, so a crash caused by stack overflow can still run it.
char g_altStack[64 * 1024];

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// Loops over partial writes; any error or zero-length write ends the attempt silently.
void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void onFatalSignal(int sig)
{
    // Loaded once, so head and tail come from the same buffer even if the text is swapped
    // meanwhile.
    const int current = g_current.load();
    if (g_folder >= 0 && current >= 0) {
        // O_TRUNC means each crash replaces the previous report.
        const int fd = ::openat(g_folder, kCrashReportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const ReportBuffer &b = g_buffers[current];
            writeAll(fd, b.head, b.headSize);
            // "type : fatal signal <n> (<name>)" built without any library formatting.
            char line[64];
            size_t len = 0;
            const char prefix[] = "type : fatal signal ";
            std::memcpy(line, prefix, sizeof prefix - 1);
            len = sizeof prefix - 1;
            char digits[12];
            int d = 0;
            int n = sig;
            // For signal 11, digits holds '1','1' least significant first and is copied back to
            // front; the do-while gives 0 one digit.
            do {
                digits[d++] = char('0' + n % 10);
                n /= 10;
            } while (n > 0 && d < 11);
            while (d > 0)
                line[len++] = digits[--d];
            line[len++] = ' ';
            line[len++] = '(';
            // The name stops early if the 64-byte line would overflow, keeping room for ")\r\n".
            for (const char *p = signalName(sig); *p && len < sizeof line - 4; ++p)
                line[len++] = *p;
            line[len++] = ')';
            line[len++] = '\r';
            line[len++] = '\n';
            writeAll(fd, line, len);
            writeAll(fd, b.tail, b.tailSize);
            ::fsync(fd);
            ::close(fd);
        }
    }
    // The handler was installed for one use: the signal now does what it always does.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Text longer than 16 KiB is cut to that many bytes.
size_t copyInto(char *target, const QByteArray &bytes)
{
    const size_t n = std::min(size_t(bytes.size()), kBufferSize);
    std::memcpy(target, bytes.constData(), n);
    return n;
}

} // namespace

bool armCrashReport(const QString &folder)
{
    // Arming happens once; later calls keep the first folder and return true.
    if (g_folder >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    g_folder = fd;
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    for (int sig : kSignals) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action on entry, and SA_ONSTACK runs the handler on
        // g_altStack.
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        ::sigaction(sig, &action, nullptr);
    }
    return true;
}

bool crashReportArmed() { return g_folder >= 0; }

void setCrashReportText(const QString &head, const QString &tail)
{
    // The other buffer is filled, so the one a running handler reads is never modified; the store
    // then publishes it.
    const int next = g_current.load() == 0 ? 1 : 0;
    ReportBuffer &b = g_buffers[next];
    b.headSize = copyInto(b.head, head.toUtf8());
    b.tailSize = copyInto(b.tail, tail.toUtf8());
    g_current.store(next);
}

QString crashTypeLine(int signalNumber)
{
    // The same text as the handler's type line, without its trailing CRLF.
    return QStringLiteral("type : fatal signal %1 (%2)").arg(signalNumber).arg(QLatin1String(signalName(signalNumber)));
}

} // namespace verbo
