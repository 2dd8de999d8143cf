// Facts about the running program: its version, build number and web site.
#pragma once

#include <QString>

namespace verbo {

// Four numbers joined by "." (the project version).
QString versionText();
// The version text without its dots as a decimal number; 1001 when that is not a number.
int buildNumber(const QString &versionText);
// The vendor's web site, opened by the tray's web entry and shown as its caption.
QString vendorWebAddress();
// "Verbosaurian " + version + the vendor's short notice: the default status line of tool windows.
QString defaultStatusText(const QString &versionText);

} // namespace verbo
