#include "platform/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RecordingSoundPlayer, PlaysExistingFilesOneAtATime)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.wav");
    const QString second = dir.filePath("second.wav");
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::RecordingSoundPlayer player;
    EXPECT_FALSE(player.play(dir.filePath("missing.wav")));
    EXPECT_FALSE(player.isPlaying());

    EXPECT_TRUE(player.play(first));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.play(second));
    EXPECT_EQ(player.interruptions(), 1) << "the next sound cuts the first off";
    player.finish();
    EXPECT_FALSE(player.isPlaying());
    player.stop();
    EXPECT_EQ(player.interruptions(), 1) << "stopping a finished sound interrupts nothing";
    EXPECT_EQ(player.played(), (QStringList{first, second}));

    // A missing file after a playing one: the playing one is stopped and nothing plays.
    EXPECT_TRUE(player.play(first));
    EXPECT_FALSE(player.play(dir.filePath("missing.wav")));
    EXPECT_FALSE(player.isPlaying());
}
