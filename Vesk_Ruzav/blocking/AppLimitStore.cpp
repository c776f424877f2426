#include "blocking/AppLimitStore.h"

#include "blocking/ChildBlockerLink.h"
#include "blocking/JsonFields.h"

#include "platform/Defaults.h"
#include "platform/StoredJson.h"

#include <algorithm>


AppLimitStore::AppLimitStore(platform::Defaults& defaults, const platform::Clock& clock, ChildBlockerLink& childBlocker,
                             QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_childBlocker(childBlocker)
{
    load();
}

void AppLimitStore::setLimits(QList<AppLimit> limits)
{
    m_readFrom.clear();
    m_limits = std::move(limits);
    emit limitsChanged();
}

void AppLimitStore::load()
{
    const QVariant stored = m_defaults.value(storageKey);
    if (!stored.isValid())
        return;
    // Every engine refresh asks several times; the list changes far less often.
    if (m_readFrom.matches(stored))
        return;
    auto read = blockingjson::decodeEach<AppLimit>(stored, &AppLimit::fromJson);
    if (!read.failures.isEmpty()) {
        platform::quarantineStoredValue(m_defaults, m_clock, storageKey,
                                        read.failures.join(QStringLiteral("; "))
                                            + QStringLiteral("; %1 readable limits kept").arg(read.items.size()));
        // The readable limits stay in force for every store, not only this one.
        if (!read.items.isEmpty())
            m_defaults.set(storageKey, AppLimit::encodeList(read.items));
    }
    const bool clean = read.failures.isEmpty();
    setLimits(std::move(read.items));
    if (clean)
        m_readFrom.mark(stored);
}

bool AppLimitStore::save()
{
    const QByteArray bytes = AppLimit::encodeList(m_limits);
    // Bytes that would not read back (a number JSON cannot hold) must never replace the stored list.
    if (!AppLimit::decodeList(bytes))
        return false;
    m_defaults.set(storageKey, bytes);
    m_childBlocker.localStoreSaved();
    return true;
}

std::optional<AppLimit> AppLimitStore::limitWithID(const QString& id)
{
    load();
    for (const AppLimit& limit : std::as_const(m_limits)) {
        if (limit.id == id)
            return limit;
    }
    return std::nullopt;
}

bool AppLimitStore::setBlockedUntil(std::optional<QDateTime> date, const QString& id, std::optional<QDateTime> since)
{
    load();
    QList<AppLimit> limits = m_limits;
    const auto it = std::find_if(limits.begin(), limits.end(), [&](const AppLimit& limit) { return limit.id == id; });
    if (it == limits.end())
        return false;
    it->blockedSinceDate = date ? std::move(since) : std::nullopt;
    it->blockedUntilDate = std::move(date);
    setLimits(std::move(limits));
    return save();
}

void AppLimitStore::upsert(AppLimit limit)
{
    load();
    QList<AppLimit> limits = m_limits;
    limits.removeIf([&](const AppLimit& l) { return l.id == limit.id; });
    limits << std::move(limit);
    setLimits(std::move(limits));
    save();
}

void AppLimitStore::remove(const QString& id)
{
    load();
    QList<AppLimit> limits = m_limits;
    limits.removeIf([&](const AppLimit& l) { return l.id == id; });
    setLimits(std::move(limits));
    save();
}
