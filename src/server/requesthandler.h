// What the server answers: every request the program sends (voices, voice files,
// updates, news, support messages), checked field by field, without any HTTP machinery.
#pragma once

#include "server/serverstore.h"
#include "server/speakers.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace verbo::server {

struct HttpRequest {
    QByteArray method; // "GET", "POST", ...
    QByteArray path; // without the query, still percent-encoded
    QByteArray query; // after '?', still percent-encoded
    QByteArray contentType;
    QByteArray body;
    QString remote;
};

struct HttpAnswer {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QString note; // for the request log: what was done, never what the client wrote
    QString file; // when set, the body is this file's content, sent as it is read
};

// Limits of what a client may send.
inline constexpr int kMaxPhraseLength = 1000; // characters, after trimming
inline constexpr int kMaxEmailLength = 254;
inline constexpr int kMaxSubjectLength = 200;
inline constexpr int kMaxMessageLength = 20000;
inline constexpr qint64 kMaxRequestBody = 256 * 1024;
// Served files larger than this are refused (the update document and the news page).
inline constexpr qint64 kMaxServedFile = 1024 * 1024;

// A setup program offered for download: /download/<name>, from the folder download/.
bool isDownloadName(const QByteArray &name);

// The answers "error:<code>" of a voice request.
enum VoiceError {
    ErrorMalformed = 1, // not a well-formed form, a field missing or not well-formed
    ErrorLanguage = 2, // a language the server has no voice for
    ErrorBusy = 3, // too much waiting already: the client stops its batch
    ErrorPhrase = 4, // empty, too long, or with control characters
    ErrorFailed = 5, // generation failed recently; asked again later it is tried anew
};

class RequestHandler {
public:
    struct Options {
        QString dataDir; // update.xml, news.htm and download/ with the setup programs
        QString voiceRoot; // the generated voice files
        qint64 maxQueued = 10000;
        qint64 retryFailedAfterMs = 10 * 60 * 1000;
    };

    // phraseQueued: called when a phrase was queued (starts the workers).
    RequestHandler(ServerStore &store, const Speakers &speakers, Options options,
                   std::function<void()> phraseQueued = {});

    HttpAnswer handle(const HttpRequest &request);

private:
    HttpAnswer voiceRequest(const HttpRequest &request);
    HttpAnswer voiceFile(const HttpRequest &request);
    HttpAnswer updateRequest(const HttpRequest &request);
    HttpAnswer download(const HttpRequest &request);
    HttpAnswer supportMessage(const HttpRequest &request);
    HttpAnswer servedFile(const QString &name, const QByteArray &contentType) const;

    ServerStore &m_store;
    const Speakers &m_speakers;
    Options m_options;
    std::function<void()> m_phraseQueued;
};

} // namespace verbo::server
