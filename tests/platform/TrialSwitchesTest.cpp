/*
 * Checks how environment variables and a start text steer a trial run: which switches a production
 * start drops, which arguments a reopened copy receives and which moment a written start time
 * means. The first test changes the environment of the running process itself, while the other two
 * hand their input to the function under test and walk a table of cases. An empty or invalid
 * expected value in a table means that nothing, or a refusal, is the right result.
 */
#include "platform/TrialSwitches.h"

#include "platform/Paths.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(TrialSwitches, AProductionStartNamesTheSetOnesOnceAndRemovesThemFromItsEnvironment)
{
    const QStringList names{"VESK_TEST_SWITCH_A", "VESK_TEST_SWITCH_B", "VESK_TEST_SWITCH_C"};
    EXPECT_EQ(platform::setAsideTrialSwitches(names), std::nullopt);

    qputenv("VESK_TEST_SWITCH_A", "/tmp/elsewhere");
    qputenv("VESK_TEST_SWITCH_C", "http://127.0.0.1:1/");
    // One call both reports and unsets. B was never set, so the line names A and C in the order of
    // the list passed in, and the repeated call further down finds nothing left and yields
    // nullopt.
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
        // Name and value sit side by side, so the step is 2: four entries give the pairs at i = 0
        // and i = 2. Writing the bound as i + 1 keeps an empty list out of the loop.
        for (qsizetype i = 0; i + 1 < c.environment.size(); i += 2)
            environment.insert(c.environment[i], c.environment[i + 1]);
        EXPECT_EQ(platform::reopenArguments(environment), c.expected) << c.environment.join(' ').toStdString();
    }
}

TEST(TrialSwitches, ATrialStartIsAWallClockTimeInTheZoneOrAnInstant)
{
    // The zone applies just to texts without an offset of their own. 08:00 at +09:00 is 23:00 UTC
    // of the day before, whatever zone is passed.
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* text;
        QDateTime expected; // invalid: refused
    } cases[] = {
        {"2025-03-10T08:00", QDateTime(QDate(2025, 3, 10), QTime(8, 0), berlin)},
        {"2025-03-10T08:00:30", QDateTime(QDate(2025, 3, 10), QTime(8, 0, 30), berlin)},
        {"2025-03-10T08:00:00Z", QDateTime(QDate(2025, 3, 10), QTime(8, 0), QTimeZone::utc())},
        {"2025-03-10T08:00:00+09:00", QDateTime(QDate(2025, 3, 9), QTime(23, 0), QTimeZone::utc())},
        // The hour Berlin's summer time skips.
        {"2025-03-30T02:30", {}},
        {"2025-02-30T08:00", {}},
        {"2025-03-10", {}},
        {"08:00", {}},
        {"2025-03-10 08:00", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> start = platform::trialStartTime(QString::fromLatin1(c.text), berlin);
        // A refused text leaves no value to dereference, so the loop moves on before the
        // comparison. Instants are compared in milliseconds since the epoch, which leaves
        // differing zone representations out of it.
        if (!c.expected.isValid()) {
            EXPECT_EQ(start, std::nullopt) << c.text;
            continue;
        }
        ASSERT_TRUE(start) << c.text;
        EXPECT_EQ(start->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
    }
}
