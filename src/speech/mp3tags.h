// Readers of the tags an MP3 file may carry: ID3v2 (versions 2, 3, 4) at the start,
// ID3v1 / ID3v1.1 in the last 128 bytes and a Lyrics3 v2.00 block just before it.
// The readers work on the bytes of the whole file and never fail: damaged tags are read
// as far as they go.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace verbo {

struct Id3v2Info {
    bool exists = false;
    int version = 0;
    qint64 tagSize = 0;
    QString title, artist, album;
    int trackNumber = 0;
    QString track, year, genre, comment, composer, encoder, copyright, language, link, sizeText;
    QString lyrics; // unsynchronised lyrics
    QString syncedLyrics; // synchronised lyrics, as stored
};

struct Id3v1Info {
    bool exists = false; // a "TAG" block ends the file
    bool version11 = false; // 1.1: the comment has 28 characters and a track number follows
    QString title, artist, album, year, comment;
    int track = 0;
    int genre = 255;
    // Lyrics3 v2.00
    bool hasLyrics3 = false;
    qint64 lyrics3Size = 0;
    QString lyrics3Author, lyrics3Image, lyrics3Lyrics, lyrics3Comment;
    QString longTitle, longArtist, longAlbum; // extended fields longer than 30 characters

    QString fullTitle() const { return longTitle.isEmpty() ? title : longTitle; }
    QString fullArtist() const { return longArtist.isEmpty() ? artist : longArtist; }
    QString fullAlbum() const { return longAlbum.isEmpty() ? album : longAlbum; }
};

// At most this many bytes of one ID3v2 frame's data are used.
constexpr int kId3FrameCap = 5000;

Id3v2Info readId3v2(QByteArrayView file);
Id3v1Info readId3v1(QByteArrayView file);

// The customary ID3v1 genre table (148 names); "" for numbers outside it.
QString genreName(int number);
int genreCount();

// Removes characters up to and including the space from both ends, as tags expect.
QString trimTagText(const QString &text);

} // namespace verbo
