// The process-wide table of interface texts, looked up by "[Section]name" keys.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace verbo {

// Loads a language into the table: "EN" empties it and loads English; any other code lays
// its texts over the English ones. False when the language cannot be read.
bool LoadLanguage(const QString &code);
// The text of key (compared without regard to case); "X0" and the missing-key handler
// when the key is unknown.
QString LocalText(const QString &key);
// "EN", "ES", "HU" and the codes of C.lng files beside the program.
QStringList InterfaceLanguages();
// Called with the key whenever LocalText meets an unknown key (the program shows a box).
void SetMissingKeyHandler(std::function<void(const QString &key)> handler);

} // namespace verbo
