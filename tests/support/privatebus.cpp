/*
 * Starts a dbus-daemon of the test's own, opens named connections to it, and fakes a portal's
 * reply followed later by its Response signal. start must succeed before connect, because connect
 * uses the address that start read from the daemon's output. The destructor stops a running
 * daemon.
 */
#include "support/privatebus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTimer>

namespace verbo::test {

PrivateBus::~PrivateBus()
{
    // The daemon gets a polite stop and up to 3 s to exit.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
}

bool PrivateBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return false;
    // --print-address=1 writes the bus address to standard output. The loop waits up to 10 s for a
    // whole line, and an empty line counts as failure.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // connectToBus hands back an existing connection of the same name, so a counter keeps each
    // connection new: "a1", "a2".
    return QDBusConnection::connectToBus(m_address, name + QString::number(++m_connections));
}

QString portalSenderPart(const QDBusMessage &call)
{
    QString s = call.service();
    // For example, ":1.42" becomes "1_42".
    return s.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QDBusObjectPath answerPortalRequestLater(QObject *context, const QDBusConnection &bus, const QDBusMessage &call,
                                         const QVariantMap &options, uint response, const QVariantMap &results)
{
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                .arg(portalSenderPart(call), options.value(QStringLiteral("handle_token")).toString());
    // The 20 ms delay lets the method's reply reach the caller before the signal.
    QTimer::singleShot(20, context, [bus, request, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection(bus).send(signal);
    });
    return QDBusObjectPath(request);
}

} // namespace verbo::test
