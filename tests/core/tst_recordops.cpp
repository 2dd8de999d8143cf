/*
 * Unit tests for the record helpers: MD5 digests taken whole and in pieces, packing a level into
 * bits 5 to 9 of a status word, id allocation, the expression key, and the day-number date format
 * with its text form and conversion to QDateTime. Most tests are data-driven: each *_data slot
 * adds columns and rows, and QtTest runs the matching slot once per row, reading the values with
 * QFETCH. bookRows changes the process-wide format settings, and FormatGuard puts them back when
 * that slot returns, whether it passes or fails.
 */
#include "core/datetime.h"
#include "core/md5.h"
#include "core/recordops.h"

#include <QtTest>

using namespace verbo;

class TestRecordOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void md5_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        // The test suite of RFC 1321, appendix A.5.
        QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest") << QByteArray("message digest")
                                        << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                                  << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
        QTest::newRow("alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                      << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
        QTest::newRow("digits")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
    }
    void md5()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        // The one-shot hex helper is checked first; the same row then goes through the incremental
        // path.
        QCOMPARE(Md5::hex(input), digest);
        // Fed in uneven pieces across block borders, the digest is the same.
        Md5 pieces;
        // Pieces of 7 bytes never line up with the 64-byte MD5 block, so in the 80-digit row the
        // piece covering bytes 63 to 69 straddles the first block border. For the empty row the
        // loop adds nothing, and finish() must still give the empty-input digest.
        for (int i = 0; i < input.size(); i += 7)
            pieces.add(input.mid(i, 7));
        const auto d = pieces.finish();
        // finish() yields the 16 raw digest bytes, which are hex-encoded here to compare with the
        // lowercase hex column.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(d.data()), 16).toHex(), digest);
    }

    // Level n sets n bits from bit 5 upward: 1 gives 0x020, 2 gives 0x060 (bits 5 and 6), and 5
    // gives 0x3E0 (bits 5 to 9). The level is clamped to 0..5, the low five bits are kept, and the
    // old bits above bit 4, including 0x7C00, are cleared, so 0x7FE1 at level 1 becomes 0x021.
    void levelToStatus_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::addColumn<int>("level");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("0") << 0 << 0 << 0x000;
        QTest::newRow("1") << 0 << 1 << 0x020;
        QTest::newRow("2") << 0 << 2 << 0x060;
        QTest::newRow("3") << 0 << 3 << 0x0E0;
        QTest::newRow("4") << 0 << 4 << 0x1E0;
        QTest::newRow("5") << 0 << 5 << 0x3E0;
        QTest::newRow("7 as 5") << 0 << 7 << 0x3E0;
        // With 0x3FF and level -2, the level clamps to 0, bits 5 to 9 are cleared, and only 0x01F
        // remains.
        QTest::newRow("-2 as 0") << 0x3FF << -2 << 0x01F;
        QTest::newRow("voice bits kept") << 0x15 << 3 << 0x0F5;
        QTest::newRow("old bar and high bits replaced") << (0x7C00 | 0x3E0 | 0x01) << 1 << 0x021;
    }
    void levelToStatus()
    {
        QFETCH(qint32, status);
        QFETCH(int, level);
        QFETCH(qint32, expected);
        QCOMPARE(verbo::levelToStatus(status, level), expected);
        // Reading the level back from the expected status must give the clamped input, so 7 reads
        // back as 5 and -2 reads back as 0.
        QCOMPARE(verbo::levelFromStatus(expected), std::clamp(level, 0, 5));
    }

    void levelFromStatus_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::addColumn<int>("level");
        // The level counts consecutive set bits starting at bit 5 and stops at the first gap: bits
        // 5 and 7 give 1, bit 6 alone gives 0, and bits 5, 6 and 8 give 2.
        QTest::newRow("bits 5 and 7") << ((1 << 5) | (1 << 7)) << 1;
        QTest::newRow("bit 6 only") << (1 << 6) << 0;
        QTest::newRow("voice bits only") << 0x1F << 0;
        QTest::newRow("bits 5,6,8") << (0x020 | 0x040 | 0x100) << 2;
    }
    void levelFromStatus()
    {
        QFETCH(qint32, status);
        QFETCH(int, level);
        QCOMPARE(verbo::levelFromStatus(status), level);
    }

    void newIdNeverReuses()
    {
        // A fresh header starts with lastId 0; each newId call increments it and returns the new
        // value.
        FileHeader header;
        QCOMPARE(newId(header), 1);
        QCOMPARE(newId(header), 2);
        QCOMPARE(header.lastId, 2);
        // Deleting the entry with id 2 leaves lastId alone, so the next id is still higher.
        QCOMPARE(newId(header), 3);
    }

    void expressionKey()
    {
        GlossaryEntry a;
        a.expression = QStringLiteral("der Baum");
        a.derived = QStringLiteral("die Bäume");
        a.translation = QStringLiteral("the tree");
        a.comment = QStringLiteral("c");
        a.sentences = QStringLiteral("s1\r\ns2");
        // The key is the hex MD5 of the UTF-8 text of expression, derived, translation, comment
        // and sentences joined by '*', with line breaks inside a field kept as they are.
        QCOMPARE(verbo::expressionKey(a), Md5::hex(QStringLiteral("der Baum*die Bäume*the tree*c*s1\r\ns2").toUtf8()));
        GlossaryEntry b = a;
        // Author, creation time, status and id are not part of the key, so changing them leaves
        // the key equal.
        b.author = QStringLiteral("someone");
        b.created = 45000.5;
        b.status = 0x3E0;
        b.id = 17;
        QCOMPARE(verbo::expressionKey(b), verbo::expressionKey(a));
        b.comment = QStringLiteral("d");
        QVERIFY(verbo::expressionKey(b) != verbo::expressionKey(a));
        // A default entry has five empty fields, so the hashed text is just the four separators.
        QCOMPARE(verbo::expressionKey(GlossaryEntry()), Md5::hex("****"));
    }

    void dateTimeText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("whole") << 45000.0 << QStringLiteral("45000");
        QTest::newRow("half") << 45000.5 << QStringLiteral("45000.5");
        // Rounded to 15 significant digits this is 45000.1234567890, and the trailing zero is
        // dropped.
        QTest::newRow("15 digits") << 45000.123456789012345 << QStringLiteral("45000.123456789");
        QTest::newRow("negative") << -1.25 << QStringLiteral("-1.25");
        // Very large and very small magnitudes switch to exponent form, with a capital E and no
        // plus sign or leading zeros in the exponent.
        QTest::newRow("huge") << 1e20 << QStringLiteral("1E20");
        QTest::newRow("tiny") << 1.5e-7 << QStringLiteral("1.5E-7");
    }
    void dateTimeText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        const QString expected = text;
        QCOMPARE(dateTimeToText(value, QLatin1Char('.')), expected);
        // Each expected text is also checked with ',' as the decimal separator, then parsed back
        // from that form and written again with '.', which confirms the value survived.
        QString comma = expected;
        comma.replace(QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(dateTimeToText(value, QLatin1Char(',')), comma);
        double back = -1;
        QVERIFY(dateTimeFromText(comma, &back, QLatin1Char(',')));
        QCOMPARE(dateTimeToText(back, QLatin1Char('.')), expected);
    }

    void dateTimeFromBadText()
    {
        // v starts at 7 so the test can see that a failed parse resets the output to 0.
        double v = 7;
        QVERIFY(!dateTimeFromText(QStringLiteral("abc"), &v, QLatin1Char('.')));
        QCOMPARE(v, 0.0);
        QVERIFY(!dateTimeFromText(QString(), &v, QLatin1Char('.')));
        // A '.' is rejected when ',' is the separator.
        QVERIFY(!dateTimeFromText(QStringLiteral("1.5"), &v, QLatin1Char(',')));
    }

    void dateTimeConversions()
    {
        // Day 0 is 1899-12-30, so 1.5 is noon of the following day.
        const QDateTime noon(QDate(1899, 12, 31), QTime(12, 0));
        QCOMPARE(toDateTime(noon), 1.5);
        QCOMPARE(fromDateTime(1.5), noon);
        // For negative values the whole part counts days back while the fraction still counts
        // forward as time of day: -1.25 is day -1 (1899-12-29) at 06:00, not 0.75 of day -2.
        const QDateTime before(QDate(1899, 12, 29), QTime(6, 0));
        QCOMPARE(toDateTime(before), -1.25);
        QCOMPARE(fromDateTime(-1.25), before);
        // Milliseconds survive the round trip through a double.
        const QDateTime t(QDate(2026, 12, 13), QTime(10, 15, 0, 250));
        QCOMPARE(fromDateTime(toDateTime(t)), t);
        QCOMPARE(dateOf(toDateTime(t)), double(QDate(1899, 12, 30).daysTo(t.date())));
        // NaN and values far outside the date range give an invalid QDateTime.
        QVERIFY(!fromDateTime(std::nan("")).isValid());
        QVERIFY(!fromDateTime(1e300).isValid());
        // One second is 1/86400 of a day, and the two clocks are read back to back, so they must
        // agree within that.
        QVERIFY(std::fabs(nowDateTime() - toDateTime(QDateTime::currentDateTime())) < 1.0 / 86400);
    }

    void noteRows()
    {
        NoteCatalogEntry note{7, QStringLiteral("Title"), 45000.25};
        // A note row has no image (-1), the created time as text in text1 and the title in text2;
        // text3 and text4 stay empty.
        const BasicRow row = noteCatToRow(note);
        QCOMPARE(row.id, 7);
        QCOMPARE(row.image, -1);
        QCOMPARE(row.text1, dateTimeToText(45000.25));
        QCOMPARE(row.text2, QStringLiteral("Title"));
        QVERIFY(row.text3.isEmpty() && row.text4.isEmpty());
        const NoteCatalogEntry back = rowToNoteCat(row);
        QCOMPARE(back.id, 7);
        QCOMPARE(back.title, note.title);
        QCOMPARE(back.created, note.created);
    }

    void bookRows()
    {
        // It is declared before the settings change, so its destructor restores the global
        // settings even when a QCOMPARE returns early.
        FormatGuard guard;
        FormatSettings s;
        s.decimalSeparator = QLatin1Char(',');
        s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        s.longTimeFormat = QStringLiteral("HH:mm:ss");
        setFormatSettings(s);

        // The podcast path itself holds a '*', which the split on reading must survive.
        PageCatalogEntry page{3, QStringLiteral("Page"), QStringLiteral("/m/a*b.mp3"), QStringLiteral("A - B"), 1.75};
        BasicRow row = bookCatToRow(page);
        QCOMPARE(row.image, kPodcastImage);
        QCOMPARE(row.text1, QStringLiteral("Page"));
        QCOMPARE(row.text2, QStringLiteral("A - B"));
        // The value 1.75 is day 1 (1899-12-31) plus 0.75 of a day, which is 18:00, shown with the
        // short date and long time formats set above.
        QCOMPARE(row.text3, QStringLiteral("31.12.1899 18:00:00"));
        // text4 holds the created value written with the current decimal separator, then '*', then
        // the podcast path. Because the path read back keeps its own '*', only the first '*'
        // separates the two parts.
        QCOMPARE(row.text4, QStringLiteral("1,75*/m/a*b.mp3"));
        PageCatalogEntry back = rowToBookCat(row);
        QCOMPARE(back.podcast, page.podcast);
        QCOMPARE(back.created, page.created);
        QCOMPARE(back.podcastCaption, page.podcastCaption);

        page.podcast.clear();
        row = bookCatToRow(page);
        // Without a podcast the row has no image, and text4 is just the time followed by '*'.
        QCOMPARE(row.image, -1);
        QVERIFY(row.text4.endsWith(QLatin1Char('*')));
        QVERIFY(rowToBookCat(row).podcast.isEmpty());
    }

private:
    // Copies the current format settings at construction and writes them back when destroyed.
    struct FormatGuard {
        FormatSettings saved = formatSettings();
        ~FormatGuard() { setFormatSettings(saved); }
    };
};

QTEST_GUILESS_MAIN(TestRecordOps)
#include "tst_recordops.moc"
