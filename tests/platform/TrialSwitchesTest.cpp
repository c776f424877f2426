#include "platform/TrialSwitches.h"

#include "platform/Paths.h"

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

TEST(TrialSwitches, AReopenedTrialCopyIsTheSameTrialAndEveryOtherCopyIsOpenedBare)
{
    const QString script = QString::fromLatin1(platform::trialScriptVariable);
    const QString root = QString::fromLatin1(platform::Paths::rootVariable);
    const struct {
        QStringList environment; // name, value, name, value …
        QStringList expected;
    } cases[] = {
        {{}, {}},
        {{root, "/tmp/trial"}, {}},
        {{script, "/tmp/trial.txt"}, {}},
        {{root, "/tmp/trial", script, "/tmp/trial.txt"}, {"--simulate", "/tmp/trial.txt", "--real-relaunch-helper"}},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        for (qsizetype i = 0; i + 1 < c.environment.size(); i += 2)
            environment.insert(c.environment[i], c.environment[i + 1]);
        EXPECT_EQ(platform::reopenArguments(environment), c.expected) << c.environment.join(' ').toStdString();
    }
}
