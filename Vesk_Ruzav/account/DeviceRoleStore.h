#pragma once

#include "backend/DeviceRole.h"
#include "platform/Keychain.h"

#include <QString>

#include <optional>

// This Mac's stored device role: the Keychain item of service "com.vesk.id.device", account
// "vesk_id_device_role", holding the role's raw text. A plain handle on the keychain: copy it freely;
// every call reads or writes the Keychain afresh and may run on any thread.
class DeviceRoleStore {
public:
    explicit DeviceRoleStore(platform::Keychain& keychain);

    struct RawRole {
        std::optional<QString> text; // the stored text when it is UTF-8
        platform::OSStatus status = platform::keychain::itemNotFound;
    };

    RawRole readRaw() const;
    // The stored role. A missing item or any Keychain failure reads as personal, and so does an item
    // without readable text; a stored text that is none of the three raw values reads as family child.
    DeviceRole current() const;
    // Replaces the stored text (accessible after first unlock, not synchronised). False when the
    // Keychain refused; the previously stored role then stays.
    bool write(const QString& raw) const;
    bool write(DeviceRole role) const { return write(deviceRoleRawValue(role)); }

private:
    platform::KeychainQuery itemQuery() const;

    platform::Keychain* m_keychain;
};
