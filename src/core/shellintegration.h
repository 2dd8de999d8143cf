// The traces the program leaves on the desktop: the file types of the exchange files
// (.vrx, .vrb, .vrn, .vrw) with the program as their handler, the menu entry, the entry
// that starts the program in the tray at login, and the icons of both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace verbo {

struct ExchangeFileType {
    const char *extension; // ".vrx"
    const char *mimeType; // "application/x-verbosaurian-xml"
    const char *typeName; // "Verbosaurian XML"
};
// The four exchange file types in the order .vrx, .vrb, .vrn, .vrw.
const ExchangeFileType *exchangeFileTypes(int *count);

struct ShellOptions {
    QString programPath; // "" = the running program
    QString dataHome; // "" = $XDG_DATA_HOME
    QString configHome; // "" = $XDG_CONFIG_HOME
    QByteArray appIconPng; // a square PNG, installed as the program's and the file types'
                           // icon in the hicolor theme folder of its size when given
    bool runDatabaseTools = true; // refresh the desktop's mime and menu caches after a change
};

// The shared-mime-info description of the exchange file types.
QByteArray mimeInfoXml();
// The menu entry: opens exchange files handed over by the file manager.
QByteArray desktopEntry(const QString &programPath);
// The login entry: starts the program with " -minimize".
QByteArray autostartEntry(const QString &programPath);
// programPath quoted for the Exec key of a desktop entry (quoting and escaping rules of
// the desktop entry format, so that any path stays one argument).
QString desktopExecProgram(const QString &programPath);

// Writes the file types and the menu entry, removes the login entry and writes it again
// while runAtLogin (configuration value 104) is on. Files whose content is already right are
// left alone, so an unchanged set-up costs a few reads. False (with *error) when one of them
// cannot be written; the others are still done.
bool registerShell(bool runAtLogin, const ShellOptions &options = ShellOptions(), QString *error = nullptr);

// Where registerShell puts its files.
QString mimePackagePath(const QString &dataHome = QString());
QString desktopEntryPath(const QString &dataHome = QString());
QString autostartEntryPath(const QString &configHome = QString());

} // namespace verbo
