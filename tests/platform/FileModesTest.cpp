#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A umask that would leave new files readable by everyone, as most desktops set it.
class OpenUmask {
public:
    OpenUmask() : m_old(::umask(022)) {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(FileModes, TheApplicationsDataIsOwnerOnlyInFoldersItCreates)
{
    OpenUmask umask;
    QTemporaryDir root;
    const platform::Paths paths = platform::Paths::underRoot(root.path());

    {
        platform::Defaults defaults("com.example.app", paths.preferencesFile("com.example.app"));
        ASSERT_TRUE(defaults.set("key", 1));
    }
    const std::optional<QString> container = paths.appGroupContainer("group.example");
    ASSERT_TRUE(container);

    const QString library = root.path() + "/home/Library";
    struct Case {
        QString path;
        int mode;
    };
    const Case cases[] = {
        {paths.preferencesFile("com.example.app"), 0600},
        {paths.preferences(), 0700},
        {library, 0700},
        {root.path() + "/home", 0700},
        {*container, 0700},
        {library + "/Group Containers", 0700},
        {root.path(), 0700}, // made by the test, left as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString();

    // A file written before with looser bits is replaced by an owner-only one.
    ASSERT_EQ(::chmod(QFile::encodeName(paths.preferencesFile("com.example.app")).constData(), 0644), 0);
    platform::Defaults defaults("com.example.app", paths.preferencesFile("com.example.app"));
    ASSERT_TRUE(defaults.set("key", 2));
    EXPECT_EQ(modeOf(paths.preferencesFile("com.example.app")), 0600);

    // A folder that already exists keeps its bits.
    const QString shared = root.path() + "/shared";
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    platform::Defaults inShared("com.example.shared", shared + "/Preferences/x.plist");
    ASSERT_TRUE(inShared.set("key", 1));
    EXPECT_EQ(modeOf(shared), 0755);
    EXPECT_EQ(modeOf(shared + "/Preferences"), 0700);
}

TEST(FileModes, ATemporaryFileLeftByAKilledSaveGoesAtTheNextSave)
{
    QTemporaryDir root;
    const QString file = root.path() + "/Preferences/x.plist";
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Preferences"));

    // What a save killed before its rename leaves: the temporary beside the file, with no writer behind it.
    const QString killed = file + ".saving-Ab12Cd";
    // A save in progress in another process holds a lock on its temporary.
    const QString running = file + ".saving-Zz9Yy8";
    // Names a save never makes.
    const QStringList others = {file + ".backup", file + ".saving-", file + ".saving-abc", file + ".corrupt.x",
                                root.path() + "/Preferences/y.plist.saving-Ab12Cd"};
    for (const QString& path : QStringList{killed, running} + others)
        writeFile(path, "<plist");
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    platform::Defaults defaults("x", file);
    ASSERT_TRUE(defaults.set("key", 1));
    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_TRUE(QFile::exists(running));
    for (const QString& path : others)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    ::close(held);

    // Nothing of the save itself is left beside the file.
    EXPECT_EQ(QDir(root.path() + "/Preferences").entryList({"x.plist.saving-??????"}, QDir::Files | QDir::Hidden),
              QStringList{"x.plist.saving-Zz9Yy8"});
    ASSERT_TRUE(defaults.set("key", 2));
    EXPECT_TRUE(
        QDir(root.path() + "/Preferences").entryList({"x.plist.saving-??????"}, QDir::Files | QDir::Hidden).isEmpty());
}
