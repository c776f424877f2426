#include "managed/ManagedDeviceSheets.h"

#include "safe-internet/ProtectionScreens.h"

namespace ManagedDeviceSheets {

QList<SetupStep> setupSteps(const ManagedDevice& device)
{
    const bool appOpened = device.setup && device.setup->openApp.has_value() && !*device.setup->openApp;
    return {
        {QStringLiteral("Management profile"), QStringLiteral("Lets you manage this device"), device.isProfileApplied()},
        {QStringLiteral("Internet filter"), QStringLiteral("Blocks websites and pauses the internet"),
         device.isFilterActive()},
        {QStringLiteral("Screen Time access"), QStringLiteral("Hides blocked apps"), device.screenTime.value_or(false)},
        {QStringLiteral("App opened on the device"), QStringLiteral("Needed once after setup"), appOpened},
    };
}

int pendingCount(const ManagedDevice& device)
{
    int count = 0;
    for (const SetupStep& step : setupSteps(device))
        count += step.on ? 0 : 1;
    return count;
}

const QList<Level>& levels()
{
    static const QList<Level> table = [] {
        QList<Level> rows;
        const std::pair<const char*, ProtectionLevel> entries[] = {
            {"high", ProtectionLevel::strong},
            {"medium", ProtectionLevel::moderate},
            {"low", ProtectionLevel::weak},
            {"off", ProtectionLevel::none},
        };
        for (const auto& [key, level] : entries)
            rows.append({QString::fromLatin1(key), level, protectionLevelRawValue(level),
                         protectionLevelOptionDescription(level)});
        return rows;
    }();
    return table;
}

QString levelLabel(const QString& key)
{
    if (key == QLatin1String("high"))
        return QStringLiteral("Strong");
    if (key == QLatin1String("medium"))
        return QStringLiteral("Moderate");
    if (key == QLatin1String("low"))
        return QStringLiteral("Weak");
    return QStringLiteral("Off");
}

QVariantMap Age::toMap() const
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("count"), count}};
}

Age ageSince(const QDateTime& since, const QDateTime& now, Presentation presentation)
{
    const qint64 seconds = std::max<qint64>(0, since.secsTo(now));
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour, week = 7 * day, month = 30 * day,
                     year = 365 * day;
    const bool named = presentation == Presentation::named;
    if (seconds < minute)
        return named ? Age{QStringLiteral("now"), 0} : Age{QStringLiteral("%lld sec. ago"), seconds};
    if (seconds < hour)
        return {QStringLiteral("%lld min. ago"), seconds / minute};
    if (seconds < day)
        return {QStringLiteral("%lld hr. ago"), seconds / hour};
    if (seconds < week) {
        const qint64 days = seconds / day;
        if (days == 1)
            return named ? Age{QStringLiteral("yesterday"), 1} : Age{QStringLiteral("%lld day ago"), 1};
        return {QStringLiteral("%lld days ago"), days};
    }
    if (seconds < month) {
        const qint64 weeks = seconds / week;
        if (named && weeks == 1)
            return {QStringLiteral("last week"), 1};
        return {QStringLiteral("%lld wk. ago"), weeks};
    }
    if (seconds < year) {
        const qint64 months = seconds / month;
        if (named && months == 1)
            return {QStringLiteral("last month"), 1};
        return {QStringLiteral("%lld mo. ago"), months};
    }
    const qint64 years = seconds / year;
    if (named && years == 1)
        return {QStringLiteral("last year"), 1};
    return {QStringLiteral("%lld yr. ago"), years};
}

} // namespace ManagedDeviceSheets
