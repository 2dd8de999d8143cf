// Points in time as the data files store them: days since 1899-12-30 as a double, the
// fraction being the local time of day.
#pragma once

#include "core/records.h"

#include <QChar>
#include <QDateTime>
#include <QString>

namespace verbo {

// The number and date formats chosen once at start-up from the locale.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd"); // QDateTime format strings
    QString longTimeFormat = QStringLiteral("HH:mm:ss");
};

// The process-wide formats; setFormatSettings replaces them (the program calls it at start).
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);
// The formats of the system locale.
FormatSettings systemFormatSettings();

// Source of the current time; tests replace it to fix "now".
DateTime nowDateTime();
void setNowProvider(DateTime (*provider)());

DateTime toDateTime(const QDateTime &value); // local time of value
QDateTime fromDateTime(DateTime value); // local time, rounded to the millisecond
DateTime dateOf(DateTime value); // the day (floor)

// The double in general format with 15 significant digits: "45123.5", "0", "1E20".
QString dateTimeToText(DateTime value, QChar decimalSeparator);
QString dateTimeToText(DateTime value);
// The reverse; false (and *value 0) when text is not such a number.
bool dateTimeFromText(const QString &text, DateTime *value, QChar decimalSeparator);
bool dateTimeFromText(const QString &text, DateTime *value);

// Short date and long time of the process-wide formats, joined by a space.
QString formatShortDateLongTime(DateTime value);

// "yyyymmddhhnnss" of a local time (text time stamps compared as text).
QString timeStampText(const QDateTime &value);

} // namespace verbo
