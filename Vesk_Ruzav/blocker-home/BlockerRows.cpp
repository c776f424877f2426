/*
 * Turns blocking sessions into flat maps for QML and collects what lies behind an organisation
 * row. The time and symbol helpers feed the row builders, and the caller passes in the current
 * time, zone and locale, so no clock is read here. OrgBlockDetailModel calls orgBlockDetail once
 * while it is constructed and keeps the result, so a later policy change does not reach a sheet
 * that is already open.
 */
#include "blocker-home/BlockerRows.h"

#include "blocking/OrgPolicy.h"
#include "blocking/WebContentSettings.h"
#include "ui-kit/Localization.h"

#include <algorithm>

namespace {

// A start this many calendar days ahead or fewer is named by its weekday; further ones show the date.
constexpr qint64 weekdayHorizonDays = 6;

QString shortTime(const QDateTime& local, const QLocale& locale)
{
    return locale.toString(local.time(), QLocale::ShortFormat);
}

// Takes its own copy, so the caller's list stays as it was. A QSet has no stable iteration order,
// so without this the same hosts could be listed differently each time.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

QString sessionStartText(const QDateTime& start, const QDateTime& now, const QTimeZone& zone, const QLocale& locale)
{
    const QDateTime local = start.toTimeZone(zone);
    // Both instants are moved into the zone before their dates are compared, so this counts
    // calendar days, not spans of 24 hours. From Monday 23:30, a start on Tuesday 00:30 is one day
    // off and reads as tomorrow, though it is an hour away.
    const qint64 days = now.toTimeZone(zone).date().daysTo(local.date());
    if (days == 0 || days == 1) {
        const QString day = appLocalized(days == 0 ? QStringLiteral("Today") : QStringLiteral("Tomorrow"));
        return day + QStringLiteral(", ") + shortTime(local, locale);
    }
    const QString weekday = locale.toString(local.date(), QStringLiteral("ddd"));
    // Six is the furthest a weekday goes without repeating: seen from a Monday, 6 is Sunday, while
    // 7 is Monday again and takes the dated form below. Negative counts fail the first test and
    // get the date too.
    if (days > 1 && days <= weekdayHorizonDays)
        return weekday + QLatin1Char(' ') + shortTime(local, locale);
    return weekday + QLatin1Char(' ') + locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + shortTime(local, locale);
}

QString sessionEndTimeText(const QDateTime& end, const QTimeZone& zone, const QLocale& locale)
{
    return shortTime(end.toTimeZone(zone), locale);
}

QString sessionKindSymbol(SessionKind kind)
{
    switch (kind) {
    case SessionKind::instant:
        return QStringLiteral("bolt.fill");
    case SessionKind::always:
        return QStringLiteral("nosign");
    case SessionKind::daily:
        return QStringLiteral("calendar");
    case SessionKind::limit:
        break;
    }
    return QStringLiteral("hourglass");
}

QVariantMap activeSessionRow(const ActiveSession& session)
{
    // Without an end QML gets an undefined value instead of 0, so it can tell an endless session
    // from one about to finish.
    const std::optional<double>& remaining = session.timeline.remaining;
    return {{QStringLiteral("id"), session.id},
            {QStringLiteral("name"), session.name},
            {QStringLiteral("kind"), int(session.kind)},
            {QStringLiteral("symbol"), sessionKindSymbol(session.kind)},
            {QStringLiteral("isLimit"), session.kind == SessionKind::limit},
            {QStringLiteral("remaining"), remaining ? QVariant(*remaining) : QVariant()},
            {QStringLiteral("remainingText"), remaining ? sessionRemainingText(*remaining) : QString()},
            {QStringLiteral("progress"), session.timeline.progress},
            {QStringLiteral("apps"), session.apps},
            {QStringLiteral("sites"), session.sites},
            {QStringLiteral("allowed"), session.allowed ? QVariant(*session.allowed) : QVariant()},
            {QStringLiteral("isLocked"), session.isLocked}};
}

QVariantMap upcomingSessionRow(const UpcomingSession& session, const QDateTime& now, const QTimeZone& zone,
                               const QLocale& locale)
{
    return {{QStringLiteral("id"), session.id},
            {QStringLiteral("name"), session.name},
            {QStringLiteral("kind"), int(session.kind)},
            {QStringLiteral("symbol"), sessionKindSymbol(session.kind)},
            {QStringLiteral("startText"), sessionStartText(session.start, now, zone, locale)},
            {QStringLiteral("untilTime"), sessionEndTimeText(session.end, zone, locale)},
            {QStringLiteral("apps"), session.apps},
            {QStringLiteral("sites"), session.sites},
            {QStringLiteral("isLocked"), session.isLocked}};
}

OrgBlockDetail orgBlockDetail(const QString& rowId, const ActiveSessionsSource::Services& services)
{
    OrgBlockDetail detail;
    detail.id = rowId;
    // On a family child's Mac the window list is left empty, so the search below finds nothing and
    // any row id falls through to the standing block.
    const bool child = services.roleStore.current() == DeviceRole::familyChild;
    const QList<OrgAppBlocks::Window> windows = child ? QList<OrgAppBlocks::Window>() : services.orgPolicy.windows();
    const auto window = std::find_if(windows.cbegin(), windows.cend(),
                                     [&](const OrgAppBlocks::Window& w) { return w.schedule.id == rowId; });
    if (window != windows.cend()) {
        // A window without a name is titled by the organisation, as its row is.
        detail.title = window->schedule.name.isEmpty() ? ActiveSessionsSource(services).organisationName()
                                                       : window->schedule.name;
        for (const QString& app : window->apps) {
            if (services.appInfo && services.appInfo(app))
                detail.apps << app;
        }
        detail.hosts = window->hosts;
        return detail;
    }
    detail.title = appLocalized(QStringLiteral("Always Blocked"));
    detail.apps = services.orgPolicy.orgLockedAppIDs();
    detail.hosts = sorted(services.orgPolicy.orgLockedSiteHosts().values());
    // An allow-only set that exists but is empty still sets the field, which keeps "no website
    // opens" apart from "no such list".
    if (!child) {
        if (const std::optional<QSet<QString>> allowOnly = services.rules.orgAllowOnlySites())
            detail.allowed = sorted(allowOnly->values());
    }
    return detail;
}

OrgBlockDetailModel::OrgBlockDetailModel(const QString& rowId, const ActiveSessionsSource::Services& services,
                                         QObject* parent)
    : QObject(parent)
    , m_detail(orgBlockDetail(rowId, services))
    , m_subtitle(services.roleStore.current() == DeviceRole::familyChild ? QStringLiteral("Family protected")
                                                                         : QStringLiteral("Set by your organisation"))
{
    for (const QString& app : m_detail.apps) {
        // The name falls back to the identifier when there is no lookup function, when the
        // application is unknown to it, or when its name is empty.
        const std::optional<InstalledApps::Info> info = services.appInfo ? services.appInfo(app) : std::nullopt;
        m_apps << QVariantMap{{QStringLiteral("bundleID"), app},
                              {QStringLiteral("name"), info && !info->name.isEmpty() ? info->name : app}};
    }
}
