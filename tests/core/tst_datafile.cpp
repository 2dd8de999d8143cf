/*
 * Tests the data file format and its helpers. These cover RecordStream byte layout and reading
 * rules, the Blowfish-based cipher checked against libgcrypt, zlib compression of large streams,
 * and packing, where a stream is deflated and then enciphered. They also cover failed loads, which
 * are reported and marked damaged, streamed reading, atomic saving, moving damaged files aside,
 * record budgets and the text length limit. Every file lives in m_dir. The corrupted-file reporter
 * fills m_reported, which init clears before each test. initTestCase unsets the password variable
 * so the default password applies, and passwordFromEnvironment unsets it again when done.
 */
#include "core/backgroundsaver.h"
#include "core/cipher.h"
#include "core/compression.h"
#include "core/datafile.h"
#include "learning/learningstate.h"

#include <gcrypt.h>
#include <zlib.h>

#include <QtTest>

#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace verbo;

namespace {

// A fixed seed makes each data row identical from run to run. Each byte is the low 8 bits of one
// mt19937 output.
QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(rng());
    return b;
}

// A missing or unreadable file gives an empty array, which tests compare against.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns on failure, but inside this void helper it leaves only the helper. The failure
// is still recorded, and the calling test goes on.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// unpackData's result is ignored. A failed unpack shows up later as a wrong size or header, not
// here.
QByteArray plainOf(const QString &path)
{
    QByteArray plain;
    unpackData(fileBytes(path), &plain);
    return plain;
}

// Exercises the text and number encodings: accented letters, CR LF inside texts, a character
// outside the BMP (a UTF-16 surrogate pair) and fractional date values. Putting the id in the
// expression makes records differ.
GlossaryEntry sampleExpression(qint32 id)
{
    GlossaryEntry g;
    g.id = id;
    g.status = 0x3FF;
    g.expression = QStringLiteral("árvíztűrő tükörfúrógép %1").arg(id);
    g.derived = QStringLiteral("a\r\nb");
    g.sentences = QStringLiteral("Ein Satz.\r\nNoch einer 😀");
    g.translation = QStringLiteral("flood-proof mirror drill");
    g.comment = QStringLiteral("comment");
    g.author = QStringLiteral("Anna");
    g.created = 45000.25;
    g.modifier = QStringLiteral("Béla");
    g.modified = 45001.75;
    g.flags = 1;
    return g;
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Names reported as corrupted, cleared before each test by init.
    QStringList m_reported;

    // Every file a test writes goes into the one temporary folder kept for the whole run.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // With the variable unset, dataPassword falls back to its built-in value, which
        // passwordFromEnvironment expects.
        qunsetenv("VERBOSAURIAN_DATA_PASSWORD");
        setCorruptedFileReporter([this](const QString &name) { m_reported << name; });
    }
    void init() { m_reported.clear(); }

    // A header takes 63 bytes and a glossary record with all fields empty takes 56.
    // ensureGlossaryFile creates the missing sub/dir folders and writes only a header: version
    // "1.2", kind 0, no records, created at the current time. A second call must leave the file
    // byte for byte the same, creation time included.
    void byteLayouts()
    {
        RecordStream s;
        writeHeader(s, newHeader(kKindGlossary, 0));
        QCOMPARE(s.size(), 63);
        const qsizetype afterHeader = s.size();
        GlossaryEntry empty;
        writeGlossaryRecord(s, empty);
        QCOMPARE(s.size() - afterHeader, 56);

        // A fresh glossary file is exactly the empty header.
        QVERIFY(ensureGlossaryFile(path(QStringLiteral("sub/dir/0.vrs"))));
        const QByteArray plain = plainOf(path(QStringLiteral("sub/dir/0.vrs")));
        QCOMPARE(plain.size(), 63);
        RecordStream r(plain);
        const FileHeader h = readHeader(r);
        QCOMPARE(h.version, QByteArray("1.2"));
        QCOMPARE(h.kind, 0);
        QCOMPARE(h.count, 0);
        QCOMPARE(h.lastId, 0);
        QCOMPARE(h.product, QStringLiteral("Verbosaurian"));
        QVERIFY(std::fabs(h.created - nowDateTime()) < 0.01);
        // A second Ensure leaves the file alone.
        const QByteArray before = fileBytes(path(QStringLiteral("sub/dir/0.vrs")));
        QVERIFY(ensureGlossaryFile(path(QStringLiteral("sub/dir/0.vrs"))));
        QCOMPARE(fileBytes(path(QStringLiteral("sub/dir/0.vrs"))), before);

        // Numbers are little-endian, texts UTF-16LE after their byte length.
        RecordStream t;
        t.writeInt(0x01020304);
        t.writeWide(QStringLiteral("Aé"));
        t.writeAnsi("xy");
        t.writeDateTime(1.5);
        // Traced: 0x01020304 becomes 04 03 02 01. "Aé" becomes its byte length 4, then 41 00 e9
        // 00. "xy" becomes its length 2, then 78 79. The double 1.5, 0x3FF8000000000000, is stored
        // low byte first.
        QCOMPARE(t.data().toHex(), QByteArray("04030201"
                                              "04000000"
                                              "4100e900"
                                              "02000000"
                                              "7879"
                                              "000000000000f83f"));
    }

    void cipherVectors()
    {
        // Eric Young's variable-key vectors: the first 20 bytes of this key give 10851C0E3858DA9F.
        const QByteArray key = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
        const QByteArray plain = QByteArray::fromHex("FEDCBA9876543210");
        const std::pair<int, const char *> vectors[] = {{1, "F9AD597C49DB005E"},
                                                        {8, "E87A244E2CC85E82"},
                                                        {16, "93142887EE3BE15C"},
                                                        {20, "10851C0E3858DA9F"},
                                                        {24, "05044B62FA52D080"}};
        for (auto [length, expected] : vectors) {
            gcry_cipher_hd_t h;
            QCOMPARE(gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
            QCOMPARE(gcry_cipher_setkey(h, key.constData(), std::size_t(length)), 0u);
            QByteArray out(8, 0);
            QCOMPARE(gcry_cipher_encrypt(h, out.data(), 8, plain.constData(), 8), 0u);
            gcry_cipher_close(h);
            QCOMPARE(out.toHex().toUpper(), QByteArray(expected));
        }
        // The standard SHA-1 of "abc" confirms the hash behind the key.
        QCOMPARE(sha1("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    }

    // The key is the 20-byte SHA-1 of the password. With 21 bytes of input, bytes 0 to 15 are
    // chained in CBC from an IV equal to the encrypted zero block. The last 5 bytes are XORed with
    // the encryption of the last cipher block, so the output is exactly as long as the input.
    void cipherChainingAndPartialBlock()
    {
        // Rebuild the cipher by hand: CBC from IV = E(0^8), then a partial block XOR E(chain).
        const QByteArray password = "pw";
        const QByteArray key = sha1(password);
        gcry_cipher_hd_t h;
        gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0);
        gcry_cipher_setkey(h, key.constData(), 20);
        // The block is taken by value and encrypted in place, since libgcrypt treats a null input
        // as in-place, so the caller's chain stays untouched.
        auto enc = [&](QByteArray block) {
            gcry_cipher_encrypt(h, block.data(), 8, nullptr, 0);
            return block;
        };
        const QByteArray plain = randomBytes(21, 1);
        QByteArray chain = enc(QByteArray(8, 0));
        QByteArray expected;
        for (int i = 0; i + 8 <= plain.size(); i += 8) {
            QByteArray block = plain.mid(i, 8);
            for (int j = 0; j < 8; ++j)
                block[j] = char(block[j] ^ chain[j]);
            chain = enc(block);
            expected += chain;
        }
        const QByteArray pad = enc(chain);
        for (int j = 0; j < 5; ++j)
            expected += char(plain[16 + j] ^ pad[j]);
        gcry_cipher_close(h);

        QCOMPARE(encipherData(plain, password), expected);
        QCOMPARE(decipherData(expected, password), plain);

        // 8 KiB chunks give what one pass over the whole gives.
        const QByteArray big = randomBytes(3 * 8192 + 13, 2);
        QByteArray once = big;
        Cipher whole(password);
        QVERIFY(whole.encrypt(once.data(), std::size_t(once.size())));
        QCOMPARE(encipherData(big, password), once);
        QCOMPARE(decipherData(once, password), big);
        QVERIFY(encipherData(big, "other") != once);
    }

    // Large streams are compressed in blocks on several threads; the result is still one
    // zlib stream (checksum over the whole) and compresses as well as a serial run.
    void largeStreamsCompressAsOne()
    {
        // Short words joined by NUL bytes are built until the text passes 9 MiB by 12345 bytes.
        // That makes several compression blocks with a partial last one, while staying
        // compressible enough to compare.
        std::mt19937 rng(17);
        QByteArray plain;
        static const char *words[] = {"ka", "ter", "man", "li", "wor", "sch", "ung", "ba ", "rei", "el\r\n"};
        while (plain.size() < (9 << 20) + 12345)
            plain.append(words[rng() % 10]).append('\0');
        QByteArray compressed;
        QVERIFY(deflateData(plain, &compressed));
        QByteArray back;
        // inflateLimitFor caps the inflated size from the compressed size, the same bound used
        // when loading.
        QVERIFY(inflateData(compressed, &back, inflateLimitFor(compressed.size())));
        QVERIFY(back == plain);
        uLongf serialSize = compressBound(uLong(plain.size()));
        QByteArray serial(qsizetype(serialSize), Qt::Uninitialized);
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(serial.data()), &serialSize,
                           reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), 6),
                 Z_OK);
        // Parallel blocks may cost a little ratio. The result must stay within 2% of a serial
        // compress2 run at level 6.
        QVERIFY2(double(compressed.size()) < double(serialSize) * 1.02,
                 qPrintable(QStringLiteral("%1 against %2").arg(compressed.size()).arg(serialSize)));
        // A damaged checksum is noticed.
        compressed[compressed.size() - 1] = char(compressed.back() ^ 1);
        QVERIFY(!inflateData(compressed, &back, inflateLimitFor(compressed.size())));
    }

    // The file length must equal the compressed length, so no padding is added. The file bytes
    // must equal encipherData of the compressed stream, proving a save is deflate then encipher
    // with the default password. The loop tries 50 to 79 notes until the length is not a multiple
    // of 8.
    void ciphertextAsLongAsCompressed()
    {
        // The header carries the creation time, so the compressed length varies from run to
        // run: add notes until the stream ends in a partial block.
        RecordStream s;
        QByteArray compressed;
        for (int n = 50; n < 80; ++n) {
            s = RecordStream();
            writeHeader(s, newHeader(kKindNoteCatalog));
            for (int i = 0; i < n; ++i)
                writeNoteCat(s, NoteCatalogEntry{i, QStringLiteral("note %1").arg(i * 7919), 45000.0 + i});
            QVERIFY(deflateData(s.data(), &compressed));
            if (compressed.size() % 8 != 0)
                break;
        }
        QVERIFY(compressed.size() % 8 != 0); // ends in a partial block
        QVERIFY(saveDataFile(path(QStringLiteral("len.vrs")), s));
        QCOMPARE(QFileInfo(path(QStringLiteral("len.vrs"))).size(), compressed.size());
        QCOMPARE(fileBytes(path(QStringLiteral("len.vrs"))), encipherData(compressed));
        // zlib wrapper with level 6 / window 32K: header bytes 78 9C.
        QCOMPARE(compressed.left(2).toHex(), QByteArray("789c"));
        RecordStream back;
        // loadDataFile rewinds the stream: position 0 after loading.
        QVERIFY(loadDataFile(path(QStringLiteral("len.vrs")), back));
        QCOMPARE(back.data(), s.data());
        QCOMPARE(back.position(), 0);
    }

    // Length 7 covers "a\0b\0c\0d". Three whole UTF-16 units give "abc", the odd last byte is
    // dropped, and the position is 4 + 7 = 11.
    void readingRules()
    {
        RecordStream s;
        s.writeInt(7);
        s.writeRaw("a\0b\0c\0d", 7);
        s.writeInt(42);
        QCOMPARE(s.readWide(), QStringLiteral("abc"));
        QCOMPARE(s.position(), 11);
        QCOMPARE(s.readInt(), 42);

        // Out-of-range lengths read as empty and are not skipped.
        for (qint32 bad : {0x80001, -1, std::numeric_limits<qint32>::min()}) {
            RecordStream t;
            t.writeInt(bad);
            t.writeInt(99);
            QVERIFY(t.readWide().isEmpty());
            QCOMPARE(t.readInt(), 99);
            t.seek(0);
            QVERIFY(t.readAnsi().isEmpty());
            QCOMPARE(t.readInt(), 99);
        }
        // A repeated text is shared with the previous one; a different one is read as usual.
        RecordStream like;
        like.writeWide(QStringLiteral("Anna"));
        like.writeWide(QStringLiteral("Anne"));
        const QString anna = QStringLiteral("Anna");
        // When the stored text equals the given one, readWideLike returns the given string itself,
        // sharing its data (same constData). A different text is read as usual.
        const QString first = like.readWideLike(anna);
        QCOMPARE(first, anna);
        QVERIFY(first.constData() == anna.constData());
        QCOMPARE(like.readWideLike(anna), QStringLiteral("Anne"));
        QVERIFY(like.atEnd());

        // The largest accepted length.
        RecordStream big;
        // 0x40000 UTF-16 units take 0x80000 bytes, the largest length accepted.
        big.writeWide(QString(0x40000, QLatin1Char('x')));
        QCOMPARE(big.readWide().size(), 0x40000);

        // Past the end: zero numbers, empty texts; a text running past the end is empty.
        RecordStream shortStream;
        // Length 100 with only 2 bytes left reads as empty and moves to the end. Past the end,
        // numbers read 0 and dates 0.0.
        shortStream.writeInt(100);
        shortStream.writeRaw("ab", 2);
        QVERIFY(shortStream.readWide().isEmpty());
        QVERIFY(shortStream.atEnd());
        QCOMPARE(shortStream.readInt(), 0);
        QCOMPARE(shortStream.readDateTime(), 0.0);
        // Two bytes cannot hold an int, so it reads 0. A record read from there has zero and empty
        // fields.
        RecordStream partial(QByteArray("\x05\x00", 2));
        QCOMPARE(partial.readInt(), 0);
        const GlossaryEntry g = readGlossaryRecord(partial);
        QCOMPARE(g.id, 0);
        QVERIFY(g.expression.isEmpty());
    }

    // Each row is a file the glossary loader must reject. The good file packs one record, and the
    // bad rows are built from it or beside it. The rows are: random bytes, empty, cut in half, one
    // bit flipped in the middle, another password, a deflated 64 MiB of zeros, and a valid config
    // file where a glossary is expected.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        RecordStream s;
        writeHeader(s, newHeader(kKindGlossary));
        writeGlossaryRecord(s, sampleExpression(1));
        QByteArray good;
        packData(s.data(), &good);

        QTest::newRow("random") << randomBytes(5000, 3);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QByteArray flipped = good;
        flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
        QTest::newRow("flipped byte") << flipped;
        QByteArray wrongPassword;
        packData(s.data(), &wrongPassword, "nope");
        QTest::newRow("other password") << wrongPassword;
        // 64 MiB of zeros squeezed into ~64 KiB.
        QByteArray bomb;
        // The bomb is enciphered with the default password so it reaches inflation, where the size
        // cap must stop it.
        deflateData(QByteArray(64 << 20, '\0'), &bomb);
        QTest::newRow("zlib bomb") << encipherData(bomb);
        RecordStream config;
        writeHeader(config, newHeader(kKindConfig));
        QByteArray otherKind;
        packData(config.data(), &otherKind);
        QTest::newRow("other kind") << otherKind;
    }
    // records starts with 3 elements to show that a failed load empties it. The header is reset to
    // a fresh glossary header with count 0. The file is reported once by bare name and marked
    // damaged. A second load with the quiet flag adds no report.
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("damaged.vrs"));
        putFile(file, bytes);
        FileHeader header;
        std::vector<GlossaryEntry> records(3);
        QVERIFY(!loadGlossaryFile(file, header, records));
        QVERIFY(records.empty());
        QCOMPARE(header.count, 0);
        QCOMPARE(header.kind, kKindGlossary);
        QCOMPARE(m_reported, QStringList{QStringLiteral("damaged.vrs")});
        QVERIFY(isMarkedDamaged(file));
        // quiet loads report nothing.
        QVERIFY(!loadGlossaryFile(file, header, records, true));
        QCOMPARE(m_reported.size(), 1);
        QFile::remove(file);
    }

    // The header claims INT_MAX records but holds 2. The loader stops at the end of the data, and
    // the small capacity shows it did not reserve the claimed count.
    void countThatCannotFit()
    {
        RecordStream s;
        FileHeader h = newHeader(kKindGlossary);
        h.count = std::numeric_limits<qint32>::max();
        writeHeader(s, h);
        writeGlossaryRecord(s, sampleExpression(1));
        writeGlossaryRecord(s, sampleExpression(2));
        QVERIFY(saveDataFile(path(QStringLiteral("count.vrs")), s));
        FileHeader header;
        std::vector<GlossaryEntry> records;
        QVERIFY(loadGlossaryFile(path(QStringLiteral("count.vrs")), header, records));
        QCOMPARE(records.size(), std::size_t(2));
        QVERIFY(records.capacity() < 100);
        QCOMPARE(records[1].expression, sampleExpression(2).expression);
    }

    // Reading while inflating sees exactly what reading the whole plain stream sees, also
    // where texts straddle the reading window and where the reading rules skip nothing.
    void streamedReadingMatchesWholeStream_data()
    {
        // 2500 records with expressions up to 899 characters, so texts fall across reading-window
        // edges. Record 1200 carries the longest allowed text. Authors mostly repeat, which
        // exercises readWideLike sharing.
        QTest::addColumn<QByteArray>("plain");
        std::mt19937 rng(5);
        RecordStream records;
        FileHeader h = newHeader(kKindGlossary);
        h.count = 2500;
        writeHeader(records, h);
        for (int i = 0; i < 2500; ++i) {
            GlossaryEntry g = sampleExpression(i);
            g.expression = QString(int(rng() % 900), QChar(u'a' + i % 26));
            g.author = i % 7 ? QStringLiteral("Anna") : QStringLiteral("Zoé");
            if (i == 1200)
                g.sentences = QString(kMaxTextBytes / 2, QChar(u'ß')); // the longest text allowed
            writeGlossaryRecord(records, g);
        }
        QTest::newRow("records across windows") << records.data();

        RecordStream overLimit;
        h.count = 40;
        writeHeader(overLimit, h);
        for (int i = 0; i < 40; ++i) {
            writeGlossaryRecord(overLimit, sampleExpression(i));
            if (i % 9 == 0) {
                // Both readers must read this length as empty and then misparse the random bytes
                // that follow in exactly the same way.
                overLimit.writeInt(kMaxTextBytes + 1); // read as empty, its bytes not skipped
                overLimit.writeRaw(randomBytes(70000, unsigned(i)).constData(), 70000);
            }
        }
        QTest::newRow("lengths out of range") << overLimit.data();

        RecordStream junk;
        // A header claiming 100000 records before pure random bytes.
        h.count = 100000;
        writeHeader(junk, h);
        junk.writeRaw(randomBytes(300000, 11).constData(), 300000);
        QTest::newRow("random after the header") << junk.data();
    }
    // readAll returns the records and the final position. Comparing positions too shows that
    // streamed reading consumes exactly what reading the whole plain stream does.
    void streamedReadingMatchesWholeStream()
    {
        QFETCH(QByteArray, plain);
        const QString file = path(QStringLiteral("streamed.vrs"));
        QVERIFY(saveDataFile(file, RecordStream(plain)));

        const auto readAll = [](RecordStream &s) {
            FileHeader header = readHeader(s);
            QString author;
            std::vector<GlossaryEntry> out =
                readRecords<GlossaryEntry>(s, header.count, kGlossaryRecordMinSize, [&](RecordStream &r) {
                    GlossaryEntry g = readGlossaryRecord(r);
                    author = g.author = r.readWideLike(author);
                    return g;
                });
            return std::make_pair(out, s.position());
        };
        RecordStream whole;
        QVERIFY(loadDataFile(file, whole));
        const auto expected = readAll(whole);
        std::pair<std::vector<GlossaryEntry>, qsizetype> streamed;
        QVERIFY(readDataFile(file, [&](RecordStream &s) {
            streamed = readAll(s);
            return true;
        }));
        QCOMPARE(streamed.second, expected.second);
        QCOMPARE(streamed.first.size(), expected.first.size());
        for (std::size_t i = 0; i < expected.first.size(); ++i) {
            const GlossaryEntry &a = expected.first[i], &b = streamed.first[i];
            QVERIFY2(a.id == b.id && a.expression == b.expression && a.sentences == b.sentences &&
                         a.author == b.author && a.modified == b.modified && a.flags == b.flags,
                     qPrintable(QString::number(i)));
        }
        // A file cut short gives no records, even though its start reads well.
        QByteArray packed = fileBytes(file);
        // Cutting 3 bytes breaks the checksum at the very end. The callback still sees good
        // records, yet readDataFile returns false and marks the file. The {} and true passed below
        // are the default password and the quiet flag.
        putFile(file, packed.left(packed.size() - 3));
        bool called = false;
        QVERIFY(!readDataFile(
            file,
            [&](RecordStream &s) {
                called = !readAll(s).first.empty();
                return true;
            },
            {}, true));
        QVERIFY(called);
        QVERIFY(isMarkedDamaged(file));
        QFile::remove(file);
    }

    void roundTrips()
    {
        FileHeader h;
        // The records are saved out of id order (5, 4, 3), and the load must return them in that
        // order.
        std::vector<GlossaryEntry> glossary{sampleExpression(5), GlossaryEntry(), sampleExpression(3)};
        glossary[1].id = 4;
        glossary[1].expression = QStringLiteral("x");
        FileHeader gh = newHeader(kKindGlossary, 123.5);
        gh.lastId = 2;
        QVERIFY(saveGlossaryFile(path(QStringLiteral("g.vrs")), gh, glossary));
        // The header is in-out: saving raised lastId from 2 to the highest id, 5.
        QCOMPARE(gh.lastId, 5); // raised to the highest id
        std::vector<GlossaryEntry> g2;
        QVERIFY(loadGlossaryFile(path(QStringLiteral("g.vrs")), h, g2));
        QCOMPARE(h.count, 3);
        QCOMPARE(h.lastId, 5);
        QCOMPARE(h.created, 123.5);
        QCOMPARE(h.version, QByteArray("1.2"));
        QCOMPARE(g2.size(), glossary.size());
        for (std::size_t i = 0; i < g2.size(); ++i) {
            const GlossaryEntry &a = glossary[i], &b = g2[i];
            QVERIFY(a.id == b.id && a.status == b.status && a.expression == b.expression && a.derived == b.derived &&
                    a.sentences == b.sentences && a.translation == b.translation && a.comment == b.comment &&
                    a.author == b.author && a.created == b.created && a.modifier == b.modifier &&
                    a.modified == b.modified && a.flags == b.flags);
        }

        std::vector<NoteCatalogEntry> notes{{1, QStringLiteral("Note ✓"), 45000.5}, {9, QString(), 0}};
        FileHeader nh = newHeader(kKindNoteCatalog);
        QVERIFY(saveNoteCatalogFile(path(QStringLiteral("2.vrs")), nh, notes));
        std::vector<NoteCatalogEntry> n2;
        QVERIFY(loadNoteCatalogFile(path(QStringLiteral("2.vrs")), h, n2));
        QCOMPARE(n2.size(), std::size_t(2));
        QCOMPARE(n2[0].title, notes[0].title);
        QCOMPARE(n2[1].id, 9);
        QCOMPARE(n2[0].created, 45000.5);

        std::vector<PageCatalogEntry> pages{
            {2, QStringLiteral("Page"), QStringLiteral("/a/b.mp3"), QStringLiteral("Artist - Title"), 45002.0}};
        FileHeader bh = newHeader(kKindBookCatalog);
        QVERIFY(saveBookCatalogFile(path(QStringLiteral("3.vrs")), bh, pages));
        std::vector<PageCatalogEntry> p2;
        QVERIFY(loadBookCatalogFile(path(QStringLiteral("3.vrs")), h, p2));
        // Each kind has its own version: book catalog "1.1", glossary "1.2", config "1.3".
        QCOMPARE(h.version, QByteArray("1.1"));
        QCOMPARE(p2.size(), std::size_t(1));
        QCOMPARE(p2[0].podcast, pages[0].podcast);
        QCOMPARE(p2[0].podcastCaption, pages[0].podcastCaption);
        QCOMPARE(p2[0].created, 45002.0);

        // The language is a byte string, and the file list keeps its CR LF.
        std::vector<VoiceCatalogEntry> voices{{QStringLiteral("Haus"), "DE", "a1.mp3\r\na2.mp3", 45003.0}};
        FileHeader vh = newHeader(kKindVoiceCatalog);
        QVERIFY(saveVoiceCatalogFile(path(QStringLiteral("1.vrs")), vh, voices));
        std::vector<VoiceCatalogEntry> v2;
        QVERIFY(loadVoiceCatalogFile(path(QStringLiteral("1.vrs")), h, v2));
        QCOMPARE(v2.size(), std::size_t(1));
        QCOMPARE(v2[0].text, voices[0].text);
        QCOMPARE(v2[0].language, voices[0].language);
        QCOMPARE(v2[0].files, voices[0].files);
        QCOMPARE(v2[0].date, 45003.0);

        std::vector<ConfigEntry> config;
        for (qint32 key = kFirstConfigKey; key <= kLastConfigKey; ++key)
            config.push_back({key, key == 100 ? QStringLiteral("Anna") : QString()});
        FileHeader ch = newHeader(kKindConfig);
        QVERIFY(saveConfigFile(path(QStringLiteral("4.vrs")), ch, config));
        std::vector<ConfigEntry> c2;
        QVERIFY(loadConfigFile(path(QStringLiteral("4.vrs")), h, c2));
        QCOMPARE(h.count, 24);
        QCOMPARE(h.version, QByteArray("1.3"));
        QCOMPARE(c2.size(), std::size_t(24));
        QCOMPARE(c2[0].value, QStringLiteral("Anna"));
        QCOMPARE(c2[23].key, 123);

        // A missing file: fresh header, no records, no report.
        QVERIFY(loadConfigFile(path(QStringLiteral("missing.vrs")), h, c2));
        QVERIFY(c2.empty());
        QCOMPARE(h.kind, kKindConfig);
        QVERIFY(m_reported.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing.vrs"))));
    }

    // saveDataFile and loadDataFile accept bytes with no header, such as a document file of random
    // and repeated bytes.
    void headerlessDocument()
    {
        RecordStream s(randomBytes(20000, 9) + QByteArray(30000, 'r'));
        QVERIFY(saveDataFile(path(QStringLiteral("0000000000000001")), s));
        RecordStream back;
        QVERIFY(loadDataFile(path(QStringLiteral("0000000000000001")), back));
        QCOMPARE(back.data(), s.data());
        // A missing file leaves the stream as it was.
        RecordStream untouched(QByteArray("keep"));
        // A missing file counts as success and leaves the stream's bytes as they were.
        QVERIFY(loadDataFile(path(QStringLiteral("none")), untouched));
        QCOMPARE(untouched.data(), QByteArray("keep"));
    }

    // The default password is 4 bytes. The environment variable overrides it for saves and loads
    // alike. After unsetting it, a quiet load with the default fails and empties the stream.
    // Passing the password explicitly works again.
    void passwordFromEnvironment()
    {
        QVERIFY(dataPassword().size() == 4);
        RecordStream s(QByteArray("secret words"));
        qputenv("VERBOSAURIAN_DATA_PASSWORD", "another");
        QCOMPARE(dataPassword(), QByteArray("another"));
        QVERIFY(saveDataFile(path(QStringLiteral("pw.vrs")), s));
        RecordStream back;
        QVERIFY(loadDataFile(path(QStringLiteral("pw.vrs")), back));
        QCOMPARE(back.data(), s.data());
        qunsetenv("VERBOSAURIAN_DATA_PASSWORD");
        QVERIFY(!loadDataFile(path(QStringLiteral("pw.vrs")), back, QByteArray(), true));
        QVERIFY(back.data().isEmpty());
        QVERIFY(loadDataFile(path(QStringLiteral("pw.vrs")), back, "another"));
        QFile::remove(path(QStringLiteral("pw.vrs")));
    }

    void atomicReplaceKeepsOldFileOnFailure()
    {
        const QString file = path(QStringLiteral("atomic/0.vrs"));
        FileHeader h = newHeader(kKindGlossary);
        QVERIFY(ensureGlossaryFile(file));
        QVERIFY(saveGlossaryFile(file, h, {sampleExpression(1)}));
        const QByteArray before = fileBytes(file);

        // A full disk: writes beyond 16 KiB fail.
        RecordStream big(randomBytes(1 << 20, 4));
        // SIGXFSZ is ignored so that passing the size limit fails the write instead of ending the
        // process. The limit and the handler are restored right after saving, before any check can
        // return early.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = 16384;
        setrlimit(RLIMIT_FSIZE, &limited);
        QString error;
        const bool saved = saveDataFile(file, big, QByteArray(), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QVERIFY(error.contains(QStringLiteral("0.vrs")));
        // The old file is unchanged. Listing hidden files too shows no temporary file was left
        // beside it.
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(QDir(path(QStringLiteral("atomic"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("0.vrs")});

        // A missing folder is an error too.
        QVERIFY(!saveDataFile(path(QStringLiteral("no/such/dir/x.vrs")), big, QByteArray(), &error));
        QVERIFY(!error.isEmpty());
    }

    // The failed load marks the file. The next save renames it to 0.vrs.damaged- followed by 8
    // digits, a dash and 6 digits, with its bytes intact, then writes the new file.
    void damagedFileIsMovedAsideBeforeSaving()
    {
        QDir().mkpath(path(QStringLiteral("rescue")));
        const QString file = path(QStringLiteral("rescue/0.vrs"));
        const QByteArray damaged = randomBytes(777, 5);
        putFile(file, damaged);
        FileHeader h;
        std::vector<GlossaryEntry> records;
        QVERIFY(!loadGlossaryFile(file, h, records));
        QVERIFY(saveGlossaryFile(file, h, {sampleExpression(8)}));
        const QStringList aside =
            QDir(path(QStringLiteral("rescue"))).entryList({QStringLiteral("0.vrs.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^0\\.vrs\\.damaged-\\d{8}-\\d{6}$")).match(aside[0]).hasMatch());
        QCOMPARE(fileBytes(path(QStringLiteral("rescue/")) + aside[0]), damaged);
        QVERIFY(loadGlossaryFile(file, h, records));
        QCOMPARE(records.size(), std::size_t(1));
        // A good file is not moved aside on its next save.
        QVERIFY(saveGlossaryFile(file, h, records));
        QCOMPARE(QDir(path(QStringLiteral("rescue"))).entryList(QDir::Files).size(), 2);
    }

    // A file holds no more records than its size allows (records of all zero bytes pack
    // hundreds of thousands into a few kilobytes): past that it is damaged, and no such
    // file is written. Real files, however compressible, stay well inside.
    void recordBudget_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<bool>("fits");
        // A learning-days file holds two headers: the outer one with count 0, then a
        // learning-items header with the count. The records follow as count × size zero bytes.
        const auto zeros = [](qint32 kind, int count, int size) -> QByteArray {
            RecordStream s;
            FileHeader h = newHeader(kind);
            h.count = kind == kKindLearnDays ? 0 : count;
            writeHeader(s, h);
            if (kind == kKindLearnDays) {
                FileHeader items = newHeader(kKindLearnItems);
                items.count = count;
                writeHeader(s, items);
            }
            return s.data() + QByteArray(qsizetype(count) * size, '\0');
        };
        // 300000 zero records pack into very little, beyond what the budget allows for such a
        // file. 3000 fit.
        QTest::newRow("glossary of zero records")
            << zeros(kKindGlossary, 300000, kGlossaryRecordMinSize) << qint32(kKindGlossary) << false;
        QTest::newRow("voice catalog of empty entries")
            << zeros(kKindVoiceCatalog, 300000, kVoiceCatMinSize) << qint32(kKindVoiceCatalog) << false;
        QTest::newRow("learning file of zero items")
            << zeros(kKindLearnDays, 300000, kLearnItemRecordSize) << qint32(kKindLearnDays) << false;
        QTest::newRow("a few empty records")
            << zeros(kKindGlossary, 3000, kGlossaryRecordMinSize) << qint32(kKindGlossary) << true;
        // The most compressible glossary a learner can have: numbered one-word
        // expressions, all made at the same moment.
        RecordStream dense;
        FileHeader h = newHeader(kKindGlossary);
        h.count = 60000;
        writeHeader(dense, h);
        for (int id = 1; id <= h.count; ++id) {
            GlossaryEntry g;
            g.id = id;
            g.expression = QString::number(id);
            g.author = g.modifier = QStringLiteral("A");
            g.created = g.modified = 45000;
            writeGlossaryRecord(dense, g);
        }
        QTest::newRow("dense real glossary") << dense.data() << qint32(kKindGlossary) << true;
    }
    // Saving must refuse an over-budget stream with an error that mentions records, and create no
    // file. checkDataFileBytes gives the same verdict on the packed bytes. Those bytes written
    // directly must load as damaged: no records, reported once, marked.
    void recordBudget()
    {
        QFETCH(QByteArray, plain);
        QFETCH(qint32, kind);
        QFETCH(bool, fits);
        const QString file = path(QStringLiteral("budget.vrs"));
        QFile::remove(file);
        QString error;
        QCOMPARE(saveDataFile(file, RecordStream(plain), QByteArray(), &error), fits);
        QByteArray packed;
        QVERIFY(packData(plain, &packed));
        QCOMPARE(checkDataFileBytes(packed, kind), fits);
        if (fits)
            return;
        QVERIFY2(error.contains(QStringLiteral("records")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        // Written by other means, it loads as damaged and is reported.
        putFile(file, packed);
        bool loaded = false;
        if (kind == kKindLearnDays) {
            LearningState state;
            loaded = state.loadLearn(file);
            QVERIFY(state.learnItems.empty());
        } else {
            FileHeader header;
            std::vector<VoiceCatalogEntry> voices;
            std::vector<GlossaryEntry> glossary;
            loaded = kind == kKindGlossary ? loadGlossaryFile(file, header, glossary)
                                           : loadVoiceCatalogFile(file, header, voices);
            QVERIFY(glossary.empty() && voices.empty());
        }
        QVERIFY(!loaded);
        QCOMPARE(m_reported, QStringList{QStringLiteral("budget.vrs")});
        QVERIFY(isMarkedDamaged(file));
        QFile::remove(file);
    }

    // A text the reader would drop (and misread every record after) is never written: the
    // save fails and the old file stays, on every path that writes data files.
    void textTooLongToReadBackIsNotWritten()
    {
        // A good file is saved first so each failing path can show it stays unchanged.
        const QString file = path(QStringLiteral("long.vrs"));
        FileHeader h = newHeader(kKindGlossary);
        QVERIFY(saveGlossaryFile(file, h, {sampleExpression(1)}));
        const QByteArray before = fileBytes(file);

        GlossaryEntry longest = sampleExpression(2);
        // kMaxTextBytes / 2 UTF-16 units fill the limit exactly. One more character goes over.
        longest.comment = QString(kMaxTextBytes / 2, QLatin1Char('x'));
        GlossaryEntry tooLong = longest;
        tooLong.comment += QLatin1Char('x');
        QString error;
        QVERIFY(!saveGlossaryFile(file, h, {sampleExpression(1), tooLong}, &error));
        // The error names the limit in bytes.
        QVERIFY2(error.contains(QStringLiteral("524288")), qPrintable(error));
        QCOMPARE(fileBytes(file), before);

        BackgroundSaver saver;
        QSignalSpy failed(&saver, &BackgroundSaver::saveFailed);
        // glossaryStream gets a copy of the header, so h stays as it was for the saves below.
        FileHeader copy = h;
        saver.save(file, glossaryStream(copy, {tooLong}));
        // flush returns false and saveFailed fires once, so a background save refuses the same
        // text.
        QVERIFY(!saver.flush());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(fileBytes(file), before);

        // Up to the limit the text is written and read back whole.
        QVERIFY(saveGlossaryFile(file, h, {longest, sampleExpression(3)}));
        std::vector<GlossaryEntry> records;
        QVERIFY(loadGlossaryFile(file, h, records));
        QCOMPARE(records.size(), std::size_t(2));
        QCOMPARE(records[0].comment, longest.comment);
        QCOMPARE(records[1].expression, sampleExpression(3).expression);
    }

    // Only the first marker is replaced, and %S counts as one. A text with no marker comes back
    // unchanged.
    void corruptedMessage()
    {
        QCOMPARE(corruptedFileMessage(QStringLiteral("The data file is corrupted: %s"), QStringLiteral("0.vrs")),
                 QStringLiteral("The data file is corrupted: 0.vrs"));
        QCOMPARE(corruptedFileMessage(QStringLiteral("%S and %s"), QStringLiteral("x")), QStringLiteral("x and %s"));
        QCOMPARE(corruptedFileMessage(QStringLiteral("no marker"), QStringLiteral("x")), QStringLiteral("no marker"));
    }

    void ensureEveryKind()
    {
        // Each ensure function is paired with its header kind, which also names its file. nullptr
        // passes no error string.
        const std::pair<bool (*)(const QString &, QString *), qint32> kinds[] = {{ensureGlossaryFile, 0},
                                                                                 {ensureVoiceCatalogFile, 1},
                                                                                 {ensureNoteCatalogFile, 2},
                                                                                 {ensureBookCatalogFile, 3},
                                                                                 {ensureConfigFile, 4}};
        for (auto [ensure, kind] : kinds) {
            const QString file = path(QStringLiteral("ensure/%1.vrs").arg(kind));
            // Each fresh file must hold only a header with its kind, that kind's version and count
            // 0.
            QVERIFY(ensure(file, nullptr));
            RecordStream s(plainOf(file));
            const FileHeader h = readHeader(s);
            QCOMPARE(h.kind, kind);
            QCOMPARE(h.version, kindVersion(kind));
            QCOMPARE(h.count, 0);
            QVERIFY(s.atEnd());
        }
        // A fresh learning file holds two 63-byte headers, 126 bytes, with kinds 61 and 62.
        QVERIFY(ensureLearnFile(path(QStringLiteral("ensure/6.vrs"))));
        RecordStream s(plainOf(path(QStringLiteral("ensure/6.vrs"))));
        QCOMPARE(s.size(), 126);
        QCOMPARE(readHeader(s).kind, 61);
        QCOMPARE(readHeader(s).kind, 62);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
