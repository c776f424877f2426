#include "app/ApplicationsFolderInstaller.h"

#include "support/SignedBundles.h"
#include "app/BundleReplacement.h"
#include "platform/XdgDesktopIntegration.h"
#include "protection/MacRelaunchRuzav.h"
#include "support/TestPlatform.h"

#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using platform::CodeSignature;
using InstallOutcome = ApplicationsFolderInstaller::Outcome;

namespace {

// A platform root whose Applications folder is the install folder, a signed copy of version `ownVersion`
// started from root/Downloads, and an installer whose exits, alerts and process list are recorded.
struct InstallerFixture {
    QTemporaryDir root;
    CodeSignature::KeyPair key = CodeSignature::generateKeyPair();
    QString applications = root.filePath("Applications");
    QString installed = applications + "/Vesk Redav.app";
    QString source;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<MacRelaunchRuzav> guard;
    platform::RecordingDesktopIntegration desktop;
    std::unique_ptr<ApplicationsFolderInstaller> installer;
    QList<int> exits;
    QStringList alerts;
    bool installedRunning = false;

    explicit InstallerFixture(const QString& ownVersion = "12")
    {
        QDir().mkpath(applications);
        source = root.filePath("Downloads/Vesk Redav.app");
        makeSignedBundle(source, ownVersion, key.secretKey, "downloaded");
        platform = makeTestPlatform(root.path(), nullptr, source);
        guard = std::make_unique<MacRelaunchRuzav>(*platform);
        guard->setSessionActive(true);
        ApplicationsFolderInstaller::Hooks hooks;
        hooks.exitProcess = [this](int status) { exits << status; };
        hooks.showAlert = [this](const QString& message, const QString& informative, const QString& button) {
            alerts << message << informative << button;
        };
        hooks.isBundleRunning = [this](const QString& bundle) {
            EXPECT_EQ(bundle, installed);
            return installedRunning;
        };
        hooks.enterDesktop = [this](const QString& bundle, QString* error) { return desktop.install(bundle, error); };
        installer = std::make_unique<ApplicationsFolderInstaller>(*platform, guard.get(), key.publicKey, hooks);
    }

    QList<platform::RecordingProcessLauncher::Launch> launches() const
    {
        return dynamic_cast<platform::RecordingProcessLauncher&>(platform->processLauncher()).launches();
    }
    QList<platform::RecordingProcessLauncher::Launch> launchOfInstalledCopy() const
    {
        return {{installed + "/Contents/MacOS/Vesk Redav", {}}};
    }
};

} // namespace

TEST(InstallLocation, OnlyABundleInTheApplicationsFolderBehindSafeFoldersIsTrusted)
{
    struct Case {
        const char* name;
        std::function<QString(InstallerFixture&)> arrange; // gives the path to judge
        bool trusted;
    };
    const Case cases[] = {
        {"directly in Applications", [](InstallerFixture& f) { makeSignedBundle(f.installed, "1", f.key.secretKey); return f.installed; }, true},
        {"a link to a trusted bundle",
         [](InstallerFixture& f) {
             makeSignedBundle(f.installed, "1", f.key.secretKey);
             QFile::link(f.installed, f.applications + "/Link.app");
             return f.applications + "/Link.app";
         },
         false},
        {"nothing at the path", [](InstallerFixture& f) { return f.installed; }, false},
        {"below a world-writable folder",
         [](InstallerFixture& f) {
             makeSignedBundle(f.installed, "1", f.key.secretKey);
             ::chmod(QFile::encodeName(f.applications).constData(), 0777);
             return f.installed;
         },
         false},
        {"below a world-writable folder with the sticky bit, like /tmp",
         [](InstallerFixture& f) {
             makeSignedBundle(f.installed, "1", f.key.secretKey);
             ::chmod(QFile::encodeName(f.applications).constData(), 01777);
             return f.installed;
         },
         ::geteuid() == 0},
        {"below a folder its (not administrators') group may write",
         [](InstallerFixture& f) {
             makeSignedBundle(f.installed, "1", f.key.secretKey);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(QFile::encodeName(f.applications).constData(), 0, 0), 0);
             }
             ::chmod(QFile::encodeName(f.applications).constData(), 0775);
             return f.installed;
         },
         false},
        {"outside the Applications folder (a download folder)", [](InstallerFixture& f) { return f.source; }, false},
    };
    for (const Case& c : cases) {
        InstallerFixture f;
        const QString path = c.arrange(f);
        EXPECT_EQ(f.installer->isTrustedLocation(path), c.trusted) << c.name;
    }
    if (::geteuid() == 0) {
        InstallerFixture f;
        makeSignedBundle(f.installed, "1", f.key.secretKey);
        ASSERT_EQ(::chown(QFile::encodeName(f.applications).constData(), 65534, 65534), 0);
        EXPECT_FALSE(f.installer->isTrustedLocation(f.installed)) << "below a folder of another user";
        if (const group* admins = ::getgrnam("sudo")) {
            ASSERT_EQ(::chown(QFile::encodeName(f.applications).constData(), 0, admins->gr_gid), 0);
            ::chmod(QFile::encodeName(f.applications).constData(), 0775);
            EXPECT_TRUE(f.installer->isTrustedLocation(f.installed)) << "group-writable by the administrators";
        }
    }
}

TEST(InstallLocation, TheTrustedCopyRunsOnWithoutAnyCheckOfItsOwn)
{
    QTemporaryDir root;
    const auto key = CodeSignature::generateKeyPair();
    makeSignedBundle(root.filePath("Applications/Vesk Redav.app"), "3", key.secretKey);
    auto platform = makeTestPlatform(root.path(), nullptr, root.filePath("Applications/Vesk Redav.app"));
    bool exited = false;
    ApplicationsFolderInstaller installer(*platform, nullptr, key.publicKey,
                                          {[&](int) { exited = true; }, [&](auto&&...) { exited = true; }, [](auto&&) { return false; }});
    EXPECT_EQ(installer.ensureInstalled(), InstallOutcome::mayRun);
    EXPECT_FALSE(exited);
}

TEST(InstallLocation, ADownloadedCopyInstallsItselfStartsTheInstalledCopyAndEnds)
{
    InstallerFixture f;
    EXPECT_EQ(f.installer->ensureInstalled(), InstallOutcome::exited);

    EXPECT_EQ(f.exits, QList<int>{0});
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_EQ(CodeSignature::verifyBundle(f.installed, "com.quorle.veskruzav.mac", f.key.publicKey), CodeSignature::Status::valid);
    EXPECT_EQ(markerOf(f.installed), "downloaded");
    EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"}); // no new or old copy left
    EXPECT_FALSE(QFileInfo::exists(f.source));                                 // its folder is writable
    EXPECT_EQ(f.launches(), f.launchOfInstalledCopy());
    EXPECT_EQ(f.desktop.calls(), QStringList{"install " + f.installed}); // the installed copy enters the desktop
    EXPECT_TRUE(f.guard->allowsQuit());
    EXPECT_FALSE(f.guard->sessionActive());
    EXPECT_EQ(f.platform->standardDefaults().value(MacRelaunchRuzav::sessionActiveKey), false);
}

TEST(InstallLocation, AnInstalledCopyIsKeptWhenValidAndNotOlderAndReplacedOtherwise)
{
    struct Case {
        const char* name;
        QString own;
        QString installedVersion;
        bool tampered;
        bool running;
        bool replaced;
        bool launched; // else this process only exits
    };
    const Case cases[] = {
        {"same version", "12", "12", false, false, false, true},
        {"higher version, compared as numbers", "9", "10", false, false, false, true},
        {"higher version, already running", "12", "13", false, true, false, false},
        {"lower version", "12", "11", false, false, true, true},
        {"lower version, while it runs", "12", "11", false, true, true, true},
        {"same version but modified", "12", "12", true, false, true, true},
    };
    for (const Case& c : cases) {
        InstallerFixture f(c.own);
        makeSignedBundle(f.installed, c.installedVersion, f.key.secretKey, "installed");
        if (c.tampered)
            writeTestFile(f.installed + "/Contents/MacOS/Vesk Redav", "patched");
        f.installedRunning = c.running;

        EXPECT_EQ(f.installer->ensureInstalled(), InstallOutcome::exited) << c.name;
        EXPECT_EQ(f.exits, QList<int>{0}) << c.name;
        EXPECT_EQ(markerOf(f.installed), c.replaced ? "downloaded" : "installed") << c.name;
        EXPECT_EQ(BundleReplacement::bundleVersion(f.installed), c.replaced ? c.own : c.installedVersion) << c.name;
        EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"}) << c.name;
        EXPECT_EQ(f.launches().size(), c.launched ? 1 : 0) << c.name;
        EXPECT_EQ(f.desktop.calls().size(), c.replaced ? 1 : 0) << c.name;
        EXPECT_EQ(QFileInfo::exists(f.source), !c.launched) << c.name;
        // The guard is released only when no installed copy runs to keep protection.
        EXPECT_EQ(f.guard->allowsQuit(), !c.running) << c.name;
    }
}

TEST(InstallLocation, ACopyThatFailsItsSignatureIsRemovedAndTheUserIsToldBeforeTheEnd)
{
    InstallerFixture f;
    writeTestFile(f.source + "/Contents/Resources/marker", "tampered after signing");
    EXPECT_EQ(f.installer->ensureInstalled(), InstallOutcome::exited);

    EXPECT_EQ(f.alerts, (QStringList{"Vesk Redav must run from the Applications folder.",
                                     "Ask an administrator to drag Vesk Redav into the Applications folder.", "Quit"}));
    EXPECT_EQ(f.exits, QList<int>{0});
    EXPECT_TRUE(folderEntries(f.applications).isEmpty()); // neither the copy nor a new or old one
    EXPECT_TRUE(QFileInfo::exists(f.source));
    EXPECT_TRUE(f.launches().isEmpty());
    EXPECT_TRUE(f.desktop.calls().isEmpty());
    EXPECT_TRUE(f.guard->allowsQuit());
}

TEST(InstallLocation, TheInstalledCopyInAnUnsafeFolderQuitsWithTheAlert)
{
    InstallerFixture f;
    makeSignedBundle(f.installed, "12", f.key.secretKey);
    auto platform = makeTestPlatform(f.root.path(), nullptr, f.installed); // the running copy is the installed one
    QStringList alerts;
    QList<int> exits;
    ApplicationsFolderInstaller installer(*platform, nullptr, f.key.publicKey,
                                          {[&](int s) { exits << s; }, [&](const QString& m, auto&&...) { alerts << m; },
                                           [](auto&&) { return false; }});
    ::chmod(QFile::encodeName(f.applications).constData(), 0777);
    EXPECT_EQ(installer.ensureInstalled(), InstallOutcome::exited);
    EXPECT_EQ(alerts, QStringList{"Vesk Redav must run from the Applications folder."});
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(QFileInfo::exists(f.installed));
}

TEST(InstallLocation, AReplacementStoppedBetweenItsMovesIsPutBackAndLeftoversCleared)
{
    QTemporaryDir dir;
    const auto key = CodeSignature::generateKeyPair();
    const QString destination = dir.filePath("Vesk Redav.app");
    makeSignedBundle(dir.filePath(".Vesk Redav.app.old.100"), "7", key.secretKey, "newest");
    makeSignedBundle(dir.filePath(".Vesk Redav.app.old.200"), "8", key.secretKey, "older");
    makeSignedBundle(dir.filePath(".Vesk Redav.app.new.300"), "9", key.secretKey, "half-copied");
    writeTestFile(dir.filePath("Other.app/x"), "untouched");
    // The copy with the higher process number is the older one: the modification time decides.
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath(".Vesk Redav.app.old.200")).constData(), anHourAgo, 0), 0);

    BundleReplacement(destination).recover();
    EXPECT_EQ(markerOf(destination), "newest");
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"Other.app", "Vesk Redav.app"}));

    // With the destination in place, leftovers are only removed.
    makeSignedBundle(dir.filePath(".Vesk Redav.app.old.400"), "9", key.secretKey, "stale");
    BundleReplacement(destination).recover();
    EXPECT_EQ(markerOf(destination), "newest");
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"Other.app", "Vesk Redav.app"}));
}

TEST(InstallLocation, TheBuiltBundleCarriesAValidSignatureForTheBuiltInKey)
{
    EXPECT_EQ(CodeSignature::verifyBundle(QStringLiteral(VESK_BUNDLE_DIR), "com.quorle.veskruzav.mac",
                                          platform::builtInSigningPublicKey()),
              CodeSignature::Status::valid);
    EXPECT_EQ(platform::builtInSigningPublicKey().size(), CodeSignature::publicKeySize);
}
