// The application's speech: the speech component, the voice files and the two voice slots.
#include "app/application.h"

#include "core/folders.h"
#include "core/localisation.h"
#include "speech/platform/speechengine.h"
#include "speech/platform/voicehttp.h"
#include "speech/platform/voiceslots.h"
#include "speech/ui/voicepopups.h"
#include "speech/voicecatalog.h"
#include "speech/voiceservice.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <functional>

namespace verbo {

namespace {

// The HTTP client of the voice server, made at its first use: most sessions never talk
// to the server, and start-up stays free of the network stack.
class LazyVoiceServer : public IVoiceServer {
public:
    explicit LazyVoiceServer(std::function<QNetworkAccessManager *()> network) : m_network(std::move(network)) {}
    QByteArray postForm(const QString &url, const Form &fields, int timeoutMs) override
    {
        return client().postForm(url, fields, timeoutMs);
    }
    std::unique_ptr<IVoiceDownload> open(const QString &url, QString *error) override
    {
        return client().open(url, error);
    }
    void abort() override
    {
        if (m_client)
            m_client->abort();
    }

private:
    VoiceHttp &client()
    {
        if (!m_client)
            m_client = std::make_unique<VoiceHttp>(m_network());
        return *m_client;
    }
    std::function<QNetworkAccessManager *()> m_network;
    std::unique_ptr<VoiceHttp> m_client;
};

} // namespace

struct Application::SpeechParts {
    explicit SpeechParts(std::function<QNetworkAccessManager *()> network) : server(std::move(network)) {}
    LazyVoiceServer server;
    std::unique_ptr<VoiceCatalog> catalog;
    std::unique_ptr<VoiceService> service;

    ~SpeechParts()
    {
        setPopupNamedValues(nullptr);
        service.reset();
        if (catalog)
            catalog->clear();
    }
};

QNetworkAccessManager *Application::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void Application::setupSpeech()
{
    // The catalog of the speech set up before may still be writing the file the new one reads.
    if (m_voiceCatalog)
        m_voiceCatalog->flush();
    m_speechParts = std::make_shared<SpeechParts>([this] { return network(); });
    SpeechParts &parts = *m_speechParts;

    // The voice settings come first: the speech component and the catalog read them.
    m_voiceSlots = new VoiceSlots([this](int no) { return configText(no); },
                                  [](const QString &key) { return localText(key); }, this);
    m_voiceSlots->loadVoiceSettings();
    m_config.setAfterSaveHook([this] { reloadVoiceSettings(); });
    // The windows that pronounce read the settings afresh when they open.
    connect(&m_hub, &WindowRegistry::opening, this, [this](ToolWindowKind kind) {
        if (kind == ToolWindowKind::Glossary || kind == ToolWindowKind::LearningCentre ||
            kind == ToolWindowKind::Flashcards)
            reloadVoiceSettings();
    });

    // The speech engine itself starts on first use (see SpeechEngine).
    m_voice = new SpeechEngine(QString(), this);
    m_voiceSlots->setVoice(m_voice);
    // The voice test popup reads its voice and keeps its text among the named values.
    setPopupNamedValues(&m_values);
    installVoiceTestSpeaker(*m_voice);

    VoiceCatalog::Options catalogOptions;
    catalogOptions.catalogPath = m_values.getValue(QLatin1String(names::MyVoiceCatalog));
    catalogOptions.voiceDir = m_values.getValue(QLatin1String(names::VoiceDir));
    catalogOptions.language = [this] { return configText(kCfgTargetLanguage); };
    parts.catalog = std::make_unique<VoiceCatalog>(std::move(catalogOptions));
    m_voiceCatalog = parts.catalog.get();
    connect(m_voiceCatalog, &VoiceCatalog::saveFailed, this, [this](const QString &error) {
        showPopupMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QLatin1Char('\n') + error, 0,
                         PopupKind::Error);
    });
    m_voiceSlots->setCatalog(m_voiceCatalog);

    VoiceHost host;
    host.windowsBusy = [this] {
        const WindowSet open = m_hub.openWindows();
        return open.has(ToolWindowKind::Glossary) || open.has(ToolWindowKind::Preferences) ||
               open.has(ToolWindowKind::Flashcards) || open.has(ToolWindowKind::LearningCentre);
    };
    host.statusText = [this](const QString &text) {
        if (auto *glossary = qobject_cast<ToolWindow *>(m_hub.window(ToolWindowKind::Glossary)))
            glossary->setStatusText(text);
    };
    host.trayCommand = [this](int delay, int code) { queueTrayCommand(delay, code); };
    host.showError = [](const QString &message) { showPopup(nullptr, message, 0, 0, PopupKind::Error); };
    host.processEvents = [] { QCoreApplication::processEvents(); };

    auto settings = [this] {
        VoiceSettings s;
        s.mode = m_voiceSlots ? m_voiceSlots->voiceMode() : VoiceModeNone;
        s.targetLanguage = configText(kCfgTargetLanguage);
        s.nativeLanguage = configText(kCfgNativeLanguage);
        s.autoDownload = configBool(kCfgAutoDownloadVoices);
        s.installationNumber = QString::number(installationNumber);
        s.buildNumber = buildNumber;
        QString url = m_values.getValue(QLatin1String(kVoiceServerUrlName)).trimmed();
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        if (!url.isEmpty())
            s.serverUrl = url;
        return s;
    };
    parts.service = std::make_unique<VoiceService>(*parts.catalog, parts.server, std::move(settings), std::move(host));
    m_voiceService = parts.service.get();
    // An expression without its voice file is spoken by an installed voice; the learner is
    // told why once, in the alert, which neither takes the focus nor waits for an answer
    // (a drill or an exercise goes on under it).
    m_voiceSlots->setServerUnreachable([this] { return m_voiceService && m_voiceService->serverUnreachable(); });
    connect(m_voiceSlots, &VoiceSlots::fallbackNotice, this, [this](const QString &text) { showAlert(text, 120); });

    // Every five minutes the main timer starts the one-shot voice timer (automatic download).
    hooks.voiceTimer = [this] {
        if (m_voiceService)
            m_voiceService->voiceTimerTick();
    };
}

void Application::reloadVoiceSettings()
{
    if (m_voiceSlots)
        m_voiceSlots->loadVoiceSettings();
}

} // namespace verbo
