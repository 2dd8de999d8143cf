// One running server: its folder (locked against a second server), database, voices,
// worker pool and HTTP front, put together.
#pragma once

#include "server/generationpool.h"
#include "server/requesthandler.h"
#include "server/serverdata.h"
#include "server/serveroptions.h"
#include "server/serverstore.h"
#include "server/speakers.h"
#include "server/voicegenerator.h"

#include <QLockFile>
#include <QObject>

#include <cstdio>
#include <memory>

namespace verbo::server {

class HttpFront;

class ServerRuntime : public QObject {
    Q_OBJECT
public:
    // generator: null for espeak-ng and lame; speakers: null for what espeak-ng offers.
    explicit ServerRuntime(std::unique_ptr<IVoiceGenerator> generator = nullptr,
                           std::unique_ptr<Speakers> speakers = nullptr, QObject *parent = nullptr);
    ~ServerRuntime() override;

    // Prepares the folder and starts listening; false with *error.
    bool start(const ServerOptions &options, QString *error, std::FILE *log = stderr);
    quint16 port() const { return m_port; }
    QString url() const;
    ServerStore &store() { return *m_store; }
    GenerationPool &pool() { return *m_pool; }
    const DataLayout &layout() const { return m_layout; }

private:
    DataLayout m_layout;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<IVoiceGenerator> m_generator;
    std::unique_ptr<Speakers> m_speakers;
    std::unique_ptr<ServerStore> m_store;
    std::unique_ptr<GenerationPool> m_pool;
    std::unique_ptr<RequestHandler> m_handler;
    std::unique_ptr<HttpFront> m_http;
    QString m_address;
    quint16 m_port = 0;
};

} // namespace verbo::server
