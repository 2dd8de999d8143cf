// The traces the program leaves on the desktop: the file types of the exchange files
// (.vrx, .vrb, .vrn, .vrw) with the program as their handler, the menu entry, the entry
// that starts the program in the tray at login, and the icons of both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace verbo {

// The program's id on the desktop: the name of its menu entry, metainfo and icon.
inline constexpr char kDesktopId[] = "net.verbosaurian.Verbosaurian";

struct ExchangeFileType {
    const char *extension; // ".vrx"
    const char *mimeType; // "application/x-verbosaurian-xml"
    const char *typeName; // "Verbosaurian XML"
    const char *comment; // what a file manager calls it: "Verbosaurian glossary"
    const char *commentEs, *commentHu; // the same in Spanish and Hungarian (UTF-8)
};
// The four exchange file types in the order .vrx, .vrb, .vrn, .vrw.
const ExchangeFileType *exchangeFileTypes(int *count);

struct ShellOptions {
    QString programPath; // "" = the running program
    QString dataHome; // "" = $XDG_DATA_HOME
    QString configHome; // "" = $XDG_CONFIG_HOME
    QString iconFolder; // when given: a folder with the scalable icons (kDesktopId.svg and one
                        // per file type, named after its MIME type), put into the hicolor theme
    bool desktopFiles = true; // false: only the login entry is looked after (an installed program's
                              // package carries the file types, menu entry and icons)
    bool runDatabaseTools = true; // refresh the desktop's mime and menu caches after a change
};

// Running inside Flatpak: FLATPAK_ID set in env, or flatpakInfo present.
bool runningInFlatpak(const QStringList &env, const QString &flatpakInfo = QStringLiteral("/.flatpak-info"));
// Whether the program at programPath came with its desktop files: installed in /usr/bin (or
// /usr/games), running inside Flatpak (FLATPAK_ID set in env, or flatpakInfo present), or installed with
// its menu entry in PREFIX/share/applications beside PREFIX/bin.
bool installedWithDesktopFiles(const QString &programPath, const QStringList &env,
                               const QString &flatpakInfo = QStringLiteral("/.flatpak-info"));

// The shared-mime-info description of the exchange file types.
QByteArray mimeInfoXml();
// The menu entry: opens exchange files handed over by the file manager. The installed one
// differs only in its Exec line, which names the program on the PATH.
QByteArray desktopEntry(const QString &programPath);
// The login entry: starts the program with " -minimize".
QByteArray autostartEntry(const QString &programPath);
// programPath quoted for the Exec key of a desktop entry (quoting and escaping rules of
// the desktop entry format, so that any path stays one argument).
QString desktopExecProgram(const QString &programPath);

// Writes the file types, the menu entry and the icons (unless options.desktopFiles is off),
// removes the login entry and writes it again while runAtLogin (configuration value 104) is on. Files whose content is
// already right are left alone, so an unchanged set-up costs a few reads. False (with *error) when one of them cannot
// be written; the others are still done.
bool registerShell(bool runAtLogin, const ShellOptions &options = ShellOptions(), QString *error = nullptr);

// Where registerShell puts its files.
QString mimePackagePath(const QString &dataHome = QString());
QString desktopEntryPath(const QString &dataHome = QString());
QString autostartEntryPath(const QString &configHome = QString());

} // namespace verbo
