// The languages the program knows: codes, English names and flag pictures.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace verbo {

// Reads "code;name;N" lines (N = 1-based flag position) into entries with flagIndex N - 1.
// Lines that do not have three fields with a positive N are skipped.
std::vector<LanguageList> parseLanguageList(const QByteArray &text);
// The built-in list of 108 languages, in alphabetical order of their codes.
std::vector<LanguageList> loadLanguageList();
// flagIndex of the first language whose code equals code exactly (case-sensitive, nothing
// trimmed: "HU" has a flag, "hu" and " HU" have none); -1 when none does.
int flagIndex(const std::vector<LanguageList> &list, const QString &code);
// English name of code; "" when unknown.
QString languageName(const std::vector<LanguageList> &list, const QString &code);
// Resource path of the flag picture of a flag index (20 x 14 pixels); "" for -1.
QString flagImagePath(int flagIndex);

} // namespace verbo
