/*
 * Converts between QDateTime and the stored day-number doubles and writes those doubles as
 * general-format text. It also keeps the process-wide FormatSettings and the source of "now". The
 * settings come from the system locale on first use and change only through setFormatSettings or
 * setupDateFormats. nowDateTime calls through a function pointer that setNowProvider swaps.
 */
#include "core/datetime.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace verbo {

namespace {

// Day 0 of the stored count: 1899-12-30 00:00 is 0.0, so 1900-01-01 12:00 is 2.5.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

FormatSettings &settingsStore()
{
    static FormatSettings settings = formatSettingsFor(QLocale::system());
    return settings;
}

// The first character of a format that is not a letter, a quote or a space.
QString separatorOf(const QString &format, const QString &fallback)
{
    for (QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

DateTime systemNow() { return toDateTime(QDateTime::currentDateTime()); }

// Points at systemNow until setNowProvider installs another function; passing null restores
// systemNow.
DateTime (*g_now)() = systemNow;

} // namespace

FormatSettings formatSettingsFor(const QString &shortDateFormat, const QString &longDateFormat,
                                 const QString &timeFormat, QChar decimalSeparator)
{
    // The appended "dmy" places any part the formats lack after the found ones. Example:
    // "yyyy-MM-dd" gives "yyyy-MM-dd" again, with "-" as the separator.
    const QString text = (shortDateFormat + longDateFormat + QStringLiteral("dmy")).toLower();
    struct Piece {
        qsizetype pos;
        QString format;
    };
    Piece pieces[3] = {{text.indexOf(QLatin1Char('y')), QStringLiteral("yyyy")},
                       {text.indexOf(QLatin1Char('m')), QStringLiteral("MM")},
                       {text.indexOf(QLatin1Char('d')), QStringLiteral("dd")}};
    std::stable_sort(std::begin(pieces), std::end(pieces),
                     [](const Piece &a, const Piece &b) { return a.pos < b.pos; });
    const QString sep = separatorOf(shortDateFormat, QStringLiteral("/"));
    FormatSettings f;
    f.decimalSeparator = decimalSeparator;
    f.shortDateFormat = pieces[0].format + sep + pieces[1].format + sep + pieces[2].format;
    f.longTimeFormat = QStringLiteral("HH") + separatorOf(timeFormat, QStringLiteral(":")) + QStringLiteral("mm");
    return f;
}

FormatSettings formatSettingsFor(const QLocale &locale)
{
    // Only the first character of the locale's decimal point is kept, and an empty one falls back
    // to '.'.
    const QString point = locale.decimalPoint();
    return formatSettingsFor(locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
                             locale.timeFormat(QLocale::LongFormat), point.isEmpty() ? QLatin1Char('.') : point.at(0));
}

const FormatSettings &formatSettings() { return settingsStore(); }

void setFormatSettings(const FormatSettings &settings) { settingsStore() = settings; }

void setupDateFormats(const QLocale &locale) { settingsStore() = formatSettingsFor(locale); }

DateTime nowDateTime() { return g_now(); }

void setNowProvider(DateTime (*provider)()) { g_now = provider ? provider : systemNow; }

DateTime toDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    const QDateTime local = value.toLocalTime();
    const qint64 days = kEpoch.daysTo(local.date());
    // The fraction is the time of day over 86,400,000 ms, so 18:00 gives 0.75. Thus 1899-12-31
    // 18:00 is 1.75, and 1899-12-29 06:00 has days -1 and gives -1.25.
    const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction still counts forward from midnight, away from zero.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromDateTime(DateTime value)
{
    // A non-finite value, or one beyond ±3,000,000 days, yields an invalid QDateTime, which the
    // format functions show as "".
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) // beyond year 9999
        return QDateTime();
    double whole = std::trunc(value);
    // The fraction's size is read whatever the sign, matching toDateTime: -1.25 gives whole -1 and
    // 06:00, that is 1899-12-29 06:00. If rounding reaches a full day, that day carries into the
    // day number.
    qint64 ms = qint64(std::llround(std::fabs(value - whole) * kMsPerDay));
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        whole += value < 0 ? -1 : 1;
    }
    const QDate date = kEpoch.addDays(qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

DateTime dateOf(DateTime value) { return std::floor(value); }

QString dateTimeToText(DateTime value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    // %.15G keeps 15 significant digits and drops trailing zeros: 45123.5 prints "45123.5" and
    // 1e20 prints "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    QString text = QString::fromLatin1(buffer);
    // C writes "1E+20" and "1.5E-07"; the general format writes "1E20" and "1.5E-7".
    const int e = text.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith(QLatin1Char('-'));
        if (exponent.startsWith(QLatin1Char('+')) || negative)
            exponent.remove(0, 1);
        // Leading zeros go but one digit stays, so "-07" ends as "E-7".
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString dateTimeToText(DateTime value) { return dateTimeToText(value, formatSettings().decimalSeparator); }

bool dateTimeFromText(const QString &text, DateTime *value, QChar decimalSeparator)
{
    QString t = text.trimmed();
    *value = 0;
    // A '.' is refused when another separator is expected, so "1.5" fails under ','. Otherwise the
    // separator becomes '.' for the C-locale parse: "45123,5" gives 45123.5.
    if (t.isEmpty() || (t.contains(QLatin1Char('.')) && decimalSeparator != QLatin1Char('.')))
        return false;
    t.replace(decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *value = d;
    return true;
}

bool dateTimeFromText(const QString &text, DateTime *value)
{
    return dateTimeFromText(text, value, formatSettings().decimalSeparator);
}

QString formatShortDate(const QDate &date) { return date.toString(formatSettings().shortDateFormat); }

QString formatShortDate(DateTime value) { return formatShortDate(fromDateTime(value).date()); }

QString formatLongTime(const QTime &time) { return time.toString(formatSettings().longTimeFormat); }

QString formatShortDateLongTime(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return formatShortDate(value.date()) + QLatin1Char(' ') + formatLongTime(value.time());
}

QString formatShortDateLongTime(DateTime value) { return formatShortDateLongTime(fromDateTime(value)); }

// Fixed-width digits make later local times sort later as text.
QString timeStampText(const QDateTime &value) { return value.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss")); }

} // namespace verbo
