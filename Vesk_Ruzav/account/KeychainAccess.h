#pragma once

#include "platform/Keychain.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Every Keychain item of the application goes through these functions. An item lives in the
// data-protection store when the process may use it; without that entitlement (missingEntitlement) the
// calls that allow it fall back to the legacy store, and a lookup that misses moves an item, once, from
// the legacy store into the data-protection store.
//
// The functions choose the store themselves: the useDataProtection member of a query given to them is
// ignored. They are synchronous, callable from any thread, never throw and never log; they answer the
// status of the last keychain call they made unless said otherwise.

// {service, account}.
platform::KeychainQuery keychainBaseQuery(const QString& service, const QString& account);

// Looks the query up in the data-protection store; without the entitlement, in the legacy store. A miss
// runs migrateKeychainItem and looks the data-protection store up again. `result` receives the matches.
platform::OSStatus keychainCopyMatching(platform::Keychain& keychain, const platform::KeychainQuery& query,
                                        QList<platform::KeychainItem>* result = nullptr);

struct KeychainReadResult {
    std::optional<QByteArray> data;
    platform::OSStatus status = platform::keychain::itemNotFound;
};

// The data of the item, from the data-protection store only (no fallback, no migration).
KeychainReadResult keychainReadData(platform::Keychain& keychain, const QString& service, const QString& account);

// Stores the data in the data-protection store only: an update of the existing item (whose accessibility
// stays), else, when there is none, an add with `accessible`.
platform::OSStatus keychainWriteData(platform::Keychain& keychain, const QByteArray& data, const QString& service,
                                     const QString& account, const QString& accessible);

// Deletes the matches from both stores: success when either deletion succeeded; otherwise the
// data-protection store's status, or the legacy store's when the former was missingEntitlement.
platform::OSStatus keychainDelete(platform::Keychain& keychain, const platform::KeychainQuery& query);

// Adds the item to the data-protection store; without the entitlement, to the legacy store.
platform::OSStatus keychainAdd(platform::Keychain& keychain, const platform::KeychainQuery& item);

// Updates the matches in the data-protection store; without the entitlement, in the legacy store.
platform::OSStatus keychainUpdate(platform::Keychain& keychain, const platform::KeychainQuery& query,
                                  const platform::KeychainQuery& changes);

// Moves the item named by the query's service and account from the legacy store into the data-protection
// store, once: a marker item (service "com.vesk.keychain.migrated", account "<service>|<account>") records
// that the legacy copy was dealt with. Any failure leaves the marker unwritten, so the next miss retries.
// Serialised by one process-wide lock. Called by keychainCopyMatching.
void migrateKeychainItem(platform::Keychain& keychain, const platform::KeychainQuery& query);

// How the account side replaces an item's value without ever losing the old one: an update of the item
// (data and accessibility), and an add only when there is no item yet. A failed update leaves the old
// value in place. Both steps keep the legacy fallback of keychainUpdate and keychainAdd.
platform::OSStatus keychainReplace(platform::Keychain& keychain, const platform::KeychainQuery& query,
                                   const QByteArray& data, const QString& accessible);

// The bytes as text when they are valid UTF-8; nothing otherwise.
std::optional<QString> decodeUtf8(const QByteArray& bytes);
