#include "prayer/AdhanSoundPlayer.h"

#include "platform/MediaBackend.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

// Sound files of the bundle are small; a larger one is not read to be checked.
constexpr qint64 maxSoundBytes = 16 * 1024 * 1024;

quint32 le32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

} // namespace

AdhanSoundPlayer::AdhanSoundPlayer() = default;
AdhanSoundPlayer::~AdhanSoundPlayer() = default;

bool AdhanSoundPlayer::isPlayableWav(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    bool formatOk = false;
    bool dataOk = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(bytes.size() - body))
            return false;
        if (id == "fmt ") {
            if (size < 16)
                return false;
            const quint16 format = le16(bytes, body);
            const quint16 channels = le16(bytes, body + 2);
            const quint32 rate = le32(bytes, body + 4);
            const quint16 bits = le16(bytes, body + 14);
            formatOk = format == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 8000
                && rate <= 48000;
        } else if (id == "data") {
            dataOk = formatOk && size > 0;
        }
        at = body + size + (size & 1);
    }
    return formatOk && dataOk;
}

bool AdhanSoundPlayer::play(const QString& path)
{
    stop();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSoundBytes || !isPlayableWav(file.read(maxSoundBytes)))
        return false;
    if (!platform::media::backendUsable())
        return false;
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(path));
    // The effect loads the file by itself and starts once it is loaded.
    m_effect->play();
    return true;
}

void AdhanSoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
    m_effect.reset();
}

bool AdhanSoundPlayer::isPlaying() const
{
    return m_effect && (m_effect->isPlaying() || m_effect->status() == QSoundEffect::Loading);
}
