#pragma once

#include <QString>

#include <exception>
#include <optional>

enum class LogLevel { debug, info, warning, error };

// The text printed for a level, and the level of such a text (exact match only).
QString logLevelRawValue(LogLevel level);
std::optional<LogLevel> logLevelFromRawValue(const QString& raw);

// The tagged logger of the account side: one line (two with an error) when enabled. Warnings and errors
// go to standard output; debug and info lines, the routine ones, are debug messages of the logging
// category "vesk.backend.log", off unless the logging rules switch them on. A plain value; each
// component keeps its own.
struct Logger {
    QString tag;
    bool isEnabled = true;

    void log(LogLevel level, const QString& message, const std::exception* error = nullptr) const;
    void log(LogLevel level, const QString& message, const std::exception& error) const { log(level, message, &error); }

    // The text log() writes, without the final line feed; `timeOfDay` is "HH:mm:ss.SSS".
    static QString format(const QString& timeOfDay, LogLevel level, const QString& tag, const QString& message,
                          const std::exception* error);
};
