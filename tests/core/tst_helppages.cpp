/*
 * Tests the built-in help manual: unpacking it into a folder, choosing a page by interface
 * language, checking translations against the English page, and rejecting damaged packs. A
 * folder's version file decides whether it must be unpacked. helpNeedsUnpacking is true when the
 * version file is missing, empty or names another version, and a successful unpackHelp writes it.
 * A failed unpack must leave the folder still needing unpacking. Every test unpacks into a
 * QTemporaryDir, so nothing outlives the run.
 */
#include "core/helppages.h"

#include <QtEndian>
#include <QtTest>

using namespace verbo;

class TestHelpPages : public QObject {
    Q_OBJECT

    static QByteArray readFile(const QString &path)
    {
        // An unreadable or missing file gives an empty array, so a missing page shows up as a
        // failed comparison rather than an error.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void builtInManualUnpacksWithItsChapters()
    {
        QTemporaryDir tmp;
        const QString help = tmp.filePath(QStringLiteral("help"));
        QVERIFY(helpNeedsUnpacking(help, QStringLiteral("1.0.0.1")));
        QString error;
        QVERIFY2(unpackHelp(builtInHelpPack(), help, QStringLiteral("1.0.0.1"), &error), qPrintable(error));
        QVERIFY(!helpNeedsUnpacking(help, QStringLiteral("1.0.0.1")));
        // Any other version string, here only one digit apart, asks for a new unpack.
        QVERIFY(helpNeedsUnpacking(help, QStringLiteral("1.0.0.2")));

        const QString page = QString::fromUtf8(readFile(help + QStringLiteral("/help_glossary.htm")));
        // Each name is a chapter anchor the English page must define, written exactly as <a
        // name="...">.
        for (const char *anchor : {"verbosaurian", "glossary", "onlinedictionaries", "memorize", "workbook", "notes",
                                   "flashcards", "preferences"})
            QVERIFY2(page.contains(QStringLiteral("<a name=\"%1\">").arg(QLatin1String(anchor))), anchor);
        // Every picture the page shows is unpacked beside it.
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        // Every img src on the page is resolved against the help folder, so a picture in a
        // subfolder such as images/ must be unpacked under that subfolder.
        for (auto it = img.globalMatch(page); it.hasNext();) {
            const QString src = it.next().captured(1);
            QVERIFY2(QFile::exists(help + QLatin1Char('/') + src), qPrintable(src));
        }
        // The version file: UTF-16LE with a byte order mark.
        const QByteArray version = readFile(help + QStringLiteral("/version"));
        QVERIFY(version.startsWith("\xff\xfe"));
        QCOMPARE(version.mid(2, 4), QByteArray("1\0.\0", 4));
    }

    void packMatchesItsSources()
    {
        // VERBO_SOURCE_DIR comes from the build, so this reads the help sources in the source tree
        // and compares them byte for byte with what the pack unpacks.
        const QString src = QStringLiteral(VERBO_SOURCE_DIR "/resources/src/help");
        QTemporaryDir tmp;
        QVERIFY(unpackHelp(builtInHelpPack(), tmp.path(), QStringLiteral("x")));
        for (const char *name : {"help_glossary.htm", "help_glossary_es.htm", "help_glossary_hu.htm",
                                 "images/verbosaurian.png", "images/tray.png"})
            QVERIFY2(readFile(src + QLatin1Char('/') + QLatin1String(name)) ==
                         readFile(tmp.filePath(QLatin1String(name))),
                     "resources/help/help.pak is older than its sources: run resources/src/help/pack_help.py");
    }

    // Codes are matched without regard to case. Any code without a built-in page, including an
    // empty one or one with path characters, falls back to the English page.
    void pageOfTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("English") << "EN"
                                 << "help_glossary.htm";
        QTest::newRow("Spanish") << "ES"
                                 << "help_glossary_es.htm";
        QTest::newRow("Hungarian") << "HU"
                                   << "help_glossary_hu.htm";
        QTest::newRow("lower case") << "hu"
                                    << "help_glossary_hu.htm";
        // DE has no page of its own, so an added interface language still gets the English manual.
        QTest::newRow("added language file") << "DE"
                                             << "help_glossary.htm";
        QTest::newRow("none") << ""
                              << "help_glossary.htm";
        // A code with path characters must not select or build a path to another file.
        QTest::newRow("not a code") << "../es"
                                    << "help_glossary.htm";
    }
    void pageOfTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QCOMPARE(helpPageName(language), page);
    }

    // Every chapter link of the program and every anchor of the English manual lands on the
    // same place in each translation, and each translation shows the same pictures.
    void translationsCarryEveryAnchor()
    {
        QTemporaryDir tmp;
        QVERIFY(unpackHelp(builtInHelpPack(), tmp.path(), QStringLiteral("x")));
        static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\">"));
        static const QRegularExpression link(QStringLiteral("<a href=\"#([^\"]+)\">"));
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        // Collects the first capture of every match in page order, so the comparisons below check
        // both the names and their order.
        auto all = [](const QRegularExpression &re, const QString &text) {
            QStringList found;
            for (auto it = re.globalMatch(text); it.hasNext();)
                found << it.next().captured(1);
            return found;
        };
        const QString english = QString::fromUtf8(readFile(tmp.filePath(helpPageName(QStringLiteral("EN")))));
        const QStringList anchors = all(anchor, english);
        // A floor on the anchor count, so an English page that lost its anchors cannot pass by
        // matching translations that lost them too.
        QVERIFY(anchors.size() >= 13);
        for (const QString &code : helpTranslations()) {
            const QString page = QString::fromUtf8(readFile(tmp.filePath(helpPageName(code))));
            QVERIFY2(!page.isEmpty(), qPrintable(code));
            QCOMPARE(all(anchor, page), anchors);
            QCOMPARE(all(link, page), all(link, english));
            QCOMPARE(all(img, page), all(img, english));
            // Catches a translation cut short. For example, an English page of 50000 characters
            // needs a translation longer than 40000.
            QVERIFY2(page.size() > english.size() * 8 / 10, qPrintable(code)); // the whole manual
        }
    }

    void versionFileVariants()
    {
        QTemporaryDir tmp;
        QFile f(tmp.filePath(QStringLiteral("version")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A version file of zero bytes never matches, even though it exists.
        QVERIFY(helpNeedsUnpacking(tmp.path(), QStringLiteral("1.0"))); // empty
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This file is plain 8-bit text without a byte order mark. Only its first line is
        // compared, so the trailing "more" does not stop it from matching "1.0".
        f.write("1.0\r\nmore");
        f.close();
        QVERIFY(!helpNeedsUnpacking(tmp.path(), QStringLiteral("1.0")));
    }

    // Each row is a pack that unpackHelp must refuse. The entries it must refuse escape the help
    // folder, go deeper than one subfolder, or are cut short or corrupted.
    void damagedPacksStopWithoutWritingOutside_data()
    {
        QTest::addColumn<QByteArray>("pack");
        const QByteArray good = buildHelpPack({{QStringLiteral("a.htm"), "<p>a</p>"}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("parent folder") << buildHelpPack({{QStringLiteral("../evil.htm"), "x"}});
        QTest::newRow("absolute") << buildHelpPack({{QStringLiteral("/tmp/evil.htm"), "x"}});
        QTest::newRow("back slashes") << buildHelpPack({{QStringLiteral("..\\evil.htm"), "x"}});
        // A name two folders deep is refused, although the real pack uses one level such as
        // images/.
        QTest::newRow("two levels") << buildHelpPack({{QStringLiteral("a/b/c.htm"), "x"}});
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QByteArray badZlib = good;
        // XOR with 0x55 changes one byte five from the end, so the pack still has its full length
        // but its content no longer decodes.
        badZlib[badZlib.size() - 5] = char(badZlib[badZlib.size() - 5] ^ 0x55);
        QTest::newRow("bad content") << badZlib;
        QByteArray hugeName(4, '\0');
        // A name length field far larger than the 64 bytes that follow it.
        qToLittleEndian<quint32>(524290, hugeName.data());
        QTest::newRow("huge name") << hugeName + QByteArray(64, 'a');
        // More zeros than any help file may hold, squeezed into a few dozen kilobytes.
        QByteArray bomb(4, '\0');
        const QString name = QStringLiteral("bomb.htm");
        // The entry is built by hand: a little-endian byte count of the UTF-16 name, the name
        // itself, then the length of the compressed data and the data.
        qToLittleEndian<quint32>(quint32(name.size() * 2), bomb.data());
        bomb.append(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        // qCompress puts a 4-byte big-endian size in front of its zlib stream, and mid(4) drops it
        // to leave the bare stream. At level 1, 65 MiB of zeros shrinks to a few dozen kilobytes.
        const QByteArray z = qCompress(QByteArray(65 * 1024 * 1024, '\0'), 1).mid(4);
        QByteArray size(4, '\0');
        qToLittleEndian<quint32>(quint32(z.size()), size.data());
        QTest::newRow("zlib bomb") << bomb + size + z;
    }
    void damagedPacksStopWithoutWritingOutside()
    {
        QFETCH(QByteArray, pack);
        QTemporaryDir tmp;
        const QString help = tmp.filePath(QStringLiteral("in/help"));
        QString error;
        QVERIFY(!unpackHelp(pack, help, QStringLiteral("1"), &error));
        QVERIFY(!error.isEmpty());
        // A failed unpack must not write the version file, or the next start would take the
        // half-unpacked folder as current.
        QVERIFY(helpNeedsUnpacking(help, QStringLiteral("1")));
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("in/evil.htm"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.htm")));
        // No file may appear outside the help folder, and the oversized entry must not be written
        // at all.
        QVERIFY(!QFile::exists(help + QStringLiteral("/bomb.htm")));
    }
};

QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
