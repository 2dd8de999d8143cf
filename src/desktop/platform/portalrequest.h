// One call of a desktop portal method that answers later, through the Response signal of a
// request object (the portal may first ask the learner in a dialog of its own). The answer
// is waited for without blocking; a call the portal refuses, or a missing portal, answers
// with response 2 (the portal's "other" failure).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace verbo {

class PortalRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(uint response, const QVariantMap &results)>;

    static constexpr const char *kService = "org.freedesktop.portal.Desktop";
    static constexpr const char *kPath = "/org/freedesktop/portal/desktop";

    // Calls interface.method with arguments, then an options map that carries the request's
    // handle token (added here); done runs once, in context's thread, unless context is gone.
    static void call(const QDBusConnection &bus, const QString &interface, const QString &method,
                     const QVariantList &arguments, QVariantMap options, QObject *context, Done done);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);

private:
    PortalRequest(const QDBusConnection &bus, QObject *context, Done done);
    void watch(const QString &path);
    void finish(uint response, const QVariantMap &results);

    QDBusConnection m_bus;
    QString m_path;
    Done m_done;
    bool m_finished = false;
};

} // namespace verbo
