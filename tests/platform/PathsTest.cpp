/*
 * Checks how folder paths are derived from a root folder, with a temporary directory as the root.
 * Most tests build Paths with underRoot; the last two set the root variable, which fromEnvironment
 * follows and forApplication ignores. Containment is judged by isPathInside, which is also tested
 * directly.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::Paths;

TEST(Paths, EverythingMapsUnderTheRoot)
{
    QTemporaryDir dir;
    const Paths paths = Paths::underRoot(dir.path());
    // Expected strings start from QDir's absolute form of the path, because the results are
    // compared as text.
    const QString root = QDir(dir.path()).absolutePath();

    EXPECT_EQ(paths.applicationSupport(), root + "/home/Library/Application Support");
    EXPECT_EQ(paths.caches(), root + "/home/Library/Caches");
    EXPECT_EQ(paths.preferencesFile("com.quorle.veskruzav.mac"), root + "/home/Library/Preferences/com.quorle.veskruzav.mac.plist");
    const auto group = paths.appGroupContainer("group.com.quorle.veskruzav");
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(*group, root + "/home/Library/Group Containers/group.com.quorle.veskruzav");
    // Nothing in the test creates this folder, so appGroupContainer has to leave it existing and
    // not just name it.
    EXPECT_TRUE(QDir(*group).exists());
}

TEST(Paths, FixedFoldersNeverClimbOutOfTheRoot)
{
    QTemporaryDir dir;
    const Paths paths = Paths::underRoot(dir.path());
    const QString root = QDir(dir.path()).absolutePath();
    // The root folder acts as / for these inputs: a trailing slash is dropped and .. cannot rise
    // above it, so /Applications/../../../etc ends as etc directly under the root.
    const struct {
        const char* path;
        QString expected;
    } cases[] = {
        {"/Applications/Vesk Redav.app", root + "/Applications/Vesk Redav.app"},
        {"/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzavd.plist", root + "/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzavd.plist"},
        {"/Library/Application Support/VeskRuzav/Redav/", root + "/Library/Application Support/VeskRuzav/Redav"},
        {"/", root},
        {"/../../etc/passwd", root + "/etc/passwd"},
        {"/Applications/../../../etc", root + "/etc"},
        {"relative/path", root + "/relative/path"},
    };
    for (const auto& c : cases) {
        const QString mapped = paths.fixed(QString::fromUtf8(c.path));
        EXPECT_EQ(mapped, c.expected) << c.path;
        EXPECT_TRUE(platform::isPathInside(mapped, root)) << c.path;
    }
}

TEST(Paths, DomainAndGroupNamesCannotActAsPaths)
{
    QTemporaryDir dir;
    const Paths paths = Paths::underRoot(dir.path());
    // A preferences name is kept inside its folder, whereas a group name of .. is refused with no
    // value.
    EXPECT_TRUE(platform::isPathInside(paths.preferencesFile("../../evil"), paths.preferences()));
    EXPECT_FALSE(paths.appGroupContainer("..").has_value());
    // A shared text prefix is not containment: /a/bc begins with /a/b but is its sibling.
    EXPECT_FALSE(platform::isPathInside("/a/bc", "/a/b"));
    EXPECT_TRUE(platform::isPathInside("/a/b/../b/c", "/a/b"));
}

TEST(Paths, RootVariableMovesEverything)
{
    QTemporaryDir dir;
    // The variable belongs to the whole process, so it is unset as soon as the object is built;
    // the checks pass only if the paths keep the root they were built with.
    qputenv(Paths::rootVariable, dir.path().toUtf8());
    const Paths paths = Paths::fromEnvironment();
    qunsetenv(Paths::rootVariable);
    EXPECT_TRUE(platform::isPathInside(paths.applicationSupport(), dir.path()));
    EXPECT_TRUE(platform::isPathInside(paths.fixed("/Applications"), dir.path()));
    EXPECT_TRUE(platform::isPathInside(paths.preferences(), dir.path()));
}

TEST(Paths, TheApplicationsOwnFoldersIgnoreTheRootVariable)
{
    QTemporaryDir dir;
    qputenv(Paths::rootVariable, dir.path().toUtf8());
    const Paths own = Paths::forApplication();
    const Paths trial = Paths::fromEnvironment();
    qunsetenv(Paths::rootVariable);
    // own was built with the variable set and the second object without it, so equal results show
    // that it has no influence.
    EXPECT_EQ(own.applicationSupport(), Paths::forApplication().applicationSupport());
    for (const QString& folder : {own.applicationSupport(), own.preferences(), own.fixed("/Applications"), own.library()})
        EXPECT_FALSE(platform::isPathInside(folder, dir.path())) << folder.toStdString();
    EXPECT_TRUE(platform::isPathInside(trial.fixed("/Applications"), dir.path()));
}
