// verbosaurian-server: voices, updates, news and support messages for Verbosaurian.
#include "server/platform/serverruntime.h"
#include "server/serveroptions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace verbo::server;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verbosaurian-server"));
    const ServerOptions options = parseServerOptions(app.arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "verbosaurian-server: %s\n\n%s", qPrintable(options.error), qPrintable(serverUsage()));
        return 2;
    }
    if (options.command == ServerOptions::Command::Help) {
        std::fputs(qPrintable(serverUsage()), stdout);
        return 0;
    }
    if (options.command == ServerOptions::Command::Messages) {
        DataLayout layout{options.dataDir.isEmpty() ? defaultDataDir() : options.dataDir};
        ServerStore store(layout.database());
        QString error;
        if (!QFileInfo::exists(layout.database()) || !store.open(&error)) {
            std::fprintf(stderr, "verbosaurian-server: no database in %s %s\n", qPrintable(layout.dir),
                         qPrintable(error));
            return 1;
        }
        std::fputs(formatMessages(store.messages()).toUtf8().constData(), stdout);
        return 0;
    }
    ServerRuntime server;
    QString error;
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "verbosaurian-server: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "verbosaurian-server %s listening on %s, data in %s, %d workers\n", VERBO_VERSION_TEXT,
                 qPrintable(server.url()), qPrintable(server.layout().dir), server.pool().workers());
    return app.exec();
}
