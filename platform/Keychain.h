#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// The generic-password keychain. Items are identified by (service, account) within one of two stores:
// the data-protection store (a query whose useDataProtection is true) and the older legacy store
// (useDataProtection false or absent). Operations answer with the status codes of the system keychain.
using OSStatus = std::int32_t;

namespace keychain {
inline constexpr OSStatus success = 0;
inline constexpr OSStatus itemNotFound = -25300;
inline constexpr OSStatus duplicateItem = -25299;
inline constexpr OSStatus missingEntitlement = -34018;
inline constexpr OSStatus param = -50;          // a malformed query
inline constexpr OSStatus notAvailable = -25291; // the backing store could not be reached

// Accessibility classes (kSecAttrAccessible values).
inline constexpr const char* accessibleWhenUnlocked = "ak";
inline constexpr const char* accessibleAfterFirstUnlock = "ck";
inline constexpr const char* accessibleWhenUnlockedThisDeviceOnly = "aku";
inline constexpr const char* accessibleAfterFirstUnlockThisDeviceOnly = "cku";
} // namespace keychain

enum class KeychainMatchLimit { one, all };

// A query, or the attributes of an item to add, or the attributes to change in an update.
// Absent members do not take part in matching.
struct KeychainQuery {
    std::optional<QString> service;
    std::optional<QString> account;
    std::optional<bool> useDataProtection;   // true: the data-protection store; otherwise the legacy store
    std::optional<QByteArray> data;          // the item's value (add, update)
    std::optional<QString> accessible;       // accessibility class (add, update)
    std::optional<bool> synchronizable;      // accepted and ignored for matching: nothing is synchronised
    bool returnData = false;
    bool returnAttributes = false;
    KeychainMatchLimit matchLimit = KeychainMatchLimit::one;

    static KeychainQuery item(const QString& service, const QString& account)
    {
        KeychainQuery q;
        q.service = service;
        q.account = account;
        return q;
    }
};

struct KeychainItem {
    QString service;
    QString account;
    QByteArray data;            // filled only when the query asked for data
    std::optional<QString> accessible;
    bool dataProtection = false; // which store holds it
};

class Keychain {
public:
    Keychain() : m_serial(nextSerial()) {}
    virtual ~Keychain() = default;

    // Tells this keychain apart from every other one the process has made (an address may be reused),
    // for what a caller remembers of its items.
    quint64 serial() const { return m_serial; }

    // Looks items up. On success `out` (when given) receives the matches, in the order they were added:
    // at most one with KeychainMatchLimit::one. Nothing matching: itemNotFound.
    virtual OSStatus copyMatching(const KeychainQuery& query, QList<KeychainItem>* out = nullptr) = 0;
    // Adds one item; service and account default to the empty text. Same (service, account) in the
    // same store: duplicateItem.
    virtual OSStatus add(const KeychainQuery& item) = 0;
    // Changes data and/or accessibility of every matching item. Nothing matching: itemNotFound.
    virtual OSStatus update(const KeychainQuery& query, const KeychainQuery& changes) = 0;
    // Deletes every matching item. Nothing matching: itemNotFound.
    virtual OSStatus remove(const KeychainQuery& query) = 0;

private:
    static quint64 nextSerial()
    {
        static std::atomic<quint64> counter{0};
        return ++counter;
    }
    quint64 m_serial;
};

// The keychain of a run that has no persistent secure storage: every call answers notAvailable, so
// whatever is protected by an item reads as "cannot be read" (and fails closed), never as "not there".
class UnavailableKeychain final : public Keychain {
public:
    OSStatus copyMatching(const KeychainQuery&, QList<KeychainItem>* out = nullptr) override
    {
        if (out)
            out->clear();
        return keychain::notAvailable;
    }
    OSStatus add(const KeychainQuery&) override { return keychain::notAvailable; }
    OSStatus update(const KeychainQuery&, const KeychainQuery&) override { return keychain::notAvailable; }
    OSStatus remove(const KeychainQuery&) override { return keychain::notAvailable; }
};

} // namespace platform
