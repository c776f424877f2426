/*
 * Checks what a device card shows, by building a ManagedDeviceCardModel on a phone fixture's
 * context and reading its values back. The type and name are set on the card itself, while battery
 * and last-seen values come from the device record that the fixture's model loads. Ages are worked
 * out against the fixture's time, so the tests place timestamps relative to a fixed start and then
 * advance the clock or replace the trusted time. Last-seen and battery ages are maps of a text key
 * and a count, empty when there is nothing to show.
 */
#include "ManagedDeviceScreenTestSupport.h"

#include "managed/ManagedDeviceCard.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ManagedDeviceCardModel, SymbolAndPlatformOfEachDeviceType)
{
    const struct {
        const char* type;
        const char* symbol;
        const char* platform;
    } cases[] = {
        {"ANDROID", "iphone", "Android"}, {"IOS", "iphone", "iOS"},       {"MAC", "desktopcomputer", "Mac"},
        {"WEB", "globe", "Web"},          {"DESKTOP", "desktopcomputer", "Desktop"},
    };
    ManagedPhoneFixture phone;
    ManagedDeviceCardModel card(phone.context.get());
    QSignalSpy changed(&card, &ManagedDeviceCardModel::changed);
    for (const auto& c : cases) {
        card.setDeviceType(QString::fromLatin1(c.type));
        EXPECT_EQ(card.symbol(), c.symbol) << c.type;
        EXPECT_EQ(card.platformText(), c.platform) << c.type;
    }
    // One signal per type set, even from ANDROID to IOS, where the symbol stays "iphone" and only
    // the platform text differs.
    EXPECT_EQ(changed.count(), 5);
    card.setDeviceName(QStringLiteral("Sam's phone"));
    card.setDeviceName(QStringLiteral("Sam's phone"));
    // The first name adds the sixth signal; setting the same name again adds none.
    EXPECT_EQ(changed.count(), 6);
}

TEST(ManagedDeviceCardModel, SeenAndTheRecentBatteryWithItsAge)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    const auto minutesAgo = [&](int minutes) { return std::optional<QDateTime>(now.addSecs(-60 * minutes)); };
    const struct {
        const char* name;
        std::optional<int> battery;
        std::optional<QDateTime> batteryAt;
        std::optional<QDateTime> lastPollAt;
        // -1 stands for no level to show: the reading is missing, has no time, or is too old, as
        // at seven hours. A real 0 stays 0 with its own symbol.
        int level;
        const char* symbol;
        // Empty for a recent reading: at 15 minutes no age is given, at 20 minutes it is.
        QVariantMap age;
        QVariantMap seen;
    } cases[] = {
        {"fresh", 37, minutesAgo(5), minutesAgo(2), 37, "battery.25", {}, {{"key", "%lld min. ago"}, {"count", 2}}},
        {"full", 100, minutesAgo(1), std::nullopt, 100, "battery.100", {}, {}},
        {"empty", 0, minutesAgo(15), std::nullopt, 0, "battery.0", {}, {}},
        {"twenty minutes old", 80, minutesAgo(20), minutesAgo(0), 80, "battery.75",
         {{"key", "%lld min. ago"}, {"count", 20}}, {{"key", "now"}, {"count", 0}}},
        {"seven hours old", 80, minutesAgo(7 * 60), std::nullopt, -1, "", {}, {}},
        {"no time", 80, std::nullopt, std::nullopt, -1, "", {}, {}},
        {"no level", std::nullopt, minutesAgo(1), minutesAgo(60 * 24 + 1), -1, "", {},
         {{"key", "yesterday"}, {"count", 1}}},
    };
    for (const auto& c : cases) {
        ManagedDevice device = enrolledPhone();
        device.phone = ManagedDevice::Phone{ManagedDevice::Info{c.battery, c.batteryAt}};
        device.lastPollAt = c.lastPollAt;
        ManagedPhoneFixture phone(device);
        // The rows' timestamps are computed from the literal start, so their expected counts hold
        // only if the fixture's clock starts at that same instant.
        ASSERT_EQ(phone.t.clock().now(), now);
        ManagedDeviceCardModel card(phone.context.get());
        EXPECT_EQ(card.batteryLevel(), c.level) << c.name;
        EXPECT_EQ(card.batterySymbol(), c.symbol) << c.name;
        EXPECT_EQ(card.batteryAge(), c.age) << c.name;
        EXPECT_EQ(card.seen(), c.seen) << c.name;
    }
}

TEST(ManagedDeviceCardModel, ReadsTheRecordAgainWhenTheModelPublishesOne)
{
    ManagedDevice device = enrolledPhone();
    ManagedPhoneFixture phone(device);
    ManagedDeviceCardModel card(phone.context.get());
    EXPECT_TRUE(card.seen().isEmpty());
    QSignalSpy changed(&card, &ManagedDeviceCardModel::changed);
    // Changes only the service's copy after the card was built; the card sees it once the refresh
    // has been published by the model.
    phone.service.device.lastPollAt = phone.t.clock().now().addSecs(-3 * 3600);
    phone.model->requestRefresh();
    phone.settle();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(card.seen(), (QVariantMap{{"key", "%lld hr. ago"}, {"count", 3}}));
}

// The card follows time on the screen's 30-second beat without a reload: the time since the last report,
// the reading's age and the six-hour limit of the battery.
TEST(ManagedDeviceCardModel, FollowsTimeOnTheThirtySecondBeat)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    ManagedDevice device = enrolledPhone();
    // The reading starts 5 h 59 min 20 s old. After the 10 s step it is 5 h 59 min 30 s and still
    // shown; after 60 s more it is 6 h 30 s, past the limit, so the level becomes -1.
    device.phone = ManagedDevice::Phone{ManagedDevice::Info{80, now.addSecs(-6 * 3600 + 40)}};
    device.lastPollAt = now.addSecs(-10 * 60);
    ManagedPhoneFixture phone(device);
    ASSERT_EQ(phone.t.clock().now(), now);
    ManagedDeviceCardModel card(phone.context.get());
    // Past the model's second load, which brings the same record.
    phone.t.clock().advance(10s);
    phone.settle();
    EXPECT_EQ(card.seen(), (QVariantMap{{"key", "%lld min. ago"}, {"count", 10}}));
    EXPECT_EQ(card.batteryLevel(), 80);
    // Attached after the second load, so that load's signals are not counted as the effect of
    // passing time.
    QSignalSpy changed(&card, &ManagedDeviceCardModel::changed);

    phone.t.clock().advance(60s);
    phone.settle();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(card.seen(), (QVariantMap{{"key", "%lld min. ago"}, {"count", 11}}));
    EXPECT_EQ(card.batteryLevel(), -1);
}

// The card's ages are taken at the trusted time, not the raw clock's.
TEST(ManagedDeviceCardModel, AgesAreTakenAtTheTrustedTime)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    // By the raw clock the last poll would be 5 h 3 min old instead of 3 minutes. The battery
    // reading would be 5 h 20 min old, still within six hours, so the level alone would not tell
    // the two times apart; the seen and age checks do.
    const QDateTime trusted = now.addSecs(-5 * 3600);
    ManagedDevice device = enrolledPhone();
    device.phone = ManagedDevice::Phone{ManagedDevice::Info{55, trusted.addSecs(-20 * 60)}};
    device.lastPollAt = trusted.addSecs(-3 * 60);
    ManagedPhoneFixture phone(device);
    ASSERT_EQ(phone.t.clock().now(), now);
    // Set before the card is built, so its first values are already taken at this time.
    phone.trustedNow = trusted;
    ManagedDeviceCardModel card(phone.context.get());
    EXPECT_EQ(card.seen(), (QVariantMap{{"key", "%lld min. ago"}, {"count", 3}}));
    EXPECT_EQ(card.batteryLevel(), 55);
    EXPECT_EQ(card.batteryAge(), (QVariantMap{{"key", "%lld min. ago"}, {"count", 20}}));
}
