// The server's folder: the database, the update document and news page it serves, and
// the voice files. Also how the support messages are shown to the person running it.
#pragma once

#include "server/serverstore.h"

#include <QList>
#include <QString>

namespace verbo::server {

struct DataLayout {
    QString dir;
    QString database() const { return dir + QStringLiteral("/server.sqlite"); }
    QString voiceRoot() const { return dir + QStringLiteral("/vcs"); }
    QString tempRoot() const { return dir + QStringLiteral("/tmp"); }
    QString downloads() const { return dir + QStringLiteral("/download"); }
    QString lockFile() const { return dir + QStringLiteral("/server.lock"); }
};

// Makes the folders; writes a starting update.xml (the program's own version, no
// download yet) and news.htm when they are missing. False with *error when it cannot.
bool prepareDataDir(const DataLayout &layout, QString *error);

// The messages as text for a terminal: each with its number, time, sender and subject,
// then its text; characters that could steer a terminal are shown as U+FFFD.
QString formatMessages(const QList<SupportMessage> &messages);

} // namespace verbo::server
