// The developer console's definitions file and each of its command handlers.
#include "core/datetime.h"
#include "core/namedvalues.h"
#include "core/scramble.h"
#include "desktop/developercommands.h"

#include <QTest>

using namespace verbo;

namespace {

// Lines before [params] form the greeting; each later line is name=handler|parameters|description.
// It also holds a comment line, a blank line, a line without "=", padding spaces, handler fields
// with text after a comma or "=", a repeated help and a handler that is not a number, so each
// parsing rule meets its case.
const char kFile[] = "Welcome, developer.\r\n"
                     "Commands: %1\r\n"
                     "%1 stays\r\n"
                     "[params]\r\n"
                     "; a comment=0|x,y|no\r\n"
                     "\r\n"
                     "no equals sign here\r\n"
                     "  help=0|a,b|List the commands  \r\n"
                     "pic=1,9|x,http://127.0.0.1/p.png,z|Show the picture\r\n"
                     "date=2|x|Date arithmetic\r\n"
                     "day=3=extra|x|Day number\r\n"
                     "quote=4|x|Quote\r\n"
                     "un=5|x|Unscramble\r\n"
                     "xml=6|x|Set the definitions file\r\n"
                     "noxml=7|x|Clear it\r\n"
                     "all=8|x|All dictionaries\r\n"
                     "noall=9|x|Not all\r\n"
                     "show=10|x|Show the switches\r\n"
                     "help=0|x|Twice\r\n"
                     "odd=x|x|Not a handler\r\n";

// Hooks are recorded: values receives the switch settings, pictures collects each picture address
// shown, existing decides which files count as present, and the clock is fixed at 46000.75, so
// date answers do not depend on today.
struct Console {
    NamedValues values;
    QStringList pictures;
    QStringList existing;
    DeveloperCommands commands;
    Console()
        : commands(parseConsoleDefinitions(QString::fromLatin1(kFile)),
                   {&values, [this](const QString &a) { pictures << a; },
                    [this](const QString &p) { return existing.contains(p); },
                    [] { return 46000.75; }}) // 9 December 2025, 18:00
    {
    }
};

} // namespace

class TestDeveloperCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected outputs write dates as yyyy-MM-dd, so that format is set before any test runs.
    void initTestCase()
    {
        FormatSettings f;
        f.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        setFormatSettings(f);
    }

    void definitionsFile()
    {
        const ConsoleDefinitions d = parseConsoleDefinitions(QString::fromLatin1(kFile));
        QStringList names;
        for (const ConsoleCommand &c : d.commands)
            names << c.name;
        // Every line after [params] that has "=" and is no comment becomes a command, in file
        // order with duplicates kept: 13 commands.
        QCOMPARE(names, (QStringList{"help", "pic", "date", "day", "quote", "un", "xml", "noxml", "all", "noall",
                                     "show", "help", "odd"}));
        // CRLF becomes LF, the first %1 takes the command names joined by spaces, and the second
        // %1 stays as written.
        QCOMPARE(d.greeting, QStringLiteral("Welcome, developer.\nCommands: ") + names.join(QLatin1Char(' ')) +
                                 QStringLiteral("\n%1 stays"));
        QCOMPARE(d.commands[0].handler, 0);
        // The parameter is the second comma-separated item of the middle field: "a,b" gives b, and
        // pic gets its address; spaces around the line are trimmed, as the description shows.
        QCOMPARE(d.commands[0].parameter, QStringLiteral("b"));
        QCOMPARE(d.commands[0].description, QStringLiteral("List the commands"));
        QCOMPARE(d.commands[1].handler, 1); // up to the first ","
        QCOMPARE(d.commands[1].parameter, QStringLiteral("http://127.0.0.1/p.png"));
        QCOMPARE(d.commands[3].handler, 3); // up to the next "="
        // "x" is not a number, so odd gets handler -1.
        QCOMPARE(d.commands[12].handler, -1);
        // no [params]: all greeting, no commands
        QVERIFY(parseConsoleDefinitions(QStringLiteral("hello\n%1")).commands.empty());
    }

    void handlers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("output");
        // The input is lower-cased before its first word is matched; an unknown word answers "? "
        // and that word.
        QTest::newRow("unknown word, lower-cased") << "WHAT is this" << QStringList{"? what"};
        QTest::newRow("names are compared exactly after lower-casing the input")
            << "Quote \"x\"" << QStringList{"", ">quote", "@\"x\" \"\""};
        // The counts fit whole days from the clock's 46000.75: 2025-12-19 is day 46010, 9.25
        // ahead, shown as 9 with +d; 2025-12-01 is day 45992, 8.75 behind, 8 with -d.
        QTest::newRow("a date in the future")
            << "date 2025-12-19" << QStringList{"", ">date", "@2025-12-19 2025-12-19 46010 9 +d"};
        QTest::newRow("a date in the past, other separators")
            << "date 2025/12/01" << QStringList{"", ">date", "@2025/12/01 2025-12-01 45992 8 -d"};
        QTest::newRow("not a date") << "date 2025-02-30" << QStringList{"", ">date", "?2025-02-30"};
        // Day 46000.5 shows as 2025-12-09 and 46001; it is 0.25 behind the clock, so 0 with -d.
        QTest::newRow("a day number") << "day 46000.5" << QStringList{"", ">day", "@46000.5 2025-12-09 46001 0 -d"};
        QTest::newRow("not a day number") << "day soon" << QStringList{"", ">day", "?soon"};
        // The argument must be quoted, and the answer quotes both it and its unscrambled text.
        QTest::newRow("unscramble")
            << QStringLiteral("un \"%1\"").arg(scrambleText(QStringLiteral("déjà vu")))
            << QStringList{"", ">un",
                           QStringLiteral("@\"%1\" \"déjà vu\"").arg(scrambleText(QStringLiteral("déjà vu")))};
        QTest::newRow("unquoted argument") << "un abc" << QStringList{"", ">un", "?abc"};
        QTest::newRow("a handler that is no number") << "odd 1" << QStringList{"", ">odd", "?1"};
        // Both help lines run, each listing every command as "name - description", the repeat
        // included.
        QTest::newRow("every command of the name runs") << "help"
                                                        << QStringList{"",
                                                                       ">help",
                                                                       "help - List the commands",
                                                                       "pic - Show the picture",
                                                                       "date - Date arithmetic",
                                                                       "day - Day number",
                                                                       "quote - Quote",
                                                                       "un - Unscramble",
                                                                       "xml - Set the definitions file",
                                                                       "noxml - Clear it",
                                                                       "all - All dictionaries",
                                                                       "noall - Not all",
                                                                       "show - Show the switches",
                                                                       "help - Twice",
                                                                       "odd - Not a handler",
                                                                       "",
                                                                       ">help",
                                                                       "help - List the commands",
                                                                       "pic - Show the picture",
                                                                       "date - Date arithmetic",
                                                                       "day - Day number",
                                                                       "quote - Quote",
                                                                       "un - Unscramble",
                                                                       "xml - Set the definitions file",
                                                                       "noxml - Clear it",
                                                                       "all - All dictionaries",
                                                                       "noall - Not all",
                                                                       "show - Show the switches",
                                                                       "help - Twice",
                                                                       "odd - Not a handler"};
    }
    void handlers()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, output);
        Console c;
        // run returns every output line for one input line.
        QCOMPARE(c.commands.run(input), output);
    }

    // The switches the online dictionaries read.
    void testSwitches()
    {
        Console c;
        c.existing << QStringLiteral("/tmp/d.xml");
        // A path in the existing list is stored under kTestDictionaryXml and answered with +; a
        // path not in it is answered with -.
        QCOMPARE(c.commands.run(QStringLiteral("xml \"/tmp/d.xml\"")).last(), QStringLiteral("@\"/tmp/d.xml\" +"));
        QCOMPARE(c.values.getValue(QString::fromLatin1(kTestDictionaryXml)), QStringLiteral("/tmp/d.xml"));
        c.commands.run(QStringLiteral("all"));
        // show answers with the stored path and the all switch, which all has set to true.
        QCOMPARE(c.commands.run(QStringLiteral("show")).last(), QStringLiteral("@\"/tmp/d.xml\" \"true\""));
        QCOMPARE(c.commands.run(QStringLiteral("xml \"/none.xml\"")).last(), QStringLiteral("@\"/none.xml\" -"));
        c.commands.run(QStringLiteral("noxml"));
        c.commands.run(QStringLiteral("noall"));
        // After noxml and noall both switches read empty.
        QCOMPARE(c.commands.run(QStringLiteral("show")).last(), QStringLiteral("@\"\" \"\""));
        // pic with no argument shows its definition's parameter through the picture hook and
        // prints nothing after its name.
        QCOMPARE(c.commands.run(QStringLiteral("pic")), (QStringList{"", ">pic"}));
        QCOMPARE(c.pictures, QStringList{"http://127.0.0.1/p.png"});
    }

    void scrambling()
    {
        // Scrambling and unscrambling gives back empty, plain and accented text alike; "xyz" is
        // not scrambled text and unscrambles to an empty string.
        for (const QString &t : {QStringLiteral(""), QStringLiteral("a"), QStringLiteral("ÁRVÍZTŰRŐ tükörfúrógép")})
            QCOMPARE(unscrambleText(scrambleText(t)), t);
        QVERIFY(scrambleText(QStringLiteral("hello")) != QStringLiteral("hello"));
        QCOMPARE(unscrambleText(QStringLiteral("xyz")), QString());
        QVERIFY(!developerFileName().isEmpty() && !developerPictureFileName().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeveloperCommands)
#include "tst_developercommands.moc"
