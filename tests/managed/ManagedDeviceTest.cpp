/*
 * Checks how a managed device record, its policy, its dates and its pages of locations are read
 * from JSON, and what is derived from a record once read. Whole records come from a fixtures file
 * by name; dates, policies, location pages and derived values use data written in the tests. Most
 * tests walk a table of cases and name the case in the failure trace. The recurring distinction is
 * between a member that is absent, one that is malformed and one that is set to false or zero,
 * since the three lead to different results.
 */
#include "managed/ManagedDevice.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Read afresh on each call. A file that cannot be opened or parsed gives an empty object, which
// fixture() then reports as a missing name.
QJsonObject fixtures()
{
    // The path starts from the source directory given by the build, so it does not depend on where
    // the test is run from.
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("tests/managed/fixtures/device-records.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// An unknown name is reported here, because an empty result alone would look just like a record
// that is meant not to decode. The failure does not stop the test.
std::optional<ManagedDevice> fixture(const QString& name)
{
    const QJsonObject all = fixtures();
    if (!all.contains(name))
        ADD_FAILURE() << "no fixture " << name.toStdString();
    return ManagedDevice::fromJson(all.value(name));
}

// The optional members a record holds, by name.
QStringList present(const ManagedDevice& device)
{
    // The order of the calls below is part of the result: lists are compared in order, so the
    // expected names in the cases must follow it. The state is left out because no record decodes
    // without it.
    QStringList names;
    const auto add = [&](bool has, const char* name) {
        if (has)
            names << QString::fromLatin1(name);
    };
    add(device.policy.has_value(), "policy");
    add(device.policyRev.has_value(), "policyRev");
    add(device.protection.has_value(), "protection");
    add(device.phone.has_value(), "phone");
    add(device.setup.has_value(), "setup");
    add(device.lastPollAt.has_value(), "lastPollAt");
    add(device.screenTime.has_value(), "screenTime");
    add(device.limitsReady.has_value(), "limitsReady");
    add(device.apps.has_value(), "apps");
    add(device.location.has_value(), "location");
    return names;
}

// Uses Qt's own parser and not parseManagedDate, so expected values do not rest on the code under
// test. Text without a fraction is read too; unreadable text gives an invalid date, not a failure.
QDateTime utc(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

// Leaves paused at its default and both location members unset. The tests of the filled-in
// defaults, of the short JSON form and of unset sharing depend on that.
ManagedDevice::Policy policy()
{
    ManagedDevice::Policy p;
    p.level = QStringLiteral("medium");
    p.sites = {QStringLiteral("games.example.com")};
    p.blockedApps = {QStringLiteral("com.example.chat"), QStringLiteral("com.apple.AppStore")};
    p.approveNewApps = true;
    return p;
}

} // namespace

// Members fall into two groups. A malformed policy, revision, protection, screen time flag or app
// list rejects the whole record, while a malformed setup, last poll, phone or location only goes
// missing. A null optional member counts as absent: "policyNull" decodes and keeps its revision.
TEST(ManagedDeviceRecord, FixturesDecodeWithTheirPresenceRules)
{
    struct Case {
        const char* fixture;
        bool decodes;
        QStringList present;
    };
    const QList<Case> cases = {
        {"full", true, {"policy", "policyRev", "protection", "phone", "setup", "lastPollAt", "screenTime", "limitsReady", "apps", "location"}},
        {"onlyState", true, {}},
        {"missingState", false, {}},
        {"stateNotText", false, {}},
        {"policyNull", true, {"policyRev"}},
        {"policyWithoutApproveNewApps", false, {}},
        {"policyRevFraction", false, {}},
        {"protectionNotText", false, {}},
        {"screenTimeNotBoolean", false, {}},
        {"appWithoutPending", false, {}},
        {"appsNotAList", false, {}},
        // A malformed tolerant member is blanked; its neighbours stay.
        {"setupNumber", true, {"lastPollAt"}},
        {"setupVpnWithoutState", true, {}},
        {"lastPollAtWithBlank", true, {"setup"}},
        {"batteryAtUnreadable", true, {"lastPollAt"}},
        {"batteryWithoutTime", true, {"phone"}},
        {"phoneWithoutInfo", true, {"phone"}},
        {"locationStateText", true, {"phone"}},
        {"locationLastAtNumber", true, {}},
        {"nullsEverywhere", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::optional<ManagedDevice> device = fixture(QString::fromLatin1(c.fixture));
        // Fatal, so the first case with the wrong outcome ends the test and later cases are not
        // run.
        ASSERT_EQ(device.has_value(), c.decodes);
        if (device) {
            EXPECT_EQ(present(*device), c.present);
        }
    }
}

// The expected record is built by hand and compared as a whole, so a member that is read wrongly
// or dropped shows up, while unknown members in the JSON make no difference.
TEST(ManagedDeviceRecord, AFullRecordReadsEveryMemberAndIgnoresUnknownOnes)
{
    ManagedDevice expected;
    expected.state = QStringLiteral("enrolled");
    ManagedDevice::Policy p;
    p.level = QStringLiteral("high");
    p.sites = {QStringLiteral("games.example.com")};
    p.blockedApps = {QStringLiteral("com.example.chat")};
    p.approveNewApps = true;
    p.location = true;
    p.locationEvery = 5;
    expected.policy = p;
    expected.policyRev = 7;
    expected.protection = QStringLiteral("full");
    // The quarter second has to survive the reading: a parser that dropped fractions would fail
    // the comparison here.
    expected.phone = ManagedDevice::Phone{ManagedDevice::Info{64, utc("2026-12-16T18:30:00.250Z")}};
    expected.setup = ManagedDevice::Setup{ManagedDevice::Step{"applied"}, ManagedDevice::Step{"applied"},
                                          ManagedDevice::Step{"applied"}, false};
    expected.lastPollAt = utc("2026-12-16T18:30:00Z");
    expected.screenTime = true;
    // False is a value of its own here; reading it as absent would make the records differ.
    expected.limitsReady = false;
    // The second app has no name, which is allowed and must stay absent instead of becoming an
    // empty text.
    expected.apps = QList<ManagedDevice::App>{{"com.example.chat", QStringLiteral("Chat"), false, false},
                                              {"com.apple.mobilesafari", std::nullopt, true, true}};
    expected.location = ManagedDevice::Location{2, utc("2026-12-16T18:25:00Z")};

    const std::optional<ManagedDevice> device = fixture(QStringLiteral("full"));
    ASSERT_TRUE(device);
    EXPECT_EQ(*device, expected);
    // Active because the VPN step is applied and the protection is "full"; "silent" would turn it
    // off.
    EXPECT_TRUE(device->isFilterActive());
    EXPECT_TRUE(device->isProfileApplied());
    EXPECT_TRUE(device->isEnrolled());
    EXPECT_EQ(device->locationNote(), (ManagedDevice::LocationNote{ManagedDevice::LocationNote::Kind::updated,
                                                                    utc("2026-12-16T18:25:00Z")}));
}

// Absent members must lead to "no" or "off" and never to a failure. The state alone is not enough
// to be enrolled, and without a phone reading there is no battery level to give.
TEST(ManagedDeviceRecord, ARecordOfOnlyItsStateHasNoDerivedValues)
{
    const std::optional<ManagedDevice> device = fixture(QStringLiteral("onlyState"));
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isFilterActive());
    EXPECT_FALSE(device->isProfileApplied());
    EXPECT_FALSE(device->isEnrolled());
    EXPECT_EQ(device->recentBattery(utc("2026-12-16T18:30:00Z")), std::nullopt);
    EXPECT_EQ(device->locationNote().kind, ManagedDevice::LocationNote::Kind::off);
}

// Covers no bytes, valid JSON of the wrong kind (null, a list, a text) and an object that is cut
// off.
TEST(ManagedDeviceRecord, TheBodyIsEmptyOrNotJsonOrNotAnObjectDoesNotDecode)
{
    for (const QByteArray& body : {QByteArray(), QByteArray("null"), QByteArray("[]"), QByteArray("{\"state\":"),
                                   QByteArray("\"enrolled\"")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_FALSE(ManagedDevice::fromJsonData(body));
    }
    // The counterpart: the smallest body that does decode, so the refusals above cannot come from
    // refusing everything.
    EXPECT_TRUE(ManagedDevice::fromJsonData("{\"state\":\"enrolled\"}"));
}

TEST(ManagedDeviceDates, InternetDateTimesWithOrWithoutFractionsAndWithAZoneRead)
{
    struct Case {
        const char* text;
        std::optional<qint64> msecs; // since 1970
    };
    // 09:30 UTC; the readable cases all name this moment, plus at most half a second.
    const qint64 base = QDateTime(QDate(2026, 5, 1), QTime(9, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    // A fraction is a decimal part, so ".5" is 500 ms, and digits past the third are cut:
    // ".123456" gives 123. Offsets are taken off, so 11:30 at +02:00 and 07:00 at -02:30 are both
    // 09:30 UTC. The date needs the "T", seconds and a zone with a colon; impossible dates, hour
    // 24, an offset of 24 hours and blanks at either end are refused.
    const QList<Case> cases = {
        {"2026-05-01T09:30:00Z", base},
        {"2026-05-01T09:30:00.250Z", base + 250},
        {"2026-05-01T09:30:00.5Z", base + 500},
        {"2026-05-01T09:30:00.123456Z", base + 123},
        {"2026-05-01T11:30:00+02:00", base},
        {"2026-05-01T11:30:00.250+02:00", base + 250},
        {"2026-05-01T07:00:00-02:30", base},
        {"2026-05-01T09:30:00+00:00", base},
        {"2026-05-01 09:30:00Z", std::nullopt},
        {"2026-05-01T09:30:00", std::nullopt},
        {"2026-05-01T09:30:00+0200", std::nullopt},
        {"2026-05-01T09:30Z", std::nullopt},
        {"2026-05-01T09:30:00.Z", std::nullopt},
        {"2026-02-30T09:30:00Z", std::nullopt},
        {"2026-05-01T24:30:00Z", std::nullopt},
        {"2026-05-01T09:30:00+24:00", std::nullopt},
        {" 2026-05-01T09:30:00Z", std::nullopt},
        {"2026-05-01T09:30:00Z ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> at = parseManagedDate(QString::fromLatin1(c.text));
        ASSERT_EQ(at.has_value(), c.msecs.has_value());
        if (at) {
            // Compared as milliseconds since 1970, so the zone the result is held in plays no
            // part.
            EXPECT_EQ(at->toMSecsSinceEpoch(), *c.msecs);
        }
    }
}

TEST(ManagedDevicePolicy, TheBodyCarriesTheRevisionAndFillsTheLocationDefaults)
{
    ManagedDevice::Policy p = policy();
    // The policy sets neither location member, yet the body has both: sharing as false and the
    // interval as 2. The revision is not part of the policy but comes from the caller, here 12.
    const QJsonObject expected{
        {"policyRev", 12},
        {"level", "medium"},
        {"paused", false},
        {"sites", QJsonArray{"games.example.com"}},
        {"blockedApps", QJsonArray{"com.example.chat", "com.apple.AppStore"}},
        {"approveNewApps", true},
        {"location", false},
        {"locationEvery", 2},
    };
    EXPECT_EQ(p.body(12), expected);

    p.location = true;
    p.locationEvery = 15;
    p.paused = true;
    const QJsonObject body = p.body(13);
    // Still eight members: values that are set take the place of the defaults and add no keys.
    EXPECT_EQ(body.size(), 8);
    EXPECT_EQ(body["policyRev"], 13);
    EXPECT_EQ(body["location"], true);
    EXPECT_EQ(body["locationEvery"], 15);
    EXPECT_EQ(body["paused"], true);
}

// Unlike the body that is sent, this form keeps "not set" apart from a default, because the policy
// read back must equal the one written.
TEST(ManagedDevicePolicy, ItsOwnFormLeavesOutAbsentLocationMembersAndReadsBack)
{
    ManagedDevice::Policy p = policy();
    QJsonObject json = p.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the order
    // of writing.
    EXPECT_EQ(json.keys(), (QStringList{"approveNewApps", "blockedApps", "level", "paused", "sites"}));
    EXPECT_EQ(ManagedDevice::Policy::fromJson(json), p);

    // False counts as set, so both location members are now written and the size goes from 5 to 7.
    p.location = false;
    p.locationEvery = 30;
    json = p.toJson();
    EXPECT_EQ(json.size(), 7);
    EXPECT_EQ(ManagedDevice::Policy::fromJson(json), p);

    // One entry that is not text refuses the whole policy; the bad entry is not skipped.
    json["sites"] = QJsonArray{"a.example", 3};
    EXPECT_FALSE(ManagedDevice::Policy::fromJson(json));
}

TEST(ManagedDeviceDerived, TheFilterIsActiveWithTheVpnStepAppliedUnlessProtectionIsSilent)
{
    struct Case {
        std::optional<QString> vpn;
        std::optional<QString> protection;
        bool active;
    };
    // The step's state is compared exactly, so "Applied" with a capital does not count. Protection
    // can only take the filter away: "silent" beats an applied step, while an absent value leaves
    // it active.
    const QList<Case> cases = {
        {QStringLiteral("applied"), std::nullopt, true},
        {QStringLiteral("applied"), QStringLiteral("full"), true},
        {QStringLiteral("applied"), QStringLiteral("silent"), false},
        {QStringLiteral("pending"), std::nullopt, false},
        {QStringLiteral("Applied"), std::nullopt, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vpn.value_or("-").toStdString() + " " + c.protection.value_or("-").toStdString());
        ManagedDevice device;
        // The setup is present even when the VPN step is not, so the last case is about a setup
        // without that step and not about a missing setup.
        device.setup = ManagedDevice::Setup{};
        if (c.vpn)
            device.setup->vpn = ManagedDevice::Step{*c.vpn};
        device.protection = c.protection;
        EXPECT_EQ(device.isFilterActive(), c.active);
    }
}

TEST(ManagedDeviceDerived, TheProfileIsAppliedWithBothAppAndConfigStepsApplied)
{
    struct Case {
        std::optional<QString> app;
        std::optional<QString> config;
        bool applied;
    };
    // Either step missing or pending is enough to say no. The VPN step is never set in these
    // cases, so the result does not depend on it.
    const QList<Case> cases = {
        {QStringLiteral("applied"), QStringLiteral("applied"), true},
        {QStringLiteral("applied"), QStringLiteral("pending"), false},
        {QStringLiteral("pending"), QStringLiteral("applied"), false},
        {QStringLiteral("applied"), std::nullopt, false},
        {std::nullopt, QStringLiteral("applied"), false},
    };
    for (const Case& c : cases) {
        ManagedDevice device;
        device.setup = ManagedDevice::Setup{};
        if (c.app)
            device.setup->app = ManagedDevice::Step{*c.app};
        if (c.config)
            device.setup->config = ManagedDevice::Step{*c.config};
        EXPECT_EQ(device.isProfileApplied(), c.applied);
    }
}

// Starts without a revision, then takes away one condition at a time and restores the one before,
// so each "no" has a single cause.
TEST(ManagedDeviceDerived, EnrolledNeedsTheStatePolicyAndRevision)
{
    ManagedDevice device;
    device.state = QStringLiteral("enrolled");
    device.policy = policy();
    EXPECT_FALSE(device.isEnrolled()); // no revision
    // Revision 0 is a real revision: what counts is that there is one, not that it is above zero.
    device.policyRev = 0;
    EXPECT_TRUE(device.isEnrolled());
    device.policy.reset();
    EXPECT_FALSE(device.isEnrolled());
    device.policy = policy();
    device.state = QStringLiteral("pending");
    EXPECT_FALSE(device.isEnrolled());
}

TEST(ManagedDeviceDerived, TheBatteryShowsWhileItsReadingIsUnderSixHoursOldOrInTheFuture)
{
    const QDateTime now = utc("2026-12-16T18:00:00Z");
    struct Case {
        std::optional<qint64> ageMs; // nothing: no reading time
        std::optional<int> shown;
    };
    // Six hours are 21,600,000 ms. One millisecond less still shows the level, while exactly six
    // hours does not. A negative age is a reading ahead of `now`, as from a phone whose clock runs
    // fast, and it shows however far ahead it is.
    const QList<Case> cases = {
        {0, 40},
        {21'599'000, 40},
        {21'599'999, 40},
        {21'600'000, std::nullopt},
        {90'000'000, std::nullopt},
        {-3'600'000, 40},
        {-400'000'000, 40},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageMs.value_or(-1));
        ManagedDevice device;
        ManagedDevice::Info info;
        info.battery = 40;
        // The age is subtracted, so -3,600,000 puts the reading at 19:00 when `now` is 18:00.
        if (c.ageMs)
            info.batteryAt = now.addMSecs(-*c.ageMs);
        device.phone = ManagedDevice::Phone{info};
        EXPECT_EQ(device.recentBattery(now), c.shown);
    }
    // A phone without any info is a different case from info without a reading time, which the
    // table covers.
    ManagedDevice withoutInfo;
    withoutInfo.phone = ManagedDevice::Phone{};
    EXPECT_EQ(withoutInfo.recentBattery(now), std::nullopt);
}

TEST(ManagedDeviceDerived, TheLocationNoteFollowsThePolicyThenThePhonesStatus)
{
    using Kind = ManagedDevice::LocationNote::Kind;
    const QDateTime last = utc("2026-12-16T17:55:00Z");
    struct Case {
        const char* name;
        std::optional<bool> sharing; // nothing: no policy
        std::optional<ManagedDevice::Location> location;
        ManagedDevice::LocationNote note;
    };
    // The policy is looked at first: without sharing the note is off even when the phone reports a
    // position. With sharing on, a missing location or state asks for an update, 2 gives the time
    // or "empty" without one, 4 asks for precise location, and the other codes tried, 0 and 1, ask
    // for permission.
    const QList<Case> cases = {
        {"no policy", std::nullopt, ManagedDevice::Location{2, last}, {Kind::off, {}}},
        {"sharing off", false, ManagedDevice::Location{2, last}, {Kind::off, {}}},
        {"no location", true, std::nullopt, {Kind::update, {}}},
        {"no state", true, ManagedDevice::Location{std::nullopt, last}, {Kind::update, {}}},
        {"reporting", true, ManagedDevice::Location{2, last}, {Kind::updated, last}},
        {"reporting, no time", true, ManagedDevice::Location{2, std::nullopt}, {Kind::empty, {}}},
        {"not precise", true, ManagedDevice::Location{4, last}, {Kind::precise, {}}},
        {"no permission", true, ManagedDevice::Location{1, last}, {Kind::permission, {}}},
        {"unknown code", true, ManagedDevice::Location{0, std::nullopt}, {Kind::permission, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagedDevice device;
        // Nothing in `sharing` means no policy at all, so the table cannot express a policy that
        // leaves sharing unset; that case follows the loop.
        if (c.sharing) {
            device.policy = policy();
            device.policy->location = c.sharing;
        }
        device.location = c.location;
        EXPECT_EQ(device.locationNote(), c.note);
    }
    ManagedDevice unsetSharing;
    unsetSharing.policy = policy();
    unsetSharing.location = ManagedDevice::Location{2, last};
    EXPECT_EQ(unsetSharing.locationNote().kind, Kind::off);
}

TEST(ManagedDeviceLocations, APageReadsItsPointsInOrderAndNeedsThem)
{
    // Whole numbers are accepted for coordinates and accuracy, "asked" may be left out, and the
    // unknown "extra" is ignored.
    const std::optional<QList<ManagedDevice::Point>> page = managedLocationPage(
        R"({"points": [{"t": 1765900000, "lat": 52.52, "lng": 13.405, "acc": 12.5},
                       {"t": 1765900300, "lat": -33.8, "lng": 151, "acc": 30, "asked": 1765900290, "extra": 1}],
            "next": null})");
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, (QList<ManagedDevice::Point>{{1765900000, 52.52, 13.405, 12.5, std::nullopt},
                                                  {1765900300, -33.8, 151, 30, 1765900290}}));
    // A page with no points is a good answer and differs from one that cannot be read, which gives
    // nothing.
    EXPECT_EQ(managedLocationPage(R"({"points": []})"), QList<ManagedDevice::Point>{});

    // One bad point refuses the whole page instead of being dropped: a missing accuracy, a time
    // with a fraction, a latitude given as text or an "asked" that is no number.
    for (const QByteArray& body : {
             QByteArray(R"({})"),
             QByteArray(R"({"points": null})"),
             QByteArray(R"({"points": {}})"),
             QByteArray(R"([])"),
             QByteArray(""),
             QByteArray(R"({"points": [{"t": 1, "lat": 1, "lng": 1}]})"),
             QByteArray(R"({"points": [{"t": 1.5, "lat": 1, "lng": 1, "acc": 1}]})"),
             QByteArray(R"({"points": [{"t": 1, "lat": "1", "lng": 1, "acc": 1}]})"),
             QByteArray(R"({"points": [{"t": 1, "lat": 1, "lng": 1, "acc": 1, "asked": "now"}]})"),
         }) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(managedLocationPage(body), std::nullopt);
    }
}
