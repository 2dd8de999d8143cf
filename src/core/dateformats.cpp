/*
 * Derives the shown date and time formats from a locale and keeps them in one process-wide
 * DisplayFormats. displayFormatsFor builds them, setupDateFormats stores them, and the format
 * functions read the stored value. Until setupDateFormats is called, that value is the
 * day.month.year and HH:mm default.
 */
#include "core/dateformats.h"

namespace verbo {

namespace {

// The first character of a format that is not a letter, a quote or a space.
QString separatorOf(const QString &format, const QString &fallback)
{
    for (QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

DisplayFormats &current()
{
    // As a function-local static, the default is built on first use and then shared by every
    // caller.
    static DisplayFormats formats = displayFormatsFor(QStringLiteral("dd.MM.yyyy"), QString(), QStringLiteral("HH:mm"));
    return formats;
}

} // namespace

DisplayFormats displayFormatsFor(const QString &shortDateFormat, const QString &longDateFormat,
                                 const QString &timeFormat)
{
    // Appending "dmy" means every letter is found even when both locale formats lack it, so
    // missing parts go last in day, month, year order. Lower-casing lets "M" count as a month.
    // Example: "M/d/yy" with an empty long format gives "m/d/yydmy", with m at 0, d at 2 and y at
    // 4, so the result is "MM/dd/yyyy".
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
    DisplayFormats f;
    f.shortDate = pieces[0].format + sep + pieces[1].format + sep + pieces[2].format;
    f.longTime = QStringLiteral("HH") + separatorOf(timeFormat, QStringLiteral(":")) + QStringLiteral("mm");
    return f;
}

DisplayFormats displayFormatsFor(const QLocale &locale)
{
    return displayFormatsFor(locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
                             locale.timeFormat(QLocale::LongFormat));
}

void setupDateFormats(const QLocale &locale) { current() = displayFormatsFor(locale); }

const DisplayFormats &currentDisplayFormats() { return current(); }

QString formatShortDate(const QDate &date) { return date.toString(current().shortDate); }

QString formatShortTime(const QTime &time) { return time.toString(current().longTime); }

QString formatShortDateTime(const QDateTime &dateTime)
{
    return formatShortDate(dateTime.date()) + QLatin1Char(' ') + formatShortTime(dateTime.time());
}

} // namespace verbo
