// Starting at login from inside Flatpak, through the desktop portal's Background interface,
// against a fake portal on a message bus of the test's own.
#include "desktop/platform/autostartportal.h"
#include "support/privatebus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace verbo;

namespace {

// Stands in for the portal's Background interface. It keeps the options of the last request and
// hands the answer to the helper, which also takes the response code and the results.
class FakeBackground : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Background")
public:
    FakeBackground(QObject *parent, QDBusConnection bus) : QDBusAbstractAdaptor(parent), m_bus(bus) {}
    QVariantMap asked; // the options of the last request
    uint answer = 0; // 0 granted, 1 the learner declined
    // When false, the results report autostart false even if the request asked for it.
    bool grantsAutostart = true;

public Q_SLOTS:
    // The first argument (the parent window) is ignored. The trailing QDBusMessage makes QtDBus
    // pass the incoming call, so the helper can see who asked. background is always true.
    // autostart is true only when grantsAutostart is set and the request asked for it.
    QDBusObjectPath RequestBackground(const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        asked = options;
        QVariantMap results;
        results.insert(QStringLiteral("background"), true);
        results.insert(QStringLiteral("autostart"),
                       grantsAutostart && options.value(QStringLiteral("autostart")).toBool());
        return test::answerPortalRequestLater(this, m_bus, message, options, answer, results);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

class TestAutostartPortal : public QObject {
    Q_OBJECT

    test::PrivateBus m_bus;

    // Returns nullopt when no answer arrives within 5 s, and otherwise the success flag the
    // callback reported. The qWaitFor result is dropped because result itself tells whether an
    // answer came. The command line and reason given here are what thePortalIsAskedAndAnswers
    // expects the portal to see.
    std::optional<bool> ask(bool enable)
    {
        std::optional<bool> result;
        QObject context; // an answer after the wait is dropped with it
        QDBusConnection client = m_bus.connect(QStringLiteral("client"));
        requestAutostart(client, enable, {QStringLiteral("verbosaurian"), QStringLiteral("-minimize")},
                         QStringLiteral("Ready in the tray"), &context, [&](bool ok) { result = ok; });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("no dbus-daemon to run a message bus of the test's own");
    }

    // With no portal service on the bus, an answer must still arrive, and it must be false.
    // Checking has_value first keeps a missing answer apart from a refusal.
    void withoutPortalItFails()
    {
        const std::optional<bool> result = ask(true);
        QVERIFY(result.has_value());
        QVERIFY(!*result);
    }

    void thePortalIsAskedAndAnswers()
    {
        // The fake portal uses a second connection named "portal". The adaptor is owned by root,
        // so it goes when root leaves scope at the end of the function.
        QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("portal"));
        QObject root;
        auto *portal = new FakeBackground(&root, bus);
        // The object path and service name are the ones a client calls, so requests from ask()
        // reach the fake.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &root,
                                   QDBusConnection::ExportAdaptors));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        QCOMPARE(ask(true), std::optional<bool>(true));
        QCOMPARE(portal->asked.value(QStringLiteral("autostart")).toBool(), true);
        QCOMPARE(portal->asked.value(QStringLiteral("commandline")).toStringList(),
                 (QStringList{QStringLiteral("verbosaurian"), QStringLiteral("-minimize")}));
        QCOMPARE(portal->asked.value(QStringLiteral("reason")).toString(), QStringLiteral("Ready in the tray"));
        // Only checks that a token was sent; its value is free.
        QVERIFY(!portal->asked.value(QStringLiteral("handle_token")).toString().isEmpty());

        // switching it off is asked the same way
        QCOMPARE(ask(false), std::optional<bool>(true));
        QCOMPARE(portal->asked.value(QStringLiteral("autostart")).toBool(), false);

        // the learner declines in the desktop's dialog, or the desktop keeps background
        // running but not the start at login
        portal->answer = 1;
        // Response code 1 must give false even though the results still say autostart true.
        QCOMPARE(ask(true), std::optional<bool>(false));
        portal->answer = 0;
        portal->grantsAutostart = false;
        // Response 0 with autostart false in the results must also give false, so success depends
        // on the results as well as the response code.
        QCOMPARE(ask(true), std::optional<bool>(false));

        // Leaves the shared private bus without a portal service for anything that runs later.
        bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }
};

QTEST_GUILESS_MAIN(TestAutostartPortal)
#include "tst_autostartportal.moc"
