// The formats every shown date and time uses: built once from the locale's own formats,
// then used by every place that shows a date.
#include "core/datetime.h"
#include "core/recordops.h"

#include <QtTest>

#include <limits>

using namespace verbo;

class TestDateTime : public QObject {
    Q_OBJECT

    FormatSettings m_saved;

private Q_SLOTS:
    // Settings are process-wide and setupDateFormats replaces them, so init saves them and cleanup
    // puts them back, keeping one row from leaking its formats into the next.
    void init() { m_saved = formatSettings(); }
    void cleanup() { setFormatSettings(m_saved); }

    void dateFormatsFollowTheLocaleOrder_data()
    {
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("longFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // Short formats are widened: "M/d/yy" keeps month, day, year in that order but is expected
        // to give "03/07/2026", with two-digit day and month and a four-digit year; the 12-hour
        // "h:mm:ss AP" still gives "15:04", 24-hour and without seconds.
        QTest::newRow("US") << "M/d/yy"
                            << "dddd, MMMM d, yyyy"
                            << "h:mm:ss AP"
                            << "03/07/2026"
                            << "15:04";
        QTest::newRow("German") << "dd.MM.yy"
                                << "dddd, d. MMMM yyyy"
                                << "HH:mm:ss"
                                << "07.03.2026"
                                << "15:04";
        // The separator comes from the locale's own format, so "yyyy-MM-dd" keeps "-" and "HH.mm"
        // keeps "."; no long format is needed when the short one names the year.
        QTest::newRow("ISO") << "yyyy-MM-dd" << QString() << "HH.mm"
                             << "2026-03-07"
                             << "15.04";
        // "y. MM. dd." is expected to give "2026.03.07": the spaces and the trailing dot are not
        // kept.
        QTest::newRow("Hungarian") << "y. MM. dd." << QString() << "H:mm"
                                   << "2026.03.07"
                                   << "15:04";
        // The short format names no year: the long one decides where it goes.
        QTest::newRow("year from the long format") << "d/M"
                                                   << "yyyy MMMM d"
                                                   << "HH:mm"
                                                   << "07/03/2026"
                                                   << "15:04";
        // Nothing to go by: day, month, year, "/" and ":".
        QTest::newRow("no formats") << QString() << QString() << QString() << "07/03/2026"
                                    << "15:04";
    }
    void dateFormatsFollowTheLocaleOrder()
    {
        QFETCH(QString, shortFormat);
        QFETCH(QString, longFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // formatSettingsFor only returns settings built from the three formats; the time checked
        // is 15:04:09, so the expected "15:04" shows seconds are dropped.
        const FormatSettings f = formatSettingsFor(shortFormat, longFormat, timeFormat);
        QCOMPARE(QDate(2026, 3, 7).toString(f.shortDateFormat), date);
        QCOMPARE(QTime(15, 4, 9).toString(f.longTimeFormat), time);
    }

    // The system's locales as Qt describes them, set up as the program does at start, and
    // the texts of the places that show a stored time.
    void shownDatesUseTheStartUpFormats_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QChar>("decimal");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "03/07/2026 15:04" << QChar('.');
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "07.03.2026 15:04" << QChar(',');
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "07/03/2026 15:04" << QChar('.');
        QTest::newRow("hu_HU") << QLocale(QLocale::Hungarian, QLocale::Hungary) << "2026.03.07 15:04" << QChar(',');
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "2026/03/07 15:04" << QChar('.');
    }
    void shownDatesUseTheStartUpFormats()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, dateTime);
        QFETCH(QChar, decimal);
        // Unlike formatSettingsFor, this sets the process-wide settings that formatSettings
        // returns, decimal separator included.
        setupDateFormats(locale);
        QCOMPARE(formatSettings().decimalSeparator, decimal);
        const DateTime value = toDateTime(QDateTime(QDate(2026, 3, 7), QTime(15, 4, 9)));
        QCOMPARE(formatShortDateLongTime(value), dateTime);
        // The short date alone must equal the text before the first space of the full date and
        // time.
        QCOMPARE(formatShortDate(value), dateTime.section(QLatin1Char(' '), 0, 0));
        // a workbook page's row
        const PageCatalogEntry page{1, QStringLiteral("Page"), QString(), QString(), value};
        // text3 of the row built for a workbook page holds its stored time in the same start-up
        // format.
        QCOMPARE(bookCatToRow(page).text3, dateTime);
    }

    void timesThatAreNoDateShowNothing()
    {
        setupDateFormats(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatShortDateLongTime(std::numeric_limits<double>::quiet_NaN()), QString());
        QCOMPARE(formatShortDateLongTime(1e300), QString());
        QCOMPARE(formatShortDate(-1e9), QString());
        // Stored times count days, with 0 at 30.12.1899: 0.75 is three quarters of a day, so
        // 18:00; NaN, 1e300 and -1e9 are expected to show nothing.
        QCOMPARE(formatShortDateLongTime(0.75), QStringLiteral("30.12.1899 18:00"));
    }
};

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
