#pragma once

#include "platform/Keychain.h"

#include <QString>

#include <optional>

// A small synchronous store for any one session item (refresh token, expirations, pairing credential…)
// under one Keychain service. Cheap: build one where needed. Callable from any thread.
class SessionTokenStore {
public:
    // Every store of the application uses StorageKeys::sessionService.
    explicit SessionTokenStore(platform::Keychain& keychain, QString service);

    QString service() const { return m_service; }

    // {service, account, not synchronised}.
    platform::KeychainQuery baseQuery(const QString& account) const;
    // The item's value; nothing when it is missing, unreadable or not UTF-8.
    std::optional<QString> read(const QString& account) const;
    // Replaces the item's value (accessible after first unlock). A write the Keychain refuses keeps the
    // old value. Returns whether the value was stored.
    bool write(const QString& account, const QString& value) const;

private:
    platform::Keychain* m_keychain;
    QString m_service;
};
