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
    const double now = double(t.clock().now().toSecsSinceEpoch());
    struct Case {
        const char* name;
        QVariant end;
        bool inGracePeriod;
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
    const char* keys[] = {"emergency_used_codes", "emergency_active_codes", "emergency_grace_period_end",
                          "emergency_grace_period_duration", "emergency_active_code"};
    for (const char* key : keys)
        defaults.set(key, 1);
    defaults.set("emergency_grace_period_end", double(t.clock().now().toSecsSinceEpoch() + 60));
    defaults.set("unrelated", 1);
    EmergencyGracePeriodManager manager(defaults, t.clock());
    ASSERT_TRUE(manager.isInGracePeriod());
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
