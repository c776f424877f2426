#include "prayer/AdhanSoundPlayer.h"
#include "prayer/PrayerNotificationSettings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray wavHeader(quint16 format, quint16 channels, quint32 rate, quint16 bits, quint32 dataSize,
                     qsizetype dataBytes)
{
    QByteArray bytes("RIFF");
    auto put32 = [&](quint32 v) { bytes.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    auto put16 = [&](quint16 v) { bytes.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    put32(quint32(36 + dataBytes));
    bytes.append("WAVEfmt ");
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    put16(quint16(channels * bits / 8));
    put16(bits);
    bytes.append("data");
    put32(dataSize);
    bytes.append(QByteArray(dataBytes, '\0'));
    return bytes;
}

} // namespace

TEST(AdhanSounds, TheBundleSoundsAreWavFilesThePlayerTakes)
{
    const QDir folder(QStringLiteral(VESK_PRAYER_SOUNDS_DIR));
    const struct {
        PrayerReminderSound sound;
        double shortest, longest; // seconds
    } sounds[] = {{PrayerReminderSound::adhanMakkah, 15, 25},
                  {PrayerReminderSound::adhanMadinah, 15, 25},
                  {PrayerReminderSound::beep, 0.2, 1}};
    for (const auto& s : sounds) {
        QFile file(folder.filePath(*prayer::fileName(s.sound)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(AdhanSoundPlayer::isPlayableWav(bytes)) << file.fileName().toStdString();
        // 22.05 kHz mono 16-bit, data right after the 44-byte header.
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 22050u);
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 34), 16);
        const double seconds = qFromLittleEndian<quint32>(bytes.constData() + 40) / (22050.0 * 2);
        EXPECT_GE(seconds, s.shortest) << file.fileName().toStdString();
        EXPECT_LE(seconds, s.longest) << file.fileName().toStdString();
    }
    EXPECT_NE(QFile(folder.filePath("AdhanMakkah.wav")).size(), QFile(folder.filePath("AdhanMadinah.wav")).size())
        << "two different calls";
}

TEST(AdhanSounds, PlayerRefusesWhatItCannotPlay)
{
    EXPECT_TRUE(AdhanSoundPlayer::isPlayableWav(wavHeader(1, 1, 22050, 16, 4, 4)));
    EXPECT_TRUE(AdhanSoundPlayer::isPlayableWav(wavHeader(1, 2, 44100, 8, 4, 4)));
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("RIFX") + wavHeader(1, 1, 22050, 16, 4, 4).mid(4)},
        {"compressed", wavHeader(3, 1, 22050, 16, 4, 4)},
        {"six channels", wavHeader(1, 6, 22050, 16, 4, 4)},
        {"24 bits", wavHeader(1, 1, 22050, 24, 4, 4)},
        {"rate too high", wavHeader(1, 1, 192000, 16, 4, 4)},
        {"no samples", wavHeader(1, 1, 22050, 16, 0, 0)},
        {"data past the end", wavHeader(1, 1, 22050, 16, 4000, 4)},
        {"truncated header", wavHeader(1, 1, 22050, 16, 4, 4).left(30)},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(AdhanSoundPlayer::isPlayableWav(r.bytes)) << r.what;
}
