// Points in time as the data files store them (days since 1899-12-30 as a double, the
// fraction being the local time of day), and the formats every shown date and time uses.
#pragma once

#include "core/records.h"

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace verbo {

// The number, date and time formats, chosen once at start-up from the locale.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    // QDateTime format strings: four-digit year, two-digit month and day in the locale's
    // order with its date separator; two-digit 24-hour hours and minutes.
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QString longTimeFormat = QStringLiteral("HH:mm");
};

// The formats for a locale whose own formats are these: year, month and day are ordered by
// where they first appear in the short and then the long date format; the separators are
// the first ones of the short date and of the time format.
FormatSettings formatSettingsFor(const QString &shortDateFormat, const QString &longDateFormat,
                                 const QString &timeFormat, QChar decimalSeparator = QLatin1Char('.'));
FormatSettings formatSettingsFor(const QLocale &locale);

// The process-wide formats: those of the system locale until setupDateFormats or
// setFormatSettings replaces them (the program sets them up once at start).
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);
void setupDateFormats(const QLocale &locale = QLocale::system());

// Dates and times as the program shows them, in the process-wide formats. A stored time
// that is no date (not finite, beyond year 9999) shows as "".
QString formatShortDate(const QDate &date);
QString formatShortDate(DateTime value);
QString formatLongTime(const QTime &time);
// Short date and long time joined by a space.
QString formatShortDateLongTime(const QDateTime &value);
QString formatShortDateLongTime(DateTime value);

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

// "yyyymmddhhnnss" of a local time (text time stamps compared as text).
QString timeStampText(const QDateTime &value);

} // namespace verbo
