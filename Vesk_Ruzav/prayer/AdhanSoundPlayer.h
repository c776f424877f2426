#pragma once

#include "platform/SoundPlayer.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSoundEffect;

// The application's sound player for the adhans and the reminder beep: Qt Multimedia's sound effect,
// which plays uncompressed PCM WAV files. Nothing is made, and nothing plays, when the process has no
// usable media back end (on Qt 6.4 making a player without one ends the process).
class AdhanSoundPlayer final : public platform::SoundPlayer {
public:
    AdhanSoundPlayer();
    ~AdhanSoundPlayer() override;

    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override;

    // Whether `bytes` are a WAV file this player takes: RIFF/WAVE with a PCM "fmt " chunk (1 or 2
    // channels, 8 or 16 bits, 8 to 48 kHz) and a non-empty "data" chunk within the file.
    static bool isPlayableWav(const QByteArray& bytes);

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
