// The process-wide table of interface texts, looked up by "[Section]name" keys.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace verbo {

// Loads a language into the table: "EN" empties it and loads English; any other code lays
// its texts over the English ones. False when the language cannot be read.
bool loadLanguage(const QString &code);
// The code of the language last loaded ("EN" before any). Qt's own texts follow it where
// a qtbase catalog for it is installed.
QString currentLanguage();
// The language of Qt's installed catalog ("" while Qt speaks English).
QString toolkitTranslationLanguage();
// The text of key (compared without regard to case); "X0" and the missing-key handler
// when the key is unknown. The table is filled with English on first use when no
// language has been loaded yet.
QString localText(const QString &key);
// "EN", "ES", "HU" and the codes of C.lng files beside the program.
QStringList interfaceLanguages();
// Called with the key whenever localText meets an unknown key (the program shows a box).
// Without a handler the key is logged as a warning.
void setMissingKeyHandler(std::function<void(const QString &key)> handler);

// The folders searched for C.lng files of further languages, in order: the program's own
// folder, $XDG_DATA_HOME/Verbosaurian/lang (a place the learner can write to), and
// verbosaurian/lang in each of $XDG_DATA_DIRS (/usr/share/verbosaurian/lang).
QStringList languageFolders();
// Replaces the folders above (tests; an empty list restores the default).
void setLanguageFolders(const QStringList &folders);

// One entry of a language file: the key ("[Section]name") and its text.
using LanguageEntry = QPair<QString, QString>;
// The entries of a language file in file order, by the file's parsing rules: comments,
// section headers, "name = value" lines, "\n" as a line break (CR); entries outside a
// section, with an empty name or value, or whose text is not valid UTF-8 are dropped.
QList<LanguageEntry> parseLanguageText(const QByteArray &content);

// Number of keys in the table.
int languageTableSize();

// Calendar texts of the current language.
// First day of the week, 0 = Sunday .. 6 = Saturday ("[Calendar]firstDayOfWeek"; a text
// that is not a number in 0..6 gives Sunday).
int firstDayOfWeek();
// The seven short day names starting with the first day of the week.
QStringList calendarDayHeaders();
// Name of month 1..12 ("[Calendar]nameJanuary" ..); "" outside that range.
QString monthName(int month);

// Replaces the first "%d" (in any case) of text by number.
QString replaceFirstNumber(const QString &text, int number);

} // namespace verbo
