#include "learning/platform/learningsounds.h"

#include "speech/platform/mp3player.h"

#include <QFile>

namespace verbo {

QByteArray LearnSoundData(int id)
{
    if (id < 8100 || id > 8103)
        return QByteArray();
    QFile file(QStringLiteral(":/sounds/%1.mp3").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TZefLearnSounds::TZefLearnSounds(QObject *parent) : QObject(parent) {}

TZefLearnSounds::~TZefLearnSounds()
{
    Stop();
}

void TZefLearnSounds::Stop()
{
    if (m_player) {
        m_player->Stop();
        m_player.reset();
    }
}

void TZefLearnSounds::PlaySound(int id)
{
    Stop();
    const QByteArray data = LearnSoundData(id);
    if (data.isEmpty())
        return;
    m_player = std::make_unique<TKtPlayer>();
    m_player->LoadStream(data);
    m_player->Play();
}

} // namespace verbo
