/*
 * Parses ID3v2, ID3v1 and Lyrics3 tags straight out of a byte view of the whole file. readId3v2
 * walks the frames after the ten-byte header, maps each known frame id through frameIndex to a
 * slot, decodes its text by encoding with frameValue and then fills Id3v2Info from the slots,
 * preferring main frames over their alternates. readId3v1 reads the fixed fields of the trailing
 * 128-byte block and then passes the end of the remaining bytes to readLyrics3, which walks the
 * id, length and value fields of a Lyrics3 block.
 */
#include "speech/mp3tags.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace verbo {

namespace {

// Indexed by the ID3v1 genre byte; genreName and genreCount take their range from the array size,
// so adding an entry also needs the size in the template argument changed.
const std::array<const char *, 148> kGenres = {"Blues",
                                               "Classic Rock",
                                               "Country",
                                               "Dance",
                                               "Disco",
                                               "Funk",
                                               "Grunge",
                                               "Hip-Hop",
                                               "Jazz",
                                               "Metal",
                                               "New Age",
                                               "Oldies",
                                               "Other",
                                               "Pop",
                                               "R&B",
                                               "Rap",
                                               "Reggae",
                                               "Rock",
                                               "Techno",
                                               "Industrial",
                                               "Alternative",
                                               "Ska",
                                               "Death Metal",
                                               "Pranks",
                                               "Soundtrack",
                                               "Euro-Techno",
                                               "Ambient",
                                               "Trip-Hop",
                                               "Vocal",
                                               "Jazz+Funk",
                                               "Fusion",
                                               "Trance",
                                               "Classical",
                                               "Instrumental",
                                               "Acid",
                                               "House",
                                               "Game",
                                               "Sound Clip",
                                               "Gospel",
                                               "Noise",
                                               "AlternRock",
                                               "Bass",
                                               "Soul",
                                               "Punk",
                                               "Space",
                                               "Meditative",
                                               "Instrumental Pop",
                                               "Instrumental Rock",
                                               "Ethnic",
                                               "Gothic",
                                               "Darkwave",
                                               "Techno-Industrial",
                                               "Electronic",
                                               "Pop-Folk",
                                               "Eurodance",
                                               "Dream",
                                               "Southern Rock",
                                               "Comedy",
                                               "Cult",
                                               "Gangsta",
                                               "Top 40",
                                               "Christian Rap",
                                               "Pop/Funk",
                                               "Jungle",
                                               "Native American",
                                               "Cabaret",
                                               "New Wave",
                                               "Psychadelic",
                                               "Rave",
                                               "Showtunes",
                                               "Trailer",
                                               "Lo-Fi",
                                               "Tribal",
                                               "Acid Punk",
                                               "Acid Jazz",
                                               "Polka",
                                               "Retro",
                                               "Musical",
                                               "Rock & Roll",
                                               "Hard Rock",
                                               "Folk",
                                               "Folk-Rock",
                                               "National Folk",
                                               "Swing",
                                               "Fast Fusion",
                                               "Bebob",
                                               "Latin",
                                               "Revival",
                                               "Celtic",
                                               "Bluegrass",
                                               "Avantgarde",
                                               "Gothic Rock",
                                               "Progressive Rock",
                                               "Psychedelic Rock",
                                               "Symphonic Rock",
                                               "Slow Rock",
                                               "Big Band",
                                               "Chorus",
                                               "Easy Listening",
                                               "Acoustic",
                                               "Humour",
                                               "Speech",
                                               "Chanson",
                                               "Opera",
                                               "Chamber Music",
                                               "Sonata",
                                               "Symphony",
                                               "Booty Bass",
                                               "Primus",
                                               "Porn Groove",
                                               "Satire",
                                               "Slow Jam",
                                               "Club",
                                               "Tango",
                                               "Samba",
                                               "Folklore",
                                               "Ballad",
                                               "Power Ballad",
                                               "Rhythmic Soul",
                                               "Freestyle",
                                               "Duet",
                                               "Punk Rock",
                                               "Drum Solo",
                                               "A capella",
                                               "Euro-House",
                                               "Dance Hall",
                                               "Goa",
                                               "Drum & Bass",
                                               "Club-House",
                                               "Hardcore",
                                               "Terror",
                                               "Indie",
                                               "BritPop",
                                               "Negerpunk",
                                               "Polsk Punk",
                                               "Beat",
                                               "Christian Gangsta Rap",
                                               "Heavy Metal",
                                               "Black Metal",
                                               "Crossover",
                                               "Contemporary Christian",
                                               "Christian Rock",
                                               "Merengue",
                                               "Salsa",
                                               "Thrash Metal",
                                               "Anime",
                                               "JPop",
                                               "Synthpop"};

// Reads a byte as 0 to 255 so that shifts and comparisons with values such as 0xFF are not
// disturbed by a signed char.
unsigned char byteAt(QByteArrayView d, qint64 i) { return static_cast<unsigned char>(d[i]); }

// Drops trailing spaces and control characters only; ID3v1 fields are padded at their end, so
// leading text is kept as it is.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 0x20)
        --n;
    return s.left(n);
}

// 8-bit text up to its first zero byte.
QString latin1Text(QByteArrayView bytes)
{
    // With no zero byte the whole view is used, e.g. a title that fills all 30 bytes of its field.
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.first(zero));
}

// Frame text: encoding 1 is UTF-16 read as little-endian units, skipping any unit whose
// low byte is 0xFF (the byte order mark) and ending at a zero unit; encoding 0 is 8-bit.
QString frameText(int encoding, QByteArrayView bytes)
{
    // Any encoding other than 1 is read as 8-bit here, although readId3v2 only passes 0 or 1.
    if (encoding != 1)
        return trimTagText(latin1Text(bytes));
    QString out;
    out.reserve(bytes.size() / 2);
    // i + 1 < size ignores an odd final byte, since it cannot form a whole unit.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const ushort unit = ushort(byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8));
        if (unit == 0)
            break;
        if ((unit & 0xFF) == 0xFF)
            continue;
        out.append(QChar(unit));
    }
    return trimTagText(out);
}

// COMM, USLT, SYLT and WXXX: skip a terminated description and read the text after it.
QString textAfterDescription(int encoding, QByteArrayView bytes)
{
    qsizetype i = 0;
    // In UTF-16 the description ends at a zero pair on an even offset, so a zero high byte inside
    // a character does not stop it; i then steps past the terminator.
    if (encoding == 1) {
        while (i + 1 < bytes.size() && (bytes[i] != 0 || bytes[i + 1] != 0))
            i += 2;
        i += 2;
    } else {
        while (i < bytes.size() && bytes[i] != 0)
            ++i;
        i += 1;
    }
    // A description with no terminator, or with nothing after it, gives empty text.
    if (i >= bytes.size())
        return {};
    return frameText(encoding, bytes.sliced(i));
}

// Slots for the frames read; the Alt entries are fallbacks used only when the main frame is empty,
// and fCount sizes the values array in readId3v2.
enum Frame {
    fTitle,
    fTitleAlt,
    fArtist,
    fArtistAlt,
    fAlbum,
    fAlbumAlt,
    fTrack,
    fYear,
    fRecorded,
    fGenre,
    fComment,
    fComposer,
    fEncoder,
    fCopyright,
    fLanguage,
    fLink,
    fSize,
    fLyrics,
    fSynced,
    fCount
};

int frameIndex(QByteArrayView id, int version)
{
    // Versions 3 and 4 share the four-letter ids; version 2 uses three-letter ones. Both tables
    // are built once on first use, and unknown ids map to -1 so their frames are skipped.
    static const QHash<QByteArray, int> v34 = {
        {"TIT2", fTitle},    {"TIT1", fTitleAlt}, {"TPE1", fArtist},  {"TOPE", fArtistAlt}, {"TALB", fAlbum},
        {"TOAL", fAlbumAlt}, {"TRCK", fTrack},    {"TYER", fYear},    {"TDRC", fRecorded},  {"TCON", fGenre},
        {"COMM", fComment},  {"TCOM", fComposer}, {"TENC", fEncoder}, {"TCOP", fCopyright}, {"TLAN", fLanguage},
        {"WXXX", fLink},     {"TSIZ", fSize},     {"USLT", fLyrics},  {"SYLT", fSynced}};
    static const QHash<QByteArray, int> v2 = {
        {"TT2", fTitle},    {"TT1", fTitleAlt}, {"TP1", fArtist},    {"TOA", fArtistAlt}, {"TAL", fAlbum},
        {"TOT", fAlbumAlt}, {"TRK", fTrack},    {"TYE", fYear},      {"TCO", fGenre},     {"COM", fComment},
        {"TCM", fComposer}, {"TEN", fEncoder},  {"TCR", fCopyright}, {"TLA", fLanguage},  {"WXX", fLink},
        {"TSI", fSize},     {"ULT", fLyrics},   {"SLT", fSynced}};
    const auto &table = version == 2 ? v2 : v34;
    return table.value(id.toByteArray(), -1);
}

QString frameValue(int frame, QByteArrayView data)
{
    // The first data byte is the text encoding; readId3v2 only calls this with at least one byte
    // of data.
    const int encoding = byteAt(data, 0);
    const QByteArrayView body = data.sliced(1);
    switch (frame) {
    case fComment:
    case fLyrics:
    case fSynced:
        // Comment and lyrics frames carry a three-byte language after the encoding byte, then a
        // description, so the body must be longer than three bytes for any text to follow.
        return body.size() > 3 ? textAfterDescription(encoding, body.sliced(3)) : QString();
    case fLink:
        // WXXX has no language field; the text after its description is the link.
        return textAfterDescription(encoding, body);
    default:
        return frameText(encoding, body);
    }
}

// Main frame first, fallback second: e.g. an empty TIT2 with TIT1 set gives the TIT1 text.
QString firstOf(const QString &a, const QString &b) { return a.isEmpty() ? b : a; }

// A decimal number of exactly the given digits, or -1.
qint64 digits(QByteArrayView d)
{
    // Empty input is rejected so a missing number is not read as zero; e.g. "000123" gives 123 and
    // "12 34" gives -1.
    if (d.isEmpty())
        return -1;
    qint64 v = 0;
    for (char c : d) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

QString lyricsLineEnds(QString text)
{
    // A bare CR becomes CRLF; an existing CRLF first grows to CR LF LF and the second replace
    // shrinks it back, so "a\rb" and "a\r\nb" both end as "a\r\nb".
    text.replace(QLatin1String("\r"), QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n\n"), QLatin1String("\r\n"));
    return text;
}

void readLyrics3(QByteArrayView file, qint64 end, Id3v1Info &info)
{
    // end is where the Lyrics3 block must stop, before an ID3v1 block or at the file end; the
    // 15-byte trailer is a six-digit size followed by the LYRICS200 marker.
    if (end < 15)
        return;
    const QByteArrayView trailer = file.sliced(end - 15, 15);
    if (trailer.sliced(6) != QByteArrayView("LYRICS200"))
        return;
    const qint64 size = digits(trailer.first(6));
    if (size <= 0)
        return;
    // The size counts from LYRICSBEGIN up to the trailer, so e.g. a size of 100 with end 1000 puts
    // the block start at 885 and requires LYRICSBEGIN there.
    const qint64 start = end - 15 - size;
    if (start < 0 || size < 11 || file.sliced(start, 11) != QByteArrayView("LYRICSBEGIN"))
        return;
    info.hasLyrics3 = true;
    // The recorded size covers the block plus its 15-byte trailer.
    info.lyrics3Size = size + 15;
    const qint64 blockEnd = end - 15;
    qint64 pos = start + 11;
    // Each field is a three-letter id, five decimal digits of length, then the value; the walk
    // stops at the trailer, at a bad length or at an unknown id.
    while (pos + 8 <= blockEnd) {
        const QByteArrayView id = file.sliced(pos, 3);
        const qint64 len = digits(file.sliced(pos + 3, 5));
        if (len < 0)
            break;
        pos += 8;
        // A length running past the block is cut at the block end for the value, but pos still
        // moves by the full length, which then ends the loop.
        const QString value = QString::fromLatin1(file.sliced(pos, qMin(len, blockEnd - pos)));
        pos += len;
        // Extended title, artist and album are only kept when longer than 30 characters, the most
        // the fixed ID3v1 fields hold; fullTitle and its siblings then prefer them.
        const auto longForm = [&value](QString &target) {
            if (value.size() > 30)
                target = value;
        };
        // IND is passed over without being stored and without ending the walk.
        if (id == QByteArrayView("IND"))
            continue;
        if (id == QByteArrayView("LYR"))
            info.lyrics3Lyrics = lyricsLineEnds(trimTagText(value));
        else if (id == QByteArrayView("INF"))
            info.lyrics3Comment = value;
        else if (id == QByteArrayView("AUT"))
            info.lyrics3Author = value;
        else if (id == QByteArrayView("EAL"))
            longForm(info.longAlbum);
        else if (id == QByteArrayView("EAR"))
            longForm(info.longArtist);
        else if (id == QByteArrayView("ETT"))
            longForm(info.longTitle);
        else if (id == QByteArrayView("IMG"))
            info.lyrics3Image = value;
        else
            break;
    }
}

} // namespace

QString trimTagText(const QString &text)
{
    // Characters up to U+0020 are trimmed from both ends, which also removes control characters
    // and zero padding; e.g. " Pop" followed by a zero gives "Pop".
    qsizetype a = 0, b = text.size();
    while (a < b && text.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && text.at(b - 1).unicode() <= 0x20)
        --b;
    return text.mid(a, b - a);
}

QString genreName(int number)
{
    // Numbers outside 0 to 147, including the default 255 of Id3v1Info, give an empty name.
    return number >= 0 && number < int(kGenres.size()) ? QString::fromLatin1(kGenres[number]) : QString();
}

int genreCount() { return int(kGenres.size()); }

Id3v2Info readId3v2(QByteArrayView file)
{
    Id3v2Info info;
    // Fewer than ten bytes or no ID3 marker means no tag; info keeps its defaults with exists
    // false.
    if (file.size() < 10 || file.first(3) != QByteArrayView("ID3"))
        return info;
    info.exists = true;
    info.version = byteAt(file, 3);
    // The size is four 7-bit bytes; e.g. bytes 00 00 02 01 give 2 * 128 + 1 = 257, plus the
    // ten-byte header gives 267, and flag 0x10 adds ten more for a footer.
    qint64 size = (qint64(byteAt(file, 6) & 0x7F) << 21) | (qint64(byteAt(file, 7) & 0x7F) << 14) |
                  (qint64(byteAt(file, 8) & 0x7F) << 7) | qint64(byteAt(file, 9) & 0x7F);
    size += 10;
    if (byteAt(file, 5) & 0x10)
        size += 10;
    // A size beyond the data sets tagSize to 0, and the frames are then not read.
    if (size > file.size())
        size = 0;
    info.tagSize = size;
    // Only versions 2 to 4 are parsed; other versions keep exists true with empty text.
    if (info.version < 2 || info.version > 4 || size <= 0)
        return info;

    const int headerSize = info.version == 2 ? 6 : 10;
    const int idSize = info.version == 2 ? 3 : 4;
    QString values[fCount];
    qint64 pos = 10;
    // Each frame needs a full header inside the data; a first byte outside A to Z, such as zero
    // padding, ends the list.
    while (pos < size && pos + headerSize <= file.size()) {
        const char first = file[pos];
        if (first < 'A' || first > 'Z')
            break;
        qint64 frameSize;
        if (info.version == 2)
            frameSize = (qint64(byteAt(file, pos + 3)) << 16) | (byteAt(file, pos + 4) << 8) | byteAt(file, pos + 5);
        else
            frameSize = (qint64(byteAt(file, pos + 4)) << 24) | (byteAt(file, pos + 5) << 16) |
                        (byteAt(file, pos + 6) << 8) | byteAt(file, pos + 7);
        const qint64 dataStart = pos + headerSize;
        // The data read is capped by the declared size, kId3FrameCap and the bytes left, but pos
        // still advances by the declared size, so a large frame is stepped over whole.
        const qint64 used = std::min({frameSize, qint64(kId3FrameCap), qint64(file.size() - dataStart)});
        const int frame = frameIndex(file.sliced(pos, idSize), info.version);
        if (frame >= 0 && used > 0) {
            const QByteArrayView data = file.sliced(dataStart, used);
            // Only encodings 0 (8-bit) and 1 (UTF-16) are decoded; a later frame of the same kind
            // replaces an earlier one.
            if (byteAt(data, 0) <= 1)
                values[frame] = frameValue(frame, data);
        }
        pos = dataStart + frameSize;
    }

    info.title = firstOf(values[fTitle], values[fTitleAlt]);
    info.artist = firstOf(values[fArtist], values[fArtistAlt]);
    info.album = firstOf(values[fAlbum], values[fAlbumAlt]);
    info.track = values[fTrack];
    bool ok = false;
    // Track text such as "3/12" gives 3; anything before the slash that is not a number gives 0.
    info.trackNumber = info.track.section(QLatin1Char('/'), 0, 0).trimmed().toInt(&ok);
    if (!ok)
        info.trackNumber = 0;
    // Without a year frame the first four characters of the recording time are used.
    info.year = firstOf(values[fYear], values[fRecorded].left(4));
    // Genre text such as "(17)Rock" keeps what follows the last ')', giving "Rock"; a plain name
    // has no ')', so lastIndexOf gives -1 and the whole text is kept; "(17)" alone gives an empty
    // genre.
    info.genre = values[fGenre].mid(values[fGenre].lastIndexOf(QLatin1Char(')')) + 1);
    info.comment = values[fComment];
    info.composer = values[fComposer];
    info.encoder = values[fEncoder];
    info.copyright = values[fCopyright];
    info.language = values[fLanguage];
    info.link = values[fLink];
    info.sizeText = values[fSize];
    info.lyrics = values[fLyrics];
    info.syncedLyrics = values[fSynced];
    return info;
}

Id3v1Info readId3v1(QByteArrayView file)
{
    Id3v1Info info;
    qint64 end = file.size();
    // The ID3v1 block is the last 128 bytes when they begin with TAG.
    if (file.size() >= 128 && file.sliced(file.size() - 128, 3) == QByteArrayView("TAG")) {
        const QByteArrayView tag = file.last(128);
        info.exists = true;
        const auto field = [&tag](int at, int len) { return trimRight(latin1Text(tag.sliced(at, len))); };
        const unsigned char b125 = byteAt(tag, 125), b126 = byteAt(tag, 126);
        // 1.1 is taken when byte 125 ends the comment with zero or space and byte 126 is not that
        // same filler, so byte 126 can be read as a track number.
        info.version11 = (b125 == 0 && b126 != 0) || (b125 == ' ' && b126 != ' ');
        info.title = field(3, 30);
        info.artist = field(33, 30);
        info.album = field(63, 30);
        info.year = field(93, 4);
        // In 1.1 the comment is cut to 28 bytes because the last two hold the filler and the
        // track.
        info.comment = field(97, info.version11 ? 28 : 30);
        info.track = info.version11 ? b126 : 0;
        info.genre = byteAt(tag, 127);
        // Lyrics3 lies before the ID3v1 block, so its search ends where that block starts; without
        // a tag it ends at the file end.
        end -= 128;
    }
    readLyrics3(file, end, info);
    return info;
}

} // namespace verbo
