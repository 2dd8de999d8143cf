// Names of generated voice files and where they lie: a name is 32 characters of
// [0-9A-Za-z]; the file of name n is <root>/n[1..2]/n[3..4]/n[5..32], the same shape as
// its download address /vcs/n[1..2]/n[3..4]/n[5..32].
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace verbo::server {

inline constexpr int kVoiceNameLength = 32;

bool isVoiceFileName(const QByteArray &name);
// A fresh random name (from the system's random source).
QByteArray newVoiceFileName();
// The file of a valid name below root; "" for an invalid name.
QString voiceFilePath(const QString &root, const QByteArray &name);
// The name a download path /vcs/aa/bb/<28> asks for; empty unless the path has exactly
// that shape.
QByteArray voiceNameFromPath(const QByteArray &path);

} // namespace verbo::server
