#include "SafeInternetConfig.h"

#include "platform/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void setConfigError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A URL written as it is compared: scheme and host in lower case (QUrl does that), the path cleaned.
QUrl comparable(const QUrl& url)
{
    return url.adjusted(QUrl::NormalizePathSegments);
}

// The application's resolvers (its presets' endpoints, and the fallback resolver its monitor moves to
// when its own cannot be reached), with the levels the application gives them.
struct BuiltInResolver {
    const char* url;
    DnsResolverStanding standing;
    const char* addresses[4];
};

const BuiltInResolver builtIns[] = {
    {"https://strong.veskdns.quorle.com/dns-query", {platform::DnsFilterStrength::strong, false}, {}},
    {"https://moderate.veskdns.quorle.com/dns-query", {platform::DnsFilterStrength::moderate, false}, {}},
    {"https://weak.veskdns.quorle.com/dns-query", {platform::DnsFilterStrength::weak, false}, {}},
    {"https://family.cloudflare-dns.com/dns-query",
     {std::nullopt, true},
     {"1.1.1.3", "1.0.0.3", "2606:4700:4700::1113", "2606:4700:4700::1003"}},
};

} // namespace

QList<DohUpstream> SafeInternetConfig::builtInResolvers()
{
    QList<DohUpstream> resolvers;
    for (const BuiltInResolver& builtIn : builtIns) {
        DohUpstream resolver{QUrl(QString::fromLatin1(builtIn.url)), {}};
        for (const char* address : builtIn.addresses) {
            if (address)
                resolver.addresses << QHostAddress(QString::fromLatin1(address));
        }
        resolvers << resolver;
    }
    return resolvers;
}

QHash<QUrl, DnsResolverStanding> SafeInternetConfig::builtInStandings()
{
    QHash<QUrl, DnsResolverStanding> standings;
    for (const BuiltInResolver& builtIn : builtIns)
        standings.insert(comparable(QUrl(QString::fromLatin1(builtIn.url))), builtIn.standing);
    return standings;
}

DnsResolverStanding SafeInternetConfig::standingOf(const platform::DnsSettings& settings) const
{
    const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&settings);
    const DohUpstream* resolver = doh && doh->serverURL ? allowed(*doh->serverURL) : nullptr;
    return resolver ? standings.value(comparable(resolver->url)) : DnsResolverStanding{};
}

std::optional<SafeInternetConfig> SafeInternetConfig::parse(const QByteArray& text, QString* error)
{
    SafeInternetConfig config;
    QList<DohUpstream> named;
    QHash<QUrl, DnsResolverStanding> standings;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList words = QString::fromUtf8(line).simplified().split(QLatin1Char(' '));
        const auto fail = [&](const QString& why) {
            setConfigError(error, QStringLiteral("line %1: %2").arg(i + 1).arg(why));
            return std::nullopt;
        };
        if (words[0] == QLatin1String("listen")) {
            const QHostAddress address(words.value(1));
            if (words.size() != 2 || address.isNull() || !address.isLoopback())
                return fail(QStringLiteral("listen takes one loopback address"));
            config.listenAddress = address;
        } else if (words[0] == QLatin1String("resolver")) {
            const QUrl url(words.value(1), QUrl::StrictMode);
            if (words.size() < 2 || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
                return fail(QStringLiteral("resolver takes an https URL"));
            DohUpstream resolver{comparable(url), {}};
            qsizetype w = 2;
            if (words.size() > 2 && QHostAddress(words[2]).isNull()) {
                DnsResolverStanding standing;
                standing.strength = platform::dnsWire::strengthFromName(words[2]);
                standing.fallback = words[2] == QLatin1String("fallback");
                if (!standing.strength && !standing.fallback)
                    return fail(QStringLiteral("\"%1\" is neither a level nor an IP address").arg(words[2]));
                standings.insert(resolver.url, standing);
                ++w;
            }
            for (; w < words.size(); ++w) {
                const QHostAddress address(words[w]);
                if (address.isNull())
                    return fail(QStringLiteral("\"%1\" is not an IP address").arg(words[w]));
                resolver.addresses << address;
            }
            named << resolver;
        } else {
            return fail(QStringLiteral("unknown setting \"%1\"").arg(words[0]));
        }
    }
    if (!named.isEmpty()) {
        config.allowedResolvers = named;
        config.standings = standings;
    }
    return config;
}

std::optional<SafeInternetConfig> SafeInternetConfig::read(const QString& path, QString* error)
{
    const QFileInfo info(path);
    QString why;
    const platform::bounded::Descriptor folder = platform::bounded::openFolder(info.path(), false, &why);
    if (!folder.isOpen()) {
        // A missing folder is a missing file; any other failure (a link, no folder) is refused.
        struct stat st {};
        if (::lstat(QFile::encodeName(info.path()).constData(), &st) != 0 && errno == ENOENT)
            return SafeInternetConfig{};
        setConfigError(error, why);
        return std::nullopt;
    }
    const QByteArray name = QFile::encodeName(info.fileName());
    struct stat st {};
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return SafeInternetConfig{};
        setConfigError(error, QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != 0 || (st.st_mode & S_IWOTH)) {
        setConfigError(error, QStringLiteral("%1 must be a regular file of the superuser that others cannot write").arg(path));
        return std::nullopt;
    }
    platform::bounded::ReadRule rule;
    rule.maxSize = maxFileSize;
    rule.owners = {0};
    const std::optional<QByteArray> text = platform::bounded::readAt(folder.get(), name, rule, error);
    if (!text)
        return std::nullopt;
    QString parseError;
    std::optional<SafeInternetConfig> config = parse(*text, &parseError);
    if (!config)
        setConfigError(error, path + QStringLiteral(": ") + parseError);
    return config;
}

const DohUpstream* SafeInternetConfig::allowed(const QUrl& url) const
{
    return find(allowedResolvers, url);
}

const DohUpstream* SafeInternetConfig::find(const QList<DohUpstream>& resolvers, const QUrl& url)
{
    const QUrl wanted = comparable(url);
    for (const DohUpstream& resolver : resolvers) {
        if (comparable(resolver.url) == wanted)
            return &resolver;
    }
    return nullptr;
}
