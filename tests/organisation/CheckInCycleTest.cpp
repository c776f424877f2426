/*
 * Drives OrgCheckIn by a test clock and checks when it ticks, what it sends and what it stores.
 * CycleFixture surrounds the cycle with counting hooks and with answers built from its own fields,
 * while EnrolledMac joins the application's services to a fake organisation service. A full tick
 * sends the check-in first, then the identity question and the uploads, and downloads the
 * restrictions last; the tests watch for the places where it stops early. Timers follow the test
 * clock but answers arrive through the Qt event loop in real time, so a test moves the clock and
 * then pumps events until the tick has ended. Request counts are running totals within one
 * fixture, so the order of the steps in a test matters.
 */
#include "organisation/OrgCheckIn.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "backend/RestrictionRepository.h"
#include "blocking/BlockingServices.h"
#include "blocking/OrgPolicy.h"
#include "organisation/OrgQueries.h"
#include "organisation/OrgRestrictionCache.h"
#include "organisation/OrgStatusReports.h"
#include "organisation/OrgUploads.h"
#include "platform/Workspace.h"

#include "account/DeviceIdManager.h"
#include "account/OrgSyncService.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "organisation/OrganisationServices.h"
#include "safe-internet/OrgDnsLevelApplier.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "OrgTestWorld.h"
#include "blocking/EngineTestSupport.h"
#include "support/FakeOrgService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// The query text is also the key under which the fake finds its answer and counts requests, so the
// same string must serve for both.
const QString checkInQuery = QString::fromLatin1(OrgQueries::checkIn);
const QString identityQuery = QString::fromLatin1(OrgQueries::identity);
// Read at use: the repository's text is another file's static.
const QString& restrictionsQuery() { return RestrictionRepository::getDeviceRestrictionsQuery; }

// Builds one enabled restriction as the service would send it, with the feature id doubling as its
// record id. Each app becomes an always blocked item; without apps the list of items is empty,
// which is enough for tests that only count restrictions.
QJsonObject wireRestriction(const QString& featureId, const QStringList& apps = {})
{
    QJsonArray items;
    for (const QString& app : apps)
        items.append(QJsonObject{{"id", app}, {"type", "APP"}, {"value", app}, {"blockingMode", "ALWAYS"}, {"schedules", QJsonArray{}}});
    return QJsonObject{{"id", featureId}, {"featureId", featureId}, {"isEnable", true}, {"restrictedItems", items}};
}

// The answers registered in the constructor capture this and read the fields when a request
// arrives, so a test steers the next tick by changing a field beforehand. The cycle holds on to
// the uploads, reports and cache it is built from, and is therefore declared after them: members
// are destroyed in reverse order, so it goes first.
struct CycleFixture : OrgTestWorld {
    explicit CycleFixture(DeviceRole startRole = DeviceRole::fleet)
    {
        EXPECT_TRUE(started);
        role = startRole;
        // The role goes to the keychain before DeviceRoleState is built on that same store. The
        // separate role variable is the one the deviceRevoked hook changes later.
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(startRole));
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(), unlock);
        blocking = std::make_unique<BlockingServices>(t.platform(), *roleState);
        cache = std::make_unique<OrgRestrictionCache>(OrgRestrictionCache::writersOf(*blocking), t.clock());
        uploads = std::make_unique<OrgUploads>(syncContext(), OrgUploads::Sources{});
        // The reports send without a wait, so that no request is in flight while a test moves the clock on.
        OrgSyncContext reportsContext = syncContext();
        // Only this copy of the context gets the fixed draw. The cycle's own context still draws
        // through the fixture, which is how the tests set the timer's jitter and read the
        // requested range from draws.
        reportsContext.uniform = [](double low, double) { return low; };
        reports = std::make_unique<OrgStatusReports>(reportsContext, OrgStatusReports::Sources{});
        checkIn = std::make_unique<OrgCheckIn>(syncContext(), hooks(), *uploads, *reports, *cache, t->defaultCenter());

        // A set checkInAnswer replaces the whole reply, so revision, profile and checkInDelay then
        // have no effect. Otherwise an unset revision or profile leaves its key out of the payload
        // altogether; it is not sent as null.
        service.answer(checkInQuery, [this](const FakeAccountService::Request&) {
            if (checkInAnswer)
                return *checkInAnswer;
            QJsonObject payload;
            if (revision)
                payload.insert("restrictionsRev", *revision);
            if (profile)
                payload.insert("dnsProfile", *profile);
            return FakeAccountService::Answer::data(QJsonObject{{"orgDeviceCheckIn", payload}}).after(checkInDelay);
        });
        service.answer(identityQuery, [this](const FakeAccountService::Request&) {
            return FakeAccountService::Answer::data(
                QJsonObject{{"me", QJsonObject{{"managedByOrg", QJsonObject{{"id", "org-1"}, {"name", orgName}}}}}});
        });
        // Two ways to spoil a download: restrictionsUp set to false gives a 503, and another
        // answeredDeviceId gives a well-formed answer that belongs to a different device.
        service.answer(restrictionsQuery(), [this](const FakeAccountService::Request&) {
            if (!restrictionsUp)
                return FakeAccountService::Answer::raw(503, "{}");
            return FakeAccountService::Answer::data(QJsonObject{
                {"device", QJsonObject{{"id", answeredDeviceId}, {"deviceName", "Mac"}, {"restrictions", restrictions}}}});
        });
        // Empty data is a successful reply to the remaining requests, so uploads and status
        // reports do not disturb the tests that look at the check-in and the download.
        for (const char* query : {OrgQueries::installedApps, OrgQueries::appUsage, OrgQueries::siteVisits,
                                  OrgQueries::deviceMetadata, OrgQueries::permissionStatus, OrgQueries::dnsSettings})
            service.answer(QString::fromLatin1(query), FakeAccountService::Answer::data(QJsonObject{}));
    }

    // The hooks count or record their calls and finish without suspending, so they add no waiting
    // to a tick. They capture this and must not be called after the fixture is gone.
    OrgCheckIn::Hooks hooks()
    {
        OrgCheckIn::Hooks h;
        h.refreshIfNeeded = [this]() -> QCoro::Task<> {
            ++refreshIfNeededCalls;
            co_return;
        };
        h.refresh = [this]() -> QCoro::Task<> {
            ++refreshCalls;
            co_return;
        };
        h.uniqueDeviceId = [] { return QStringLiteral("DEVICE-UUID"); };
        // The bundle information carries a version but no build number; the check-in then reports
        // "2.3.1 (0)", as the test of the sent variables expects.
        h.client = [] { return OrgCheckIn::clientInfo({{"CFBundleShortVersionString", "2.3.1"}}, "14.5", "Mac", "Europe/Berlin"); };
        // Every application is recorded, an empty optional included: that entry is how a test sees
        // that the profile was taken away.
        h.applyDnsProfile = [this](std::optional<QString> applied) -> QCoro::Task<> {
            appliedProfiles.append(applied);
            co_return;
        };
        // Leaves a child's role alone, so a revocation changes the role on a fleet Mac only.
        h.deviceRevoked = [this] {
            ++revocations;
            if (role == DeviceRole::fleet)
                role = DeviceRole::personal;
        };
        h.recheckAccessibility = [this] { ++accessibilityChecks; };
        return h;
    }

    // Runs events until `done` holds (at most 10 s of real time).
    template <typename Condition>
    bool pumpUntil(Condition done)
    {
        // The limit is measured in real time because the test clock stands still unless a test
        // moves it.
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asks once more after the loop, so that a condition met by the last batch of events still
        // counts; false means that the time ran out.
        return done();
    }
    // ASSERT_TRUE returns from this helper only. A failed tick marks the test as failed, but the
    // caller carries on with its next line.
    void runTick(bool forced) { ASSERT_TRUE(awaitTask(checkIn->tick(forced)).ok()); }
    // Fires the armed timer and waits until its tick has run and the timer is armed again.
    std::chrono::seconds fireTimer()
    {
        // Needs an armed timer, since the optional is read without a check. The delay has to be
        // taken before the clock moves, as afterwards the distance to firesAt would be zero.
        const QDateTime firesAt = *checkIn->timerFireDate();
        const auto delay = std::chrono::seconds(now().secsTo(firesAt));
        t.clock().advanceTo(firesAt);
        // A fire date later than the old one is the sign that the timer was armed again. It may be
        // armed at another interval, because the tick in between can store a profile.
        EXPECT_TRUE(pumpUntil([&] { return checkIn->timerFireDate() && *checkIn->timerFireDate() > firesAt; }));
        return delay;
    }
    int checkIns() const { return service.count(checkInQuery); }
    // Counts requests and not successes: a failed download adds one, and a list of two pages adds
    // two. successfulPulls of the cycle tells the completed ones.
    int pulls() const { return service.count(restrictionsQuery()); }

    std::unique_ptr<DeviceRoleState> roleState;
    std::unique_ptr<BlockingServices> blocking;
    std::unique_ptr<OrgRestrictionCache> cache;
    std::unique_ptr<OrgUploads> uploads;
    std::unique_ptr<OrgStatusReports> reports;
    std::unique_ptr<OrgCheckIn> checkIn;

    // An empty value stands for an answer without a revision, which makes even an unforced tick
    // download.
    std::optional<qint64> revision = 1;
    std::optional<QString> profile;
    std::optional<FakeAccountService::Answer> checkInAnswer;
    std::chrono::milliseconds checkInDelay{0};
    QString orgName = "Trial School";
    QString answeredDeviceId = "rec-1";
    QJsonArray restrictions{wireRestriction("custom_app_blocker", {"com.example.Game"})};
    bool restrictionsUp = true;
    QList<std::optional<QString>> appliedProfiles;
    int refreshIfNeededCalls = 0;
    int refreshCalls = 0;
    int revocations = 0;
    int accessibilityChecks = 0;
};

} // namespace

// Follows the timer through its fast phase into the slow one. The fast polls are for a fleet Mac
// that has no DNS profile stored yet; a stored profile ends them early.
TEST(OrgCheckIn, AFleetMacWithoutAProfilePollsEightTimesEveryFifteenSecondsThenEveryFiveMinutesWithJitter)
{
    CycleFixture f;
    f.draw = 0.0; // jitter -60 s
    f.checkIn->start();
    ASSERT_TRUE(f.pumpUntil([&] { return !f.checkIn->isTicking(); }));
    EXPECT_EQ(f.checkIns(), 1); // the forced tick of start
    EXPECT_EQ(f.checkIn->armedInterval(), 15s);

    QList<std::chrono::seconds> delays;
    for (int i = 0; i < 9; ++i)
        delays.append(f.fireTimer());
    // Eight armings at 15 s use up the fast polls. The ninth is 300 s with the lowest jitter, 300
    // - 60 = 240 s.
    EXPECT_EQ(delays, (QList<std::chrono::seconds>{15s, 15s, 15s, 15s, 15s, 15s, 15s, 15s, 240s}));
    EXPECT_EQ(f.checkIn->fastPollsRemaining(), 0);
    // One check-in from start and one from each of the nine timer ticks.
    EXPECT_EQ(f.checkIns(), 10); // every tick of 15 s checks in (15 s since the last is not too recent)
    EXPECT_EQ(f.draws.last(), std::make_pair(-60.0, 60.0));

    f.draw = 1.0; // the arming after the next tick draws +60 s
    // This firing was armed while draw was still 0.0, hence 240 s once more. The arming after it
    // draws the upper end, 300 + 60 = 360 s, and shows up in the next call.
    EXPECT_EQ(f.fireTimer(), 240s);
    EXPECT_EQ(f.fireTimer(), 360s);

    // A forced arming grants eight again; once a check-in stores a profile, five minutes it is.
    f.checkIn->armTimer(true);
    EXPECT_EQ(f.checkIn->armedInterval(), 15s);
    // The forced arming refills the count to eight and spends one of them at once.
    EXPECT_EQ(f.checkIn->fastPollsRemaining(), 7);
    f.profile = "strong";
    // The interval is chosen after the tick, so the profile which this very tick stores already
    // decides the next arming.
    EXPECT_EQ(f.fireTimer(), 15s);
    EXPECT_EQ(f.defaults().string(OrgDnsLevel::fleetProfileKey), "strong");
    EXPECT_EQ(f.appliedProfiles.last(), "strong");
    // armedInterval is the base without jitter. The draw is still 1.0 here, so the timer itself is
    // set 360 s ahead.
    EXPECT_EQ(f.checkIn->armedInterval(), 300s);
    EXPECT_EQ(f.checkIn->fastPollsRemaining(), 7); // left unspent
}

// The same start as on a fleet Mac without a profile, but the role alone selects the slow
// interval. The draw of 0.75 falls at -60 + 0.75 * 120 = +30 s, so the timer fires after 330 s
// while the base stays at 300 s.
TEST(OrgCheckIn, AChildsMacArmsFiveMinutesAndNeverSpendsFastPolls)
{
    CycleFixture f(DeviceRole::familyChild);
    f.draw = 0.75; // +30 s
    f.checkIn->start();
    ASSERT_TRUE(f.pumpUntil([&] { return !f.checkIn->isTicking(); }));
    EXPECT_EQ(f.checkIn->armedInterval(), 300s);
    EXPECT_EQ(f.checkIn->fastPollsRemaining(), 8);
    EXPECT_EQ(f.fireTimer(), 330s);
    EXPECT_EQ(f.checkIn->fastPollsRemaining(), 8);
}

TEST(OrgCheckIn, OnAPersonalMacNothingStartsAndNoTickRuns)
{
    CycleFixture f(DeviceRole::personal);
    f.checkIn->start();
    EXPECT_FALSE(f.checkIn->hasTimer());
    // Neither an activation nor a direct forced tick may lead to a request, so being forced does
    // not get a tick past the role check.
    f.t->defaultCenter().post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    f.runTick(true);
    EXPECT_FALSE(f.checkIn->isTicking());
    EXPECT_EQ(f.service.graphQLRequests().size(), 0);

    // A managed Mac without any session starts nothing either.
    CycleFixture g;
    // Both tokens have to be missing. With the refresh token alone a tick still sends its check-in
    // and stops only after it.
    g.accessToken = false;
    g.refreshToken = false;
    g.checkIn->start();
    EXPECT_FALSE(g.checkIn->hasTimer());
}

// An unforced check-in needs 30 s since the last one, or the armed interval if that is shorter.
// The bound is inclusive: 20 s is too early, exactly 30 s is enough, and with fast polls 15 s will
// do.
TEST(OrgCheckIn, AnUnforcedCheckInWithinThirtySecondsOrTheFastIntervalIsSkipped)
{
    CycleFixture f;
    f.profile = "strong";
    f.checkIn->armTimer(false); // 300 s
    f.runTick(true);
    ASSERT_EQ(f.checkIns(), 1);
    // The forced tick has already downloaded, so the skipped tick is compared with this count and
    // not with zero.
    const int pullsAfterFirst = f.pulls();

    f.t.clock().advance(20s);
    f.runTick(false); // skipped: no check-in, no download
    EXPECT_EQ(f.checkIns(), 1);
    EXPECT_EQ(f.pulls(), pullsAfterFirst);

    f.t.clock().advance(10s);
    f.runTick(false);
    EXPECT_EQ(f.checkIns(), 2);

    // Fast polls: 15 s is enough (the timer's own unforced tick).
    f.defaults().remove(OrgDnsLevel::fleetProfileKey);
    // The stored key and the fake's answer both have to go. The key decides the interval at
    // arming, and an answer that still named a profile would store it again at the next check-in.
    f.profile.reset();
    f.checkIn->armTimer(true);
    ASSERT_EQ(f.checkIn->armedInterval(), 15s);
    EXPECT_EQ(f.fireTimer(), 15s);
    EXPECT_EQ(f.checkIns(), 3);

    // A last check-in dated ahead (the wall clock went back) counts as too recent.
    f.t.clock().setNow(f.now().addSecs(-3600));
    f.runTick(false);
    EXPECT_EQ(f.checkIns(), 3);
}

// Covers the two ways of asking during a running tick: tick returns at once and its request is
// lost, while requestForcedTick keeps the request until the running tick has ended.
TEST(OrgCheckIn, TicksAskedForWhileOneRunsAreDroppedAndAForcedRequestWaitsForTheEnd)
{
    CycleFixture f;
    f.checkInDelay = 300ms;
    auto running = captureTask(f.checkIn->tick(true));
    // The task runs up to its first real wait as soon as it is called, so the cycle is already
    // ticking here although no event has been processed.
    EXPECT_TRUE(f.checkIn->isTicking());
    EXPECT_TRUE(awaitTask(f.checkIn->tick(true)).ok()); // dropped at once
    EXPECT_TRUE(awaitTask(f.checkIn->tick(true)).ok());
    ASSERT_TRUE(QCoro::waitFor(running).ok());
    EXPECT_EQ(f.checkIns(), 1);

    // requestForcedTick waits in 100 ms steps of the clock while a tick runs, then runs its own.
    auto second = captureTask(f.checkIn->tick(true));
    f.checkIn->requestForcedTick();
    // The answer's delay passes in real time, so the second tick can end while the test clock
    // stands still. The waiting request cannot wake yet and the count stays at 2.
    ASSERT_TRUE(f.pumpUntil([&] { return f.checkIns() == 2 && !f.checkIn->isTicking(); }));
    EXPECT_EQ(f.checkIns(), 2);
    // Moves the clock one step at a time, since the request may be anywhere in its 100 ms wait.
    // The loop ends as soon as the third check-in is counted.
    for (int i = 0; i < 3 && f.checkIns() == 2; ++i) {
        f.t.clock().advance(100ms);
        f.pumpUntil([&] { return f.checkIns() == 3 && !f.checkIn->isTicking(); });
    }
    EXPECT_EQ(f.checkIns(), 3);
    ASSERT_TRUE(QCoro::waitFor(second).ok());
}

// The limit runs from the last activation that got a tick, not from the last tick of any kind: the
// forced tick of start does not hold back an activation one second later.
TEST(OrgCheckIn, ActivationsForceAtMostOneTickInThirtySeconds)
{
    CycleFixture f;
    f.profile = "strong";
    f.checkIn->start();
    ASSERT_TRUE(f.pumpUntil([&] { return !f.checkIn->isTicking(); }));
    ASSERT_EQ(f.checkIns(), 1);
    const QString activation = QString::fromLatin1(platform::application_notification::didBecomeActive);

    // In seconds since start the activations come at 1, 2, 12, 30, 31, 60 and 61. Those at 1, 31
    // and 61 get a tick, as 30 s after the last one is enough; those at 30 and 60 are 29 s after
    // it and get none. The stored profile keeps the timer at five minutes, so it adds no check-in
    // within this minute.
    const struct {
        std::chrono::seconds after;
        int checkIns;
    } steps[] = {{1s, 2}, {1s, 2}, {10s, 2}, {18s, 2}, {1s, 3}, {29s, 3}, {1s, 4}};
    for (const auto& step : steps) {
        f.t.clock().advance(step.after);
        f.t->defaultCenter().post(activation);
        // A throttled activation starts nothing, and then the condition holds at once and the
        // count is compared without waiting.
        f.pumpUntil([&] { return !f.checkIn->isTicking(); });
        EXPECT_EQ(f.checkIns(), step.checkIns) << "after " << step.after.count() << " s";
    }
}

TEST(OrgCheckIn, TheTimerFiresInsideANestedEventLoop)
{
    CycleFixture f;
    f.profile = "strong";
    f.checkIn->armTimer(false);
    const QDateTime firesAt = *f.checkIn->timerFireDate();
    QSignalSpy finished(f.checkIn.get(), &OrgCheckIn::tickFinished);

    // A menu runs its own event loop; time passes while it is open.
    QEventLoop menu;
    // Queued before exec, so the clock moves only once the nested loop is running and the timer
    // has to fire from inside it.
    QTimer::singleShot(0, [&] { f.t.clock().advanceTo(firesAt); });
    QObject::connect(f.checkIn.get(), &OrgCheckIn::tickFinished, &menu, &QEventLoop::quit);
    // Ends the loop after 10 s of real time if no tick comes, so that the expectations below fail
    // and the test does not hang.
    QTimer::singleShot(10000, &menu, &QEventLoop::quit);
    menu.exec();

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(f.checkIns(), 1);
    // The loop quits on tickFinished, when the timer need not be armed again yet. An empty
    // optional never compares greater than a date, so the wait goes on until there is a new fire
    // date.
    ASSERT_TRUE(f.pumpUntil([&] { return f.checkIn->timerFireDate() > firesAt; }));
}

// One long sequence in which every step builds on the revision stored before it. An unforced tick
// downloads if the answered revision differs from the stored one or if there is none; the stored
// one moves only after a complete download for this device.
TEST(OrgCheckIn, TheRevisionDecidesTheDownloadAndIsStoredOnlyWhenTheCacheGotIt)
{
    CycleFixture f;
    f.profile = "strong";
    QSignalSpy pulled(f.checkIn.get(), &OrgCheckIn::restrictionsPulled);
    // 31 s is just past the limit of 30 s, so even the unforced ticks really check in.
    const auto nextTick = [&](bool forced = false) {
        f.t.clock().advance(31s);
        f.runTick(forced);
    };

    f.revision = 12;
    nextTick(); // nothing stored: download, then 12 stored
    EXPECT_EQ(f.pulls(), 1);
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 12);
    EXPECT_EQ(f.cache->restrictions().size(), 1);
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList{"com.example.Game"});
    EXPECT_EQ(f.checkIn->successfulPulls(), 1);
    EXPECT_EQ(pulled.count(), 1);

    nextTick(); // 12 with 12 stored: no download
    EXPECT_EQ(f.pulls(), 1);
    nextTick(true); // forced: always
    EXPECT_EQ(f.pulls(), 2);

    f.revision = 13;
    f.restrictionsUp = false;
    nextTick(); // the download fails: 12 stays, and the next tick tries again
    EXPECT_EQ(f.pulls(), 3);
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 12);
    f.restrictionsUp = true;
    f.answeredDeviceId = "someone-else";
    nextTick(); // another device's answer is dropped
    EXPECT_EQ(f.pulls(), 4);
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 12);
    // Four downloads were asked for, but only the first and the forced one succeeded.
    EXPECT_EQ(f.checkIn->successfulPulls(), 2);
    f.answeredDeviceId = "rec-1";
    nextTick();
    // The revision is still 13 as in the two failed attempts. Because 12 had stayed in place, the
    // difference was still there and led to this fifth download.
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 13);

    // A null payload clears the stored profile and downloads (no revision).
    f.checkInAnswer = FakeAccountService::Answer::data(QJsonObject{{"orgDeviceCheckIn", QJsonValue::Null}});
    nextTick();
    EXPECT_FALSE(f.defaults().contains(OrgDnsLevel::fleetProfileKey));
    EXPECT_EQ(f.appliedProfiles.last(), std::nullopt);
    EXPECT_EQ(f.pulls(), 6);
    // An answer without a revision leads to a download but leaves the stored 13 alone, as there is
    // nothing to put in its place.
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 13);

    // Without a record id nothing is downloaded.
    f.recordId.reset();
    nextTick(true);
    EXPECT_EQ(f.pulls(), 6);

    // A failed check-in (no connection) leaves lastCheckIn and still downloads.
    f.recordId = "rec-1";
    // Kept for comparison, because nextTick moves the clock by 31 s and a successful check-in
    // would give a later date.
    const auto lastCheckIn = f.checkIn->lastCheckIn();
    f.checkInAnswer = FakeAccountService::Answer::raw(502, "{}");
    nextTick();
    EXPECT_EQ(f.checkIn->lastCheckIn(), lastCheckIn);
    EXPECT_EQ(f.pulls(), 7);
    // One call for each of the nine nextTick calls, so also for the ticks that failed, lacked a
    // record id or downloaded nothing.
    EXPECT_EQ(f.refreshIfNeededCalls, 9);
    EXPECT_EQ(f.accessibilityChecks, 9);
}

// After the check-in the tick looks again at role and session and ends there if either no longer
// allows it. Each case uses its own fixture, so the counts start at zero.
TEST(OrgCheckIn, ARevokedFleetMacLeavesAndTheTickStopsWhileAChildsGoesOn)
{
    const QJsonArray revoked{FakeAccountService::errorEntry("revoked", QStringLiteral("DEVICE_REVOKED"))};
    {
        CycleFixture f;
        f.checkInAnswer = FakeAccountService::Answer::errors(revoked);
        f.runTick(true);
        EXPECT_EQ(f.revocations, 1);
        EXPECT_EQ(f.role, DeviceRole::personal);
        EXPECT_EQ(f.operations(), QStringList{"OrgDeviceCheckIn"}); // stopped at the gate after the check-in
        EXPECT_FALSE(f.checkIn->isTicking());
        // A tick that stops at the gate does not count as a sync; the date is set only by a tick
        // that goes on.
        EXPECT_EQ(f.checkIn->lastSyncedAt(), std::nullopt);
    }
    {
        CycleFixture f(DeviceRole::familyChild);
        f.checkInAnswer = FakeAccountService::Answer::errors(revoked);
        f.runTick(true);
        EXPECT_EQ(f.role, DeviceRole::familyChild);
        // The unchanged role would not prove much, since the hook spares a child's role anyway.
        // The download and the sync date show that the tick went on.
        EXPECT_EQ(f.pulls(), 1);
        EXPECT_TRUE(f.checkIn->lastSyncedAt().has_value());
    }
    // "Device not found for this user": a child's Mac refreshes its session, a fleet Mac does not.
    for (const DeviceRole role : {DeviceRole::familyChild, DeviceRole::fleet}) {
        CycleFixture f(role);
        // This error has a message but no DEVICE_REVOKED code, so the cycle has to recognise it by
        // its text.
        f.checkInAnswer = FakeAccountService::Answer::errors(QJsonArray{FakeAccountService::errorEntry("Device not found for this user")});
        f.runTick(true);
        EXPECT_EQ(f.refreshCalls, role == DeviceRole::familyChild ? 1 : 0);
    }
    // Signed out meanwhile (a refresh token alone no longer suffices after the check-in).
    CycleFixture f;
    f.accessToken = false;
    f.runTick(true);
    EXPECT_EQ(f.operations(), QStringList{"OrgDeviceCheckIn"});
}

// The daily limit applies only while a usable name is stored. Here a blank name is stored together
// with a sync date of this moment, and the question is asked all the same.
TEST(OrgCheckIn, TheOrganisationsNameIsAskedOnceADayOnceAUsableOneIsStored)
{
    CycleFixture f;
    f.defaults().set(OrgCheckIn::managedOrgNameKey, "   ");
    f.defaults().set(OrgCheckIn::lastIdentitySyncKey, f.now());
    f.orgName = "  ";
    ASSERT_TRUE(awaitTask(f.checkIn->syncIdentity()).ok()); // a blank stored name: asked; a blank answer: nothing
    EXPECT_EQ(f.service.count(identityQuery), 1);
    // The blank answer did not overwrite the stored value, so the next call asks again without any
    // time having passed.
    EXPECT_EQ(f.defaults().string(OrgCheckIn::managedOrgNameKey), "   ");

    f.orgName = " Trial School ";
    ASSERT_TRUE(awaitTask(f.checkIn->syncIdentity()).ok());
    EXPECT_EQ(f.defaults().string(OrgCheckIn::managedOrgNameKey), " Trial School "); // as received
    EXPECT_EQ(f.defaults().date(OrgCheckIn::lastIdentitySyncKey), f.now());

    // 23 h after the successful answer the total is still 2; one more hour makes exactly 24 h,
    // which is enough for the third question.
    f.t.clock().advance(23h);
    ASSERT_TRUE(awaitTask(f.checkIn->syncIdentity()).ok());
    EXPECT_EQ(f.service.count(identityQuery), 2);
    f.t.clock().advance(1h);
    ASSERT_TRUE(awaitTask(f.checkIn->syncIdentity()).ok());
    EXPECT_EQ(f.service.count(identityQuery), 3);

    CycleFixture child(DeviceRole::familyChild);
    ASSERT_TRUE(awaitTask(child.checkIn->syncIdentity()).ok());
    EXPECT_EQ(child.service.count(identityQuery), 0);
}

TEST(OrgCheckIn, TheCheckInSendsTheDeviceAndItsClient)
{
    CycleFixture f;
    f.runTick(true);
    ASSERT_EQ(f.variablesOf(checkInQuery).size(), 1);
    EXPECT_EQ(f.variablesOf(checkInQuery).first(),
              (QJsonObject{{"uniqueDeviceId", "DEVICE-UUID"},
                           {"client", QJsonObject{{"appVersion", "2.3.1 (0)"}, {"osVersion", "14.5"}, {"deviceModel", "Mac"}, {"timezone", "Europe/Berlin"}}}}));
    // The first page of the download: it is addressed by the record id, not by the unique device
    // id that the check-in sends.
    EXPECT_EQ(f.variablesOf(restrictionsQuery()).first(), (QJsonObject{{"deviceId", "rec-1"}, {"offset", 0}, {"limit", 100}}));
    // The tick's own steps in order; the status report runs beside them (started, not awaited).
    QStringList steps = f.operations();
    // The report can reach the fake at any point between the tick's own requests, so it is taken
    // out before the order is compared.
    steps.removeAll("UpdateDevicePermissionStatus");
    EXPECT_EQ(steps, (QStringList{"OrgDeviceCheckIn", "OrgIdentity", "UpdateDeviceInstalledApps", "UpdateDeviceMetadata",
                                  "GetDeviceRestrictions"}));

    const auto none = std::optional<qint64>();
    using Outcome = OrgCheckIn::CheckInOutcome;
    using Reason = OrgCheckIn::PullReason;
    // The rules in order of weight: a forced tick downloads even if its check-in was skipped; an
    // unforced skipped one never does, even with nothing stored; a missing revision does;
    // otherwise the answered revision is compared with the stored one, so 4 against 4 gives no
    // reason, while 4 against 3 or against nothing counts as changed.
    const struct {
        bool forced;
        Outcome outcome;
        std::optional<qint64> stored;
        std::optional<Reason> reason;
    } table[] = {
        {true, Outcome::skipped(), 3, Reason::forced},    {false, Outcome::skipped(), none, std::nullopt},
        {false, Outcome::noRevision(), 3, Reason::noRevision}, {false, Outcome::of(4), none, Reason::changed},
        {false, Outcome::of(4), 4, std::nullopt},         {false, Outcome::of(4), 3, Reason::changed},
    };
    for (const auto& row : table)
        EXPECT_EQ(OrgCheckIn::restrictionPullReason(row.forced, row.outcome, row.stored), row.reason);
}

// The list has 151 entries and the page limit is 100, so it arrives as 100 and 51. A page that
// names another device spoils the whole download, the good first page included.
TEST(OrgCheckIn, TheDownloadReadsEveryPageAndOnlyAWholeListOfThisDeviceReachesTheCache)
{
    CycleFixture f;
    f.revision = 5;
    QJsonArray all;
    for (int i = 0; i < 150; ++i)
        all.append(wireRestriction(QStringLiteral("other_feature_%1").arg(i)));
    // Comes last and thus lands on the second page, so the blocked app can only appear in the
    // defaults if that page was read too.
    all.append(wireRestriction("custom_app_blocker", {"com.example.Game"}));
    // A service that pages as asked; `laterPagesOf` names the device of every page after the first.
    QString laterPagesOf = "rec-1";
    // Replaces the fixture's own answer. The list is copied into the closure and must be complete
    // by now, while laterPagesOf is held by reference so that the test can change it between
    // ticks; no request may come after that variable is gone.
    f.service.answer(restrictionsQuery(), [all, &laterPagesOf](const FakeAccountService::Request& request) {
        const QJsonObject variables = FakeAccountService::bodyOf(request).value("variables").toObject();
        const int offset = variables.value("offset").toInt();
        QJsonArray page;
        for (int i = offset; i < all.size() && i < offset + variables.value("limit").toInt(); ++i)
            page.append(all.at(i));
        return FakeAccountService::Answer::data(QJsonObject{
            {"device", QJsonObject{{"id", offset == 0 ? QString("rec-1") : laterPagesOf}, {"deviceName", "Mac"}, {"restrictions", page}}}});
    });

    laterPagesOf = "someone-else";
    // Unforced is enough: there is no earlier check-in to be too close to, and no stored revision
    // to match.
    f.runTick(false);
    EXPECT_EQ(f.checkIn->successfulPulls(), 0);
    EXPECT_TRUE(f.cache->restrictions().isEmpty());
    EXPECT_FALSE(f.defaults().contains(OrgCheckIn::lastRestrictionsRevKey));

    laterPagesOf = "rec-1";
    f.t.clock().advance(31s);
    f.runTick(false);
    QList<int> offsets;
    for (const QJsonObject& variables : f.variablesOf(restrictionsQuery()))
        offsets << variables.value("offset").toInt();
    // The second tick starts again at offset 0; nothing of the spoiled download is resumed.
    EXPECT_EQ(offsets, (QList<int>{0, 100, 0, 100}));
    EXPECT_EQ(f.checkIn->successfulPulls(), 1);
    EXPECT_EQ(f.cache->restrictions().size(), 151);
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList{"com.example.Game"});
    EXPECT_EQ(f.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), 5);
}

TEST(OrgCheckIn, ARevisionThatIsNoWholeNumberInRangeMakesTheAnswerUnreadable)
{
    using Outcome = OrgCheckIn::CheckInOutcome;
    // JSON numbers arrive as doubles, so the value must be checked before it becomes a 64-bit
    // integer. Two to the 63rd is one more than the largest qint64 and already out of range, while
    // negative whole numbers are allowed. An unreadable revision gives noRevision, which by the
    // rules of restrictionPullReason leads to a download.
    const struct {
        const char* what;
        QJsonValue revision;
        Outcome outcome;
    } cases[] = {
        {"a small one", 12, Outcome::of(12)},
        {"a negative one", -3, Outcome::of(-3)},
        {"the largest exact double", 9007199254740992.0, Outcome::of(9007199254740992LL)},
        {"two to the 63rd", 9223372036854775808.0, Outcome::noRevision()},
        {"huge", 1e300, Outcome::noRevision()},
        {"hugely negative", -1e300, Outcome::noRevision()},
        {"a fraction", 1.5, Outcome::noRevision()},
    };
    CycleFixture f;
    for (const auto& c : cases) {
        // One second is enough to tell a renewed lastCheckIn from the old one; the check-in has to
        // be forced because it comes well within the 30 s limit.
        f.t.clock().advance(1s);
        const auto before = f.checkIn->lastCheckIn();
        f.checkInAnswer = FakeAccountService::Answer::data(
            QJsonObject{{"orgDeviceCheckIn", QJsonObject{{"restrictionsRev", c.revision}, {"dnsProfile", "strong"}}}});
        const auto outcome = awaitTask(f.checkIn->checkIn(true));
        ASSERT_TRUE(outcome.ok()) << c.what;
        EXPECT_TRUE(*outcome.value == c.outcome) << c.what << ": " << int(outcome.value->kind) << " " << outcome.value->revision;
        // An answer that does not read is a failed check-in: the last one stays as it was.
        const bool read = c.outcome != Outcome::noRevision();
        EXPECT_EQ(f.checkIn->lastCheckIn(), read ? std::optional<QDateTime>(f.now()) : before) << c.what;
    }
}

// Differs from requestForcedTick in how it waits: the remembered activation is served when the
// running tick ends, without any step of the test clock.
TEST(OrgCheckIn, AnActivationDuringATickGetsItsOwnTickWhenThatEnds)
{
    CycleFixture f;
    f.profile = "strong";
    f.checkIn->start();
    ASSERT_TRUE(f.pumpUntil([&] { return !f.checkIn->isTicking(); }));
    ASSERT_EQ(f.checkIns(), 1);
    const QString activation = QString::fromLatin1(platform::application_notification::didBecomeActive);

    // The timer's tick is under way when the application comes to the front, twice.
    f.t.clock().advance(31s);
    f.checkInDelay = 300ms;
    auto running = captureTask(f.checkIn->tick(false));
    ASSERT_TRUE(f.checkIn->isTicking());
    // Two activations during one tick are remembered as one. The total is therefore 3: the tick of
    // start, the running one and a single follow-up.
    f.t->defaultCenter().post(activation);
    f.t->defaultCenter().post(activation);
    ASSERT_TRUE(QCoro::waitFor(running).ok());
    EXPECT_TRUE(f.pumpUntil([&] { return f.checkIns() == 3 && !f.checkIn->isTicking(); }));
    EXPECT_EQ(f.checkIns(), 3);

    // That tick counts as the activation's: the next one within 30 s of it is throttled.
    const struct {
        std::chrono::seconds after;
        int checkIns;
    } steps[] = {{29s, 3}, {1s, 4}};
    // The clock has not moved since the follow-up tick, so 29 s is throttled and one more second
    // makes the full 30 s.
    for (const auto& step : steps) {
        f.t.clock().advance(step.after);
        f.t->defaultCenter().post(activation);
        f.pumpUntil([&] { return !f.checkIn->isTicking(); });
        EXPECT_EQ(f.checkIns(), step.checkIns) << "after " << step.after.count() << " s";
    }
}

// ---- Against the fake organisation service -----------------------------------------------------------

namespace {

// An enrolled fleet Mac as the application builds it: the blocking engine, the account road to the fake
// (refresh coordinator, account context, GraphQL client), the record id holder and the organisation area's
// own services with the application's hooks.
struct EnrolledMac : EngineFixture {
    // Builds the parts in the order in which they need each other: the service with its
    // organisation, the enrolled session, the account road and finally the organisation's
    // services, which take references to all that came before.
    EnrolledMac()
        : EngineFixture(DeviceRole::fleet, false)
    {
        // Kept in a field because a constructor cannot use ASSERT_TRUE; each test checks it before
        // anything else.
        started = service.start();
        service.addOrganisation("Trial School", "TRIAL-CODE");
        Restriction blocker;
        blocker.featureId = "custom_app_blocker";
        RestrictedItem game;
        game.type = RestrictedItemType::app;
        game.value = "com.example.Game";
        game.blockingMode = BlockingMode::always;
        blocker.restrictedItems = {game};
        // Restrictions and profile are in place before the device is added, so the very first
        // check-in already has something to deliver.
        service.setOrganisationRestrictions("TRIAL-CODE", {blocker});
        service.setOrganisationDnsProfile("TRIAL-CODE", QStringLiteral("strong"));

        // The enrolment's hand-over: the session, the record id and the role.
        const QString uniqueId = deviceIds.deviceId();
        // The device is enrolled under the id from the same deviceIds object that the hooks use
        // later, so the id sent at a check-in is one the service knows.
        session = service.addFleetDevice("TRIAL-CODE", uniqueId);
        store.write(StorageKeys::accessToken, session.accessToken);
        store.write(StorageKeys::refreshToken, session.refreshToken);
        // The expiry is counted from the test clock, one hour ahead, and not from the real time.
        store.write(StorageKeys::tokenExpiration, RefreshCoordinator::expiryText(now().toSecsSinceEpoch() + 3600.0));
        recordIds.setDeviceRecordId(session.recordId);

        coordinator = std::make_unique<RefreshCoordinator>(t->keychain(), t.clock(), service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(t->keychain(), defaults(), *coordinator, &unlock);
        // The token is read from the store whenever the source is asked, so clearing the keychain
        // signs this client out without rebuilding it.
        context->setAccessTokenSource([this] { return store.read(StorageKeys::accessToken); });
        client = std::make_unique<GraphQLClient>(*context, t.clock(), nullptr, service.rootAddress());
        permission = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), defaults(), t->defaultCenter(), t.clock());
        // Gets a function and not a value, so it sees the role as it is when a profile is applied,
        // also after a revocation.
        dnsLevel = std::make_unique<OrgDnsLevelApplier>(defaults(), t.clock(), t->simulatedDnsSettingsManager(),
                                                        [this] { return roleState->role(); });

        OrgCheckIn::Hooks hooks = OrganisationServices::applicationHooks(
            t.platform(), *coordinator, deviceIds, *dnsLevel, *permission, [this] {
                // As the account manager does for a revoked fleet Mac: leave the organisation and sign out.
                ++revocations;
                services->orgPolicy.clearOrgPolicy();
                TokenStorage(t->keychain()).clearAll();
            });
        // The last argument answers every random draw with the low end of its range, which makes
        // the runs repeatable.
        organisation = std::make_unique<OrganisationServices>(
            t.platform(), *services,
            OrganisationServices::Collaborators{*client, recordIds, *engine,
                                                [] { return platform::NotificationAuthorization::authorized; },
                                                std::move(hooks), [](double low, double) { return low; }});
        organisation->installShared();
    }

    OrgCheckIn& cycle() { return *organisation->checkIn; }
    template <typename Condition>
    bool pumpUntil(Condition done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // The status report is started by the tick but not awaited, so the end of the tick alone does
    // not mean that all requests have been sent.
    bool idle() { return !cycle().isTicking() && !organisation->statusReports->isReportingStatus(); }

    // The order of these members matters: the service comes first and outlives everything that
    // talks to it, and organisation comes last, so it is destroyed before the client, the hooks'
    // targets and the record ids it refers to.
    FakeOrgService service;
    bool started = false;
    FakeOrgService::Session session;
    SessionTokenStore store{t->keychain(), StorageKeys::sessionService};
    DeviceIdManager deviceIds{t->keychain(), defaults()};
    OrgSyncService recordIds{t->keychain(), defaults()};
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    std::unique_ptr<AccessibilityPermissionManager> permission;
    std::unique_ptr<OrgDnsLevelApplier> dnsLevel;
    std::unique_ptr<OrganisationServices> organisation;
    int revocations = 0;
};

} // namespace

TEST(OrgCheckInAgainstTheService, AnEnrolledMacChecksInPullsItsRestrictionsReportsAndStopsAfterSignOut)
{
    EnrolledMac mac;
    ASSERT_TRUE(mac.started);
    // Today's usage, as the engine keeps it: an application's quarter hour, a website's (under its "web:"
    // key too) and its visits.
    UsageTracker& today = mac.engine->usage();
    QList<double> hours(24, 0.0);
    // 900 seconds in slot 8. The slots count from 0 but the upload counts hours from 1, so the
    // same quarter hour is reported as hour 9.
    hours[8] = 900;
    today.hourly.insert("com.example.Editor", hours);
    today.hourly.insert("web:news.example.com", hours);
    QList<UsageTracker::SiteHour> visits(24);
    // Active seconds, visits and blocked visits, as the uploaded entry further down shows:
    // activeSeconds 900, visits 3, blocked 1.
    visits[8] = {900, 3, 1};
    today.sites.insert("news.example.com", visits);
    mac.engine->start();
    // Must exist before start, otherwise the signal of the first download could be missed.
    QSignalSpy pulled(&mac.cycle(), &OrgCheckIn::restrictionsPulled);
    EXPECT_EQ(OrgCheckInLink::shared(), &mac.cycle());

    mac.cycle().start();
    ASSERT_TRUE(mac.pumpUntil([&] { return pulled.count() == 1 && mac.idle(); }));

    // The check-in, the DNS profile and the revision.
    EXPECT_EQ(mac.defaults().string(OrgDnsLevel::fleetProfileKey), "strong");
    // Compared with the service's own number, so the test does not depend on how the fake counts
    // its revisions.
    EXPECT_EQ(mac.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), mac.service.restrictionsRevision(mac.session.recordId));
    EXPECT_EQ(mac.defaults().string(OrgCheckIn::managedOrgNameKey), "Trial School");
    // The restrictions reached the engine: the organisation's application is blocked.
    EXPECT_EQ(mac.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList{"com.example.Game"});
    // Lets the engine finish its pending work, so that the new policy is in force before the game
    // is launched.
    mac.drain();
    EXPECT_FALSE(mac.isRunning(mac.launch("com.example.Game")));

    // What the fake received, in the shapes it takes.
    const auto check = mac.service.uploads("OrgDeviceCheckIn");
    ASSERT_EQ(check.size(), 1);
    EXPECT_EQ(check.first().variables.value("uniqueDeviceId").toString(), mac.deviceIds.deviceId());
    EXPECT_TRUE(check.first().variables.value("client").toObject().contains("appVersion"));
    EXPECT_EQ(mac.service.uploads("UpdateDeviceInstalledApps").size(), 1);
    const auto metadata = mac.service.uploads("UpdateDeviceMetadata");
    ASSERT_EQ(metadata.size(), 1);
    EXPECT_EQ(metadata.first().variables.value("metadata").toArray().size(), 8);
    const auto usage = mac.service.uploads("UpdateDeviceAppUsage");
    ASSERT_EQ(usage.size(), 1);
    QStringList packages;
    for (const QJsonValue& entry : usage.first().variables.value("entries").toArray())
        packages.append(entry.toObject().value("packageName").toString());
    EXPECT_TRUE(packages.contains("com.example.Editor"));
    // The website's time is kept under both keys in the tracker but is sent only with the site
    // visits, never as an application.
    EXPECT_FALSE(packages.contains("web:news.example.com"));
    const auto sites = mac.service.uploads("UpdateDeviceSiteVisits");
    ASSERT_EQ(sites.size(), 1);
    const QJsonObject day = sites.first().variables.value("days").toArray().first().toObject();
    EXPECT_EQ(day.value("day").toString(), today.day);
    EXPECT_EQ(day.value("hours").toArray().first().toObject(),
              (QJsonObject{{"host", "news.example.com"}, {"hour", 9}, {"visits", 3}, {"blocked", 1}, {"activeSeconds", 900}}));
    // The uploads remember one total for the day: 3 visits + 1 blocked + 900 seconds = 904.
    EXPECT_EQ(mac.defaults().dictionary(OrgUploads::siteDaysSentKey)->value(today.day).toLongLong(), 3 + 1 + 900);
    const auto permissions = mac.service.uploads("UpdateDevicePermissionStatus");
    ASSERT_EQ(permissions.size(), 1);
    EXPECT_EQ(permissions.first().deviceId, mac.session.recordId);
    EXPECT_EQ(permissions.first().variables.value("permissions").toArray().size(), 2);
    for (const auto& call : mac.service.requests())
        EXPECT_TRUE(call.accepted) << call.line().toStdString();

    // The organisation opens the application: the revision moves, the next timer tick downloads it.
    mac.service.setRestrictions(mac.session.recordId, {});
    mac.t.clock().advanceTo(*mac.cycle().timerFireDate());
    ASSERT_TRUE(mac.pumpUntil([&] { return pulled.count() == 2 && mac.idle(); }));
    EXPECT_EQ(mac.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList{});
    EXPECT_EQ(mac.defaults().integer(OrgCheckIn::lastRestrictionsRevKey), mac.service.restrictionsRevision(mac.session.recordId));

    // Signed out: the timer keeps running but the ticks stop at their gate.
    TokenStorage(mac.t->keychain()).clearAll();
    // Taken after the sign-out; from here on neither a timer tick nor a forced request may add to
    // it.
    const int calls = mac.service.requests().size();
    for (int i = 0; i < 3; ++i) {
        // Reading the fire date anew in each round also shows that a tick stopped at the gate
        // still leaves the timer armed.
        mac.t.clock().advanceTo(*mac.cycle().timerFireDate());
        mac.pumpUntil([&] { return mac.idle(); });
    }
    mac.cycle().requestForcedTick();
    mac.pumpUntil([&] { return mac.idle(); });
    EXPECT_EQ(mac.service.requests().size(), calls);
    EXPECT_TRUE(mac.cycle().hasTimer());
}

// Starts from a Mac that already holds restrictions, so the empty cache at the end is the work of
// the revocation and not the initial state.
TEST(OrgCheckInAgainstTheService, ARevokedMacLeavesItsOrganisationAndForgetsItsRestrictions)
{
    EnrolledMac mac;
    ASSERT_TRUE(mac.started);
    mac.cycle().start();
    ASSERT_TRUE(mac.pumpUntil([&] { return mac.cycle().successfulPulls() == 1 && mac.idle(); }));
    ASSERT_FALSE(mac.organisation->restrictionCache->restrictions().isEmpty());

    mac.service.revokeDevice(mac.session.recordId);
    mac.t.clock().advance(31s);
    mac.cycle().requestForcedTick();
    // The hook runs in the middle of the tick, so waiting for the count alone would let the checks
    // run before the tick has ended.
    ASSERT_TRUE(mac.pumpUntil([&] { return mac.revocations == 1 && mac.idle(); }));

    EXPECT_EQ(mac.roleState->role(), DeviceRole::personal);
    // The key is gone altogether, unlike after an empty list from the organisation, where the test
    // above only expects an empty value.
    EXPECT_FALSE(mac.defaults().contains(OrgPolicy::customBlockedAppsKey));
    EXPECT_EQ(mac.recordIds.deviceRecordId(), std::nullopt);
    EXPECT_TRUE(mac.organisation->restrictionCache->restrictions().isEmpty());
    // Having no feature ids at all is kept apart from an empty set of them, so a mere clearing of
    // the list would not satisfy this line.
    EXPECT_EQ(mac.organisation->restrictionCache->restrictionFeatureIds(), std::nullopt);
    // The tick stopped at its gate after the check-in: nothing more reached the fake.
    EXPECT_EQ(mac.service.requests().last().operation, "OrgDeviceCheckIn");
    // The service refused this check-in, and that refusal is what set off the departure.
    EXPECT_FALSE(mac.service.requests().last().accepted);
}
