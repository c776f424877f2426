#pragma once

#include "platform/Keychain.h"

#include <QMutex>

#include <vector>

namespace platform {

// A keychain that lives in this process only: the keychain of tests, and the fallback when the desktop
// offers no Secret Service (its items are gone when the process ends). Safe to use from any thread.
class MemoryKeychain : public Keychain {
public:
    // Without the data-protection entitlement every operation on that store answers missingEntitlement.
    explicit MemoryKeychain(bool dataProtectionEntitled = true);
    MemoryKeychain(const MemoryKeychain&) = delete;
    MemoryKeychain& operator=(const MemoryKeychain&) = delete;

    void setDataProtectionEntitled(bool entitled);

    OSStatus copyMatching(const KeychainQuery& query, QList<KeychainItem>* out = nullptr) override;
    OSStatus add(const KeychainQuery& item) override;
    OSStatus update(const KeychainQuery& query, const KeychainQuery& changes) override;
    OSStatus remove(const KeychainQuery& query) override;

private:
    struct Entry {
        QString service;
        QString account;
        QByteArray data;
        std::optional<QString> accessible;
        bool dataProtection = false;
    };

    // Callers hold m_mutex.
    bool refuses(const KeychainQuery& query) const;
    static bool matches(const Entry& entry, const KeychainQuery& query);

    mutable QMutex m_mutex;
    bool m_dataProtectionEntitled;
    std::vector<Entry> m_entries; // in the order they were added
};

} // namespace platform
