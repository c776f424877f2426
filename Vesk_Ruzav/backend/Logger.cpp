#include "backend/Logger.h"

#include "backend/VeskIdError.h"
#include "platform/Console.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QLoggingCategory>

QString logLevelRawValue(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("🔍 DEBUG");
    case LogLevel::info:
        return QStringLiteral("ℹ️  INFO");
    case LogLevel::warning:
        return QStringLiteral("⚠️  WARNING");
    case LogLevel::error:
        return QStringLiteral("❌ ERROR");
    }
    return {};
}

std::optional<LogLevel> logLevelFromRawValue(const QString& raw)
{
    for (LogLevel level : {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error}) {
        if (logLevelRawValue(level) == raw)
            return level;
    }
    return std::nullopt;
}

namespace {

// The debug and info lines: the account side's routine (what was initialised, stored, found), debug
// messages that are off unless asked for (QT_LOGGING_RULES="vesk.backend.log.debug=true").
Q_LOGGING_CATEGORY(lcRoutine, "vesk.backend.log", QtInfoMsg)

// "HH:mm:ss.zzz", written digit by digit: some lines go out on every request, and the pattern-driven
// QDateTime::toString costs several times more for the same text.
QString timeOfDayText(const QTime& time)
{
    char text[] = "00:00:00.000";
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, time.hour(), 2);
    put(3, time.minute(), 2);
    put(6, time.second(), 2);
    put(9, time.msec(), 3);
    return QString::fromLatin1(text, sizeof(text) - 1);
}

} // namespace

QString Logger::format(const QString& timeOfDay, LogLevel level, const QString& tag, const QString& message,
                       const std::exception* error)
{
    // One allocation rather than one per piece.
    const QString levelText = logLevelRawValue(level);
    QString line;
    line.reserve(timeOfDay.size() + levelText.size() + tag.size() + message.size() + 6);
    line.append(QLatin1Char('[')).append(timeOfDay).append(QLatin1String("] ")).append(levelText);
    line.append(QLatin1String(" [")).append(tag).append(QLatin1String("] ")).append(message);
    if (error) {
        line += QStringLiteral("\n   └─ Error: ") + platform::describeError(*error);
        if (const auto* account = dynamic_cast<const VeskIdError*>(error)) {
            if (const auto code = account->code())
                line += QStringLiteral(" (Code: ") + *code + QLatin1Char(')');
        }
    }
    return line;
}

void Logger::log(LogLevel level, const QString& message, const std::exception* error) const
{
    if (!isEnabled)
        return;
    if (level == LogLevel::debug || level == LogLevel::info) {
        if (lcRoutine().isDebugEnabled())
            qCDebug(lcRoutine).noquote() << format(timeOfDayText(QDateTime::currentDateTime().time()), level, tag, message, error);
        return;
    }
    platform::consoleLine(format(timeOfDayText(QDateTime::currentDateTime().time()), level, tag, message, error));
}
