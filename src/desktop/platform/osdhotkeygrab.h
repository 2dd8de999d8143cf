// The global hotkey of the on-screen menu: a key grab on the X display's root window, seen
// through a native event filter. Without an X display no hotkey can be grabbed.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <vector>

namespace verbo {

class OsdHotkeyGrab : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit OsdHotkeyGrab(QObject *parent = nullptr);
    ~OsdHotkeyGrab() override;

    // Releases the current hotkey, then grabs the hotkey of index 0..5 (any other index
    // grabs nothing and succeeds). False with the reason in *error when the display
    // refuses it: no X display, or another program holds the keys.
    bool grab(int index, QString *error = nullptr);
    void release();
    // The index grabbed now, -1 for none.
    int current() const { return m_index; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    // The hotkey was pressed (delivered through the event loop).
    void pressed();

private:
    int m_index = -1;
    quint16 m_modifiers = 0;
    std::vector<quint8> m_keycodes;
    bool m_filterInstalled = false;
};

} // namespace verbo
