// The command line of verbosaurian-server.
#pragma once

#include <QString>
#include <QStringList>

namespace verbo::server {

inline constexpr char kDefaultListen[] = "127.0.0.1:8642";

struct ServerOptions {
    enum class Command { Serve, Messages, Help };
    Command command = Command::Serve;
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 8642;
    QString dataDir; // "" = defaultDataDir()
    int workers = 0; // 0 = the number of cores
    QString error; // "" when the command line was understood
};

// args without the program name.
ServerOptions parseServerOptions(const QStringList &args);
QString serverUsage();
// $XDG_DATA_HOME/verbosaurian-server
QString defaultDataDir();

} // namespace verbo::server
