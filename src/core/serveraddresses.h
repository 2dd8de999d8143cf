// The addresses of the program's two servers (voice files; updates, news and support
// messages), which a learner may point at a server of their own (verbosaurian-server). They
// live in servers.ini in the data folder, one "Name=address" line each, and reach the rest of
// the program as the named values ServerUrl and VoiceServerUrl.
#pragma once

#include <QString>

namespace verbo {

class NamedValues;

// The named value of the voice server's address (the services' one is kServerUrlName).
inline constexpr char kVoiceServerUrlName[] = "VoiceServerUrl";

struct ServerAddresses {
    QString services; // ServerUrl; empty: the built-in address
    QString voices; // VoiceServerUrl; empty: the built-in address
    bool operator==(const ServerAddresses &) const = default;
};

// "http(s)://host[:port]" from what a learner typed (spaces and trailing slashes dropped);
// empty text stays empty (the built-in address). False for anything else: another scheme,
// no host, a path, query or user name.
bool normaliseServerUrl(const QString &text, QString *url);
// The file's addresses; a missing file, unknown names and addresses that are not valid are
// left out (the built-in ones serve).
ServerAddresses readServerAddresses(const QString &file);
// Writes the file in one piece (a new file renamed over the old one).
bool writeServerAddresses(const QString &file, const ServerAddresses &addresses, QString *error = nullptr);
// Sets ServerUrl and VoiceServerUrl to the addresses, removing those left empty.
void applyServerAddresses(NamedValues &values, const ServerAddresses &addresses);

} // namespace verbo
