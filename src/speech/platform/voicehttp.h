// The voice server over HTTP (Qt Network). Calls block the caller while a local event loop
// keeps the interface alive.
#pragma once

#include "speech/voiceservice.h"

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace verbo {

class VoiceHttp : public IVoiceServer {
public:
    // manager: shared with the rest of the program, or null to make one of our own.
    explicit VoiceHttp(QNetworkAccessManager *manager = nullptr);
    ~VoiceHttp() override;

    QByteArray postForm(const QString &url, const Form &fields, int timeoutMs) override;
    std::unique_ptr<IVoiceDownload> open(const QString &url, QString *error) override;
    void abort() override;

    // A download that receives nothing for this long fails.
    void setDownloadTimeout(int ms) { m_downloadTimeoutMs = ms; }

private:
    QNetworkAccessManager *m_manager;
    bool m_ownManager;
    QPointer<QNetworkReply> m_current;
    int m_downloadTimeoutMs = 30000;
};

} // namespace verbo
