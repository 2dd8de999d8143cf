/*
 * Helpers over the records: ids drawn from the file header, a level bar packed into bits 5..9 of
 * the status word, an MD5 content key, and conversions between catalog entries and grid rows. The
 * conversions carry dates as text.
 */
#include "core/recordops.h"

#include "core/datetime.h"
#include "core/md5.h"

#include <algorithm>

namespace verbo {

qint32 newId(FileHeader &header)
{
    header.lastId = header.lastId + 1;
    return header.lastId;
}

qint32 levelToStatus(qint32 status, int level)
{
    // Level n sets n bits upward from bit 5; level 3 is 0x0E0, bits 5 to 7.
    static constexpr qint32 kBars[6] = {0x000, 0x020, 0x060, 0x0E0, 0x1E0, 0x3E0};
    level = std::clamp(level, 0, 5);
    // Example: status 0x3F3 at level 2 gives 0x13 | 0x060 = 0x073.
    return (status & 0x1F) | kBars[level];
}

int levelFromStatus(qint32 status)
{
    // Returns the length of the unbroken run of set bits from bit 5 up. Example: bar 0x0B fails
    // the 0x07 test and passes 0x03, giving level 2.
    const quint32 bar = quint32(status) >> 5;
    if ((bar & 0x1F) == 0x1F)
        return 5;
    if ((bar & 0x0F) == 0x0F)
        return 4;
    if ((bar & 0x07) == 0x07)
        return 3;
    if ((bar & 0x03) == 0x03)
        return 2;
    // Bit 5 alone gives 1; otherwise 0.
    return int(bar & 1);
}

QByteArray expressionKey(const GlossaryEntry &record)
{
    // Only these five fields feed the key; id, status, authors and dates leave it unchanged.
    const QString joined = record.expression + QLatin1Char('*') + record.derived + QLatin1Char('*') +
                           record.translation + QLatin1Char('*') + record.comment + QLatin1Char('*') + record.sentences;
    return Md5::hex(joined.toUtf8());
}

BasicRow noteCatToRow(const NoteCatalogEntry &note)
{
    BasicRow row;
    row.id = note.id;
    row.image = -1;
    row.text1 = dateTimeToText(note.created);
    row.text2 = note.title;
    return row;
}

NoteCatalogEntry rowToNoteCat(const BasicRow &row)
{
    NoteCatalogEntry note;
    note.id = row.id;
    note.title = row.text2;
    dateTimeFromText(row.text1, &note.created);
    return note;
}

BasicRow bookCatToRow(const PageCatalogEntry &page)
{
    BasicRow row;
    row.id = page.id;
    row.image = page.podcast.isEmpty() ? -1 : kPodcastImage;
    row.text1 = page.title;
    row.text2 = page.podcastCaption;
    row.text3 = formatShortDateLongTime(page.created);
    // Date and podcast share text4, split again at its first '*' by rowToBookCat.
    row.text4 = dateTimeToText(page.created) + QLatin1Char('*') + page.podcast;
    return row;
}

PageCatalogEntry rowToBookCat(const BasicRow &row)
{
    PageCatalogEntry page;
    page.id = row.id;
    page.title = row.text1;
    page.podcastCaption = row.text2;
    const int star = row.text4.indexOf(QLatin1Char('*'));
    // Without a '*', all of text4 is the date and the podcast stays empty.
    dateTimeFromText(star < 0 ? row.text4 : row.text4.left(star), &page.created);
    if (star >= 0)
        page.podcast = row.text4.mid(star + 1);
    return page;
}

bool notBlank(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}

} // namespace verbo
