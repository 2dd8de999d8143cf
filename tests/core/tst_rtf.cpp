// The RTF reader and writer: every feature through our writer and reader and back, RTF of
// other word processors, and hostile input that must end in a clear, bounded result.
#include "core/rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include <functional>

using namespace verbo;

namespace {

// Rounds to two decimals before printing so that tiny floating-point differences after unit
// conversion compare equal: 13.3333 prints as 13.33, and 12.0 prints as 12.
QString number(double v) { return QString::number(std::round(v * 100) / 100); }

QString alignmentName(Qt::Alignment a)
{
    // Only the horizontal flags count; when none of centre, justify or right is set, the paragraph
    // is described as left.
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centre");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// Describes one character format as text: family and size first, falling back to the document's
// default font when the format sets neither, then one word for each active style.
QString describeRun(const QTextCharFormat &f, const QFont &defaultFont)
{
    QStringList parts;
    const QStringList families = f.fontFamilies().toStringList();
    parts << (families.isEmpty() ? defaultFont.family() : families.first());
    parts << number(f.fontPointSize() > 0 ? f.fontPointSize() : defaultFont.pointSizeF());
    // Any weight from DemiBold up counts as bold, so a reader that maps bold to a nearby weight
    // still matches.
    if (f.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("bold");
    if (f.fontItalic())
        parts << QStringLiteral("italic");
    if (f.fontUnderline())
        parts << QStringLiteral("underline");
    if (f.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    // Colours are listed only when the property is set, so an explicit black or white differs from
    // having no colour; the black-on-white row depends on this.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("fg ") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg ") + f.background().color().name();
    return parts.join(QLatin1Char(' '));
}

// What a reader of the document sees, one line per paragraph and per run of one format.
QStringList describe(const QTextDocument &doc)
{
    const QFont family = doc.defaultFont();
    QStringList out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QString line = QStringLiteral("P %1 li %2 fi %3 ri %4 sb %5 sa %6")
                           .arg(alignmentName(bf.alignment()), number(bf.leftMargin()), number(bf.textIndent()),
                                number(bf.rightMargin()), number(bf.topMargin()), number(bf.bottomMargin()));
        // The list style is printed as its Qt enum value, which is negative for the bullet and
        // number styles, followed by the list indent.
        if (const QTextList *list = block.textList())
            line += QStringLiteral(" list %1/%2").arg(int(list->format().style())).arg(list->format().indent());
        // An empty paragraph has no fragments, so its block character format is printed instead;
        // this is where a lost font size on an empty line shows up.
        if (block.text().isEmpty())
            line += QStringLiteral(" mark ") + describeRun(block.charFormat(), family);
        out << line;
        QString runText, runFormat;
        // Adjacent fragments with the same description merge into one run, and a run is flushed
        // only when the description changes. Documents split into fragments differently but
        // formatted alike therefore describe the same.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString f = describeRun(it.fragment().charFormat(), family);
            if (f != runFormat && !runText.isEmpty()) {
                out << QStringLiteral("  [%1] %2").arg(runText, runFormat);
                runText.clear();
            }
            runFormat = f;
            runText += it.fragment().text();
        }
        if (!runText.isEmpty())
            out << QStringLiteral("  [%1] %2").arg(runText, runFormat);
    }
    return out;
}

// Every builder uses an explicit family and size, so both documents describe alike whatever the
// platform's default font is.
QTextCharFormat plain(const QString &family = QStringLiteral("Arial"), double points = 10)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

using Builder = std::function<void(QTextCursor &)>;

// A byte string that may hold NUL bytes.
template <size_t N>
QByteArray withNul(const char (&text)[N])
{
    // Drops only the literal's terminating NUL; building from a plain char pointer would stop at
    // the first embedded NUL.
    return QByteArray(text, qsizetype(N - 1));
}

QByteArray readFile(const QString &name)
{
    // A missing file yields an empty array, which foreignDocuments reports by file name.
    QFile f(QStringLiteral(VERBO_SOURCE_DIR "/tests/core/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        // Each row is a function that fills an empty document through a cursor.
        QTest::addColumn<Builder>("build");
        // Puts the styled word between two plain ones, so the format must start and end exactly at
        // both borders.
        auto styled = [](std::function<void(QTextCharFormat &)> change) {
            return Builder([change](QTextCursor &c) {
                c.insertText(QStringLiteral("plain "), plain());
                QTextCharFormat f = plain();
                change(f);
                c.insertText(QStringLiteral("styled"), f);
                c.insertText(QStringLiteral(" plain"), plain());
            });
        };
        // Builds three paragraphs with only the middle one formatted, so the format must not
        // spread to the following paragraph through writing and reading.
        auto paragraph = [](std::function<void(QTextBlockFormat &)> change) {
            return Builder([change](QTextCursor &c) {
                c.insertText(QStringLiteral("first"), plain());
                QTextBlockFormat b;
                change(b);
                c.insertBlock(b, plain());
                c.insertText(QStringLiteral("second, formatted"), plain());
                c.insertBlock(QTextBlockFormat(), plain());
                c.insertText(QStringLiteral("third"), plain());
            });
        };
        QTest::newRow("bold") << styled([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
        QTest::newRow("italic") << styled([](QTextCharFormat &f) { f.setFontItalic(true); });
        QTest::newRow("underline") << styled([](QTextCharFormat &f) { f.setFontUnderline(true); });
        QTest::newRow("strike-out") << styled([](QTextCharFormat &f) { f.setFontStrikeOut(true); });
        QTest::newRow("all four") << styled([](QTextCharFormat &f) {
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            f.setFontUnderline(true);
            f.setFontStrikeOut(true);
        });
        QTest::newRow("super and sub") << Builder([](QTextCursor &c) {
            QTextCharFormat f = plain();
            c.insertText(QStringLiteral("x"), f);
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            c.insertText(QStringLiteral("2"), f);
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            c.insertText(QStringLiteral("i"), f);
        });
        QTest::newRow("font family") << styled([](QTextCharFormat &f) { f.setFontFamilies({"Courier New"}); });
        QTest::newRow("font with non-ASCII name")
            << styled([](QTextCharFormat &f) { f.setFontFamilies({"Ősi Betű"}); });
        QTest::newRow("size") << styled([](QTextCharFormat &f) { f.setFontPointSize(36); });
        QTest::newRow("half point size") << styled([](QTextCharFormat &f) { f.setFontPointSize(10.5); });
        QTest::newRow("text colour") << styled([](QTextCharFormat &f) { f.setForeground(QColor(0xcc, 0x33, 0xcc)); });
        QTest::newRow("background colour")
            << styled([](QTextCharFormat &f) { f.setBackground(QColor(0xff, 0xff, 0x99)); });
        QTest::newRow("black on white") << styled([](QTextCharFormat &f) {
            f.setForeground(Qt::black);
            f.setBackground(Qt::white);
        });
        QTest::newRow("centred") << paragraph([](QTextBlockFormat &b) { b.setAlignment(Qt::AlignHCenter); });
        QTest::newRow("right") << paragraph([](QTextBlockFormat &b) { b.setAlignment(Qt::AlignRight); });
        QTest::newRow("justified") << paragraph([](QTextBlockFormat &b) { b.setAlignment(Qt::AlignJustify); });
        // Margins are given as whole point counts scaled by kPixelsPerPoint.
        QTest::newRow("first-line indent")
            << paragraph([](QTextBlockFormat &b) { b.setTextIndent(30 * kPixelsPerPoint); });
        QTest::newRow("left and right indents") << paragraph([](QTextBlockFormat &b) {
            b.setLeftMargin(20 * kPixelsPerPoint);
            b.setRightMargin(10 * kPixelsPerPoint);
        });
        QTest::newRow("space before and after") << paragraph([](QTextBlockFormat &b) {
            b.setTopMargin(6 * kPixelsPerPoint);
            b.setBottomMargin(12 * kPixelsPerPoint);
        });
        // Two bullet items share the left margin b and sit between plain paragraphs before and
        // after.
        QTest::newRow("bullet list") << Builder([](QTextCursor &c) {
            c.insertText(QStringLiteral("before"), plain());
            QTextBlockFormat b;
            b.setLeftMargin(10 * kPixelsPerPoint);
            c.insertBlock(b, plain());
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(1);
            c.createList(list);
            c.insertText(QStringLiteral("one"), plain());
            c.insertBlock(b, plain());
            c.insertText(QStringLiteral("two"), plain());
            c.insertBlock(QTextBlockFormat(), plain());
            c.insertText(QStringLiteral("after"), plain());
        });
        // A decimal list at indent 1, a circle list at indent 2 inside it, then a separate square
        // list back at indent 1, so the reader must tell a new list apart from a return to the
        // outer one.
        QTest::newRow("nested and numbered lists") << Builder([](QTextCursor &c) {
            QTextListFormat numbered;
            numbered.setStyle(QTextListFormat::ListDecimal);
            numbered.setIndent(1);
            c.createList(numbered);
            c.insertText(QStringLiteral("first"), plain());
            c.insertBlock(QTextBlockFormat(), plain());
            QTextListFormat inner;
            inner.setStyle(QTextListFormat::ListCircle);
            inner.setIndent(2);
            c.createList(inner);
            c.insertText(QStringLiteral("inner"), plain());
            c.insertBlock(QTextBlockFormat(), plain());
            QTextListFormat square;
            square.setStyle(QTextListFormat::ListSquare);
            square.setIndent(1);
            c.createList(square);
            c.insertText(QStringLiteral("square"), plain());
        });
        QTest::newRow("line breaks and tabs") << Builder([](QTextCursor &c) {
            // A tab and a LineSeparator, which breaks a line inside one paragraph, must come back
            // as such rather than as a new paragraph.
            c.insertText(QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c"), plain());
        });
        QTest::newRow("Unicode") << Builder([](QTextCursor &c) {
            // Mixes accented Latin, Cyrillic, CJK, a character outside the 16-bit range and the
            // euro sign.
            c.insertText(QStringLiteral("árvíztűrő tükörfúrógép – “Привет” 日本語 😀 €"), plain());
        });
        QTest::newRow("RTF's own characters") << Builder([](QTextCursor &c) {
            // Braces, backslashes and the literal text \par must be escaped on writing and come
            // back as plain text, and the no-break space must not become an ordinary space.
            c.insertText(QStringLiteral("{braces} \\back\\slash\\ \\par not a paragraph") + QChar(0xA0) +
                             QStringLiteral("nbsp"),
                         plain());
        });
        // Empty paragraphs of 28 and 8 points, one of them last, must keep their size even though
        // they hold no text.
        QTest::newRow("empty paragraphs keep their size") << Builder([](QTextCursor &c) {
            c.insertText(QStringLiteral("top"), plain());
            c.insertBlock(QTextBlockFormat(), plain(QStringLiteral("Arial"), 28));
            c.insertBlock(QTextBlockFormat(), plain());
            c.insertText(QStringLiteral("bottom"), plain());
            c.insertBlock(QTextBlockFormat(), plain(QStringLiteral("Arial"), 8));
        });
        // An empty document must still write RTF that reads back empty.
        QTest::newRow("empty document") << Builder([](QTextCursor &) {});
    }

    void roundTrip()
    {
        QFETCH(Builder, build);
        QTextDocument original;
        QTextCursor cursor(&original);
        build(cursor);
        // Our own output must pass the RTF sniffing check.
        const QByteArray rtf = writeRtf(&original);
        QVERIFY(looksLikeRtf(rtf));
        QTextDocument back;
        const RtfReadResult result = readRtf(rtf, &back);
        QVERIFY2(result.ok(), qPrintable(result.problem));
        // The documents are compared through describe(), so only the visible text and formatting
        // have to match.
        QCOMPARE(describe(back), describe(original));
        // what we read we write the same way again
        QCOMPARE(writeRtf(&back), rtf);
    }

    void writesSevenBitText()
    {
        QTextDocument doc;
        QTextCursor(&doc).insertText(QStringLiteral("é ő 日 😀"), plain());
        const QByteArray rtf = writeRtf(&doc);
        // Every byte must be below 0x80, so each character outside ASCII is written as an RTF
        // escape.
        for (char c : rtf)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(rtf.contains("\\'e9 \\u337?"));
        QVERIFY(rtf.contains("\\u-10179?\\u-8704?")); // the two halves of 😀
    }

    // Documents written by other programs (kept in tests/core/rtf): their text and the
    // formats that matter.
    void foreignDocuments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected"); // lines of describe() that must be present
        // The whole plain text, with paragraphs joined by newlines, must match exactly.
        QTest::addColumn<QString>("text");
        QTest::newRow("WordPad") << QStringLiteral("wordpad.rtf")
                                 << QStringList{QStringLiteral("  [Bold] Calibri 11 bold"),
                                                QStringLiteral("  [café] Calibri 11 italic"),
                                                QStringLiteral("  [red] Calibri 11 fg #ff0000"),
                                                QStringLiteral("P centre li 0 fi 0 ri 0 sb 0 sa 13.33"),
                                                QStringLiteral("P left li 8 fi 0 ri 0 sb 0 sa 13.33 list -1/1")}
                                 << QStringLiteral("Bold and café in red\nCentred line\nFirst bullet\nSecond "
                                                   "bullet\nŐrült ütvefúró");
        QTest::newRow("Word") << QStringLiteral("word.rtf")
                              << QStringList{QStringLiteral("  [Heading] Cambria 16 bold fg #365f91"),
                                             QStringLiteral("  [underlined] Calibri 11 underline"),
                                             QStringLiteral("  [struck] Calibri 11 strike"),
                                             QStringLiteral("  [yellow] Calibri 11 bg #ffff00"),
                                             QStringLiteral("P left li 8 fi 0 ri 0 sb 0 sa 13.33 list -1/1"),
                                             QStringLiteral("P left li 8 fi 0 ri 0 sb 0 sa 13.33 list -4/1")}
                              << QStringLiteral("Heading\nBody with underlined, struck and yellow text, a link "
                                                "and a picture .\nApple\nPear\nOne\nTwo\nGrüße – “quoted”");
        QTest::newRow("LibreOffice") << QStringLiteral("libreoffice.rtf")
                                     << QStringList{QStringLiteral("  [Liberation Serif] Liberation Serif 12 italic"),
                                                    QStringLiteral("  [shaded] Liberation Serif 12 bg #ffff00"),
                                                    QStringLiteral("P right li 0 fi 0 ri 0 sb 0 sa 0"),
                                                    QStringLiteral("P left li 0 fi 47.27 ri 0 sb 0 sa 0")}
                                     << QStringLiteral("Written in Liberation Serif with shaded words.\nRight "
                                                       "aligned\nIndented first line ≠ Ελληνικά");
        // These two rows check only the decoded text.
        QTest::newRow("Hungarian code page") << QStringLiteral("cp1250.rtf") << QStringList()
                                             << QStringLiteral("Árvíztűrő tükörfúrógép\nŐ ő Ű ű\nKöszönöm");
        QTest::newRow("Japanese font") << QStringLiteral("shiftjis.rtf") << QStringList()
                                       << QStringLiteral("日本語のテキスト and ASCII");
        QTest::newRow("plain RTF with a footnote")
            << QStringLiteral("footnote.rtf")
            << QStringList{QStringLiteral("  [Hello!] Times 12 bold"),
                           QStringLiteral("  [italic text with a footnote] Times 12 italic")}
            << QStringLiteral("Hello!\nThis is some italic text with a footnote.");
    }

    void foreignDocuments()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QFETCH(QString, text);
        const QByteArray bytes = readFile(file);
        // An empty read means the file is missing, and the file name is printed so the failure is
        // clear.
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        QTextDocument doc;
        const RtfReadResult result = readRtf(bytes, &doc);
        QVERIFY2(result.ok(), qPrintable(result.problem));
        QCOMPARE(doc.toPlainText(), text);
        const QStringList seen = describe(doc);
        // Each expected line must appear somewhere in the description; on failure the whole
        // description is printed for comparison.
        for (const QString &line : expected)
            QVERIFY2(seen.contains(line), qPrintable(line + QStringLiteral("\nnot in\n") + seen.join('\n')));
    }

    void plainTextIsTakenAsText()
    {
        QTextDocument doc;
        // Input that is not RTF is read as plain text: CRLF becomes a paragraph break, and the
        // bytes are taken as UTF-8 when they are valid UTF-8.
        QCOMPARE(readRtf("line one\r\nline two ő", &doc).status, RtfReadResult::PlainText);
        QCOMPARE(doc.toPlainText(), QStringLiteral("line one\nline two ő"));
        QCOMPARE(readRtf("caf\xe9", &doc).status, RtfReadResult::PlainText); // not UTF-8: Windows-1252
        QCOMPARE(doc.toPlainText(), QStringLiteral("café"));
        // No bytes at all gives the Empty status and leaves the document empty.
        QCOMPARE(readRtf(QByteArray(), &doc).status, RtfReadResult::Empty);
        QVERIFY(doc.isEmpty());
    }

    void unicodeFallbacksAreDropped()
    {
        QTextDocument doc;
        readRtf("{\\rtf1\\ansi\\uc2 a\\u337\\'f5\\'f5b\\uc0\\u336 c{\\uc1\\u8364?}\\u8364\\'80\\'80d}", &doc);
        QCOMPARE(doc.toPlainText(), QStringLiteral("aőbŐc€€€€d"));
    }

    // Hostile or broken input: a clear result, the text before the fault, and no time or
    // memory beyond the input's size.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("startsWith");
        QByteArray deep = "{\\rtf1 before";
        for (int i = 0; i < 100000; ++i)
            deep += "{\\b ";
        deep += "inside";
        // The read stops at the nesting limit, with the text before the first group already in the
        // document.
        QTest::newRow("groups nested 100,000 deep") << deep << int(RtfReadResult::Stopped) << QStringLiteral("before");
        // \bin claims far more bytes than remain, so reading must stop rather than reserve or skip
        // that much.
        QTest::newRow("\\bin past the end") << QByteArray("{\\rtf1 text\\bin999999999 \x01\x02}")
                                            << int(RtfReadResult::Stopped) << QStringLiteral("text");
        // The four bytes after \bin4 are data, so their braces close nothing. b is still inside
        // the skipped \* group, the next brace closes that group, and the resulting text is ac.
        QTest::newRow("\\bin inside a skipped group")
            << QByteArray("{\\rtf1 a{\\*\\blob\\bin4 }}}}b}c}") << int(RtfReadResult::Complete) << QStringLiteral("ac");
        // Font, colour, highlight, size and list indexes far out of range must be ignored without
        // failing, so x and y are kept.
        QTest::newRow("absurd table indexes")
            << QByteArray("{\\rtf1{\\fonttbl{\\f2147483647 Big;}}{\\colortbl;\\red1;}"
                          "\\f-5\\cf99999999999\\highlight-3\\fs999999999\\ls77\\ilvl99 x\\f2147483647 y\\par}")
            << int(RtfReadResult::Complete) << QStringLiteral("xy");
        // A missing closing brace stops the read but keeps all text read so far, including the
        // bold group's text.
        QTest::newRow("no closing brace") << QByteArray("{\\rtf1 {\\b bold} and more") << int(RtfReadResult::Stopped)
                                          << QStringLiteral("bold and more");
        QTest::newRow("unbalanced skipped group")
            << QByteArray("{\\rtf1 kept{\\*\\unknown {{{") << int(RtfReadResult::Stopped) << QStringLiteral("kept");
        QTest::newRow("stray bytes") << withNul("{\\rtf1 \x00\x01\x7f\\'zz\\\\\\'") << int(RtfReadResult::Stopped)
                                     << QStringLiteral("zz\\");
        QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\li-99999999999999999999\\fi99999999999 \\uc99999 "
                                                    "\\u-99999999999 z}")
                                      << int(RtfReadResult::Complete) << QString();
        QByteArray big = "{\\rtf1 ";
        big += QByteArray(10 * 1024 * 1024, 'x');
        big += '}';
        // Text beyond maxCharacters stops the read, with the first characters kept.
        QTest::newRow("10 MB of text") << big << int(RtfReadResult::Stopped) << QStringLiteral("xxxx");
        QByteArray pars = "{\\rtf1 ";
        for (int i = 0; i < 2'000'000; ++i)
            pars += "\\par ";
        // Each \par adds a character, so two million of them also run into the limit.
        QTest::newRow("2,000,000 paragraphs") << pars << int(RtfReadResult::Stopped) << QString();
        QByteArray picture = "{\\rtf1 a{\\pict ";
        picture += QByteArray(10 * 1024 * 1024, 'f');
        picture += "}b}";
        // Picture data is skipped rather than stored, so 10 MB of it neither counts toward the
        // limit nor stops the read.
        QTest::newRow("10 MB picture") << picture << int(RtfReadResult::Complete) << QStringLiteral("ab");
    }

    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, startsWith);
        QTextDocument doc;
        const RtfReadResult result = readRtf(bytes, &doc);
        QCOMPARE(int(result.status), status);
        // A problem message is given exactly when the read stopped.
        QCOMPARE(result.problem.isEmpty(), status != int(RtfReadResult::Stopped));
        QVERIFY2(doc.toPlainText().startsWith(startsWith), qPrintable(doc.toPlainText().left(80)));
        // characterCount includes the document's final paragraph separator, hence the + 1.
        QVERIFY(doc.characterCount() <= RtfReadLimits().maxCharacters + 1);
    }

    void limitsCanBeNarrowed()
    {
        RtfReadLimits limits;
        limits.maxCharacters = 5;
        QTextDocument doc;
        // a, b, the paragraph break, c and d make five characters, so reading stops before e.
        const RtfReadResult r = readRtf("{\\rtf1 ab\\par cdef}", &doc, limits);
        QCOMPARE(r.status, RtfReadResult::Stopped);
        QCOMPARE(doc.toPlainText(), QStringLiteral("ab\ncd"));
        // Subtracts the final paragraph separator that characterCount includes.
        QCOMPARE(doc.characterCount() - 1, 5);
    }

    void appendedDocumentKeepsItsFormats()
    {
        QTextDocument note;
        QTextCursor n(&note);
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        n.setBlockFormat(centre);
        QTextCharFormat bold = plain();
        bold.setFontWeight(QFont::Bold);
        n.insertText(QStringLiteral("centred bold"), bold);
        n.insertBlock(QTextBlockFormat(), plain());
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        n.createList(bullets);
        n.insertText(QStringLiteral("item"), plain());

        QTextDocument whole;
        QTextCursor w(&whole);
        w.insertText(QStringLiteral("Title"), plain());
        // The note must arrive as new paragraphs after Title, keeping its centring, bold and list,
        // so the whole document describes as the note with the title paragraph in front.
        appendDocument(w, note);
        QStringList expected = describe(note);
        expected.prepend(QStringLiteral("  [Title] Arial 10"));
        expected.prepend(QStringLiteral("P left li 0 fi 0 ri 0 sb 0 sa 0"));
        QCOMPARE(describe(whole), expected);
    }
};

// QTEST_MAIN creates a GUI application object, which fonts and text documents need; the other test
// files run without one.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
