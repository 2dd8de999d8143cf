// The developer console's rules: its definitions file (greeting and commands), and what
// each command prints. The console window (ui/developerconsole.h) only shows the lines.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace verbo {

class NamedValues;

// The developer definitions file in the application data folder, and the picture file of
// the picture viewer beside it (both names kept scrambled).
QString developerFileName();
QString developerPictureFileName();

struct ConsoleCommand {
    QString name;
    int handler = -1; // -1: not a number
    QString parameter;
    QString description;
};

struct ConsoleDefinitions {
    QString greeting; // with %1 replaced by the command names
    std::vector<ConsoleCommand> commands;
};

// Lines before "[params]" are the greeting; after it every line that is not a comment
// (";"), not blank and holds "=" defines a command: name=handler|x,parameter|description.
ConsoleDefinitions parseConsoleDefinitions(const QString &text);

class DeveloperCommands {
public:
    struct Environment {
        NamedValues *values = nullptr; // test_dictionary_xml, test_all_dictionary
        std::function<void(const QString &address)> openPictureViewer;
        std::function<bool(const QString &path)> fileExists; // default: QFileInfo::exists
        std::function<double()> now; // default: nowDateTime()
    };
    DeveloperCommands(ConsoleDefinitions definitions, Environment env);

    const ConsoleDefinitions &definitions() const { return m_defs; }
    // One input line: the lines written into the memo.
    QStringList run(const QString &input);

private:
    QStringList runCommand(const ConsoleCommand &command, const QString &argument);
    QStringList dateLine(const QString &argument, double day) const;

    ConsoleDefinitions m_defs;
    Environment m_env;
};

} // namespace verbo
