// The date and time formats the whole program shows, built once at start-up from the locale.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace verbo {

struct DisplayFormats {
    QString shortDate; // Qt date format, e.g. "dd.MM.yyyy"
    QString longTime; // Qt time format, "HH" + separator + "mm"
};

// Orders year, month and day as the locale's short and long date formats do, with the
// locale's date separator; the time is always two-digit 24-hour hours and minutes.
DisplayFormats displayFormatsFor(const QString &shortDateFormat, const QString &longDateFormat,
                                 const QString &timeFormat);
DisplayFormats displayFormatsFor(const QLocale &locale);

// Sets the process-wide formats from the system locale (or the given one).
void setupDateFormats(const QLocale &locale = QLocale::system());
const DisplayFormats &currentDisplayFormats();

QString formatShortDate(const QDate &date);
QString formatShortTime(const QTime &time);
QString formatShortDateTime(const QDateTime &dateTime);

} // namespace verbo
