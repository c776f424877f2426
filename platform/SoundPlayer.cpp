#include "platform/SoundPlayer.h"

#include <QFileInfo>

namespace platform {

bool RecordingSoundPlayer::play(const QString& path)
{
    stop();
    if (!QFileInfo(path).isFile())
        return false;
    m_played << path;
    m_playing = true;
    return true;
}

void RecordingSoundPlayer::stop()
{
    if (m_playing)
        ++m_interruptions;
    m_playing = false;
}

} // namespace platform
