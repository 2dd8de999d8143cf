// User commands: the four titles and paths the learner keeps for the OSD menu, their
// defaults, and how a path is opened (a web address, a document, a folder or a program).
#pragma once

#include "core/config.h"

#include <QString>
#include <QUrl>

#include <array>
#include <functional>

namespace verbo {

inline constexpr int kUserCommandCount = 4;

struct UserCommand {
    QString title;
    QString path;
    bool operator==(const UserCommand &other) const = default;
};
using UserCommands = std::array<UserCommand, kUserCommandCount>;

// Configuration numbers of row 0..3: titles 113, 115, 117, 119 and paths 114, 116, 118, 120.
constexpr int userCommandTitleNo(int row) { return kCfgUserCommand1Title + 2 * row; }
constexpr int userCommandPathNo(int row) { return kCfgUserCommand1Path + 2 * row; }

// The default title and path of row 0..3 in the current interface language.
UserCommand defaultUserCommand(int row);
// Trims every title and path; a row whose title or path is empty takes its default.
void applyUserCommandDefaults(UserCommands &commands);
// The rows as stored in the configuration, with the defaults applied.
UserCommands readUserCommands(const Config &config);
// Applies the defaults and stores the rows.
void writeUserCommands(Config &config, UserCommands commands);

// What opening a path means.
struct UserCommandTarget {
    enum Kind { Invalid, Url, Document, Program };
    Kind kind = Invalid;
    QUrl url; // Url and Document (a file or folder as a file: address)
    QString program; // Program: the full path of the executable
};
// Resolves a path the way the desktop opens it: an address with a scheme (or starting
// with "www."), an existing file or folder ("~/" is the home folder; an executable file
// is started, any other file is opened with its application), or the name of a program
// found on the PATH. Nothing is passed through a shell and no arguments are split off.
UserCommandTarget resolveUserCommand(const QString &path);

// Opens what the path names; false when it cannot be resolved or the desktop refuses it.
bool openUserCommand(const QString &path);

// Tests replace the desktop: the opener receives the resolved target and answers whether
// it was opened. An empty function restores the desktop.
void setUserCommandOpener(std::function<bool(const UserCommandTarget &)> opener);

} // namespace verbo
