/*
 * Returns the MP3 bytes of answer sounds 8100 to 8103 from the Qt resources and plays them through
 * an Mp3Player. Only one player exists at a time: a new sound or the destructor stops and frees
 * the old one.
 */
#include "learning/platform/learningsounds.h"

#include "speech/platform/mp3player.h"

#include <QFile>

namespace verbo {

QByteArray learnSoundData(int id)
{
    // Ids outside the range and unreadable resources both give empty data, which playSound treats
    // as "play nothing".
    if (id < 8100 || id > 8103)
        return QByteArray();
    QFile file(QStringLiteral(":/sounds/%1.mp3").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

LearningSounds::LearningSounds(QObject *parent) : QObject(parent) {}

LearningSounds::~LearningSounds() { stop(); }

void LearningSounds::stop()
{
    if (m_player) {
        m_player->stop();
        m_player.reset();
    }
}

void LearningSounds::playSound(int id)
{
    // The old sound is stopped even when the new id turns out to have no data.
    stop();
    const QByteArray data = learnSoundData(id);
    if (data.isEmpty())
        return;
    m_player = std::make_unique<Mp3Player>();
    m_player->loadStream(data);
    m_player->play();
}

} // namespace verbo
