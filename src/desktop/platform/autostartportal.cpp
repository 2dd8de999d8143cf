/*
 * Asks the desktop portal's Background interface to add or remove the program's login autostart,
 * and reports the outcome to done.
 */
#include "desktop/platform/autostartportal.h"

#include "desktop/platform/portalrequest.h"

namespace verbo {

void requestAutostart(const QDBusConnection &bus, bool enable, const QStringList &commandline, const QString &reason,
                      QObject *context, std::function<void(bool done)> done)
{
    QVariantMap options;
    options.insert(QStringLiteral("reason"), reason);
    options.insert(QStringLiteral("autostart"), enable);
    options.insert(QStringLiteral("commandline"), commandline);
    options.insert(QStringLiteral("dbus-activatable"), false);
    PortalRequest::call(
        bus, QStringLiteral("org.freedesktop.portal.Background"), QStringLiteral("RequestBackground"), {QString()},
        options, context, [enable, done = std::move(done)](uint response, const QVariantMap &results) {
            // Success needs response 0 and an autostart result equal to enable; a missing result
            // defaults to the opposite value, so enabling with nothing reported fails.
            const bool ok = response == 0 && results.value(QStringLiteral("autostart"), !enable).toBool() == enable;
            if (done)
                done(ok);
        });
}

} // namespace verbo
