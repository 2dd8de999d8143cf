// The public information file (publicinfo.txt): a few plain lines that other tools may read.
//   0 user's name, 1 target language, 2 native language, 3 running version,
//   4 newest version offered, 5 time of the first start, 6 time line 4 last changed,
//   7 "f" once the glossary workspace has been opened, 8 time of the last update reminder.
#pragma once

#include <QDateTime>
#include <QString>

namespace verbo {

// Lines beyond this are never read or written.
constexpr int kPublicInfoMaxLine = 63;

// Line `line` of the file, decoded from UTF-8; "" when the file or the line does not exist.
QString readPublicInfo(const QString &path, int line);
// Replaces line `line` (adding empty lines before it as needed) and writes the file again
// atomically, UTF-8 with CR LF line ends. Line breaks inside text become spaces. Creates
// the file's folder when it is missing. False when the file cannot be written.
bool writePublicInfo(const QString &path, int line, const QString &text);
// The start-up entries: line 5 becomes now ("yyyyMMddhhmmss") when it is empty, line 3
// becomes versionText.
void stampPublicInfoAtStartup(const QString &path, const QString &versionText,
                              const QDateTime &now = QDateTime::currentDateTime());

} // namespace verbo
