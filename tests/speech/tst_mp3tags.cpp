// Byte strings are glued with plain operator+ here.
#undef QT_USE_QSTRINGBUILDER
#include "speech/mp3tags.h"

#include <QtTest>

using namespace verbo;

namespace {

// Writes v as four big-endian bytes, e.g. 0x01020304 as 01 02 03 04; the tests use it for frame
// sizes in tag versions 3 and 4.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    b[0] = char(v >> 24), b[1] = char(v >> 16), b[2] = char(v >> 8), b[3] = char(v);
    return b;
}

// Spreads v over four bytes of 7 bits each with the high bit clear: 5000 becomes 00 00 27 08,
// since 39 * 128 + 8 = 5000.
QByteArray synchsafe(quint32 v)
{
    QByteArray b(4, 0);
    b[0] = char((v >> 21) & 0x7F), b[1] = char((v >> 14) & 0x7F), b[2] = char((v >> 7) & 0x7F), b[3] = char(v & 0x7F);
    return b;
}

// Builds a frame from a 4-byte id, the big-endian data size, two zero flag bytes and the data, so
// each frame is 10 bytes longer than its data.
QByteArray frame3(const char *id, const QByteArray &data)
{
    return id + be32(quint32(data.size())) + QByteArray(2, 0) + data;
}

// Builds a version 2 frame from a 3-byte id and a 3-byte big-endian size, with no flags.
QByteArray frame2(const char *id, const QByteArray &data)
{
    const quint32 n = quint32(data.size());
    return QByteArray(id) + char(n >> 16) + char(n >> 8) + char(n) + data;
}

// The header is ID3, the version, a zero revision and zero flags, then the synchsafe size of
// frames plus padding; the 10 header bytes are not counted in that size.
QByteArray tag(int version, const QByteArray &frames, int padding = 16)
{
    QByteArray body = frames + QByteArray(padding, 0);
    return QByteArray("ID3") + char(version) + char(0) + char(0) + synchsafe(quint32(body.size())) + body;
}

// Encoding byte 0 followed by the text, with no terminator.
QByteArray latin(const QByteArray &s) { return QByteArray(1, 0) + s; }

// Encoding byte 1, an optional FF FE mark, each character as two little-endian bytes, then a
// two-byte zero terminator; "Ab" with the mark gives 01 FF FE 41 00 62 00 00 00.
QByteArray utf16(const QString &s, bool bom = true)
{
    QByteArray b(1, 1);
    if (bom)
        b += "\xFF\xFE";
    for (QChar c : s)
        b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
    return b + QByteArray(2, 0);
}

// 400 bytes placed after a tag so the readers always see trailing data.
QByteArray audio() { return QByteArray(400, '\xAA'); }

// Builds a 128-byte ID3v1 tag: TAG, three 30-byte fields, a 4-byte year, 28 comment bytes, two
// bytes that are either comment or track, and the genre; leftJustified pads with zero bytes and
// cuts anything longer.
QByteArray id3v1(const QByteArray &title, const QByteArray &comment, int b125, int b126, int genre = 17)
{
    QByteArray t = "TAG";
    const auto pad = [](QByteArray s, int n) { return s.leftJustified(n, 0, true); };
    t += pad(title, 30) + pad("Artist", 30) + pad("Album", 30) + "2009" + pad(comment, 28);
    t += char(b125);
    t += char(b126);
    t += char(genre);
    return t;
}

// The 6-digit size counts LYRICSBEGIN and the fields, but not itself or LYRICS200.
QByteArray lyrics3(const QByteArray &fields)
{
    QByteArray block = "LYRICSBEGIN" + fields;
    return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

// Builds a field from a 3-letter id, the value's length as 5 digits, then the value.
QByteArray lyrField(const char *id, const QByteArray &value)
{
    return QByteArray(id) + QByteArray::number(value.size()).rightJustified(5, '0') + value;
}

} // namespace

class TestMp3Tags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleSources_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        // TIT2 beats TIT1 whatever the order, and a later TIT2 replaces an earlier one. Encoding 3
        // and version 5 give no title, a lower-case id ends the frame walk, and a tag size past
        // the end of the input gives no title while the tag still counts as present.
        QTest::newRow("TIT2 over TIT1") << tag(3, frame3("TIT1", latin("Group")) + frame3("TIT2", latin("Song")))
                                        << "Song";
        QTest::newRow("only TIT1") << tag(3, frame3("TIT1", latin("Group"))) << "Group";
        QTest::newRow("later frame wins")
            << tag(4, frame3("TIT2", latin("One")) + frame3("TIT2", latin("Two"))) << "Two";
        QTest::newRow("utf16 with mark") << tag(3, frame3("TIT2", utf16(QStringLiteral("Ünïcode")))) << "Ünïcode";
        QTest::newRow("utf16 without mark") << tag(3, frame3("TIT2", utf16(QStringLiteral("Plain"), false))) << "Plain";
        QTest::newRow("version 2") << tag(2, frame2("TT2", latin("  Old style  "))) << "Old style";
        QTest::newRow("encoding 3 ignored") << tag(4, frame3("TIT2", "\x03utf8")) << "";
        QTest::newRow("version 5 not read") << tag(5, frame3("TIT2", latin("X"))) << "";
        QTest::newRow("stops at bad id") << tag(3, frame3("TIT2", latin("A")) + frame3("tit2", latin("B"))) << "A";
        QTest::newRow("size beyond file")
            << (QByteArray("ID3\x03\x00\x00", 6) + synchsafe(5000) + frame3("TIT2", latin("X"))) << "";
    }
    void titleSources()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        // The audio tail is appended so the tag is never the whole input.
        const Id3v2Info info = readId3v2(file + audio());
        QVERIFY(info.exists);
        QCOMPARE(info.title, title);
    }

    void allFields()
    {
        // Shows how the compound frames are split. TRCK gives a number from before the slash, TDRC
        // keeps only the year, and TCON drops the numeric references in parentheses. COMM skips
        // the language and description, WXXX skips its description, and USLT skips the language
        // and a UTF-16 description.
        const QByteArray frames =
            frame3("TPE1", latin("Artist")) + frame3("TALB", latin("Album")) + frame3("TRCK", latin("7/12")) +
            frame3("TDRC", latin("2008-05-01")) + frame3("TCON", latin("(17)(18)Rock")) +
            frame3("COMM", latin("eng") + QByteArray("desc\0The comment", 16)) +
            frame3("WXXX", QByteArray("\0label\0http://example.org", 25)) +
            frame3("USLT", utf16(QStringLiteral("x")).left(1) + "eng" + utf16(QStringLiteral("d")).mid(1) +
                               utf16(QStringLiteral("La la")).mid(1)) +
            frame3("TCOM", latin("Comp")) + frame3("TLAN", latin("eng"));
        const Id3v2Info info = readId3v2(tag(4, frames) + audio());
        QCOMPARE(info.artist, QStringLiteral("Artist"));
        QCOMPARE(info.album, QStringLiteral("Album"));
        QCOMPARE(info.track, QStringLiteral("7/12"));
        QCOMPARE(info.trackNumber, 7);
        QCOMPARE(info.year, QStringLiteral("2008"));
        QCOMPARE(info.genre, QStringLiteral("Rock"));
        QCOMPARE(info.comment, QStringLiteral("The comment"));
        QCOMPARE(info.link, QStringLiteral("http://example.org"));
        QCOMPARE(info.lyrics, QStringLiteral("La la"));
        QCOMPARE(info.composer, QStringLiteral("Comp"));
        QCOMPARE(info.language, QStringLiteral("eng"));
    }

    void longFrameIsCutAndNextFrameFound()
    {
        // Text is cut to 5000 bytes of frame data, yet the walk still steps over the full declared
        // size, as the TPE1 after both long frames is read.
        QByteArray big = latin(QByteArray(5999, 'a'));
        const Id3v2Info info =
            readId3v2(tag(3, frame3("COMM", latin("eng") + QByteArray(1, 0) + QByteArray(5995, 'c')) +
                                 frame3("TIT2", big) + frame3("TPE1", latin("After"))) +
                      audio());
        QCOMPARE(info.title.size(), 4999); // 5000 bytes less the encoding byte
        QCOMPARE(info.artist, QStringLiteral("After"));
        // The comment is 5000 bytes less the encoding byte, three language bytes and the empty
        // description's terminator.
        QCOMPARE(info.comment.size(), 5000 - 5);
    }

    void hostileFramesEndCleanly()
    {
        // A frame size of 0xFFFFFFFF, a zero-size frame, a truncated header: no hang, no crash.
        QByteArray huge = QByteArray("TIT2") + be32(0xFFFFFFFFu) + QByteArray(2, 0) + latin("x");
        // With no padding after it, an 0xFFFFFFFF frame size still lets the title be read.
        QCOMPARE(readId3v2(tag(3, huge, 0)).title, QStringLiteral("x"));
        QByteArray zeros;
        // A thousand empty frames must each be stepped over to reach the final TIT2.
        for (int i = 0; i < 1000; ++i)
            zeros += frame3("TXXX", {});
        QVERIFY(readId3v2(tag(3, zeros + frame3("TIT2", latin("end")))).title == QStringLiteral("end"));
        // Two bytes are too short to be a tag.
        QVERIFY(!readId3v2(QByteArray("ID")).exists);
        QCOMPARE(readId3v2(QByteArray("ID3\x04\x00\x10\x00\x00\x00\x00", 10)).tagSize, 0); // footer beyond file
    }

    void id3v1Versions()
    {
        // A zero byte 125 and a nonzero byte 126 make the tag version 1.1 with track 7; genre 17
        // maps to Rock.
        const Id3v1Info v11 = readId3v1(audio() + id3v1("Title", QByteArray(28, 'c'), 0, 7));
        QVERIFY(v11.exists);
        QVERIFY(v11.version11);
        QCOMPARE(v11.track, 7);
        QCOMPARE(v11.comment.size(), 28);
        QCOMPARE(v11.title, QStringLiteral("Title"));
        QCOMPARE(v11.artist, QStringLiteral("Artist"));
        QCOMPARE(v11.year, QStringLiteral("2009"));
        QCOMPARE(genreName(v11.genre), QStringLiteral("Rock"));

        // A nonzero byte 125 makes the tag version 1.0: both bytes join the comment, giving 30
        // characters and track 0.
        const Id3v1Info v10 = readId3v1(audio() + id3v1("T", QByteArray(28, 'c'), 'x', 'y'));
        QVERIFY(!v10.version11);
        QCOMPARE(v10.comment, QString(28, QLatin1Char('c')) + QStringLiteral("xy"));
        QCOMPARE(v10.track, 0);
        QVERIFY(!readId3v1(audio()).exists);
        // Genres run from 0 to 147; 148 has no name.
        QCOMPARE(genreCount(), 148);
        QCOMPARE(genreName(147), QStringLiteral("Synthpop"));
        QVERIFY(genreName(148).isEmpty());
    }

    void lyrics3Block()
    {
        // Lyric lines ending in a lone CR or in CRLF come back as CRLF lines, trimmed at both
        // ends.
        const QByteArray block =
            lyrics3(lyrField("IND", "11") + lyrField("LYR", "  one\rtwo\r\nthree \r") +
                    lyrField("ETT", QByteArray(40, 'T')) + lyrField("EAR", "short") + lyrField("AUT", "Me"));
        // The Lyrics3 block sits between the audio and the ID3v1 tag.
        Id3v1Info info = readId3v1(audio() + block + id3v1("Title", "c", 0, 1));
        QVERIFY(info.hasLyrics3);
        QCOMPARE(info.lyrics3Lyrics, QStringLiteral("one\r\ntwo\r\nthree"));
        // The 40-character extended title replaces the 30-character one.
        QCOMPARE(info.fullTitle(), QString(40, QLatin1Char('T')));
        QCOMPARE(info.fullArtist(), QStringLiteral("Artist")); // short extended value keeps the 30-char field
        QCOMPARE(info.lyrics3Author, QStringLiteral("Me"));

        // Without an ID3v1 tag the block ends the file.
        QVERIFY(readId3v1(audio() + block).hasLyrics3);
        // An unknown field ends reading; a bad size ends reading; a lying block size is refused.
        info = readId3v1(audio() + lyrics3(lyrField("AUT", "A") + lyrField("XYZ", "z") + lyrField("IMG", "i")));
        QCOMPARE(info.lyrics3Author, QStringLiteral("A"));
        QVERIFY(info.lyrics3Image.isEmpty());
        // A size containing a non-digit stops reading at AUT.
        info = readId3v1(audio() + lyrics3("AUT00x12" + lyrField("IMG", "i")));
        QVERIFY(info.lyrics3Image.isEmpty());
        // A block size larger than the input makes the block be rejected.
        QVERIFY(!readId3v1(QByteArray("999999LYRICS200")).hasLyrics3);
        // The LYR field declares 99999 bytes, but only 22 follow once the block is cut to 30
        // bytes; the lyrics read must stay shorter than 30.
        QByteArray lying = lyrics3(lyrField("LYR", QByteArray(99999, 'x')).left(30));
        QVERIFY(readId3v1(lying).lyrics3Lyrics.size() < 30);
    }
};

QTEST_GUILESS_MAIN(TestMp3Tags)
#include "tst_mp3tags.moc"
