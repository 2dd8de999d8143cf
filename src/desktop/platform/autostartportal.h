// Starting at login from inside Flatpak: the sandbox's own autostart folder is never read by
// the desktop, so the desktop portal's Background interface is asked instead.
#pragma once

#include <QDBusConnection>
#include <QStringList>

#include <functional>

class QObject;

namespace verbo {

// Asks the desktop to start commandline at login (enable) or no longer (not enable); done gets
// whether the desktop did so (the learner may decline in its dialog; no portal: false).
void requestAutostart(const QDBusConnection &bus, bool enable, const QStringList &commandline, const QString &reason,
                      QObject *context, std::function<void(bool done)> done);

} // namespace verbo
