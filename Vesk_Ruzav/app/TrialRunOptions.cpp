/*
 * Checks the two DNS options of a trial run's command line, and builds a service configuration in
 * which every listed service has a loopback address that refuses requests.
 */
#include "app/TrialRunOptions.h"

#include <QByteArray>
#include <QDir>

std::variant<TrialDnsOptions, QString> TrialDnsOptions::parse(const QString& socketOption, const QString& socket,
                                                              const QString& resolverOption, const QString& resolver)
{
    TrialDnsOptions options;
    if (!socket.isEmpty()) {
        if (!QDir::isAbsolutePath(socket))
            return QStringLiteral("--%1 %2 is no absolute path").arg(socketOption, socket);
        options.daemonSocket = QDir::cleanPath(socket);
    }
    if (!resolver.isEmpty()) {
        const QUrl url(resolver, QUrl::StrictMode);
        // An http address fails on its scheme, and one with a user name before the host fails on
        // that part, even when the host is loopback.
        if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
            || !url.userInfo().isEmpty() || !platform::ServicesConfiguration::isLoopbackHost(url.host()))
            return QStringLiteral("--%1 %2 is no https address on this machine").arg(resolverOption, resolver);
        options.resolver = url;
    }
    return options;
}

platform::ServicesConfiguration trialRunServices()
{
    // Port 1 is served by nothing on a machine that runs trials: a request there is refused at once.
    QByteArray text;
    // The services are spelled out, so one added to the enum needs a place here to get such an
    // address.
    for (const platform::OutsideService service :
         {platform::OutsideService::account, platform::OutsideService::prayerData, platform::OutsideService::appLookup,
          platform::OutsideService::updateFeed, platform::OutsideService::remoteValues,
          platform::OutsideService::analytics, platform::OutsideService::siteIcons}) {
        const QString key = platform::ServicesConfiguration::keyOf(service);
        // The key is repeated as the path, so an address shows which service it belongs to.
        text += (key + QStringLiteral(" = http://127.0.0.1:1/") + key + QLatin1Char('\n')).toUtf8();
    }
    return platform::ServicesConfiguration::fromText(text);
}
