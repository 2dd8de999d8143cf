// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "support/testhttp.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace verbo::test {

namespace {

// Lines still end in CR from splitting on LF, which trimmed removes. Names are compared in lower
// case, so callers pass lower-case names. The first match wins, and a missing header gives an
// empty value.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

bool takeTestHttpRequest(QByteArray &buffer, TestHttpRequest *request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Without Content-Length the empty value parses as 0, so the request has no body.
    const qsizetype length = headerValue(lines, "content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    // Only this request is removed; any bytes after it stay in the buffer for the next call.
    buffer.remove(0, headerEnd + 4 + length);

    TestHttpRequest r;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    r.method = requestLine.value(0);
    r.path = requestLine.value(1);
    r.userAgent = headerValue(lines, "user-agent");
    r.accept = headerValue(lines, "accept");
    const QByteArray type = headerValue(lines, "content-type");
    const qsizetype b = type.indexOf("boundary=");
    if (b >= 0) {
        // In the body, each delimiter is "--" followed by the boundary parameter. A quoted
        // boundary="abc" gives "--\"abc\"", and the quotes are then cut off to leave "--abc".
        QByteArray boundary = "--" + type.mid(b + 9);
        if (boundary.startsWith("--\"") && boundary.endsWith('"'))
            boundary = "--" + boundary.mid(3, boundary.size() - 4);
        qsizetype pos = 0;
        // A part counts only if its head ends before the next delimiter. After the closing
        // delimiter no head end follows, and the loop stops.
        while ((pos = body.indexOf(boundary, pos)) >= 0) {
            pos += boundary.size();
            const qsizetype partHeadEnd = body.indexOf("\r\n\r\n", pos);
            const qsizetype next = body.indexOf(boundary, pos);
            if (partHeadEnd < 0 || next < 0 || partHeadEnd > next)
                break;
            const QByteArray head = body.mid(pos, partHeadEnd - pos);
            const qsizetype n = head.indexOf("name=\"");
            if (n >= 0) {
                const QByteArray name = head.mid(n + 6, head.indexOf('"', n + 6) - n - 6);
                // A value ends 2 bytes before the next delimiter, which drops the CR LF that
                // precedes it.
                r.fields.insert(name, body.mid(partHeadEnd + 4, next - partHeadEnd - 4 - 2)); // less CR LF
                r.fieldOrder.append(name);
            }
            pos = next;
        }
    }
    *request = r;
    return true;
}

void sendTestHttpAnswer(QObject *context, QTcpSocket *socket, int status, const QByteArray &body, int delayMs)
{
    // Only 200 and 404 get their usual reason phrase; every other status gets "Error".
    const QByteArray reason = status == 200 ? " OK" : status == 404 ? " Not Found" : " Error";
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + reason +
                             "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body;
    // The QPointer makes a delayed send do nothing if the socket was deleted meanwhile, for
    // example after the client hung up.
    QPointer<QTcpSocket> guard(socket);
    const auto send = [guard, reply] {
        if (!guard)
            return;
        guard->write(reply);
        guard->disconnectFromHost();
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, context, send);
    else
        send();
}

} // namespace verbo::test
