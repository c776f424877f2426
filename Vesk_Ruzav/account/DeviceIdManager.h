#pragma once

#include "backend/Logger.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QString>

#include <optional>

// How this Mac describes itself for device registration.
struct DeviceInfo {
    QString uniqueDeviceId;
    QString deviceName;
    QString deviceType;
    QString osVersion;
    QString deviceModel;

    bool operator==(const DeviceInfo&) const = default;
};

// The identifier the account service knows this Mac by: created once, kept in the Keychain (service
// "com.vesk.id.device", account "device_id") so that it outlives a reinstallation and a wipe of the
// user defaults. Several instances may exist; they share the one item. Used on the GUI thread.
class DeviceIdManager {
public:
    DeviceIdManager(platform::Keychain& keychain, platform::Defaults& userDefaults);
    virtual ~DeviceIdManager() = default;
    DeviceIdManager(const DeviceIdManager&) = delete;
    DeviceIdManager& operator=(const DeviceIdManager&) = delete;

    QString keychainService() const { return m_keychainService; }
    QString keychainAccount() const { return m_keychainAccount; }

    // The stored identifier; when the Keychain has no item: the legacy default "vesk_id_device_id", copied
    // into the Keychain, else a new upper-case UUID, stored. An old-style item whose move into the
    // data-protection store fails is still the stored identifier (the move is retried at the next read).
    // Any other Keychain failure (locked, refused, an item that is not UTF-8, a legacy store that cannot
    // be read) never makes a new identifier and never writes over the item: the
    // identifier already known in this process is used, and without one the call throws
    // VeskIdError::storageError. First-use generation is serialised across instances and threads, so two
    // simultaneous first calls agree on one identifier.
    virtual QString deviceId();
    virtual DeviceInfo deviceInfo();
    // Replaces the stored identifier (accessible after first unlock, not synchronised); false when the
    // Keychain refused, in which case the old one stays.
    virtual bool save(const QString& identifier);
    // The stored identifier; nothing when it is missing, unreadable or not UTF-8.
    virtual std::optional<QString> read();
    // Deletes the stored identifier; true when it is gone (also when there was none).
    virtual bool remove();

    // The description for the given identifier, computer name (empty when the host has none) and
    // operating-system version text.
    static DeviceInfo describe(const QString& uniqueDeviceId, const QString& computerName, const QString& osVersion);

private:
    platform::KeychainQuery itemQuery() const;
    struct ReadResult {
        platform::OSStatus status = platform::keychain::itemNotFound;
        std::optional<QString> identifier; // success with UTF-8 data
    };
    ReadResult readItem();

    platform::Keychain& m_keychain;
    platform::Defaults& m_userDefaults;
    const Logger m_logger;
    const QString m_keychainService;
    const QString m_keychainAccount;
};
