#pragma once

#include "app/AppTab.h"
#include "app/NavigationRoute.h"

#include <QString>
#include <QUrl>

#include <optional>

// A request to show a screen that comes from outside the main window's own buttons: a URL of the
// application's scheme naming a screen, the tray menu's Safe Internet entry, a blocker screen. It names
// a tab to select, and possibly a route to push on that tab, or an outside address to open.
struct PushDestination {
    enum class Kind {
        clickURL,
        home,
        habitTracker,
        parentalControl,
        analytics,
        profile,
        appBlocker,
        websiteBlocker,
        habitAdding,
        habitReport,
        referralProgram,
        dnsProtection,
        dnsActivation,
    };

    Kind kind = Kind::home;
    // clickURL only: the address opened outside the application.
    QUrl url;

    static PushDestination of(Kind kind);
    static PushDestination clickURL(QUrl url);

    // The destination a screen name names ("habit_report", "safe_internet", ...); the comparison is
    // exact, so another letter case or a hyphen for an underscore names none.
    static std::optional<PushDestination> fromScreen(const QString& screen);
    // The destination of an application URL: none without a host or for the sign-in callback's host
    // "auth"; otherwise what the host names as a screen name. Scheme, path and query are not read.
    static std::optional<PushDestination> fromUrl(const QUrl& url);

    // The tab it selects; nothing for clickURL (the tab stays).
    std::optional<AppTab> tab() const;
    // The route it pushes on that tab's stack, if any.
    std::optional<NavigationRoute> route() const;

    bool operator==(const PushDestination& other) const;
};
