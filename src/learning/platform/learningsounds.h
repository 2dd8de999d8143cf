// The four answer sounds of the Learning Centre (correct, wrong, skipped, task completed),
// carried as MP3 resources and played one at a time.
#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

namespace verbo {

class Mp3Player;

// The MP3 data of a sound by its id (8100..8103); empty for an unknown id.
QByteArray learnSoundData(int id);

class LearningSounds : public QObject {
    Q_OBJECT
public:
    explicit LearningSounds(QObject *parent = nullptr);
    ~LearningSounds() override;
    // Stops and frees the current sound, then plays the one with that id.
    void playSound(int id);
    void stop();

private:
    std::unique_ptr<Mp3Player> m_player;
};

} // namespace verbo
