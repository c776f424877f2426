#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Plays one sound file at a time, reading it by reference while it plays. GUI thread only.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Stops what plays, then starts the file; false (and nothing plays) when the file cannot be played.
    virtual bool play(const QString& path) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

// Plays nothing: records what it was asked to play and stop. A file that does not exist cannot be
// played, as with a real player; a sound "plays" until it is stopped, replaced or finish() ends it.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }

    // The sound comes to its end.
    void finish() { m_playing = false; }
    // Every path play() started, in order.
    const QStringList& played() const { return m_played; }
    // How many times a playing sound was cut off (by stop() or by the next play()).
    int interruptions() const { return m_interruptions; }

private:
    QStringList m_played;
    int m_interruptions = 0;
    bool m_playing = false;
};

} // namespace platform
