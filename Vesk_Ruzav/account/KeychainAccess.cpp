#include "account/KeychainAccess.h"

#include <QStringDecoder>

#include <mutex>

using platform::Keychain;
using platform::KeychainItem;
using platform::KeychainQuery;
using platform::OSStatus;
namespace status = platform::keychain;

namespace {

const QString migrationMarkerService = QStringLiteral("com.vesk.keychain.migrated");

KeychainQuery inDataProtection(KeychainQuery query)
{
    query.useDataProtection = true;
    return query;
}

KeychainQuery inLegacy(KeychainQuery query)
{
    query.useDataProtection = false;
    return query;
}

// Held for the whole of each migration. Non-recursive: a migration never calls back into itself.
std::mutex& migrationLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

KeychainQuery keychainBaseQuery(const QString& service, const QString& account)
{
    return KeychainQuery::item(service, account);
}

OSStatus keychainCopyMatching(Keychain& keychain, const KeychainQuery& query, QList<KeychainItem>* result)
{
    const OSStatus first = keychain.copyMatching(inDataProtection(query), result);
    if (first == status::missingEntitlement)
        return keychain.copyMatching(inLegacy(query), result);
    if (first == status::itemNotFound) {
        migrateKeychainItem(keychain, query);
        return keychain.copyMatching(inDataProtection(query), result);
    }
    return first;
}

void migrateKeychainItem(Keychain& keychain, const KeychainQuery& query)
{
    const std::lock_guard guard(migrationLock());

    KeychainQuery marker;
    marker.service = migrationMarkerService;
    marker.account = query.service.value_or(QString()) + QLatin1Char('|') + query.account.value_or(QString());
    marker = inDataProtection(marker);
    if (keychain.copyMatching(marker) != status::itemNotFound)
        return; // already dealt with, or the store cannot tell: leave it

    KeychainQuery reduced;
    reduced.service = query.service;
    reduced.account = query.account;

    KeychainQuery legacyLookup = inLegacy(reduced);
    legacyLookup.returnAttributes = true;
    legacyLookup.returnData = true;
    legacyLookup.matchLimit = platform::KeychainMatchLimit::one;
    QList<KeychainItem> found;
    const OSStatus legacy = keychain.copyMatching(legacyLookup, &found);
    if (legacy == status::success) {
        if (found.isEmpty())
            return;
        const KeychainItem& old = found.first();
        KeychainQuery moved = inDataProtection(reduced);
        moved.data = old.data;
        moved.accessible = old.accessible.value_or(QString::fromLatin1(status::accessibleAfterFirstUnlock));
        const OSStatus added = keychain.add(moved);
        if (added != status::success && added != status::duplicateItem)
            return;
        keychain.remove(inLegacy(reduced));
    } else if (legacy != status::itemNotFound) {
        return;
    }
    keychain.add(marker);
}

KeychainReadResult keychainReadData(Keychain& keychain, const QString& service, const QString& account)
{
    KeychainQuery query = inDataProtection(keychainBaseQuery(service, account));
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<KeychainItem> found;
    KeychainReadResult result;
    result.status = keychain.copyMatching(query, &found);
    if (result.status == status::success && !found.isEmpty())
        result.data = found.first().data;
    return result;
}

OSStatus keychainWriteData(Keychain& keychain, const QByteArray& data, const QString& service, const QString& account,
                           const QString& accessible)
{
    const KeychainQuery base = inDataProtection(keychainBaseQuery(service, account));
    KeychainQuery change;
    change.data = data;
    const OSStatus updated = keychain.update(base, change);
    if (updated != status::itemNotFound)
        return updated;
    KeychainQuery item = base;
    item.data = data;
    item.accessible = accessible;
    return keychain.add(item);
}

OSStatus keychainDelete(Keychain& keychain, const KeychainQuery& query)
{
    const OSStatus protectedStatus = keychain.remove(inDataProtection(query));
    const OSStatus legacyStatus = keychain.remove(inLegacy(query));
    if (protectedStatus == status::success || legacyStatus == status::success)
        return status::success;
    return protectedStatus == status::missingEntitlement ? legacyStatus : protectedStatus;
}

OSStatus keychainAdd(Keychain& keychain, const KeychainQuery& item)
{
    const OSStatus added = keychain.add(inDataProtection(item));
    if (added == status::missingEntitlement)
        return keychain.add(inLegacy(item));
    return added;
}

OSStatus keychainUpdate(Keychain& keychain, const KeychainQuery& query, const KeychainQuery& changes)
{
    const OSStatus updated = keychain.update(inDataProtection(query), changes);
    if (updated == status::missingEntitlement)
        return keychain.update(inLegacy(query), changes);
    return updated;
}

OSStatus keychainReplace(Keychain& keychain, const KeychainQuery& query, const QByteArray& data, const QString& accessible)
{
    KeychainQuery changes;
    changes.data = data;
    changes.accessible = accessible;
    const OSStatus updated = keychainUpdate(keychain, query, changes);
    if (updated != status::itemNotFound)
        return updated;
    KeychainQuery item = query;
    item.data = data;
    item.accessible = accessible;
    return keychainAdd(keychain, item);
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    // A leading byte-order mark is kept: the text is exactly what was stored.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
