/*
 * Drives the emergency grace period manager over a simulated platform, seeding its stored
 * defaults, moving the clock by hand and comparing state, stored keys and console lines. The
 * manager reads the stored grace period while it is being constructed, so tests that need one
 * write the defaults first and build the manager afterwards. The register of active codes lives in
 * the same defaults as encoded bytes, and a periodic check ends a period once the clock reaches
 * its end.
 */
#include "blocking/EmergencyGracePeriodManager.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(EmergencyGracePeriodManager, LoadsTheStoredGracePeriodAndClearsAnElapsedOne)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    // Ends are stored as seconds since 1970 in a double, so the cases are offsets from this
    // number.
    const double now = double(t.clock().now().toSecsSinceEpoch());
    struct Case {
        const char* name;
        QVariant end;
        bool inGracePeriod;
        // Whether the stored active code survives loading: an end equal to now already counts as
        // elapsed and is cleared, while a zero or absent end means no period and leaves the code
        // alone.
        bool keysKept;
    };
    const Case cases[] = {
        {"running", now + 600, true, true},
        {"elapsed", now, false, false},
        {"zero end", 0.0, false, true},
        {"no end", QVariant(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.set(EmergencyGracePeriodManager::gracePeriodEndKey, c.end);
        defaults.set(EmergencyGracePeriodManager::gracePeriodDurationKey, 10);
        defaults.set(EmergencyGracePeriodManager::activeCodeKey, "123456");
        // The capture must be open before the constructor runs, because loading is what prints the
        // cleared line.
        StdoutCapture out;
        EmergencyGracePeriodManager manager(defaults, t.clock());
        const QString lines = out.finish();
        EXPECT_EQ(manager.isInGracePeriod(), c.inGracePeriod);
        EXPECT_EQ(defaults.contains(EmergencyGracePeriodManager::activeCodeKey), c.keysKept);
        EXPECT_EQ(lines.contains("[GracePeriod] Grace period cleared"), !c.keysKept);
        if (c.inGracePeriod) {
            EXPECT_EQ(manager.gracePeriodEndTime(), t.clock().now().addSecs(600));
            EXPECT_EQ(manager.gracePeriodDuration(), 10);
            EXPECT_EQ(manager.activeCode(), QString("123456"));
        }
    }
}

TEST(EmergencyGracePeriodManager, TheSignOutClearsRemoveTheirKeysResetTheStateAndSaySo)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    // The key names are spelled out instead of taken from the class, so renaming a stored key
    // fails here.
    const char* keys[] = {"emergency_used_codes", "emergency_active_codes", "emergency_grace_period_end",
                          "emergency_grace_period_duration", "emergency_active_code"};
    for (const char* key : keys)
        defaults.set(key, 1);
    defaults.set("emergency_grace_period_end", double(t.clock().now().toSecsSinceEpoch() + 60));
    defaults.set("unrelated", 1);
    EmergencyGracePeriodManager manager(defaults, t.clock());
    ASSERT_TRUE(manager.isInGracePeriod());
    // Attached after construction, so the single expected signal comes from the three clears and
    // not from loading.
    QSignalSpy changed(&manager, &EmergencyGracePeriodManager::isInGracePeriodChanged);

    StdoutCapture out;
    manager.clearUsedCodes();
    manager.clearActiveCodes();
    manager.clearGracePeriod();
    EXPECT_EQ(out.finish(), "[GracePeriod] Cleared all used codes\n"
                            "[GracePeriod] Cleared all active codes\n"
                            "[GracePeriod] Grace period cleared\n");

    for (const char* key : keys)
        EXPECT_FALSE(defaults.contains(key)) << key;
    EXPECT_TRUE(defaults.contains("unrelated"));
    EXPECT_FALSE(manager.isInGracePeriod());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(manager.gracePeriodEndTime().has_value());
    EXPECT_EQ(manager.gracePeriodDuration(), 0);
    EXPECT_FALSE(manager.activeCode().has_value());
}

} // namespace

namespace {

EmergencyCodeData codeData(const QString& code, const QDateTime& expiresAt)
{
    // The first date and the millisecond count both lie 300 seconds before the expiry. The id is
    // new on each call, so two records with equal digits still differ.
    return {QUuid::createUuid(), code, 5, expiresAt.addSecs(-300), expiresAt, expiresAt.addSecs(-300).toMSecsSinceEpoch()};
}

} // namespace

TEST(EmergencyCodeRegister, KeepsFiveUnexpiredCodesWithoutRepeatsAndDropsExpiredOnes)
{
    TestPlatform t;
    EmergencyGracePeriodManager manager(t->standardDefaults(), t.clock());
    const QDateTime now = t.clock().now();
    StdoutCapture out;
    // The codes 100000 to 100004 expire 60 to 64 seconds from now, one second apart, so a small
    // step of the clock can end exactly one.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(manager.addActiveCode(codeData(QString::number(100000 + i), now.addSecs(60 + i))));
    EXPECT_FALSE(manager.addActiveCode(codeData("200000", now.addSecs(600)))) << "a sixth";
    t.clock().advance(std::chrono::seconds(61)); // the first has expired, but is still stored
    // At 61 seconds 100000 is past its end, while 100001 expires at this very second and still
    // counts, which leaves four.
    EXPECT_EQ(manager.activeCodes().size(), 4);
    EXPECT_FALSE(manager.addActiveCode(codeData("100001", now.addSecs(900)))) << "same digits, other id";
    // The code refused above as a sixth now fits, because the expired one no longer takes up a
    // place and is gone from the store afterwards.
    EXPECT_TRUE(manager.addActiveCode(codeData("200000", now.addSecs(600))));
    const QList<EmergencyCodeData> stored =
        *EmergencyCodeData::decodeList(*t->standardDefaults().data(EmergencyGracePeriodManager::activeCodesKey));
    EXPECT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.first().code, "100001");
    EXPECT_EQ(stored, manager.activeCodes()) << "the round trip keeps every field";
    manager.removeActiveCode("100003");
    // Removing a code that is not there changes nothing but still prints the total, hence two
    // equal lines at the end.
    manager.removeActiveCode("999999");
    EXPECT_EQ(manager.activeCodes().size(), 4);
    const QString lines = out.finish();
    EXPECT_TRUE(lines.contains("[GracePeriod] Cannot add code - max active codes (5) reached"));
    EXPECT_TRUE(lines.contains("[GracePeriod] Code already exists in active codes"));
    EXPECT_TRUE(lines.endsWith("[GracePeriod] Removed active code. Total active: 4\n"
                               "[GracePeriod] Removed active code. Total active: 4\n"));
}

TEST(EmergencyCodeRegister, TheCleanUpWritesOnlyWhenACodeExpired)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    EmergencyGracePeriodManager manager(defaults, t.clock());
    StdoutCapture quiet;
    manager.addActiveCode(codeData("111111", t.clock().now().addSecs(30)));
    manager.addActiveCode(codeData("222222", t.clock().now().addSecs(600)));
    const QByteArray bytes = *defaults.data(EmergencyGracePeriodManager::activeCodesKey);
    EXPECT_FALSE(manager.dropExpiredCodes());
    EXPECT_EQ(*defaults.data(EmergencyGracePeriodManager::activeCodesKey), bytes);
    t.clock().advance(std::chrono::seconds(31));
    EXPECT_TRUE(manager.dropExpiredCodes());
    EXPECT_EQ(EmergencyCodeData::decodeList(*defaults.data(EmergencyGracePeriodManager::activeCodesKey))->size(), 1);
}

TEST(EmergencyCodeRegister, UndecodableBytesAreSetAsideNotWiped)
{
    // Three kinds of damage: no JSON, JSON that is not a list, and a list whose record lacks
    // fields.
    const char* damaged[] = {"not json", "{}", R"([{"id":"x"}])"};
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        TestPlatform t;
        platform::Defaults& defaults = t->standardDefaults();
        defaults.set(EmergencyGracePeriodManager::activeCodesKey, QByteArray(bytes));
        EmergencyGracePeriodManager manager(defaults, t.clock());
        StdoutCapture out;
        // The capture opened after construction, so the message it must hold comes from reading
        // the list.
        EXPECT_TRUE(manager.activeCodes().isEmpty());
        EXPECT_FALSE(out.finish().isEmpty());
        QString aside;
        for (const QString& key : defaults.keys()) {
            // The new key carries a suffix that the test does not predict, so it is found by its
            // prefix.
            if (key.startsWith("emergency_active_codes.corrupt."))
                aside = key;
        }
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(defaults.data(aside), QByteArray(bytes));
        EXPECT_FALSE(defaults.contains(EmergencyGracePeriodManager::activeCodesKey));
    }
}

TEST(EmergencyGracePeriodManager, TheTenSecondCheckEndsARunningGracePeriod)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    defaults.set(EmergencyGracePeriodManager::gracePeriodEndKey, double(t.clock().now().toSecsSinceEpoch() + 30));
    EmergencyGracePeriodManager manager(defaults, t.clock());
    ASSERT_TRUE(manager.isInGracePeriod());
    StdoutCapture quiet;
    t.clock().advance(std::chrono::seconds(29));
    // The ticks at 10 and 20 seconds have passed and must leave the period running.
    EXPECT_TRUE(manager.isInGracePeriod());
    t.clock().advance(std::chrono::seconds(1)); // the third tick falls on the end
    EXPECT_FALSE(manager.isInGracePeriod());
    EXPECT_FALSE(defaults.contains(EmergencyGracePeriodManager::gracePeriodEndKey));
}
