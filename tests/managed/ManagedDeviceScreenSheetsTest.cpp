/*
 * Checks the plain functions behind the device screen's sheets: the setup steps with their pending
 * count, the protection levels with their labels, and the wording of ages. They take all input as
 * arguments, including the current time, so no fixture, clock or service is needed. Each test
 * walks a table of inputs and expected results, and the texts are compared word for word because
 * they are what the user reads.
 */
#include "managed/ManagedDeviceSheets.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace ManagedDeviceSheets;

namespace {

// Fills only the first field of the step, its state; the cases treat a step as done when that
// state is "applied".
ManagedDevice::Step step(const char* state)
{
    return {QString::fromLatin1(state)};
}

} // namespace

TEST(ManagedDeviceSetupSteps, EachStepFollowsItsFieldsAndTheOrderNeverChanges)
{
    // The fields go by position: two steps that together make up the management profile, then the
    // VPN step, then whether the app still has to be opened. For the last one `false` is the
    // finished state.
    const ManagedDevice::Setup applied{step("applied"), step("applied"), step("applied"), false};
    const struct {
        const char* name;
        std::optional<ManagedDevice::Setup> setup;
        std::optional<QString> protection;
        std::optional<bool> screenTime;
        std::array<bool, 4> on;
        int pending;
    } cases[] = {
        {"all done", applied, std::nullopt, true, {true, true, true, true}, 0},
        {"no setup record", std::nullopt, std::nullopt, true, {false, false, true, false}, 3},
        {"profile half applied",
         ManagedDevice::Setup{step("applied"), step("pending"), step("applied"), false},
         std::nullopt, true, {false, true, true, true}, 1},
        {"filter silent", applied, QStringLiteral("silent"), true, {true, false, true, true}, 1},
        {"filter on in another mode", applied, QStringLiteral("loud"), true, {true, true, true, true}, 0},
        {"vpn step missing", ManagedDevice::Setup{step("applied"), step("applied"), std::nullopt, false},
         std::nullopt, true, {true, false, true, true}, 1},
        {"screen time unknown", applied, std::nullopt, std::nullopt, {true, true, false, true}, 1},
        {"screen time off", applied, std::nullopt, false, {true, true, false, true}, 1},
        // The app still has to be opened while the service asks for it; an unknown answer is not done.
        {"app still to be opened", ManagedDevice::Setup{step("applied"), step("applied"), step("applied"), true},
         std::nullopt, false, {true, true, false, false}, 2},
        {"app opening unknown",
         ManagedDevice::Setup{step("applied"), step("applied"), step("applied"), std::nullopt},
         std::nullopt, true, {true, true, true, false}, 1},
    };
    const QStringList titles{"Management profile", "Internet filter", "Screen Time access",
                             "App opened on the device"};
    const QStringList details{"Lets you manage this device", "Blocks websites and pauses the internet",
                              "Hides blocked apps", "Needed once after setup"};
    for (const auto& c : cases) {
        // A default device with three fields set is enough, so these cases depend on neither
        // enrolment nor a policy.
        ManagedDevice device;
        device.setup = c.setup;
        device.protection = c.protection;
        device.screenTime = c.screenTime;
        const QList<SetupStep> steps = setupSteps(device);
        ASSERT_EQ(steps.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(steps[i].title, titles[i]) << c.name;
            EXPECT_EQ(steps[i].detail, details[i]) << c.name;
            EXPECT_EQ(steps[i].on, c.on[i]) << c.name << " step " << i;
        }
        // The pending count is the number of steps that are off, so for "no setup record", with
        // one step of four on, it is 3.
        EXPECT_EQ(pendingCount(device), c.pending) << c.name;
    }
}

// Rows run from strongest to weakest, and the screen model's selected row index relies on that
// order. The short tile label is separate from the row title: "high" gives "Strong" on the tile
// and "Strong Protection" in the list.
TEST(ManagedDeviceLevels, TheFourRowsInOrderAndTheTileLabelOfAnyValue)
{
    const QList<Level>& rows = levels();
    ASSERT_EQ(rows.size(), 4);
    const struct {
        const char* key;
        ProtectionLevel level;
        const char* title;
        const char* subtitle;
    } expected[] = {
        {"high", ProtectionLevel::strong, "Strong Protection", "Harmful site + Youtube + search"},
        {"medium", ProtectionLevel::moderate, "Moderate Protection", "Harmful site + search"},
        {"low", ProtectionLevel::weak, "Weak Protection", "Harmful sites only"},
        {"off", ProtectionLevel::none, "No Protection", "Exposed to all the harm of online"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].key, expected[i].key);
        EXPECT_EQ(rows[i].level, expected[i].level);
        EXPECT_EQ(rows[i].title, expected[i].title);
        EXPECT_EQ(rows[i].subtitle, expected[i].subtitle);
    }

    // Keys are matched exactly. An empty, unknown or differently cased key such as "High" falls
    // back to "Off", so the tile never claims a protection the key does not name.
    const std::pair<const char*, const char*> labels[] = {
        {"high", "Strong"}, {"medium", "Moderate"}, {"low", "Weak"}, {"off", "Off"},
        {"", "Off"},        {"High", "Off"},        {"extreme", "Off"},
    };
    for (const auto& [key, label] : labels)
        EXPECT_EQ(levelLabel(QString::fromLatin1(key)), label) << key;
}

// Ages use the largest unit that fits and round down: 3599 seconds are 59 minutes, and 15 days are
// 2 weeks. The count stays apart from the text, which keeps its %lld placeholder.
TEST(ManagedDeviceAges, NumericAndNamedTimesSince)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    const auto ago = [&](qint64 seconds) { return now.addSecs(-seconds); };
    const struct {
        qint64 seconds;
        Age numeric;
        Age named;
    } cases[] = {
        {-300, {"%lld sec. ago", 0}, {"now", 0}}, // a time after now counts as now
        {0, {"%lld sec. ago", 0}, {"now", 0}},
        {59, {"%lld sec. ago", 59}, {"now", 0}},
        {60, {"%lld min. ago", 1}, {"%lld min. ago", 1}},
        {20 * 60, {"%lld min. ago", 20}, {"%lld min. ago", 20}},
        {3599, {"%lld min. ago", 59}, {"%lld min. ago", 59}},
        {7 * 3600 + 10, {"%lld hr. ago", 7}, {"%lld hr. ago", 7}},
        {86400, {"%lld day ago", 1}, {"yesterday", 1}},
        {3 * 86400, {"%lld days ago", 3}, {"%lld days ago", 3}},
        {8 * 86400, {"%lld wk. ago", 1}, {"last week", 1}},
        {15 * 86400, {"%lld wk. ago", 2}, {"%lld wk. ago", 2}},
        {35 * 86400, {"%lld mo. ago", 1}, {"last month", 1}},
        {65 * 86400, {"%lld mo. ago", 2}, {"%lld mo. ago", 2}},
        {400 * 86400, {"%lld yr. ago", 1}, {"last year", 1}},
        {800 * 86400, {"%lld yr. ago", 2}, {"%lld yr. ago", 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ageSince(ago(c.seconds), now, Presentation::numeric), c.numeric) << c.seconds;
        EXPECT_EQ(ageSince(ago(c.seconds), now, Presentation::named), c.named) << c.seconds;
    }
    EXPECT_EQ(Age({"%lld min. ago", 3}).toMap(), (QVariantMap{{"key", "%lld min. ago"}, {"count", 3}}));
}
