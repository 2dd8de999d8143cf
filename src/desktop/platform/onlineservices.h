// The program's requests to its web services: the update check with the news page, the
// support form, and the download of an update package. Every request goes through the
// program's one HTTP client and runs asynchronously; answers are capped in size, so a
// broken or hostile server can neither freeze the interface nor fill the memory.
#pragma once

#include "core/updatedocument.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace verbo {

class PopupJobContext;

struct OnlineSettings {
    std::function<QNetworkAccessManager *()> network;
    std::function<QString()> serverUrl; // scheme, host and port, no trailing slash
    std::function<ServiceQuery()> query; // taken afresh for every request
    QString updatePath; // MyUpdate
    QString newsPath; // MyNews
    // The time the news page was last fetched, kept by the program.
    std::function<QString()> newsDownloaded;
    std::function<void(const QString &)> setNewsDownloaded;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // A request that receives nothing for this long fails (a server that hangs).
    int requestTimeoutMs = 60000;
    // The support form's time-out.
    int supportTimeoutMs = 5000;
};

class OnlineServices : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;

    explicit OnlineServices(OnlineSettings settings, QObject *parent = nullptr);
    ~OnlineServices() override;

    // The update request, the news request when it is due, and storing both files. done
    // gets true when update.xml was stored; on any failure the old files stay. A call
    // while one runs waits for that one's result.
    void fetchUpdate(Done done);
    // The news request alone; true when news.htm was stored.
    void fetchNews(Done done);
    bool fetchingUpdate() const { return !m_updateWaiters.empty(); }
    // Posts the support form; true exactly when the server answered "sent".
    void sendSupportMessage(const QString &email, const QString &subject, const QString &message, Done done);

    // One GET whose body is handed to done when it is complete and at most maxBytes long
    // (ok false on any error, HTTP status outside 2xx, a longer body or the time-out).
    static void get(QNetworkAccessManager *network, const QString &url, qint64 maxBytes, int timeoutMs,
                    QObject *context, std::function<void(bool ok, const QByteArray &body)> done);

    const OnlineSettings &settings() const { return m_settings; }

private:
    void finishUpdate(bool ok);
    QString requestUrl(const QString &command) const;

    OnlineSettings m_settings;
    std::vector<Done> m_updateWaiters;
};

// The download of an update package, run inside the popup: the file grows in a temporary
// file beside the target, its size may not exceed the announced size and must reach it, and
// its SHA-256 must match; only then it takes its name. Anything else leaves no file behind.
struct UpdateDownloadResult {
    enum class Outcome { Passed, Stopped, Failed } outcome = Outcome::Failed;
    QString error;
};
UpdateDownloadResult downloadUpdatePackage(QNetworkAccessManager *network, const QString &url,
                                           const QString &targetPath, qint64 expectedSize, const QByteArray &sha256Hex,
                                           PopupJobContext &ctx, int timeoutMs = 60000);

} // namespace verbo
