/*
 * Drives the view model behind a parent's control screen for one child device, with a recording
 * repository, a hand-moved clock and an in-memory PIN store in place of the real ones. Edits reach
 * it in two ways: awaitable methods that change the published lists at once, write, then reload or
 * roll back, and request methods that first check plain input and may wait at the PIN gate. Many
 * tests hold a repository call to inspect the state in flight, then release it and compare the
 * model with the stored rows. Scripted outcomes tell a refusal (the service says no) from a
 * failure (the request throws). Most cases are tables run on a new rig per case, so no state
 * passes between them.
 */
#include "parental/ChildDeviceControlViewModel.h"

#include "RecordingRestrictionRepository.h"

#include "backend/GraphQLError.h"
#include "backend/URLError.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "parental/ParentalErrors.h"
#include "platform/Clock.h"
#include "platform/MemoryKeychain.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using Outcome = RecordingRestrictionRepository::Outcome;
using R = RecordingRestrictionRepository;

const QString youtube = QStringLiteral("com.google.android.youtube");
const QString whatsappBusiness = QStringLiteral("com.whatsapp.w4b");
const QString game = QStringLiteral("com.example.game");
const QString chat = QStringLiteral("com.example.chat");

// The id is fixed because the repository records it: the expected call texts such as
// "toggleFeature device-1 mindful_pause on" contain it. Only the type and the installed
// applications vary, the two inputs the installed-app check depends on.
ChildDevice device(DeviceType type, QList<InstalledApp> apps = {})
{
    ChildDevice made;
    made.id = QStringLiteral("device-1");
    made.uniqueDeviceId = QStringLiteral("U1");
    made.deviceName = QStringLiteral("Tablet");
    made.deviceType = type;
    made.childUserName = QStringLiteral("Sam");
    made.installedApps = std::move(apps);
    return made;
}

// Renders each item as its value plus ":limit" or ":block". One package can hold both kinds at
// once, so comparing package names alone would not show which of the two was kept or removed.
// Order is kept, and several tests rely on it.
QStringList values(const QList<RestrictedItem>& items)
{
    QStringList list;
    for (const RestrictedItem& item : items)
        list << item.value + (item.isUsageLimit() ? QStringLiteral(":limit") : QStringLiteral(":block"));
    return list;
}

// Everything the view model needs, wired together. The model takes references or pointers to the
// repository, clock and gate, so it is declared last: it is built after them and destroyed before
// them. Moving it up would leave it holding objects that do not exist yet.
struct Rig {
    explicit Rig(DeviceType type = DeviceType::android, QList<InstalledApp> apps = {})
        : model(device(type, std::move(apps)), repository, &clock, &gate)
    {
    }

    // Blocks until the task ends while events keep being processed. Do not use it on an edit whose
    // repository call is held, as nothing would release the call; such tests keep the task,
    // release, and then wait.
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }
    void load() { run(model.loadRestrictions()); }
    // A missing message becomes an empty string, so comparing with "" checks that there is no
    // error.
    QString error() const { return model.errorMessage().value_or(QString()); }
    QString success() const { return model.successMessage().value_or(QString()); }

    platform::ManualClock clock;
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
    PinGate gate{&pins};
    R repository;
    ChildDeviceControlViewModel model;
};

// ---- Errors ---------------------------------------------------------------------------------------

TEST(ParentalErrors, ACancellationIsKnownByItsTypeNeverByItsWords)
{
    // An error paired with the verdict expected from isCancellation. The two cases that merely
    // mention cancelling in their text expect false, as does a null exception pointer, which must
    // be accepted without being rethrown.
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool cancellation;
    };
    const Case cases[] = {
        {"cancelled request", std::make_exception_ptr(URLError(URLError::Code::cancelled)), true},
        {"timed out", std::make_exception_ptr(URLError(URLError::Code::timedOut)), false},
        {"server says cancelled",
         std::make_exception_ptr(GraphQLError::graphQLError(QStringLiteral("Request cancelled"))), false},
        {"plain error says canceled", std::make_exception_ptr(std::runtime_error("operation canceled")), false},
        {"no error", std::exception_ptr(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCancellation(c.error), c.cancellation) << c.name;
    // The description is the text shown to the user: an unauthorized error becomes a sign-in
    // prompt, while an HTTP error keeps its status code.
    EXPECT_EQ(parentalErrorDescription(std::make_exception_ptr(GraphQLError::unauthorized())),
              "Please sign in to continue");
    EXPECT_EQ(parentalErrorDescription(std::make_exception_ptr(GraphQLError::httpError(502))), "HTTP error: 502");
}

// ---- Derivation -----------------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, DerivesFeatureStatesAndListsFromTheRows)
{
    // Rows as the service would return them, with what the model should derive. States lists only
    // the features a case is about; both item lists are compared in full, so an unexpected extra
    // entry fails.
    struct Case {
        const char* name;
        QList<Restriction> rows;
        QHash<QString, bool> states; // expected entries (others unchecked)
        QStringList apps;
        QStringList urls;
    };
    // A site item has no mode, duration or start; its type alone separates it from an application
    // item in the same kind of list.
    const auto web = [](const QString& id, const QString& host) {
        return R::item(id, host, std::nullopt, std::nullopt, std::nullopt, RestrictedItemType::web);
    };
    // An application feature such as block_youtube_app is on when its package is blocked in
    // custom_app_blocker and that row is enabled; the feature's own row does not decide. Mode
    // always with a duration of 30 is a daily limit and so no block, while mode quick with 15 is a
    // block. With two custom_app_blocker rows, off with game and then on with chat, the state is
    // on from the second row but the list shows game from the first.
    const Case cases[] = {
        {"own row on but no application blocker",
         {R::restriction("block_youtube_app", true)},
         {{"block_youtube_app", false}},
         {},
         {}},
        {"package blocked, own row off",
         {R::restriction("block_youtube_app", false),
          R::restriction("custom_app_blocker", true, {R::item("a", youtube, BlockingMode::always)})},
         {{"block_youtube_app", true}, {"custom_app_blocker", true}},
         {youtube + ":block"},
         {}},
        {"package blocked, application blocker switched off keeping it",
         {R::restriction("block_youtube_app", true),
          R::restriction("custom_app_blocker", false, {R::item("a", youtube, BlockingMode::always)})},
         {{"block_youtube_app", false}, {"custom_app_blocker", false}},
         {youtube + ":block"},
         {}},
        {"a daily limit is no block",
         {R::restriction("custom_app_blocker", true, {R::item("a", youtube, BlockingMode::always, 30)})},
         {{"block_youtube_app", false}},
         {youtube + ":limit"},
         {}},
        {"any package of a whole-application feature",
         {R::restriction("custom_app_blocker", true, {R::item("a", whatsappBusiness, BlockingMode::quick, 15)})},
         {{"block_whatsapp_app", true}},
         {whatsappBusiness + ":block"},
         {}},
        {"later row wins the state, first blocker wins the lists",
         {R::restriction("custom_app_blocker", false, {R::item("a", game, BlockingMode::always)}),
          R::restriction("custom_app_blocker", true, {R::item("b", chat, BlockingMode::always)}),
          R::restriction("custom_site_blocking", true, {web("w1", "a.example")}),
          R::restriction("custom_site_blocking", true, {web("w2", "b.example")})},
         {{"custom_app_blocker", true}},
         {game + ":block"},
         {"a.example"}},
        {"absent isEnable is off; stray item types ignored",
         {R::restriction("dns_change_prevention", std::nullopt),
          R::restriction("custom_app_blocker", std::nullopt,
                         {web("w", "c.example"), R::item("a", game, BlockingMode::always)}),
          R::restriction("custom_site_blocking", true,
                         {R::item("b", chat, BlockingMode::always), web("w3", "d.example")})},
         {{"dns_change_prevention", false}, {"custom_app_blocker", false}},
         {game + ":block"},
         {"d.example"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.repository.rows = c.rows;
        rig.load();
        for (auto it = c.states.cbegin(); it != c.states.cend(); ++it)
            EXPECT_EQ(rig.model.isFeatureEnabled(it.key()), it.value()) << c.name << " " << it.key().toStdString();
        EXPECT_EQ(values(rig.model.blockedApps()), c.apps) << c.name;
        EXPECT_EQ(rig.model.blockedUrls(), c.urls) << c.name;
        // A feature name that occurs in no row reads as off rather than as an error.
        EXPECT_FALSE(rig.model.isFeatureEnabled(QStringLiteral("no_such_feature"))) << c.name;
    }
}

// ---- Loading --------------------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, ANewerLoadDropsWhatAnOlderOneBrings)
{
    // The late answer is tried both as different rows and as an error, since either could
    // overwrite the newer result: one through the lists, the other through the error message.
    for (const bool olderFails : {false, true}) {
        Rig rig;
        rig.repository.hold(QStringLiteral("fetchRestrictions"));
        // QCoro tasks start running when called, so this load has already reached the held fetch
        // and is parked there when the next line runs. The newer load then overtakes it.
        QCoro::Task<void> older = rig.model.loadRestrictions();
        rig.repository.rows = {R::restriction("custom_app_blocker", true, {R::item("b", chat, BlockingMode::always)})};
        rig.load();
        EXPECT_FALSE(rig.model.isLoading());
        // The older request comes back last, with other rows or an error.
        rig.repository.rows = {R::restriction("custom_app_blocker", true, {R::item("a", game, BlockingMode::always)})};
        if (olderFails)
            rig.repository.script(QStringLiteral("fetchRestrictions"), Outcome::fail);
        // The assertion matters because waiting for a load that is still parked would not return.
        // After the release the older load brings game or a failure, yet the list must still read
        // chat, the result of the newer load.
        ASSERT_TRUE(rig.repository.release(QStringLiteral("fetchRestrictions")));
        QCoro::waitFor(std::move(older));
        EXPECT_EQ(values(rig.model.blockedApps()), QStringList{chat + ":block"}) << olderFails;
        EXPECT_FALSE(rig.model.errorMessage()) << olderFails;
        EXPECT_FALSE(rig.model.isLoading()) << olderFails;
    }
}

// Whoever hears that the first load has ended finds the restrictions loaded already.
TEST(ChildDeviceControlViewModel, TheEndOfTheFirstLoadIsToldWithTheRestrictionsLoaded)
{
    Rig rig;
    rig.repository.rows = {R::restriction("custom_app_blocker", true, {R::item("b", chat, BlockingMode::always)})};
    // Takes one reading of hasLoadedRestrictions at each moment loading turns off. If the model
    // announced the end before setting its loaded flag, the first reading would be false. The
    // second load checks that the flag stays set.
    QList<bool> loadedWhenEnded;
    QObject::connect(&rig.model, &ChildDeviceControlViewModel::isLoadingChanged, [&] {
        if (!rig.model.isLoading())
            loadedWhenEnded << rig.model.hasLoadedRestrictions();
    });
    rig.load();
    rig.load();
    EXPECT_EQ(loadedWhenEnded, (QList<bool>{true, true}));
}

TEST(ChildDeviceControlViewModel, AFailedLoadShowsTheDescriptionUnlessItWasCancelledAndKeepsTheState)
{
    // The two outcomes differ only in the type of the error. A real failure shows its message even
    // though that message contains "cancelled"; a cancellation leaves the error empty.
    struct Case {
        Outcome outcome;
        std::optional<QString> error;
    };
    // The service's message mentions cancelling: it is still a failure to show.
    const Case cases[] = {{Outcome::fail, QStringLiteral("The request was cancelled by the server")},
                          {Outcome::cancel, std::nullopt}};
    for (const Case& c : cases) {
        Rig rig;
        rig.repository.rows = {R::restriction("custom_site_blocking", true,
                                              {R::item("w", "a.example", std::nullopt, std::nullopt, std::nullopt,
                                                       RestrictedItemType::web)})};
        rig.load();
        rig.repository.script(QStringLiteral("fetchRestrictions"), c.outcome);
        // The second load meets the scripted outcome after a good first one, so there is something
        // to lose: the site list and the switch must still show what the first load brought.
        rig.load();
        EXPECT_EQ(rig.model.errorMessage(), c.error);
        EXPECT_EQ(rig.model.blockedUrls(), QStringList{"a.example"});
        EXPECT_TRUE(rig.model.isFeatureEnabled(QStringLiteral("custom_site_blocking")));
        EXPECT_FALSE(rig.model.isLoading());
    }
}

// ---- Feature switches -----------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, TheInstalledAppCheckRefusesOnlyOnAnAndroidChild)
{
    // Refused says whether the request is stopped locally, before any repository call. Of the
    // device types listed, only Android without the package is.
    struct Case {
        DeviceType type;
        QList<InstalledApp> apps;
        bool refused;
    };
    const Case cases[] = {
        {DeviceType::android, {}, true},
        {DeviceType::android, {{youtube, "YouTube", true}}, false},
        {DeviceType::mac, {}, false},
        {DeviceType::ios, {}, false},
        {DeviceType::web, {}, false},
        {DeviceType::desktop, {}, false},
    };
    for (const Case& c : cases) {
        Rig rig(c.type, c.apps);
        const QString feature = QStringLiteral("block_youtube_app");
        // A refused switch is shown as on for a moment and then goes back by a timer on the
        // injected clock. At 99 ms it is still on; one more millisecond makes 100 and turns it
        // off. The clock moves only by hand, so the test does not wait and the boundary is exact.
        rig.run(rig.model.toggleFeature(feature, true));
        const std::string name = deviceTypeRawValue(c.type).toStdString();
        if (c.refused) {
            EXPECT_EQ(rig.error(), "The app is not installed on the child device") << name;
            EXPECT_TRUE(rig.model.isFeatureEnabled(feature)) << name;
            rig.clock.advance(std::chrono::milliseconds(99));
            EXPECT_TRUE(rig.model.isFeatureEnabled(feature)) << name;
            rig.clock.advance(std::chrono::milliseconds(1));
            EXPECT_FALSE(rig.model.isFeatureEnabled(feature)) << name;
            // No call and no syncing state: the refusal is decided from the installed list the
            // model was given, without asking the service.
            EXPECT_TRUE(rig.repository.calls.isEmpty()) << name;
            EXPECT_FALSE(rig.model.isSyncing()) << name;
        } else {
            EXPECT_EQ(rig.repository.calls, QStringList{"toggleAppBlocking device-1 block_youtube_app on"}) << name;
            EXPECT_TRUE(rig.model.isFeatureEnabled(feature)) << name;
            EXPECT_EQ(rig.success(), "Feature enabled") << name;
        }
    }
    // WhatsApp comes in two packages: a child with only the second one has the application.
    Rig business(DeviceType::android, {{whatsappBusiness, "WhatsApp Business", false}});
    business.run(business.model.toggleFeature(QStringLiteral("block_whatsapp_app"), true));
    EXPECT_EQ(business.repository.calls, QStringList{"toggleAppBlocking device-1 block_whatsapp_app on"});

    // Switching off never asks whether the application is there.
    Rig off(DeviceType::android);
    off.run(off.model.toggleFeature(QStringLiteral("block_youtube_app"), false));
    EXPECT_EQ(off.repository.calls, QStringList{"toggleAppBlocking device-1 block_youtube_app off"});
}

TEST(ChildDeviceControlViewModel, ASwitchShowsAtOnceAndGoesBackWhenRefusedOrFailed)
{
    // Call is the full text the repository should record. Its first word is also the name of the
    // operation to hold and script, so one field drives both the setup and the check. An empty
    // outcome means the write succeeds.
    struct Case {
        const char* feature;
        bool enabled;
        std::optional<Outcome> outcome;
        const char* call;
    };
    // The feature decides which repository operation is used: dns_change_prevention goes through
    // setFeatureEnabled, mindful_pause through toggleFeature and block_facebook_app through
    // toggleAppBlocking. Sending a feature through a different one fails the recorded call check.
    const Case cases[] = {
        {"dns_change_prevention", true, std::nullopt, "setFeatureEnabled device-1 dns_change_prevention on"},
        {"dns_change_prevention", false, std::nullopt, "setFeatureEnabled device-1 dns_change_prevention off"},
        {"mindful_pause", true, Outcome::refuse, "toggleFeature device-1 mindful_pause on"},
        {"block_facebook_app", false, Outcome::fail, "toggleAppBlocking device-1 block_facebook_app off"},
    };
    for (const Case& c : cases) {
        Rig rig(DeviceType::mac);
        const QString feature = QString::fromLatin1(c.feature);
        const QString operation = QString::fromLatin1(c.call).section(QLatin1Char(' '), 0, 0);
        if (c.outcome)
            rig.repository.script(operation, *c.outcome);
        // Holding the call freezes the edit between its immediate display and its answer. Without
        // the hold the task could finish before the checks below, and they would see the final
        // state instead.
        rig.repository.hold(operation);
        QCoro::Task<void> toggle = rig.model.toggleFeature(feature, c.enabled);
        EXPECT_EQ(rig.model.isFeatureEnabled(feature), c.enabled) << c.call;
        EXPECT_TRUE(rig.model.isSyncing()) << c.call;
        rig.repository.release(operation);
        QCoro::waitFor(std::move(toggle));
        EXPECT_EQ(rig.repository.calls, QStringList{QString::fromLatin1(c.call)});
        EXPECT_FALSE(rig.model.isSyncing()) << c.call;
        if (!c.outcome) {
            EXPECT_EQ(rig.model.isFeatureEnabled(feature), c.enabled) << c.call;
            EXPECT_EQ(rig.success(), c.enabled ? "Feature enabled" : "Feature disabled") << c.call;
        } else {
            // Rolling back gives the opposite of the requested value. In the last case the request
            // is off and fails, so the feature reads on afterwards although no row was loaded in
            // this test.
            EXPECT_EQ(rig.model.isFeatureEnabled(feature), !c.enabled) << c.call;
            EXPECT_EQ(rig.error(), *c.outcome == Outcome::refuse ? "Failed to update feature"
                                                                 : "The request was cancelled by the server")
                << c.call;
        }
        // A switch is not followed by a reload.
        EXPECT_EQ(rig.repository.count(QStringLiteral("fetchRestrictions")), 0) << c.call;
    }
}

// ---- Edits ----------------------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, EveryEditShowsAtOnceReportsAndUndoesWhenRefusedOrFailed)
{
    const auto web = [](const QString& host) {
        return R::item("w-" + host, host, std::nullopt, std::nullopt, std::nullopt, RestrictedItemType::web);
    };
    // The blocker row holds one block (game) and one limit of 60 minutes (chat), and both switches
    // are on. As each feature is already enabled, the edits below need no separate switch write
    // before the one that is held.
    const QList<Restriction> start{
        R::restriction("custom_site_blocking", true, {web("a.example")}),
        R::restriction("custom_app_blocker", true,
                       {R::item("b1", game, BlockingMode::always), R::item("l1", chat, BlockingMode::always, 60)}),
        R::restriction("usage_limit_blocker", true)};
    // Operation names the repository call to hold and script for this edit. Success and refusal
    // are the messages for the two answers the service can give; a failed request shows the
    // error's own description instead.
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(ChildDeviceControlViewModel&)> edit;
        const char* operation;
        // What the published lists show while the write runs, and after a stored write and reload.
        QStringList pending;
        QStringList stored;
        const char* success;
        const char* refusal;
    };
    const auto apps = [](ChildDeviceControlViewModel& m) { return values(m.blockedApps()); };
    const auto urls = [](ChildDeviceControlViewModel& m) { return m.blockedUrls(); };
    // Pairs a case with the published list it affects, sites or applications, so the shared loop
    // can read the right one.
    struct Listed {
        Case c;
        std::function<QStringList(ChildDeviceControlViewModel&)> list;
    };
    const QStringList before{game + ":block", chat + ":limit"};
    // The schedule case shows the order rule. The list starts as game:block, chat:limit and looks
    // the same while the write runs. The stored edit takes game out and appends its new item, so
    // after the reload it reads chat:limit, game:block. Setting chat's limit to 30 changes no
    // text, as the minutes are not part of the rendered value. The added site is given with blanks
    // and a newline, which must be gone from both lists.
    const Listed cases[] = {
        {{"add url", [](auto& m) { return m.addBlockedUrl(QStringLiteral("  b.example\n")); }, "addBlockedUrl",
          {"a.example", "b.example"}, {"a.example", "b.example"}, "URL added to blocked list", "Failed to add URL"},
         urls},
        {{"remove url", [](auto& m) { return m.removeBlockedUrl(QStringLiteral("a.example")); },
          "updateRestrictionItems", {}, {}, "URL removed from blocked list", "Failed to remove URL"},
         urls},
        {{"quick block", [](auto& m) { return m.blockApp(QStringLiteral("com.example.new"), BlockingMode::quick, 15); },
          "updateRestrictionItems", before + QStringList{"com.example.new:block"},
          before + QStringList{"com.example.new:block"}, "App blocked successfully", "Failed to block app"},
         apps},
        {{"schedule", [](auto& m) {
              BlockSchedule schedule;
              schedule.startTime = QStringLiteral("08:00");
              schedule.endTime = QStringLiteral("15:00");
              schedule.daysOfWeek = {DayOfWeek::monday};
              schedule.isEnabled = true;
              return m.updateAppSchedules(game, {schedule});
          },
          "updateRestrictionItems", before, {chat + ":limit", game + ":block"}, "Schedule updated successfully",
          "Failed to update schedule"},
         apps},
        {{"unblock", [](auto& m) { return m.unblockApp(game); }, "updateRestrictionItems", {chat + ":limit"},
          {chat + ":limit"}, "App unblocked successfully", "Failed to unblock app"},
         apps},
        {{"set limit", [](auto& m) { return m.setUsageLimit(InstalledApp{chat, "Chat", false}, 30); },
          "updateRestrictionItems", before, {game + ":block", chat + ":limit"}, "Set 30m/day limit for Chat",
          "Failed to set usage limit"},
         apps},
        {{"remove limit", [](auto& m) { return m.removeUsageLimit(chat); }, "updateRestrictionItems",
          {game + ":block"}, {game + ":block"}, "Usage limit removed", "Failed to remove usage limit"},
         apps},
    };
    for (const Listed& listed : cases) {
        const Case& c = listed.c;
        // The empty optional is the successful run, so the seven edits give 21 runs in total, each
        // from the same starting rows.
        for (const std::optional<Outcome> outcome : {std::optional<Outcome>(), std::optional<Outcome>(Outcome::refuse),
                                                     std::optional<Outcome>(Outcome::fail)}) {
            Rig rig;
            rig.repository.rows = start;
            rig.load();
            const QStringList original = listed.list(rig.model);
            // Copied before the edit so the repository itself can be checked after a refusal or
            // failure, not just the lists the model shows.
            const QList<Restriction> rowsBefore = rig.repository.rows;
            const QString operation = QString::fromLatin1(c.operation);
            if (outcome)
                rig.repository.script(operation, *outcome);
            rig.repository.hold(operation);
            QCoro::Task<void> edit = c.edit(rig.model);
            const std::string name =
                std::string(c.name) + (outcome ? (*outcome == Outcome::refuse ? " refused" : " failed") : "");
            EXPECT_TRUE(rig.model.isSyncing()) << name;
            EXPECT_EQ(listed.list(rig.model), c.pending) << name;
            ASSERT_TRUE(rig.repository.release(operation)) << name;
            QCoro::waitFor(std::move(edit));
            EXPECT_FALSE(rig.model.isSyncing()) << name;
            // The first load counts as one. A successful write adds a reload, giving 2. A refusal
            // also reloads and gives 2, while a failed request gives 1 because the model goes back
            // to its own earlier state.
            const int loads = rig.repository.count(QStringLiteral("fetchRestrictions"));
            if (!outcome) {
                EXPECT_EQ(rig.success(), c.success) << name;
                EXPECT_FALSE(rig.model.errorMessage()) << name;
                EXPECT_EQ(listed.list(rig.model), c.stored) << name;
                EXPECT_EQ(loads, 2) << name;
            } else {
                EXPECT_EQ(listed.list(rig.model), original) << name;
                EXPECT_EQ(rig.repository.rows, rowsBefore) << name;
                EXPECT_EQ(rig.error(), *outcome == Outcome::refuse ? QString::fromLatin1(c.refusal)
                                                                   : "The request was cancelled by the server")
                    << name;
                // A refused write still reloads; a failed request does not.
                EXPECT_EQ(loads, *outcome == Outcome::refuse ? 2 : 1) << name;
            }
        }
    }
}

TEST(ChildDeviceControlViewModel, ALimitAndABlockOfTheSameAppLiveSideBySide)
{
    Rig rig;
    // Starts with the limit only. The steps that follow build on one another, so the stored items
    // after one step are the precondition of the next.
    rig.repository.rows = {
        R::restriction("custom_app_blocker", true, {R::item("l1", chat, BlockingMode::always, 60)}),
        R::restriction("usage_limit_blocker", true)};
    rig.load();

    // A block beside the limit is allowed.
    rig.run(rig.model.blockApp(chat, BlockingMode::always, std::nullopt));
    EXPECT_EQ(values(rig.repository.items("custom_app_blocker")), (QStringList{chat + ":limit", chat + ":block"}));
    EXPECT_EQ(rig.success(), "App blocked successfully");

    // A second block is refused; nothing is sent.
    const int writes = rig.repository.writes;
    rig.run(rig.model.blockApp(chat, BlockingMode::quick, 15));
    EXPECT_EQ(rig.error(), "App is already blocked");
    EXPECT_EQ(rig.repository.writes, writes);
    EXPECT_FALSE(rig.model.isSyncing());

    // The limit listed beside the block is changed as any other, set anew or updated.
    const auto stored = [&] {
        QStringList list;
        for (const RestrictedItem& item : rig.repository.items("custom_app_blocker"))
            list << item.value + ":" + QString::number(item.duration.value_or(0));
        list.sort();
        return list;
    };
    // The chat package has both a block and a limit at this point. Because a limit already exists,
    // setting it to 90 is a change and is allowed despite the block; only the limit item may
    // differ afterwards, leaving 0 and 90.
    rig.run(rig.model.setUsageLimit(InstalledApp{chat, "Chat", false}, 90));
    EXPECT_EQ(rig.error(), "");
    EXPECT_EQ(stored(), (QStringList{chat + ":0", chat + ":90"}));
    rig.run(rig.model.updateUsageLimit(chat, 20));
    EXPECT_EQ(rig.error(), "");
    EXPECT_EQ(stored(), (QStringList{chat + ":0", chat + ":20"}));

    // Unblocking takes the block only; removing the limit takes the limit only.
    rig.run(rig.model.unblockApp(chat));
    EXPECT_EQ(values(rig.repository.items("custom_app_blocker")), QStringList{chat + ":limit"});
    // Blocks again before removing the limit, so that removal too is tested with both items
    // present and has to pick the right one.
    rig.run(rig.model.blockApp(chat, BlockingMode::always, std::nullopt));
    rig.run(rig.model.removeUsageLimit(chat));
    EXPECT_EQ(values(rig.repository.items("custom_app_blocker")), QStringList{chat + ":block"});

    // A new limit never takes a blocked app's place; nothing is sent.
    const int before = rig.repository.writes;
    // Now only the block is left. This is the opposite of the earlier 90-minute change: with no
    // limit to update, the request would create one for a blocked application and is refused.
    rig.run(rig.model.setUsageLimit(InstalledApp{chat, "Chat", false}, 30));
    EXPECT_EQ(rig.error(), "This app is blocked. Unblock it before setting a time limit.");
    EXPECT_EQ(rig.repository.writes, before);
}

TEST(ChildDeviceControlViewModel, ALimitIsRefusedWhenTheServiceAlreadyHoldsABlockNotYetLoaded)
{
    Rig rig;
    rig.repository.rows = {R::restriction("custom_app_blocker", true), R::restriction("usage_limit_blocker", true)};
    rig.load();
    // Another editor blocked the app after this one loaded.
    rig.repository.rows[0].restrictedItems = {R::item("b1", game, BlockingMode::always)};
    const int writes = rig.repository.writes;
    rig.run(rig.model.setUsageLimit(InstalledApp{game, "Game", false}, 30));
    EXPECT_EQ(rig.repository.writes, writes);
    EXPECT_EQ(rig.error(), "This app is blocked. Unblock it before setting a time limit.");
    // The list now includes the block set elsewhere, so a refusal also brings the stale model up
    // to date instead of just undoing the attempted limit.
    EXPECT_EQ(values(rig.model.blockedApps()), QStringList{game + ":block"});
}

// A block the service holds (set elsewhere after this editor loaded) is never replaced by a new one: a
// quick block over it would end the standing block when it runs out.
TEST(ChildDeviceControlViewModel, ABlockIsRefusedWhenTheServiceAlreadyHoldsOneNotYetLoaded)
{
    Rig rig;
    rig.repository.rows = {R::restriction("custom_app_blocker", true)};
    rig.load();
    rig.repository.rows[0].restrictedItems = {R::item("b1", game, BlockingMode::always)};
    const int writes = rig.repository.writes;
    // The model knows of no block, so its local check passes and the conflict is found in the
    // service's items. The number of writes stays the same and the stored item keeps mode always.
    rig.run(rig.model.blockApp(game, BlockingMode::quick, 15));
    EXPECT_EQ(rig.repository.writes, writes);
    EXPECT_EQ(rig.error(), "App is already blocked");
    ASSERT_EQ(rig.repository.row("custom_app_blocker")->restrictedItems.size(), 1);
    EXPECT_EQ(rig.repository.row("custom_app_blocker")->restrictedItems.first().blockingMode, BlockingMode::always);
}

// A quick block whose time is over is no block in force: the application can be blocked again (the new
// block takes the ended one's place) before the ended one is cleared away.
TEST(ChildDeviceControlViewModel, AnEndedQuickBlockDoesNotStopANewBlock)
{
    Rig rig;
    const QDateTime now(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc());
    // Trusted time is 10:00. The quick block began at 09:00 and lasts 15 minutes, so it ended at
    // 09:15 and no longer counts. With the real time instead, the result would depend on when the
    // test runs.
    rig.model.setTrustedNow([now] { return now; });
    RestrictedItem ended = R::item("q", game, BlockingMode::quick, 15);
    ended.startTimestamp = QStringLiteral("2026-01-05T09:00:00Z");
    rig.repository.rows = {R::restriction("custom_app_blocker", true, {ended})};
    rig.load();
    rig.run(rig.model.blockApp(game, BlockingMode::always, std::nullopt));
    EXPECT_EQ(rig.error(), "");
    const QList<RestrictedItem> stored = rig.repository.row("custom_app_blocker")->restrictedItems;
    // Exactly one item must remain. Two would mean that the new block was added beside the ended
    // one instead of replacing it.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().blockingMode, BlockingMode::always);
}

// A shorter limit, and a first schedule for an application not blocked yet, tighten: no PIN.
TEST(ChildDeviceControlViewModel, TighteningALimitOrSchedulingANewBlockNeedsNoPin)
{
    Rig rig(DeviceType::mac);
    rig.repository.rows = {R::restriction("custom_app_blocker", true, {R::item("l", chat, BlockingMode::always, 60)}),
                           R::restriction("usage_limit_blocker", true)};
    rig.load();
    // The PIN is set before the requests so that a gate which stays quiet means something: the
    // model judged both edits to be tightening. From 60 to 30 minutes is stricter, and the game
    // had no block at all.
    ASSERT_TRUE(rig.pins.setPin(QStringLiteral("13579")));
    rig.model.requestUpdateUsageLimit(chat, 30);
    rig.model.requestUpdateAppSchedules(game, {QVariantMap{{"name", "School"}, {"startTime", "08:00"},
                                                           {"endTime", "15:00"},
                                                           {"daysOfWeek", QStringList{"MONDAY"}}, {"isEnabled", true}}});
    EXPECT_FALSE(rig.gate.isAsking());
    QCoreApplication::processEvents();
    // The request methods return no task to wait for, so events are processed until syncing ends.
    // The limit of 20 rounds makes a stuck edit fail the checks below instead of hanging the test.
    for (int i = 0; i < 20 && rig.model.isSyncing(); ++i)
        QCoreApplication::processEvents();
    const Restriction* apps = rig.repository.row("custom_app_blocker");
    ASSERT_TRUE(apps);
    // Minutes are needed to see that the limit changed: chat:30 is the shortened limit, and game:0
    // is the scheduled block, which has no duration.
    QStringList stored;
    for (const RestrictedItem& item : apps->restrictedItems)
        stored << item.value + ":" + QString::number(item.duration.value_or(0));
    EXPECT_TRUE(stored.contains(chat + ":30")) << stored.join(", ").toStdString();
    EXPECT_TRUE(stored.contains(game + ":0")) << stored.join(", ").toStdString();
}

// A site is stored as its host, and a text that names no host changes nothing, not even the switch.
TEST(ChildDeviceControlViewModel, AnAddedSiteIsItsHostAndANonHostChangesNothing)
{
    Rig rig;
    rig.repository.rows = {};
    rig.load();
    // The comparison covers reads as well as writes, so the text has to be rejected before the
    // model turns to the repository at all.
    const int calls = rig.repository.calls.size();
    rig.run(rig.model.addBlockedUrl("not_a_host!"));
    EXPECT_EQ(rig.error(), "Please enter a valid URL");
    EXPECT_EQ(rig.repository.calls.size(), calls);
    EXPECT_FALSE(rig.repository.row("custom_site_blocking"));

    rig.run(rig.model.addBlockedUrl("  HTTPS://WWW.Games.Example.com/play  "));
    ASSERT_TRUE(rig.repository.row("custom_site_blocking"));
    EXPECT_EQ(rig.model.blockedUrls(), QStringList{"games.example.com"});
}

TEST(ChildDeviceControlViewModel, SwitchingOffKeepsTheDataAndSwitchingOnBringsItBack)
{
    const auto web = [](const QString& host) {
        return R::item("w-" + host, host, std::nullopt, std::nullopt, std::nullopt, RestrictedItemType::web);
    };
    Rig rig(DeviceType::mac);
    // The game package appears twice, as a block and as a 30-minute limit, so losing either item
    // while switching would show up in the item comparison.
    rig.repository.rows = {
        R::restriction("custom_site_blocking", true, {web("a.example"), web("b.example")}),
        R::restriction("custom_app_blocker", true,
                       {R::item("b1", game, BlockingMode::always), R::item("l1", chat, BlockingMode::always, 60),
                        R::item("l2", game, BlockingMode::always, 30)}),
        R::restriction("usage_limit_blocker", true)};
    rig.load();
    // Snapshots of the stored items, compared again after each switch. Comparing items and not
    // their rendered texts catches changes such as different minutes too.
    const QList<RestrictedItem> apps = rig.repository.items("custom_app_blocker");
    const QList<RestrictedItem> sites = rig.repository.items("custom_site_blocking");

    // Screen time limits: off writes the switch only; the limits stay stored and listed.
    rig.run(rig.model.disableUsageLimits());
    EXPECT_EQ(rig.repository.isEnable("usage_limit_blocker"), false);
    EXPECT_EQ(rig.repository.items("custom_app_blocker"), apps);
    EXPECT_EQ(rig.success(), "Screen time limits disabled");
    EXPECT_FALSE(rig.model.isFeatureEnabled("usage_limit_blocker"));
    // The names are still reported while the limits feature is off. This list says which
    // applications have a limit stored, not which limits are in force.
    EXPECT_EQ(rig.model.usageLimitedPackageNames(), (QSet<QString>{chat, game}));
    EXPECT_EQ(rig.repository.count("updateRestrictionItems"), 0);

    // Reloads after each switch, so the state that is checked comes from the stored rows and not
    // from what the model showed at the moment of the request.
    for (const char* feature : {"custom_site_blocking", "custom_app_blocker"}) {
        rig.run(rig.model.toggleFeature(QString::fromLatin1(feature), false));
        EXPECT_EQ(rig.repository.isEnable(feature), false) << feature;
        rig.load();
        EXPECT_FALSE(rig.model.isFeatureEnabled(feature)) << feature;
    }
    EXPECT_EQ(rig.repository.items("custom_site_blocking"), sites);
    EXPECT_EQ(rig.repository.items("custom_app_blocker"), apps);
    EXPECT_EQ(rig.model.blockedUrls(), (QStringList{"a.example", "b.example"}));

    // Switches back on without adding anything. The final lists equal the snapshots only if the
    // stored rows kept their items while they were off.
    for (const char* feature : {"usage_limit_blocker", "custom_site_blocking", "custom_app_blocker"}) {
        rig.run(rig.model.toggleFeature(QString::fromLatin1(feature), true));
        EXPECT_EQ(rig.repository.isEnable(feature), true) << feature;
    }
    rig.load();
    for (const char* feature : {"usage_limit_blocker", "custom_site_blocking", "custom_app_blocker"})
        EXPECT_TRUE(rig.model.isFeatureEnabled(feature)) << feature;
    EXPECT_EQ(rig.repository.items("custom_site_blocking"), sites);
    EXPECT_EQ(rig.repository.items("custom_app_blocker"), apps);
    EXPECT_EQ(values(rig.model.usageLimitItems()), (QStringList{chat + ":limit", game + ":limit"}));
}

TEST(ChildDeviceControlViewModel, DisablingLimitsGoesBackWhenRefusedOrFailed)
{
    // Both outcomes start from an enabled, loaded feature. The switch has to return to on in the
    // model and stay on in the repository, with an error message and no success message.
    for (const Outcome outcome : {Outcome::refuse, Outcome::fail}) {
        Rig rig;
        rig.repository.rows = {R::restriction("usage_limit_blocker", true)};
        rig.load();
        rig.repository.script("toggleFeature", outcome);
        rig.run(rig.model.disableUsageLimits());
        EXPECT_TRUE(rig.model.isFeatureEnabled("usage_limit_blocker"));
        EXPECT_EQ(rig.error(), outcome == Outcome::refuse ? "Failed to update feature"
                                                          : "The request was cancelled by the server");
        EXPECT_FALSE(rig.model.successMessage());
        EXPECT_FALSE(rig.model.isSyncing());
        EXPECT_EQ(rig.repository.isEnable("usage_limit_blocker"), true);
    }
}

TEST(ChildDeviceControlViewModel, SettingALimitLeavesTheAppBlockersSwitchAsItWas)
{
    // The limits live in the application blocker's row but have their own switch: a limit never switches
    // the parent's blocks back on, and a row made for a first limit is made switched off.
    struct Case {
        const char* name;
        QList<Restriction> rows;
        std::optional<bool> blocker;
    };
    const Case cases[] = {
        {"blocker off", {R::restriction("custom_app_blocker", false, {R::item("b1", game, BlockingMode::always)})}, false},
        {"blocker on", {R::restriction("custom_app_blocker", true, {R::item("b1", game, BlockingMode::always)})}, true},
        {"no row yet", {}, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.repository.rows = c.rows;
        rig.load();
        rig.run(rig.model.setUsageLimit(InstalledApp{chat, "Chat", false}, 30));
        EXPECT_EQ(rig.success(), "Set 30m/day limit for Chat") << c.name;
        // Reads the repository and not the model, because what matters is the value that was
        // written. A limit saved with the switch forced on would put the block on game back in
        // force in the first case.
        EXPECT_EQ(rig.repository.isEnable("custom_app_blocker"), c.blocker) << c.name;
        EXPECT_TRUE(values(rig.repository.items("custom_app_blocker")).contains(chat + ":limit")) << c.name;
    }
}

TEST(ChildDeviceControlViewModel, AddingASiteOrALimitSwitchesItsFeatureOnFirst)
{
    // Starts without any rows, so both features are off and each edit has to turn its own on. The
    // limit turns on usage_limit_blocker, while its item is stored in custom_app_blocker.
    Rig rig;
    rig.load();
    rig.run(rig.model.addBlockedUrl(QStringLiteral("a.example")));
    rig.run(rig.model.setUsageLimit(InstalledApp{chat, "Chat", false}, 45));
    EXPECT_EQ(rig.repository.calls.filter("toggleFeature"),
              (QStringList{"toggleFeature device-1 custom_site_blocking on",
                           "toggleFeature device-1 usage_limit_blocker on"}));
    EXPECT_TRUE(rig.model.isFeatureEnabled("custom_site_blocking"));
    EXPECT_TRUE(rig.model.isFeatureEnabled("usage_limit_blocker"));
    EXPECT_EQ(rig.model.blockedUrls(), QStringList{"a.example"});
    EXPECT_EQ(values(rig.model.usageLimitItems()), QStringList{chat + ":limit"});

    // Local refusals of a site text send nothing.
    const QStringList calls = rig.repository.calls;
    // An empty text, one of blanks only and one with a space inside the host are rejected with the
    // same message. The call list taken above must stay identical, so not even the feature switch
    // may be sent.
    for (const char* text : {"", "   ", "a b.example"}) {
        rig.run(rig.model.addBlockedUrl(QString::fromLatin1(text)));
        EXPECT_EQ(rig.error(), "Please enter a valid URL") << text;
    }
    // Trimmed and put in lower case this is a.example, which is already listed. The duplicate
    // check therefore has to compare the cleaned host and not the text as typed.
    rig.run(rig.model.addBlockedUrl(QStringLiteral(" A.Example ")));
    EXPECT_EQ(rig.error(), "This URL is already blocked");
    EXPECT_EQ(rig.repository.calls, calls);
}

TEST(ChildDeviceControlViewModel, AFailedStepPutsTheFeatureSwitchBackAndStopsTheEdit)
{
    // Each edit that switches its feature on shows the switch on at once; when the service refuses or
    // fails before the switch is stored, the switch goes back off with the list, and nothing further is
    // written. A switch the service did store stays on.
    const char* failure = "The request was cancelled by the server";
    BlockSchedule school;
    school.startTime = QStringLiteral("08:00");
    school.endTime = QStringLiteral("15:00");
    school.daysOfWeek = {DayOfWeek::monday};
    school.isEnabled = true;
    // FeatureAfter is expected of both the model and the repository. NeverSent is null where the
    // scripted operation is the last write itself, as there is no later one to rule out.
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(ChildDeviceControlViewModel&)> edit;
        const char* scripted; // the operation that refuses or fails
        Outcome outcome;
        const char* feature;
        bool featureAfter;
        const char* neverSent; // the write that must not follow, or null
        const char* error;
    };
    const auto limit = [](ChildDeviceControlViewModel& m) {
        return m.setUsageLimit(InstalledApp{chat, "Chat", false}, 30);
    };
    const auto site = [](ChildDeviceControlViewModel& m) { return m.addBlockedUrl(QStringLiteral("b.example")); };
    const auto block = [](ChildDeviceControlViewModel& m) { return m.blockApp(chat, BlockingMode::quick, 15); };
    const auto schedule = [school](ChildDeviceControlViewModel& m) { return m.updateAppSchedules(chat, {school}); };
    // Sites and limits store their switch in a separate toggleFeature call before the item write.
    // If that call does not succeed, the item write must not follow; if it succeeds and the write
    // then fails, the switch is on at the service and the model must say so. Blocks and schedules
    // have just their item write scripted and expect the switch to stay off, so their switch must
    // not be left stored without the list.
    const Case cases[] = {
        {"limit, switch refused", limit, "toggleFeature", Outcome::refuse, "usage_limit_blocker", false,
         "updateRestrictionItems", "Failed to set usage limit"},
        {"limit, switch failed", limit, "toggleFeature", Outcome::fail, "usage_limit_blocker", false,
         "updateRestrictionItems", failure},
        {"limit, switch stored, write failed", limit, "updateRestrictionItems", Outcome::fail, "usage_limit_blocker",
         true, nullptr, failure},
        {"site, switch refused", site, "toggleFeature", Outcome::refuse, "custom_site_blocking", false,
         "addBlockedUrl", "Failed to add URL"},
        {"site, switch failed", site, "toggleFeature", Outcome::fail, "custom_site_blocking", false, "addBlockedUrl",
         failure},
        {"block, write failed", block, "updateRestrictionItems", Outcome::fail, "custom_app_blocker", false, nullptr,
         failure},
        {"block, write refused", block, "updateRestrictionItems", Outcome::refuse, "custom_app_blocker", false,
         nullptr, "Failed to block app"},
        {"schedule, write failed", schedule, "updateRestrictionItems", Outcome::fail, "custom_app_blocker", false,
         nullptr, failure},
    };
    for (const Case& c : cases) {
        Rig rig;
        // All three features start off, otherwise turning one on would not be a step that can
        // fail. The blocker keeps one item, so a rollback has a non-empty list to restore.
        rig.repository.rows = {R::restriction("custom_app_blocker", false, {R::item("b1", game, BlockingMode::always)}),
                               R::restriction("custom_site_blocking", false),
                               R::restriction("usage_limit_blocker", false)};
        rig.load();
        const QStringList apps = values(rig.model.blockedApps());
        const QStringList urls = rig.model.blockedUrls();
        rig.repository.script(QString::fromLatin1(c.scripted), c.outcome);
        rig.run(c.edit(rig.model));
        EXPECT_EQ(rig.model.isFeatureEnabled(QString::fromLatin1(c.feature)), c.featureAfter) << c.name;
        EXPECT_EQ(values(rig.model.blockedApps()), apps) << c.name;
        EXPECT_EQ(rig.model.blockedUrls(), urls) << c.name;
        EXPECT_EQ(rig.error(), c.error) << c.name;
        EXPECT_FALSE(rig.model.isSyncing()) << c.name;
        if (c.neverSent) {
            EXPECT_EQ(rig.repository.count(QString::fromLatin1(c.neverSent)), 0) << c.name;
        }
        // Checks the service's side against the same expectation as the model's, so a model that
        // shows a switch the service does not hold fails even if its own rollback looks
        // consistent.
        EXPECT_EQ(rig.repository.isEnable(QString::fromLatin1(c.feature)), c.featureAfter) << c.name;
    }
}

// ---- The PIN --------------------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, EveryTurnOffRemovalAndUnblockWaitsForThePin)
{
    const auto web = [](const QString& host) {
        return R::item("w-" + host, host, std::nullopt, std::nullopt, std::nullopt, RestrictedItemType::web);
    };
    // The actions are the request methods, which return nothing: they either run the edit or leave
    // it waiting at the gate.
    struct Case {
        const char* name;
        std::function<void(ChildDeviceControlViewModel&)> request;
    };
    // Besides plain removals there are edits that look like changes but weaken what is in force.
    // The new schedule would turn a standing block of game into one minute on Sundays, and 1439
    // minutes would replace a limit of 60. Setting a limit anew and updating it are separate entry
    // points, so both are listed.
    const Case cases[] = {
        {"feature off", [](auto& m) { m.requestToggleFeature("dns_change_prevention", false); }},
        {"app feature off", [](auto& m) { m.requestToggleFeature("block_youtube_app", false); }},
        {"site off", [](auto& m) { m.requestToggleFeature("custom_site_blocking", false); }},
        {"remove url", [](auto& m) { m.requestRemoveBlockedUrl("a.example"); }},
        {"unblock", [](auto& m) { m.requestUnblockApp(game); }},
        {"remove limit", [](auto& m) { m.requestRemoveUsageLimit(chat); }},
        {"limits off", [](auto& m) { m.requestDisableUsageLimits(); }},
        // Loosening a protection in force: a new schedule for a blocked app, a longer daily limit.
        {"reschedule a block",
         [](auto& m) {
             m.requestUpdateAppSchedules(game, {QVariantMap{{"name", "Night"}, {"startTime", "03:00"},
                                                            {"endTime", "03:01"}, {"daysOfWeek", QStringList{"SUNDAY"}},
                                                            {"isEnabled", true}}});
         }},
        {"longer limit", [](auto& m) { m.requestUpdateUsageLimit(chat, 1439); }},
        {"longer limit set anew", [](auto& m) { m.requestSetUsageLimit(chat, 1439); }},
    };
    for (const Case& c : cases) {
        // Each request is tried with the PIN given and with the question cancelled, on a new rig,
        // because the first path changes the rows.
        for (const bool submitted : {true, false}) {
            Rig rig(DeviceType::mac);
            rig.repository.rows = {
                R::restriction("dns_change_prevention", true),
                R::restriction("custom_site_blocking", true, {web("a.example")}),
                R::restriction("custom_app_blocker", true,
                               {R::item("b", youtube, BlockingMode::always), R::item("g", game, BlockingMode::always),
                                R::item("l", chat, BlockingMode::always, 60)}),
                R::restriction("usage_limit_blocker", true)};
            rig.load();
            ASSERT_TRUE(rig.pins.setPin(QStringLiteral("13579")));
            const QList<Restriction> before = rig.repository.rows;
            // Counted after loading. While the gate is asking, and after a wrong PIN, the number
            // must not move: the edit is held back as a whole, including its reads.
            const int calls = rig.repository.calls.size();
            c.request(rig.model);
            EXPECT_TRUE(rig.gate.isAsking()) << c.name;
            EXPECT_EQ(rig.repository.calls.size(), calls) << c.name;
            if (submitted) {
                EXPECT_FALSE(rig.gate.submit(QStringLiteral("00000"))) << c.name;
                EXPECT_EQ(rig.repository.calls.size(), calls) << c.name;
                EXPECT_TRUE(rig.gate.submit(QStringLiteral("13579"))) << c.name;
                // Checked straight after submit returns, with no event processing between. The
                // repository's calls are not held here, so the waiting edit has already run to its
                // end.
                EXPECT_FALSE(rig.model.isSyncing()) << c.name;
                EXPECT_NE(rig.repository.rows, before) << c.name;
            } else {
                // Cancelling drops the waiting edit. Both the calls and the rows are compared, so
                // a later silent run of it would have to leave no trace in either.
                rig.gate.cancel();
                EXPECT_EQ(rig.repository.calls.size(), calls) << c.name;
                EXPECT_EQ(rig.repository.rows, before) << c.name;
            }
        }
    }
}

TEST(ChildDeviceControlViewModel, TurningOnAddingAndBlockingNeverAskThePin)
{
    Rig rig(DeviceType::mac);
    rig.load();
    // A PIN has to exist for this test to say anything: the quiet gate must follow from the kind
    // of edit and not from there being no PIN to ask for.
    ASSERT_TRUE(rig.pins.setPin(QStringLiteral("13579")));
    rig.model.requestToggleFeature("dns_change_prevention", true);
    rig.model.requestAddBlockedUrl("a.example");
    rig.model.requestBlockApp(game, "QUICK", 15);
    rig.model.requestSetUsageLimit(chat, 30);
    // An application that is not blocked yet may be given an empty schedule list; it is stored as
    // a block. As this adds protection, it needs no PIN either.
    rig.model.requestUpdateAppSchedules(chat + ".two", {});
    EXPECT_FALSE(rig.gate.isAsking());
    EXPECT_EQ(rig.repository.isEnable("dns_change_prevention"), true);
    EXPECT_EQ(rig.repository.items("custom_site_blocking").size(), 1);
    EXPECT_EQ(values(rig.repository.items("custom_app_blocker")),
              (QStringList{game + ":block", chat + ":limit", chat + ".two:block"}));
}

// ---- Expired quick blocks -------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, ExpiredQuickBlocksAreRemovedInOneEditByTheTrustedTime)
{
    Rig rig;
    // The clock reads earlier than the trusted time (it was set back): the trusted time decides.
    rig.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()));
    rig.model.setTrustedNow([] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc()); });
    // Trusted time is 10:00. Item q1 ended at 09:15, q2 at 09:59:00.250 and q3 at 09:59:59, one
    // second earlier. Item q4 runs for 120 minutes, until 11:00, and stays. The limit and the
    // standing block have no end and stay as well. The expired items are spread through the list,
    // so the order of the rest is checked too.
    rig.repository.rows = {R::restriction(
        "custom_app_blocker", true,
        {R::item("q1", "one", BlockingMode::quick, 15, "2026-01-05T09:00:00Z"),
         R::item("q2", "two", BlockingMode::quick, 59, "2026-01-05T09:00:00.250Z"),
         R::item("l1", chat, BlockingMode::always, 30),
         R::item("q3", "three", BlockingMode::quick, 1, "2026-01-05T09:58:59+00:00"),
         R::item("q4", "running", BlockingMode::quick, 120, "2026-01-05T09:00:00Z"),
         R::item("a1", game, BlockingMode::always)})};
    rig.load();
    rig.run(rig.model.removeExpiredQuickBlocks());
    EXPECT_EQ(rig.repository.count("updateRestrictionItems"), 1);
    // One write for three removals: the items go together, so there is no moment at which only
    // some of them are stored as removed.
    EXPECT_EQ(rig.repository.writes, 1);
    EXPECT_EQ(values(rig.repository.items("custom_app_blocker")),
              (QStringList{chat + ":limit", "running:block", game + ":block"}));
    EXPECT_EQ(values(rig.model.blockedApps()), values(rig.repository.items("custom_app_blocker")));
    EXPECT_FALSE(rig.gate.isAsking());

    // Nothing expired: nothing is asked of the service.
    const int calls = rig.repository.calls.size();
    rig.run(rig.model.removeExpiredQuickBlocks());
    EXPECT_EQ(rig.repository.calls.size(), calls);
}

TEST(ChildDeviceControlViewModel, AQuickBlockStartsAtTheTrustedTimeTheApplicationInstalls)
{
    Rig rig;
    rig.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()));
    // The shared source applies to models in general, unlike setTrustedNow, which belongs to one
    // model. Here it reads 10:00:00.700 while the rig's clock says 08:00.
    ChildDeviceControlViewModel::setSharedTrustedNow(
        [] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0, 700), QTimeZone::utc()); });
    rig.load();
    rig.run(rig.model.blockApp(game, BlockingMode::quick, 15));
    // Cleared before the first ASSERT, which would leave the test early on failure. The source is
    // static, so a forgotten one would give later tests a fixed time.
    ChildDeviceControlViewModel::setSharedTrustedNow({});
    ASSERT_EQ(rig.repository.items("custom_app_blocker").size(), 1);
    // The start is written in whole seconds with the fraction cut off: 10:00:00.700 becomes
    // 10:00:00Z, not 10:00:01Z.
    EXPECT_EQ(rig.repository.items("custom_app_blocker").first().startTimestamp, "2026-01-05T10:00:00Z");
    // With the shared source gone the model falls back to the clock it was built with, which still
    // reads 08:00.
    EXPECT_EQ(rig.model.trustedNow(), rig.clock.now());
}

TEST(ChildDeviceControlViewModel, AQuickBlockExpiresAtItsEnd)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 30), QTimeZone::utc());
    // Each field is optional because the service may leave it out. A block whose end cannot be
    // worked out counts as not expired, so incomplete data does not lift a block.
    struct Case {
        std::optional<BlockingMode> mode;
        std::optional<QString> start;
        std::optional<qint64> duration;
        bool expired;
    };
    // The end is the start plus the duration in minutes and counts as expired when it is reached:
    // 09:00 plus 30 is exactly 09:30. A start one millisecond later ends after now. The start with
    // an offset, 10:00 at +01:00, is 09:00 UTC and ends at 09:15. The largest 64-bit duration must
    // not overflow into a time in the past, and modes other than quick do not expire here even
    // with a start and a duration.
    const Case cases[] = {
        {BlockingMode::quick, "2026-01-05T09:00:00Z", 30, true},         // exactly at its end
        {BlockingMode::quick, "2026-01-05T09:00:00.001Z", 30, false},    // a millisecond before
        {BlockingMode::quick, "2026-01-05T09:00:00.000Z", 29, true},     // fractional seconds
        {BlockingMode::quick, "2026-01-05T10:00:00+01:00", 15, true},    // an offset
        {BlockingMode::quick, "2026-01-05 09:00:00", 15, false},         // no such form
        {BlockingMode::quick, std::nullopt, 15, false},
        {BlockingMode::quick, "2026-01-05T09:00:00Z", std::nullopt, false},
        {BlockingMode::quick, "2026-01-05T09:00:00Z", std::numeric_limits<qint64>::max(), false},
        {BlockingMode::always, "2026-01-05T09:00:00Z", 15, false},
        {BlockingMode::schedule, "2026-01-05T09:00:00Z", 15, false},
        {std::nullopt, "2026-01-05T09:00:00Z", 15, false},
    };
    for (const Case& c : cases) {
        RestrictedItem item = R::item("i", game, c.mode, c.duration, c.start);
        EXPECT_EQ(ChildDeviceControlViewModel::isQuickBlockExpired(item, now), c.expired)
            << c.start.value_or("none").toStdString() << " " << c.duration.value_or(-1);
    }
}

// ---- Requests from QML ----------------------------------------------------------------------------

TEST(ChildDeviceControlViewModel, RequestsRefuseInputTheyCannotReadAndSendNothing)
{
    // A schedule that is accepted as it stands. The refusal cases change one field of it, so the
    // changed field is the reason for the error.
    const QVariantMap goodSchedule{{"name", "School"},
                                   {"startTime", "08:00"},
                                   {"endTime", "15:00"},
                                   {"daysOfWeek", QStringList{"MONDAY", "FRIDAY"}},
                                   {"isEnabled", true}};
    // Works on a copy, as the unchanged schedule is used again at the end to show that it is
    // accepted. Inserting under an existing key replaces its value.
    const auto withField = [&](const QString& key, const QVariant& value) {
        QVariantMap map = goodSchedule;
        map.insert(key, value);
        return QVariantList{map};
    };
    struct Case {
        const char* name;
        std::function<void(ChildDeviceControlViewModel&)> request;
        const char* error;
    };
    const char* blockError = "Choose an app and how to block it";
    const char* scheduleError = "Choose a valid schedule";
    const char* limitError = "Choose a valid time limit";
    // Modes are matched in upper case exactly. The length has to fit the mode: QUICK needs a
    // positive one and ALWAYS must not have one, while -1 stands for none. SCHEDULE is refused by
    // this method, which has no way to pass the schedules. Times need two digits for the hour and
    // end at 23, so "8:00" and "24:00" fail, and a schedule needs at least one known day.
    const Case cases[] = {
        {"no package", [](auto& m) { m.requestBlockApp("", "QUICK", 15); }, blockError},
        {"mode in lower case", [](auto& m) { m.requestBlockApp(game, "quick", 15); }, blockError},
        {"quick without length", [](auto& m) { m.requestBlockApp(game, "QUICK", 0); }, blockError},
        {"always with a length", [](auto& m) { m.requestBlockApp(game, "ALWAYS", 30); }, blockError},
        {"schedule without schedules", [](auto& m) { m.requestBlockApp(game, "SCHEDULE", -1); }, blockError},
        {"time without two digits", [&](auto& m) { m.requestUpdateAppSchedules(game, withField("startTime", "8:00")); },
         scheduleError},
        {"hour 24", [&](auto& m) { m.requestUpdateAppSchedules(game, withField("endTime", "24:00")); }, scheduleError},
        {"unknown day",
         [&](auto& m) { m.requestUpdateAppSchedules(game, withField("daysOfWeek", QStringList{"MON"})); },
         scheduleError},
        {"no day", [&](auto& m) { m.requestUpdateAppSchedules(game, withField("daysOfWeek", QStringList{})); },
         scheduleError},
        {"not a map", [](auto& m) { m.requestUpdateAppSchedules(game, QVariantList{QStringLiteral("08:00")}); },
         scheduleError},
        {"zero minutes", [](auto& m) { m.requestSetUsageLimit(chat, 0); }, limitError},
        {"negative minutes", [](auto& m) { m.requestUpdateUsageLimit(chat, -5); }, limitError},
        {"limit without package", [](auto& m) { m.requestSetUsageLimit("", 30); }, limitError},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.load();
        const int calls = rig.repository.calls.size();
        c.request(rig.model);
        EXPECT_EQ(rig.error(), c.error) << c.name;
        EXPECT_EQ(rig.repository.calls.size(), calls) << c.name;
    }

    // The same inputs, read correctly, are written.
    Rig rig;
    rig.load();
    rig.model.requestUpdateAppSchedules(game, QVariantList{goodSchedule});
    rig.model.requestBlockApp(chat, "ALWAYS", -1);
    // Updating a limit that does not exist yet creates it, as the third stored item shows. With no
    // installed application to supply a display name, the success message uses the package name,
    // and 90 minutes appear as 1.5h.
    rig.model.requestUpdateUsageLimit("com.example.other", 90);
    const QList<RestrictedItem> stored = rig.repository.items("custom_app_blocker");
    ASSERT_EQ(values(stored), (QStringList{game + ":block", chat + ":block", "com.example.other:limit"}));
    ASSERT_EQ(stored.first().schedules.size(), 1);
    // The request passes no mode; giving an application schedules makes its item a scheduled
    // block.
    EXPECT_EQ(stored.first().blockingMode, BlockingMode::schedule);
    EXPECT_EQ(stored.first().schedules.first().daysOfWeek, (QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::friday}));
    EXPECT_EQ(stored.first().schedules.first().name, "School");
    EXPECT_EQ(rig.success(), "Set 1.5h/day limit for com.example.other");
}

TEST(ChildDeviceControlViewModel, FormatsLimitDurations)
{
    // Below 60 the minutes are shown as they are. From 60 on the value is in hours with at most
    // one decimal: 100 / 60 is 1.666 and rounds to 1.7h, while 120 gives 2h without a trailing
    // zero.
    const std::pair<qint64, const char*> cases[] = {{30, "30m"}, {59, "59m"}, {60, "1h"},
                                                    {90, "1.5h"}, {100, "1.7h"}, {120, "2h"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(ChildDeviceControlViewModel::formatLimitDuration(minutes), text) << minutes;
}

} // namespace
