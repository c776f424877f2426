/*
 * Runs the updater end to end against a feed and an archive served by a local HTTP server, with
 * bundles signed on the spot, and checks the result on disk, in the stored defaults, in the
 * relaunch guard and in the recorded notifications, launches and quits. A test builds a Fixture,
 * shapes the feed, usually calls start, and then runs check, which blocks until the updater has an
 * outcome. The server reads the fixture's feed and archive at request time, so both may change
 * after construction. Tables build a new Fixture for each row, because an install changes the
 * bundle, the guard and the agent registration. The closing tests follow the same outcomes into
 * the sheets the user sees.
 */
#include "app/AppUpdater.h"
#include "app/UpdateCheckReport.h"

#include "support/InstalledServicesConfiguration.h"
#include "support/SignedBundles.h"
#include "app/BundleReplacement.h"
#include "app/QuitPolicy.h"
#include "protection/MacRelaunchRuzav.h"
#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::CodeSignature;
using platform::ServiceKind;
using Outcome = AppUpdater::CheckOutcome;

namespace {
// The fixture registers the agent under this name and agentRegistered looks it up by the same one,
// so the two can't drift apart.
const QString agent = QString::fromLatin1(AppUpdater::launchAgentName);

// A running copy of version 5 in the Applications folder, a local feed and an updater with recorded
// notifications and quits.
struct Fixture {
    // Declared first so that it is destroyed last: the folder is still there while the server,
    // updater, guard and platform are torn down.
    QTemporaryDir root;
    CodeSignature::KeyPair key = CodeSignature::generateKeyPair();
    QString applications = root.filePath("Applications");
    QString bundle = applications + "/Vesk Redav.app";
    // Filled in by makeTestPlatform through its address. The fixture doesn't delete it; tests use
    // it to move time forward without waiting.
    platform::ManualClock* clock = nullptr;
    // The order of these three matters. The guard is built on the platform, and the updater on
    // both, so reverse destruction takes the updater down first while what it was given still
    // exists.
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<MacRelaunchRuzav> guard;
    std::unique_ptr<AppUpdater> updater;
    LocalHttpServer server;
    // A readable feed without items, so a test that publishes nothing gets "up to date" and not a
    // feed error.
    QByteArray feed = R"({"items":[]})";
    QByteArray archive;
    QList<UpdateNotification> notifications;
    // The user counts as working unless a test says otherwise, so a background download is
    // deferred and not installed at once.
    bool active = true;
    // Runs when the updater asks whether the user works in the application (just before an install).
    std::function<void()> whenAskedActive;
    int quits = 0;

    // Sets up the protected state an install has to undo and a failed one has to keep: a signed
    // version 5, an active guard session and a registered agent. The bundle is made before the
    // platform, which is given its path.
    Fixture()
    {
        makeSignedBundle(bundle, "5", key.secretKey, "running");
        platform = makeTestPlatform(root.path(), &clock, bundle);
        guard = std::make_unique<MacRelaunchRuzav>(*platform);
        guard->setSessionActive(true);
        EXPECT_TRUE(platform->serviceManager().registerService(ServiceKind::agent, agent));
        // The handlers capture this and read the members when a request comes in. A test can
        // therefore assign feed or call publish after the server has started.
        server.route("GET", "/feed.json", [this](const auto&) { return LocalHttpServer::Response{200, feed, "application/json"}; });
        server.route("GET", "/v7.tar.gz", [this](const auto&) { return LocalHttpServer::Response{200, archive, "application/gzip"}; });
        // EXPECT and not ASSERT, because gtest's fatal assertions return from the function and
        // can't be used in a constructor. A failure is recorded, and the test body still runs.
        EXPECT_TRUE(server.start());
        AppUpdater::Hooks hooks;
        hooks.postNotification = [this](const UpdateNotification& n) { notifications << n; };
        hooks.applicationIsActive = [this] {
            if (whenAskedActive)
                whenAskedActive();
            return active;
        };
        hooks.requestQuit = [this] { ++quits; };
        // The one key the updater accepts. Bundles and archives signed with f.key.secretKey match
        // it; tests that need a refusal sign with a second pair.
        updater = std::make_unique<AppUpdater>(*platform, guard.get(), key.publicKey, hooks);
        // The test server speaks plain HTTP, and without this allowance parseFeed drops archive
        // addresses on the loopback host.
        updater->setTransport({.allowsLoopbackHttp = true});
        updater->setFeedUrl(server.url("/feed.json"));
    }

    // Publishes version `version` (a bundle marked "new" holding `bundleVersion`, signed with
    // `bundleKey`) as a gzip tar, its signature made with `archiveKey` over `signedBytes` (the archive
    // itself when empty).
    void publish(const QString& bundleVersion, const QByteArray& bundleKey, const QByteArray& archiveKey,
                 std::function<void(QByteArray&)> alterAfterSigning = {})
    {
        const QString build = root.filePath("release");
        // Clears what an earlier publish built, so the archive holds only the bundle made on the
        // next line.
        QDir(build).removeRecursively();
        makeSignedBundle(build + "/Vesk Redav.app", bundleVersion, bundleKey, "new");
        QProcess tar;
        // With -C the paths in the archive start at the bundle itself, not at the temporary
        // folder.
        tar.start("tar", {"-czf", root.filePath("release.tar.gz"), "-C", build, "Vesk Redav.app"});
        // A fatal assertion leaves publish only, not the test that called it. After a failed tar
        // the feed keeps its previous content.
        ASSERT_TRUE(tar.waitForFinished(10000));
        ASSERT_EQ(tar.exitCode(), 0);
        archive = readTestFile(root.filePath("release.tar.gz"));
        // The signature covers the compressed bytes as they are now. alterAfterSigning runs
        // afterwards, so the server hands out bytes that differ from the signed ones.
        const QByteArray signature = *CodeSignature::signData(archive, archiveKey);
        if (alterAfterSigning)
            alterAfterSigning(archive);
        // The feed announces version 7 whatever bundleVersion is. With publish("5", ...) the item
        // looks newer than the running 5 and is downloaded, and only the bundle inside shows that
        // it is not, which gives badBundle.
        setFeed({{"7", "1.7", "v7.tar.gz", signature}});
    }
    // The signature is held as raw bytes, and setFeed encodes it as base64. The url may be
    // relative: "v7.tar.gz" is resolved against the feed's address and reaches the server's
    // /v7.tar.gz route.
    struct FeedItem {
        QString version, displayVersion, url;
        QByteArray signature;
    };
    void setFeed(const QList<FeedItem>& items)
    {
        QJsonArray list;
        for (const auto& i : items)
            list.append(QJsonObject{{"version", i.version}, {"displayVersion", i.displayVersion}, {"url", i.url},
                                    {"signature", QString::fromLatin1(i.signature.toBase64())}});
        feed = QJsonDocument(QJsonObject{{"items", list}}).toJson();
    }

    // Changes the signature text of the feed's first item.
    void alterSignature(const std::function<void(QString&)>& alter)
    {
        // The feed must already hold an item, so call publish or setFeed first.
        QJsonObject document = QJsonDocument::fromJson(feed).object();
        QJsonArray items = document.value("items").toArray();
        QJsonObject item = items.at(0).toObject();
        QString signature = item.value("signature").toString();
        alter(signature);
        // Qt's JSON objects and arrays are values, so the item changed here is a copy. It has to
        // go back into the array, and the array into the document, or the feed would stay as it
        // was.
        item.insert("signature", signature);
        items.replace(0, item);
        document.insert("items", items);
        feed = QJsonDocument(document).toJson();
    }

    // waitFor runs an event loop until the coroutine ends, so replies and timers are handled while
    // the test stands still on this line.
    Outcome check(bool userInitiated) { return QCoro::waitFor(updater->check(userInitiated)); }
    QList<platform::RecordingProcessLauncher::Launch> launches() const
    {
        // The cast to a reference throws std::bad_cast if the platform's launcher is not the
        // recording one, so a wrong setup can't pass for "nothing launched".
        return dynamic_cast<platform::RecordingProcessLauncher&>(platform->processLauncher()).launches();
    }
    // Reads the stored defaults and not the updater, so the tests check what has been written down
    // for a later launch.
    std::optional<QString> offeredVersion() const { return platform->standardDefaults().string(AppUpdater::offeredVersionKey); }
    std::optional<QDateTime> offeredAt() const { return platform->standardDefaults().date(AppUpdater::offeredAtKey); }
    bool agentRegistered() const
    {
        return platform->serviceManager().status(ServiceKind::agent, agent) == platform::ServiceStatus::enabled;
    }
    QStringList downloads() const
    {
        return folderEntries(platform->paths().caches() + "/com.quorle.veskruzav.mac/Updates");
    }
};
} // namespace

TEST(Updater, AUserCheckInstallsAVerifiedUpdateAndQuitsAsTheUpdater)
{
    Fixture f;
    f.publish("7", f.key.secretKey, f.key.secretKey);
    // Written before start, which has to clear it: the folder is expected to hold only the
    // application right afterwards.
    writeTestFile(f.applications + "/.Vesk Redav.app.new.999/Contents/Info.plist", "half unpacked by an earlier run");
    EXPECT_FALSE(f.updater->canCheck());
    // Connected before start so that it sees both changes: to true when the updater starts and to
    // false when the check begins. After an install canCheck stays false, so there is no third.
    QSignalSpy canCheckChanged(f.updater.get(), &AppUpdater::canCheckChanged);
    f.updater->start();
    EXPECT_TRUE(f.updater->canCheck());
    EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"});
    EXPECT_FALSE(f.updater->isQuitFromUpdater()); // nothing asked for yet

    EXPECT_EQ(f.check(true), Outcome::installed);

    EXPECT_EQ(BundleReplacement::bundleVersion(f.bundle), "7");
    EXPECT_EQ(markerOf(f.bundle), "new");
    EXPECT_EQ(CodeSignature::verifyBundle(f.bundle, "com.quorle.veskruzav.mac", f.key.publicKey), CodeSignature::Status::valid);
    EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"});
    EXPECT_TRUE(f.downloads().isEmpty());
    // The path is the same as before the swap, but the executable there now belongs to version 7.
    // It is started once, with no arguments.
    EXPECT_EQ(f.launches(), (QList<platform::RecordingProcessLauncher::Launch>{{f.bundle + "/Contents/MacOS/Vesk Redav", {}}}));
    EXPECT_EQ(f.quits, 1);

    // Prepared before the swap: the agent is gone and the guard lets the quit through for a while.
    EXPECT_FALSE(f.agentRegistered());
    EXPECT_TRUE(f.guard->isUpdating());
    EXPECT_TRUE(f.guard->allowsQuit());
    EXPECT_FALSE(f.guard->sessionActive());
    EXPECT_TRUE(f.updater->isQuitFromUpdater());

    EXPECT_EQ(f.offeredVersion(), "7");
    ASSERT_EQ(f.notifications.size(), 1);
    EXPECT_EQ(f.notifications[0].identifier, "app_update");
    EXPECT_EQ(f.notifications[0].title, "Update available");
    EXPECT_EQ(f.notifications[0].body, "Vesk Redav 1.7 is ready to install.");
    EXPECT_EQ(f.notifications[0].userInfo, (QVariantMap{{"action_type", "app_update"}}));
    EXPECT_TRUE(f.notifications[0].defaultSound);

    // Started, busy during the check, then no further check while the application quits.
    EXPECT_FALSE(f.updater->canCheck());
    EXPECT_EQ(canCheckChanged.count(), 2);
    EXPECT_EQ(f.check(true), Outcome::busy);
}

TEST(Updater, AnUpdateThatDoesNotCheckOutIsRefusedAndNothingIsReplaced)
{
    // A valid key pair that the updater doesn't know, so its signatures are well formed but don't
    // match f.key.publicKey.
    const QByteArray otherKey = CodeSignature::generateKeyPair().secretKey;
    struct Case {
        const char* name;
        std::function<void(Fixture&)> publish;
        Outcome expected;
    };
    const Case cases[] = {
        {"an archive changed after signing",
         [](Fixture& f) { f.publish("7", f.key.secretKey, f.key.secretKey, [](QByteArray& a) { a.append('\0'); }); },
         Outcome::badSignature},
        {"an archive signed with another key", [&](Fixture& f) { f.publish("7", f.key.secretKey, otherKey); }, Outcome::badSignature},
        {"a bundle signed with another key", [&](Fixture& f) { f.publish("7", otherKey, f.key.secretKey); }, Outcome::badBundle},
        {"a bundle no newer than the running one", [](Fixture& f) { f.publish("5", f.key.secretKey, f.key.secretKey); },
         Outcome::badBundle},
        {"a missing archive",
         [](Fixture& f) {
             // The signature is only filler: the server has no such path, so the check ends at the
             // download before the signature could matter.
             f.setFeed({{"7", "1.7", "missing.tar.gz", QByteArray(64, 'x')}});
         },
         Outcome::downloadFailed},
        {"an archive above the size cap",
         [](Fixture& f) {
             f.publish("7", f.key.secretKey, f.key.secretKey);
             // One byte below the real size, the tightest case the cap has to catch. The loopback
             // allowance is repeated because the new settings replace the fixture's, and a field
             // not named here takes its default.
             f.updater->setTransport({.allowsLoopbackHttp = true, .maxArchiveBytes = f.archive.size() - 1});
         },
         Outcome::downloadFailed},
        {"a feed above the size cap",
         [](Fixture& f) {
             f.publish("7", f.key.secretKey, f.key.secretKey);
             // Trailing spaces keep the JSON valid, so only the size can be the reason for the
             // refusal: the padding alone fills the cap, and the feed's own text goes beyond it.
             f.feed.append(QByteArray(64 * 1024, ' '));
             f.updater->setTransport({.allowsLoopbackHttp = true, .maxFeedBytes = 64 * 1024});
         },
         Outcome::feedUnavailable},
        {"a cut signature",
         [](Fixture& f) {
             f.publish("7", f.key.secretKey, f.key.secretKey);
             // Base64 works in groups of four characters. Cutting eight leaves text that still
             // decodes, but to fewer bytes, so this row tests the length and the next one the
             // alphabet.
             f.alterSignature([](QString& s) { s.chop(8); });
         },
         Outcome::badSignature},
        {"a signature that is not base64",
         [](Fixture& f) {
             f.publish("7", f.key.secretKey, f.key.secretKey);
             // Neither * nor ? belongs to the base64 alphabet, and the text keeps its length. The
             // item is still offered and then refused as badSignature, not silently dropped from
             // the feed.
             f.alterSignature([](QString& s) { s.replace(0, 4, "*?*?"); });
         },
         Outcome::badSignature},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.publish(f);
        f.updater->start();
        EXPECT_EQ(f.check(true), c.expected) << c.name;

        EXPECT_EQ(BundleReplacement::bundleVersion(f.bundle), "5") << c.name;
        EXPECT_EQ(markerOf(f.bundle), "running") << c.name;
        EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"}) << c.name; // nothing unpacked is left
        EXPECT_TRUE(f.downloads().isEmpty()) << c.name;
        EXPECT_TRUE(f.launches().isEmpty()) << c.name;
        EXPECT_EQ(f.quits, 0) << c.name;
        // A refusal leaves protection as the fixture set it up and the updater ready for another
        // check, while a successful install removes the agent and stays busy until the quit.
        EXPECT_TRUE(f.agentRegistered()) << c.name;
        EXPECT_FALSE(f.guard->isUpdating()) << c.name;
        EXPECT_FALSE(f.updater->isQuitFromUpdater()) << c.name;
        EXPECT_TRUE(f.updater->canCheck()) << c.name;
    }
}

TEST(Updater, ABackgroundCheckOnlyOffersTheNewestVersionThatIsNotSkipped)
{
    struct Case {
        const char* name;
        QByteArray feed;
        std::optional<QString> skipped;
        Outcome expected;
        // Empty means no offer at all: no stored version and no notification.
        std::optional<QString> offered;
    };
    const QByteArray sig = QByteArray(64, 's').toBase64();
    // These items carry no displayVersion, so the notification has to fall back to the plain
    // version, as in "Vesk Redav 10 is ready to install."
    const auto feedOf = [&](std::initializer_list<const char*> versions) {
        QJsonArray items;
        for (const char* v : versions)
            items.append(QJsonObject{{"version", v}, {"url", "a.tar.gz"}, {"signature", QString::fromLatin1(sig)}});
        return QJsonDocument(QJsonObject{{"items", items}}).toJson();
    };
    // Compared as text, "9" would beat "10". In the skipped row 6 is newer than the running 5 but
    // is not offered in place of 7: skipping the newest version means no offer, not the next best
    // one.
    const Case cases[] = {
        {"newest of several, compared as numbers", feedOf({"6", "10", "9"}), {}, Outcome::offered, "10"},
        {"nothing newer", feedOf({"4", "5"}), {}, Outcome::upToDate, {}},
        {"the newest is skipped", feedOf({"6", "7"}), "7", Outcome::upToDate, {}},
        {"items lacking a signature are left out",
         R"({"items":[{"version":"8","url":"a.tar.gz"},{"version":"6","url":"a.tar.gz","signature":")" + sig + R"("}]})",
         {}, Outcome::offered, "6"},
        {"an archive that is not a download is left out",
         R"({"items":[{"version":"9","url":"file:///etc/passwd","signature":")" + sig + R"("}]})", {}, Outcome::upToDate, {}},
        {"not a feed", "<html>", {}, Outcome::feedUnavailable, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed = c.feed;
        if (c.skipped)
            f.platform->standardDefaults().set(AppUpdater::skippedVersionKey, *c.skipped);
        f.updater->start();
        EXPECT_EQ(f.check(false), c.expected) << c.name;
        EXPECT_EQ(f.offeredVersion(), c.offered) << c.name;
        EXPECT_EQ(f.notifications.size(), c.offered ? 1 : 0) << c.name;
        // value(0) gives a default notification with an empty body when the list is empty, so rows
        // without an offer can use the same line.
        EXPECT_EQ(f.notifications.value(0).body, c.offered ? "Vesk Redav " + *c.offered + " is ready to install." : "")
            << c.name;
        EXPECT_EQ(f.server.requests().size(), 1) << c.name; // the feed only: nothing downloaded
    }

    Fixture f;
    f.updater->start();
    // Takes the place of the fixture's handler for the same path. A server error must end the
    // check and leave the updater free to try again.
    f.server.route("GET", "/feed.json", [](const auto&) { return LocalHttpServer::Response{500, "down"}; });
    EXPECT_EQ(f.check(false), Outcome::feedUnavailable);
    EXPECT_TRUE(f.updater->canCheck());
}

TEST(Updater, AnOfferIsEnforcedTwentyFourHoursAfterItWasFirstMade)
{
    Fixture f;
    // All the dates below are counted from this moment of the manual clock, so they can be
    // compared exactly.
    const QDateTime start = f.clock->now();

    // Offered 10 hours before this launch: the deadline falls 14 hours from now.
    f.platform->standardDefaults().set(AppUpdater::offeredVersionKey, "7");
    f.platform->standardDefaults().set(AppUpdater::offeredAtKey, start.addSecs(-10 * 3600));
    f.updater->scheduleEnforcement();
    EXPECT_EQ(f.updater->enforcementDate(), start.addSecs(14 * 3600));

    // The same version found again keeps the first date; a newer one restarts the 24 hours.
    f.updater->recordOffer({"7", "1.7", QUrl("a"), QByteArray(64, 's')});
    EXPECT_EQ(f.offeredAt(), start.addSecs(-10 * 3600));
    EXPECT_TRUE(f.notifications.isEmpty());
    f.clock->advance(2h);
    f.updater->recordOffer({"8", "1.8", QUrl("a"), QByteArray(64, 's')});
    EXPECT_EQ(f.offeredVersion(), "8");
    // The clock stands at 2 hours, so the new deadline is 2 + 24 = 26 hours after the start.
    EXPECT_EQ(f.offeredAt(), start.addSecs(2 * 3600));
    EXPECT_EQ(f.notifications.size(), 1);
    EXPECT_EQ(f.updater->enforcementDate(), start.addSecs(26 * 3600));

    // The computer sleeps through most of the 24 hours: they count all the same.
    f.clock->sleep(20h);
    EXPECT_FALSE(f.updater->isEnforcing());
    f.clock->advance(4h - 1s);
    EXPECT_FALSE(f.updater->isEnforcing());
    EXPECT_FALSE(f.updater->automaticallyDownloadsUpdates());
    f.clock->advance(1s);
    EXPECT_TRUE(f.updater->isEnforcing());
    EXPECT_TRUE(f.updater->automaticallyDownloadsUpdates());
    // Once enforcement has begun there is no date left to wait for.
    EXPECT_FALSE(f.updater->enforcementDate());

    // An offer older than 24 hours at launch is enforced at once.
    Fixture late;
    // Only the date is stored, with no version. It lies 6 hours past its deadline, and that alone
    // is enough to start enforcing.
    late.platform->standardDefaults().set(AppUpdater::offeredAtKey, late.clock->now().addSecs(-30 * 3600));
    late.updater->scheduleEnforcement();
    EXPECT_TRUE(late.updater->isEnforcing());
}

TEST(Updater, EnforcementInstallsEvenAVersionTheUserSkipped)
{
    Fixture f;
    f.publish("7", f.key.secretKey, f.key.secretKey);
    f.platform->standardDefaults().set(AppUpdater::skippedVersionKey, "7");
    f.updater->start();
    // With downloads off and version 7 skipped, a background check finds nothing to do. The
    // install below can therefore only come from enforcement.
    f.updater->setAutomaticallyDownloadsUpdates(false);
    EXPECT_EQ(f.check(false), Outcome::upToDate);

    f.active = true; // the user is working: enforcement installs anyway
    f.updater->enforceUpdate();
    // enforceUpdate returns before the download and the swap are done, so the test waits for the
    // quit. The state below is read only after that.
    ASSERT_TRUE(eventually([&] { return f.quits == 1; }));
    EXPECT_FALSE(f.platform->standardDefaults().contains(AppUpdater::skippedVersionKey));
    EXPECT_EQ(markerOf(f.bundle), "new");
    EXPECT_TRUE(f.guard->isUpdating());
    EXPECT_TRUE(f.updater->isQuitFromUpdater());
}

TEST(Updater, AnInstallWaitsForTheQuitOnlyWhileTheUserWorksAndNothingIsEnforced)
{
    struct Case {
        bool enforcing;
        bool active;
        bool installsNow;
    };
    // The install waits in one combination only: the user is active and nothing is enforced.
    for (const Case c : {Case{false, true, false}, Case{false, false, true}, Case{true, true, true}}) {
        Fixture f;
        f.active = c.active;
        // The fixture's feed is empty, so the enforced check has nothing of its own to install.
        // What counts here is how the call below treats its callback.
        if (c.enforcing)
            f.updater->enforceUpdate();
        bool installed = false;
        // The return value tells whether the callback ran at once. The guard and the agent have to
        // change with it, because a deferred install must leave protection in place until the
        // quit.
        EXPECT_EQ(f.updater->updaterWillInstallOnQuit({"7", "1.7", QUrl("a"), {}}, [&] { installed = true; }), c.installsNow);
        EXPECT_EQ(installed, c.installsNow);
        EXPECT_EQ(f.guard->isUpdating(), c.installsNow);
        EXPECT_EQ(f.agentRegistered(), !c.installsNow);
    }

    // Downloaded in the background while the user works: installed when the application terminates.
    Fixture f;
    f.publish("7", f.key.secretKey, f.key.secretKey);
    f.updater->start();
    f.updater->setAutomaticallyDownloadsUpdates(true);
    EXPECT_EQ(f.check(false), Outcome::installDeferred);
    EXPECT_EQ(markerOf(f.bundle), "running");
    f.updater->applicationWillTerminate();
    EXPECT_EQ(markerOf(f.bundle), "new");
    EXPECT_EQ(folderEntries(f.applications), QStringList{"Vesk Redav.app"});
    // The user ended the application, so the new version is put in place but not started. Compare
    // the user's check, which relaunches it.
    EXPECT_TRUE(f.launches().isEmpty());
}

// A swap that fails keeps the running bundle and puts protection back at once: a plain quit is refused
// again right after the failure, whether the install ran at once or when the application terminated.
TEST(Updater, ABundleThatCannotBeReplacedPutsTheQuitGuardBackAtOnce)
{
    for (const bool atTermination : {false, true}) {
        SCOPED_TRACE(atTermination ? "installed when the application terminates" : "installed at once");
        Fixture f;
        f.publish("7", f.key.secretKey, f.key.secretKey);
        f.updater->start();
        f.updater->setAutomaticallyDownloadsUpdates(true);
        // The unpacked copy is gone before the swap (another program cleared the folder).
        const auto removeUnpacked = [&f] { QDir(BundleReplacement(f.bundle).newCopyPath()).removeRecursively(); };
        // Picks the path: with an active user the install is deferred to termination, otherwise it
        // runs inside the check.
        f.active = atTermination;
        if (atTermination) {
            EXPECT_EQ(f.check(false), Outcome::installDeferred);
            removeUnpacked();
            f.updater->applicationWillTerminate();
        }
        else {
            // An install at once gives the test no pause between unpacking and swapping. The
            // question about activity falls in that gap, so the copy is removed from there.
            f.whenAskedActive = removeUnpacked;
            EXPECT_EQ(f.check(false), Outcome::installFailed);
        }

        EXPECT_EQ(markerOf(f.bundle), "running");
        EXPECT_EQ(f.quits, 0);
        EXPECT_TRUE(f.launches().isEmpty());
        EXPECT_FALSE(f.guard->isUpdating());
        EXPECT_FALSE(f.guard->allowsQuit());
        EXPECT_TRUE(f.guard->sessionActive());
        EXPECT_TRUE(f.agentRegistered());
        // The policy reads the live guard and updater through callbacks, so it judges the state
        // after the failure. Even a quit given as an update is cancelled, because
        // isQuitFromUpdater is false again.
        QuitPolicy policy({[&f] { return f.guard->sessionActive(); }, [&f] { return f.guard->allowsQuit(); },
                           [&f] { return f.updater->isQuitFromUpdater(); }, [] { return false; }, {}});
        EXPECT_EQ(policy.shouldTerminate(QuitReason::request, [] {}), TerminateReply::cancel);
        EXPECT_EQ(policy.shouldTerminate(QuitReason::update, [] {}), TerminateReply::cancel);
    }
}

TEST(Updater, AtLaunchAnOfferTheRunningVersionHasReachedIsForgotten)
{
    struct Case {
        const char* offered;
        bool kept;
    };
    // The running version is 5. An equal version counts as reached, so "5" is forgotten like "4",
    // and "10" is kept because versions compare as numbers.
    for (const Case c : {Case{"7", true}, Case{"5", false}, Case{"4", false}, Case{"10", true}}) {
        Fixture f;
        f.platform->standardDefaults().set(AppUpdater::offeredVersionKey, c.offered);
        f.platform->standardDefaults().set(AppUpdater::offeredAtKey, f.clock->now());
        f.updater->clearStaleOffer();
        EXPECT_EQ(f.offeredVersion().has_value(), c.kept) << c.offered;
        // The date has to go together with the version: a date left behind would start enforcement
        // by itself once 24 hours had passed.
        EXPECT_EQ(f.offeredAt().has_value(), c.kept) << c.offered;
    }

    // Without a readable bundle version the offer stays.
    Fixture f;
    f.platform->standardDefaults().set(AppUpdater::offeredVersionKey, "5");
    // Overwritten after the fixture has signed the bundle. With no version to compare, even an
    // offer equal to the running one is kept.
    writeTestFile(f.bundle + "/Contents/Info.plist", "not a property list");
    f.updater->clearStaleOffer();
    EXPECT_EQ(f.offeredVersion(), "5");
}

TEST(Updater, FeedsAndArchivesComeOverHttpsAndPlainHttpOnlyFromThisMachineWhenAllowed)
{
    // Plain HTTP needs both a loopback host and the allowance; either one alone is not enough.
    // HTTPS needs neither, and a file address is refused even with the allowance.
    const struct {
        const char* address;
        bool loopbackAllowed;
        bool used;
    } cases[] = {
        {"https://updates.example/feed.json", false, true},
        {"http://updates.example/feed.json", false, false},
        {"http://updates.example/feed.json", true, false},
        {"http://127.0.0.1:8080/feed.json", false, false},
        {"http://127.0.0.1:8080/feed.json", true, true},
        {"http://[::1]:8080/feed.json", true, true},
        {"file:///etc/passwd", true, false},
    };
    for (const auto& c : cases) {
        const QByteArray feed = QJsonDocument(QJsonObject{{"items", QJsonArray{QJsonObject{
            {"version", "7"}, {"url", QString::fromLatin1(c.address)},
            {"signature", QString::fromLatin1(QByteArray(64, 'x').toBase64())}}}}}).toJson();
        const auto items = UpdateItem::parseFeed(feed, QUrl("https://updates.example/"), c.loopbackAllowed);
        // An address that is refused drops its item, not the feed: parsing still succeeds and
        // gives an empty list.
        ASSERT_TRUE(items);
        EXPECT_EQ(items->size(), c.used ? 1 : 0) << c.address << " " << c.loopbackAllowed;
    }
}

TEST(Updater, TheFeedIsTheMachinesConfiguredOneNotTheUsers)
{
    const struct {
        QByteArray configured; // services.conf
        const char* used;      // null: the build's feed
    } cases[] = {
        {{}, nullptr},
        {"update-feed = https://updates.example/feed.json?channel=beta", "https://updates.example/feed.json?channel=beta"},
        {"update-feed = http://updates.example/feed.json", nullptr},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Nothing reads this object by name, but it has to be a named local: a temporary would be
        // gone before the updater works out its address.
        const InstalledServicesConfiguration machine(c.configured);
        // None of the rows expects this address, which proves that a value in the user's defaults
        // doesn't steer the feed.
        f.platform->standardDefaults().set(QStringLiteral("update.feedURL"), QStringLiteral("https://elsewhere.example/feed.json"));
        // Drops the address the fixture set, so the updater has to find its own: the machine's if
        // it is acceptable, otherwise the built-in one, as in the plain HTTP row.
        f.updater->setFeedUrl(std::nullopt);
        EXPECT_EQ(f.updater->feedUrl().toString(), QString::fromLatin1(c.used ? c.used : AppUpdater::defaultFeedUrl))
            << c.configured.toStdString();
    }

    // A machine whose feed is served on its own loopback address reads it, and its archives there, over
    // plain http without any test allowance.
    Fixture f;
    const InstalledServicesConfiguration machine("update-feed = " + f.server.url("/feed.json").toEncoded() + "\n");
    // Takes back the fixture's loopback allowance, so only the machine's configuration can permit
    // plain HTTP here.
    f.updater->setTransport({});
    f.updater->setFeedUrl(std::nullopt);
    f.publish("7", f.key.secretKey, f.key.secretKey);
    f.updater->start();
    // The archive's address is on plain HTTP too. Had it been refused, its item would have been
    // dropped and the outcome would be upToDate.
    EXPECT_EQ(f.check(false), Outcome::offered);
    EXPECT_EQ(f.offeredVersion(), "7");
}

namespace {

// The titles a report showed, in order, and its last sheet.
struct ReportWatch {
    explicit ReportWatch(UpdateCheckReport& report)
        : report(report)
    {
        // The lambda captures this, so a watch has to stay where it was built. An empty model
        // shows no sheet and adds no title.
        QObject::connect(report.presentation(), &ResultSheetPresentation::modelChanged, [this] {
            // Written with this-> because the plain name would mean the constructor's parameter,
            // which the lambda doesn't capture.
            if (const auto& model = this->report.presentation()->model())
                titles << model->title;
        });
    }
    // The first title is the checking sheet and "Update found" is only a step on the way. One
    // title, or two ending in "Update found", means the check still runs; any other later title is
    // the end.
    bool ended() const { return titles.size() > 1 && titles.last() != "Update found"; }
    UpdateCheckReport& report;
    QStringList titles;
};

} // namespace

// A check the user asks for answers in the window: "checking" at once, then how it ended, and why when it
// could not check or install.
TEST(Updater, AUserCheckSaysItIsCheckingAndHowItEnded)
{
    const QByteArray otherKey = CodeSignature::generateKeyPair().secretKey;
    struct Case {
        const char* name;
        std::function<void(Fixture&)> prepare;
        QStringList titles;
        const char* subtitle; // of the last sheet
        bool failure;
    };
    // "Update found" appears before the archive is verified, so a bad signature passes through it
    // just as a good install does. Trouble with the feed goes straight from checking to the
    // failure.
    const Case cases[] = {
        {"nothing newer", [](Fixture&) {}, {"Checking for Updates…", "You're up to date"},
         "You have the newest version of Vesk Redav.", false},
        {"a newer version", [](Fixture& f) { f.publish("7", f.key.secretKey, f.key.secretKey); },
         {"Checking for Updates…", "Update found", "Update installed"}, "Vesk Redav restarts with the new version.",
         false},
        {"no server",
         [](Fixture& f) {
             // The address is read while the server still runs. Once it has stopped, nothing
             // answers there, which must be reported as unreachable and not as an error from the
             // server.
             const QUrl gone = f.server.url("/feed.json");
             f.server.stop();
             f.updater->setFeedUrl(gone);
         },
         {"Checking for Updates…", "Could not check for updates"},
         "The update server could not be reached. Check your internet connection and try again.", true},
        {"a server error",
         [](Fixture& f) {
             f.server.route("GET", "/broken.json", [](const auto&) { return LocalHttpServer::Response{500, "", "text/plain"}; });
             f.updater->setFeedUrl(f.server.url("/broken.json"));
         },
         {"Checking for Updates…", "Could not check for updates"},
         "The update server answered with an error. Try again later.", true},
        {"not a feed", [](Fixture& f) { f.feed = "<html>maintenance</html>"; },
         {"Checking for Updates…", "Could not check for updates"}, "The update server's answer could not be read.",
         true},
        {"a bad signature", [&](Fixture& f) { f.publish("7", f.key.secretKey, otherKey); },
         {"Checking for Updates…", "Update found", "Could not install the update"},
         "The update's signature does not check, so it was not installed.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.prepare(f);
        f.updater->start();
        int windows = 0;
        UpdateCheckReport report(*f.updater, [&windows] { ++windows; });
        // Connected before the check is started, because the first sheet is shown during that
        // call.
        ReportWatch watch(report);

        report.checkForUpdates();
        EXPECT_EQ(windows, 1);
        // No events are processed between the call and this line, so the checking sheet has to be
        // there by the time checkForUpdates returns.
        ASSERT_EQ(watch.titles.value(0), "Checking for Updates…");
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.ended(); }, 10000));
        EXPECT_EQ(watch.titles, c.titles);
        EXPECT_EQ(report.presentation()->subtitle(), c.subtitle);
        EXPECT_EQ(report.presentation()->isFailure(), c.failure);
    }
}

// The sheets over the main window in English, Arabic and dark: checking, found, up to date and a failure.
TEST(Updater, TheCheckSheetsRenderInEveryLook)
{
    // Lives across all the looks and is read once at the end, so a QML warning from any scene
    // fails the test.
    QmlWarningGuard warnings;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // The dark look runs in English; only "ar" changes the language.
        KitTestEnvironment kit(look == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (look == "dark")
            AppAppearance::save(AppAppearance::dark);
        // Declared before the scene, whose window keeps a pointer to it, so it is destroyed after
        // the scene.
        ResultSheetPresentation presentation;
        KitScene scene(R"(
            import VeskRuzav.UiKit
            Window {
                id: window
                width: 800; height: 700; visible: true
                color: Theme.appBackground
                property ResultSheetPresentation presentation: null
                ResultSheetHost { anchors.fill: parent; presentation: window.presentation }
            }
        )");
        // The root is null when the QML doesn't load. Stopping here shows the QML errors in place
        // of a crash on the next line.
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("presentation", QVariant::fromValue(&presentation));
        const struct {
            const char* name;
            ResultSheetModel model;
        } sheets[] = {
            {"checking", UpdateCheckReport::checkingSheet()},
            {"found", UpdateCheckReport::foundSheet("1.7")},
            {"up-to-date", UpdateCheckReport::outcomeSheet(Outcome::upToDate, AppUpdater::FeedProblem::none)},
            {"unreachable",
             UpdateCheckReport::outcomeSheet(Outcome::feedUnavailable, AppUpdater::FeedProblem::unreachable)},
        };
        for (const auto& sheet : sheets) {
            presentation.present(sheet.model);
            // Lets the bindings and anything queued by the new model settle before the panel is
            // looked at and the picture is taken.
            QCoreApplication::processEvents();
            EXPECT_TRUE(scene.find("resultSheetPanel")->isVisible());
            if (look == "en")
                EXPECT_EQ(scene.find("resultTitle")->property("text").toString(), sheet.model.title);
            // In the dark scheme the button's title stands out from its pale accent fill.
            if (look == "dark") {
                QObject* button = scene.find("resultButton");
                EXPECT_GE(contrastRatio(button->property("foregroundColor").value<QColor>(),
                                        button->property("backgroundColor").value<QColor>()),
                          4.5);
            }
            // The name joins sheet and look, such as update-check-found-dark, so the four sheets
            // in three looks don't overwrite each other.
            saveScreen(scene.root.get(), QStringLiteral("update-check-%1-%2").arg(sheet.name, look));
        }
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}
