/*
 * Works out where the program keeps its files: the default data folder under the generic data
 * location, and the local socket name through which a running program is found. resolvePaths
 * stores the fixed file and folder names of a data root in a NamedValues under their names.
 * ensureFolders then creates the folders among them, reading the paths resolvePaths stored, so it
 * must run afterwards.
 */
#include "core/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/un.h>
#include <unistd.h>

namespace verbo {

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verbosaurian");
}

QString programSocketName()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The name carries the user id and 12 hex digits of a SHA-1 of the cleaned data location.
    // Processes of one user with the same data location therefore meet at one name, and those with
    // another location do not.
    const QByteArray tag =
        QCryptographicHash::hash(QDir::cleanPath(data).toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name =
        QStringLiteral("/verbosaurian-") + QString::number(::getuid()) + QLatin1Char('-') + QString::fromLatin1(tag);
    // A socket path has room for 107 bytes (sockaddr_un); a runtime folder too deep for
    // that would leave the program unable to listen at all.
    constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Falls back to the temporary folder when the runtime folder is unset, not a folder, or too
    // deep, and then to /tmp. QFile::encodeName gives the byte length the path takes in the socket
    // address.
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || QFile::encodeName(dir + name).size() > kMaxSocketPath)
        dir = QDir::tempPath();
    if (QFile::encodeName(dir + name).size() > kMaxSocketPath)
        dir = QStringLiteral("/tmp");
    return dir + name;
}

void resolvePaths(NamedValues &values, const QString &root)
{
    // An empty root selects the default data folder; cleanPath drops a trailing slash so every
    // joined name gets a single separator.
    const QString app = QDir::cleanPath(root.isEmpty() ? appDataFolder() : root);
    const auto in = [&app](const char *name) -> QString { return app + QLatin1Char('/') + QLatin1String(name); };
    values.setValue(QLatin1String(names::AppDir), app);
    values.setValue(QLatin1String(names::MyGlossary), in("0.vrs"));
    values.setValue(QLatin1String(names::VoiceDir), in("a"));
    values.setValue(QLatin1String(names::MyVoiceCatalog), in("1.vrs"));
    values.setValue(QLatin1String(names::NoteDir), in("b"));
    values.setValue(QLatin1String(names::MyNoteCatalog), in("2.vrs"));
    values.setValue(QLatin1String(names::BookDir), in("c"));
    values.setValue(QLatin1String(names::MyBookCatalog), in("3.vrs"));
    values.setValue(QLatin1String(names::MyConfig), in("4.vrs"));
    values.setValue(QLatin1String(names::MyLearn), in("6.vrs"));
    values.setValue(QLatin1String(names::MyUpdate), in("update.xml"));
    values.setValue(QLatin1String(names::MyNews), in("news.htm"));
    values.setValue(QLatin1String(names::MyPublicInfo), in("publicinfo.txt"));
    values.setValue(QLatin1String(names::MyServers), in("servers.ini"));
    values.setValue(QLatin1String(names::TransferDir), in("Transfer"));
    values.setValue(QLatin1String(names::HelpDir), in("help"));
}

QStringList folderNames()
{
    return {QLatin1String(names::AppDir),  QLatin1String(names::VoiceDir),    QLatin1String(names::NoteDir),
            QLatin1String(names::BookDir), QLatin1String(names::TransferDir), QLatin1String(names::HelpDir)};
}

bool ensureFolders(const NamedValues &values)
{
    bool ok = true;
    // folderNames lists AppDir first, so the root exists before each subfolder is made one level
    // deep.
    for (const QString &name : folderNames()) {
        const QString path = values.getValue(name);
        // A name with no stored path makes the result false, but the remaining folders are still
        // tried.
        if (path.isEmpty()) {
            ok = false;
            continue;
        }
        if (QFileInfo(path).isDir())
            continue;
        // The data root may sit in a data folder that a fresh account does not have yet;
        // the folders inside it are made one level each.
        const bool made = name == QLatin1String(names::AppDir) ? QDir().mkpath(path) : QDir().mkdir(path);
        ok = made && ok;
    }
    return ok;
}

} // namespace verbo
