/*
 * Supplies the compiled-in version text, the build number derived from it, the vendor's site and
 * the default status line of tool windows.
 */
#include "core/appinfo.h"

#include "core/localisation.h"

namespace verbo {

QString versionText() { return QStringLiteral(VERBO_VERSION_TEXT); }

int buildNumber(const QString &versionText)
{
    QString digits = versionText;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    return ok && !digits.isEmpty() ? n : 1001;
}

QString vendorWebAddress() { return QStringLiteral("https://www.verbosaurian.net"); }

QString defaultStatusText(const QString &versionText)
{
    return QStringLiteral("Verbosaurian ") + versionText + QStringLiteral(" - ") +
           localText(QStringLiteral("[About Window]labelStatusNotice_Caption"));
}

} // namespace verbo
