// The rules of the update check and the news page: the requests' query, the update document
// the server sends (update.xml), the news page (news.htm), version comparison, the daily
// reminder and the safe name of a downloaded update package. No network here: the client
// that fetches lives with the platform adapters.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace verbo {

class NamedValues;
class RandomSource;

// The services' address (scheme, host and port) unless the named value ServerUrl names another.
inline constexpr char kDefaultServerUrl[] = "https://www.verbosaurian.org";
inline constexpr char kServerUrlName[] = "ServerUrl";

// The largest update document and news page that are read; a longer answer is broken off.
constexpr qint64 kMaxUpdateDocumentBytes = 1024 * 1024;
constexpr qint64 kMaxNewsBytes = 1024 * 1024;

// The address of the services: the named value ServerUrl, trimmed and without trailing
// slashes, or the built-in default.
QString serviceAddress(const NamedValues &values);

// What every request to the services tells about the installation.
struct ServiceQuery {
    quint64 uid = 0; // a monotonic millisecond count taken when the request is built
    int installationNumber = 0;
    int buildNumber = 0;
    QString nativeLanguage; // configuration value 101
    QString targetLanguage; // configuration value 102
};

// The two language codes, each trimmed and replaced by "**" unless it has two characters.
QString languagePair(const QString &nativeLanguage, const QString &targetLanguage);
// "/update/usercenter.php?<command>&uid=..&u=..&ver=..&lng=.." (command getupdate or getnews).
QString serviceRequestPath(const QString &command, const ServiceQuery &query);

// A fetched update document, checked: it parses and has a news element.
struct FetchedUpdate {
    bool ok = false;
    QString newsTimestamp; // the news element's timestamp ("" when it has none)
    QString error;
};
FetchedUpdate inspectUpdateDocument(const QByteArray &body);
// The news page is due when it was fetched before the server's time stamp (texts compared
// ordinally) or when it is missing.
bool newsDue(const QString &newsDownloaded, const QString &newsTimestamp, bool newsFileExists);
// The document as stored: the root's downloaded and the news element's downloaded set, the
// rest as the server sent it. Empty when the body is no such document.
QByteArray stampUpdateDocument(const QByteArray &body, const QString &downloaded, const QString &newsDownloaded);
// The news page as stored: its lines joined by CR LF, UTF-16LE with a byte order mark.
QByteArray newsFileBytes(const QByteArray &body);

// What the stored update document offers.
struct UpdateOffer {
    UpdateInfo info;
    QStringList urls; // the url texts, trimmed, in document order
    QByteArray sha256; // 64 lower-case hex digits, or empty when the document names none
};
// Reads update.xml; false when it is missing or cannot be parsed.
bool readUpdateDocument(const QString &path, UpdateOffer *out);
// Versions are compared as texts, character by character: true when a sorts after b.
bool versionHigher(const QByteArray &a, const QByteArray &b);
// A newer version than the running one, not seen before, goes to public information
// line 4 with the time in line 6.
void recordOfferedVersion(const QString &publicInfoPath, const QByteArray &version, const QString &versionText,
                          const QDateTime &now);
// The daily reminder is due when a newer version is known (public information line 4)
// and the last reminder (line 8) lies more than a day back or never happened.
bool reminderDue(const QString &versionText, const QString &offeredVersion, const QString &lastReminder,
                 const QDateTime &now);
// One of the addresses, each with the same chance.
QString chooseUpdateUrl(const QStringList &urls, RandomSource &random);
// The file name a downloaded package is stored under: the last part of the address's path,
// cut down to letters, digits, ".", "-" and "_" (never a path, never hidden), or
// "VerbosaurianSetup_<version with _ for .>" when nothing usable is left.
QString updateDownloadName(const QString &url, const QString &version);
// The date line of the update page: the downloaded time stamp as a local date and time in
// the program's formats; "" when it is no time stamp.
QString updateDateLine(const QByteArray &downloaded);

} // namespace verbo
