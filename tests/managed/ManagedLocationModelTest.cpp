/*
 * Checks a phone's location screen model by driving it through whole scenarios on a clock that
 * moves when told to: loading a day, reloading in the background, changing settings, asking the
 * phone where it is, and fitting the map's camera. Each test builds a Rig, adjusts its service or
 * gate, calls open() to create the model, then acts on the model and advances the clock. Results
 * are read from two sides: what the model exposes, and the reads, writes and locate requests that
 * the in-memory service recorded. What the model should meet while opening has to be set before
 * open(), because open() already loads the first day.
 */
#include "ManagedLocationTestDoubles.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedLocationModel.h"
#include "managed/ManagedScreenContext.h"
#include "platform/Clock.h"
#include "platform/MemoryKeychain.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Monday 5 January 2026, 09:00 UTC: the manual clock's start.
const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
// Nine hours before start. Test points are placed as offsets from it: todayStart - 3600 is
// yesterday at 23:00, todayStart + 7200 is today at 02:00.
const qint64 todayStart = QDateTime(QDate(2026, 1, 5), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();

// Points differ in time and latitude, while longitude and accuracy stay fixed. Passing asked marks
// the point as the answer to the locate request with that stamp; without it the point is an
// ordinary report.
ManagedDevice::Point at(qint64 t, double lat = 52.52, std::optional<qint64> asked = std::nullopt)
{
    return ManagedDevice::Point{t, lat, 13.405, 12.7, asked};
}

// A phone that is enrolled and has a policy. No reporting interval is set here, which the test of
// the two-minute default relies on.
ManagedDevice sharingPhone(bool sharing = true)
{
    ManagedDevice device;
    device.state = QStringLiteral("enrolled");
    ManagedDevice::Policy policy;
    policy.level = QStringLiteral("high");
    policy.location = sharing;
    device.policy = policy;
    device.policyRev = 3;
    device.location = ManagedDevice::Location{2, start.addSecs(-600)};
    return device;
}

// One phone's location screen over the in-memory service on the manual clock, with a PIN set.
struct Rig {
    // The device and its history are in place before the phone is selected, so the first load
    // already finds them. With withGate false the screen gets no PIN gate at all, which differs
    // from a gate whose PIN has been removed.
    explicit Rig(ManagedDevice device = sharingPhone(), bool withGate = true)
    {
        service.device = std::move(device);
        // One point yesterday at 23:00 and two today, at 01:00 and 02:00. Today's two lie 0.01
        // degrees of latitude apart, about 1.1 km, so the fitted camera covers both with room
        // between them.
        service.history = {at(todayStart - 3600), at(todayStart + 3600), at(todayStart + 7200, 52.53)};
        pins.setPin(QStringLiteral("1234"));
        model.select(QStringLiteral("phone-1"));
        advance(8s); // past the model's second load after a selection
        ManagedScreenContext::Reach reach;
        reach.model = &model;
        reach.service = &service;
        reach.pinGate = withGate ? &gate : nullptr;
        reach.clock = &clock;
        context = std::make_unique<ManagedScreenContext>(reach);
    }

    // Creates the model over the current context, so a test that replaces the context must do so
    // first. The view gets its size before events are handled. Calling settle() last lets the
    // opening load finish when the service has no delay.
    ManagedLocationModel& open()
    {
        location = std::make_unique<ManagedLocationModel>(context.get());
        // The function reads jitter at the time of the call, so a test may change the value after
        // this point as well.
        location->setRandom([this] { return jitter; });
        location->setViewWidth(800);
        location->setViewHeight(700);
        settle();
        return *location;
    }
    // Handles the events waiting now without moving the clock, for replies that need no waiting
    // time.
    void settle() { QCoreApplication::processEvents(); }
    // One call may cover many waits: advancing by 5 s * 17 is expected to bring seventeen checks.
    // A test that cares about the exact moment stops 1 ms before it and then takes the last
    // millisecond separately.
    void advance(platform::Duration by)
    {
        clock.advance(by);
        settle();
    }
    // The times of the points the model holds, in its own order, so that a comparison also checks
    // the sorting. Needs open() first, as location is null until then.
    QList<qint64> times() const
    {
        QList<qint64> list;
        for (const ManagedDevice::Point& point : location->points())
            list.append(point.t);
        return list;
    }

    // The order of these members matters. Each is built after those it points to and destroyed
    // before them: the clock comes before the service, the keychain before the PIN, the context
    // before the location model. Moving one up would hand out a pointer to something not yet
    // built.
    KitTestEnvironment kit;
    // Starts 8 s early because the constructor advances by 8 s, so each test begins at exactly
    // 09:00.
    platform::ManualClock clock{start.addSecs(-8)};
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
    PinGate gate{&pins};
    LocationService service{clock};
    NoRestrictions restrictions;
    ManagedDeviceModel model{ManagedDeviceModel::Environment{&service, &restrictions, &clock, {}}};
    std::unique_ptr<ManagedScreenContext> context;
    std::unique_ptr<ManagedLocationModel> location;
    // The share of the random extra wait that is added to a reload, from 0 to 1. With 0 the reload
    // comes after 60 s, with 0.5 after 67.5 s, with 1 after 75 s.
    double jitter = 0;
};

} // namespace

// ---- Days ---------------------------------------------------------------------------------------------

TEST(ManagedLocationModel, TheChipsAreTheLastSevenDaysTodayFirst)
{
    // The start is a Monday, so day 2 is Saturday and day 6 is Tuesday. Days 0 and 1 have words
    // instead of weekday names.
    Rig rig;
    const ManagedLocationModel& location = rig.open();
    EXPECT_EQ(location.dayLabels(), QStringList({"Today", "Yesterday", "Sat", "Fri", "Thu", "Wed", "Tue"}));
}

TEST(ManagedLocationModel, ADayRunsFromLocalMidnightToTheNextAcrossClockChanges)
{
    // Berlin's 29 March 2026 has 23 hours and its 25 October has 25, so a day cannot be found by
    // taking off 24 hours: from midnight on 26 October that gives 01:00 on the 25th. At 00:30 on
    // the 26th the UTC date is still the 25th, which would catch days counted in UTC.
    struct Case {
        QDateTime now;
        int day;
        QDate date;
        qint64 hours;
    };
    const QTimeZone berlin("Europe/Berlin");
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 30), QTime(10, 0), berlin), 0, QDate(2026, 3, 30), 24},
        {QDateTime(QDate(2026, 3, 30), QTime(10, 0), berlin), 1, QDate(2026, 3, 29), 23},
        {QDateTime(QDate(2026, 10, 26), QTime(0, 30), berlin), 1, QDate(2026, 10, 25), 25},
        {QDateTime(QDate(2026, 10, 26), QTime(0, 30), berlin), 6, QDate(2026, 10, 20), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString() + " day " + std::to_string(c.day));
        Rig rig;
        // The clock is set and the context rebuilt with Berlin's zone before open(), so that the
        // model sees both from its first load.
        rig.clock.setNow(c.now);
        ManagedScreenContext::Reach reach;
        reach.model = &rig.model;
        reach.service = &rig.service;
        reach.clock = &rig.clock;
        reach.zone = berlin;
        rig.context = std::make_unique<ManagedScreenContext>(reach);
        const auto [from, to] = rig.open().dayBounds(c.day);
        EXPECT_EQ(from, QDateTime(c.date, QTime(0, 0), berlin));
        EXPECT_EQ(from.secsTo(to), c.hours * 3600);
    }
}

// ---- Loading a day ------------------------------------------------------------------------------------

TEST(ManagedLocationModel, OpeningLoadsTodaysPointsWithTheTokenAndFitsTheCamera)
{
    // The read covers the whole day, up to the coming midnight and not just to the present time.
    // The point at 23:00 yesterday falls outside it, which leaves two of the three in the history.
    Rig rig;
    const ManagedLocationModel& location = rig.open();
    ASSERT_EQ(rig.service.reads.size(), 1);
    const LocationService::Read& read = rig.service.reads.first();
    EXPECT_EQ(read.deviceId, "phone-1");
    EXPECT_EQ(read.token, "token-1");
    EXPECT_EQ(read.from.toSecsSinceEpoch(), todayStart);
    EXPECT_EQ(read.to.toSecsSinceEpoch(), todayStart + 86400);
    EXPECT_EQ(rig.times(), QList<qint64>({todayStart + 3600, todayStart + 7200}));
    EXPECT_EQ(location.camera(), ManagedLocationMap::fittedCamera(location.points()));
    EXPECT_EQ(location.markers().size(), 2);
}

TEST(ManagedLocationModel, WithoutTokenDeviceOrAnswerTheDayStaysEmpty)
{
    // The reads column separates two ways to end up empty: without a token or a device no read is
    // recorded, while a failing service is asked once and gives nothing.
    struct Case {
        const char* name;
        bool token;
        bool device;
        bool readFails;
        int reads;
    };
    const Case cases[] = {
        {"signed out", false, true, false, 0},
        {"no device chosen", true, false, false, 0},
        {"failed read", true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (!c.token)
            rig.service.token.reset();
        // The Rig's constructor has already selected the phone, so this takes the selection back.
        if (!c.device)
            rig.model.select(std::nullopt);
        rig.service.readsFail = c.readFails;
        const ManagedLocationModel& location = rig.open();
        EXPECT_EQ(rig.service.reads.size(), c.reads);
        EXPECT_TRUE(location.points().isEmpty());
        EXPECT_FALSE(location.camera().has_value());
        EXPECT_EQ(location.summaryDetail(), QString());
    }
}

TEST(ManagedLocationModel, ChoosingAnotherDayClearsAtOnceAndDropsTheEarlierDaysAnswer)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    location.select(todayStart + 3600);
    // Set after open(), so today's first load was answered at once and there are points and a
    // selection to clear. The three reads that follow all take 2 s.
    rig.service.delay = 2s;
    location.setDay(1);
    EXPECT_TRUE(location.points().isEmpty());
    EXPECT_FALSE(location.selected().has_value());
    location.setDay(0); // today again, while yesterday's read is on its way
    location.setDay(1);
    rig.advance(2s);
    // Today from opening, then yesterday, today and yesterday again. The delayed answers all
    // arrive within the same advance, and the list must be that of the last choice.
    ASSERT_EQ(rig.service.reads.size(), 4);
    EXPECT_EQ(rig.times(), QList<qint64>({todayStart - 3600}));
}

// ---- The background refresh ---------------------------------------------------------------------------

TEST(ManagedLocationModel, ReloadsOnlyWhileActiveEverySixtyToSeventyFiveSeconds)
{
    // The two ends of the random range give the shortest and the longest wait.
    for (const double jitter : {0.0, 1.0}) {
        SCOPED_TRACE(jitter);
        const platform::Duration first = jitter == 0 ? 60s : 75s;
        Rig rig;
        rig.jitter = jitter;
        ManagedLocationModel& location = rig.open();
        // Counted after opening, since selecting the phone has already read the device. The checks
        // below look at the increase.
        const int deviceReads = rig.service.deviceReads;
        rig.advance(400s);
        EXPECT_EQ(rig.service.deviceReads, deviceReads) << "inactive";
        EXPECT_EQ(rig.service.reads.size(), 1);

        // Becoming active starts a full wait and does not reload at once. When the wait ends, both
        // the device and the day's points are read.
        location.setActive(true);
        rig.advance(first - 1ms);
        EXPECT_EQ(rig.service.deviceReads, deviceReads);
        rig.advance(1ms);
        EXPECT_EQ(rig.service.deviceReads, deviceReads + 1);
        ASSERT_EQ(rig.service.reads.size(), 2);
        EXPECT_EQ(rig.service.reads.last().from.toSecsSinceEpoch(), todayStart);
        rig.advance(first);
        EXPECT_EQ(rig.service.deviceReads, deviceReads + 2);

        // Inactive again: the waiting reload never comes; active: the next one a full wait later.
        location.setActive(false);
        rig.advance(400s);
        EXPECT_EQ(rig.service.deviceReads, deviceReads + 2);
        location.setActive(true);
        rig.advance(first - 1ms);
        EXPECT_EQ(rig.service.deviceReads, deviceReads + 2);
        rig.advance(1ms);
        EXPECT_EQ(rig.service.deviceReads, deviceReads + 3);
    }
}

TEST(ManagedLocationModel, FailedReloadsWaitLongerUpToFiveMinutesUntilOneSucceeds)
{
    Rig rig;
    rig.jitter = 0.5; // 7.5 s on every wait
    ManagedLocationModel& location = rig.open();
    rig.service.readsFail = true;
    location.setActive(true);
    // The waits before each reload: the first, then after one, two, three, four failures, then after a
    // success.
    const int waits[] = {60, 120, 240, 300, 300};
    // The wait doubles with each failure and is held at 300 s: 60, 120, 240, then 300 where
    // doubling would give 480. The random 7.5 s is added on top and does not grow, so the second
    // wait is 127.5 s.
    qsizetype reads = rig.service.reads.size();
    for (const int wait : waits) {
        SCOPED_TRACE(wait);
        rig.advance(std::chrono::milliseconds(wait * 1000 + 7500 - 1));
        EXPECT_EQ(rig.service.reads.size(), reads);
        rig.advance(1ms);
        EXPECT_EQ(rig.service.reads.size(), ++reads);
    }
    // Five reloads have failed by now, so the one that succeeds still comes after 307.5 s. The
    // next one is back to 67.5 s.
    rig.service.readsFail = false;
    rig.advance(307500ms);
    EXPECT_EQ(rig.service.reads.size(), ++reads);
    rig.advance(67500ms);
    EXPECT_EQ(rig.service.reads.size(), ++reads);
}

TEST(ManagedLocationModel, AReloadTakesOnlyAChangedListAndKeepsACameraThatHoldsIt)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    const std::optional<QRectF> camera = location.camera();
    location.setActive(true);
    // Attached after opening, so the signal from the first load is not counted.
    QSignalSpy changes(&location, &ManagedLocationModel::pointsChanged);
    rig.advance(60s);
    EXPECT_EQ(changes.count(), 0) << "the same list";

    // Latitude 52.521 lies between the 52.52 and 52.53 already shown, on the same longitude, so
    // the camera holds the new point without moving.
    rig.service.history.append(at(todayStart + 9000, 52.521));
    rig.advance(60s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(rig.times().size(), 3);
    EXPECT_EQ(location.camera(), camera);
}

TEST(ManagedLocationModel, OnAPastDayTheLoopRefreshesTheDeviceOnlyAndDropsALateTodayList)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    location.setDay(1);
    const qsizetype reads = rig.service.reads.size();
    const int deviceReads = rig.service.deviceReads;
    rig.service.readsFail = true; // would lengthen the wait if it were read
    location.setActive(true);
    // Two separate waits of 60 s. Had the first pass counted as a failure, the second would take
    // 120 s and one device read would be missing below.
    rig.advance(60s);
    rig.advance(60s);
    EXPECT_EQ(rig.service.deviceReads, deviceReads + 2);
    EXPECT_EQ(rig.service.reads.size(), reads);

    // Back to today; a reload's list that arrives after the parent picked yesterday again is dropped.
    rig.service.readsFail = false;
    location.setDay(0);
    rig.settle();
    // Set once today's own load has finished, so the delay applies to the reload that starts
    // within the next 60 s and to yesterday's load after it. Both lists arrive in the final 5 s,
    // and today's must not replace yesterday's.
    rig.service.delay = 5s;
    rig.advance(60s);
    location.setDay(1);
    rig.advance(5s);
    EXPECT_EQ(rig.times(), QList<qint64>({todayStart - 3600}));
}

// ---- Settings -----------------------------------------------------------------------------------------

TEST(ManagedLocationModel, SharingGoesOnWithoutThePinAndOffOnlyBehindIt)
{
    // Starts with sharing off, so that switching on comes first and can be seen to leave the gate
    // quiet.
    Rig rig(sharingPhone(false));
    ManagedLocationModel& location = rig.open();
    EXPECT_FALSE(location.sharing());
    location.setSharing(true);
    rig.settle();
    EXPECT_FALSE(rig.gate.isAsking());
    ASSERT_EQ(rig.service.writes.size(), 1);
    EXPECT_EQ(rig.service.writes.last().location, true);
    EXPECT_TRUE(location.sharing());

    // Off: the PIN is asked; a cancelled PIN sends nothing.
    location.setSharing(false);
    rig.settle();
    EXPECT_TRUE(rig.gate.isAsking());
    rig.gate.cancel();
    rig.settle();
    EXPECT_EQ(rig.service.writes.size(), 1);
    EXPECT_TRUE(location.sharing());

    location.setDay(0);
    location.setSharing(false);
    // The right PIN lets the waiting switch-off go ahead. Its write is the second one, as the
    // cancelled attempt sent none.
    ASSERT_TRUE(rig.gate.submit(QStringLiteral("1234")));
    rig.settle();
    ASSERT_EQ(rig.service.writes.size(), 2);
    EXPECT_EQ(rig.service.writes.last().location, false);
    EXPECT_FALSE(location.sharing());
    EXPECT_TRUE(location.points().isEmpty());
}

TEST(ManagedLocationModel, WithoutAPinGateSharingCannotBeSwitchedOff)
{
    // A PIN is set here but there is no gate to ask for it, and the switch-off is then refused
    // instead of going through unasked.
    Rig rig(sharingPhone(true), false);
    ManagedLocationModel& location = rig.open();
    location.setSharing(false);
    rig.settle();
    EXPECT_TRUE(rig.service.writes.isEmpty());
    EXPECT_TRUE(location.sharing());
    EXPECT_EQ(location.points().size(), 2);
}

TEST(ManagedLocationModel, AFailedSwitchOffKeepsSharingAndThePoints)
{
    Rig rig;
    // With a gate but no PIN set there is nothing to ask, so the switch-off goes straight to the
    // service. The failure tested here is therefore that of the write, not of the PIN.
    rig.pins.removePin();
    ManagedLocationModel& location = rig.open();
    rig.service.writesFail = true;
    location.setSharing(false);
    rig.settle();
    EXPECT_EQ(rig.service.writes.size(), 1);
    EXPECT_TRUE(location.sharing());
    EXPECT_EQ(location.points().size(), 2);
}

TEST(ManagedLocationModel, TheIntervalDefaultsToTwoMinutesAndEachChoiceGoesToThePolicyWithoutThePin)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    // The phone's policy names no interval, so this is the model's own default.
    EXPECT_EQ(location.every(), 2);
    for (const int minutes : {10, 5}) {
        location.selectInterval(minutes);
        rig.settle();
        EXPECT_EQ(rig.service.writes.last().locationEvery, minutes);
        EXPECT_EQ(location.every(), minutes);
    }
    // The marked choice again: the model finds the policy unchanged and sends nothing.
    location.selectInterval(5);
    rig.settle();
    EXPECT_EQ(rig.service.writes.size(), 2);
    EXPECT_EQ(location.every(), 5);
    EXPECT_FALSE(rig.gate.isAsking());
    // Only the offered choices are taken.
    location.selectInterval(7);
    rig.settle();
    EXPECT_EQ(rig.service.writes.size(), 2);
}

// ---- The locate request -------------------------------------------------------------------------------

TEST(ManagedLocationModel, ALocateRequestThatGetsNoStampEndsAtOnce)
{
    using Kind = ManagedDeviceService::LocateResult::Kind;
    // A throttled request is the one case that does not show the phone as unreachable.
    struct Case {
        const char* name;
        std::optional<Kind> reply; // none: signed out
        bool unreachable;
    };
    const Case cases[] = {
        {"throttled", Kind::throttled, false},
        {"conflict", Kind::conflict, true},
        {"failed", Kind::failed, true},
        {"signed out", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ManagedLocationModel& location = rig.open();
        if (c.reply)
            rig.service.locate = {*c.reply, 0};
        else
            rig.service.token.reset();
        location.trackNow();
        rig.settle();
        EXPECT_EQ(rig.service.locates, c.reply ? 1 : 0);
        EXPECT_FALSE(location.locating());
        EXPECT_EQ(location.unreachable(), c.unreachable);
        // The 100 s that follow are longer than the 90 s a full search takes (18 checks, 5 s
        // apart), so a search started by mistake would show up as extra reads.
        const qsizetype reads = rig.service.reads.size();
        rig.advance(100s);
        EXPECT_EQ(rig.service.reads.size(), reads);
    }
}

TEST(ManagedLocationModel, TheAnsweringPointIsAddedToTodayAndSelected)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    location.setDay(1); // the request shows today first
    const qint64 stamp = start.toSecsSinceEpoch();
    rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, stamp};
    location.trackNow();
    rig.settle();
    EXPECT_EQ(location.day(), 0);
    EXPECT_TRUE(location.locating());
    EXPECT_EQ(location.asked(), stamp);

    // Nothing for the first two checks (another request's answer and an ordinary report do not count).
    rig.service.history << at(stamp + 2, 52.5, stamp - 60) << at(stamp + 3);
    rig.advance(5s);
    ASSERT_EQ(rig.service.reads.size(), 4); // today, yesterday, today again, the first check
    // A check reads from 120 s before the request's stamp to 60 s past the current time. The first
    // check runs 5 s after the request, which gives an end of 65 s after start.
    EXPECT_EQ(rig.service.reads.last().from.toSecsSinceEpoch(), stamp - 120);
    EXPECT_EQ(rig.service.reads.last().to, start.addSecs(65));
    rig.advance(5s);
    EXPECT_TRUE(location.locating());

    // Two answers in one read: the later one is taken.
    rig.service.history << at(stamp + 7, 52.54, stamp) << at(stamp + 8, 52.55, stamp);
    rig.advance(5s);
    EXPECT_FALSE(location.locating());
    EXPECT_FALSE(location.unreachable());
    EXPECT_FALSE(location.asked().has_value());
    EXPECT_EQ(location.selected(), stamp + 8);
    // Compares the whole point, so latitude and stamp show that the second answer was taken, not
    // the one at stamp + 7.
    EXPECT_EQ(location.points().last(), at(stamp + 8, 52.55, stamp));
    const qsizetype reads = rig.service.reads.size();
    rig.advance(60s);
    EXPECT_EQ(rig.service.reads.size(), reads);
}

TEST(ManagedLocationModel, AnAnswerAlreadyShownIsSelectedNotAddedTwice)
{
    Rig rig;
    // The request's stamp lies 30 s back and its answer 26 s back, so opening today already loads
    // the answer as a third point. The check must recognise it instead of appending it again.
    const qint64 stamp = start.toSecsSinceEpoch() - 30;
    rig.service.history.append(at(stamp + 4, 52.54, stamp));
    ManagedLocationModel& location = rig.open();
    ASSERT_EQ(location.points().size(), 3);
    rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, stamp};
    location.trackNow();
    rig.advance(5s);
    EXPECT_EQ(location.points().size(), 3);
    EXPECT_EQ(location.selected(), stamp + 4);
    EXPECT_FALSE(location.locating());
}

TEST(ManagedLocationModel, NoAnswerInEighteenChecksFiveSecondsApartIsUnreachable)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, start.toSecsSinceEpoch()};
    location.trackNow();
    rig.settle();
    const qsizetype reads = rig.service.reads.size();
    // Seventeen checks take 85 s and leave the request open. The eighteenth, at 90 s, is made to
    // fail, which must end the search just as an empty read does.
    rig.advance(5s * 17);
    rig.service.readsFail = true; // a failed read counts as a check without an answer
    EXPECT_EQ(rig.service.reads.size(), reads + 17);
    EXPECT_TRUE(location.locating());
    rig.advance(5s);
    EXPECT_EQ(rig.service.reads.size(), reads + 18);
    EXPECT_FALSE(location.locating());
    EXPECT_TRUE(location.unreachable());
    rig.advance(60s);
    EXPECT_EQ(rig.service.reads.size(), reads + 18);

    // The next request clears the line.
    location.trackNow();
    EXPECT_TRUE(location.locating());
    EXPECT_FALSE(location.unreachable());
}

TEST(ManagedLocationModel, ThePointDetailsShowTheSelectedOrTheLatestPoint)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    // The time text has a narrow no-break space before AM or PM. It is replaced by a plain one so
    // the expected strings stay readable.
    const auto time = [&] { return location.summaryTime().replace(QChar(0x202F), QLatin1Char(' ')); };
    EXPECT_EQ(time(), "2:00 AM");
    EXPECT_EQ(location.summaryRelative(), "7 hr. ago");
    // The accuracy of 12.7 m is cut to whole metres, not rounded to 13.
    EXPECT_EQ(location.summaryDetail(), "Accurate to 12 m · 2 points");
    // An earlier point shows its time but no age. The age goes with the latest point alone.
    location.select(todayStart + 3600);
    EXPECT_EQ(time(), "1:00 AM");
    EXPECT_EQ(location.summaryRelative(), QString());
    const QVariantList markers = location.markers();
    ASSERT_EQ(markers.size(), 2);
    EXPECT_TRUE(markers[0].toMap().value("selected").toBool());
    EXPECT_TRUE(markers[1].toMap().value("latest").toBool());
}

// ---- The camera ---------------------------------------------------------------------------------------

namespace {

// Whether every marker sits inside the map's area between the insets, at a distinct place.
void expectSpreadInsideTheInsets(const ManagedLocationModel& location)
{
    // A layout without a camera puts all markers at the view's centre and has no scale bar.
    // Checking for distinct places and a scale above zero therefore catches points that arrived
    // without a camera being fitted.
    const QRectF area = QRectF(0, 0, location.viewWidth(), location.viewHeight())
                            .marginsRemoved(QMarginsF(0, ManagedLocationModel::topInset, 0,
                                                      ManagedLocationModel::bottomInset));
    const QList<ManagedLocationMap::Marker>& markers = location.layout().markers;
    for (qsizetype i = 0; i < markers.size(); ++i) {
        EXPECT_TRUE(area.contains(markers.at(i).position)) << "marker " << i;
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(markers.at(i).position, markers.at(j).position) << "markers " << j << " and " << i;
    }
    EXPECT_GT(location.scaleLength(), 0);
    EXPECT_FALSE(location.scaleText().isEmpty());
}

} // namespace

TEST(ManagedLocationModel, PointsThatArriveOnAnEmptyMapGetAFittedCamera)
{
    struct Case {
        const char* name;
        bool loadFails;  // else the day is empty
        bool byLocate;   // else by a reload
    };
    const Case cases[] = {
        {"empty day, reload", false, false},
        {"failed load, reload", true, false},
        {"empty day, locate", false, true},
        {"failed load, locate", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The one point is from yesterday, so today is empty even where the load succeeds.
        rig.service.history = {at(todayStart - 3600)};
        rig.service.readsFail = c.loadFails;
        ManagedLocationModel& location = rig.open();
        ASSERT_TRUE(location.points().isEmpty());
        ASSERT_FALSE(location.camera().has_value());
        rig.service.readsFail = false;
        if (c.byLocate) {
            // Two requests, each answered by a point about 200 metres from the other.
            for (const double lat : {52.520, 52.522}) {
                // Each request takes the clock's current time as its stamp. The second comes 5 s
                // after the first, so the answers differ in time and in the request they belong
                // to. The first answer gets a camera reaching 500 m around it, which already holds
                // the second.
                const qint64 stamp = rig.clock.now().toSecsSinceEpoch();
                rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, stamp};
                rig.service.history.append(at(stamp + 1, lat, stamp));
                location.trackNow();
                rig.advance(5s);
                ASSERT_FALSE(location.locating());
            }
        } else {
            rig.service.history << at(todayStart + 3600, 52.520) << at(todayStart + 7200, 52.522);
            // The reload comes after the plain 60 s even where the opening load failed. A failed
            // opening does not lengthen the first wait.
            location.setActive(true);
            rig.advance(60s);
        }
        ASSERT_EQ(location.points().size(), 2);
        EXPECT_TRUE(location.camera().has_value());
        expectSpreadInsideTheInsets(location);
    }
}

TEST(ManagedLocationModel, ANewPointOutsideTheCameraWidensItAndOneInsideKeepsIt)
{
    for (const bool byLocate : {false, true}) {
        SCOPED_TRACE(byLocate ? "locate" : "reload");
        Rig rig;
        ManagedLocationModel& location = rig.open();
        // The loop also runs in the locate case, since the first new point arrives by reload in
        // both. The locate answer comes within 5 s, well before the next reload is due.
        location.setActive(true);
        const QRectF before = location.camera().value();

        // Inside: the camera stays.
        rig.service.history.append(at(todayStart + 8000, 52.5205));
        rig.advance(60s);
        ASSERT_EQ(location.points().size(), 3);
        EXPECT_EQ(location.camera(), before);

        // Some 15 km north: the camera grows to hold it and keeps what it showed.
        const ManagedDevice::Point far = [&] {
            if (!byLocate) {
                rig.service.history.append(at(todayStart + 9000, 52.66));
                rig.advance(60s);
                return at(todayStart + 9000, 52.66);
            }
            const qint64 stamp = rig.clock.now().toSecsSinceEpoch();
            rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, stamp};
            rig.service.history.append(at(stamp + 1, 52.66, stamp));
            location.trackNow();
            rig.advance(5s);
            return at(stamp + 1, 52.66, stamp);
        }();
        ASSERT_EQ(location.points().last(), far);
        const QRectF after = location.camera().value();
        // The old camera has to lie fully inside the new one, so what the parent was looking at
        // stays in view.
        EXPECT_TRUE(after.contains(before));
        EXPECT_TRUE(after.contains(ManagedLocationMap::project(far.lat, far.lng)));
        expectSpreadInsideTheInsets(location);
    }
}

TEST(ManagedLocationModel, AfterMidnightEachChipIsLabelledWithTheDayItLoads)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    QStringList shown = location.dayLabels();
    // The labels are taken again when the signal comes, as a view would do. Without a signal at
    // midnight, shown would keep Monday's names and the comparisons below would fail.
    QObject::connect(&location, &ManagedLocationModel::dayLabelsChanged, &location,
                     [&] { shown = location.dayLabels(); });
    // Monday 09:00 to Tuesday 00:30.
    rig.advance(15h + 30min);
    const QLocale english(QLocale::English);
    // Starts at 2 because days 0 and 1 carry words. On Tuesday, day 2 loads 4 January and its chip
    // must read Sun.
    for (int day = 2; day < 7; ++day) {
        SCOPED_TRACE(day);
        location.setDay(day);
        rig.settle();
        const QDate loaded = rig.service.reads.last().from.toTimeZone(QTimeZone::utc()).date();
        EXPECT_EQ(loaded, QDate(2026, 1, 6).addDays(-day));
        EXPECT_EQ(shown.value(day), english.dayName(loaded.dayOfWeek(), QLocale::ShortFormat));
    }
    EXPECT_EQ(shown, QStringList({"Today", "Yesterday", "Sun", "Sat", "Fri", "Thu", "Wed"}));
}

TEST(ManagedLocationModel, TheLatestPointsAgeCountsDaysInTheSingularForOne)
{
    // Ages under 24 hours are told in hours, later ones in whole days rounded down: 25 hours is 1
    // day, 49 hours is 2. The day column picks the chip whose day holds the point, as 25 hours
    // before Monday 09:00 is Sunday 08:00.
    struct Case {
        int day;
        qint64 ago; // hours before the clock's start
        const char* text;
    };
    const Case cases[] = {
        {1, 23, "23 hr. ago"},
        {1, 25, "1 day ago"},
        {2, 49, "2 days ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig;
        rig.service.history = {at(start.toSecsSinceEpoch() - c.ago * 3600)};
        ManagedLocationModel& location = rig.open();
        location.setDay(c.day);
        rig.settle();
        ASSERT_EQ(location.points().size(), 1);
        EXPECT_EQ(location.summaryRelative(), c.text);
    }
}

TEST(ManagedLocationModel, AnAnswerFoundWhileAnotherDayIsShownIsSelectedButNotAdded)
{
    Rig rig;
    ManagedLocationModel& location = rig.open();
    const qint64 stamp = start.toSecsSinceEpoch();
    rig.service.locate = {ManagedDeviceService::LocateResult::Kind::asked, stamp};
    location.trackNow();
    rig.settle();
    // Choosing another day does not end the search. Its answer belongs to today, so adding it to
    // yesterday's list would show a point on the wrong day.
    location.setDay(1);
    rig.settle();
    ASSERT_EQ(rig.times(), QList<qint64>({todayStart - 3600}));
    rig.service.history.append(at(stamp + 3, 52.54, stamp));
    rig.advance(5s);
    EXPECT_FALSE(location.locating());
    // The selection may thus name a time that is not among the points shown, and code that looks
    // up the selected point has to allow for finding none.
    EXPECT_EQ(location.selected(), stamp + 3);
    EXPECT_EQ(rig.times(), QList<qint64>({todayStart - 3600}));
    EXPECT_EQ(location.markers().size(), 1);
}
