/*
 * Reads and writes the resolver list and the selected id through the defaults, keeping no copy in
 * between. List reads all go through readServers, which hands back usable resolvers together with
 * failure reasons; seedPresets uses those reasons to decide whether to repair.
 */
#include "safe-internet/ResolverStore.h"

#include "platform/Defaults.h"
#include "platform/JsonCoding.h"
#include "platform/StoredJson.h"

#include <QJsonValue>

ResolverStore::ResolverStore(platform::Defaults& standardDefaults, const platform::Clock& clock)
    : m_defaults(standardDefaults)
    , m_clock(clock)
{
}

ResolverListRead ResolverStore::readServers() const
{
    const QVariant stored = m_defaults.value(QLatin1String(serversKey));
    if (!stored.isValid())
        return {};
    // A value of another type is reported as a failure, unlike an absent one, so that seedPresets
    // repairs it.
    if (stored.typeId() != QMetaType::QString) {
        ResolverListRead read;
        read.failures << QStringLiteral("the stored value is not text");
        return read;
    }
    return readResolverList(stored.toString());
}

QList<Resolver> ResolverStore::servers() const
{
    return readServers().resolvers;
}

void ResolverStore::setServers(const QList<Resolver>& resolvers)
{
    m_defaults.set(QLatin1String(serversKey), resolverListText(resolvers));
}

std::optional<QUuid> ResolverStore::usedID() const
{
    const QVariant stored = m_defaults.value(QLatin1String(usedIDKey));
    // An absent key gives an invalid variant, which is not text either, so this test covers both
    // cases.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return platform::json::toUuid(QJsonValue(stored.toString()));
}

void ResolverStore::setUsedID(const std::optional<QUuid>& id)
{
    if (id)
        m_defaults.set(QLatin1String(usedIDKey), platform::json::fromUuid(*id));
    else
        m_defaults.remove(QLatin1String(usedIDKey));
}

std::optional<Resolver> ResolverStore::selectedResolver() const
{
    const std::optional<QUuid> id = usedID();
    if (!id)
        return std::nullopt;
    return resolverWithID(servers(), *id);
}

bool ResolverStore::seedPresets()
{
    if (!m_defaults.contains(QLatin1String(serversKey))) {
        setServers(resolverPresets());
        return true;
    }
    const ResolverListRead read = readServers();
    if (read.complete())
        return false;

    // Must come before setServers below, which overwrites the damaged value.
    platform::quarantineStoredValue(m_defaults, m_clock, QLatin1String(serversKey), read.failures.join(QStringLiteral("; ")));
    QList<Resolver> repaired;
    // Regroups by level, keeping every stored resolver of a level in its stored order. If only
    // strong and weak decoded, those two keep their ids, while none and moderate come from the
    // presets with new ids.
    for (ProtectionLevel level : protectionLevelAllCases()) {
        bool found = false;
        for (const Resolver& resolver : read.resolvers) {
            if (resolver.level == level) {
                repaired << resolver;
                found = true;
            }
        }
        if (!found) {
            for (const Resolver& preset : resolverPresets()) {
                if (preset.level == level)
                    repaired << preset;
            }
        }
    }
    setServers(repaired);
    return true;
}
