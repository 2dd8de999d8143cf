/*
 * Builds the plain-text bug report and its mail. gatherComputerFacts fills the computer fields of
 * BugReportFacts from uname, /etc/os-release, /proc/cpuinfo, sysconf, the primary screen, the
 * input method and the locale environment. bugReportText joins the facts under fixed labels into
 * CR LF lines. bugMailBody appends that text again as a Base64 attachment section made by
 * wrappedBase64. Screen and keyboard facts are read only when a QGuiApplication exists, so
 * gathering also works without a GUI.
 */
#include "core/bugreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QScreen>
#include <QStringList>

#include <langinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace verbo {

namespace {

// The value of KEY=... in /etc/os-release (quotes removed).
QString osRelease(const QByteArray &key)
{
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first 64 KiB is read; the first line for the key wins, and a missing file or key
    // gives an empty text.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        // The appended "=" keeps a key from matching a longer key that begins with it, such as ID
        // against ID_LIKE.
        if (!line.startsWith(QByteArray(key + "=")))
            continue;
        QByteArray value = line.mid(key.size() + 1).trimmed();
        // Quotes are removed only when the value starts and ends with the same quote character,
        // e.g. "Example 1" becomes Example 1.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value.at(0)))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return QString();
}

QString cpuModel()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    const QList<QByteArray> lines = file.read(256 * 1024).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("model name") || line.startsWith("Model") || line.startsWith("Hardware")) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                return QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
    return QStringLiteral("-");
}

qint64 totalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Total memory in bytes, e.g. 4194304 pages of 4096 bytes give 17179869184; 0 when sysconf
    // cannot tell.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

} // namespace

void gatherComputerFacts(BugReportFacts *facts)
{
    utsname un{};
    QString kernel;
    if (uname(&un) == 0)
        kernel = QString::fromLocal8Bit(un.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(un.release);
    QString pretty = osRelease("PRETTY_NAME");
    if (pretty.isEmpty())
        pretty = QStringLiteral("Linux");
    // When uname fails, kernel is empty and leaves a double space, which bugReportText later
    // collapses.
    facts->system = pretty + QLatin1Char(' ') + kernel + QStringLiteral(" build");

    // The format is width×height\depth, e.g. 1920×1080\24. The default stands when there is no GUI
    // application or no screen.
    QString screen = QStringLiteral("0\u00D70\\0");
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *s = QGuiApplication::primaryScreen())
            screen = QString::number(s->size().width()) + QChar(0x00D7) + QString::number(s->size().height()) +
                     QLatin1Char('\\') + QString::number(s->depth());
    facts->hardware = cpuModel() + QLatin1Char(' ') + QString::number(totalMemory()) + QStringLiteral(" RAM ") + screen;

    facts->toolkit = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());

    const char *codeset = nl_langinfo(CODESET);
    QString layout = QStringLiteral("-");
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QInputMethod *im = QGuiApplication::inputMethod())
            layout = im->locale().name();
    facts->encoding = QString::fromLatin1(codeset ? codeset : "-") + QStringLiteral(" codepage ") + layout +
                      QStringLiteral(" layout");

    // The POSIX order of precedence: LC_ALL, then LC_MESSAGES, then LANG, with "C" when none is
    // set.
    QString posix = qEnvironmentVariable("LC_ALL");
    if (posix.isEmpty())
        posix = qEnvironmentVariable("LC_MESSAGES");
    if (posix.isEmpty())
        posix = qEnvironmentVariable("LANG", QStringLiteral("C"));
    facts->locale = QStringLiteral("langID ") + QLocale::system().name() + QLatin1Char('\\') + posix;
    facts->programPath = QCoreApplication::applicationFilePath();
}

QString collapseDoubleSpaces(QString text)
{
    // One replace pass only halves runs: five spaces become three, then two, then one, hence the
    // loop.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

QString bugReportText(const BugReportFacts &f)
{
    QString message = f.message;
    // CR LF is replaced first, so a two-character break becomes one "|" rather than two.
    message.replace(QLatin1String("\r\n"), QLatin1String("|"));
    message.replace(QLatin1Char('\n'), QLatin1Char('|'));
    message.replace(QLatin1Char('\r'), QLatin1Char('|'));
    const QString sep = QStringLiteral("-");
    // Empty optional fields print "-" so that no label is left bare.
    const auto orDash = [](const QString &s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    QStringList lines;
    lines << QStringLiteral("Bug report ") + f.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << sep
          << QStringLiteral("product : Verbosaurian ") + f.versionText << QStringLiteral("type : ") + f.type
          << QStringLiteral("window : ") + f.window << QStringLiteral("component : ") + orDash(f.component)
          << QStringLiteral("class : ") + orDash(f.className) << QStringLiteral("messageEx : ") + message
          << QStringLiteral("message : -") << sep << f.system << f.hardware << f.toolkit << f.encoding << f.locale
          << sep << f.dataFolder << f.programPath << sep
          << f.nativeLanguage.trimmed() + QLatin1Char('|') + f.targetLanguage.trimmed() + QLatin1Char('\\') +
                 f.interfaceLanguage.trimmed()
          << f.voiceMode + QLatin1Char(' ') + f.autoDownload << QStringLiteral("sapi 1st : ") + f.firstVoice
          << QStringLiteral("sapi 2nd : ") + f.secondVoice << sep << QString();
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    // Collapsing covers the whole text, including runs of spaces inside the user's message.
    return collapseDoubleSpaces(text);
}

QByteArray wrappedBase64(const QByteArray &bytes)
{
    const QByteArray plain = bytes.toBase64();
    QByteArray out;
    // Each 76-character line gains a two-byte CR LF, one extra byte per 38 characters.
    out.reserve(plain.size() + plain.size() / 38 + 2);
    for (qsizetype i = 0; i < plain.size(); i += 76)
        out += "\r\n" + plain.mid(i, 76);
    return out;
}

QString bugMailSubject(const QString &versionText)
{
    return QStringLiteral("Bug report - Verbosaurian ") + versionText;
}

QString bugMailBody(const QString &reportText)
{
    QString body = reportText;
    body += QStringLiteral("Unicode safe base64 log b64(log):\r\n\r\n");
    body += QStringLiteral("MIME-Version: 1.0\r\n");
    body += QStringLiteral("Content-Type: application/octet-stream; name=\"error.log\"\r\n");
    body += QStringLiteral("Content-Transfer-Encoding: base64\r\n");
    body += QStringLiteral("Content-Disposition: attachment; filename=\"error.log\"\r\n");
    // Base64 is plain ASCII, so the Latin-1 conversion keeps every byte.
    body += QString::fromLatin1(wrappedBase64(reportText.toUtf8()));
    body += QStringLiteral("\r\n\r\n-- end of log");
    return body;
}

} // namespace verbo
