/*
 * Gives QML the texts for a code's duration and expiry, leaving the duration to
 * EmergencyCodeGenerator.
 */
#include "lock/EmergencyCodeFormat.h"

#include "lock/EmergencyCodeGenerator.h"
#include "ui-kit/LanguageManager.h"

#include <QDateTime>
#include <QLocale>

EmergencyCodeFormat* EmergencyCodeFormat::create(QQmlEngine*, QJSEngine*)
{
    return new EmergencyCodeFormat;
}

QString EmergencyCodeFormat::duration(int minutes)
{
    return EmergencyCodeGenerator::formatDuration(minutes);
}

QString EmergencyCodeFormat::expiry(const QVariant& when)
{
    const QDateTime instant = when.toDateTime().toLocalTime();
    // A value that does not convert to a date gives an empty text.
    if (!instant.isValid())
        return {};
    // Without a language manager the application's default locale is used.
    const QLocale locale = LanguageManager::shared() ? LanguageManager::shared()->locale() : QLocale();
    return locale.toString(instant.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(instant.time(), QLocale::ShortFormat);
}
