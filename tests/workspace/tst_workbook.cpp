// The workbook's rules without windows: the glossary lookup over a page (terms, whole
// words and substrings, separators, case, overlaps, derived forms and their descriptions),
// the page catalog and its files, the .vrw exchange file, the page formats (zoom, marks,
// highlight) and the translation page's state machine against a scripted page.
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/glossarydocument.h"
#include "core/rtf.h"
#include "workspace/glossarylookup.h"
#include "workspace/pagecatalog.h"
#include "workspace/pageexchange.h"
#include "workspace/pageformat.h"
#include "workspace/pagetranslation.h"
#include "workspace/transfer.h"
#include "workspace/webpagedriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace verbo;

namespace {

// Builds a GlossaryEntry from up to four strings; derived and comment default to null strings, so
// each test spells out only the fields it checks.
GlossaryEntry entry(const QString &expression, const QString &translation, const QString &derived = QString(),
                    const QString &comment = QString())
{
    GlossaryEntry e;
    e.expression = expression;
    e.translation = translation;
    e.derived = derived;
    e.comment = comment;
    return e;
}

// The words found, as the words list shows them (sorted), and the marked pieces of text.
struct Found {
    // Holds the written form of each term index the search returned, sorted so the comparison does
    // not depend on the order the search reports terms in.
    QStringList words;
    // Holds the page substring under each mark, in the order the marks come back.
    QStringList marked;
};

// Builds a fresh index for each call and runs one search with no stop callback. Term indices are
// turned back into written forms through the same index, so it must stay alive through the loop.
// Marks are half-open: mark 4..7 on "the cat sat" gives mid(4, 3) == "cat".
Found findTerms(const std::vector<GlossaryEntry> &glossary, const QString &page, LookupMode mode)
{
    const auto index = LookupIndex::build(lookupSources(glossary));
    const LookupResult r = index->search(page, mode);
    Found f;
    for (int t : r.terms)
        f.words << index->term(t).written;
    f.words.sort();
    for (const LookupMark &m : r.marks)
        f.marked << page.mid(m.start, m.end - m.start);
    return f;
}

// A page the test scripts: elements by id with their values and texts, and what happens
// when a button is clicked.
class ScriptedPage : public WebPageDriver {
public:
    // Every URL passed to load, in order; the translation test checks the first load and that the
    // last one is about:blank.
    QList<QUrl> loads;
    // Every script text run, reads and writes alike; the tests count these to know how many steps
    // the translation took.
    QStringList scripts;
    QString resultText; // what reading the result gives
    // Decremented on every read, even past zero: with 2, the first two reads give "" and the third
    // gives resultText.
    int readsUntilResult = 0; // readings that give "" before resultText
    // Counts stop calls; a finished translation is expected to have stopped the page exactly once.
    int stops = 0;

    void load(const QUrl &url) override { loads << url; }
    void stop() override { ++stops; }
    // Answers synchronously: done runs before this returns, so the driver's callback runs inside
    // the same tick that started the script. A script whose text contains "innerText" counts as a
    // read, with values[0] as the element id. Any other script counts as a write, keeps its values
    // and answers true.
    void runScript(const QString &script, const QJsonArray &values, ScriptDone done) override
    {
        scripts << script;
        QVariant result = true;
        if (script.contains(QLatin1String("innerText"))) {
            lastReadId = values.at(0).toString();
            // Post-decrement compares before counting down, so with readsUntilResult 0 the very
            // first read already gives resultText.
            result = readsUntilResult-- > 0 ? QString() : resultText;
        } else {
            lastValues = values;
        }
        // A script started without a callback gets no answer.
        if (done)
            done(result);
    }
    // Id of the element the last read asked for, checked against the id each service reads from.
    QString lastReadId;
    // Values passed with the last non-reading script, which are the text and languages the
    // translation sends to the page.
    QJsonArray lastValues;
};

} // namespace

// Each private slot is a QtTest test; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestWorkbook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QStringList>("expressions"); // expression|derived lines joined by "/"
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("marked");
        const QStringList cat{QStringLiteral("cat")};
        // Rows read: glossary, page, contains mode, sorted words found, marked pieces in page
        // order.
        QTest::newRow("whole word") << cat << QStringLiteral("the cat sat") << false << cat << cat;
        // In exact mode a term must have separators or a text end on both sides, so "cat" inside
        // "concatenate" is not found.
        QTest::newRow("inside a word, exact")
            << cat << QStringLiteral("concatenate") << false << QStringList() << QStringList();
        QTest::newRow("inside a word, contains") << cat << QStringLiteral("concatenate") << true << cat << cat;
        QTest::newRow("at both ends of the text") << cat << QStringLiteral("cat") << false << cat << cat;
        QTest::newRow("separators around")
            << cat << QStringLiteral("(cat),[cat]\n'cat'") << false << cat
            << QStringList{QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("cat")};
        // Digits count as word characters, so "cat1" and "2cat" are not whole words.
        QTest::newRow("a digit is no separator")
            << cat << QStringLiteral("cat1 2cat") << false << QStringList() << QStringList();
        QTest::newRow("non-breaking space is no separator")
            << cat << QStringLiteral("a\u00a0cat") << false << QStringList() << QStringList();
        QTest::newRow("soft hyphen separates") << cat << QStringLiteral("a\u00adcat") << false << cat << cat;
        // Case is ignored, but "ß" is not folded to "ss": "STRASSE" is not found, "STRAßE" is. The
        // words list shows the glossary's spelling, not the page's.
        QTest::newRow("case") << QStringList{QStringLiteral("Straße")} << QStringLiteral("STRASSE straße STRAßE")
                              << false << QStringList{QStringLiteral("Straße")}
                              << QStringList{QStringLiteral("straße"), QStringLiteral("STRAßE")};
        // One term found at two places gives two marks but one entry in the words list.
        QTest::newRow("found twice, listed once")
            << cat << QStringLiteral("cat and cat") << false << cat << QStringList{cat.first(), cat.first()};
        // "new york" covers 3..11 and "york city" covers 7..16; the overlapping marks join into
        // one mark, 3..16.
        QTest::newRow("overlapping terms merge their marks")
            << QStringList{QStringLiteral("new york"), QStringLiteral("york city")}
            << QStringLiteral("in new york city now") << false
            << QStringList{QStringLiteral("new york"), QStringLiteral("york city")}
            << QStringList{QStringLiteral("new york city")};
        // In contains mode "aa" matches at 0..2 and 1..3 in "aaa"; the two marks merge into 0..3.
        QTest::newRow("overlapping occurrences of one term")
            << QStringList{QStringLiteral("aa")} << QStringLiteral("aaa") << true << QStringList{QStringLiteral("aa")}
            << QStringList{QStringLiteral("aaa")};
        // "went" comes from the entry's derived lines; it is listed as its own term, and "go" is
        // not listed because it does not occur.
        QTest::newRow("derived forms") << QStringList{QStringLiteral("go|went/gone")} << QStringLiteral("she went home")
                                       << false << QStringList{QStringLiteral("went")}
                                       << QStringList{QStringLiteral("went")};
        // Both terms are listed, but the mark for "ice" (0..3) lies inside that of "ice cream"
        // (0..9), so only one piece is marked.
        QTest::newRow("a term inside a longer one")
            << QStringList{QStringLiteral("ice"), QStringLiteral("ice cream")} << QStringLiteral("ice cream") << false
            << QStringList{QStringLiteral("ice"), QStringLiteral("ice cream")}
            << QStringList{QStringLiteral("ice cream")};
        // The expression is blank and the derived text becomes "  \r\n "; blank lines make no
        // terms, so even contains mode finds nothing.
        QTest::newRow("blank terms are no terms") << QStringList{QStringLiteral("  |  / ")} << QStringLiteral("a b")
                                                  << true << QStringList() << QStringList();
    }

    // Each row string splits at '|'; value(1) gives an empty string when there is no '|'. '/'
    // becomes CRLF because derived forms are stored one per line, as terms() shows. Every entry
    // gets the translation "t", since only words and marks are compared.
    void lookup()
    {
        QFETCH(QStringList, expressions);
        QFETCH(QString, page);
        QFETCH(bool, contains);
        QFETCH(QStringList, words);
        QFETCH(QStringList, marked);
        std::vector<GlossaryEntry> glossary;
        for (const QString &e : expressions) {
            const QStringList parts = e.split(QLatin1Char('|'));
            glossary.push_back(entry(parts.value(0), QStringLiteral("t"),
                                     parts.value(1).replace(QLatin1Char('/'), QLatin1String("\r\n"))));
        }
        const Found f = findTerms(glossary, page, contains ? LookupMode::Contains : LookupMode::ExactMatch);
        QCOMPARE(f.words, words);
        QCOMPARE(f.marked, marked);
    }

    // Terms come in record order, each expression followed by its derived forms. "bank" folds into
    // the earlier "Bank", so "money" is lost. In go's derived text, " went " is trimmed, the blank
    // line is dropped, and "go" is dropped because it repeats an existing term. That gives indices
    // 0 Bank, 1 go, 2 went, 3 be, 4 was.
    void terms()
    {
        // two records differing only in case give one term, the first record's
        const auto index = LookupIndex::build(
            lookupSources({entry(QStringLiteral("Bank"), QStringLiteral("shore")),
                           entry(QStringLiteral("bank"), QStringLiteral("money")),
                           entry(QStringLiteral("go"), QStringLiteral("to move"),
                                 QStringLiteral(" went \r\n\r\ngo\r\n"), QStringLiteral("irregular\r\nverb")),
                           entry(QStringLiteral("be"), QString(), QStringLiteral("was"))}));
        QStringList written;
        for (const LookupTerm &t : index->terms())
            written << t.written;
        QCOMPARE(written, (QStringList{QStringLiteral("Bank"), QStringLiteral("go"), QStringLiteral("went"),
                                       QStringLiteral("be"), QStringLiteral("was")}));
        // A base term's description is its translation, with the comment in parentheses and its
        // CRLF turned into a space. A derived form's description is prefixed with its base
        // expression and ": ".
        QCOMPARE(index->description(0), QStringLiteral("shore"));
        QCOMPARE(index->description(1), QStringLiteral("to move (irregular verb)"));
        QCOMPARE(index->description(2), QStringLiteral("go: to move (irregular verb)"));
        QCOMPARE(index->description(4), QStringLiteral("be")); // no ": " before a blank text
        // Pins the size of the separator set, so any change to that set shows up here.
        QCOMPARE(wordSeparators().size(), 73);
    }

    // The stop callback asks to stop at its first call, and the result reports 40 characters
    // searched. Those 40 characters are ten copies of "cat ", and all ten marks found there are
    // kept in the stopped result.
    void stopKeepsWhatWasFound()
    {
        const auto index = LookupIndex::build(lookupSources({entry(QStringLiteral("cat"), QStringLiteral("t"))}));
        const QString page = QStringLiteral("cat ").repeated(100);
        const LookupResult r = index->search(
            page, LookupMode::ExactMatch, [](qsizetype) { return true; }, 40);
        QVERIFY(r.stopped);
        QCOMPARE(r.searched, 40);
        QCOMPARE(r.marks.size(), size_t(10));
    }

    void keeperFollowsTheDocument()
    {
        GlossaryDocument doc;
        doc.addEntry(entry(QStringLiteral("cat"), QStringLiteral("macska")));
        LookupIndexKeeper keeper;
        keeper.setDocument(&doc);
        // nothing is built (nor held) until the index is wanted
        QTest::qWait(LookupIndexKeeper::kRebuildDelayMs + 100);
        QVERIFY(!keeper.latest());
        QVERIFY(!keeper.building());
        // current() builds synchronously when nothing is held yet, and the result holds the one
        // entry.
        QCOMPARE(keeper.current()->termCount(), 1);
        const auto before = keeper.current();
        doc.addEntry(entry(QStringLiteral("dog"), QStringLiteral("kutya")));
        // the old index answers until the new one is there
        QCOMPARE(keeper.latest(), before);
        QSignalSpy built(&keeper, &LookupIndexKeeper::indexBuilt);
        // indexBuilt is awaited through the event loop, since the build finishes in the
        // background.
        QVERIFY(built.wait(5000)); // built in the background after the change
        QCOMPARE(keeper.latest()->termCount(), 2);
        const auto background = keeper.latest();
        // Once the background build is in, current() hands out that same index instead of building
        // again.
        QCOMPARE(keeper.current(), background);
        // asked for right after a change, the lookup gets the glossary as it is now
        doc.addEntry(entry(QStringLiteral("bird"), QStringLiteral("madár")));
        // current() does not return the stale two-term index here: right after this change it
        // gives three terms without waiting for the background build.
        QCOMPARE(keeper.current()->termCount(), 3);
    }

    // load(true) succeeds although the catalog file does not exist yet. Each page owns two text
    // files under the book folder. The translation file's name is pageFileName(id * 2), a 16-digit
    // zero-padded decimal, so page 3's translation file is named after 6.
    void catalog()
    {
        QTemporaryDir home;
        const QString catalogPath = home.filePath(QStringLiteral("3.vrs")),
                      bookDir = home.filePath(QStringLiteral("c"));
        PageCatalog pages(catalogPath, bookDir);
        QVERIFY(pages.load(true));
        const PageCatalogEntry first = pages.addPage(QStringLiteral("First"));
        const PageCatalogEntry second = pages.addPage(QStringLiteral("Second"));
        // addPage puts new pages first, so the second page added heads the list.
        QCOMPARE(pages.entries().front().id, second.id); // newest at the top
        pages.writePageText(first.id, PageCatalog::Text::Page, QByteArrayLiteral("{\\rtf1 page}"));
        pages.writePageText(first.id, PageCatalog::Text::Translation, QByteArrayLiteral("{\\rtf1 tr}"));
        pages.setPodcast(first.id, QStringLiteral("/music/a.mp3"), QStringLiteral("Artist - Song"));
        pages.save();
        // Both save and flush run before the catalog is reopened; flush is the call whose result
        // shows the files were written.
        QVERIFY(pages.flush());
        QCOMPARE(QFileInfo(pages.pageFilePath(first.id, PageCatalog::Text::Translation)).fileName(),
                 pageFileName(qint64(first.id) * 2));
        QCOMPARE(pageFileName(5), QStringLiteral("0000000000000005"));

        // A second catalog on the same paths proves the titles, podcast and page text reached the
        // disk.
        PageCatalog again(catalogPath, bookDir);
        QVERIFY(again.load(true));
        QCOMPARE(again.count(), 2);
        QCOMPARE(again.podcastPath(first.id), QStringLiteral("/music/a.mp3"));
        QCOMPARE(again.readPageText(first.id, PageCatalog::Text::Page), QByteArrayLiteral("{\\rtf1 page}"));
        // a damaged page file reads as empty, without a message
        QFile damaged(again.pageFilePath(second.id, PageCatalog::Text::Page));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a data file");
        damaged.close();
        QVERIFY(again.readPageText(second.id, PageCatalog::Text::Page).isEmpty());
        QVERIFY(again.deletePage(first.id));
        // deletePage removes both of the page's text files, not only its catalog entry.
        QVERIFY(!QFileInfo::exists(again.pageFilePath(first.id, PageCatalog::Text::Page)));
        QVERIFY(!QFileInfo::exists(again.pageFilePath(first.id, PageCatalog::Text::Translation)));

        // the zoom: 100, steps of 15, ten up to 250 and four down to 40
        int ups = 0, downs = 0;
        while (again.zoomIn())
            ++ups;
        QCOMPARE(again.zoom(), 250);
        QCOMPARE(ups, 10);
        // fresh is never loaded and starts at 100; four steps of 15 down reach 40 (100 - 60), as
        // ten steps up reached 250 (100 + 150).
        PageCatalog fresh(catalogPath, bookDir);
        while (fresh.zoomOut())
            ++downs;
        QCOMPARE(fresh.zoom(), 40);
        QCOMPARE(downs, 4);
    }

    // makePageFile takes the catalog entry, the page's plain text, the page RTF, the translation
    // RTF and a number. The exported entry's id becomes -1. The preview trims the text and turns
    // each run of CR, LF, tab or spaces into one space.
    void exchangeFile()
    {
        QTemporaryDir dir;
        PageCatalogEntry e;
        e.id = 7;
        e.title = QStringLiteral("Lied");
        e.podcast = QStringLiteral("/p/lied.mp3");
        e.podcastCaption = QStringLiteral("Singer - Lied");
        e.created = 45000.5;
        const QByteArray translation = QByteArrayLiteral("{\\rtf1 song}");
        const PageFile out = makePageFile(e, QStringLiteral("  Der\r\nMond\tist  aufgegangen "),
                                          QByteArrayLiteral("{\\rtf1 Der Mond}"), translation, 46000);
        QCOMPARE(out.entry.id, -1);
        QCOMPARE(out.preview, QStringLiteral("Der Mond ist aufgegangen"));
        QCOMPARE(out.fingerprint.size(), 32);
        // the fingerprint follows the translation, not the page
        PageFile other = makePageFile(e, QString(), QByteArrayLiteral("{\\rtf1 other}"), translation, 46000);
        // The page RTF differs and the plain text is empty, yet the fingerprint matches, because
        // it follows only the translation RTF.
        QCOMPARE(other.fingerprint, out.fingerprint);
        QVERIFY(makePageFile(e, QString(), QByteArray(), QByteArrayLiteral("{\\rtf1 x}"), 46000).fingerprint !=
                out.fingerprint);

        const QString path = dir.filePath(QStringLiteral("page.vrw"));
        QVERIFY(writePageFile(path, out));
        PageFile in;
        // A full write and read round trip keeps the header kind, the entry's text fields and both
        // RTF bodies.
        QCOMPARE(readPageFile(path, &in), PageFileStatus::Ok);
        QCOMPARE(in.header.kind, qint32(kKindPageExport));
        QCOMPARE(in.entry.title, e.title);
        QCOMPARE(in.entry.podcast, e.podcast);
        QCOMPARE(in.entry.podcastCaption, e.podcastCaption);
        QCOMPARE(in.page, QByteArrayLiteral("{\\rtf1 Der Mond}"));
        QCOMPARE(in.translation, translation);
        TransferDocument probe;
        // probePageFile fills a TransferDocument whose fingerprint matches the one the file was
        // written with.
        QVERIFY(probePageFile(path, &probe));
        QCOMPARE(probe.fingerprint, out.fingerprint);

        // a cut stream is corrupted, another kind is refused, nothing is empty
        RecordStream whole = pageFileStream(out);
        // Dropping the last five bytes of a valid stream makes the read report Corrupted rather
        // than Ok.
        RecordStream cut(whole.data().left(whole.size() - 5));
        QCOMPARE(readPageFileStream(cut, &in), PageFileStatus::Corrupted);
        RecordStream empty;
        QCOMPARE(readPageFileStream(empty, &in), PageFileStatus::Empty);
        RecordStream note;
        // A stream holding only a note-export header is refused by its kind.
        writeHeader(note, newHeader(kKindNoteExport, 1));
        QCOMPARE(readPageFileStream(note, &in), PageFileStatus::WrongKind);
        QVERIFY(!probePageFile(dir.filePath(QStringLiteral("missing.vrw")), &probe));
    }

    // The export reads back as title, date, podcast path, blank, page text, blank, a 65-dash rule,
    // blank, translation. The podcast line carries its own colour. The cursor moves one character
    // in because charFormat gives the format of the character before the cursor.
    void rtfExport()
    {
        QTextDocument page, translation;
        QTextCursor(&page).insertText(QStringLiteral("Seite"));
        QTextCursor(&translation).insertText(QStringLiteral("page"));
        const QByteArray rtf = pageRtfExport(QStringLiteral("Title"), QStringLiteral("1/2/2026"),
                                             QStringLiteral("/p/a.mp3"), page, translation);
        QTextDocument back;
        QVERIFY(readRtf(rtf, &back).ok());
        const QStringList lines = back.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList{QStringLiteral("Title"), QStringLiteral("1/2/2026"), QStringLiteral("/p/a.mp3"),
                                     QString(), QStringLiteral("Seite"), QString(), QString(65, QLatin1Char('-')),
                                     QString(), QStringLiteral("page")}));
        QTextCursor podcast(back.findBlockByNumber(2));
        podcast.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(podcast.charFormat().foreground().color(), QColor(0xFF, 0x98, 0x05));
    }

    void formats()
    {
        QTextDocument doc;
        doc.setDefaultFont(QFont(pageFontFamily(), 10));
        QTextCursor c(&doc);
        QTextCharFormat big;
        big.setFontPointSize(20);
        // "yellow " covers 0..7 at 20 pt; "word" covers 7..11 at the default 10 pt.
        c.insertText(QStringLiteral("yellow "), big);
        c.insertText(QStringLiteral("word"));
        QTextCursor sel(&doc);
        sel.setPosition(0);
        // The selection 0..6 is "yellow" without the space.
        sel.setPosition(6, QTextCursor::KeepAnchor);
        setHighlight(sel, true);
        QVERIFY(isHighlighted(sel));
        markRanges(&doc, {{7, 11}});
        QTextCursor at(&doc);
        // Position 8 reads the format of 'w' at 7, inside the marked range.
        at.setPosition(8);
        QVERIFY(at.charFormat().fontUnderline());
        QCOMPARE(at.charFormat().foreground().color(), kLookupMarkColor);
        // Removing lookup marks clears the underline and leaves the weight Normal, but keeps the
        // highlight set by setHighlight.
        removeLookupMarks(&doc);
        at.setPosition(8);
        QVERIFY(!at.charFormat().fontUnderline());
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
        QVERIFY(isHighlighted(sel)); // the marker stays
        // the zoom scales and scales back
        scaleFonts(&doc, 1.45);
        at.setPosition(2);
        QCOMPARE(at.charFormat().fontPointSize(), 29.0);
        QCOMPARE(doc.defaultFont().pointSizeF(), 14.5);
        scaleFonts(&doc, 1 / 1.45);
        at.setPosition(2);
        QCOMPARE(at.charFormat().fontPointSize(), 20.0);
        setHighlight(sel, false);
        QVERIFY(!isHighlighted(sel));
        // cutToLength returns true when it shortened the document; 11 characters cut to 4 leave
        // "yell".
        QVERIFY(cutToLength(&doc, 4));
        QCOMPARE(doc.toPlainText(), QStringLiteral("yell"));
        QCOMPARE(searchableText(doc), QStringLiteral("yell"));
    }

    void services_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("bing");
        QTest::addColumn<QString>("googleCode");
        QTest::addColumn<QString>("bingCode");
        // Codes are given in any case. Google maps ZH to "zh-CN" and Bing to "zh-CHS"; Bing maps
        // "iw" to "he".
        QTest::newRow("zh") << "ZH" << true << true << "zh-CN"
                            << "zh-CHS";
        QTest::newRow("iw") << "iw" << true << true << "iw"
                            << "he";
        QTest::newRow("hu") << "HU" << true << true << "hu"
                            << "hu";
        // ET is supported by Google only. EO, supported by neither, still maps to its lowercase
        // code, and the empty code maps to empty.
        QTest::newRow("et, Google only") << "ET" << true << false << "et"
                                         << "et";
        QTest::newRow("eo, neither") << "EO" << false << false << "eo"
                                     << "eo";
        QTest::newRow("empty") << "" << false << false << ""
                               << "";
    }

    // Support and mapping are checked separately: serviceLanguageCode answers even for a language
    // the service does not support.
    void services()
    {
        QFETCH(QString, code);
        QFETCH(bool, google);
        QFETCH(bool, bing);
        QFETCH(QString, googleCode);
        QFETCH(QString, bingCode);
        QCOMPARE(serviceSupports(TranslationService::Google, code), google);
        QCOMPARE(serviceSupports(TranslationService::Bing, code), bing);
        QCOMPARE(serviceLanguageCode(TranslationService::Google, code), googleCode);
        QCOMPARE(serviceLanguageCode(TranslationService::Bing, code), bingCode);
    }

    void addresses()
    {
        // Google's address is the base plus "translate_t" with sl and tl set, and a trailing '#'.
        QCOMPARE(translationUrl(TranslationService::Google, QStringLiteral("https://g.example/"),
                                QStringLiteral("zh-CN"), QStringLiteral("en"))
                     .toString(),
                 QStringLiteral("https://g.example/translate_t?sl=zh-CN&tl=en#"));
        // Bing's address carries no languages, and "/Default.aspx" is added to a base that has no
        // trailing slash. The target language reaches the page as a script value instead, as
        // translationSteps checks.
        QCOMPARE(translationUrl(TranslationService::Bing, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("he"),
                                QStringLiteral("en"))
                     .toString(),
                 QStringLiteral("http://127.0.0.1:9/Default.aspx"));
        // a value reaches the page only as JSON, never as script
        const QString wrapped = WebPageDriver::wrapScript(QStringLiteral("return args[0];"),
                                                          QJsonArray{QStringLiteral("'); alert(1); ('")});
        QVERIFY(wrapped.contains(QStringLiteral("[\"'); alert(1); ('\"]")));
    }

    void translationSteps_data()
    {
        QTest::addColumn<bool>("google");
        QTest::addColumn<int>("emptyReads");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("reads");
        // Rows read: service, empty reads before the result, expected text, read scripts expected.
        // Google reads the result box up to three times and then gives up with ""; Bing reads
        // once, empty or not.
        QTest::newRow("google at once") << true << 0 << "Hallo" << 1;
        QTest::newRow("google on the third reading") << true << 2 << "Hallo" << 3;
        QTest::newRow("google gives up after three") << true << 5 << "" << 3;
        QTest::newRow("bing reads once") << false << 3 << "" << 1;
        QTest::newRow("bing") << false << 0 << "Hallo" << 1;
    }

    // The clock is a local variable the lambda returns, so time moves only when the test moves it.
    // Because ScriptedPage answers at once, each script completes inside the tick that ran it. The
    // one write script sends the text at values[0] and, for Bing, the target language at
    // values[2]. All scripts after it are reads, hence scripts.size() - 1.
    void translationSteps()
    {
        QFETCH(bool, google);
        QFETCH(int, emptyReads);
        ScriptedPage page;
        page.resultText = QStringLiteral("Hallo");
        page.readsUntilResult = emptyReads;
        qint64 now = 1000;
        PageTranslation translation(&page, [&] { return now; });
        QSignalSpy finished(&translation, &PageTranslation::finished);
        translation.start(google ? TranslationService::Google : TranslationService::Bing, QStringLiteral("http://t"),
                          QStringLiteral("hello"), QStringLiteral("en"), QStringLiteral("de"));
        QCOMPARE(page.loads.size(), 1);
        // Each pass moves the clock 100 ms and then ticks once: run(500) is five ticks, and time
        // passes only in whole 100 ms steps.
        auto run = [&](int ms) {
            for (int t = 0; t < ms; t += 100) {
                now += 100;
                translation.tick();
            }
        };
        run(2000);
        // Two seconds with no loadFinished run no script, so waiting for the page comes before any
        // script.
        QCOMPARE(page.scripts.size(), 0); // nothing before the page has loaded
        // Acts as the driver reporting a finished load; the wait before the first script counts
        // from here.
        Q_EMIT page.loadFinished(true);
        run(500);
        QCOMPARE(page.scripts.size(), 0); // 600 ms after the load
        run(100);
        QCOMPARE(page.scripts.size(), 1);
        QCOMPARE(page.lastValues.at(0).toString(), QStringLiteral("hello"));
        if (!google)
            QCOMPARE(page.lastValues.at(2).toString(), QStringLiteral("de"));
        // Five more seconds is enough for every row to finish. Finishing emits finished once,
        // loads about:blank, stops the page once and leaves running() false.
        run(5000);
        QCOMPARE(finished.size(), 1);
        QFETCH(QString, result);
        QFETCH(int, reads);
        QCOMPARE(finished.at(0).at(0).toString(), result);
        QCOMPARE(page.scripts.size() - 1, reads);
        QCOMPARE(page.lastReadId, google ? QStringLiteral("result_box") : QStringLiteral("OutputText"));
        QCOMPARE(page.loads.constLast(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(page.stops, 1);
        QVERIFY(!translation.running());
    }

    // The page never reports a load. Moving the clock forward by exactly kGiveUpMs and ticking
    // once is enough to finish with empty text.
    void translationWithoutAnyPage()
    {
        ScriptedPage page;
        qint64 now = 0;
        PageTranslation translation(&page, [&] { return now; });
        QSignalSpy finished(&translation, &PageTranslation::finished);
        translation.start(TranslationService::Google, QStringLiteral("http://t"), QStringLiteral("x"),
                          QStringLiteral("en"), QStringLiteral("de"));
        now += PageTranslation::kGiveUpMs;
        translation.tick();
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).toString().isEmpty());
    }
};

// QTEST_MAIN supplies main() for the test object. The .moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
