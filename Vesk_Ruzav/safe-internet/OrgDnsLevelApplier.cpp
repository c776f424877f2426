/*
 * Moves an existing DNS configuration to the protection level named by an organisation's profile
 * text. apply parses the text, leaves early when there is nothing to change, then loads the system
 * preferences, replaces the settings and saves them. The defaults record the level only after the
 * save, and that record is what later calls compare against.
 */
#include "safe-internet/OrgDnsLevelApplier.h"

#include "blocking/OrgPolicy.h"
#include "platform/Defaults.h"
#include "platform/DnsSettings.h"
#include "safe-internet/DnsSettingsCalls.h"
#include "safe-internet/Resolver.h"

namespace {

// Blanks and tabs only: a line break is part of the text.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

OrgDnsLevelApplier::OrgDnsLevelApplier(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                       platform::DnsSettingsManager& settingsManager, RoleSource currentRole)
    : m_defaults(standardDefaults)
    , m_resolvers(standardDefaults, clock)
    , m_settings(settingsManager)
    , m_currentRole(std::move(currentRole))
{
}

// Accepts a level name or any text containing a resolver's host, ignoring case and outer blanks: "
// High" gives strong. Missing, empty, "none" and unknown texts all give nothing, which callers
// treat as no level requested.
std::optional<ProtectionLevel> OrgDnsLevelApplier::parse(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString value = trimBlanks(*text).toLower();
    if (value.isEmpty() || value == QLatin1String("none"))
        return std::nullopt;
    // Hosts are matched by containment, so a full resolver address works as well as the bare host.
    // The host is dereferenced unchecked, so resolverHost must have one for each of these three
    // levels.
    for (const ProtectionLevel level : {ProtectionLevel::weak, ProtectionLevel::moderate, ProtectionLevel::strong}) {
        if (value.contains(resolverHost(level)->toLower()))
            return level;
    }
    if (value == QLatin1String("low") || value == QLatin1String("weak"))
        return ProtectionLevel::weak;
    if (value == QLatin1String("medium") || value == QLatin1String("moderate"))
        return ProtectionLevel::moderate;
    if (value == QLatin1String("high") || value == QLatin1String("strong"))
        return ProtectionLevel::strong;
    return std::nullopt;
}

std::optional<QUrl> OrgDnsLevelApplier::dohURL(ProtectionLevel level) { return resolverEndpoint(level); }

std::optional<QUuid> OrgDnsLevelApplier::resolverID(ProtectionLevel level) const
{
    for (const Resolver& resolver : m_resolvers.servers()) {
        if (resolver.level == level)
            return resolver.id;
    }
    return std::nullopt;
}

// True for any non-empty text, including "none" or one that parse cannot read, so it can be true
// while fleetLevel is empty.
bool OrgDnsLevelApplier::hasFleetProfile() const
{
    const std::optional<QString> profile = m_defaults.string(QString::fromLatin1(OrgDnsLevel::fleetProfileKey));
    return profile && !profile->isEmpty();
}

std::optional<ProtectionLevel> OrgDnsLevelApplier::fleetLevel() const
{
    return parse(m_defaults.string(QString::fromLatin1(OrgDnsLevel::fleetProfileKey)));
}

// The profile is taken by value because the coroutine outlives the caller's expression. This
// object and the settings manager must live until it finishes, as both are used after the awaits.
QCoro::Task<> OrgDnsLevelApplier::apply(std::optional<QString> profile)
{
    // Without a role source this check is skipped and the profile is applied.
    if (m_currentRole && m_currentRole() == DeviceRole::familyChild)
        co_return;
    const std::optional<ProtectionLevel> level = parse(profile);
    if (!level)
        co_return;
    const QString levelKey = QString::fromLatin1(OrgDnsLevel::levelKey);
    // A level already recorded ends the call before the system preferences are touched, so
    // repeating the same profile is cheap.
    if (const std::optional<QString> installed = m_defaults.string(levelKey);
        installed && protectionLevelFromRawValue(*installed) == level)
        co_return;
    const std::optional<QUrl> url = dohURL(*level);

    // A returned error counts as true and ends the call. Loading comes first so that the check
    // below looks at the system's current configuration.
    if (co_await loadDnsPreferences(m_settings))
        co_return;
    // Never installed here: this path only re-points a configuration the user has put in place.
    if (!m_settings.dnsSettings())
        co_return;
    m_settings.setDnsSettings(platform::DnsSettings(platform::DnsOverHttpsSettings{{}, url}));
    const std::optional<platform::DnsSettingsError> error = co_await saveDnsPreferences(m_settings);
    // An "unchanged" error means the system already holds these settings, so it is handled like a
    // successful save and the level is still recorded.
    if (error && !platform::dnsSettingsErrors::isUnchanged(*error))
        co_return;

    // Written only now, so a failed load or save leaves the old record and the next call with this
    // profile tries again.
    m_defaults.set(levelKey, protectionLevelRawValue(*level));
    // The resolver in use changes only if the stored list has one of this level; otherwise the
    // previous choice stays.
    if (const std::optional<QUuid> id = resolverID(*level))
        m_resolvers.setUsedID(id);
}
