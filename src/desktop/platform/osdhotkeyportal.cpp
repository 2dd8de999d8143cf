/*
 * Drives the GlobalShortcuts portal as a state machine. bind() records the wanted index; starting
 * from Unknown it first reads the portal's version, then creates a session and binds one shortcut
 * with the hotkey as its preferred trigger. Each portal answer arrives later through
 * PortalRequest, and each callback carries the m_generation it was sent under. closeSession()
 * bumps that counter, so answers meant for a closed session are dropped. Steps under way re-read
 * m_wanted when they end, and presses come from the portal's Activated signal, filtered by session
 * and shortcut id.
 */
#include "desktop/platform/osdhotkeyportal.h"

#include "desktop/osdmenu.h"
#include "desktop/platform/portalrequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace verbo {

namespace {

const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QString text(const char *latin1) { return QString::fromLatin1(latin1); }

// A value the portal gives as a string or as an object path.
QString pathText(const QVariant &value)
{
    // An object path is read through path(). Any other type goes through QVariant::toString(),
    // which gives an empty string for a type it cannot convert.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

// Writes the (sa{sv}) structure: the id first, then the properties map.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads in the same order as operator<< writes.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes()
{
    // A function-local static runs the registration once per process, guarded by the language's
    // rule for static initialisation.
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

OsdHotkeyPortal::~OsdHotkeyPortal() { closeSession(); }

void OsdHotkeyPortal::setState(State state)
{
    // stateChanged() fires only when the state really changes.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void OsdHotkeyPortal::bind(int index)
{
    // An index without a hotkey becomes -1, which every later step treats as a release.
    m_wanted = osdHotkey(index) ? index : -1;
    switch (m_state) {
    // Nothing has been asked yet. Probing starts only when a key is wanted, so a release at this
    // stage does nothing.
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
    // When the wanted key is already bound there is nothing to do. From Refused or Idle, a new
    // attempt starts with a fresh session.
    if (m_state == State::Bound && m_bound == m_wanted)
        return;
    // A session binds its shortcuts once: another key takes a new session.
    closeSession();
    createSession();
}

void OsdHotkeyPortal::release()
{
    m_wanted = -1;
    // These states have no session to close. During Probing the probe callback finds m_wanted at
    // -1 and stays Idle.
    if (m_state == State::Probing || m_state == State::Unavailable || m_state == State::Unknown)
        return;
    // In Binding, closing bumps the generation, so the pending CreateSession or BindShortcuts
    // answer is dropped.
    closeSession();
    setState(State::Idle);
}

void OsdHotkeyPortal::probe()
{
    setState(State::Probing);
    QDBusMessage call = QDBusMessage::createMethodCall(
        text(kService), text(kPath), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << text(kInterface) << QStringLiteral("version");
    // The version property is read with a 5-second time-out. An error or a version below 1 makes
    // the portal Unavailable, a state that bind() never leaves.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError() || reply.value().variant().toUInt() < 1) {
            setState(State::Unavailable);
            return;
        }
        // The state becomes Idle first, and a session is created only if a key is still wanted,
        // because bind() calls made during probing only updated m_wanted.
        setState(State::Idle);
        if (m_wanted >= 0)
            createSession();
    });
}

void OsdHotkeyPortal::createSession()
{
    setState(State::Binding);
    // Each session gets a new generation, and the session handle token ends with that number.
    const quint32 generation = ++m_generation;
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), QStringLiteral("verbosaurian_session%1").arg(generation));
    PortalRequest::call(m_bus, text(kInterface), QStringLiteral("CreateSession"), {}, options, this,
                        [this, generation](uint response, const QVariantMap &results) {
                            if (generation == m_generation)
                                sessionCreated(response, results);
                        });
}

void OsdHotkeyPortal::sessionCreated(uint response, const QVariantMap &results)
{
    // The handle is read even on failure and then cleared, so m_session is non-empty only for a
    // live session.
    m_session = pathText(results.value(QStringLiteral("session_handle")));
    if (response != 0 || m_session.isEmpty()) {
        m_session.clear();
        setState(State::Refused);
        return;
    }
    // Activated is subscribed once for the object's life, on the portal object rather than on the
    // session. That is why onActivated() checks the session path.
    if (!m_activatedConnected)
        m_activatedConnected =
            m_bus.connect(text(kService), text(kPath), text(kInterface), QStringLiteral("Activated"), this,
                          SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // A bind() with an invalid index during Binding only cleared m_wanted, so the new session is
    // closed at once.
    if (m_wanted < 0) {
        closeSession();
        setState(State::Idle);
        return;
    }
    bindShortcut();
}

void OsdHotkeyPortal::bindShortcut()
{
    PortalShortcut shortcut;
    shortcut.id = text(kShortcutId);
    shortcut.properties.insert(QStringLiteral("description"), QStringLiteral("Open the Verbosaurian on-screen menu"));
    shortcut.properties.insert(QStringLiteral("preferred_trigger"), osdPortalTrigger(m_wanted));
    // m_bound stays -1 until the answer arrives. asked records which index this request is for,
    // since m_wanted may change meanwhile.
    m_bound = -1;
    const int asked = m_wanted;
    const quint32 generation = m_generation;
    // The arguments are the session path, a list holding the single shortcut, and an empty
    // parent-window string; PortalRequest appends the options map.
    PortalRequest::call(
        m_bus, text(kInterface), QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(PortalShortcuts{shortcut}), QString()},
        {}, this, [this, generation, asked](uint response, const QVariantMap &results) {
            if (generation == m_generation)
                shortcutBound(asked, response, results);
        });
}

void OsdHotkeyPortal::shortcutBound(int asked, uint response, const QVariantMap &results)
{
    // Any non-zero response closes the session and ends in Refused.
    if (response != 0) {
        closeSession();
        setState(State::Refused);
        return;
    }
    m_trigger.clear();
    const QVariant list = results.value(QStringLiteral("shortcuts"));
    // The shortcut list arrives still marshalled. It is unpacked only when its signature matches;
    // otherwise the description stays empty, but the binding still counts.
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
    m_bound = asked;
    setState(State::Bound);
    // the learner chose another key while the portal was asking
    if (m_wanted != m_bound)
        bind(m_wanted);
}

void OsdHotkeyPortal::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    // The portal's Activated signal is shared by all sessions, so a press counts only while Bound,
    // for this session and this shortcut id.
    if (m_state == State::Bound && session.path() == m_session && id == QLatin1String(kShortcutId))
        Q_EMIT pressed();
}

void OsdHotkeyPortal::closeSession()
{
    ++m_generation; // an answer still on its way belongs to the old session
    if (m_session.isEmpty())
        return;
    // Close is sent without waiting for an answer.
    m_bus.asyncCall(
        QDBusMessage::createMethodCall(text(kService), m_session, kSessionInterface, QStringLiteral("Close")));
    m_session.clear();
    m_bound = -1;
    m_trigger.clear();
}

} // namespace verbo
