/*
 * Saves one day file under a fixed umask and checks the permission bits of the file and its
 * folder.
 */
#include "blocking/UsageTracker.h"

#include "support/TestPlatform.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DayFileMode, ADayFileIsOwnerOnlyInAnOwnerOnlyFolder)
{
    // With 022 a plain create would leave others read access, so the expected 0600 and 0700 cannot
    // come from the umask.
    const mode_t old = ::umask(022);
    TestPlatform t;
    UsageTracker usage("2026-01-05");
    const bool saved = usage.saveDayFile(t->paths());
    ::umask(old);
    ASSERT_TRUE(saved);

    const QString file = *UsageTracker::dayFilePath(t->paths(), "2026-01-05");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}
