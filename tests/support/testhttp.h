// The small HTTP/1.1 both test servers speak (the voice server's and the services'): one
// request read off a connection's buffer, with the fields of a multipart form, and an answer
// that closes the connection, at once or after a delay.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

class QObject;
class QTcpSocket;

namespace verbo::test {

struct TestHttpRequest {
    QByteArray method;
    QByteArray path; // with the query
    QMap<QByteArray, QByteArray> fields; // form fields of a multipart POST
    QList<QByteArray> fieldOrder;
    QByteArray userAgent;
    QByteArray accept;
};

// Takes the first complete request off buffer; false (buffer untouched) until the whole
// request, body included, has arrived.
bool takeTestHttpRequest(QByteArray &buffer, TestHttpRequest *request);

// Answers with status and body as text/html and closes the connection, after delayMs when
// that is positive (context owns the timer).
void sendTestHttpAnswer(QObject *context, QTcpSocket *socket, int status, const QByteArray &body, int delayMs = 0);

} // namespace verbo::test
