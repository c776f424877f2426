/*
 * Runs the data wiper against a private platform and looks at what is left afterwards. The fixture
 * hands the wiper its keychain, defaults, folders, bundle identifier and launcher, and counts the
 * two callbacks for termination and widget reset instead of acting on them. Most tests plant
 * things that must go beside near-misses that must stay, call one wipe, then check both groups.
 * The later tests need no fixture: they run the relaunch arguments through the real shell, and
 * step the event loop by hand to see when the DNS continuation and queued work run.
 */
#include "session/DataWiper.h"

#include "platform/Platform.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The parent folders are created first because QFile does not make them when it opens a file. The
// assertion returns from this helper only, so after a failed open the calling test is marked
// failed but carries on.
void makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// QFileInfo::exists follows links and is false for a link whose target is gone, so the link itself
// is asked for too. A removed entry has to fail both questions.
bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Each test gets its own platform, counters and wiper. The constructor calls services() while
// members are still being initialised, which works because everything services() reads is declared
// before `wiper`.
class DataWiperTest : public ::testing::Test {
protected:
    DataWiperTest()
        : wiper(services())
    {
    }

    // Builds a new set of services over the same fixture state on every call, so a test can change
    // one field and make a second wiper from it. The two callbacks capture the fixture, so such a
    // wiper raises the same counters.
    DataWiper::Services services()
    {
        return DataWiper::Services{
            t->keychain(),
            t->standardDefaults(),
            t->paths(),
            t->mainBundleIdentifier(),
            program,
            t->processLauncher(),
            [this] { ++terminations; },
            [this] { ++widgetResets; },
        };
    }

    // The cast is unchecked and relies on the test platform's launcher being the recording one.
    RecordingProcessLauncher& launcher() { return static_cast<RecordingProcessLauncher&>(t->processLauncher()); }

    // Looks in one of the two keychain stores: `dataProtection` picks which. A caller that wants
    // to know an item is gone altogether has to ask twice.
    bool hasItem(const QString& service, const QString& account, bool dataProtection)
    {
        KeychainQuery query = KeychainQuery::item(service, account);
        query.useDataProtection = dataProtection;
        return t->keychain().copyMatching(query) == keychain::success;
    }

    TestPlatform t;
    QString program = QStringLiteral("/opt/Vesk Redav.app/Contents/MacOS/Vesk Redav");
    int terminations = 0;
    int widgetResets = 0;
    // Has to stay the last member: its initialiser reads `t` and `program`, and its callbacks
    // reach the counters above.
    DataWiper wiper;
};

TEST_F(DataWiperTest, KeychainRemovesTheListedItemsFromBothStoresAndKeepsTheRest)
{
    // One keychain item and whether it is expected to be gone after a partial and after a full
    // wipe.
    struct Case {
        QString service;
        QString account;
        bool removedByPartial;
        bool removedByFull;
    };
    // Three groups: items both wipes remove, items only the full wipe removes (`device_id`
    // survives a partial one), and items neither touches. The last group shares the beginning of
    // its service names with removed ones, so a wipe that matched by prefix would fail here.
    const Case cases[] = {
        {"", "veskruzav.pincode.v1", true, true},
        {"com.other", "veskruzav.pincode.v1", true, true}, // the PIN record query names no service
        {"com.vesk.id.keychain", "vesk_id_access_token", true, true},
        {"com.vesk.id.keychain", "vesk_id_refresh_token", true, true},
        {"com.vesk.id.device", "vesk_id_device_role", true, true},
        {"com.vesk.id.device", "device_id", false, true},
        {"com.quorle.veskruzav.uninstallProtection", "state", false, true},
        {"com.quorle.osx.veskruzav", "anything", false, true},
        {"com.quorle.veskruzav.uninstall", "state", false, false},
        {"com.quorle.veskruzav.pincode", "attempts", false, false},
        {"com.quorle.veskruzav.emergencyPass", "2026-12-16", false, false},
        {"com.quorle.veskruzav.safeinternet", "allowance", false, false},
        {"com.quorle.veskruzav.device-record", "id", false, false},
    };

    // The partial wipe runs first and the full one second on the same keychain, with every item
    // planted again before each.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "partial");
        for (const Case& c : cases) {
            for (const bool dataProtection : {true, false}) {
                KeychainQuery item = KeychainQuery::item(c.service, c.account);
                item.useDataProtection = dataProtection;
                item.data = QByteArray("secret");
                // Items the partial wipe kept are still there when the full pass plants them
                // again, so each is cleared first. The result is ignored because on the first pass
                // there is nothing to clear.
                t->keychain().remove(item);
                ASSERT_EQ(t->keychain().add(item), keychain::success);
            }
        }

        wiper.wipeKeychain(full);

        for (const Case& c : cases) {
            SCOPED_TRACE((c.service + " / " + c.account).toStdString());
            const bool removed = full ? c.removedByFull : c.removedByPartial;
            // Both stores must agree: an item removed from one and left in the other fails one of
            // these two lines.
            EXPECT_EQ(hasItem(c.service, c.account, true), !removed);
            EXPECT_EQ(hasItem(c.service, c.account, false), !removed);
        }
    }
}

TEST_F(DataWiperTest, WipeAllRemovesFilesAndTheDefaultsDomainAndLeavesEverythingElse)
{
    const QString support = t->paths().applicationSupport();
    const QString caches = t->paths().caches();
    const QString library = t->paths().library();
    const QString bundleId = t->mainBundleIdentifier();
    // The bundle identifier appears as a folder under application support, caches and
    // HTTPStorages, and once as the stem of a cookie file that lies beside its folder.
    const QStringList removed{
        support + "/VeskRuzav/usage/2026-12-16.json",
        support + "/VeskRuzav/Habits/habits.sqlite",
        support + "/VeskRuzav/Habits/habits.sqlite-wal",
        support + "/" + bundleId + "/state.json",
        caches + "/" + bundleId + "/cache.db",
        library + "/HTTPStorages/" + bundleId + "/httpstorage.sqlite",
        library + "/HTTPStorages/" + bundleId + ".binarycookies",
        library + "/Containers/com.quorle.veskruzav/Data/x",
    };
    // These are neighbours of the removed entries. `com.quorle.veskruzav.other` begins with the
    // name of a removed container, so only a match on the whole name leaves it alone.
    const QStringList kept{
        support + "/Other App/data",
        support + "/default.store.backup",
        // The application data folder is shared by every program: a store of this name is another's.
        support + "/default.store",
        support + "/default.store-shm",
        support + "/default.store-wal",
        caches + "/other.bundle/cache.db",
        library + "/HTTPStorages/other.bundle",
        library + "/Containers/com.quorle.veskruzav.other/x",
    };
    for (const QString& path : removed + kept)
        makeFile(path);
    t->standardDefaults().set("hasCompletedOnboarding", true);
    t->defaults("com.other.domain").set("key", 1);
    // The path is taken and the file's presence asserted before the wipe; otherwise its absence
    // afterwards would prove nothing.
    const QString standardFile = t->standardDefaults().filePath();
    ASSERT_TRUE(QFileInfo::exists(standardFile));

    wiper.wipeAll(true);

    for (const QString& path : removed)
        EXPECT_FALSE(exists(path)) << path.toStdString();
    // The files above could be gone with empty folders left behind, so the folders are checked
    // themselves.
    EXPECT_FALSE(exists(support + "/VeskRuzav"));
    EXPECT_FALSE(exists(caches + "/" + bundleId));
    for (const QString& path : kept)
        EXPECT_TRUE(exists(path)) << path.toStdString();
    EXPECT_TRUE(QDir(support).exists());
    EXPECT_TRUE(QDir(caches).exists());

    EXPECT_FALSE(QFileInfo::exists(standardFile));
    EXPECT_TRUE(t->standardDefaults().keys().isEmpty());
    EXPECT_EQ(t->defaults("com.other.domain").integer("key"), 1);
    // wipeAll resets the widget inputs once but neither relaunches nor terminates; those two steps
    // belong to wipeAndRelaunch.
    EXPECT_EQ(widgetResets, 1);
    EXPECT_TRUE(launcher().launches().isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(DataWiperTest, LinksAreRemovedAsLinksAndNeverLeadTheWipeOutsideItsFolders)
{
    const QString support = t->paths().applicationSupport();
    const QString library = t->paths().library();
    const QString bundleId = t->mainBundleIdentifier();
    const QString outside = t.root() + "/outside";
    makeFile(outside + "/precious");
    // This is where library/HTTPStorages/<bundle id> leads once HTTPStorages is a link to
    // `outside`, so a wipe that followed the link would delete it.
    makeFile(outside + "/" + bundleId + "/precious");
    // The folders that will hold the links must exist, since QFile::link creates only the link.
    QDir().mkpath(support);
    QDir().mkpath(library);
    // The application's folder is a link: the link goes, what it points to stays.
    ASSERT_TRUE(QFile::link(outside, support + "/VeskRuzav"));
    // A folder on the way is a link elsewhere: the item really lies outside and stays.
    ASSERT_TRUE(QFile::link(outside, library + "/HTTPStorages"));

    wiper.wipeFiles();

    // The target folder still exists, so this can be false only if the link itself was removed.
    EXPECT_FALSE(exists(support + "/VeskRuzav"));
    EXPECT_TRUE(exists(outside + "/precious"));
    EXPECT_TRUE(exists(outside + "/" + bundleId + "/precious"));
}

TEST_F(DataWiperTest, MissingItemsAreSkippedAndTheWidgetInputsStillReset)
{
    // Nothing was planted, so the entries to wipe are absent; the reset callback must run all the
    // same.
    wiper.wipeFiles();
    EXPECT_EQ(widgetResets, 1);
}

// A path is folder + "/" + identifier, so an empty identifier or "." names the caches folder
// itself, ".." names its parent, and "../../.." climbs further. Removing any of these would take
// other programs' data along.
TEST_F(DataWiperTest, BundleIdentifiersThatNameNoSingleEntryNeverRemoveTheirParentFolders)
{
    const QString support = t->paths().applicationSupport();
    const QString caches = t->paths().caches();
    const QString library = t->paths().library();
    const QStringList kept{
        support + "/Other App/data",
        caches + "/other.bundle/cache.db",
        library + "/HTTPStorages/other.bundle",
        t.root() + "/outside/precious",
    };
    for (const QString& path : kept)
        makeFile(path);

    for (const QString& bundleId : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../../..")}) {
        SCOPED_TRACE(bundleId.toStdString());
        // Only the identifier differs from the fixture's services, and a separate wiper is built
        // for each value. The files are planted once, before the loop, so damage done by one
        // identifier also shows in the later passes.
        DataWiper::Services s = services();
        s.bundleIdentifier = bundleId;
        DataWiper(s).wipeFiles();
        for (const QString& path : kept)
            EXPECT_TRUE(exists(path)) << path.toStdString();
    }
}

TEST_F(DataWiperTest, WipeAndRelaunchStartsTheProgramThroughTheShellAsOneArgument)
{
    t->keychain().add(KeychainQuery::item("com.vesk.id.device", "device_id"));
    t->keychain().add(KeychainQuery::item("com.vesk.id.keychain", "vesk_id_access_token"));
    t->standardDefaults().set("FCMToken", "abc");

    wiper.wipeAndRelaunch();

    // The device id stays while the access token goes, the same split as the partial column of the
    // keychain table: a relaunch does not use the full keychain wipe.
    EXPECT_EQ(t->keychain().copyMatching(KeychainQuery::item("com.vesk.id.device", "device_id")), keychain::success);
    EXPECT_EQ(t->keychain().copyMatching(KeychainQuery::item("com.vesk.id.keychain", "vesk_id_access_token")),
              keychain::itemNotFound);
    EXPECT_FALSE(t->standardDefaults().contains("FCMToken"));
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(launcher().launches().size(), 1);
    const RecordingProcessLauncher::Launch launch = launcher().launches().first();
    EXPECT_EQ(launch.program, "/bin/sh");
    EXPECT_EQ(launch.arguments, DataWiper::relaunchArguments(program));
    // The path contains a space and is still a single, unquoted last argument.
    EXPECT_EQ(launch.arguments.last(), program);

    // A refused start changes nothing for the caller: the application still terminates.
    launcher().setRefusing(true);
    wiper.wipeAndRelaunch();
    EXPECT_EQ(terminations, 2);
}

TEST(DataWiperRelaunch, TheShellHandsOverAnyPathUnchanged)
{
    // The real shell, with `exec` of the command replaced by a print of its argument and no wait.
    for (const QString& path : {QStringLiteral("/Applications/Vesk Redav.app/Contents/MacOS/Vesk Redav"),
                                QStringLiteral("/tmp/it's \"quoted\" $HOME `id` ;ls"), QStringLiteral("/a/$(echo x)\\n*")}) {
        QStringList arguments = DataWiper::relaunchArguments(path);
        ASSERT_EQ(arguments.size(), 4);
        // Index 1 holds the script text. The path must not be written into it, because the shell
        // would then expand its quotes, `$HOME` and backquotes; it travels as a separate argument
        // instead.
        ASSERT_FALSE(arguments[1].contains(path));
        // The search text has to match the script word for word, or nothing is replaced and the
        // shell tries to run the path. `printf %s` adds no newline, so the output can be compared
        // with the path exactly.
        arguments[1].replace("sleep 3; exec", "printf %s");
        QProcess shell;
        shell.start("/bin/sh", arguments);
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), path);
    }
}

TEST(DataWiperDns, TheContinuationRunsOnceAfterTheRemovalOrAtOnce)
{
    TestPlatform t;
    SimulatedDnsSettingsManager& manager = t->simulatedDnsSettingsManager();

    // Without settings: at once, nothing removed.
    int runs = 0;
    DataWiper::removeDNSSettings(manager, [&] { ++runs; });
    // No events were processed, so the continuation ran inside the call itself.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(manager.callCount(SimulatedDnsSettingsManager::Operation::remove), 0);

    // With settings: only in the removal's completion, whatever its outcome.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "removal fails" : "removal succeeds");
        // Needed in each pass, because the successful removal of the first one leaves nothing
        // stored for the second.
        manager.setDnsSettings(DnsOverHttpsSettings{{}, QUrl("https://dns.example/dns-query")});
        bool saved = false;
        manager.saveToPreferences([&](auto) { saved = true; });
        QCoreApplication::processEvents();
        // The save completes through the event loop and writes to a local of this pass, so it must
        // have finished before the test goes on.
        ASSERT_TRUE(saved);
        ASSERT_TRUE(manager.stored().has_value());
        if (failing)
            manager.failNext(SimulatedDnsSettingsManager::Operation::remove,
                             {dnsSettingsErrors::managerDomain, dnsSettingsErrors::configurationCannotBeRemoved, "no"});

        runs = 0;
        // Starts as true so that the succeeding case passes only if the continuation ran after the
        // removal. In the failing case the run count is what proves it ran.
        bool storedWhenRun = true;
        StdoutCapture console;
        DataWiper::removeDNSConfigurationThen(manager, [&] {
            ++runs;
            storedWhenRun = manager.stored().has_value();
        });
        EXPECT_EQ(runs, 0);
        // The second pass picks up work queued by the first, and would also show a continuation
        // that ran twice.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(storedWhenRun, failing);
        // A refused removal (a lock holds) is said, not passed over in silence.
        EXPECT_EQ(console.finish(), failing ? QStringLiteral("[DataWiper] Safe Internet stays on: the DNS configuration "
                                                             "was not removed (no)\n")
                                            : QString());
    }
}

// Even when called from the main thread the work is not run inline: the count stays 0 until events
// are processed.
TEST(RunOnMainActor, QueuesTheWorkToTheEventLoop)
{
    int runs = 0;
    runOnMainActor([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

} // namespace
