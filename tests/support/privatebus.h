// A message bus of the test's own (a dbus-daemon started for it), so that fake desktop
// portals can be offered and taken away without touching the session's bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QString>
#include <QVariantMap>

class QObject;

namespace verbo::test {

class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    // False when dbus-daemon is missing or does not start (the caller skips).
    bool start();
    QString address() const { return m_address; }
    // A new connection of its own to the bus (each has its own unique name).
    QDBusConnection connect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
};

// For fake portals: the caller's unique name as a portal writes it in object paths (no
// colon, dots as underscores).
QString portalSenderPart(const QDBusMessage &call);
// Answers call as a portal does: returns its request object's path, and a moment later
// (after the call's reply, as a portal's dialog would) sends that object's Response signal
// with response and results on bus. options carry the caller's handle_token.
QDBusObjectPath answerPortalRequestLater(QObject *context, const QDBusConnection &bus, const QDBusMessage &call,
                                         const QVariantMap &options, uint response, const QVariantMap &results);

} // namespace verbo::test
