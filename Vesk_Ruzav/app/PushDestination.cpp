/*
 * Turns a request from outside into a tab to select and possibly a route to push. A URL is reduced
 * to its host, the host is looked up as a screen name, and the table gives the kind; tab() and
 * route() then translate that kind independently. For example, "habit_report" selects the
 * habitTracker tab and pushes the habitReport route. The kinds clickURL and dnsActivation have no
 * screen name, so no URL can produce them.
 */
#include "app/PushDestination.h"

namespace {

using DestinationKind = PushDestination::Kind;

struct ScreenName {
    const char* name;
    DestinationKind kind;
};

// Several names may share a kind ("appcontrol" and "app_blocker"), so a kind cannot be turned back
// into the name it came from.
constexpr ScreenName screenNames[] = {
    {"home", DestinationKind::home},
    {"habit_tracker", DestinationKind::habitTracker},
    {"habit_adding", DestinationKind::habitAdding},
    {"habit_report", DestinationKind::habitReport},
    {"appcontrol", DestinationKind::appBlocker},
    {"app_blocker", DestinationKind::appBlocker},
    {"website_blocker", DestinationKind::websiteBlocker},
    {"referral", DestinationKind::referralProgram},
    {"safe_internet", DestinationKind::dnsProtection},
    {"dns_protection_selection", DestinationKind::dnsProtection},
    {"app_usage_stats", DestinationKind::analytics},
    {"user_profile", DestinationKind::profile},
    {"child_device_control", DestinationKind::parentalControl},
    {"child_app_usage", DestinationKind::parentalControl},
    {"social_media_controls", DestinationKind::parentalControl},
};

} // namespace

PushDestination PushDestination::of(Kind kind)
{
    PushDestination destination;
    destination.kind = kind;
    return destination;
}

PushDestination PushDestination::clickURL(QUrl url)
{
    PushDestination destination = of(Kind::clickURL);
    destination.url = std::move(url);
    return destination;
}

std::optional<PushDestination> PushDestination::fromScreen(const QString& screen)
{
    for (const ScreenName& s : screenNames) {
        if (screen == QLatin1String(s.name))
            return of(s.kind);
    }
    return std::nullopt;
}

std::optional<PushDestination> PushDestination::fromUrl(const QUrl& url)
{
    // QUrl gives the host in lower case, so "Home" as a host matches "home", while the same text
    // passed straight to fromScreen does not.
    const QString host = url.host();
    if (host.isEmpty() || host == QLatin1String("auth"))
        return std::nullopt;
    return fromScreen(host);
}

std::optional<AppTab> PushDestination::tab() const
{
    // Without a default case, the compiler can warn when a new kind has no tab. Kinds that push a
    // route must return the tab whose stack should receive it.
    switch (kind) {
    case Kind::clickURL:
        return std::nullopt;
    case Kind::home:
    case Kind::dnsProtection:
    case Kind::dnsActivation:
        return AppTab::home;
    case Kind::habitTracker:
    case Kind::habitAdding:
    case Kind::habitReport:
        return AppTab::habitTracker;
    case Kind::parentalControl:
        return AppTab::parentalControl;
    case Kind::analytics:
        return AppTab::analytics;
    case Kind::profile:
    case Kind::referralProgram:
        return AppTab::profile;
    case Kind::appBlocker:
    case Kind::websiteBlocker:
        return AppTab::blocker;
    }
    return std::nullopt;
}

std::optional<NavigationRoute> PushDestination::route() const
{
    switch (kind) {
    case Kind::habitAdding:
        return NavigationRoute::of(NavigationRoute::Kind::habitAdding);
    case Kind::habitReport:
        return NavigationRoute::of(NavigationRoute::Kind::habitReport);
    case Kind::referralProgram:
        return NavigationRoute::of(NavigationRoute::Kind::referralProgram);
    case Kind::dnsActivation:
        return NavigationRoute::howToActivate(true);
    // The remaining kinds push nothing: dnsProtection stops at the home tab, whereas dnsActivation
    // adds howToActivate on top of it.
    default:
        return std::nullopt;
    }
}

bool PushDestination::operator==(const PushDestination& other) const
{
    // The address counts only for clickURL; a url left in another kind does not make two
    // destinations differ.
    return kind == other.kind && (kind != Kind::clickURL || url == other.url);
}
