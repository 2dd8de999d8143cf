/*
 * Turns a user command's path into something that can be opened, opens it, and reads, defaults and
 * writes the commands in the config. resolveUserCommand sorts a path into a web or file address, a
 * program given by path, a document, or a program found on PATH, and gives Invalid otherwise.
 * openUserCommand hands a valid result to the opener set with setUserCommandOpener, or to the
 * desktop when none is set. Reading and writing both pass through applyUserCommandDefaults, so any
 * row with an empty title or path is replaced by its localised default.
 */
#include "desktop/usercommand.h"

#include "core/localisation.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace verbo {

namespace {

// A function-local static holds the replaceable opener; it stays empty until setUserCommandOpener
// is called.
std::function<bool(const UserCommandTarget &)> &commandOpener()
{
    static std::function<bool(const UserCommandTarget &)> opener;
    return opener;
}

bool openOnDesktop(const UserCommandTarget &target)
{
    switch (target.kind) {
    case UserCommandTarget::Url:
    case UserCommandTarget::Document:
        return QDesktopServices::openUrl(target.url);
    case UserCommandTarget::Program:
        // The program is started detached, with no arguments, and with its own folder as the
        // working directory.
        return QProcess::startDetached(target.program, {}, QFileInfo(target.program).absolutePath());
    case UserCommandTarget::Invalid:
        break;
    }
    return false;
}

} // namespace

UserCommand defaultUserCommand(int row)
{
    // Rows count from 1 in the keys, so row 0 reads "editUserCommand1_title" and
    // "editUserCommand1_path".
    const QString prefix = QStringLiteral("[Options User Commands]editUserCommand%1_").arg(row + 1);
    return {localText(prefix + QStringLiteral("title")).trimmed(),
            localText(prefix + QStringLiteral("path")).trimmed()};
}

void applyUserCommandDefaults(UserCommands &commands)
{
    for (int row = 0; row < kUserCommandCount; ++row) {
        UserCommand &c = commands[size_t(row)];
        c.title = c.title.trimmed();
        c.path = c.path.trimmed();
        // Both fields are replaced even when only one of them is empty, so a title is never paired
        // with a default path.
        if (c.title.isEmpty() || c.path.isEmpty())
            c = defaultUserCommand(row);
    }
}

UserCommands readUserCommands(const Config &config)
{
    UserCommands commands;
    for (int row = 0; row < kUserCommandCount; ++row)
        commands[size_t(row)] = {config.configText(userCommandTitleNo(row)), config.configText(userCommandPathNo(row))};
    applyUserCommandDefaults(commands);
    return commands;
}

void writeUserCommands(Config &config, UserCommands commands)
{
    // The commands are taken by value, so the defaults are applied to this copy and the caller's
    // commands are left unchanged.
    applyUserCommandDefaults(commands);
    for (int row = 0; row < kUserCommandCount; ++row) {
        config.setConfigText(userCommandTitleNo(row), commands[size_t(row)].title);
        config.setConfigText(userCommandPathNo(row), commands[size_t(row)].path);
    }
}

UserCommandTarget resolveUserCommand(const QString &path)
{
    UserCommandTarget target;
    QString text = path.trimmed();
    if (text.isEmpty())
        return target;

    // An address: a scheme of two or more letters (so that "C:" is never one), or "www.".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(text).hasMatch() || text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        QUrl url = QUrl::fromUserInput(text);
        if (url.isValid() && !url.scheme().isEmpty()) {
            target.kind = url.isLocalFile() ? UserCommandTarget::Document : UserCommandTarget::Url;
            target.url = url;
            // A file address pointing at a missing file falls back to Invalid.
            if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
                target = {};
        }
        return target;
    }

    // Only a lone "~" or a path starting with "~/" is expanded; "~name" stays as it is.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);

    const QFileInfo info(text);
    // Any text containing a slash is taken as a file path: an executable regular file becomes a
    // Program, and anything else that exists, folders included, is opened as a Document through
    // its file URL.
    if (text.contains(QLatin1Char('/'))) {
        if (!info.exists())
            return target;
        if (info.isFile() && info.isExecutable()) {
            target.kind = UserCommandTarget::Program;
            target.program = info.absoluteFilePath();
        } else {
            target.kind = UserCommandTarget::Document;
            target.url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
        return target;
    }

    // A bare name: a program on the PATH.
    const QString program = QStandardPaths::findExecutable(text);
    if (!program.isEmpty()) {
        target.kind = UserCommandTarget::Program;
        target.program = program;
    }
    return target;
}

bool openUserCommand(const QString &path)
{
    const UserCommandTarget target = resolveUserCommand(path);
    if (target.kind == UserCommandTarget::Invalid)
        return false;
    // Only resolved targets reach the custom opener, so it never sees Invalid.
    if (commandOpener())
        return commandOpener()(target);
    return openOnDesktop(target);
}

void setUserCommandOpener(std::function<bool(const UserCommandTarget &)> opener)
{
    commandOpener() = std::move(opener);
}

} // namespace verbo
