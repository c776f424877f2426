#include "RuzavTestSupport.h"

#include <sys/stat.h>

namespace {
struct Installed {
    int status;
    QString err;
};
Installed runInstall(RuzavMachine& m, const QString& ownExecutable)
{
    QString text;
    QTextStream err(&text);
    const int status = m.daemon->install(ownExecutable, err);
    return {status, text};
}
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}
} // namespace

// From a daemon inside an untrusted bundle, the signed copy in Applications is stashed; the daemon's
// copy, the configuration and the watcher's job are laid down.
TEST(RuzavInstall, StashesTheTrustedApplicationAndLoadsTheWatcher)
{
    RuzavMachine m;
    m.installApp("7", "applications");
    const QString elsewhere = m.root + "/Downloads/Vesk Redav.app";
    makeSignedBundle(elsewhere, "8", platform::CodeSignature::generateKeyPair().secretKey); // another signer
    m.console = platform::ConsoleUser{501, "maya"};

    const auto result = runInstall(m, elsewhere + "/Contents/MacOS/VeskRuzavRuzav");
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(markerOf(m.paths.stash), "applications");
    EXPECT_EQ(modeOf(m.paths.directory), 0700u);
    EXPECT_EQ(readTestFile(m.paths.daemonCopy), "daemon applications");
    EXPECT_EQ(modeOf(m.paths.daemonCopy), 0755u);
    EXPECT_EQ(modeOf(m.paths.ruzavdPlist), 0644u);
    EXPECT_EQ(RuzavConfig::read(m.paths.config), (RuzavConfig{m.paths.defaultApp, 501}));
    const auto job = m.jobs.print(QStringLiteral("system/") + RuzavPaths::ruzavdLabel);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->programArguments, (QStringList{m.paths.daemonCopy, "watch"}));
    EXPECT_TRUE(job->runAtLoad);
    EXPECT_TRUE(job->keepAlive);
    const auto written = platform::plist::parse(readTestFile(m.paths.ruzavdPlist));
    EXPECT_EQ(written->toMap().keys(), (QStringList{"KeepAlive", "Label", "ProgramArguments", "RunAtLoad"}));

    // Again: the stash and job are replaced, the recorded owner stays.
    m.console = platform::ConsoleUser{502, "sam"};
    EXPECT_EQ(runInstall(m, elsewhere + "/Contents/MacOS/VeskRuzavRuzav").status, 0);
    EXPECT_EQ(RuzavConfig::read(m.paths.config)->ownerUid, 501u);
    EXPECT_TRUE(m.jobs.print(QStringLiteral("system/") + RuzavPaths::ruzavdLabel));
}

TEST(RuzavInstall, OwnerIsTheConsoleUserAmongTheRunningCopiesElseTheFirstCopy)
{
    const struct {
        const char* name;
        std::optional<platform::ConsoleUser> console;
        QList<RuzavProcess> processes;
        std::optional<quint32> owner;
    } cases[] = {
        {"console user runs one", platform::ConsoleUser{502, "sam"}, {{10, 501, false}, {11, 502, false}}, 502},
        {"console user runs none", platform::ConsoleUser{503, "kim"}, {{10, 501, false}, {11, 502, false}}, 501},
        {"system processes do not count", platform::ConsoleUser{503, "kim"}, {{10, 0, false}}, 503},
        {"nobody and nothing", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuzavMachine m;
        m.installApp("1");
        m.console = c.console;
        m.processes = c.processes;
        ASSERT_EQ(runInstall(m, m.paths.defaultApp + "/Contents/MacOS/VeskRuzavRuzav").status, 0);
        EXPECT_EQ(RuzavConfig::read(m.paths.config)->ownerUid, c.owner);
    }
}

// Untrusted candidates: a link, a bundle of a plain user, a group-writable folder of a plain group, a
// tampered copy. Nothing trusted: the message and status 1; the guard goes only when the configured
// bundle still exists and is no longer trusted.
TEST(RuzavInstall, RefusesUntrustedBundles)
{
    const struct {
        const char* name;
        std::function<void(RuzavMachine&)> spoil;
        bool configured;
        bool guardRemoved;
    } cases[] = {
        {"nothing installed, no configuration", [](RuzavMachine& m) { RuzavDaemon::removeTree(m.paths.defaultApp); },
         false, false},
        {"link to a valid bundle",
         [](RuzavMachine& m) {
             QDir().rename(m.paths.defaultApp, m.root + "/real.app");
             QFile::link(m.root + "/real.app", m.paths.defaultApp);
         },
         false, false},
        {"tampered", [](RuzavMachine& m) { writeTestFile(m.paths.defaultApp + "/Contents/Resources/marker", "x"); },
         true, false},
        {"owned by a plain user, configured",
         [](RuzavMachine& m) { ASSERT_EQ(::chown(QFile::encodeName(m.paths.defaultApp).constData(), 4321, -1), 0); },
         true, true},
        {"group-writable folder of a plain group, configured",
         [](RuzavMachine& m) {
             const QByteArray folder = QFile::encodeName(m.root + "/Applications");
             ASSERT_EQ(::chown(folder.constData(), -1, 4321), 0);
             ::chmod(folder.constData(), 0775);
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuzavMachine m;
        m.installApp("1");
        if (c.configured) {
            m.configure();
            writeTestFile(m.paths.stash + "/x", "old stash");
            writeTestFile(m.paths.ruzavdPlist, "<plist/>");
        }
        c.spoil(m);
        writeTestFile(m.root + "/bin/a/b/VeskRuzavRuzav", "x"); // a daemon outside any bundle
        const auto result = runInstall(m, m.root + "/bin/a/b/VeskRuzavRuzav");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ruzav: install: no trusted app bundle\n");
        EXPECT_EQ(QFileInfo::exists(m.paths.directory), c.configured && !c.guardRemoved);
        if (c.configured) {
            EXPECT_EQ(QFileInfo::exists(m.paths.ruzavdPlist), !c.guardRemoved);
        }
    }
}

TEST(RuzavInstall, UnknownOwnLocationFailsSilently)
{
    RuzavMachine m;
    m.installApp("1");
    for (const QString& own : {QString(), m.root + "/missing/VeskRuzavRuzav"}) {
        const auto result = runInstall(m, own);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "");
    }
}
