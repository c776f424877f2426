#include "platform/MemoryKeychain.h"

#include <QMutexLocker>

#include <algorithm>

namespace platform {

namespace {

bool inDataProtectionStore(const KeychainQuery& query)
{
    return query.useDataProtection.value_or(false);
}

} // namespace

MemoryKeychain::MemoryKeychain(bool dataProtectionEntitled)
    : m_dataProtectionEntitled(dataProtectionEntitled)
{
}

void MemoryKeychain::setDataProtectionEntitled(bool entitled)
{
    QMutexLocker lock(&m_mutex);
    m_dataProtectionEntitled = entitled;
}

bool MemoryKeychain::refuses(const KeychainQuery& query) const
{
    return inDataProtectionStore(query) && !m_dataProtectionEntitled;
}

bool MemoryKeychain::matches(const Entry& entry, const KeychainQuery& query)
{
    return entry.dataProtection == inDataProtectionStore(query)
        && (!query.service || *query.service == entry.service)
        && (!query.account || *query.account == entry.account);
}

OSStatus MemoryKeychain::copyMatching(const KeychainQuery& query, QList<KeychainItem>* out)
{
    QMutexLocker lock(&m_mutex);
    if (out)
        out->clear();
    if (refuses(query))
        return keychain::missingEntitlement;

    QList<KeychainItem> found;
    for (const Entry& entry : m_entries) {
        if (!matches(entry, query))
            continue;
        KeychainItem item;
        item.service = entry.service;
        item.account = entry.account;
        if (query.returnData)
            item.data = entry.data;
        item.accessible = entry.accessible;
        item.dataProtection = entry.dataProtection;
        found.append(std::move(item));
        if (query.matchLimit == KeychainMatchLimit::one)
            break;
    }
    if (found.isEmpty())
        return keychain::itemNotFound;
    if (out)
        *out = std::move(found);
    return keychain::success;
}

OSStatus MemoryKeychain::add(const KeychainQuery& item)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(item))
        return keychain::missingEntitlement;

    Entry entry;
    entry.service = item.service.value_or(QString());
    entry.account = item.account.value_or(QString());
    entry.data = item.data.value_or(QByteArray());
    entry.accessible = item.accessible;
    entry.dataProtection = inDataProtectionStore(item);

    const bool exists = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.dataProtection == entry.dataProtection && e.service == entry.service
            && e.account == entry.account;
    });
    if (exists)
        return keychain::duplicateItem;
    m_entries.push_back(std::move(entry));
    return keychain::success;
}

OSStatus MemoryKeychain::update(const KeychainQuery& query, const KeychainQuery& changes)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(query))
        return keychain::missingEntitlement;
    if (!changes.data && !changes.accessible)
        return keychain::param;

    bool any = false;
    for (Entry& entry : m_entries) {
        if (!matches(entry, query))
            continue;
        any = true;
        if (changes.data)
            entry.data = *changes.data;
        if (changes.accessible)
            entry.accessible = changes.accessible;
    }
    return any ? keychain::success : keychain::itemNotFound;
}

OSStatus MemoryKeychain::remove(const KeychainQuery& query)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(query))
        return keychain::missingEntitlement;

    const auto removed = std::erase_if(m_entries, [&](const Entry& e) { return matches(e, query); });
    return removed > 0 ? keychain::success : keychain::itemNotFound;
}

} // namespace platform
