// The global hotkey of the on-screen menu in a Wayland session, where no program may grab
// keys: it is bound through the desktop portal's GlobalShortcuts interface over D-Bus.
// Every call is asynchronous (the portal may show the learner a dialog before it answers).
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace verbo {

// One entry of the portal's shortcut lists, a(sa{sv}) on the bus.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);
// Registers the types above with the D-Bus type system (once per process).
void registerPortalShortcutTypes();

class OsdHotkeyPortal : public QObject {
    Q_OBJECT
public:
    enum class State {
        Unknown, // not asked yet
        Probing, // asking whether the portal offers global shortcuts
        Unavailable, // no portal, or one without global shortcuts
        Idle, // the portal offers them; no hotkey is bound
        Binding, // waiting for the portal (and maybe the learner) to bind it
        Bound, // the desktop holds the shortcut; presses arrive as pressed()
        Refused, // the learner or the desktop declined it
    };
    Q_ENUM(State)

    static constexpr const char *kService = "org.freedesktop.portal.Desktop";
    static constexpr const char *kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char *kInterface = "org.freedesktop.portal.GlobalShortcuts";
    static constexpr const char *kShortcutId = "osd";

    explicit OsdHotkeyPortal(const QDBusConnection &bus, QObject *parent = nullptr);
    ~OsdHotkeyPortal() override;

    // Binds the hotkey of index 0..5 as the shortcut's preferred trigger (the desktop may
    // choose another or ask the learner); any other index releases it. Asks first whether
    // the portal is there. The outcome arrives through stateChanged().
    void bind(int index);
    void release();

    State state() const { return m_state; }
    // The trigger as the desktop describes it once bound (may differ from the one asked).
    QString triggerDescription() const { return m_trigger; }

Q_SIGNALS:
    void stateChanged(verbo::OsdHotkeyPortal::State state);
    // The learner pressed the shortcut.
    void pressed();

private Q_SLOTS:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);

private:
    void probe();
    void createSession();
    void sessionCreated(uint response, const QVariantMap &results);
    void bindShortcut();
    void shortcutBound(int asked, uint response, const QVariantMap &results);
    void closeSession();
    void setState(State state);

    QDBusConnection m_bus;
    State m_state = State::Unknown;
    int m_wanted = -1;
    int m_bound = -1;
    quint32 m_generation = 0; // answers of an older session are dropped
    QString m_session;
    QString m_trigger;
    bool m_activatedConnected = false;
};

} // namespace verbo

Q_DECLARE_METATYPE(verbo::PortalShortcut)
