// A message bus of the test's own (a dbus-daemon started for it), so that fake desktop
// portals can be offered and taken away without touching the session's bus.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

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

} // namespace verbo::test
