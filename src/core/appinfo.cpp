#include "core/appinfo.h"

namespace verbo {

QString VersionText()
{
    return QStringLiteral(VERBO_VERSION_TEXT);
}

int BuildNumber(const QString &versionText)
{
    QString digits = versionText;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    return ok && !digits.isEmpty() ? n : 1001;
}

QString VendorWebAddress()
{
    return QStringLiteral("https://www.verbosaurian.net");
}

QString DefaultStatusText(const QString &versionText)
{
    return QStringLiteral("Verbosaurian ") + versionText + QStringLiteral(" - free vocabulary trainer");
}

} // namespace verbo
