/*
 * Assembles the referral environment from the platform's parts, keeps one installed copy for the
 * whole process, and forms the web addresses of the referral pages from the account root.
 */
#include "profile/ReferralEnvironment.h"

#include "backend/AccountServiceAddress.h"
#include "lock/EmergencyCodesViewModel.h"
#include "platform/Platform.h"

#include <QUrlQuery>

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are initialised.
std::optional<ReferralEnvironment>& shared()
{
    static std::optional<ReferralEnvironment> environment;
    return environment;
}

// A root with the path "/base/" and a query gives "/base/referral/register": query and fragment go
// first, then the loop removes every slash still at the end, so the path's own leading slash is
// not doubled.
QUrl page(const QUrl& root, const QString& path)
{
    QString base = root.toString(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

} // namespace

ReferralEnvironment ReferralEnvironment::fromPlatform(platform::Platform& platform, ReferralService& service,
                                                      AnalyticsManager* analytics)
{
    ReferralEnvironment environment;
    environment.service = &service;
    environment.clock = &platform.clock();
    environment.defaultCenter = &platform.defaultCenter();
    environment.analytics = analytics;
    // The platform is captured by reference, so it must outlive every copy of this environment.
    environment.openUrl = [&platform](const QUrl& url) { return platform.urlOpener().open(url); };
    environment.pasteboard = EmergencyCodesViewModel::systemPasteboard();
    // The root is asked for at each call, not fixed when the environment is built.
    environment.accountRoot = [] { return AccountServiceAddress::root(); };
    return environment;
}

// Only later readers see the new value: a ReferralCardModel already made works on its own copy.
void ReferralEnvironment::install(std::optional<ReferralEnvironment> environment)
{
    shared() = std::move(environment);
}

const std::optional<ReferralEnvironment>& ReferralEnvironment::installed()
{
    return shared();
}

namespace referral_pages {

QUrl registerPage(const QUrl& root)
{
    return page(root, QStringLiteral("/referral/register"));
}

QUrl dashboardPage(const QUrl& root, const QString& productId)
{
    QUrl url = page(root, QStringLiteral("/referral/dashboard"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), productId);
    url.setQuery(query);
    return url;
}

QUrl withdrawPage(const QUrl& root)
{
    return page(root, QStringLiteral("/referral/withdraw"));
}

} // namespace referral_pages
