/*
 * Parses the developer console's definitions text into a greeting and a list of commands, and
 * turns each typed line into the lines the console prints. run splits the input into a word and an
 * argument and runs every command whose name equals the word; runCommand then picks the behaviour
 * by the command's numeric handler. Handlers read or write test settings through the NamedValues
 * in the Environment. The Environment's fileExists and now fall back to the file system and the
 * clock, and callers can supply their own instead.
 */
#include "desktop/developercommands.h"

#include "core/datetime.h"
#include "core/namedvalues.h"
#include "core/scramble.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace verbo {

namespace {

// The text inside double quotes that enclose all of argument; false when they do not.
bool quoted(const QString &argument, QString *inside)
{
    // Example: "\"a b\"" gives a b; a lone quote character fails because the size must be at least
    // 2.
    if (argument.size() < 2 || !argument.startsWith(QLatin1Char('"')) || !argument.endsWith(QLatin1Char('"')))
        return false;
    *inside = argument.mid(1, argument.size() - 2);
    return true;
}

QString inQuotes(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

// Both names are stored scrambled and returned through unscrambleText.
QString developerFileName()
{
    return unscrambleText(QStringLiteral("d125b5428873669555a926ce4ae4e216c22ca850827229945fb4"));
}

QString developerPictureFileName()
{
    return unscrambleText(QStringLiteral("c325b1458b6f778555ed37c904f4f212c26ea54989"));
}

ConsoleDefinitions parseConsoleDefinitions(const QString &text)
{
    ConsoleDefinitions defs;
    QStringList greeting;
    bool params = false;
    // Splits on CRLF, LF or CR so files from any platform give the same lines.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        if (!params) {
            // Until the "[params]" line every line, blank ones too, belongs to the greeting; the
            // marker itself is dropped.
            if (raw.trimmed() == QLatin1String("[params]"))
                params = true;
            else
                greeting << raw;
            continue;
        }
        // A comment line must have its ';' in the first column, since the test looks at raw before
        // trimming.
        if (raw.startsWith(QLatin1Char(';')) || raw.trimmed().isEmpty() || !raw.contains(QLatin1Char('=')))
            continue;
        const QString line = raw.trimmed();
        ConsoleCommand c;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        c.name = line.left(eq);
        QString rest = line.mid(eq + 1);
        // The handler number ends at the first '=', '|' or ',' after the name;
        // "pic=1|x,a.png|Shows it" gives name pic and handler 1.
        qsizetype end = rest.size();
        for (QChar stop : {QLatin1Char('='), QLatin1Char('|'), QLatin1Char(',')}) {
            const qsizetype at = rest.indexOf(stop);
            if (at >= 0 && at < end)
                end = at;
        }
        bool ok = false;
        const int handler = rest.left(end).trimmed().toInt(&ok);
        // A handler that is not a number becomes -1 and falls to the default case in runCommand.
        c.handler = ok ? handler : -1;
        const qsizetype bar1 = line.indexOf(QLatin1Char('|'));
        if (bar1 >= 0) {
            const qsizetype bar2 = line.indexOf(QLatin1Char('|'), bar1 + 1);
            const QString between = bar2 >= 0 ? line.mid(bar1 + 1, bar2 - bar1 - 1) : line.mid(bar1 + 1);
            // The parameter is the second comma field between the first two bars, and the
            // description follows the last bar; the example above gives parameter a.png and
            // description Shows it.
            c.parameter = between.section(QLatin1Char(','), 1, 1);
            c.description = line.mid(line.lastIndexOf(QLatin1Char('|')) + 1);
        }
        defs.commands.push_back(c);
    }
    // Trailing blank greeting lines are dropped; leading ones stay.
    while (!greeting.isEmpty() && greeting.last().isEmpty())
        greeting.removeLast();
    QStringList names;
    for (const ConsoleCommand &c : defs.commands)
        names << c.name;
    defs.greeting = greeting.join(QLatin1Char('\n'));
    const qsizetype at = defs.greeting.indexOf(QLatin1String("%1"));
    // Only the first %1 is replaced, by the command names joined with spaces.
    if (at >= 0)
        defs.greeting.replace(at, 2, names.join(QLatin1Char(' ')));
    return defs;
}

DeveloperCommands::DeveloperCommands(ConsoleDefinitions definitions, Environment env)
    : m_defs(std::move(definitions)), m_env(std::move(env))
{
    // Missing hooks get defaults here, so fileExists and now can always be called.
    if (!m_env.fileExists)
        m_env.fileExists = [](const QString &path) { return QFileInfo::exists(path); };
    if (!m_env.now)
        m_env.now = [] { return nowDateTime(); };
}

QStringList DeveloperCommands::run(const QString &input)
{
    const QString trimmed = input.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    // The command word is lower-cased and compared exactly with each name; the argument is the
    // rest after the first space, trimmed.
    const QString word = (space < 0 ? trimmed : trimmed.left(space)).toLower();
    const QString argument = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    QStringList out;
    bool ran = false;
    // Every command with that name runs, each one's output preceded by a blank line and ">name".
    for (const ConsoleCommand &c : m_defs.commands) {
        if (c.name != word)
            continue;
        ran = true;
        out << QString() << QLatin1Char('>') + c.name;
        out << runCommand(c, argument);
    }
    // An unknown word prints "? " followed by the lower-cased word.
    if (!ran)
        out << QStringLiteral("? ") + word;
    return out;
}

QStringList DeveloperCommands::dateLine(const QString &argument, double day) const
{
    const double now = m_env.now();
    // Whole days between the day and now, rounded down, followed by a sign saying whether the day
    // lies ahead: day 45000 with now 44990.5 prints 9 and +d.
    const qint64 between = qint64(std::floor(std::fabs(day - now)));
    return {QLatin1Char('@') + argument + QLatin1Char(' ') + formatShortDate(day) + QLatin1Char(' ') +
            QString::number(qint64(std::ceil(day))) + QLatin1Char(' ') + QString::number(between) + QLatin1Char(' ') +
            QLatin1Char(day > now ? '+' : '-') + QLatin1Char('d')};
}

QStringList DeveloperCommands::runCommand(const ConsoleCommand &command, const QString &argument)
{
    // Each handler that cannot read its argument prints "?" followed by the argument.
    const QString notParsed = QLatin1Char('?') + argument;
    NamedValues *values = m_env.values;
    QString inside;
    switch (command.handler) {
    case 0: {
        QStringList lines;
        for (const ConsoleCommand &c : m_defs.commands)
            lines << c.name + QStringLiteral(" - ") + c.description;
        return lines;
    }
    case 1:
        // Opens the viewer with the command's parameter from the definitions file and prints
        // nothing.
        if (m_env.openPictureViewer)
            m_env.openPictureViewer(command.parameter);
        return {};
    case 2: {
        // Four, two and two digits with any single non-digit between them; an impossible date such
        // as month 13 fails as invalid.
        static const QRegularExpression re(QStringLiteral("^(\\d{4})\\D(\\d{2})\\D(\\d{2})$"));
        const QRegularExpressionMatch m = re.match(argument);
        const QDate date =
            m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
        if (!date.isValid())
            return {notParsed};
        // Days are counted from the base date given here, so that date itself is day 0.
        return dateLine(argument, double(QDate(1899, 12, 30).daysTo(date)));
    }
    case 3: {
        bool ok = false;
        const double day = argument.toDouble(&ok);
        // days the program can show: years 100 to 9999
        if (!ok || !std::isfinite(day) || day < -657434 || day > 2958465)
            return {notParsed};
        return dateLine(argument, day);
    }
    case 4:
        if (!quoted(argument, &inside))
            return {notParsed};
        // Echoes the quoted argument followed by an empty pair of quotes.
        return {QLatin1Char('@') + argument + QStringLiteral(" \"\"")};
    case 5:
        if (!quoted(argument, &inside))
            return {notParsed};
        return {QLatin1Char('@') + argument + QLatin1Char(' ') + inQuotes(unscrambleText(inside))};
    case 6:
        if (!quoted(argument, &inside))
            return {notParsed};
        // Without NamedValues the setting is skipped, but the existence check still prints.
        if (values)
            values->setValue(QString::fromLatin1(kTestDictionaryXml), inside);
        return {QLatin1Char('@') + inQuotes(inside) + QLatin1Char(' ') +
                QLatin1Char(m_env.fileExists(inside) ? '+' : '-')};
    case 7:
        if (values)
            values->setValue(QString::fromLatin1(kTestDictionaryXml), QString());
        return {};
    case 8:
        if (values)
            values->setValue(QString::fromLatin1(kTestAllDictionary), QStringLiteral("true"));
        return {};
    case 9:
        if (values)
            values->setValue(QString::fromLatin1(kTestAllDictionary), QString());
        return {};
    case 10:
        // Prints both test settings, each in quotes; without NamedValues both show empty.
        return {QLatin1Char('@') +
                inQuotes(values ? values->getValue(QString::fromLatin1(kTestDictionaryXml)) : QString()) +
                QLatin1Char(' ') +
                inQuotes(values ? values->getValue(QString::fromLatin1(kTestAllDictionary)) : QString())};
    default:
        return {notParsed};
    }
}

} // namespace verbo
