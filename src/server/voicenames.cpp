/*
 * Makes, checks and maps voice file names: a name is a fixed-length run of ASCII digits and
 * letters, turned into a three-level path below a root and read back from a /vcs download path.
 */
#include "server/voicenames.h"

#include <QRandomGenerator>

namespace verbo::server {

namespace {

bool isNameChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool allNameChars(const QByteArray &s)
{
    for (char c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

} // namespace

bool isVoiceFileName(const QByteArray &name) { return name.size() == kVoiceNameLength && allNameChars(name); }

QByteArray newVoiceFileName()
{
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray name(kVoiceNameLength, '0');
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &c : name)
        c = kChars[random->bounded(62)];
    return name;
}

QString voiceFilePath(const QString &root, const QByteArray &name)
{
    if (!isVoiceFileName(name))
        return QString();
    return root + QLatin1Char('/') + QLatin1String(name.left(2)) + QLatin1Char('/') + QLatin1String(name.mid(2, 2)) +
           QLatin1Char('/') + QLatin1String(name.mid(4));
}

QByteArray voiceNameFromPath(const QByteArray &path)
{
    const QList<QByteArray> parts = path.split('/');
    // "", "vcs", aa, bb, rest
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != "vcs" || parts[2].size() != 2 || parts[3].size() != 2 ||
        parts[4].size() != kVoiceNameLength - 4)
        return QByteArray();
    // Joining the pieces gives 2 + 2 + 28 characters; the final check rejects any that are not
    // digits or letters, so a path holding dots or other signs never yields a name.
    const QByteArray name = parts[2] + parts[3] + parts[4];
    return isVoiceFileName(name) ? name : QByteArray();
}

} // namespace verbo::server
