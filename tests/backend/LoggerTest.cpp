/*
 * Checks the level texts of the logger, the layout of its lines and where the lines of each level
 * end up. The layout is tested through Logger::format with a fixed time text, so whole lines can
 * be compared. The tests that really log first start a capture of standard output, in one case
 * also of the Qt log category, and read the captured text after finishing it.
 */
#include "backend/Logger.h"
#include "backend/VeskIdError.h"

#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Logger, LevelRawValuesAreExactAndRoundTrip)
{
    EXPECT_EQ(logLevelRawValue(LogLevel::debug), QStringLiteral("🔍 DEBUG"));
    // The escapes spell out the variation selector U+FE0F, which is hard to see in an editor. It
    // and the two spaces after it are part of the exact value.
    EXPECT_EQ(logLevelRawValue(LogLevel::info), QString::fromUtf8("\u2139\uFE0F  INFO"));
    EXPECT_EQ(logLevelRawValue(LogLevel::warning), QString::fromUtf8("\u26A0\uFE0F  WARNING"));
    EXPECT_EQ(logLevelRawValue(LogLevel::error), QStringLiteral("❌ ERROR"));
    for (LogLevel level : {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error})
        EXPECT_EQ(logLevelFromRawValue(logLevelRawValue(level)), level);
    // These are near misses: the symbol left out, one space where two belong, a trailing space,
    // and nothing at all. Reading a level back neither trims nor repairs the text.
    for (const char* bad : {"DEBUG", "ℹ️ INFO", "❌ ERROR ", ""})
        EXPECT_FALSE(logLevelFromRawValue(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Logger, LinesAndErrorSuffixes)
{
    const std::runtime_error plain("disk full");
    const auto unauthorized = VeskIdError::of(VeskIdError::Kind::unauthorized);
    const auto server = VeskIdError::serverError(503, "busy");
    // A null error adds no suffix, and an empty message still leaves the space after the bracket.
    // The plain exception contributes its what() text; the unauthorized error also carries a code,
    // the 503 server error does not.
    const struct {
        LogLevel level;
        const char* message;
        const std::exception* error;
        const char* expected;
    } cases[] = {
        {LogLevel::debug, "Access token stored", nullptr, "[14:03:07.125] 🔍 DEBUG [TokenStorage] Access token stored"},
        {LogLevel::info, "", nullptr, "[14:03:07.125] ℹ️  INFO [TokenStorage] "},
        {LogLevel::warning, "two\nlines", nullptr, "[14:03:07.125] ⚠️  WARNING [TokenStorage] two\nlines"},
        {LogLevel::error, "Write failed", &plain, "[14:03:07.125] ❌ ERROR [TokenStorage] Write failed\n   └─ Error: disk full"},
        {LogLevel::error, "Refused", &unauthorized,
         "[14:03:07.125] ❌ ERROR [TokenStorage] Refused\n   └─ Error: Authentication required. Please login again. (Code: UNAUTHORIZED)"},
        {LogLevel::error, "Failed", &server, "[14:03:07.125] ❌ ERROR [TokenStorage] Failed\n   └─ Error: Server error (503): busy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Logger::format("14:03:07.125", c.level, "TokenStorage", QString::fromUtf8(c.message), c.error),
                  QString::fromUtf8(c.expected));
    }
}

TEST(Logger, WritesOneLineWithTheTimeOfDayAndNothingWhenDisabled)
{
    StdoutCapture out;
    Logger{"ProfileCache", true}.log(LogLevel::warning, "Profile cached");
    Logger{"ProfileCache", false}.log(LogLevel::error, "hidden", std::runtime_error("x"));
    const QString printed = out.finish();

    // The pattern is tied to both ends of the output, so a line from the disabled logger before or
    // after the warning would break the match. Hours run from 00 to 23.
    static const QRegularExpression line(QStringLiteral("^\\[([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d\\.\\d{3}\\] ⚠️  WARNING \\[ProfileCache\\] Profile cached\\n$"));
    EXPECT_TRUE(line.match(printed).hasMatch()) << printed.toStdString();
}

// Debug and info lines are routine: debug messages of the logger's category, off by default; warnings
// and errors are printed.
TEST(Logger, RoutineLevelsAreDebugMessagesOffByDefaultAndTheOthersArePrinted)
{
    const auto logEach = [] {
        // The message is the last four characters of the raw value, "NING" for WARNING, which
        // shows in the printed line that message and level come from different places.
        for (LogLevel level : {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error})
            Logger{"TokenStorage", true}.log(level, logLevelRawValue(level).right(4));
    };
    {
        StdoutCapture out;
        LogCapture untouched{"vesk.backend.log", false};
        logEach();
        EXPECT_TRUE(untouched.lines().isEmpty());
        untouched.finish();
        const QString printed = out.finish();
        EXPECT_EQ(printed.count(QLatin1Char('\n')), 2) << printed.toStdString();
        EXPECT_TRUE(printed.contains("WARNING [TokenStorage] NING") && printed.contains("ERROR [TokenStorage] RROR"))
            << printed.toStdString();
    }
    StdoutCapture out;
    LogCapture log{"vesk.backend.log"};
    logEach();
    const QList<LogCapture::Line> lines = log.lines();
    log.finish();
    // Capturing the category does not move the warning and the error: they are still the two
    // printed lines, while the two routine levels arrive as Qt messages.
    EXPECT_EQ(out.finish().count(QLatin1Char('\n')), 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].type, QtDebugMsg);
    EXPECT_TRUE(lines[0].message.endsWith("🔍 DEBUG [TokenStorage] EBUG")) << lines[0].message.toStdString();
    EXPECT_EQ(lines[1].type, QtDebugMsg);
    EXPECT_TRUE(lines[1].message.endsWith("ℹ️  INFO [TokenStorage] INFO")) << lines[1].message.toStdString();
}
