#include "desktop/platform/osdhotkeyportal.h"

#include "desktop/osdmenu.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>

namespace verbo {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QString text(const char *latin1) { return QString::fromLatin1(latin1); }

// A value the portal gives as a string or as an object path.
QString pathText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes()
{
    static const bool done = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    Q_UNUSED(done);
}

OsdHotkeyPortal::OsdHotkeyPortal(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    registerPortalShortcutTypes();
}

OsdHotkeyPortal::~OsdHotkeyPortal()
{
    stopWatching();
    closeSession();
}

void OsdHotkeyPortal::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

QString OsdHotkeyPortal::nextToken() { return QStringLiteral("verbosaurian%1").arg(++m_serial); }

QString OsdHotkeyPortal::requestPath(const QString &token) const
{
    // the portal's documented form: the caller's unique name without its colon, dots as
    // underscores, then the token
    QString sender = m_bus.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    return text(kPath) + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void OsdHotkeyPortal::watchResponse(const QString &path, const char *slot)
{
    stopWatching();
    m_watchedPath = path;
    m_watchedSlot = slot;
    m_bus.connect(text(kService), path, kRequestInterface, QStringLiteral("Response"), this, slot);
}

void OsdHotkeyPortal::stopWatching()
{
    if (m_watchedPath.isEmpty())
        return;
    m_bus.disconnect(text(kService), m_watchedPath, kRequestInterface, QStringLiteral("Response"), this, m_watchedSlot);
    m_watchedPath.clear();
    m_watchedSlot = nullptr;
}

void OsdHotkeyPortal::bind(int index)
{
    m_wanted = osdHotkey(index) ? index : -1;
    switch (m_state) {
    case State::Unknown:
        if (m_wanted >= 0)
            probe();
        return;
    case State::Probing:
    case State::Binding:
    case State::Unavailable:
        // the step under way looks at m_wanted when it ends; without a portal nothing can
        return;
    case State::Idle:
    case State::Bound:
    case State::Refused:
        break;
    }
    if (m_wanted < 0) {
        release();
        return;
    }
    if (m_state == State::Bound && m_bound == m_wanted)
        return;
    // A session binds its shortcuts once: another key takes a new session.
    closeSession();
    createSession();
}

void OsdHotkeyPortal::release()
{
    m_wanted = -1;
    if (m_state == State::Probing || m_state == State::Unavailable || m_state == State::Unknown)
        return;
    stopWatching();
    closeSession();
    setState(State::Idle);
}

void OsdHotkeyPortal::probe()
{
    setState(State::Probing);
    QDBusMessage call = QDBusMessage::createMethodCall(
        text(kService), text(kPath), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << text(kInterface) << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError() || reply.value().variant().toUInt() < 1) {
            setState(State::Unavailable);
            return;
        }
        setState(State::Idle);
        if (m_wanted >= 0)
            createSession();
    });
}

void OsdHotkeyPortal::createSession()
{
    setState(State::Binding);
    const QString token = nextToken();
    watchResponse(requestPath(token), SLOT(onCreateResponse(uint, QVariantMap)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(text(kService), text(kPath), text(kInterface), QStringLiteral("CreateSession"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("session_handle_token"), nextToken());
    call << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qWarning("the desktop portal refused the global shortcut: %s", qPrintable(reply.error().message()));
            stopWatching();
            setState(State::Refused);
            return;
        }
        // an older portal may answer on a request object of its own naming
        if (reply.value().path() != m_watchedPath && m_watchedSlot)
            watchResponse(reply.value().path(), m_watchedSlot);
    });
}

void OsdHotkeyPortal::onCreateResponse(uint response, const QVariantMap &results)
{
    stopWatching();
    m_session = pathText(results.value(QStringLiteral("session_handle")));
    if (response != 0 || m_session.isEmpty()) {
        m_session.clear();
        setState(State::Refused);
        return;
    }
    if (!m_activatedConnected)
        m_activatedConnected =
            m_bus.connect(text(kService), text(kPath), text(kInterface), QStringLiteral("Activated"), this,
                          SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    if (m_wanted < 0) {
        closeSession();
        setState(State::Idle);
        return;
    }
    bindShortcut();
}

void OsdHotkeyPortal::bindShortcut()
{
    const QString token = nextToken();
    watchResponse(requestPath(token), SLOT(onBindResponse(uint, QVariantMap)));
    PortalShortcut shortcut;
    shortcut.id = text(kShortcutId);
    shortcut.properties.insert(QStringLiteral("description"), QStringLiteral("Open the Verbosaurian on-screen menu"));
    shortcut.properties.insert(QStringLiteral("preferred_trigger"), osdPortalTrigger(m_wanted));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(text(kService), text(kPath), text(kInterface), QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(PortalShortcuts{shortcut})
         << QString() << options;
    m_bound = -1;
    const int asked = m_wanted;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qWarning("the desktop portal refused the global shortcut: %s", qPrintable(reply.error().message()));
            stopWatching();
            closeSession();
            setState(State::Refused);
            return;
        }
        if (reply.value().path() != m_watchedPath && m_watchedSlot)
            watchResponse(reply.value().path(), m_watchedSlot);
        m_bound = asked; // taken as bound once the portal's answer says so
    });
}

void OsdHotkeyPortal::onBindResponse(uint response, const QVariantMap &results)
{
    stopWatching();
    if (response != 0) {
        closeSession();
        setState(State::Refused);
        return;
    }
    m_trigger.clear();
    const QVariant list = results.value(QStringLiteral("shortcuts"));
    if (list.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = list.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("a(sa{sv})")) {
            PortalShortcuts shortcuts;
            argument >> shortcuts;
            for (const PortalShortcut &s : shortcuts)
                if (s.id == QLatin1String(kShortcutId))
                    m_trigger = s.properties.value(QStringLiteral("trigger_description")).toString().left(100);
        }
    }
    if (m_bound < 0)
        m_bound = m_wanted;
    setState(State::Bound);
    // the learner chose another key while the portal was asking
    if (m_wanted != m_bound)
        bind(m_wanted);
}

void OsdHotkeyPortal::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    if (m_state == State::Bound && session.path() == m_session && id == QLatin1String(kShortcutId))
        Q_EMIT pressed();
}

void OsdHotkeyPortal::closeSession()
{
    if (m_session.isEmpty())
        return;
    m_bus.asyncCall(
        QDBusMessage::createMethodCall(text(kService), m_session, kSessionInterface, QStringLiteral("Close")));
    m_session.clear();
    m_bound = -1;
    m_trigger.clear();
}

} // namespace verbo
