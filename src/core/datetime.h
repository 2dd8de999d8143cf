// Points in time as the data files store them: days since 1899-12-30 as a double, the
// fraction being the local time of day.
#pragma once

#include "core/records.h"

#include <QChar>
#include <QDateTime>
#include <QString>

namespace verbo {

// The number and date formats chosen once at start-up from the locale.
struct TFormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd"); // QDateTime format strings
    QString longTimeFormat = QStringLiteral("HH:mm:ss");
};

// The process-wide formats; setFormatSettings replaces them (the program calls it at start).
const TFormatSettings &formatSettings();
void setFormatSettings(const TFormatSettings &settings);
// The formats of the system locale.
TFormatSettings systemFormatSettings();

// Source of the current time; tests replace it to fix "now".
TDateTime nowDateTime();
void setNowProvider(TDateTime (*provider)());

TDateTime toDateTime(const QDateTime &value);      // local time of value
QDateTime fromDateTime(TDateTime value);           // local time, rounded to the millisecond
TDateTime dateOf(TDateTime value);                 // the day (floor)

// The double in general format with 15 significant digits: "45123.5", "0", "1E20".
QString dateTimeToText(TDateTime value, QChar decimalSeparator);
QString dateTimeToText(TDateTime value);
// The reverse; false (and *value 0) when text is not such a number.
bool dateTimeFromText(const QString &text, TDateTime *value, QChar decimalSeparator);
bool dateTimeFromText(const QString &text, TDateTime *value);

// Short date and long time of the process-wide formats, joined by a space.
QString formatShortDateLongTime(TDateTime value);

// "yyyymmddhhnnss" of a local time (text time stamps compared as text).
QString timeStampText(const QDateTime &value);

} // namespace verbo
