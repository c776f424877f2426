#include "backend/Logger.h"

#include "backend/VeskIdError.h"
#include "platform/Console.h"
#include "platform/Error.h"

#include <QDateTime>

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

QString Logger::format(const QString& timeOfDay, LogLevel level, const QString& tag, const QString& message,
                       const std::exception* error)
{
    QString line = QLatin1Char('[') + timeOfDay + QStringLiteral("] ") + logLevelRawValue(level) + QStringLiteral(" [")
        + tag + QStringLiteral("] ") + message;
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
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    platform::consoleLine(format(time, level, tag, message, error));
}
