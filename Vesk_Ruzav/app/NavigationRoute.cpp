/*
 * Describes every route by one table row, which the accessors read for the name, title, screen and
 * gate flag. Routes come from the factories, either called directly or through fromCaseName, which
 * finds the kind by name and takes from the payload map only what that kind uses. Equality and
 * hashing likewise look only at the payload field belonging to the kind, so values left in the
 * other fields make no difference.
 */
#include "app/NavigationRoute.h"

#include <QJsonValue>

namespace {

struct RouteRow {
    NavigationRoute::Kind kind;
    const char* caseName;
    const char* title; // nullptr: untitled
    const char* screen;
    bool gated;
};

using K = NavigationRoute::Kind;

// Rows must stand in the order of the Kind enumerators, because row() uses the enumerator's value
// as the index: profile is 4 and reads the fifth row. A kind inserted in the enum without a row at
// the same place shifts every later lookup, and one added at the end without a row reads past the
// array.
constexpr RouteRow routeRows[] = {
    {K::howToActivate, "howToActivate", nullptr, "HomeHowToActivateView", false},
    {K::deviceDetails, "deviceDetails", "Device Details", "DeviceDetailsView", true},
    {K::sessionDetail, "sessionDetail", nullptr, "ActiveSessionDetailView", false},
    {K::mindfulPause, "mindfulPause", nullptr, "MindfulPauseHomeView", false},
    {K::profile, "profile", "Profile", "qrc:/qt/qml/VeskRuzav/Profile/ProfileView", false},
    {K::emergencyCodes, "emergencyCodes", "Emergency Code", "EmergencyCodesView", true},
    {K::habitAdding, "habitAdding", "Add Habits", "HabitAddingView", false},
    {K::habitReport, "habitReport", "Habit Report", "HabitReportView", false},
    {K::tevrinWebView, "tevrinWebView", "Tevrin", "TevrinWebView", false},
    {K::referralProgram, "referralProgram", "Referral Program", "qrc:/qt/qml/VeskRuzav/Profile/ReferralProgramView", false},
    {K::uninstallProtectionDisable, "uninstallProtectionDisable", "Uninstall Protection",
     "UninstallProtectionDisableFlow", true},
    {K::timeLimits, "timeLimits", "Time Limits", "BlockerView", true},
};

const RouteRow& row(K kind)
{
    return routeRows[static_cast<int>(kind)];
}

} // namespace

NavigationRoute NavigationRoute::of(Kind kind)
{
    // Payload fields keep their defaults (false, empty), so a kind that needs a payload must have
    // it filled in by its own factory.
    NavigationRoute route;
    route.kind = kind;
    return route;
}

NavigationRoute NavigationRoute::howToActivate(bool isActivate)
{
    NavigationRoute route = of(Kind::howToActivate);
    route.isActivate = isActivate;
    return route;
}

NavigationRoute NavigationRoute::deviceDetails(QJsonObject device)
{
    NavigationRoute route = of(Kind::deviceDetails);
    route.device = std::move(device);
    return route;
}

NavigationRoute NavigationRoute::sessionDetail(QString scheduleId)
{
    NavigationRoute route = of(Kind::sessionDetail);
    route.scheduleId = std::move(scheduleId);
    return route;
}

QString NavigationRoute::caseName() const
{
    return QString::fromLatin1(row(kind).caseName);
}

std::optional<NavigationRoute::Kind> NavigationRoute::kindFromCaseName(const QString& name)
{
    // The match is exact, so "profile" is found and "Profile" is not.
    for (const RouteRow& r : routeRows) {
        if (name == QLatin1String(r.caseName))
            return r.kind;
    }
    return std::nullopt;
}

std::optional<NavigationRoute> NavigationRoute::fromCaseName(const QString& name, const QVariantMap& payload)
{
    const std::optional<Kind> kind = kindFromCaseName(name);
    if (!kind)
        return std::nullopt;
    // A missing payload key does not reject the route: it reads as false, an empty device or an
    // empty identifier. Only an unknown name yields nothing.
    switch (*kind) {
    case Kind::howToActivate:
        return howToActivate(payload.value(QStringLiteral("isActivate")).toBool());
    case Kind::deviceDetails:
        return deviceDetails(QJsonObject::fromVariantMap(payload.value(QStringLiteral("device")).toMap()));
    case Kind::sessionDetail:
        return sessionDetail(payload.value(QStringLiteral("scheduleId")).toString());
    default:
        return of(*kind);
    }
}

std::optional<QString> NavigationRoute::title() const
{
    // Tested first because fromLatin1 turns nullptr into an empty string, which would make an
    // untitled route look titled.
    if (!row(kind).title)
        return std::nullopt;
    return QString::fromLatin1(row(kind).title);
}

bool NavigationRoute::isGated() const
{
    return row(kind).gated;
}

QString NavigationRoute::screen() const
{
    return QString::fromLatin1(row(kind).screen);
}

bool NavigationRoute::operator==(const NavigationRoute& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::howToActivate:
        return isActivate == other.isActivate;
    case Kind::deviceDetails:
        // The whole record is compared, so two records with the same id but another differing
        // field are different routes.
        return device == other.device;
    case Kind::sessionDetail:
        return scheduleId == other.scheduleId;
    default:
        return true;
    }
}

// Equal routes must hash alike, and they do, since equal devices also share their id. Two
// differing records of one device merely collide and are told apart by operator==. An id that is
// missing or not a string hashes as empty text.
size_t qHash(const NavigationRoute& route, size_t seed) noexcept
{
    switch (route.kind) {
    case NavigationRoute::Kind::deviceDetails:
        return qHashMulti(seed, route.caseName(), route.device.value(QLatin1String("id")).toString());
    case NavigationRoute::Kind::sessionDetail:
        return qHashMulti(seed, route.caseName(), route.scheduleId);
    default:
        return qHash(route.caseName(), seed);
    }
}
