/*
 * Turns the server's command-line arguments into a ServerOptions and builds its usage text. Each
 * argument is checked as it is read. The first bad one stops parsing, with o.error set and the
 * other fields left as parsed so far. Values come either as "--name=value" or as the next
 * argument.
 */
#include "server/serveroptions.h"

#include <QHostAddress>
#include <QStandardPaths>

namespace verbo::server {

namespace {

// "ADDRESS:PORT" with an IPv4 or bracketed IPv6 address, or ":PORT".
bool parseListen(const QString &value, ServerOptions &o)
{
    // The last colon separates the port, so a bracketed IPv6 address keeps its own colons:
    // "[::1]:8642" gives host "[::1]", then "::1", and port 8642.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    QString host = value.left(colon);
    bool ok = false;
    const uint port = value.mid(colon + 1).toUInt(&ok);
    // toUInt fails on a sign or on non-digits, so "-1" and "80x" are refused; 65536 is refused by
    // the range check.
    if (!ok || port > 65535)
        return false;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        host = QStringLiteral("127.0.0.1");
    // A host name such as "localhost" gives a null QHostAddress and is refused; only literal
    // addresses pass.
    if (QHostAddress(host).isNull())
        return false;
    o.address = host;
    o.port = quint16(port);
    return true;
}

} // namespace

ServerOptions parseServerOptions(const QStringList &args)
{
    ServerOptions o;
    bool commandSeen = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString value;
        // Computed from the argument before any '=' is split off; the "--name=value" branch below
        // does not need it.
        const bool takesValue =
            arg == QLatin1String("--listen") || arg == QLatin1String("--data") || arg == QLatin1String("--workers");
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            value = arg.section(QLatin1Char('='), 1);
            arg = arg.section(QLatin1Char('='), 0, 0);
        } else if (takesValue) {
            // A value-taking option given last, e.g. "--data" alone, is an error rather than an
            // empty value.
            if (i + 1 >= args.size()) {
                o.error = arg + QStringLiteral(" needs a value");
                return o;
            }
            // The value is consumed here, so it is never read as an argument of its own.
            value = args[++i];
        }
        if (arg == QLatin1String("--listen")) {
            if (!parseListen(value, o)) {
                o.error = QStringLiteral("--listen wants ADDRESS:PORT, e.g. ") + QLatin1String(kDefaultListen);
                return o;
            }
        } else if (arg == QLatin1String("--data")) {
            if (value.isEmpty()) {
                o.error = QStringLiteral("--data needs a folder");
                return o;
            }
            o.dataDir = value;
        } else if (arg == QLatin1String("--workers")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > 64) {
                o.error = QStringLiteral("--workers wants a number from 1 to 64");
                return o;
            }
            o.workers = n;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Help does not stop parsing: a later bad argument still sets error.
            o.command = ServerOptions::Command::Help;
        } else if (arg == QLatin1String("messages") && !commandSeen) {
            o.command = ServerOptions::Command::Messages;
            commandSeen = true;
        } else {
            o.error = QStringLiteral("unknown argument: ") + arg;
            return o;
        }
    }
    return o;
}

QString serverUsage()
{
    return QStringLiteral("Usage: verbosaurian-server [--listen ADDRESS:PORT] [--data DIR] [--workers N]\n"
                          "       verbosaurian-server messages [--data DIR]\n"
                          "\n"
                          "Serves voice files, the update document, the news page and the support form of\n"
                          "Verbosaurian.\n"
                          "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8642)\n"
                          "  --data DIR             the server's folder: its database, update.xml, news.htm and\n"
                          "                         the voice files (default %1)\n"
                          "  --workers N            voices generated at the same time (default: the number of cores)\n"
                          "  messages               lists the support messages received\n")
        .arg(defaultDataDir());
}

QString defaultDataDir()
{
    // Qt's generic per-user data folder plus verbosaurian-server.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/verbosaurian-server");
}

} // namespace verbo::server
