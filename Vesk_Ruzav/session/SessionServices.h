#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class AccountServices;
class AppIcons;
class BlockingServices;
class DataWiper;
class EmergencyGracePeriodManager;
class ProtectionServices;
class VeskIdManager;

namespace platform {
class Platform;
}

// The account session as the application holds it: restored from the Keychain before the first window
// and before enforcement starts. Its sign-out roads reach the blocking rules, the relaunch guard, the
// system DNS configuration and the data wipe, which ends in `quit`.
class SessionServices {
public:
    SessionServices(platform::Platform& platform, AccountServices& account, BlockingServices& blocking,
                    ProtectionServices& protection, std::function<void()> quit);
    ~SessionServices();
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<EmergencyGracePeriodManager> gracePeriod;
    std::unique_ptr<AppIcons> appIcons;
    std::unique_ptr<DataWiper> dataWiper;
    std::unique_ptr<VeskIdManager> accountManager;

private:
    // The account road's hooks into the manager are taken back before it goes.
    AccountServices& m_account;
};
