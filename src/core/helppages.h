// The user manual the program carries: a pack of files unpacked into the help folder
// before the help window opens.
//
// Pack layout, entry after entry up to its end: the relative file name (4-byte
// little-endian byte count, at most 524288, then UTF-16LE), a 4-byte size N, and N bytes
// holding the file's content as a zlib stream.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace verbo {

// The manual's page for an interface language: "help_glossary_es.htm" and
// "help_glossary_hu.htm" for Spanish and Hungarian, "help_glossary.htm" (English) for any
// other code. Every page carries the same anchors.
QString helpPageName(const QString &languageCode);
// The languages the manual is written in besides English, as lower-case codes.
const QStringList &helpTranslations();

// True when HelpDir/version is missing, empty, or its first line differs from versionText.
bool helpNeedsUnpacking(const QString &helpDir, const QString &versionText);

// Writes every file of the pack into helpDir (creating one level of sub-folder where a
// name has one) and then the version file. False, with a reason, on any damage; a file
// name that would leave helpDir counts as damage.
bool unpackHelp(const QByteArray &pack, const QString &helpDir, const QString &versionText, QString *error = nullptr);

// The pack carried inside the program.
QByteArray builtInHelpPack();

// Builds a pack (tests and tools).
QByteArray buildHelpPack(const QList<QPair<QString, QByteArray>> &files);

} // namespace verbo
