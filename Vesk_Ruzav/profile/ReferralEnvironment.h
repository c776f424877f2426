#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AnalyticsManager;
class ReferralService;

namespace platform {
class Clock;
class NotificationCenter;
class Platform;
}

// What the referral card and the referral programme screen work through. The composition root installs
// one (ReferralEnvironment::install); the models that QML creates read it, and a test builds its own.
// Without a service the models load nothing and offer nothing; without an opener no page opens.
struct ReferralEnvironment {
    ReferralService* service = nullptr;
    // Times the copy confirmations and bounds the wait for the user's return from a web page.
    platform::Clock* clock = nullptr;
    // The default notification centre: the application becoming active again.
    platform::NotificationCenter* defaultCenter = nullptr;
    // The referral events; none records nothing.
    AnalyticsManager* analytics = nullptr;
    // Opens an address in the default browser; false when the desktop refused.
    std::function<bool(const QUrl&)> openUrl;
    // Replaces the desktop clipboard's text.
    std::function<void(const QString&)> pasteboard;
    // The account service's root web address (ending in "/"); the referral pages are formed from it.
    std::function<QUrl()> accountRoot;

    // The platform's clock, default centre, URL opener; the desktop clipboard; AccountServiceAddress::root.
    static ReferralEnvironment fromPlatform(platform::Platform& platform, ReferralService& service,
                                            AnalyticsManager* analytics);

    static void install(std::optional<ReferralEnvironment> environment);
    static const std::optional<ReferralEnvironment>& installed();
};

// The referral pages of the account web site: the root address without its trailing slash, then the path.
namespace referral_pages {
QUrl registerPage(const QUrl& root);
// "/referral/dashboard?product=<productId>".
QUrl dashboardPage(const QUrl& root, const QString& productId);
QUrl withdrawPage(const QUrl& root);
} // namespace referral_pages
