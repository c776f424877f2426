#include "platform/TrialSwitches.h"

#include <gtest/gtest.h>

TEST(TrialSwitches, AProductionStartNamesTheSetOnesOnceAndRemovesThemFromItsEnvironment)
{
    const QStringList names{"VESK_TEST_SWITCH_A", "VESK_TEST_SWITCH_B", "VESK_TEST_SWITCH_C"};
    EXPECT_EQ(platform::setAsideTrialSwitches(names), std::nullopt);

    qputenv("VESK_TEST_SWITCH_A", "/tmp/elsewhere");
    qputenv("VESK_TEST_SWITCH_C", "http://127.0.0.1:1/");
    const std::optional<QString> line = platform::setAsideTrialSwitches(names);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "VESK_TEST_SWITCH_A, VESK_TEST_SWITCH_C are set but ignored outside trial runs");
    for (const QString& name : names)
        EXPECT_FALSE(qEnvironmentVariableIsSet(name.toLatin1().constData())) << name.toStdString();
    EXPECT_EQ(platform::setAsideTrialSwitches(names), std::nullopt);
}
