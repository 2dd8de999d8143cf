// Voice files end to end: cataloguing the texts of expressions, asking the voice server to
// generate their voices, polling it, downloading the files it lists into the voice folder,
// and the background voice timer. Runs on the interface thread; the network calls block
// while the event loop keeps the windows alive.
#pragma once

#include "core/records.h"
#include "core/serveraddresses.h"
#include "speech/voicecatalog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace verbo {

// One download in progress.
class IVoiceDownload {
public:
    virtual ~IVoiceDownload() = default;
    // Reads up to max bytes, waiting for them; 0 at the end, -1 when the transfer failed.
    virtual qint64 read(char *buffer, qint64 max) = 0;
    virtual QString errorText() const = 0;
};

// The voice server as the service sees it.
class IVoiceServer {
public:
    using Form = QList<QPair<QByteArray, QByteArray>>;
    virtual ~IVoiceServer() = default;
    // Posts a multipart form and returns the answer's body; empty when the server cannot
    // be reached, answers nothing within timeoutMs between two reads, or fails.
    virtual QByteArray postForm(const QString &url, const Form &fields, int timeoutMs) = 0;
    // Starts a GET; null with *error when the address cannot be opened.
    virtual std::unique_ptr<IVoiceDownload> open(const QString &url, QString *error) = 0;
    // Breaks off the request or download in progress.
    virtual void abort() = 0;
};

// The voice server used unless the named value VoiceServerUrl names another one.
inline constexpr char kDefaultVoiceServerUrl[] = "https://voices.verbosaurian.org";

// What the service needs to know of the configuration, read at the moment of use.
struct VoiceSettings {
    int mode = VoiceModeNone; // value 106
    QString targetLanguage; // value 102, trimmed
    QString nativeLanguage; // value 101, trimmed
    bool autoDownload = false; // value 107 is "1"
    QString installationNumber = QStringLiteral("0");
    int buildNumber = 1001;
    QString serverUrl = QLatin1String(kDefaultVoiceServerUrl); // scheme and host, no trailing slash
};

// How the service reaches the rest of the program; every member may be left empty.
struct VoiceHost {
    std::function<bool()> windowsBusy; // a tool window that bars background work exists
    std::function<void(const QString &)> statusText; // the glossary window's status line
    std::function<void(int delay, int code)> trayCommand; // tray icon animation
    std::function<void()> requestStarting; // makes the single download popup visible
    std::function<void(const QString &)> showError; // error popup
    std::function<void()> processEvents; // between records and blocks
};

class VoiceService {
public:
    VoiceService(VoiceCatalog &catalog, IVoiceServer &server, std::function<VoiceSettings()> settings,
                 VoiceHost host = {});

    // The voice server's paths.
    static constexpr const char *kRequestPath = "/bin/voicegen.php?postphrase";
    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr int kBlockSize = 4096;

    void ensureVoice(const QString &text, bool download, VoiceCatalogEntry &entry, QByteArray &response);
    void requestVoice(const QString &text, bool abortIfBusy, QByteArray &response);
    bool downloadFile(const QString &url, const QString &path, bool abortIfBusy, qint64 maxBytes,
                      const QString &caption);
    bool requestVoicesForExpression(const GlossaryEntry &record, bool download);
    // Whether the main timer's tick (50 ms each) starts the voice timer: every 6000th tick
    // with automatic download on and a language that has voices.
    bool voiceTimerDue(qint64 tick) const;
    void voiceTimerTick();

    // The shared abort flag of all voice transfers (Cancel in the popups).
    void abort();
    void clearAbort() { m_abort = false; }
    bool abortRequested() const { return m_abort; }
    // Whether the last request got no answer at all (no connection, time-out, HTTP error),
    // and how many requests went unanswered since the count was reset.
    bool serverUnreachable() const { return m_unreachable; }
    int unansweredRequests() const { return m_unanswered; }
    void resetUnansweredRequests() { m_unanswered = 0; }

    // The download address of a voice file name.
    static QString downloadPath(const QByteArray &name);
    IVoiceServer::Form requestForm(const QString &text) const;

    // Tests shorten the read time-out.
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }

    VoiceCatalog &catalog() { return m_catalog; }
    VoiceHost &host() { return m_host; }

private:
    bool supported(const VoiceSettings &s) const;
    void status(const QString &text) const;
    void tray(int code) const;

    VoiceCatalog &m_catalog;
    IVoiceServer &m_server;
    std::function<VoiceSettings()> m_settings;
    VoiceHost m_host;
    bool m_abort = false;
    bool m_unreachable = false;
    int m_unanswered = 0;
    int m_timeoutMs = kRequestTimeoutMs;
};

} // namespace verbo
