// Where the learner's data lives: $XDG_DATA_HOME/Verbosaurian and the files and folders
// inside it, each known to the program by a name (AppDir, MyGlossary, TransferDir, ...).
#pragma once

#include "core/namedvalues.h"

#include <QString>
#include <QStringList>

namespace verbo {

// The root of all user data: "<generic data location>/Verbosaurian".
QString appDataFolder();

// The local socket the running program listens on, one per user and data folder (in the
// runtime folder). The program serves it; the command-line tool asks it whether the program
// runs.
QString programSocketName();

// Names of the folders and data files.
namespace names {
inline constexpr char AppDir[] = "AppDir";
inline constexpr char MyGlossary[] = "MyGlossary";
inline constexpr char VoiceDir[] = "VoiceDir";
inline constexpr char MyVoiceCatalog[] = "MyVoiceCatalog";
inline constexpr char NoteDir[] = "NoteDir";
inline constexpr char MyNoteCatalog[] = "MyNoteCatalog";
inline constexpr char BookDir[] = "BookDir";
inline constexpr char MyBookCatalog[] = "MyBookCatalog";
inline constexpr char MyConfig[] = "MyConfig";
inline constexpr char MyLearn[] = "MyLearn";
inline constexpr char MyUpdate[] = "MyUpdate";
inline constexpr char MyNews[] = "MyNews";
inline constexpr char MyPublicInfo[] = "MyPublicInfo";
inline constexpr char MyServers[] = "MyServers";
inline constexpr char TransferDir[] = "TransferDir";
inline constexpr char HelpDir[] = "HelpDir";
} // namespace names

// Stores the path of every folder and data file under its name (paths without a trailing
// separator). root defaults to appDataFolder().
void resolvePaths(NamedValues &values, const QString &root = QString());
// The folders the data lives in: AppDir, VoiceDir, NoteDir, BookDir, TransferDir, HelpDir.
QStringList folderNames();
// Creates every missing folder (AppDir with its parents, the others one level inside it).
// False when one of them could not be created.
bool ensureFolders(const NamedValues &values);

} // namespace verbo
