#include "block-editor/UsageLimitSheets.h"

#include <QVariantMap>

#include <cmath>

std::optional<UsageLimitDuration> usageLimitDurationFromMinutes(int minutes)
{
    for (UsageLimitDuration duration : usageLimitDurationAllCases()) {
        if (int(duration) == minutes)
            return duration;
    }
    return std::nullopt;
}

QString usageLimitDurationLabel(UsageLimitDuration duration)
{
    switch (duration) {
    case UsageLimitDuration::fifteenMinutes:
        return QStringLiteral("15 min");
    case UsageLimitDuration::thirtyMinutes:
        return QStringLiteral("30 min");
    case UsageLimitDuration::oneHour:
        return QStringLiteral("1 hour");
    case UsageLimitDuration::twoHours:
        return QStringLiteral("2 hours");
    case UsageLimitDuration::threeHours:
        return QStringLiteral("3 hours");
    case UsageLimitDuration::fourHours:
        return QStringLiteral("4 hours");
    case UsageLimitDuration::sixHours:
        return QStringLiteral("6 hours");
    case UsageLimitDuration::eightHours:
        return QStringLiteral("8 hours");
    }
    return {};
}

QString usageLimitDurationButtonTitle(UsageLimitDuration duration)
{
    // Each title is its own text key.
    switch (duration) {
    case UsageLimitDuration::fifteenMinutes:
        return QStringLiteral("Set 15 min/day limit");
    case UsageLimitDuration::thirtyMinutes:
        return QStringLiteral("Set 30 min/day limit");
    case UsageLimitDuration::oneHour:
        return QStringLiteral("Set 1 hour/day limit");
    case UsageLimitDuration::twoHours:
        return QStringLiteral("Set 2 hours/day limit");
    case UsageLimitDuration::threeHours:
        return QStringLiteral("Set 3 hours/day limit");
    case UsageLimitDuration::fourHours:
        return QStringLiteral("Set 4 hours/day limit");
    case UsageLimitDuration::sixHours:
        return QStringLiteral("Set 6 hours/day limit");
    case UsageLimitDuration::eightHours:
        return QStringLiteral("Set 8 hours/day limit");
    }
    return {};
}

QString usageLimitShortText(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    const double hours = minutes / 60.0;
    if (hours != std::floor(hours))
        return QString::asprintf("%.1fh", hours);
    return QString::number(minutes / 60) + QLatin1Char('h');
}

UsageLimitSheetModel::UsageLimitSheetModel(const QList<InstalledApp>& installedApps,
                                           const QSet<QString>& existingLimitPackages, SetLimit onSetLimit,
                                           QObject* parent)
    : QObject(parent), m_pane(offeredApps(installedApps, existingLimitPackages)), m_onSetLimit(std::move(onSetLimit))
{
}

QList<InstalledApp> UsageLimitSheetModel::offeredApps(const QList<InstalledApp>& installedApps,
                                                      const QSet<QString>& existingLimitPackages)
{
    QList<InstalledApp> offered;
    for (const InstalledApp& app : installedApps) {
        if (!existingLimitPackages.contains(app.packageName))
            offered << app;
    }
    return offered;
}

void UsageLimitSheetModel::setSelectedMinutes(int minutes)
{
    const auto duration = usageLimitDurationFromMinutes(minutes);
    if (!duration || *duration == m_selected)
        return;
    m_selected = *duration;
    emit selectedChanged();
}

QVariantList UsageLimitSheetModel::choices() const
{
    QVariantList choices;
    for (UsageLimitDuration duration : usageLimitDurationAllCases()) {
        choices << QVariantMap{{QStringLiteral("minutes"), int(duration)},
                               {QStringLiteral("label"), usageLimitDurationLabel(duration)},
                               {QStringLiteral("verbatim"), false}};
    }
    return choices;
}

bool UsageLimitSheetModel::setLimit()
{
    const auto& app = m_pane.selectedApp();
    if (!app)
        return false;
    if (m_onSetLimit)
        m_onSetLimit(*app, int(m_selected));
    return true;
}

EditUsageLimitSheetModel::EditUsageLimitSheetModel(QString appName, QString packageName, int currentLimitMinutes,
                                                   Update onUpdate, Remove onRemove, QObject* parent)
    : QObject(parent)
    , m_appName(std::move(appName))
    , m_packageName(std::move(packageName))
    , m_currentLimitMinutes(currentLimitMinutes)
    , m_selectedMinutes(currentLimitMinutes > 0 ? currentLimitMinutes : int(UsageLimitDuration::oneHour))
    , m_onUpdate(std::move(onUpdate))
    , m_onRemove(std::move(onRemove))
{
}

bool EditUsageLimitSheetModel::offers(int minutes) const
{
    return usageLimitDurationFromMinutes(minutes).has_value()
        || (minutes == m_currentLimitMinutes && m_currentLimitMinutes > 0);
}

void EditUsageLimitSheetModel::setSelectedMinutes(int minutes)
{
    if (minutes == m_selectedMinutes || !offers(minutes))
        return;
    m_selectedMinutes = minutes;
    emit selectedChanged();
}

QVariantList EditUsageLimitSheetModel::choices() const
{
    const bool extra = m_currentLimitMinutes > 0 && !usageLimitDurationFromMinutes(m_currentLimitMinutes);
    bool placed = false;
    QVariantList choices;
    const auto addCurrent = [&] {
        choices << QVariantMap{{QStringLiteral("minutes"), m_currentLimitMinutes},
                               {QStringLiteral("label"), currentLimitText()},
                               {QStringLiteral("verbatim"), true}};
        placed = true;
    };
    for (UsageLimitDuration duration : usageLimitDurationAllCases()) {
        if (extra && !placed && m_currentLimitMinutes < int(duration))
            addCurrent();
        choices << QVariantMap{{QStringLiteral("minutes"), int(duration)},
                               {QStringLiteral("label"), usageLimitDurationLabel(duration)},
                               {QStringLiteral("verbatim"), false}};
    }
    if (extra && !placed)
        addCurrent();
    return choices;
}

void EditUsageLimitSheetModel::update()
{
    if (m_onUpdate)
        m_onUpdate(m_selectedMinutes);
}

void EditUsageLimitSheetModel::remove()
{
    if (m_onRemove)
        m_onRemove();
}
