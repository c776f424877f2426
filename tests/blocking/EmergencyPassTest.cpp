#include "blocking/EmergencyPass.h"

#include "support/TestPlatform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QDateTime noon(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc());

// Stores a date in the keychain mirror as the pass writes it: decimal seconds since 1970.
void mirror(platform::Keychain& keychain, EmergencyPass::Key key, const QByteArray& text)
{
    platform::KeychainQuery item = platform::KeychainQuery::item(EmergencyPass::keychainService, EmergencyPass::storageKey(key));
    item.data = text;
    ASSERT_EQ(keychain.add(item), platform::keychain::success);
}

QByteArray secondsText(const QDateTime& date) { return QByteArray::number(date.toMSecsSinceEpoch() / 1000.0, 'f', 3); }

} // namespace

TEST(EmergencyPass, LoadTakesTheEarlierExpiryAndTheLaterOtherDates)
{
    const QDateTime early = noon;
    const QDateTime late = noon.addSecs(3600);
    const struct {
        EmergencyPass::Key key;
        std::optional<QDateTime> keychain, defaults, expected;
    } cases[] = {
        {EmergencyPass::Key::expiryAt, late, early, early},
        {EmergencyPass::Key::expiryAt, early, late, early},
        {EmergencyPass::Key::lastClaimAt, early, late, late},
        {EmergencyPass::Key::lastRedemptionDate, late, early, late},
        {EmergencyPass::Key::maxDateSeen, late, std::nullopt, late},
        {EmergencyPass::Key::lastClaimAt, std::nullopt, early, early},
        {EmergencyPass::Key::expiryAt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        const QString key = EmergencyPass::storageKey(c.key);
        if (c.keychain)
            mirror(t->keychain(), c.key, secondsText(*c.keychain));
        if (c.defaults)
            t->standardDefaults().set(key, *c.defaults);
        EXPECT_EQ(EmergencyPass::load(c.key, t->standardDefaults(), t->keychain()), c.expected) << key.toStdString();
    }
    EXPECT_EQ(EmergencyPass::storageKey(EmergencyPass::Key::expiryAt), "emergencyPass.expiryAt");
}

TEST(EmergencyPass, UnreadableCopiesCountAsAbsent)
{
    for (const QByteArray& text : {QByteArray(" 1767614400"), QByteArray("1767614400\n"), QByteArray("soon"),
                                   QByteArray("nan"), QByteArray("inf"), QByteArray("")}) {
        TestPlatform t;
        mirror(t->keychain(), EmergencyPass::Key::expiryAt, text);
        t->standardDefaults().set("emergencyPass.expiryAt", QString("2026-01-05T13:00:00Z")); // text, not a date
        EXPECT_EQ(EmergencyPass::load(EmergencyPass::Key::expiryAt, t->standardDefaults(), t->keychain()), std::nullopt)
            << text.constData();
    }
    TestPlatform t;
    mirror(t->keychain(), EmergencyPass::Key::expiryAt, "1767614400.25");
    EXPECT_EQ(EmergencyPass::load(EmergencyPass::Key::expiryAt, t->standardDefaults(), t->keychain()),
              QDateTime::fromMSecsSinceEpoch(1767614400250, QTimeZone::utc()));
}

TEST(EmergencyPass, FlagStartsFromTheStoredExpiryThenFollowsTheManager)
{
    const struct {
        std::optional<qint64> expiryFromNow; // seconds
        bool active;
    } cases[] = {{3600, true}, {1, true}, {0, false}, {-60, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        TestPlatform t;
        if (c.expiryFromNow)
            t->standardDefaults().set("emergencyPass.expiryAt", t.clock().now().addSecs(*c.expiryFromNow));
        EmergencyPass pass(t->standardDefaults(), t->keychain(), t.clock());
        EXPECT_EQ(pass.isActive(), c.active) << c.expiryFromNow.value_or(-1);
        // Worked out once: the stored date no longer matters.
        t.clock().advance(std::chrono::hours(2));
        EXPECT_EQ(pass.isActive(), c.active);
        pass.setActive(!c.active);
        EXPECT_EQ(pass.isActive(), !c.active);
    }

    TestPlatform t;
    t->standardDefaults().set("emergencyPass.expiryAt", t.clock().now().addSecs(3600));
    EmergencyPass pass(t->standardDefaults(), t->keychain(), t.clock());
    pass.setActive(false); // the manager decided before anyone read the flag
    EXPECT_FALSE(pass.isActive());
}

TEST(EmergencyPassSkips, MarkHoldsTodaysStoppedSessions)
{
    TestPlatform t;
    t.clock().setTimeZone(QTimeZone("America/New_York"));
    t.clock().setNow(QDateTime(QDate(2026, 1, 6), QTime(3, 0), QTimeZone::utc())); // 5 January, 22:00 in New York
    auto& defaults = t->standardDefaults();
    EmergencyPassSkips skips(defaults, t.clock());

    EXPECT_FALSE(skips.isSkipped("S1", t.clock().now()));
    skips.mark({"S2", "S1"}, t.clock().now());
    EXPECT_EQ(QJsonDocument::fromJson(defaults.data("emergencyPass.skippedToday").value()).object(),
              QJsonDocument::fromJson(R"({"day":"2026-01-05","ids":["S1","S2"]})").object());
    EXPECT_TRUE(skips.isSkipped("S1", t.clock().now()));
    EXPECT_TRUE(skips.isSkippedToday("S2"));
    EXPECT_FALSE(skips.isSkippedToday("S3"));
    EXPECT_FALSE(skips.isSkipped("S1", t.clock().now().addSecs(2 * 3600))); // 6 January in New York

    skips.mark({}, t.clock().now().addDays(1)); // nothing stopped: the earlier mark stays
    EXPECT_TRUE(skips.isSkippedToday("S1"));
    skips.mark({"S3"}, t.clock().now());
    EXPECT_FALSE(skips.isSkippedToday("S1"));
    EXPECT_TRUE(skips.isSkippedToday("S3"));

    t.clock().advance(std::chrono::hours(24));
    EXPECT_FALSE(skips.isSkippedToday("S3"));
}

TEST(EmergencyPassSkips, MissingOrUndecodableMarkSkipsNothing)
{
    const QVariant stored[] = {
        QByteArray("{\"day\":"), QByteArray(R"({"day":"2026-01-05"})"), QByteArray(R"({"day":"2026-01-05","ids":"S1"})"),
        QByteArray(R"(["2026-01-05",["S1"]])"), QString(R"({"day":"2026-01-05","ids":["S1"]})"),
    };
    for (const QVariant& value : stored) {
        TestPlatform t;
        t->standardDefaults().set("emergencyPass.skippedToday", value);
        EXPECT_FALSE(EmergencyPassSkips(t->standardDefaults(), t.clock()).isSkippedToday("S1"))
            << value.toString().toStdString();
    }
}
