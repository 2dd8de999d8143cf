// The OSD hotkey through the desktop portal, against a fake portal on a private message bus
// of the test's own (a dbus-daemon started here): what the program asks the portal for,
// and how it takes the portal's answers and the learner's presses.
#include "desktop/platform/osdhotkeyportal.h"
#include "support/privatebus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace verbo;

namespace {

// What the fake portal was asked, and how it answers.
struct PortalLog {
    QStringList sessions; // handles it created
    QStringList closed; // handles closed
    QStringList triggers; // preferred triggers asked for, in order
    // Shortcut ids asked to bind, in order.
    QStringList ids;
    uint bindAnswer = 0; // 0 success, 1 the learner cancelled
    // The trigger_description the fake returns for every bound shortcut.
    QString describedAs = QStringLiteral("Shift+Ctrl+L");
};

// Stands in for the GlobalShortcuts portal. Every call is written to a PortalLog the fixture owns,
// and answers go out on the connection passed in. The version property is 1.
class FakeShortcuts : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    FakeShortcuts(QObject *parent, QDBusConnection bus, PortalLog *log)
        : QDBusAbstractAdaptor(parent), m_bus(bus), m_log(log)
    {
    }
    uint version() const { return 1; }

public Q_SLOTS:
    // The session path is ".../session/<sender part>/<session_handle_token>", built from the
    // caller and its token. It is logged, and the helper answers with success and the path as
    // session_handle.
    QDBusObjectPath CreateSession(const QVariantMap &options, const QDBusMessage &message)
    {
        const QString session =
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(test::portalSenderPart(message), options.value(QStringLiteral("session_handle_token")).toString());
        m_log->sessions << session;
        QVariantMap results;
        results.insert(QStringLiteral("session_handle"), session);
        return answerLater(message, options, 0, results);
    }
    // Logs each id and its preferred trigger, and answers with the same ids, each carrying
    // describedAs. The response code comes from bindAnswer, so 1 reports a cancel while the
    // results are still sent. The session argument is not checked.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &session, const QList<verbo::PortalShortcut> &list,
                                  const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        QVariantMap results;
        PortalShortcuts bound;
        for (const PortalShortcut &s : std::as_const(list)) {
            m_log->ids << s.id;
            m_log->triggers << s.properties.value(QStringLiteral("preferred_trigger")).toString();
            PortalShortcut b{s.id, {}};
            b.properties.insert(QStringLiteral("trigger_description"), m_log->describedAs);
            bound << b;
        }
        Q_UNUSED(session);
        results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
        return answerLater(message, options, m_log->bindAnswer, results);
    }

    // The desktop saw the learner press a shortcut.
    void press(const QString &session, const QString &id)
    {
        // Activated goes out on the portal's connection with the session handle, the shortcut id,
        // timestamp 1 and no options. The client must filter by session and id itself.
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                         QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1) << QVariantMap();
        m_bus.send(signal);
    }

private:
    QDBusObjectPath answerLater(const QDBusMessage &message, const QVariantMap &options, uint response,
                                const QVariantMap &results)
    {
        return test::answerPortalRequestLater(this, m_bus, message, options, response, results);
    }

    QDBusConnection m_bus;
    PortalLog *m_log;
};

// The sessions' Close calls.
class FakeSessions : public QDBusVirtualObject {
public:
    explicit FakeSessions(PortalLog *log) : m_log(log) {}
    QString introspect(const QString &) const override { return QString(); }
    // Registered with SubPath, so it receives calls for every path under .../session. Close is
    // logged under its path and answered with an empty reply so the client's call completes. Any
    // other message is left unhandled.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session") &&
            message.member() == QLatin1String("Close")) {
            m_log->closed << message.path();
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    PortalLog *m_log;
};

} // namespace

class TestOsdHotkeyPortal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void withoutPortal();
    void bindsAndTakesPresses();
    void anotherKeyTakesANewSession();
    void learnerDeclines();

private:
    QDBusConnection connectClient(const QString &name) { return m_bus.connect(name); }
    void startPortal();

    test::PrivateBus m_bus;
    PortalLog m_log;
    // Parent of m_portal, so deleting it deletes the adaptor too. m_sessions is not a QObject and
    // is held apart.
    QObject *m_portalRoot = nullptr;
    FakeShortcuts *m_portal = nullptr;
    std::unique_ptr<FakeSessions> m_sessions;
};

// The PortalShortcut types must be registered before any connection marshals a shortcut list.
void TestOsdHotkeyPortal::initTestCase()
{
    registerPortalShortcutTypes();
    if (!m_bus.start())
        QSKIP("no dbus-daemon to run a message bus of the test's own");
}

void TestOsdHotkeyPortal::cleanupTestCase() {}

// Assigned in place, so the address the fakes hold stays valid.
void TestOsdHotkeyPortal::init() { m_log = PortalLog(); }

// Works only after startPortal. It reuses the "portal" connection by name and unregisters the
// paths and the service before deleting the objects, so no call is dispatched to freed fakes.
void TestOsdHotkeyPortal::cleanup()
{
    if (m_portalRoot) {
        QDBusConnection bus(QStringLiteral("portal"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop/session"));
        bus.unregisterService(QString::fromLatin1(OsdHotkeyPortal::kService));
        delete m_portalRoot;
        m_portalRoot = nullptr;
        m_portal = nullptr;
        m_sessions.reset();
    }
}

void TestOsdHotkeyPortal::startPortal()
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("portal"));
    QVERIFY(bus.isConnected());
    m_portalRoot = new QObject;
    m_portal = new FakeShortcuts(m_portalRoot, bus, &m_log);
    m_sessions = std::make_unique<FakeSessions>(&m_log);
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_portalRoot,
                               QDBusConnection::ExportAdaptors));
    QVERIFY(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop/session"), m_sessions.get(),
                                      QDBusConnection::SubPath));
    // The objects are registered before the service name is claimed, so a client never reaches the
    // service before its paths exist.
    QVERIFY(bus.registerService(QString::fromLatin1(OsdHotkeyPortal::kService)));
}

// bind(-1) means no hotkey: nothing is asked and the state stays Unknown. With no portal service,
// bind(1) ends in Unavailable. A later bind(2) keeps that state at once, without a new attempt.
void TestOsdHotkeyPortal::withoutPortal()
{
    QDBusConnection bus = connectClient(QStringLiteral("client"));
    QVERIFY(bus.isConnected());
    OsdHotkeyPortal portal(bus);
    // no hotkey chosen: nothing is asked at all
    portal.bind(-1);
    QCOMPARE(portal.state(), OsdHotkeyPortal::State::Unknown);
    portal.bind(1);
    QTRY_COMPARE(portal.state(), OsdHotkeyPortal::State::Unavailable);
    // and it stays so, without a flood of calls, when asked again
    portal.bind(2);
    QCOMPARE(portal.state(), OsdHotkeyPortal::State::Unavailable);
}

void TestOsdHotkeyPortal::bindsAndTakesPresses()
{
    startPortal();
    QDBusConnection bus = connectClient(QStringLiteral("client"));
    OsdHotkeyPortal portal(bus);
    QSignalSpy pressed(&portal, &OsdHotkeyPortal::pressed);
    portal.bind(1);
    QTRY_COMPARE(portal.state(), OsdHotkeyPortal::State::Bound);
    QCOMPARE(m_log.sessions.size(), 1);
    QCOMPARE(m_log.ids, QStringList{QStringLiteral("osd")});
    // Hotkey 1 is asked for as "CTRL+SHIFT+l", while the description shown comes from the portal's
    // answer.
    QCOMPARE(m_log.triggers, QStringList{QStringLiteral("CTRL+SHIFT+l")});
    QCOMPARE(portal.triggerDescription(), QStringLiteral("Shift+Ctrl+L"));

    m_portal->press(m_log.sessions.first(), QStringLiteral("osd"));
    QTRY_COMPARE(pressed.size(), 1);
    // another program's session, or another shortcut id, is not ours
    m_portal->press(QStringLiteral("/org/freedesktop/portal/desktop/session/x/other"), QStringLiteral("osd"));
    m_portal->press(m_log.sessions.first(), QStringLiteral("other"));
    m_portal->press(m_log.sessions.first(), QStringLiteral("osd"));
    QTRY_COMPARE(pressed.size(), 2);
    QTest::qWait(50);
    QCOMPARE(pressed.size(), 2);

    // the same key again asks nothing; no key closes the session
    portal.bind(1);
    QCOMPARE(portal.state(), OsdHotkeyPortal::State::Bound);
    portal.bind(-1);
    QCOMPARE(portal.state(), OsdHotkeyPortal::State::Idle);
    QTRY_COMPARE(m_log.closed, m_log.sessions);
    m_portal->press(m_log.sessions.first(), QStringLiteral("osd"));
    QTest::qWait(50);
    QCOMPARE(pressed.size(), 2);
}

void TestOsdHotkeyPortal::anotherKeyTakesANewSession()
{
    startPortal();
    QDBusConnection bus = connectClient(QStringLiteral("client"));
    OsdHotkeyPortal portal(bus);
    // Hotkey 0 asks for "CTRL+LOGO+l". bind(3) during Binding is held back until the first answer
    // is in, then asks for "CTRL+SHIFT+F12" in a second session. Only the first session is closed.
    portal.bind(0);
    // a change while the portal is still asking is taken once the answer is in
    QTRY_COMPARE(m_log.triggers.size(), 1);
    QCOMPARE(portal.state(), OsdHotkeyPortal::State::Binding);
    portal.bind(3);
    QTRY_COMPARE(m_log.triggers.size(), 2);
    QTRY_COMPARE(portal.state(), OsdHotkeyPortal::State::Bound);
    QCOMPARE(m_log.triggers, (QStringList{QStringLiteral("CTRL+LOGO+l"), QStringLiteral("CTRL+SHIFT+F12")}));
    QCOMPARE(m_log.sessions.size(), 2);
    QTRY_COMPARE(m_log.closed, QStringList{m_log.sessions.first()});
}

void TestOsdHotkeyPortal::learnerDeclines()
{
    startPortal();
    // Response 1 for every bind until reset.
    m_log.bindAnswer = 1;
    QDBusConnection bus = connectClient(QStringLiteral("client"));
    OsdHotkeyPortal portal(bus);
    QSignalSpy pressed(&portal, &OsdHotkeyPortal::pressed);
    portal.bind(4);
    // After a refusal the session is closed and presses are ignored. A later bind of the same key
    // asks again in a new session, so Refused does not block a retry.
    QTRY_COMPARE(portal.state(), OsdHotkeyPortal::State::Refused);
    QTRY_COMPARE(m_log.closed, m_log.sessions);
    m_portal->press(m_log.sessions.first(), QStringLiteral("osd"));
    QTest::qWait(50);
    QCOMPARE(pressed.size(), 0);
    // asked again (the learner pressed OK in the preferences once more), it tries again
    m_log.bindAnswer = 0;
    portal.bind(4);
    QTRY_COMPARE(portal.state(), OsdHotkeyPortal::State::Bound);
    QCOMPARE(m_log.sessions.size(), 2);
}

// QTEST_GUILESS_MAIN gives a QCoreApplication, which is enough for D-Bus.
QTEST_GUILESS_MAIN(TestOsdHotkeyPortal)
#include "tst_osdhotkeyportal.moc"
