#pragma once

#include "platform/Keychain.h"

#include <QMutex>

namespace platform {

// The keychain kept by the desktop's Secret Service (gnome-keyring, KWallet, KeePassXC…), reached
// through libsecret. Every item is a binary secret of the schema "com.quorle.veskruzav.keychain" in the
// default collection, labelled "Vesk Redav: <service> (<account>)". Calls block on D-Bus (and on an
// unlock prompt when the collection is locked); any failure to reach the service answers
// keychain::notAvailable. Safe to use from any thread.
class SecretServiceKeychain : public Keychain {
public:
    // Without the data-protection entitlement every operation on that store answers missingEntitlement.
    explicit SecretServiceKeychain(bool dataProtectionEntitled = true);
    SecretServiceKeychain(const SecretServiceKeychain&) = delete;
    SecretServiceKeychain& operator=(const SecretServiceKeychain&) = delete;

    void setDataProtectionEntitled(bool entitled);

    // Whether a Secret Service answers on the session bus. False at once when the environment names no
    // session bus: a bus is never launched for the question.
    static bool isAvailable();

    OSStatus copyMatching(const KeychainQuery& query, QList<KeychainItem>* out = nullptr) override;
    OSStatus add(const KeychainQuery& item) override;
    OSStatus update(const KeychainQuery& query, const KeychainQuery& changes) override;
    OSStatus remove(const KeychainQuery& query) override;

private:
    bool refuses(const KeychainQuery& query) const;

    // Held across each operation, so that the duplicate check of add and the rewrite of update are not
    // interleaved with another thread's operation. (Other processes are not excluded.)
    mutable QMutex m_mutex;
    bool m_dataProtectionEntitled;
};

} // namespace platform
