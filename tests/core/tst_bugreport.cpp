/*
 * Tests the bug report text: bugReportText lays fixed facts out as 25 lines ending in CR LF,
 * folding line breaks in the message into bars and runs of spaces into one, and bugMailBody wraps
 * that text into a mail that carries it plain and again as a base64 attachment wrapped by
 * wrappedBase64. gatherComputerFacts is checked only for the fixed parts of each field.
 */
#include "core/bugreport.h"

#include <QtTest>

using namespace verbo;

namespace {

// Fixed facts, so each report line can be compared exactly.
BugReportFacts sampleFacts()
{
    BugReportFacts f;
    f.time = QDateTime(QDate(2026, 12, 14), QTime(6, 5, 4));
    f.versionText = QStringLiteral("1.0.0.1");
    f.window = QStringLiteral("wndZefGlossary");
    f.component = QStringLiteral("gridGloss");
    f.className = QStringLiteral("verbo::GridView");
    f.message = QStringLiteral("boom");
    f.system = QStringLiteral("Debian GNU/Linux 12 (bookworm) Linux 6.1.0 build");
    f.hardware = QStringLiteral("CPU 1024 RAM 1920\u00D71080\\24");
    f.toolkit = QStringLiteral("Qt 6.4.2");
    f.encoding = QStringLiteral("UTF-8 codepage en_US layout");
    f.locale = QStringLiteral("langID en_US\\en_US.UTF-8");
    f.dataFolder = QStringLiteral("/home/ann/.local/share/Verbosaurian");
    f.programPath = QStringLiteral("/usr/bin/verbosaurian");
    f.nativeLanguage = QStringLiteral(" HU ");
    f.targetLanguage = QStringLiteral("EN");
    f.interfaceLanguage = QStringLiteral("EN");
    f.voiceMode = QStringLiteral("1");
    f.autoDownload = QStringLiteral("1");
    f.firstVoice = QStringLiteral("flite kal");
    return f;
}

// The CR LF ending the last line leaves an empty last element.
QStringList linesOf(const QString &text) { return text.split(QStringLiteral("\r\n")); }

} // namespace

class TestBugReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportHasItsLinesInOrder()
    {
        const QStringList lines = linesOf(bugReportText(sampleFacts()));
        QCOMPARE(lines.size(), 26); // 25 lines, each ending with CR LF
        QCOMPARE(lines.at(0), QStringLiteral("Bug report 2026-12-14 06:05:04"));
        QCOMPARE(lines.at(2), QStringLiteral("product : Verbosaurian 1.0.0.1"));
        QCOMPARE(lines.at(3), QStringLiteral("type : unhandled exception"));
        QCOMPARE(lines.at(4), QStringLiteral("window : wndZefGlossary"));
        QCOMPARE(lines.at(5), QStringLiteral("component : gridGloss"));
        QCOMPARE(lines.at(6), QStringLiteral("class : verbo::GridView"));
        // The message text goes to the messageEx line just before; this line holds a dash.
        QCOMPARE(lines.at(8), QStringLiteral("message : -"));
        QCOMPARE(lines.at(12), QStringLiteral("Qt 6.4.2"));
        // The native language " HU " comes out trimmed, followed by the two other languages after
        // a bar and a back slash.
        QCOMPARE(lines.at(19), QStringLiteral("HU|EN\\EN"));
        QCOMPARE(lines.at(20), QStringLiteral("1 1"));
        QCOMPARE(lines.at(21), QStringLiteral("sapi 1st : flite kal"));
        // No second voice is set, so the line ends after the colon and space.
        QCOMPARE(lines.at(22), QStringLiteral("sapi 2nd : "));
        QCOMPARE(lines.at(23), QStringLiteral("-"));
        QCOMPARE(lines.at(24), QString());
        BugReportFacts unnamed = sampleFacts();
        unnamed.component.clear();
        unnamed.className.clear();
        // With component and class both empty, the component line shows a dash.
        QCOMPARE(linesOf(bugReportText(unnamed)).at(5), QStringLiteral("component : -"));
    }

    void messageLinesJoinWithBars()
    {
        BugReportFacts f = sampleFacts();
        f.message = QStringLiteral("a\r\nb\nc");
        QCOMPARE(linesOf(bugReportText(f)).at(7), QStringLiteral("messageEx : a|b|c"));
        f.message = QStringLiteral("a\rb\r\n\nc");
        // CR LF, a lone LF and a lone CR each end one piece, so a, b, an empty piece and c are
        // joined.
        QCOMPARE(linesOf(bugReportText(f)).at(7), QStringLiteral("messageEx : a|b||c"));
    }

    void doubleSpacesBecomeOne()
    {
        BugReportFacts f = sampleFacts();
        f.system = QStringLiteral("Debian  GNU/Linux     12  build");
        QCOMPARE(linesOf(bugReportText(f)).at(10), QStringLiteral("Debian GNU/Linux 12 build"));
        // Runs of any length become one space.
        QCOMPARE(collapseDoubleSpaces(QStringLiteral("a     b  c d")), QStringLiteral("a b c d"));
    }

    void base64IsWrappedEvery76Characters()
    {
        const QByteArray exact(57, 'x');
        const QByteArray wrapped = wrappedBase64(exact);
        // 57 bytes give exactly 76 base64 characters, so the result is one leading CR LF plus 76 =
        // 78; with 58 bytes (80 characters) a second break follows the first 76, at 2 + 76 = 78.
        QCOMPARE(wrapped.size(), 78);
        QVERIFY(wrapped.startsWith("\r\n"));
        QCOMPARE(wrapped.count("\r\n"), 1);
        const QByteArray longer = wrappedBase64(QByteArray(58, 'x'));
        QCOMPARE(longer.count("\r\n"), 2);
        QCOMPARE(longer.indexOf("\r\n", 2), 78);
        QCOMPARE(QByteArray::fromBase64(QByteArray(longer).replace("\r\n", "")), QByteArray(58, 'x'));
        // Empty input gives nothing, not even the leading break.
        QCOMPARE(wrappedBase64(QByteArray()), QByteArray());
    }

    void mailCarriesTheReportTwice()
    {
        const QString report = bugReportText(sampleFacts());
        QCOMPARE(bugMailSubject(QStringLiteral("1.0.0.1")), QStringLiteral("Bug report - Verbosaurian 1.0.0.1"));
        const QString body = bugMailBody(report);
        QVERIFY(
            body.startsWith(report + QStringLiteral("Unicode safe base64 log b64(log):\r\n\r\nMIME-Version: 1.0\r\n")));
        QVERIFY(body.contains(QStringLiteral("Content-Disposition: attachment; filename=\"error.log\"\r\n\r\n")));
        QVERIFY(body.endsWith(QStringLiteral("\r\n\r\n-- end of log")));
        // 22 skips the quoted file name and its CR LF; 17 drops the closing CR LF CR LF and "--
        // end of log", and the remaining breaks are removed before decoding.
        const qsizetype from = body.indexOf(QStringLiteral("filename=\"error.log\"\r\n")) + 22;
        const QString encoded = body.mid(from, body.size() - from - 17);
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1().replace("\r\n", ""))), report);
    }

    void computerFactsAreFilled()
    {
        BugReportFacts f;
        gatherComputerFacts(&f);
        // The values depend on the machine, so only their fixed parts are checked.
        QVERIFY(f.system.endsWith(QStringLiteral(" build")));
        QVERIFY(f.hardware.contains(QStringLiteral(" RAM ")));
        QVERIFY(f.toolkit.startsWith(QStringLiteral("Qt 6.")));
        QVERIFY(f.encoding.contains(QStringLiteral(" codepage ")));
        QVERIFY(f.locale.startsWith(QStringLiteral("langID ")));
    }
};

QTEST_GUILESS_MAIN(TestBugReport)
#include "tst_bugreport.moc"
