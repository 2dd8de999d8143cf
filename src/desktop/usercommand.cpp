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

std::function<bool(const UserCommandTarget &)> &Opener()
{
    static std::function<bool(const UserCommandTarget &)> opener;
    return opener;
}

bool OpenOnDesktop(const UserCommandTarget &target)
{
    switch (target.kind) {
    case UserCommandTarget::Url:
    case UserCommandTarget::Document:
        return QDesktopServices::openUrl(target.url);
    case UserCommandTarget::Program:
        return QProcess::startDetached(target.program, {}, QFileInfo(target.program).absolutePath());
    case UserCommandTarget::Invalid:
        break;
    }
    return false;
}

} // namespace

UserCommand DefaultUserCommand(int row)
{
    const QString prefix = QStringLiteral("[Options User Commands]editUserCommand%1_").arg(row + 1);
    return {LocalText(prefix + QStringLiteral("title")).trimmed(), LocalText(prefix + QStringLiteral("path")).trimmed()};
}

void ApplyUserCommandDefaults(UserCommands &commands)
{
    for (int row = 0; row < kUserCommandCount; ++row) {
        UserCommand &c = commands[size_t(row)];
        c.title = c.title.trimmed();
        c.path = c.path.trimmed();
        if (c.title.isEmpty() || c.path.isEmpty())
            c = DefaultUserCommand(row);
    }
}

UserCommands ReadUserCommands(const Config &config)
{
    UserCommands commands;
    for (int row = 0; row < kUserCommandCount; ++row)
        commands[size_t(row)] = {config.ConfigText(UserCommandTitleNo(row)), config.ConfigText(UserCommandPathNo(row))};
    ApplyUserCommandDefaults(commands);
    return commands;
}

void WriteUserCommands(Config &config, UserCommands commands)
{
    ApplyUserCommandDefaults(commands);
    for (int row = 0; row < kUserCommandCount; ++row) {
        config.SetConfigText(UserCommandTitleNo(row), commands[size_t(row)].title);
        config.SetConfigText(UserCommandPathNo(row), commands[size_t(row)].path);
    }
}

UserCommandTarget ResolveUserCommand(const QString &path)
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
            if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
                target = {};
        }
        return target;
    }

    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);

    const QFileInfo info(text);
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

bool OpenUserCommand(const QString &path)
{
    const UserCommandTarget target = ResolveUserCommand(path);
    if (target.kind == UserCommandTarget::Invalid)
        return false;
    if (Opener())
        return Opener()(target);
    return OpenOnDesktop(target);
}

void SetUserCommandOpener(std::function<bool(const UserCommandTarget &)> opener)
{
    Opener() = std::move(opener);
}

} // namespace verbo
