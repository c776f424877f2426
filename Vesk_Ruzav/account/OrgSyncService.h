#pragma once

#include <QString>

#include <optional>

namespace platform {
class Defaults;
class Keychain;
}

// The organisation store's record of this Mac at the account service: the device record identifier, kept
// in the Keychain (service "com.quorle.veskruzav.device-record", account "id") with a copy under the
// standard-defaults key "vesk_id_device_record_id". The account client adopts or creates it, the pairing
// and enrolment forms write it, organisation check-in and site requests read it. GUI thread.
class OrgSyncService {
public:
    static constexpr const char* deviceRecordService = "com.quorle.veskruzav.device-record";
    static constexpr const char* deviceRecordAccount = "id";

    OrgSyncService(platform::Keychain& keychain, platform::Defaults& standardDefaults);

    // The Keychain item as UTF-8 text. When the item is missing, a non-empty defaults copy is taken
    // instead and copied into the Keychain. When the Keychain cannot be read for any other reason, the
    // non-empty defaults copy is taken without writing the Keychain (the next call reads it again).
    // Nothing when neither holds a value. Never fails.
    std::optional<QString> deviceRecordId() const;
    // A non-empty id is written to the defaults key and the Keychain item (accessible after first unlock);
    // nothing or an empty text removes both. Never fails.
    void setDeviceRecordId(const std::optional<QString>& id) const;

private:
    platform::Keychain& m_keychain;
    platform::Defaults& m_defaults;
};
